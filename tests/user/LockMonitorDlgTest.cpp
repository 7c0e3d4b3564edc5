// The screen lock: which keys and requests leave it locked, which open it with the right
// password, the password read from the store at each attempt, and the wait after wrong ones.
#include "UserTestSupport.h"

#include "BoxGuard.h"

#include "config/CAppBasicConfig.h"
#include "funcpage/CWorkerCall.h"
#include "user/COnlineUserManager.h"
#include "user/LockMonitorDlg.h"

#include "widgets/QluButton.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include <CSingleton.h>
#include <Warden.h>

#include <QTest>
#include <QThreadPool>
#include <QWindow>

#include <qpa/qwindowsysteminterface.h>

namespace user_test
{
namespace
{

class LockMonitorDlgTest : public UserTest
{
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        StoreUsers({User(10, "root", LEVEL_SUPER, "rootpw"),
                    User(13, "guard", LEVEL_OPERATOR, "guardpw")});
        CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(13);
    }

    static QluLineEdit* Password(LockMonitorDlg& dlg)
    {
        return dlg.findChild<QluLineEdit*>(QStringLiteral("passwordEdit"));
    }

    static bool Locked(const LockMonitorDlg& dlg)
    {
        return dlg.isVisible() && dlg.result() != QDialog::Accepted;
    }
};

TEST_F(LockMonitorDlgTest, ShowsTheLoggedInUserAndNoCloseButton)
{
    LockMonitorDlg dlg;
    dlg.show();
    auto* name = dlg.findChild<QluComboBox*>(QStringLiteral("nameCombo"));
    ASSERT_EQ(name->count(), 1);
    EXPECT_EQ(name->currentText(), QStringLiteral("guard"));
    EXPECT_FALSE(name->isEditable());
    EXPECT_EQ(dlg.focusWidget(), Password(dlg));
    EXPECT_EQ(Password(dlg)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Password(dlg)->maxLength(), 16);
    EXPECT_FALSE(dlg.findChild<QluButton*>(QStringLiteral("dialogCloseButton"))->isVisible());
    EXPECT_EQ(dlg.size(), QSize(420, 235));
}

TEST_F(LockMonitorDlgTest, OnlyReturnOrEnterWithTheRightPasswordUnlocks)
{
    const struct
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool unlocks;
    } cases[] = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false},
        {"Ctrl+Period", Qt::Key_Period, Qt::ControlModifier, false},
        {"Shift+Escape", Qt::Key_Escape, Qt::ShiftModifier, false},
        {"Alt+F4", Qt::Key_F4, Qt::AltModifier, false},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false},
        {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, false},
        {"F1", Qt::Key_F1, Qt::NoModifier, false},
        {"Return", Qt::Key_Return, Qt::NoModifier, true},
        {"Enter", Qt::Key_Enter, Qt::NoModifier, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LockMonitorDlg dlg;
        dlg.show();
        QTest::keyClicks(Password(dlg), QStringLiteral("guardpw"));
        ModalAnswerer boxes;
        // Typed in the password field; what the field leaves reaches the dialog.
        QTest::keyClick(Password(dlg), c.key, c.modifiers);
        FinishWorkerCalls();
        EXPECT_EQ(!Locked(dlg), c.unlocks);
        EXPECT_TRUE(boxes.Texts().isEmpty());
        // Sent to the dialog itself.
        if (!c.unlocks) {
            QTest::keyClick(&dlg, c.key, c.modifiers);
            EXPECT_TRUE(Locked(dlg));
        }
    }
}

// Fixed: the check ran on the GUI thread.
TEST_F(LockMonitorDlgTest, ThePasswordIsCheckedOnAWorkerBehindTheWaitBox)
{
    LockMonitorDlg dlg;
    dlg.show();
    ModalAnswerer boxes;
    QTest::keyClicks(Password(dlg), QStringLiteral("guardpw"));
    QTest::mouseClick(dlg.findChild<QluPushButton*>(QStringLiteral("loginButton")),
                      Qt::LeftButton);
    EXPECT_EQ(1, CWorkerCall::Pending());
    EXPECT_TRUE(dlg.findChild<QDialog*>(QStringLiteral("waitBox"))->isVisible());
    EXPECT_TRUE(Locked(dlg));
    FinishWorkerCalls();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// A key typed as the window system hands it to the program: queued, then handed over.
void TypeFromTheWindowSystem(QWindow* window, int key, const QString& text)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, type, key, Qt::NoModifier, text);
    QWindowSystemInterface::flushWindowSystemEvents();
}

