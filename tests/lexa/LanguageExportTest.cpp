/*
 * Tests the exported LANGUAGE_SRC_ functions: start with an application directory and a language
 * id, look texts up by id, quit. They share one open language file across the process, so the
 * fixture quits after each test to keep its texts from answering in the next.
 */
#include "Lexa.h"
#include "LexaTestSupport.h"

#include <gtest/gtest.h>

namespace {

class LanguageExports : public testing::Test
{
protected:
    void TearDown() override { LANGUAGE_SRC_Quit(); }
};

} // namespace

TEST_F(LanguageExports, LooksUpTheChosenLanguageUntilQuit)
{
    // An empty languagesSel leaves the choice to the id, and 1033 is 0x0409, English. The second
    // folder selects 0x0804, which must win although the same 1033 is passed.
    CLanguageFixtureDir english;
    english.WriteLanguageFile("LanguageIndex.ini",
                              "[info]\nlanguagesSel=\n[languages]\n0x0409=English\n");
    english.WriteLanguageFile("English.ini",
                              "[text]\nIDCS_LIVE_PREVIEW=Live Preview\nIDCS_LOCAL_LOG=Local Log\n");
    CLanguageFixtureDir chinese;
    chinese.WriteLanguageFile("LanguageIndex.ini",
                              "[info]\nlanguagesSel=0x0804\n[languages]\n0x0804=Chinese\n");
    chinese.WriteLanguageFile("Chinese.ini",
                              "[text]\nIDCS_LIVE_PREVIEW=\xE5\xAE\x9E\xE6\x97\xB6\xE9\xA2\x84"
                              "\xE8\xA7\x88\n");

    EXPECT_TRUE(LANGUAGE_SRC_GetResourceString("IDCS_LIVE_PREVIEW").isEmpty());
    EXPECT_EQ(0ul, LANGUAGE_SRC_GetLastError());

    ASSERT_TRUE(LANGUAGE_SRC_Initial(english.AppDir().constData(), 1033));
    EXPECT_EQ(QStringLiteral("Live Preview"), LANGUAGE_SRC_GetResourceString("IDCS_LIVE_PREVIEW"));
    EXPECT_EQ(QStringLiteral("Local Log"), LANGUAGE_SRC_GetResourceString("IDCS_LOCAL_LOG"));
    EXPECT_TRUE(LANGUAGE_SRC_GetResourceString("IDCS_ALARM_PREVIEW").isEmpty());
    EXPECT_TRUE(LANGUAGE_SRC_GetResourceString("").isEmpty());
    EXPECT_TRUE(LANGUAGE_SRC_GetResourceString(nullptr).isEmpty());

    // A second start replaces the open file.
    ASSERT_TRUE(LANGUAGE_SRC_Initial(chinese.AppDir().constData(), 1033));
    EXPECT_EQ(QString::fromUtf8("\xE5\xAE\x9E\xE6\x97\xB6\xE9\xA2\x84\xE8\xA7\x88"),
              LANGUAGE_SRC_GetResourceString("IDCS_LIVE_PREVIEW"));
    EXPECT_TRUE(LANGUAGE_SRC_GetResourceString("IDCS_LOCAL_LOG").isEmpty());

    // A refused start must not close what is open: the Chinese text still answers afterwards.
    EXPECT_FALSE(LANGUAGE_SRC_Initial(nullptr, 1033));
    EXPECT_FALSE(LANGUAGE_SRC_GetResourceString("IDCS_LIVE_PREVIEW").isEmpty());

    LANGUAGE_SRC_Quit();
    EXPECT_TRUE(LANGUAGE_SRC_GetResourceString("IDCS_LIVE_PREVIEW").isEmpty());
    // Quitting with nothing open must be harmless, as TearDown quits once more after this.
    LANGUAGE_SRC_Quit();
    EXPECT_EQ(0ul, LANGUAGE_SRC_GetLastError());
}

// Starting succeeds even when there is no file to open, so its result says nothing about whether
// texts are available; only the lookups show it.
TEST_F(LanguageExports, MissingFilesGiveEmptyTexts)
{
    CLanguageFixtureDir empty;  // no language folder at all
    ASSERT_TRUE(LANGUAGE_SRC_Initial(empty.AppDir().constData(), 1033));
    EXPECT_TRUE(LANGUAGE_SRC_GetResourceString("IDCS_LIVE_PREVIEW").isEmpty());

    CLanguageFixtureDir unreadable;
    // The index names Gone, but no Gone.ini is written, so the choice succeeds and the opening
    // finds nothing.
    unreadable.WriteLanguageFile("LanguageIndex.ini", "[languages]\n0x0409=Gone\n");
    ASSERT_TRUE(LANGUAGE_SRC_Initial(unreadable.AppDir().constData(), 1033));
    EXPECT_TRUE(LANGUAGE_SRC_GetResourceString("IDCS_LIVE_PREVIEW").isEmpty());
}
