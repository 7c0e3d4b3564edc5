/*
 * Draws a random password and turns it into a pack record for one user.
 */
#include "CResetPassword.h"

#include <Tessel.h>

#include <QRandomGenerator>

const char CResetPassword::ALPHABET[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";

QString CResetPassword::Generate()
{
    // The array's closing zero must not be drawn; bounded leaves out its upper limit.
    const int size = static_cast<int>(sizeof(ALPHABET)) - 1;
    QString password;
    for (int i = 0; i < LENGTH; ++i)
        password += QLatin1Char(ALPHABET[QRandomGenerator::system()->bounded(size)]);
    return password;
}

bool CResetPassword::FillPack(CConfigPack& pack, unsigned int userId, const QString& password)
{
    QByteArray text = password.toUtf8();
    const bool filled = TESSEL_ModifyUserPwd(pack, userId, text.constData());
    // Wipes the UTF-8 copy before its memory is released.
    text.fill('\0');
    return filled;
}
