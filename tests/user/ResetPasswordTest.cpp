// The password reset: the reset password read from "Quillview.ini" (a built-in default
// otherwise), and the reset page driven as an administrator does: what it names, what reaches
// the database and the user store (only the salted hash), the login with the reset password
// afterwards, and the refusal of a user deleted meanwhile.
#include "UserPageTestSupport.h"

#include "config/CAppBasicConfig.h"
#include "config/CAppHelper.h"
#include "funcpage/WaitingDlg.h"
#include "user/COnlineUserManager.h"
#include "user/UserResetPasswordDlg.h"

#include <CDatabaseManager.h>
#include <CSingleton.h>
#include <Tessel.h>
#include <Warden.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cstring>

namespace user_test
{
namespace
{

class ResetPasswordTest : public UserTest
{
protected:
    // Writes the ini file as an operator's editor leaves it, each text in an application
    // directory of its own: Qt keeps a parsed ini file per path and parses it again only when
    // its size or modification time (in milliseconds) changed, and the texts here follow one
    // another faster than that, some of them of the same length.
    void WriteIni(const QByteArray& text)
    {
        const QString dir = QDir(AppDir()).filePath(QString::number(++m_nTexts));
        ASSERT_TRUE(QDir().mkpath(dir));
        CAppHelper::SetApplicationDir(dir);
        CSingleton<CAppBasicConfig>::ReleaseInstance();
        QFile file(CSingleton<CAppBasicConfig>::GetInstance()->GetIniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    std::string ResetPassword(int size = 64)
    {
        std::vector<char> buf(static_cast<size_t>(size), 'x');
        CSingleton<CAppBasicConfig>::GetInstance()->GetResetPassword(buf.data(), size);
        EXPECT_EQ(buf.back(), '\0') << "terminated";
        const std::string text(buf.data());
        for (size_t i = text.size(); i < buf.size(); ++i)
            EXPECT_EQ(buf[i], '\0') << "zeroed at " << i;
        return text;
    }

private:
    int m_nTexts = 0;
};

TEST_F(ResetPasswordTest, TheSettingGivesTheResetPasswordOrTheBuiltInOne)
{
    const std::string builtIn = CAppBasicConfig::DEFAULT_RESET_PASSWORD;
    EXPECT_EQ(builtIn.size(), 6u);
    EXPECT_EQ(ResetPassword(), builtIn) << "no file";
    const struct
    {
        const char* name;
        const char* ini;
        std::string password;
    } cases[] = {
        {"no key", "[PasswordReset]\nOther=1\n", builtIn},
        {"set", "[PasswordReset]\nPassword=Temp#42\n", "Temp#42"},
        {"sixteen characters", "[PasswordReset]\nPassword=abcdefghijklmnop\n", "abcdefghijklmnop"},
        {"seventeen characters", "[PasswordReset]\nPassword=abcdefghijklmnopq\n", builtIn},
        {"empty", "[PasswordReset]\nPassword=\n", builtIn},
        {"commas, unquoted", "[PasswordReset]\nPassword=a,b,c\n", "a,b,c"},
        {"quoted", "[PasswordReset]\nPassword=\" x;y \"\n", " x;y "},
        {"beyond ASCII", "[PasswordReset]\nPassword=\xe5\xaf\x86\xe7\xa0\x81\x31\n",
         "\xe5\xaf\x86\xe7\xa0\x81\x31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.ini);
        EXPECT_EQ(ResetPassword(), c.password);
    }
    // A text that does not fit the buffer is never cut into another password.
    WriteIni("[PasswordReset]\nPassword=Temp#42\n");
    EXPECT_EQ(ResetPassword(7), builtIn);
}

class ResetPasswordPageTest : public UserPageTest
{
protected:
    std::unique_ptr<UserResetPasswordDlg> Open(unsigned int userId)
    {
        std::unique_ptr<UserResetPasswordDlg> page(new UserResetPasswordDlg);
        page->resize(1100, 300);
        page->show();
        page->SetExeParam(userId, _tagFunc_Page_Jump_Param());
        return page;
    }

    static QString Title(QWidget* page, const char* name)
    {
        QLabel* label = page->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QString();
    }

    QString StoredForm(unsigned int userId)
    {
        return Sql(QStringLiteral("SELECT PWD FROM T_USER_INFO WHERE USER_ID = %1;").arg(userId)).value(0);
    }
};

TEST_F(ResetPasswordPageTest, TheUserLogsInWithTheResetPasswordAtTheNextStart)
{
    QFile ini(IniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[PasswordReset]\nPassword=Temp#42\n");
    ini.close();
    const struct
    {
        unsigned int user;
        const char* name;
        const char* old;
    } cases[] = {
        {GUARD_ID, "guard", "guardpw"},
        {ROOT_ID, "root", "rootpw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = Open(c.user);
        EXPECT_EQ(Title(page.get(), "mainTitle"), Text("IDCS_RESET_ACCOUNT_PSW_S").arg(QLatin1String(c.name)));
        // Broken into lines to fit the page.
        EXPECT_EQ(Title(page.get(), "childTitle").remove(QRegularExpression(QStringLiteral("\\s"))),
                  Text("IDCS_RESET_ACCOUNT_PSW_ILLUSTRATE").remove(QRegularExpression(QStringLiteral("\\s"))));
        const QString before = StoredForm(c.user);
        EXPECT_EQ(ClickOkAndWait(page.get()), QStringList());
        const QString after = StoredForm(c.user);
        EXPECT_NE(after, before) << "the stored hash changes";
        EXPECT_FALSE(after.contains(QStringLiteral("Temp#42"))) << "only the hash is stored";
        EXPECT_TRUE(TESSEL_VerifyUserPassword("Temp#42", after.toLatin1().constData()));
        EXPECT_TRUE(WARDEN_VerifyPassword(c.user, "Temp#42"));
        EXPECT_FALSE(WARDEN_VerifyPassword(c.user, c.old));
    }
    EXPECT_EQ(WrittenPacks(), 2);

    // The next start: the store holds no users yet, the login asks the database.
    StoreUsers({User(ROOT_ID, "root", LEVEL_SUPER, ""), User(BOSS_ID, "boss", LEVEL_ADMIN, ""),
                User(GUARD_ID, "guard", LEVEL_OPERATOR, ""), User(CLERK_ID, "clerk", LEVEL_OPERATOR, "")},
               CONFIGPACK_STRUCT::OPERATOR_DELETE);
    COnlineUserManager* users = CSingleton<COnlineUserManager>::GetInstance();
    unsigned int id = 0;
    unsigned char level = 0;
    EXPECT_EQ(users->UserLogin(QStringLiteral("guard"), QStringLiteral("guardpw"), QString(), id, level),
              USER_LOGIN_PASSWORD_ERROR);
    id = 0;
    EXPECT_EQ(users->UserLogin(QStringLiteral("guard"), QStringLiteral("Temp#42"), QString(), id, level),
              USER_LOGIN_SUCCESS);
    EXPECT_EQ(id, static_cast<unsigned int>(GUARD_ID));
}

TEST_F(ResetPasswordPageTest, WithoutASettingTheBuiltInPasswordIsGiven)
{
    auto page = Open(CLERK_ID);
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList());
    EXPECT_TRUE(WARDEN_VerifyPassword(CLERK_ID, CAppBasicConfig::DEFAULT_RESET_PASSWORD));
}

TEST_F(ResetPasswordPageTest, AUserDeletedMeanwhileIsRefusedAndNothingIsSaved)
{
    auto page = Open(CLERK_ID);
    const QString before = StoredForm(CLERK_ID);
    StoreUsers({User(CLERK_ID, "clerk", LEVEL_OPERATOR, "x")}, CONFIGPACK_STRUCT::OPERATOR_DELETE);
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList{Text("IDCS_PROMPT_USER_NOT_EXIST")});
    EXPECT_EQ(WrittenPacks(), 0);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(StoredForm(CLERK_ID), before);
    EXPECT_TRUE(page->GetWaitWnd() == nullptr || !page->GetWaitWnd()->isVisible());
}

TEST_F(ResetPasswordPageTest, AnOperatorMayResetNobody)
{
    LogIn(GUARD_ID);
    std::unique_ptr<UserResetPasswordDlg> page;
    {
        ModalAnswerer opening;
        page = Open(CLERK_ID);
        EXPECT_EQ(opening.Texts(), QStringList{Text("IDCS_NO_ACCOUNT_PERMISSION")});
    }
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList{Text("IDCS_NO_ACCOUNT_PERMISSION")});
    EXPECT_EQ(WrittenPacks(), 0);
    EXPECT_TRUE(WARDEN_VerifyPassword(CLERK_ID, "clerkpw"));
}

} // namespace
} // namespace user_test
