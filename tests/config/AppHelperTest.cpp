/*
 * Checks the text and path helpers at their limits: cutting text to a number of UTF-8 bytes, fixed
 * character fields, and the paths built from the application directory. That directory is state
 * shared by the whole process, so the tests that set it reset it to empty at their end, which
 * brings back the directory reported by Qt. The last test shows how a configuration item chooses
 * between the shared ini file and one per user.
 */
#include "ConfigTestSupport.h"

#include "CAppHelper.h"
#include "CFieldText.h"
#include "CCfgItem_DWellSolution.h"

#include <QCoreApplication>
#include <QDir>

#include <cstring>

namespace {

// The limit counts bytes of UTF-8, while QString counts UTF-16 units, so the two differ for
// anything beyond ASCII.
struct CutCase
{
    const char* name;
    QString text;
    int limit;
    QString expected;
};

TEST(AppHelperTest, StringCutBytesByUTF8KeepsWholeCharactersWithinTheLimit)
{
    const QString zh2ab = QString::fromUtf8("中文ab");
    const QString zh22 = QString(22, QChar(0x4E2D)); // 66 bytes
    // The literal is split because a hexadecimal escape takes every hex digit that follows:
    // written together, the b would become part of the last escape.
    const QString emoji = QString::fromUtf8("a\xF0\x9F\x98\x80"
                                            "b"); // 1 + 4 + 1 bytes
    // Worked example: in "中文ab" the characters take 3, 3, 1 and 1 bytes. A limit of 7 keeps three
    // of them, and a limit of 5 keeps one, because the second would end at byte 6. With the emoji
    // and a limit of 2, half a surrogate pair must not remain.
    const CutCase cases[] = {
        {"ascii under the limit", QStringLiteral("abc"), 10, QStringLiteral("abc")},
        {"limit 0", QStringLiteral("abc"), 0, QString()},
        {"negative limit", QStringLiteral("abc"), -3, QString()},
        {"three CJK into 8 bytes", QString::fromUtf8("中文字"), 8, QString::fromUtf8("中文")},
        {"exact fit", QString::fromUtf8("中文"), 6, QString::fromUtf8("中文")},
        {"CJK then ascii into 7", zh2ab, 7, QString::fromUtf8("中文a")},
        {"second character would need bytes 4 to 6", zh2ab, 5, QString::fromUtf8("中")},
        {"two-byte letter into 1", QString::fromUtf8("é"), 1, QString()},
        {"emoji does not fit 4 bytes after a", emoji, 4, QStringLiteral("a")},
        {"emoji fits 5 bytes", emoji, 5, QString::fromUtf8("a\xF0\x9F\x98\x80")},
        {"emoji cut by the code-unit limit", emoji, 2, QStringLiteral("a")},
        {"name field of 63 bytes", zh22, 63, QString(21, QChar(0x4E2D))},
        {"stops at an embedded zero", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), 10,
         QStringLiteral("ab")},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = c.text;
        // The return value is 1 even when nothing is left, so a caller cannot tell from it whether
        // text was cut.
        EXPECT_EQ(1, CAppHelper::StringCutBytesByUTF8(text, c.limit));
        EXPECT_EQ(c.expected, text);
        EXPECT_LE(text.toUtf8().size(), std::max(c.limit, 0));
    }
}

TEST(AppHelperTest, FixedFieldsStayTerminatedAndAreNeverReadPastTheirEnd)
{
    char field[8];
    // Filled with x so that a terminator that was not written shows up as extra characters in the
    // comparison.
    std::memset(field, 'x', sizeof(field));
    CFieldText::Write(field, QString::fromUtf8("中文字"));
    EXPECT_EQ(0, std::strcmp(field, "中文")); // 6 bytes, the third would need 3 more

    // A field without terminator is read up to its end only.
    const char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(QStringLiteral("abcd"), CFieldText::Read(full));

    char copy[4];
    // All 4 source bytes are text, so the copy gives up the last one for its terminator.
    CFieldText::Copy(copy, full);
    EXPECT_EQ(0, std::strcmp(copy, "abc"));
    // The bytes after the zero differ, so the comparison has to end at the terminator and not at
    // the limit of 5.
    EXPECT_TRUE(CFieldText::Equal("abc\0x", "abc\0y", 5));
}

TEST(AppHelperTest, GetExePathNeedsRoomForTheTerminator)
{
    CAppHelper::SetApplicationDir(QStringLiteral("/opt/qv"));
    const char expected[] = "/opt/qv/AppBasicCfg.ini";
    // 23 characters and the terminator make 24. A length of 24 succeeds; 23 fails and leaves an
    // empty string instead of a shortened path.
    const unsigned int needed = sizeof(expected); // with the terminator

    struct Case
    {
        unsigned int len;
        int result;
        const char* text;
    };
    const Case cases[] = {
        {needed + 10, 1, expected}, {needed, 1, expected}, {needed - 1, 0, ""}, {4, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.len);
        char buffer[64];
        // The buffer is larger than each length passed, so the marks beyond that length reveal a
        // write past it.
        std::memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(c.result, CAppHelper::GetExePath(buffer, c.len, "AppBasicCfg.ini"));
        EXPECT_STREQ(c.text, buffer);
        for (unsigned int i = c.len; i < sizeof(buffer); ++i)
            ASSERT_EQ('#', buffer[i]) << "written past the buffer at " << i;
    }
    CAppHelper::SetApplicationDir(QString());
}

TEST(AppHelperTest, ApplicationFilesLieInTheApplicationDirectory)
{
    CAppHelper::SetApplicationDir(QString());
    EXPECT_EQ(QCoreApplication::applicationDirPath(), CAppHelper::GetApplicationDir());

    CAppHelper::SetApplicationDir(QStringLiteral("/tmp/qv-app"));
    const QString oldName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Quillview"));
    EXPECT_EQ(QStringLiteral("/tmp/qv-app/Quillview.ini"), CAppHelper::GetAppBasicConfigFile());
    QCoreApplication::setApplicationName(oldName);
    CAppHelper::SetApplicationDir(QString());
}

// An item that lives in the per-user file.
class PerUserItem : public CCfgItem_DWellSolution
{
public:
    explicit PerUserItem(bool perUser) { m_bPerUser = perUser; }
};

TEST(AppHelperTest, TheIniFileIsSharedUnlessAnItemIsPerUser)
{
    CAppHelper::SetApplicationDir(QStringLiteral("/tmp/qv-app"));
    // Both items get the same user id, so the file name can differ only through the flag.
    PerUserItem shared(false);
    shared.SetUserID(12);
    EXPECT_EQ(QStringLiteral("/tmp/qv-app/AppBasicCfg.ini"), shared.GetCfgFile());
    PerUserItem perUser(true);
    perUser.SetUserID(12);
    EXPECT_EQ(QStringLiteral("/tmp/qv-app/AppBasicCfg_12.ini"), perUser.GetCfgFile());
    CAppHelper::SetApplicationDir(QString());
}

} // namespace
