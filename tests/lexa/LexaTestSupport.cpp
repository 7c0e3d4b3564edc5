#include "LexaTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

CLanguageFixtureDir::CLanguageFixtureDir()
{
    EXPECT_TRUE(m_dir.isValid());
}

void CLanguageFixtureDir::Write(const QString& relativePath, const QByteArray& content) const
{
    const QString path = m_dir.filePath(relativePath);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(content.size(), file.write(content));
}

namespace {

bool IsBuildTree(const QFileInfo& dir)
{
    const QString name = dir.fileName();
    return name == QLatin1String("build") || name.startsWith(QLatin1String("build-")) ||
           name.startsWith(QLatin1String("build_")) ||
           QFileInfo::exists(dir.absoluteFilePath() + QStringLiteral("/CMakeCache.txt"));
}

void CollectIds(const QDir& root, const QDir& dir, const QStringList& skipped,
                QMap<QString, QString>& firstUse)
{
    // A quoted id may end in a period ("IDCS_JAN."); elsewhere a period ends the sentence.
    static const QRegularExpression idPattern(QStringLiteral("\\bIDCS_[A-Z0-9_]+(?:\\.(?=\")|\\b)"));
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            if (entry.isSymLink() || entry.fileName().startsWith(QLatin1Char('.')) ||
                IsBuildTree(entry) || skipped.contains(entry.canonicalFilePath()))
                continue;
            CollectIds(root, QDir(entry.absoluteFilePath()), skipped, firstUse);
            continue;
        }
        const QString suffix = entry.suffix();
        if (suffix != QLatin1String("cpp") && suffix != QLatin1String("h"))
            continue;
        QFile file(entry.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << entry.absoluteFilePath().toStdString();
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        QRegularExpressionMatchIterator it = idPattern.globalMatch(text);
        while (it.hasNext()) {
            const QString id = it.next().captured();
            if (!firstUse.contains(id))
                firstUse.insert(id, root.relativeFilePath(entry.absoluteFilePath()));
        }
    }
}

} // namespace

QStringList UnknownStringIds(const QString& root, const QString& skipDir,
                             const std::function<bool(const QString&)>& hasText)
{
    const QDir rootDir(root);
    QStringList skipped = {QFileInfo(rootDir.filePath(QStringLiteral("tests/data"))).canonicalFilePath()};
    if (!skipDir.isEmpty())
        skipped << QFileInfo(skipDir).canonicalFilePath();
    skipped.removeAll(QString());

    QMap<QString, QString> firstUse;
    CollectIds(rootDir, rootDir, skipped, firstUse);

    QStringList unknown;
    for (auto it = firstUse.cbegin(); it != firstUse.cend(); ++it) {
        if (!hasText(it.key()))
            unknown << QStringLiteral("%1 (%2)").arg(it.key(), it.value());
    }
    return unknown;
}
