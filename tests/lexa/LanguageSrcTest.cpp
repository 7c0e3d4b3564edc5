/*
 * Tests CLanguageSrc directly, with the system locale passed in so that results do not depend on
 * the machine. The selection table checks which language file Initial opens, by asking for one id
 * that each fixture file answers with its own name. The other tests look at how texts are read
 * from the open file, at what a refused Initial leaves behind and at the limits of the path
 * buffer. Each test builds its own folder where it needs one and its own object.
 */
#include "CLanguageSrc.h"
#include "LexaTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Every fixture language file answers this id with its own name, so the answer tells which
// file was opened.
const char* const kProbeId = "IDCS_LIVE_PREVIEW";

QByteArray ProbeFile(const QByteArray& answer)
{
    return "[text]\nIDCS_LIVE_PREVIEW=" + answer + "\n";
}

// One row: the index content, language id and locale that go into Initial, and the answer that
// shows which file it opened.
struct SelectionCase
{
    const char* name;
    const char* index;       // content of LanguageIndex.ini; null: no index file
    unsigned long languageId;
    const char* locale;      // the system locale's name
    const char* expected;    // the answer to the probe id; empty: no file opened
};

// With languagesSel empty the id decides: 1033 is 0x0409 and 2052 is 0x0804.
const char* const kTwoLanguages = "[info]\nlanguagesSel=\n[languages]\n"
                                  "0x0409=English\n0x0804=Chinese\n";

// The selection comes first, then the id, then the locale. Id 3082 is looked up as "0x0c0a", so
// Upper and Short are decoys. Id 1041 is 0x0411, which the index lacks, so the locale decides. A
// name with a path counts as no name and also falls back to the locale, but a plain name whose
// file is missing does not: Klingon gives an empty answer.
const SelectionCase kSelectionCases[] = {
    {"id picks the language", kTwoLanguages, 1033, "zh_CN", "English"},
    {"other id picks the other language", kTwoLanguages, 2052, "en_US", "Chinese"},
    {"selection wins over the id",
     "[info]\nlanguagesSel=0x0804\n[languages]\n0x0409=English\n0x0804=Chinese\n", 1033,
     "en_US", "Chinese"},
    {"key is four lower-case hexadecimal digits",
     "[languages]\n0x0C0A=Upper\n0x0c0a=Spanish\n0xc0a=Short\n", 3082, "en_US", "Spanish"},
    {"small id is padded with zeros", "[languages]\n0x0001=Padded\n0x1=Unpadded\n", 1, "en_US",
     "Padded"},
    {"no index, other locale", nullptr, 2052, "en_US", "English (United States)"},
    {"no index, zh_CN locale", nullptr, 1033, "zh_CN", "Chinese (PRC)"},
    {"id not in the index", kTwoLanguages, 1041, "en_US", "English (United States)"},
    {"selection names no language",
     "[info]\nlanguagesSel=0x0411\n[languages]\n0x0409=English\n", 1033, "zh_CN",
     "Chinese (PRC)"},
    {"name in UTF-8", "[languages]\n0x0804=\xE4\xB8\xAD\xE6\x96\x87\n", 2052, "en_US",
     "\xE4\xB8\xAD\xE6\x96\x87"},
    {"language file missing", "[languages]\n0x0409=Klingon\n", 1033, "en_US", ""},
    {"name climbing out of the folder", "[languages]\n0x0409=../Outside\n", 1033, "en_US",
     "English (United States)"},
    {"name with a folder", "[languages]\n0x0409=sub/Inner\n", 1033, "en_US",
     "English (United States)"},
    {"absolute name", "[languages]\n0x0409=/tmp/Absolute\n", 1033, "zh_CN", "Chinese (PRC)"},
};

} // namespace

TEST(LanguageSrc, ChoosesTheLanguageFile)
{
    for (const SelectionCase& c : kSelectionCases) {
        SCOPED_TRACE(c.name);
        CLanguageFixtureDir dir;
        // Every candidate exists in each case, decoys included, so a wrong choice shows up as
        // another file's name and not just as an empty text.
        for (const char* name : {"English", "Chinese", "Spanish", "Upper", "Short", "Padded",
                                 "Unpadded", "English (United States)", "Chinese (PRC)",
                                 "\xE4\xB8\xAD\xE6\x96\x87"}) {
            dir.WriteLanguageFile(QString::fromUtf8(name) + ".ini", ProbeFile(name));
        }
        // Files a name with a path would reach.
        dir.Write("Outside.ini", ProbeFile("Outside"));
        // Inner and Outside really exist where the paths in the index point, so following such a
        // path would give their names instead of the fallback's.
        dir.WriteLanguageFile("sub/Inner.ini", ProbeFile("Inner"));
        if (c.index)
            dir.WriteLanguageFile("LanguageIndex.ini", c.index);

        CLanguageSrc src;
        // Initial must succeed in every row, even the one whose language file is missing.
        ASSERT_TRUE(src.Initial(dir.AppDir().constData(), c.languageId, c.locale));
        EXPECT_EQ(QString::fromUtf8(c.expected), src.GetResourceString(kProbeId));
    }
}

