/*
 * Reads the P2P server's address and port from the application's ini file at each call, with
 * built-in defaults for missing entries.
 */
#include "CAppBasicConfig.h"

#include "CAppHelper.h"

#include <QSettings>

#include <cstring>

bool CAppBasicConfig::GetP2PAddr(char* buffer, int size)
{
    if (!buffer || size < 1)
        return false;
    QSettings settings(CAppHelper::GetAppBasicConfigFile(), QSettings::IniFormat);
    const QByteArray address =
        settings.value(QStringLiteral("P2PServer/P2PAddr"), QStringLiteral("p2p.quillview.net"))
            .toString()
            .toUtf8();
    // One byte is kept for the terminator: a buffer of 8 takes at most 7 bytes of the address.
    const int length = qMin(address.size(), size - 1);
    std::memcpy(buffer, address.constData(), static_cast<size_t>(length));
    buffer[length] = '\0';
    return true;
}

int CAppBasicConfig::GetP2PPort()
{
    QSettings settings(CAppHelper::GetAppBasicConfigFile(), QSettings::IniFormat);
    // toInt gives 0 when the stored text is not a number.
    return settings.value(QStringLiteral("P2PServer/P2PPort"), QStringLiteral("8989")).toInt();
}