// Fixed: after Return on the question that locks, the password typed at once came aimed at the
// gone question (the toolkit handles the keys read with the Return before the lock is up), then,
// until the window manager gave the lock the keyboard, at the main window under the lock; the
// toolkit dropped them: the field held the last characters only, and the client stayed locked.
TEST_F(LockMonitorDlgTest, ThePasswordTypedBeforeItHasTheKeyboardReachesItsField)
{
    QWidget main;
    main.show();
    // Made before the question, as the menu's lock makes it.
    LockMonitorDlg dlg(&main);
    QDialog question(&main);
    question.show();
    question.hide();
    ModalAnswerer boxes;
    const QString password = QStringLiteral("guardpw");
    const auto type = [&](int from, int to, QWindow* into) {
        for (int i = from; i < to; ++i)
            TypeFromTheWindowSystem(into, Qt::Key_A + (password[i].unicode() - 'a'),
                                    password.mid(i, 1));
    };
    type(0, 2, question.windowHandle());
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    type(2, 4, question.windowHandle());
    QCoreApplication::sendPostedEvents();
    type(4, password.size(), main.windowHandle());
    EXPECT_EQ(Password(dlg)->text(), password);
    TypeFromTheWindowSystem(main.windowHandle(), Qt::Key_Return, QStringLiteral("\r"));
    FinishWorkerCalls();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(LockMonitorDlgTest, CloseRequestsAndRejectLeaveItLocked)
{
    LockMonitorDlg dlg;
    dlg.show();
    EXPECT_FALSE(dlg.close());
    dlg.reject();
    QTest::mouseClick(dlg.findChild<QluButton*>(QStringLiteral("dialogCloseButton")),
                      Qt::LeftButton);
    EXPECT_TRUE(Locked(dlg));
}

// Login with the field empty, by Return or the button, as a Return typed twice on the question
// that locks presses it: no attempt. Fixed: it was checked as a wrong password, with its message,
// and counted towards the wait.
TEST_F(LockMonitorDlgTest, LoginWithTheFieldEmptyIsNoAttempt)
{
    LockMonitorDlg dlg;
    dlg.show();
    const CPasswordRetryDelay& delay = CSingleton<COnlineUserManager>::GetInstance()->GetRetryDelay(
        COnlineUserManager::ATTEMPT_UNLOCK);
    const int failures = delay.FailureCount();
    ModalAnswerer boxes;
    QTest::keyClick(Password(dlg), Qt::Key_Return);
    QTest::mouseClick(dlg.findChild<QluPushButton*>(QStringLiteral("loginButton")), Qt::LeftButton);
    const QDialog* wait = dlg.findChild<QDialog*>(QStringLiteral("waitBox"));
    EXPECT_TRUE(!wait || !wait->isVisible()) << "the wait box came";
    FinishWorkerCalls();
    EXPECT_TRUE(Locked(dlg));
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1String(" / ")).toStdString();
    EXPECT_EQ(failures, delay.FailureCount());
    EXPECT_EQ(dlg.focusWidget(), Password(dlg));
    // The password typed then unlocks.
    QTest::keyClicks(Password(dlg), QStringLiteral("guardpw"));
    QTest::keyClick(Password(dlg), Qt::Key_Return);
    FinishWorkerCalls();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// A user may have an empty password: Login with the field empty unlocks for that user.
// Fixed: the empty field was never tried, and the lock could not be opened.
TEST_F(LockMonitorDlgTest, AnEmptyPasswordUnlocksForAUserWhoseItIs)
{
    StoreUsers({User(10, "root", LEVEL_SUPER, "rootpw"), User(14, "desk", LEVEL_OPERATOR, "")});
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(14);
    LockMonitorDlg dlg;
    dlg.show();
    ModalAnswerer boxes;
    QTest::keyClick(Password(dlg), Qt::Key_Return);
    FinishWorkerCalls();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1String(" / ")).toStdString();
}

