// The create-user page as a user fills it: refusals in their order, each keeping the form and
// saving nothing; the name cut to 60 bytes before the uniqueness test; the description held to
// 255 characters; a new user reaching the database and the user store; the form reset on show.
#include "UserPageTestSupport.h"

#include "user/AddUserDlg.h"

#include "widgets/QluCheckBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPlainTextEdit.h"
#include "widgets/QluRadioButton.h"

#include <Warden.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>

namespace user_test
{
namespace
{

// Every test gets a new page, already shown, and works it as a user would, by typing, clicking and
// pasting into child widgets found by object name. The outcome is read from the messages, the
// database, the user store and the number of packs written.
class AddUserDlgTest : public UserPageTest
{
protected:
    void SetUp() override
    {
        UserPageTest::SetUp();
        // The page is built once the base class has set up its surroundings, and TearDown destroys
        // it before those are taken down.
        m_pPage.reset(new AddUserDlg);
        m_pPage->resize(1200, 700);
        m_pPage->show();
    }

    void TearDown() override
    {
        m_pPage.reset();
        UserPageTest::TearDown();
    }

    // Types into all five line edits, the omitted ones as empty text. The refusal test calls it
    // repeatedly on one form, so nothing of an earlier row may remain in a field.
    void Fill(const QString& name, const QString& password, const QString& confirm,
              const QString& email = QString(), const QString& phone = QString())
    {
        TypeText(m_pPage.get(), "nameEdit", name);
        TypeText(m_pPage.get(), "passwordEdit", password);
        TypeText(m_pPage.get(), "confirmEdit", confirm);
        TypeText(m_pPage.get(), "emailEdit", email);
        TypeText(m_pPage.get(), "phoneEdit", phone);
    }

    int UserCount() { return Sql(QStringLiteral("SELECT COUNT(*) FROM T_USER_INFO;")).value(0).toInt(); }

    // findChild gives null when no child has both this name and this type, and the callers use the
    // result at once. A renamed widget therefore has to be renamed here too.
    template <class T>
    T* Child(const char* name)
    {
        return m_pPage->findChild<T*>(QLatin1String(name));
    }

    std::unique_ptr<AddUserDlg> m_pPage;
};

TEST_F(AddUserDlgTest, RefusalsComeInOrderAndKeepTheForm)
{
    // Each of these characters takes three bytes in UTF-8, so the name has 180 bytes and the
    // 60-byte cut leaves 20 characters.
    const QString threeByte(60, QChar(0x4E2D));
    // A user whose name is the 60-byte cut of the three-byte name.
    StoreUsers({User(9010, threeByte.left(20).toStdString(), LEVEL_OPERATOR, "x")});
    // The rows also prove the order of the checks: "guard" comes with two different passwords and
    // is still refused for its name. The e-mail row leaves both passwords empty, which passes as
    // equal.
    const struct
    {
        const char* name;
        QString user, password, confirm, email, phone;
        const char* message;
    } cases[] = {
        {"white space only", "   ", "", "", "", "", "IDCS_PROMPT_INPUT_USER_NAME"},
        {"existing name after trimming", "  guard ", "a", "b", "", "",
         "IDCS_PROMPT_USER_NAME_EXIST"},
        {"existing name after the 60-byte cut", threeByte, "", "", "", "",
         "IDCS_PROMPT_USER_NAME_EXIST"},
        {"passwords differ", "anna", "secret", "Secret", "", "", "IDCS_PASSWORD_NOT_SAME"},
        {"password differs by a space", "anna", "secret", "secret ", "", "",
         "IDCS_PASSWORD_NOT_SAME"},
        {"host of one letter", "anna", "", "", "anna@b", "", "IDCS_PROMPT_INVALID_EMAIL"},
    };
    // Taken after the extra user is stored, so that only users added by the refused clicks could
    // change it.
    const int users = UserCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.user, c.password, c.confirm, c.email, c.phone);
        // The list must hold exactly one message; a page that went on to the next check after a
        // refusal would give more.
        EXPECT_EQ(ClickOkAndWait(m_pPage.get()), QStringList{Text(c.message)});
        // The text stays as typed, with its spaces and at full length. Trimming and cutting apply
        // to the value being checked and not to the field.
        EXPECT_EQ(Child<QluLineEdit>("nameEdit")->text(), c.user);
        EXPECT_EQ(Child<QluLineEdit>("emailEdit")->text(), c.email);
    }
    EXPECT_EQ(UserCount(), users);
    EXPECT_EQ(WrittenPacks(), 0);
}

TEST_F(AddUserDlgTest, LettersCannotBeTypedIntoTheTelephoneAndFifteenDigitsFit)
{
    // Without the letters 17 digits are left, 01234567890123456, and the last two no longer fit.
    TypeText(m_pPage.get(), "phoneEdit", QStringLiteral("0a1b2c34567890123456"));
    EXPECT_EQ(Child<QluLineEdit>("phoneEdit")->text(), QStringLiteral("012345678901234"));
}

