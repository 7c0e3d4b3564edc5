/*
 * Supplies the language tests with temporary folders and with scans of the source tree and of
 * language files. The two tree scans, UnknownStringIds and JoinedStringIds, hand a callback to
 * ForEachSource, which walks the folders and passes on each source file's path and text. They
 * collect ids in maps that keep the first file using each one, then return lines such as "id
 * (path)" sorted by id. UnquotedEdgeSpaces needs no tree and works on the bytes of one language
 * file.
 */
#include "LexaTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

// EXPECT, because a failing ASSERT returns a value expression, which a constructor does not allow.
CLanguageFixtureDir::CLanguageFixtureDir()
{
    EXPECT_TRUE(m_dir.isValid());
}

// Creates missing parent folders, so "sub/Inner.ini" can be written directly, and replaces a file
// that already exists. A failing ASSERT leaves only this function; the calling test runs on with
// the failure recorded.
void CLanguageFixtureDir::Write(const QString& relativePath, const QByteArray& content) const
{
    const QString path = m_dir.filePath(relativePath);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(content.size(), file.write(content));
}

namespace {

// The cache file catches build folders under any other name, such as "out".
bool IsBuildTree(const QFileInfo& dir)
{
    const QString name = dir.fileName();
    return name == QLatin1String("build") || name.startsWith(QLatin1String("build-")) ||
           name.startsWith(QLatin1String("build_")) ||
           QFileInfo::exists(dir.absoluteFilePath() + QStringLiteral("/CMakeCache.txt"));
}

// Calls read with the path relative to root and the UTF-8 text of every *.cpp and *.h file under
// dir, in name order, but for the folders left out (see UnknownStringIds).
void ForEachSource(const QDir& root, const QDir& dir, const QStringList& skipped,
                   const std::function<void(const QString&, const QString&)>& read)
{
    // Sorting by name makes the walk repeatable, and with it the path reported as the first use of
    // an id. Hidden entries are listed, but the check below leaves out folders starting with a
    // dot.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // Following links could read a file twice or run in circles. Skipped folders are
            // compared by canonical path, so a different spelling of the same folder still
            // matches.
            if (entry.isSymLink() || entry.fileName().startsWith(QLatin1Char('.')) ||
                IsBuildTree(entry) || skipped.contains(entry.canonicalFilePath()))
                continue;
            ForEachSource(root, QDir(entry.absoluteFilePath()), skipped, read);
            continue;
        }
        const QString suffix = entry.suffix();
        if (suffix != QLatin1String("cpp") && suffix != QLatin1String("h"))
            continue;
        QFile file(entry.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            // An unreadable file fails the test, since passing over it silently would hide its
            // ids, but the scan goes on to the rest.
            ADD_FAILURE() << "cannot read " << entry.absoluteFilePath().toStdString();
            continue;
        }
        read(root.relativeFilePath(entry.absoluteFilePath()), QString::fromUtf8(file.readAll()));
    }
}

QStringList SkippedFolders(const QDir& root, const QString& skipDir)
{
    QStringList skipped = {
        QFileInfo(root.filePath(QStringLiteral("tests/data"))).canonicalFilePath()};
    if (!skipDir.isEmpty())
        skipped << QFileInfo(skipDir).canonicalFilePath();
    // canonicalFilePath gives an empty string for a path that does not exist, for instance in a
    // tree without tests/data. Such an entry names no folder and is dropped.
    skipped.removeAll(QString());
    return skipped;
}

} // namespace

// Returns the ids for which hasText says no. The underscore counts as part of a word, so MY_IDCS_X
// does not match, and neither does a bare "IDCS_" that the code completes at run time, as at least
// one capital, digit or underscore must follow.
QStringList UnknownStringIds(const QString& root, const QString& skipDir,
                             const std::function<bool(const QString&)>& hasText)
{
    // A quoted id may end in a period ("IDCS_JAN."); elsewhere a period ends the sentence.
    static const QRegularExpression idPattern(
        QStringLiteral("\\bIDCS_[A-Z0-9_]+(?:\\.(?=\")|\\b)"));
    const QDir rootDir(root);
    QMap<QString, QString> firstUse;
    ForEachSource(rootDir, rootDir, SkippedFolders(rootDir, skipDir),
                  [&](const QString& path, const QString& text) {
                      QRegularExpressionMatchIterator it = idPattern.globalMatch(text);
                      while (it.hasNext()) {
                          const QString id = it.next().captured();
                          // Only the first file is kept, so an id used in many places is reported
                          // once.
                          if (!firstUse.contains(id))
                              firstUse.insert(id, path);
                      }
                  });

    QStringList unknown;
    for (auto it = firstUse.cbegin(); it != firstUse.cend(); ++it) {
        if (!hasText(it.key()))
            unknown << QStringLiteral("%1 (%2)").arg(it.key(), it.value());
    }
    return unknown;
}

