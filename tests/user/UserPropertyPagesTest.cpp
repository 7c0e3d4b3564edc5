// The pages that change one property of one user, driven as a user does: what they show when
// opened, what they refuse, and what reaches the database and the user store.
#include "UserPageTestSupport.h"

#include "funcpage/CWorkerCall.h"
#include "funcpage/WaitingDlg.h"

#include "user/UserDlgWidgets.h"
#include "user/UserModifyDescriptDlg.h"
#include "user/UserModifyEmailDlg.h"
#include "user/UserModifyEnableRightCtrlDlg.h"
#include "user/UserModifyLockUnlockDlg.h"
#include "user/UserModifyNameDlg.h"
#include "user/UserModifyPasswordDlg.h"
#include "user/UserModifyTelephoneDlg.h"

#include "widgets/QluLineEdit.h"
#include "widgets/QluPlainTextEdit.h"

#include <Warden.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace user_test
{
namespace
{

// Each test opens a page on one of the four users, with the administrator "boss" logged in unless
// the test logs in someone else, then compares the page with the database row.
class UserPropertyPagesTest : public UserPageTest
{
protected:
    // Shows the page first and hands it the user id afterwards. Tests repeat the SetExeParam call
    // on the same page to open it again with the saved state. A page that refuses the user shows
    // its box in here, so an answerer has to exist before the call.
    template <class Page>
    std::unique_ptr<Page> Open(unsigned int userId)
    {
        std::unique_ptr<Page> page(new Page);
        page->resize(1100, 500);
        page->show();
        page->SetExeParam(userId, _tagFunc_Page_Jump_Param());
        return page;
    }

    // Looks through all labels below the page by object name; a page without such a label gives an
    // empty string, which no test here expects.
    static QString MainTitle(QWidget* page)
    {
        // The main title is the first label of the title band.
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->objectName() == QLatin1String("mainTitle"))
                return label->text();
        return QString();
    }

    // The column name becomes part of the query text. An empty result stands for an empty value as
    // well as for a missing row, so tests that expect it store a value first.
    QString Column(const char* column, unsigned int userId)
    {
        return Sql(QStringLiteral("SELECT %1 FROM T_USER_INFO WHERE USER_ID = %2;")
                       .arg(QLatin1String(column))
                       .arg(userId))
            .value(0);
    }
};

TEST_F(UserPropertyPagesTest, NamePageRefusesEmptyAndTakenNamesAndSavesTheTrimmedName)
{
    auto page = Open<UserModifyNameDlg>(GUARD_ID);
    auto* edit = page->findChild<QluLineEdit*>(QStringLiteral("nameEdit"));
    EXPECT_EQ(edit->text(), QStringLiteral("guard"));
    // The name starts selected, so typing replaces it.
    EXPECT_EQ(edit->selectedText(), QStringLiteral("guard"));
    // Both rows are judged after trimming: three spaces become an empty name, and " clerk" becomes
    // "clerk", which CLERK_ID already has.
    const struct
    {
        const char* typed;
        const char* message;
    } refusals[] = {{"   ", "IDCS_PROMPT_NAME_EMPTY"}, {" clerk", "IDCS_PROMPT_USER_NAME_EXIST"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.typed);
        TypeText(page.get(), "nameEdit", QLatin1String(r.typed));
        EXPECT_EQ(ClickOkAndWait(page.get()), QStringList{Text(r.message)});
        // A refusal leaves the field as typed, spaces included, so the user can correct it.
        EXPECT_EQ(edit->text(), QLatin1String(r.typed));
    }
    EXPECT_EQ(WrittenPacks(), 0);
    // Its own name with spaces around passes.
    TypeText(page.get(), "nameEdit", QStringLiteral("  guard  "));
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList());
    // "  guard  " trims to the name the user already has. The search for a taken name must leave
    // out the user itself, and the unchanged name is still written as one pack.
    EXPECT_EQ(WrittenPacks(), 1);
    EXPECT_EQ(Column("NAME", GUARD_ID), QStringLiteral("guard"));
    // Only the outer space goes: the one inside "night guard" is kept.
    TypeText(page.get(), "nameEdit", QStringLiteral(" night guard"));
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList());
    EXPECT_EQ(Column("NAME", GUARD_ID), QStringLiteral("night guard"));
    EXPECT_EQ(UserDlgWidgets::AccountName(GUARD_ID), QStringLiteral("night guard"));
}

