#include "CLanguageSrc.h"
#include "LexaTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const char* const kEnglishFile = "English (United States).ini";

// Opens the English file of the source tree the way the program does when it finds no
// index under a locale other than zh_CN.
void OpenEnglishSource(const CLanguageFixtureDir& dir, CLanguageSrc& src)
{
    QFile english(QStringLiteral(LEXA_TEST_LANGUAGE_DIR "/") + kEnglishFile);
    ASSERT_TRUE(english.open(QIODevice::ReadOnly)) << english.fileName().toStdString();
    dir.WriteLanguageFile(kEnglishFile, english.readAll());
    ASSERT_TRUE(src.Initial(dir.AppDir().constData(), 1033, QStringLiteral("en_US")));
}

bool HasCjk(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

} // namespace

TEST(LanguageTexts, DeliveredFilesAnswerInBothLanguages)
{
    // The build lays the files into the application directory.
    const QByteArray appDir = QV_APP_DIR;
    CLanguageSrc english;
    ASSERT_TRUE(english.Initial(appDir.constData(), 1033, QStringLiteral("zh_CN")));
    CLanguageSrc chinese;
    ASSERT_TRUE(chinese.Initial(appDir.constData(), 2052, QStringLiteral("en_US")));

    for (const char* id : {"IDCS_LIVE_PREVIEW", "IDCS_FUNCTION_PANEL", "IDCS_LOCAL_LOG"}) {
        SCOPED_TRACE(id);
        const QString en = english.GetResourceString(id);
        const QString zh = chinese.GetResourceString(id);
        EXPECT_FALSE(en.isEmpty());
        EXPECT_FALSE(HasCjk(en)) << en.toStdString();
        EXPECT_TRUE(HasCjk(zh)) << "read as UTF-8: " << zh.toStdString();
    }
}

TEST(LanguageTexts, EveryStringIdInTheSourcesHasAnEnglishText)
{
    CLanguageFixtureDir dir;
    CLanguageSrc src;
    OpenEnglishSource(dir, src);
    ASSERT_FALSE(src.GetResourceString("IDCS_LIVE_PREVIEW").isEmpty()) << "English file not read";

    const QStringList unknown =
        UnknownStringIds(QStringLiteral(LEXA_TEST_SOURCE_ROOT), QStringLiteral(QV_TEST_BINARY_DIR),
                         [&src](const QString& id) {
                             return !src.GetResourceString(id.toUtf8().constData()).isEmpty();
                         });
    EXPECT_TRUE(unknown.isEmpty())
        << "string ids without a text in \"" << kEnglishFile
        << "\" (a text with a comma must be quoted):\n  "
        << unknown.join(QStringLiteral("\n  ")).toStdString();
}

TEST(LanguageTexts, ScanFindsIdsOnlyInSources)
{
    // Ids are split in this file so that the scan of the real tree does not see them.
    CLanguageFixtureDir tree;
    tree.Write("mod/A.cpp", "QString a = text(\"IDCS" "_KNOWN\"); text(\"IDCS" "_MISSING_1\");\n");
    tree.Write("mod/sub/B.h", "// IDCS" "_MISSING_2 and IDCS" "_MISSING_1.\n");
    tree.Write("mod/E.cpp", "text(\"IDCS" "_MONTH.\");\n");
    tree.Write("mod/C.txt", "IDCS" "_IN_TEXT_FILE\n");
    tree.Write("mod/D.cpp", "MY_IDCS" "_PREFIXED IDCS" "_lower IDCS" "_ text(\"IDCS" "_\" + x);\n");
    tree.Write("build/gen.cpp", "IDCS" "_IN_BUILD\n");
    tree.Write("build-asan/gen.cpp", "IDCS" "_IN_BUILD\n");
    tree.Write("out/CMakeCache.txt", "");
    tree.Write("out/gen.h", "IDCS" "_IN_BUILD\n");
    tree.Write("elsewhere/gen.h", "IDCS" "_IN_SKIPPED_DIR\n");
    tree.Write(".git/x.h", "IDCS" "_IN_HIDDEN\n");
    tree.Write("tests/data/x.cpp", "IDCS" "_IN_TEST_DATA\n");
    tree.Write("tests/mod/T.cpp", "IDCS" "_IN_TEST\n");

    const QString root = QString::fromUtf8(tree.AppDir());
    const QStringList unknown =
        UnknownStringIds(root, root + QStringLiteral("/elsewhere"), [](const QString& id) {
            return id == QStringLiteral("IDCS" "_KNOWN");
        });
    const QStringList expected = {
        QStringLiteral("IDCS" "_IN_TEST (tests/mod/T.cpp)"),
        QStringLiteral("IDCS" "_MISSING_1 (mod/A.cpp)"),
        QStringLiteral("IDCS" "_MISSING_2 (mod/sub/B.h)"),
        QStringLiteral("IDCS" "_MONTH. (mod/E.cpp)"),
    };
    EXPECT_EQ(expected, unknown) << unknown.join(QStringLiteral(", ")).toStdString();
}

