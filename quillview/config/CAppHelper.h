// Paths beside the executable and UTF-8 byte limits, used by pages of many subsystems.
#pragma once

#include <QString>
#include <QStringList>

class QSettings;

class CAppHelper
{
public:
    CAppHelper() {}
    ~CAppHelper() {}

    // Writes the UTF-8 path of `name` inside the application directory into dst, with its
    // terminating zero. Returns 1; a path that does not fit len bytes with its terminator
    // leaves dst empty (when len > 0) and returns 0.
    static int GetExePath(char* dst, unsigned int len, const char* name);
    // The path of `name` inside the application directory.
    static QString GetExeFilePath(const QString& name);
    // "<application name>.ini" in the application directory.
    static QString GetAppBasicConfigFile();
    static QString MACAddressToString(const unsigned char* mac);
    // Writes the settings to their file and leaves it readable by its owner only: a new file
    // is created so and an older one narrowed before anything is written into it (the atomic
    // save keeps the permissions of the file it replaces); the save's lock file is owner-only
    // too. True when the file was written.
    static bool SyncSettingsOwnerOnly(QSettings& settings);
    // Writes the settings file again as it stands, as SyncSettingsOwnerOnly writes it, and
    // tells whether that write took: whether the next save could write the file now, judged by
    // a write (a file that refuses writes in a folder that takes them tells only then). No
    // value in the file changes; a file that was not there is not left behind. The settings
    // are open on the file, unchanged since opened.
    static bool RewriteSettingsOwnerOnly(QSettings& settings);
    // Files as a message names them: native separators, ", " between them.
    static QString ShownFiles(const QStringList& files);
    // Shortens text until its UTF-8 form has at most limit bytes, never inside a character.
    static int StringCutBytesByUTF8(QString& text, int limit);
    // stem, shortened as little as needed, then suffix: a file name that the file system of
    // folder takes (its name limit in bytes, 255 when it cannot be asked). The stem is cut at
    // a character boundary; the suffix (time stamp, extension) stays whole.
    static QString FitFileName(const QString& folder, QString stem, const QString& suffix);

    // The directory of the running executable, unless another one was set.
    static QString GetApplicationDir();
    // Points the application directory elsewhere (tests); an empty text restores the default.
    static void SetApplicationDir(const QString& dir);
};