TEST_F(UserPropertyPagesTest, ClearedTelephoneAndEmailAreStoredEmpty)
{
    {
        auto phone = Open<UserModifyTelephoneDlg>(GUARD_ID);
        TypeText(phone.get(), "phoneEdit", QStringLiteral("5551234"));
        EXPECT_EQ(ClickOkAndWait(phone.get()), QStringList());
        EXPECT_EQ(Column("TEL", GUARD_ID), QStringLiteral("5551234"));
        // Opening the same page again must show the saved number, not what the field held when it
        // was first opened.
        phone->SetExeParam(GUARD_ID, _tagFunc_Page_Jump_Param());
        EXPECT_EQ(phone->findChild<QluLineEdit*>(QStringLiteral("phoneEdit"))->text(),
                  QStringLiteral("5551234"));
        TypeText(phone.get(), "phoneEdit", QString());
        EXPECT_EQ(ClickOkAndWait(phone.get()), QStringList());
        // The number was in the row before, so the empty result shows that clearing overwrote it.
        EXPECT_EQ(Column("TEL", GUARD_ID), QString());
    }
    {
        auto email = Open<UserModifyEmailDlg>(GUARD_ID);
        // The part after the @ has no dot and the address is refused; the next one has "host.org"
        // there, and its dot, plus and hyphen before the @ are accepted.
        TypeText(email.get(), "emailEdit", QStringLiteral("guard@h"));
        EXPECT_EQ(ClickOkAndWait(email.get()), QStringList{Text("IDCS_PROMPT_INVALID_EMAIL")});
        TypeText(email.get(), "emailEdit", QStringLiteral("g.u+a-rd@host.org"));
        EXPECT_EQ(ClickOkAndWait(email.get()), QStringList());
        EXPECT_EQ(Column("EMAIL", GUARD_ID), QStringLiteral("g.u+a-rd@host.org"));
        TypeText(email.get(), "emailEdit", QString());
        EXPECT_EQ(ClickOkAndWait(email.get()), QStringList());
        EXPECT_EQ(Column("EMAIL", GUARD_ID), QString());
    }
}

TEST_F(UserPropertyPagesTest, DescriptionOfThreeByteCharactersKeeps85)
{
    auto page = Open<UserModifyDescriptDlg>(GUARD_ID);
    auto* edit = page->findChild<QluPlainTextEdit*>(QStringLiteral("descriptionEdit"));
    // U+4E2D takes three bytes in UTF-8, so 255 characters are 765 bytes. What is stored is 85
    // characters, or 255 bytes: the limit counts bytes, the cut falls between characters, and no
    // box tells of it.
    const QString text(255, QChar(0x4E2D));
    edit->setPlainText(text);
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList());
    EXPECT_EQ(Column("DESCRIPTION", GUARD_ID), text.left(85));
}