// A looked-up text followed by + is a lead-in, and one preceded by + or += is a tail. In
// Text("IDCS_A") + reason, IDCS_A is a lead-in; in line += Text("IDCS_B"), IDCS_B is a tail;
// Text("IDCS_A") + ": " counts as neither, because the literal brings its own separator.
JoinedTexts JoinedStringIds(const QString& root, const QString& skipDir)
{
    // A text looked up by its id, joined with + to what follows or what goes before.
    static const QString lookUp = QStringLiteral(
        "\\b(?:Text|LANGUAGE_SRC_GetResourceString)\\(\\s*\"(IDCS_[A-Z0-9_]+)\"\\s*\\)");
    // lookUp contains a capture group of its own, so here group 1 is the id and group 2 what
    // follows, while in the next pattern group 1 is what goes before and group 2 the id.
    static const QRegularExpression before(lookUp + QStringLiteral("\\s*\\+(?!=)\\s*(\\S+)"));
    static const QRegularExpression after(QStringLiteral("(\\S+)\\s*\\+=?\\s*") + lookUp);
    // What the code writes itself (a string or character literal) sets its own separator.
    static const QRegularExpression literalStart(QStringLiteral(
        "^(?:[\"']|(?:QStringLiteral|QLatin1String|QLatin1Char|QChar|QString)\\(\\s*[\"'])"));
    static const QRegularExpression literalEnd(QStringLiteral("[\"']\\)*$"));
    const QDir rootDir(root);
    QMap<QString, QString> leadIns;
    QMap<QString, QString> tails;
    ForEachSource(
        rootDir, rootDir, SkippedFolders(rootDir, skipDir),
        [&](const QString& path, const QString& text) {
            for (QRegularExpressionMatchIterator it = before.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (!literalStart.match(m.captured(2)).hasMatch() &&
                    !leadIns.contains(m.captured(1)))
                    leadIns.insert(m.captured(1), path);
            }
            for (QRegularExpressionMatchIterator it = after.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QString previous = m.captured(1);
                // A lookup such as Text("IDCS_A") also ends in a quote and a bracket, just like a
                // wrapped literal. The test for IDCS_ tells them apart, so a text joined to
                // another text still counts as a tail.
                const bool literal = literalEnd.match(previous).hasMatch() &&
                                     !previous.contains(QLatin1String("IDCS_"));
                if (!literal && !tails.contains(m.captured(2)))
                    tails.insert(m.captured(2), path);
            }
        });
    JoinedTexts joined;
    for (auto it = leadIns.cbegin(); it != leadIns.cend(); ++it)
        joined.leadIns << QStringLiteral("%1 (%2)").arg(it.key(), it.value());
    for (auto it = tails.cbegin(); it != tails.cend(); ++it)
        joined.tails << QStringLiteral("%1 (%2)").arg(it.key(), it.value());
    return joined;
}

// Returns the ids under [text] whose unquoted value starts or ends with white space.
QStringList UnquotedEdgeSpaces(const QByteArray& file)
{
    QStringList lost;
    bool inText = false;
    for (const QByteArray& raw : file.split('\n')) {
        // In a file with CRLF line ends the carriage return would stay on the value, trimming
        // would remove it, and every unquoted text would be reported.
        const QByteArray line = raw.endsWith('\r') ? raw.left(raw.size() - 1) : raw;
        if (line.startsWith('[')) {
            inText = line.trimmed() == "[text]";
            continue;
        }
        const int equals = line.indexOf('=');
        // A position of -1 means no equals sign and 0 means no id before it; neither line holds a
        // text.
        if (!inText || equals <= 0 || line.startsWith(';'))
            continue;
        // Only the first equals sign separates, so later ones belong to the text. For "IDCS_D=
        // lost at the start" the value begins with a space, differs from its trimmed form and is
        // reported.
        const QByteArray value = line.mid(equals + 1);
        // The reader keeps a quoted text whole and trims one without quotes.
        if (!value.trimmed().startsWith('"') && value != value.trimmed())
            lost << QString::fromUtf8(line.left(equals).trimmed());
    }
    return lost;
}