TEST_F(AddUserDlgTest, APasteOf300CharactersKeeps255)
{
    // The letter changes exactly at the limit, so the result shows that the first 255 characters
    // are kept and not the last.
    const QString pasted = QString(255, QLatin1Char('d')) + QString(45, QLatin1Char('x'));
    auto* description = Child<QluPlainTextEdit>("descriptionEdit");
    QApplication::clipboard()->setText(pasted);
    description->setFocus();
    // The text arrives in one piece through the keyboard shortcut, which is a different way in
    // than typing character by character.
    QTest::keyClick(description, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(description->toPlainText(), pasted.left(255));
}

TEST_F(AddUserDlgTest, ANewUserReachesTheDatabaseAndTheStore)
{
    const QString threeByte(60, QChar(0x4E2D));
    // The two spaces prove that trimming precedes the cut. Cut first, 60 bytes would hold the
    // spaces and only 19 whole characters instead of the 20 expected below.
    Fill(QStringLiteral("  ") + threeByte, QStringLiteral("pw 1"), QStringLiteral("pw 1"),
         QStringLiteral("a.b-c+d@example.com"), QStringLiteral("0123"));
    // The form starts with administrator and default rights, so both choices must be clicked for
    // an operator without rights.
    QTest::mouseClick(Child<QluRadioButton>("operatorRadio"), Qt::LeftButton);
    QTest::mouseClick(Child<QluRadioButton>("noRightRadio"), Qt::LeftButton);
    Child<QluCheckBox>("lockCheck")->setChecked(true);
    QTest::keyClicks(Child<QluPlainTextEdit>("descriptionEdit"), QStringLiteral(" night shift "));
    EXPECT_EQ(ClickOkAndWait(m_pPage.get()), QStringList());
    EXPECT_EQ(WrittenPacks(), 1);

    const QString name = threeByte.left(20);
    // The columns come back joined by a bar. The description keeps its outer spaces, whereas the
    // name has lost its own.
    EXPECT_EQ(Sql(QStringLiteral("SELECT NAME, USER_LEVEL, EMAIL, TEL, DESCRIPTION, "
                                 "LOCK_AND_UNLOCK_FLAG FROM T_USER_INFO WHERE NAME = '%1';")
                      .arg(name)),
              QStringList{name + QStringLiteral("|2|a.b-c+d@example.com|0123| night shift |1")});
    // The row above proves the database; this looks the user up in the store by the cut name, so
    // both must have received the same one.
    CUserIterator stored(name.toUtf8().constData());
    CUserNode* user = stored.GetNext();
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(WARDEN_VerifyPassword(user->GetID(), "pw 1"));
    EXPECT_TRUE(RightRows(user->GetID()).isEmpty()) << "no initial rights";
}

TEST_F(AddUserDlgTest, EveryShowStartsFromTheResetForm)
{
    Fill(QStringLiteral("anna"), QStringLiteral("a"), QStringLiteral("b"),
         QStringLiteral("x@y.zz"), QStringLiteral("1"));
    QTest::mouseClick(Child<QluRadioButton>("operatorRadio"), Qt::LeftButton);
    QTest::mouseClick(Child<QluRadioButton>("noRightRadio"), Qt::LeftButton);
    Child<QluCheckBox>("lockCheck")->setChecked(true);
    // Cancel and hide leave the form behind in its filled state as far as this test cares; the
    // values are checked only after the next show.
    QTest::mouseClick(m_pPage->findChild<QPushButton*>(QStringLiteral("cancelButton")),
                      Qt::LeftButton);
    m_pPage->hide();
    m_pPage->show();
    for (const char* field : {"nameEdit", "passwordEdit", "confirmEdit", "emailEdit", "phoneEdit"})
        EXPECT_TRUE(Child<QluLineEdit>(field)->text().isEmpty()) << field;
    EXPECT_TRUE(Child<QluRadioButton>("adminRadio")->isChecked());
    EXPECT_TRUE(Child<QluRadioButton>("defaultRightRadio")->isChecked());
    EXPECT_FALSE(Child<QluCheckBox>("lockCheck")->isChecked());
    EXPECT_EQ(WrittenPacks(), 0);
}

TEST_F(AddUserDlgTest, AnOperatorCannotCreateUsers)
{
    LogIn(GUARD_ID);
    // Apart from who is logged in nothing is wrong with this form: the name is free and both
    // passwords are empty. The refusal can only come from the missing permission.
    Fill(QStringLiteral("anna"), QString(), QString());
    EXPECT_EQ(ClickOkAndWait(m_pPage.get()), QStringList{Text("IDCS_NO_ACCOUNT_PERMISSION")});
    EXPECT_EQ(WrittenPacks(), 0);
}

} // namespace
} // namespace user_test