TEST_F(UserPropertyPagesTest, LockAndRightsControlPagesTurnTheStoredStateOver)
{
    auto lock = Open<UserModifyLockUnlockDlg>(GUARD_ID);
    // The title names what OK will do, not the present state: an unlocked user gets "lock", and
    // after the save the same page offers "unlock".
    EXPECT_EQ(MainTitle(lock.get()),
              Text("IDCS_LOCK_UNLOCK_ACCOUNT_S_S").arg(Text("IDCS_LOCK"), QStringLiteral("guard")));
    EXPECT_EQ(ClickOkAndWait(lock.get()), QStringList());
    EXPECT_EQ(Column("LOCK_AND_UNLOCK_FLAG", GUARD_ID), QStringLiteral("1"));
    // The page is given the user again so that its title follows the flag, now 1; the second OK
    // takes it back to 0.
    lock->SetExeParam(GUARD_ID, _tagFunc_Page_Jump_Param());
    EXPECT_EQ(MainTitle(lock.get()), Text("IDCS_LOCK_UNLOCK_ACCOUNT_S_S")
                                          .arg(Text("IDCS_UNLOCK"), QStringLiteral("guard")));
    EXPECT_EQ(ClickOkAndWait(lock.get()), QStringList());
    EXPECT_EQ(Column("LOCK_AND_UNLOCK_FLAG", GUARD_ID), QStringLiteral("0"));

    auto control = Open<UserModifyEnableRightCtrlDlg>(CLERK_ID);
    // The starting value is read, not assumed, so the test asks only that OK turns it over.
    const QString before = Column("RIGHTS_CTRL_ENABLE_FLAG", CLERK_ID);
    EXPECT_EQ(ClickOkAndWait(control.get()), QStringList());
    EXPECT_NE(Column("RIGHTS_CTRL_ENABLE_FLAG", CLERK_ID), before);
}

TEST_F(UserPropertyPagesTest, NoPageActsOnTheSuperAdministratorsLockOrRightsControl)
{
    for (bool lockPage : {true, false}) {
        SCOPED_TRACE(lockPage ? "lock" : "rights control");
        // Held by the common base, so that one set of checks serves both kinds of page.
        std::unique_ptr<UserModifyPageBase> page;
        {
            // The refusal box comes up while the page opens. The inner scope ends this answerer
            // before ClickOkAndWait makes its own, so each box is counted once.
            ModalAnswerer boxes;
            if (lockPage)
                page = Open<UserModifyLockUnlockDlg>(ROOT_ID);
            else
                page = Open<UserModifyEnableRightCtrlDlg>(ROOT_ID);
            EXPECT_EQ(boxes.Texts(), QStringList{Text("IDCS_NO_ACCOUNT_PERMISSION")});
        }
        // The title names nobody, and shows no raw placeholder ("%1 user %2").
        EXPECT_EQ(MainTitle(page.get()),
                  lockPage ? QStringLiteral("user") : QStringLiteral("permission control of user"));
        EXPECT_FALSE(MainTitle(page.get()).contains(QLatin1Char('%')));
        // The page stays open after the refusal, so OK has to refuse again by itself.
        EXPECT_EQ(ClickOkAndWait(page.get()), QStringList{Text("IDCS_NO_ACCOUNT_PERMISSION")});
    }
    EXPECT_EQ(WrittenPacks(), 0);
}

TEST_F(UserPropertyPagesTest, PasswordPageChecksTheCurrentPasswordExactly)
{
    auto page = Open<UserModifyPasswordDlg>(GUARD_ID);
    // In the first two rows the new pair matches, which leaves the current password as the only
    // reason; in the third the current one is right and only "m" against "n" is wrong.
    const struct
    {
        const char* current;
        const char* fresh;
        const char* confirm;
        const char* message;
    } refusals[] = {
        {"GUARDPW", "n", "n", "IDCS_ORIGINAL_PSW_ERROR"}, // letter case differs
        {"", "n", "n", "IDCS_ORIGINAL_PSW_ERROR"},
        {"guardpw", "n", "m", "IDCS_PASSWORD_NOT_SAME"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.current);
        TypeText(page.get(), "currentPasswordEdit", QLatin1String(r.current));
        TypeText(page.get(), "newPasswordEdit", QLatin1String(r.fresh));
        TypeText(page.get(), "confirmEdit", QLatin1String(r.confirm));
        EXPECT_EQ(ClickOkAndWait(page.get()), QStringList{Text(r.message)});
    }
    EXPECT_EQ(WrittenPacks(), 0);
    TypeText(page.get(), "currentPasswordEdit", QStringLiteral("guardpw"));
    // An empty new password is allowed when the confirmation is empty too; only the current one
    // has to be right.
    TypeText(page.get(), "newPasswordEdit", QString());
    TypeText(page.get(), "confirmEdit", QString());
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList());
    EXPECT_TRUE(WARDEN_VerifyPassword(GUARD_ID, ""));
    // Shown again: the fields are empty.
    page->hide();
    page->show();
    // This field held "guardpw" from the change above, so it must have been cleared by the page
    // and not by the test. No new SetExeParam call is needed for that.
    EXPECT_TRUE(page->findChild<QluLineEdit*>(QStringLiteral("currentPasswordEdit"))->text().isEmpty());
}

