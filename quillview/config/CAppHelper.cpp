#include "CAppHelper.h"

#include "QvAssert.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QMutex g_appDirLock;
QString g_appDirOverride;

} // namespace

QString CAppHelper::GetApplicationDir()
{
    {
        QMutexLocker guard(&g_appDirLock);
        if (!g_appDirOverride.isEmpty())
            return g_appDirOverride;
    }
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe"))
        .canonicalFilePath()
        .section(QLatin1Char('/'), 0, -2);
}

void CAppHelper::SetApplicationDir(const QString& dir)
{
    QMutexLocker guard(&g_appDirLock);
    g_appDirOverride = dir;
}

QString CAppHelper::GetExeFilePath(const QString& name)
{
    const QString path = QDir(GetApplicationDir()).filePath(name);
    QV_ASSERT(!path.isEmpty());
    return path;
}

int CAppHelper::GetExePath(char* dst, unsigned int len, const char* name)
{
    if (!dst || len == 0)
        return 0;
    const QByteArray path = GetExeFilePath(QString::fromUtf8(name ? name : "")).toUtf8();
    // A cut path would name another file: refuse it and keep the buffer terminated.
    if (static_cast<unsigned int>(path.size()) >= len) {
        dst[0] = '\0';
        return 0;
    }
    std::memcpy(dst, path.constData(), path.size() + 1);
    return 1;
}

QString CAppHelper::GetAppBasicConfigFile()
{
    return GetExeFilePath(QCoreApplication::applicationName() + QStringLiteral(".ini"));
}

QString CAppHelper::MACAddressToString(const unsigned char*)
{
    return QString();
}

bool CAppHelper::SyncSettingsOwnerOnly(QSettings& settings)
{
    const QString path = settings.fileName();
    const QByteArray nativePath = QFile::encodeName(path);
    // A new file is made owner-only, an older one narrowed, before anything is written: the
    // atomic save gives its temporary file the mode of the file it replaces.
    const int fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    else
        ::chmod(nativePath.constData(), 0600);
    {
        // The save also makes "<file>.lock", with the process's file mode mask; narrow the mask
        // for the save alone (one save at a time changes it).
        static QMutex maskLock;
        QMutexLocker guard(&maskLock);
        const mode_t mask = ::umask(077);
        settings.sync();
        ::umask(mask);
    }
    return settings.status() == QSettings::NoError;
}

bool CAppHelper::RewriteSettingsOwnerOnly(QSettings& settings)
{
    const QString path = settings.fileName();
    const QFileInfo before(path);
    const bool existed = before.exists() || before.isSymLink();
    // The save writes only a changed file: one value set to itself makes it write the file
    // whole, as it stands.
    const QStringList keys = settings.allKeys();
    if (!keys.isEmpty()) {
        settings.setValue(keys.front(), settings.value(keys.front()));
        return SyncSettingsOwnerOnly(settings);
    }
    // Nothing in it to set again: a key is written and taken out, or the file made for it
    // removed.
    const QString probe = QStringLiteral("write_check");
    settings.setValue(probe, 1);
    const bool written = SyncSettingsOwnerOnly(settings);
    if (!existed) {
        QFile::remove(path);
        return written;
    }
    settings.remove(probe);
    return SyncSettingsOwnerOnly(settings) && written;
}

QString CAppHelper::ShownFiles(const QStringList& files)
{
    QStringList shown;
    for (const QString& file : files)
        shown << QDir::toNativeSeparators(file);
    return shown.join(QStringLiteral(", "));
}

QString CAppHelper::FitFileName(const QString& folder, QString stem, const QString& suffix)
{
    long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = 255;
    const long budget = limit - QFile::encodeName(suffix).size();
    StringCutBytesByUTF8(stem, static_cast<int>(qMax(0L, budget)));
    return stem + suffix;
}

int CAppHelper::StringCutBytesByUTF8(QString& text, int limit)
{
    if (limit < 0)
        limit = 0;
    // Every code unit takes at least one byte.
    if (text.size() > limit)
        text.truncate(limit);
    // Never leave half of a surrogate pair at the end.
    if (!text.isEmpty() && text.at(text.size() - 1).isHighSurrogate())
        text.chop(1);
    QByteArray utf8 = text.toUtf8();
    while (utf8.size() > limit) {
        text.chop(text.size() >= 2 && text.at(text.size() - 1).isLowSurrogate() &&
                          text.at(text.size() - 2).isHighSurrogate()
                      ? 2
                      : 1);
        utf8 = text.toUtf8();
    }
    // Up to the first zero byte, as a C string would be read.
    text = QString::fromUtf8(utf8.constData());
    return 1;
}
