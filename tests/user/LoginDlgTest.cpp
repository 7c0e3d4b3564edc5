// The login dialog as a user drives it: the message of each refusal with the dialog left open,
// the recovery offered only to the super administrator with protection, the name history and
// its preselection, the password cleared by a name edit, and the wait after wrong passwords.
#include "UserTestSupport.h"

#include "config/CAppBasicConfig.h"
#include "funcpage/CWorkerCall.h"
#include "user/COnlineUserManager.h"
#include "user/LoginDlg.h"

#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include <CSingleton.h>

#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

namespace user_test
{
namespace
{

// Drives LoginDlg through its own widgets and judges it by the boxes shown, the dialog result, the
// login id and name history in CAppBasicConfig, and the online table. SetUp stores the four
// accounts the tests log in with, and Attempt enters a name and password once a ModalAnswerer
// stands ready for the boxes. The dialog, the configuration and COnlineUserManager share state
// through singletons and the ini file, so wrong passwords add up across attempts and a successful
// login leaves its user online. Tests that depend on the wait therefore install a clock before the
// first attempt.
class LoginDlgTest : public UserTest
{
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        _user_info locked = User(12, "locked", LEVEL_OPERATOR, "lockpw");
        // Set on a user whose password is known, so that a right password can still be refused and
        // the lock told apart from a wrong password.
        locked.lockFlag = 1;
        // Root is the one super administrator. The capital in "Admin" matters to the history test,
        // which starts from "admin", and the ids 11 and 13 are what later tests expect as the
        // current login.
        StoreUsers({User(10, "root", LEVEL_SUPER, "rootpw"),
                    User(11, "Admin", LEVEL_ADMIN, "adminpw"), locked,
                    User(13, "guard", LEVEL_OPERATOR, "guardpw")});
    }

    CAppBasicConfig* Config() { return CSingleton<CAppBasicConfig>::GetInstance(); }