// Fixed: the page checked the current password and made the new one's stored form on the GUI
// thread.
TEST_F(UserPropertyPagesTest, PasswordPageDerivesItsKeysOnAWorkerBehindTheWaitBox)
{
    auto page = Open<UserModifyPasswordDlg>(GUARD_ID);
    TypeText(page.get(), "currentPasswordEdit", QStringLiteral("guardpw"));
    TypeText(page.get(), "newPasswordEdit", QStringLiteral("fresh"));
    TypeText(page.get(), "confirmEdit", QStringLiteral("fresh"));
    ModalAnswerer boxes;
    // Not ClickOkAndWait, which would finish the worker call before the waiting state can be seen.
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    EXPECT_EQ(1, CWorkerCall::Pending());
    // Checked with an assertion because the next line uses the pointer.
    ASSERT_NE(nullptr, page->GetWaitWnd());
    EXPECT_TRUE(page->GetWaitWnd()->isVisible());
    // The wait box is up while IsSaving() is still false, so the box and not IsSaving() covers the
    // time of the key derivation.
    EXPECT_FALSE(page->IsSaving()) << "the save begins with the worker's answer";
    FinishWorkerCalls();
    EXPECT_TRUE(waitFor([&page] { return !page->IsSaving(); }));
    EXPECT_TRUE(WARDEN_VerifyPassword(GUARD_ID, "fresh"));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(UserPropertyPagesTest, PasswordPageOpenedWithZeroChangesTheLoggedInUser)
{
    // An operator may change its own password, not another user's.
    LogIn(CLERK_ID);
    // Zero stands for the logged-in user, and the page turns it into the real id at once, as the
    // next check shows.
    auto page = Open<UserModifyPasswordDlg>(0);
    EXPECT_EQ(page->GetUserID(), static_cast<unsigned int>(CLERK_ID));
    TypeText(page.get(), "currentPasswordEdit", QStringLiteral("clerkpw"));
    TypeText(page.get(), "newPasswordEdit", QStringLiteral("fresh"));
    TypeText(page.get(), "confirmEdit", QStringLiteral("fresh"));
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList());
    EXPECT_TRUE(WARDEN_VerifyPassword(CLERK_ID, "fresh"));

    // The clerk is still logged in, so opening the page on the guard is refused during Open; the
    // title then carries no user name.
    ModalAnswerer boxes;
    auto other = Open<UserModifyPasswordDlg>(GUARD_ID);
    EXPECT_EQ(boxes.Texts(), QStringList{Text("IDCS_NO_ACCOUNT_PERMISSION")});
    EXPECT_EQ(MainTitle(other.get()), QStringLiteral("Change the password of user"));
}

TEST_F(UserPropertyPagesTest, AUserGoneBeforeOkSavesNothing)
{
    auto page = Open<UserModifyTelephoneDlg>(CLERK_ID);
    // The user disappears from the store after the page has opened on it, while its database row
    // stays. OK has to notice this at the click, not rely on what was found at opening.
    StoreUsers({User(CLERK_ID, "clerk", LEVEL_OPERATOR, "x")}, CONFIGPACK_STRUCT::OPERATOR_DELETE);
    TypeText(page.get(), "phoneEdit", QStringLiteral("42"));
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList());
    EXPECT_EQ(WrittenPacks(), 0);
    // The page neither reports the missing user nor hides itself.
    EXPECT_TRUE(page->isVisible());
}

} // namespace
} // namespace user_test
