// Fixture application directories and the scan of the source tree for string ids.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// A temporary application directory; files are written below its "language" folder.
class CLanguageFixtureDir
{
public:
    CLanguageFixtureDir();

    bool IsValid() const { return m_dir.isValid(); }
    // The directory as the library takes it (UTF-8).
    QByteArray AppDir() const { return m_dir.path().toUtf8(); }
    // Writes <app dir>/<relative path> (folders created) with the UTF-8 content.
    void Write(const QString& relativePath, const QByteArray& content) const;
    void WriteLanguageFile(const QString& fileName, const QByteArray& content) const
    {
        Write(QStringLiteral("language/") + fileName, content);
    }

private:
    QTemporaryDir m_dir;
};

// "IDCS_..." ids used in the *.cpp and *.h files under root that hasText refuses, each as
// "<id> (<relative path of its first use>)", sorted. Hidden folders, build trees (a folder
// named build or build-*/build_*, or one holding CMakeCache.txt), skipDir and tests/data are
// left out.
QStringList UnknownStringIds(const QString& root, const QString& skipDir,
                             const std::function<bool(const QString&)>& hasText);

// The "IDCS_..." ids whose text the sources (as UnknownStringIds scans them) join with + to a
// text they do not write themselves: leadIns go before such a text, tails after one. Each as
// "<id> (<relative path of its first such use>)", sorted by id.
struct JoinedTexts {
    QStringList leadIns;
    QStringList tails;
};
JoinedTexts JoinedStringIds(const QString& root, const QString& skipDir);

// The ids under [text] of a language file whose text has a space or tab at its start or end
// without double quotes: the reader drops it.
QStringList UnquotedEdgeSpaces(const QByteArray& file);