namespace {

// The ids of a language file in file order: the part before '=' of each line under [text].
QStringList IdsOf(const char* file)
{
    QFile text(QStringLiteral(LEXA_TEST_LANGUAGE_DIR "/") + QString::fromLatin1(file));
    EXPECT_TRUE(text.open(QIODevice::ReadOnly)) << file;
    QStringList ids;
    for (const QByteArray& line : text.readAll().split('\n')) {
        const int equals = line.indexOf('=');
        if (equals > 0 && !line.startsWith(';') && !line.startsWith('['))
            ids << QString::fromUtf8(line.left(equals));
    }
    return ids;
}

} // namespace

// Fixed: four ids stood twice, one of them with two different texts, of which the reader kept
// whichever it met last.
TEST(LanguageTexts, BothFilesHoldTheSameIdsOnceEachInOrder)
{
    const QStringList english = IdsOf(kEnglishFile);
    const QStringList chinese = IdsOf("Chinese (PRC).ini");
    ASSERT_FALSE(english.isEmpty());
    for (const QStringList* ids : {&english, &chinese}) {
        QStringList outOfOrder;
        for (int i = 1; i < ids->size(); ++i)
            if (ids->at(i - 1).toUtf8() >= ids->at(i).toUtf8())
                outOfOrder << ids->at(i - 1) + QStringLiteral(" >= ") + ids->at(i);
        EXPECT_TRUE(outOfOrder.isEmpty())
            << "ids twice or out of byte order:\n  " << outOfOrder.join(QStringLiteral("\n  ")).toStdString();
    }
    EXPECT_EQ(english, chinese) << "the two files name different ids";
}

namespace {

const char* const kChineseFile = "Chinese (PRC).ini";

QByteArray LanguageFile(const char* name)
{
    QFile file(QStringLiteral(LEXA_TEST_LANGUAGE_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Where a text meets one the code joins to it, nothing is missing between them: a space, or
// a character that needs none (full-width punctuation and CJK, or closing punctuation after).
bool EndsApart(const QString& text)
{
    return !text.isEmpty() && (text.back().isSpace() || text.back().unicode() > 0x7F);
}

bool StartsApart(const QString& text)
{
    return !text.isEmpty() && (text.front().isSpace() || text.front().unicode() > 0x7F ||
                               QStringLiteral(".,;:!?)").contains(text.front()));
}

QString IdOf(const QString& use)
{
    return use.section(QLatin1Char(' '), 0, 0);
}

} // namespace

// The reader trims a text without double quotes: a space written at either end is lost.
TEST(LanguageTexts, NoTextLosesASpaceAtItsEdges)
{
    // Ids are split so that the scan of the real tree does not see them.
    const QByteArray sample = "[text]\n"
                              "IDCS" "_A=Kept\n"
                              "IDCS" "_B=Lost at the end: \n"
                              "IDCS" "_C=\" Kept at both ends \"\n"
                              "IDCS" "_D= lost at the start\r\n"
                              "; IDCS" "_E= a comment\n";
    const QStringList lostInSample = {QStringLiteral("IDCS" "_B"), QStringLiteral("IDCS" "_D")};
    EXPECT_EQ(lostInSample, UnquotedEdgeSpaces(sample));
    for (const char* file : {kEnglishFile, kChineseFile}) {
        SCOPED_TRACE(file);
        const QStringList lost = UnquotedEdgeSpaces(LanguageFile(file));
        EXPECT_TRUE(lost.isEmpty())
            << "quote these texts:\n  " << lost.join(QStringLiteral("\n  ")).toStdString();
    }
}

// Fixed: "The video stopped unexpectedly:" and the reason after it ran together, its space
// lost without quotes. A text the code puts before another keeps the space at its end, one it
// puts after another the space at its start, in both files.
TEST(LanguageTexts, TextsJoinedToAnotherKeepTheSpaceBetween)
{
    const JoinedTexts joined =
        JoinedStringIds(QStringLiteral(LEXA_TEST_SOURCE_ROOT), QStringLiteral(QV_TEST_BINARY_DIR));
    QStringList leadIns;
    for (const QString& use : joined.leadIns)
        leadIns << IdOf(use);
    ASSERT_TRUE(leadIns.contains(QStringLiteral("IDCS_VIDEO_ABNORMAL_TERMINATION")))
        << joined.leadIns.join(QStringLiteral(", ")).toStdString();
    ASSERT_FALSE(joined.tails.isEmpty());
    const struct {
        const char* file;
        unsigned long language;
        const char* locale;
    } files[] = {{kEnglishFile, 1033, "en_US"}, {kChineseFile, 2052, "zh_CN"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        CLanguageFixtureDir dir;
        dir.WriteLanguageFile(QString::fromLatin1(f.file), LanguageFile(f.file));
        CLanguageSrc src;
        ASSERT_TRUE(
            src.Initial(dir.AppDir().constData(), f.language, QString::fromLatin1(f.locale)));
        QStringList runTogether;
        for (const QString& use : joined.leadIns) {
            const QString text = src.GetResourceString(IdOf(use).toUtf8().constData());
            if (!EndsApart(text))
                runTogether << use + QStringLiteral(": \"") + text + QLatin1Char('"');
        }
        for (const QString& use : joined.tails) {
            const QString text = src.GetResourceString(IdOf(use).toUtf8().constData());
            if (!StartsApart(text))
                runTogether << use + QStringLiteral(": \"") + text + QLatin1Char('"');
        }
        EXPECT_TRUE(runTogether.isEmpty())
            << "texts joined to another without a space (quote them with it):\n  "
            << runTogether.join(QStringLiteral("\n  ")).toStdString();
    }
}