    // A protection pair as the registration leaves it.
    void Protect(int group, const QString& question, const std::string& answer)
    {
        // A local object: its destructor writes the values out, so the file is complete when
        // Protect returns.
        QSettings ini(IniPath(), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        ini.setValue(QStringLiteral("PWD_PROTECTED_SECTION/QUESTION_%1").arg(group), question);
        // Only the hash of the answer goes into the file, while the question stays readable
        // because the recovery has to show it.
        ini.setValue(QStringLiteral("PWD_PROTECTED_SECTION/ANSWER_%1").arg(group),
                     QString::fromStdString(FastHash(answer)));
    }

    static QLineEdit* NameEdit(LoginDlg& dlg)
    {
        // lineEdit() is null unless the combo box is editable, so the tests rely on a name field
        // that can be typed into.
        return dlg.findChild<QluComboBox*>(QStringLiteral("nameCombo"))->lineEdit();
    }
    static QluLineEdit* PasswordEdit(LoginDlg& dlg)
    {
        return dlg.findChild<QluLineEdit*>(QStringLiteral("passwordEdit"));
    }

    // Callers read the boxes and the dialog result straight after this, without a
    // FinishWorkerCalls of their own.
    static void Attempt(LoginDlg& dlg, const QString& name, const QString& password)
    {
        TypeLogin(&dlg, name, password);
    }

    static bool StillOpen(const LoginDlg& dlg)
    {
        // Both parts are needed: a fresh QDialog already has the result 0, which equals Rejected,
        // so the result alone cannot tell an open dialog from a cancelled one.
        return dlg.isVisible() && dlg.result() != QDialog::Accepted;
    }
};

TEST_F(LoginDlgTest, EachRefusalShowsItsMessageAndKeepsTheDialogOpen)
{
    unsigned int id = 0;
    unsigned char level = 0;
    // Puts guard online past the dialog, for the last row of the table. The configuration still
    // reports user 0 afterwards, which shows that the current user is not set by UserLogin itself.
    ASSERT_EQ(
        CSingleton<COnlineUserManager>::GetInstance()->UserLogin("guard", "guardpw", "", id, level),
        USER_LOGIN_SUCCESS);
    const struct
    {
        const char* name;
        QString user;
        QString password;
        const char* message;
    } cases[] = {
        {"empty name", QString(), QStringLiteral("x"), "IDCS_LOGIN_INVALID_USER"},
        {"unknown user", QStringLiteral("nobody"), QStringLiteral("x"),
         "IDCS_LOGIN_FAIL_REASON_U_P_ERROR"},
        {"administrator, wrong password", QStringLiteral("Admin"), QStringLiteral("x"),
         "IDCS_LOGIN_FAIL_REASON_U_P_ERROR"},
        {"super administrator without protection", QStringLiteral("root"), QStringLiteral("x"),
         "IDCS_LOGIN_FAIL_REASON_U_P_ERROR"},
        {"locked, wrong password", QStringLiteral("locked"), QStringLiteral("x"),
         "IDCS_LOGIN_FAIL_REASON_U_P_ERROR"},
        {"locked, right password", QStringLiteral("locked"), QStringLiteral("lockpw"),
         "IDCS_LOGIN_FAIL_USER_LOCKED"},
        {"already online", QStringLiteral("guard"), QStringLiteral("guardpw"),
         "IDCS_LOGIN_FAIL_USER_LOGGED"},
    };
    // No wait between the attempts of this table.
    qint64 now = 0;
    // Each reading moves the clock on by 100000 ms, more than the longest wait of 30000 ms, so a
    // wait is over by the next reading. The lambda refers to the local variable, which has to live
    // as long as the dialog uses the clock.
    CSingleton<COnlineUserManager>::GetInstance()
        ->GetRetryDelay(COnlineUserManager::ATTEMPT_LOGIN)
        .SetClock([&now] { return now += 100000; });
    LoginDlg dlg;
    dlg.show();
    // One dialog serves all rows, so each row after the first also shows that the refusal before
    // it left the form usable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswerer boxes;
        Attempt(dlg, c.user, c.password);
        // Compares the whole list, so a second box or a missing one fails as well as a wrong text.
        EXPECT_EQ(boxes.Texts(), QStringList{Text(c.message)});
        EXPECT_TRUE(boxes.Dialogs().isEmpty());
        EXPECT_TRUE(StillOpen(dlg));
        EXPECT_EQ(Config()->GetCurrLoginUserID(), 0u);
    }
    // Refused names, known or unknown, must not enter the history.
    std::list<QString> history;
    Config()->GetHistroyLoginUser(history);
    EXPECT_TRUE(history.empty());
}

// Fixed: the check (a key derivation of a fraction of a second) ran on the GUI thread, and the
// whole window stood still meanwhile.
TEST_F(LoginDlgTest, ThePasswordIsCheckedOnAWorkerBehindTheWaitBox)
{
    LoginDlg dlg;
    dlg.show();
    ModalAnswerer boxes;
    // Done step by step instead of through Attempt, to look at the dialog between the click and
    // the answer. The name comes first because editing it clears the password.
    NameEdit(dlg)->setText(QStringLiteral("Admin"));
    TypeText(&dlg, "passwordEdit", QStringLiteral("adminpw"));
    // The click returns before the check has answered: no event has run since.
    QTest::mouseClick(dlg.findChild<QluPushButton*>(QStringLiteral("loginButton")), Qt::LeftButton);
    EXPECT_EQ(1, CWorkerCall::Pending());
    // The box is looked up again after the login and must still exist then, hidden and not
    // deleted.
    EXPECT_TRUE(dlg.findChild<QDialog*>(QStringLiteral("waitBox"))->isVisible());
    EXPECT_TRUE(StillOpen(dlg));
    // Lets the pending check deliver its answer; the accepted result and the user id can be
    // expected only after this.
    FinishWorkerCalls();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.findChild<QDialog*>(QStringLiteral("waitBox"))->isVisible());
    EXPECT_EQ(Config()->GetCurrLoginUserID(), 11u);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(LoginDlgTest, ProtectedSuperAdministratorIsOfferedTheRecovery)
{
    const struct
    {
        const char* name;
        int group;
        int answer;
        // Titles aside, these are the dialogs expected to open after the box is answered: none for
        // No, the recovery for Yes.
        QStringList dialogs;
    } cases[] = {
        {"first pair, No", 1, Vyre_MessageBox::No, {}},
        {"first pair, Yes opens the recovery",
         1,
         Vyre_MessageBox::Yes,
         {QStringLiteral("FindPWDDlg")}},
        {"only the second pair, Yes", 2, Vyre_MessageBox::Yes, {QStringLiteral("FindPWDDlg")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the pair of the case before. Otherwise the third case would still find the first
        // pair and prove nothing about the second one alone.
        QFile::remove(IniPath());
        Protect(c.group, QStringLiteral("Favorite food?"), "noodles");
        LoginDlg dlg;
        dlg.show();
        QString recoveryQuestion;
        {
            // The callback runs on the recovery dialog that Yes opens. It notes the question
            // preselected there, then closes the dialog so that the attempt can return.
            ModalAnswerer answers(c.answer, [&recoveryQuestion](QWidget* recovery) {
                recoveryQuestion =
                    recovery->findChild<QluComboBox*>(QStringLiteral("questionCombo"))
                        ->currentText();
                // Queued, so the cancel arrives through the event loop and not inside this
                // callback. The slot is found by name, so renaming it would fail only at run time.
                QMetaObject::invokeMethod(recovery, "slot_cancel", Qt::QueuedConnection);
            });
            Attempt(dlg, QStringLiteral("root"), QStringLiteral("wrong"));
            // A protected super administrator gets a message of its own, different from the one
            // other users see, whichever button is then pressed.
            EXPECT_EQ(answers.Texts(), QStringList{Text("IDCS_LOGIN_FAIL_REASON_P_ERROR")});
            EXPECT_EQ(answers.Dialogs(), c.dialogs);
            if (!c.dialogs.isEmpty()) {
                EXPECT_EQ(recoveryQuestion, QStringLiteral("Favorite food?"));
            }
            EXPECT_TRUE(StillOpen(dlg));
        }

        // Other users with a wrong password never see it.
        ModalAnswerer plain(Vyre_MessageBox::Yes);
        // The answerer would press Yes here too, so a recovery wrongly offered to Admin would show
        // up among its dialogs.
        Attempt(dlg, QStringLiteral("Admin"), QStringLiteral("wrong"));
        EXPECT_EQ(plain.Texts(), QStringList{Text("IDCS_LOGIN_FAIL_REASON_U_P_ERROR")});
        EXPECT_TRUE(plain.Dialogs().isEmpty());
        // Each case makes two wrong attempts. Without the reset, the root attempt of the second
        // case would be the third failure and start a wait of 1 s, and Admin would then get the
        // wait message instead of the expected one.
        CSingleton<COnlineUserManager>::GetInstance()
            ->GetRetryDelay(COnlineUserManager::ATTEMPT_LOGIN)
            .Succeeded();
    }
}

TEST_F(LoginDlgTest, AcceptedLoginSetsTheUserAndMovesTheNameToTheEndOfTheHistory)
{
    // Oldest first. The stored "admin" differs from the login name only in case.
    std::list<QString> stored = {QStringLiteral("admin"), QStringLiteral("guard")};
    Config()->SetHistoryLoginUser(stored);
    LoginDlg dlg;
    dlg.show();
    ModalAnswerer boxes;
    Attempt(dlg, QStringLiteral("Admin"), QStringLiteral("adminpw"));
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Config()->GetCurrLoginUserID(), 11u);

    std::list<QString> history;
    Config()->GetHistroyLoginUser(history);
    // The old entry is matched without regard to case and replaced: "admin", "guard" becomes
    // "guard", "Admin", not a list of three.
    EXPECT_EQ(history, (std::list<QString>{QStringLiteral("guard"), QStringLiteral("Admin")}));
    unsigned int id = 0;
    unsigned char level = 0;
    // A second login with the right password is refused as already online, which proves that the
    // dialog entered the user in the online table.
    EXPECT_EQ(
        CSingleton<COnlineUserManager>::GetInstance()->UserLogin("Admin", "adminpw", "", id, level),
        USER_LOGIN_ALREADY_ONLINE);
}

TEST_F(LoginDlgTest, ANewNameDropsTheOldestOfTenAndIsPreselectedNextTime)
{
    // The list is filled to its limit of ten, so adding guard must push out "old1" and leave
    // "old2" to "old10" followed by guard.
    std::list<QString> stored;
    for (int i = 1; i <= 10; ++i)
        stored.push_back(QStringLiteral("old%1").arg(i));
    Config()->SetHistoryLoginUser(stored);
    {
        LoginDlg dlg;
        dlg.show();
        ModalAnswerer boxes;
        Attempt(dlg, QStringLiteral("guard"), QStringLiteral("guardpw"));
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
    }
    std::list<QString> history;
    Config()->GetHistroyLoginUser(history);
    ASSERT_EQ(history.size(), 10u);
    EXPECT_EQ(history.front(), QStringLiteral("old2"));
    EXPECT_EQ(history.back(), QStringLiteral("guard"));

    // The next start.
    LoginDlg next;
    auto* combo = next.findChild<QluComboBox*>(QStringLiteral("nameCombo"));
    // The list is filled by the constructor, as this dialog is never shown.
    ASSERT_EQ(combo->count(), 10);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("old2"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("guard"));
    // With a name preselected, only the password is left to type. focusWidget() also answers for a
    // window not yet shown.
    EXPECT_EQ(next.focusWidget(), PasswordEdit(next));
}

TEST_F(LoginDlgTest, WithoutHistoryTheNameHasTheFocus)
{
    LoginDlg dlg;
    auto* combo = dlg.findChild<QluComboBox*>(QStringLiteral("nameCombo"));
    EXPECT_EQ(combo->count(), 0);
    // The combo box itself is expected, not its line edit, because an editable QComboBox is the
    // focus proxy of its line edit.
    EXPECT_EQ(dlg.focusWidget(), combo);
    EXPECT_EQ(PasswordEdit(dlg)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(PasswordEdit(dlg)->maxLength(), 16);
}

TEST_F(LoginDlgTest, EditingTheNameClearsThePassword)
{
    std::list<QString> stored = {QStringLiteral("guard")};
    // Gives the dialog a preselected name. In an empty field the Backspace below would change
    // nothing.
    Config()->SetHistoryLoginUser(stored);
    LoginDlg dlg;
    dlg.show();
    QTest::keyClicks(PasswordEdit(dlg), QStringLiteral("secret"));
    EXPECT_EQ(PasswordEdit(dlg)->text(), QStringLiteral("secret"));
    // One deleted character, "guard" to "guar", is enough to clear the password.
    QTest::keyClick(NameEdit(dlg), Qt::Key_Backspace);
    EXPECT_TRUE(PasswordEdit(dlg)->text().isEmpty());
}

TEST_F(LoginDlgTest, RepeatedWrongPasswordsMakeEvenTheRightOneWait)
{
    qint64 now = 0;
    // The clock follows the local variable, so time stands still until the test adds to it.
    SetRetryClock(COnlineUserManager::ATTEMPT_LOGIN, now);
    LoginDlg dlg;
    dlg.show();
    ModalAnswerer boxes;
    // All three fail at time 0, and the third one starts a wait of 1000 ms.
    for (int i = 0; i < 3; ++i)
        Attempt(dlg, QStringLiteral("guard"), QStringLiteral("wrong"));
    // Unknown names count too.
    now += 1000;
    // At 1000 ms the first wait is just over, so this attempt is checked, counts as the fourth
    // failure and earns 2000 ms.
    Attempt(dlg, QStringLiteral("nobody"), QStringLiteral("x"));
    Attempt(dlg, QStringLiteral("guard"), QStringLiteral("guardpw"));
    EXPECT_TRUE(StillOpen(dlg));
    // Three wrong passwords, the unknown name and the refused right password make five boxes.
    ASSERT_EQ(boxes.Texts().size(), 5);
    EXPECT_EQ(boxes.Texts().last(), Text("IDCS_PSW_RETRY_LATER_S").arg(2));

    // Reaches 3000 ms, exactly the end of the wait that began at 1000 ms. The attempt refused
    // meanwhile has neither counted nor prolonged it.
    now += 2000;
    Attempt(dlg, QStringLiteral("guard"), QStringLiteral("guardpw"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Config()->GetCurrLoginUserID(), 13u);
}

// Ending the program during the wait and starting it again does not start the count again:
// the wait and the count are kept in the owner-only ini file against the wall clock.
TEST_F(LoginDlgTest, ARestartDuringTheWaitKeepsTheWaitAndTheCount)
{
    qint64 wall = 1700000000000;
    // Captures by reference, so each manager created later reads the same wall time as it moves
    // on.
    auto wallClock = [&wall] { return wall; };
    {
        CSingleton<COnlineUserManager>::GetInstance()->SetWallClock(wallClock);
        qint64 now = 0;
        SetRetryClock(COnlineUserManager::ATTEMPT_LOGIN, now);
        LoginDlg dlg;
        dlg.show();
        ModalAnswerer boxes;
        // The attempts fall at 0, 1000, 2000 and 3000 ms. The third earns 1000 ms and the fourth
        // 2000 ms, so the wait ends at 5000 ms while the loop leaves both clocks at 4000 ms.
        for (int i = 0; i < 4; ++i) {
            Attempt(dlg, QStringLiteral("guard"), QStringLiteral("wrong"));
            now += 1000; // each wrong attempt after the wait before it
            wall += 1000;
        }
        const QString wrong = Text("IDCS_LOGIN_FAIL_REASON_U_P_ERROR");
        EXPECT_EQ(boxes.Texts(), (QStringList{wrong, wrong, wrong, wrong}));
    }
    const std::map<QString, QString> ini = ReadIniWithPython(IniPath());
    // at() throws when the key is absent, so a count that was not written fails the test too.
    EXPECT_EQ(ini.at(QStringLiteral("PWD_RETRY_WAIT/LOGIN_FAILURES")), QStringLiteral("4"));

    // The next start: 400 ms of the 2 s wait are left; the right password waits too.
    CSingleton<COnlineUserManager>::ReleaseInstance();
    // The wall clock is now 4600 ms after its start and the kept wait ends at 5000 ms, which
    // leaves the 400 ms checked below.
    wall += 600;
    // The steady clock first: a new one starts the wait again, the kept state is taken up after.
    qint64 now = 0;
    SetRetryClock(COnlineUserManager::ATTEMPT_LOGIN, now);
    CSingleton<COnlineUserManager>::GetInstance()->SetWallClock(wallClock);
    // Refers into the manager, so it is valid only until the next ReleaseInstance; the test
    // fetches a new reference after that.
    CPasswordRetryDelay& delay = CSingleton<COnlineUserManager>::GetInstance()->GetRetryDelay(
        COnlineUserManager::ATTEMPT_LOGIN);
    EXPECT_EQ(delay.FailureCount(), 4);
    EXPECT_EQ(delay.RemainingMs(), 400);
    // This dialog outlives the manager released further down and logs in through the next one,
    // which works only if it keeps no pointer to the old one.
    LoginDlg dlg;
    dlg.show();
    {
        ModalAnswerer boxes;
        Attempt(dlg, QStringLiteral("guard"), QStringLiteral("guardpw"));
        // The 400 ms left are rounded up and shown as 1 s.
        EXPECT_EQ(boxes.Texts(), QStringList{Text("IDCS_PSW_RETRY_LATER_S").arg(1)});
        EXPECT_TRUE(StillOpen(dlg));
        // The count goes on: one more wrong password earns 4 s, not the first 1 s.
        now += 400;
        Attempt(dlg, QStringLiteral("guard"), QStringLiteral("wrong"));
        EXPECT_EQ(delay.RemainingMs(), 4000);
    }

    // A kept end far beyond what the count earns (a clock set back) is held to the earned wait;
    // the right password after the wait ends the count in the file too.
    CSingleton<COnlineUserManager>::ReleaseInstance();
    // One hour back puts the kept end about 3604 s ahead, while five failures earn only 4 s.
    wall -= 3600 * 1000;
    SetRetryClock(COnlineUserManager::ATTEMPT_LOGIN, now);
    CSingleton<COnlineUserManager>::GetInstance()->SetWallClock(wallClock);
    CPasswordRetryDelay& again = CSingleton<COnlineUserManager>::GetInstance()->GetRetryDelay(
        COnlineUserManager::ATTEMPT_LOGIN);
    EXPECT_EQ(again.RemainingMs(), CPasswordRetryDelay::DelayAfter(5));
    now += again.RemainingMs();
    ModalAnswerer boxes;
    Attempt(dlg, QStringLiteral("guard"), QStringLiteral("guardpw"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The key is removed, not set to zero.
    EXPECT_EQ(ReadIniWithPython(IniPath()).count(QStringLiteral("PWD_RETRY_WAIT/LOGIN_FAILURES")),
              0u);
}

} // namespace
} // namespace user_test