// The Return of the question typed twice, then the password at once: the quiet check of the empty
// field, still under way when the password's check starts, leaves that check's wait box up and
// its answer alone.
TEST_F(LockMonitorDlgTest, AnEmptyLoginStillBeingCheckedLeavesTheNextAttemptAlone)
{
    // One worker: the quiet check ends first, while the password's waits behind it.
    QThreadPool* pool = QThreadPool::globalInstance();
    struct Restore
    {
        QThreadPool* pool;
        int count;
        ~Restore() { pool->setMaxThreadCount(count); }
    } restore{pool, pool->maxThreadCount()};
    pool->setMaxThreadCount(1);
    const struct
    {
        const char* row;
        const char* password;
        bool unlocks;
    } rows[] = {{"the right password", "guardpw", true}, {"a wrong password", "nope", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        LockMonitorDlg dlg;
        dlg.show();
        ModalAnswerer boxes;
        QTest::keyClick(Password(dlg), Qt::Key_Return);
        QTest::keyClicks(Password(dlg), QString::fromLatin1(r.password));
        QTest::keyClick(Password(dlg), Qt::Key_Return);
        const QDialog* wait = dlg.findChild<QDialog*>(QStringLiteral("waitBox"));
        ASSERT_NE(nullptr, wait);
        ASSERT_TRUE(WaitGuarded([] { return CWorkerCall::Pending() <= 1; }, 120000));
        EXPECT_TRUE(wait->isVisible() || CWorkerCall::Pending() == 0) << "the quiet check hid the wait box";
        FinishWorkerCalls();
        EXPECT_EQ(r.unlocks, dlg.result() == QDialog::Accepted);
        EXPECT_EQ(r.unlocks ? 0 : 1, boxes.Texts().size()) << boxes.Texts().join(QLatin1String(" / ")).toStdString();
        EXPECT_FALSE(wait->isVisible());
    }
}

// The wrong password stays in the field, selected, and the field has the keyboard: the password
// typed next replaces it. Fixed: the caret stood after it, and what was typed next was appended.
TEST_F(LockMonitorDlgTest, WrongPasswordKeepsItLockedWithAMessage)
{
    LockMonitorDlg dlg;
    dlg.show();
    const struct
    {
        const char* name;
        const char* password;
    } cases[] = {{"other user's", "rootpw"}, {"case", "GUARDPW"}, {"prefix", "guard"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSingleton<COnlineUserManager>::GetInstance()
            ->GetRetryDelay(COnlineUserManager::ATTEMPT_UNLOCK)
            .Succeeded();
        Password(dlg)->clear();
        QTest::keyClicks(Password(dlg), QLatin1String(c.password));
        ModalAnswerer boxes;
        QTest::mouseClick(dlg.findChild<QluPushButton*>(QStringLiteral("loginButton")),
                          Qt::LeftButton);
        FinishWorkerCalls();
        EXPECT_EQ(boxes.Texts(), QStringList{Text("IDCS_UNLOCK_FAIL_PSW_WRONG")});
        EXPECT_TRUE(Locked(dlg));
        EXPECT_EQ(Password(dlg)->text(), QLatin1String(c.password));
        EXPECT_EQ(Password(dlg)->selectedText(), QLatin1String(c.password));
        EXPECT_EQ(dlg.focusWidget(), Password(dlg));
    }
    CSingleton<COnlineUserManager>::GetInstance()->GetRetryDelay(COnlineUserManager::ATTEMPT_UNLOCK).Succeeded();
    QTest::keyClicks(Password(dlg), QStringLiteral("guardpw"));
    QTest::keyClick(Password(dlg), Qt::Key_Return);
    FinishWorkerCalls();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(LockMonitorDlgTest, APasswordChangedWhileLockedIsTheOneThatUnlocks)
{
    LockMonitorDlg dlg;
    dlg.show();
    StoreUsers({User(13, "guard", LEVEL_OPERATOR, "changed")}, CONFIGPACK_STRUCT::OPERATOR_MODIFY);

    ModalAnswerer boxes;
    QTest::keyClicks(Password(dlg), QStringLiteral("guardpw"));
    QTest::keyClick(Password(dlg), Qt::Key_Return);
    FinishWorkerCalls();
    EXPECT_TRUE(Locked(dlg));
    Password(dlg)->clear();
    QTest::keyClicks(Password(dlg), QStringLiteral("changed"));
    QTest::keyClick(Password(dlg), Qt::Key_Return);
    FinishWorkerCalls();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.Texts(), QStringList{Text("IDCS_UNLOCK_FAIL_PSW_WRONG")});
}

TEST_F(LockMonitorDlgTest, ADeletedUserLeavesItLocked)
{
    LockMonitorDlg dlg;
    dlg.show();
    StoreUsers({User(13, "guard", LEVEL_OPERATOR, "guardpw")}, CONFIGPACK_STRUCT::OPERATOR_DELETE);
    ModalAnswerer boxes;
    QTest::keyClicks(Password(dlg), QStringLiteral("guardpw"));
    QTest::keyClick(Password(dlg), Qt::Key_Return);
    FinishWorkerCalls();
    EXPECT_TRUE(Locked(dlg));
    EXPECT_EQ(boxes.Texts(), QStringList{Text("IDCS_UNLOCK_FAIL_PSW_WRONG")});
}

TEST_F(LockMonitorDlgTest, RepeatedWrongPasswordsMakeTheRightOneWait)
{
    qint64 now = 0;
    SetRetryClock(COnlineUserManager::ATTEMPT_UNLOCK, now);
    LockMonitorDlg dlg;
    dlg.show();
    ModalAnswerer boxes;
    auto attempt = [&dlg](const char* password) {
        Password(dlg)->clear();
        QTest::keyClicks(Password(dlg), QLatin1String(password));
        QTest::keyClick(Password(dlg), Qt::Key_Return);
        FinishWorkerCalls();
    };
    for (int i = 0; i < 4; ++i)
        attempt("wrong");
    attempt("guardpw");
    EXPECT_TRUE(Locked(dlg));
    ASSERT_EQ(boxes.Texts().size(), 5);
    EXPECT_EQ(boxes.Texts().last(), Text("IDCS_PSW_RETRY_LATER_S").arg(1));
    now += 1000;
    attempt("guardpw");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

} // namespace
} // namespace user_test