TEST(LanguageSrc, AnswersTextsOfTheOpenFile)
{
    CLanguageFixtureDir dir;
    dir.WriteLanguageFile("LanguageIndex.ini", "[languages]\n0x0409=Texts\n");
    // The file holds one trap per rule: an id that stands only outside [text], a quoted text with
    // a comma that must stay whole and lose its quotes, a text in UTF-8, and an id with nothing
    // after the equals sign.
    dir.WriteLanguageFile("Texts.ini",
                          "[other]\nIDCS_LOCAL_LOG=wrong group\n"
                          "[text]\n"
                          "IDCS_LIVE_PREVIEW=Live Preview\n"
                          "IDCS_FUNCTION_PANEL=\"Open %1, then %2\"\n"
                          "IDCS_ALARM_PREVIEW=\xE6\x8A\xA5\xE8\xAD\xA6\xE9\xA2\x84\xE8\xA7\x88\n"
                          "IDCS_DEVSYN_PLAYBACK_RECORD_TAB=\n");
    CLanguageSrc src;
    EXPECT_TRUE(src.GetResourceString(kProbeId).isEmpty()) << "nothing open yet";
    ASSERT_TRUE(src.Initial(dir.AppDir().constData(), 1033, "en_US"));

    // An empty text and an unknown id give the same empty answer, so a caller cannot tell them
    // apart. Ids are case-sensitive, and a null key is answered like an empty one.
    const struct
    {
        const char* key;
        const char* text;
    } cases[] = {
        {"IDCS_LIVE_PREVIEW", "Live Preview"},
        {"IDCS_FUNCTION_PANEL", "Open %1, then %2"},
        {"IDCS_ALARM_PREVIEW", "\xE6\x8A\xA5\xE8\xAD\xA6\xE9\xA2\x84\xE8\xA7\x88"},
        {"IDCS_DEVSYN_PLAYBACK_RECORD_TAB", ""},
        {"IDCS_LOCAL_LOG", ""},  // only in another group
        {"idcs_live_preview", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "(null)");
        EXPECT_EQ(QString::fromUtf8(c.text), src.GetResourceString(c.key));
    }

    src.Quit();
    EXPECT_TRUE(src.GetResourceString(kProbeId).isEmpty());
    src.Quit();
}

// There is no index here, so the en_US locale opens the file. The refused second call must return
// before it touches that file.
TEST(LanguageSrc, NullDirectoryIsRefusedAndKeepsTheOpenFile)
{
    CLanguageFixtureDir dir;
    dir.WriteLanguageFile("English (United States).ini", ProbeFile("English"));
    CLanguageSrc src;
    ASSERT_TRUE(src.Initial(dir.AppDir().constData(), 1033, "en_US"));
    EXPECT_FALSE(src.Initial(nullptr, 1033, "en_US"));
    EXPECT_EQ(QStringLiteral("English"), src.GetResourceString(kProbeId));
}

// The size has to cover directory, "/language/", file name and terminator: 4 + 10 + 5 + 1 is 20
// for "/app" and "a.ini". With both parts empty, the 10 characters between them still need 11.
TEST(LanguageSrc, FullPathFitsTheBuffer)
{
    // "/app/language/a.ini" is 19 characters.
    const struct
    {
        int size;
        const char* directory;
        const char* file;
        bool written;
    } cases[] = {
        {20, "/app", "a.ini", true},   // exact fit with the terminator
        {64, "/app", "a.ini", true},
        {19, "/app", "a.ini", false},  // no room for the terminator
        {1, "", "", false},
        {11, "", "", true},            // "/language/"
        {0, "/app", "a.ini", false},
        {-5, "/app", "a.ini", false},
        {64, nullptr, "a.ini", false},
        {64, "/app", nullptr, false},
    };
    CLanguageSrc src;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        // The buffer is larger than any size passed in, so a write beyond the stated size lands in
        // the '#' filling, where it can be seen, and not in foreign memory.
        std::vector<char> buffer(64 + 8, '#');
        const bool written = src.GetSysResourseFullPath(buffer.data(), c.size, c.directory, c.file);
        EXPECT_EQ(c.written, written);
        // This branch also keeps the null rows away from std::string, which must not be built from
        // a null pointer.
        if (written) {
            const std::string expected =
                std::string(c.directory) + "/language/" + std::string(c.file);
            EXPECT_EQ(expected, buffer.data());
            // For a path of 19 characters the terminator is at index 19, so index 20 must still
            // hold the filling.
            EXPECT_EQ('#', buffer[expected.size() + 1]) << "wrote past the terminator";
        } else {
            EXPECT_EQ('#', buffer[0]) << "a refused call leaves the buffer untouched";
        }
    }
    EXPECT_FALSE(src.GetSysResourseFullPath(nullptr, 64, "/app", "a.ini"));
    EXPECT_TRUE(src.GetSkinPath("skin").isEmpty());
}
