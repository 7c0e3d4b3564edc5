// The own password change: refusals without a save, the same password closing without one,
// and a change that goes through the database worker and the local-other-data worker into the
// user store before the dialog closes.
#include "UserPageTestSupport.h"

#include "config/CAppBasicConfig.h"
#include "funcpage/CWorkerCall.h"
#include "user/UserModifyPwdDlg.h"

#include "Database/CDatabaseManager.h"
#include "Database/CUserInfoItem.h"
#include "config/CLocalOtherDataManager.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include <CSingleton.h>
#include <Observer.h>
#include <Tessel.h>
#include <Warden.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <atomic>

namespace user_test
{
namespace
{

// Puts one user, id 13, into the database and the user store and makes it the logged-in user,
// since the dialog is built without a user id and works on whoever is logged in. Each test gets
// both save workers already running.
class UserModifyPwdDlgTest : public UserTest
{
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        OpenDatabase();
        // The same record goes to both sides: the store answers WARDEN_VerifyPassword and the
        // database answers DatabasePasswordIs, so the two must agree before a change is made.
        const _user_info guard = User(13, "guard", LEVEL_OPERATOR, "guardpw");
        AddDatabaseUsers({guard});
        StoreUsers({guard});
        CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(13);

        CDatabaseManager* database = CSingleton<CDatabaseManager>::GetInstance();
        database->SetWorkerPeriod(2);
        ASSERT_TRUE(database->Start());
        // The cast picks the base class whose observers receive config packs. Through this
        // observer a saved password reaches the user store; SetUp has to register it before a
        // dialog saves.
        static_cast<CSyncObservable<CConfigPack*>*>(database)->AddObserver(&m_Forwarder);
        CLocalOtherDataManager* otherData = CSingleton<CLocalOtherDataManager>::GetInstance();
        otherData->Initial(4609);
        otherData->SetPassPeriod(2);
        otherData->Start();
    }

    void TearDown() override
    {
        // Whatever is still queued is written now, so the forwarder has seen every save.
        CSingleton<CDatabaseManager>::GetInstance()->Stop();
        // The manager is a singleton holding the address of a fixture member, so the observer is
        // taken out before the fixture goes away.
        static_cast<CSyncObservable<CConfigPack*>*>(CSingleton<CDatabaseManager>::GetInstance())
            ->DeleteObserver(&m_Forwarder);
        UserTest::TearDown();
    }

    // Fills the three fields as typed and clicks OK; the texts of the boxes shown.
    static QStringList Change(UserModifyPwdDlg& dlg, const QString& current, const QString& fresh,
                              const QString& confirm)
    {
        TypeText(&dlg, "currentPasswordEdit", current);
        TypeText(&dlg, "newPasswordEdit", fresh);
        TypeText(&dlg, "confirmEdit", confirm);
        // Created before the click because a modal box would otherwise hold the click until
        // somebody closes it. Only boxes shown by the time the click helper returns are in the
        // result, so an empty list means "not refused", not "saved"; callers check the outcome
        // separately.
        ModalAnswerer boxes;
        ClickButton(&dlg, "okButton");
        return boxes.Texts();
    }

    // Loads the row by name and checks the plain password against the stored form instead of
    // comparing texts. If the load fails, that is reported as its own failure and the check goes
    // on with an unfilled item.
    bool DatabasePasswordIs(const char* password)
    {
        CUserInfoItem item;
        EXPECT_TRUE(CSingleton<CDatabaseManager>::GetInstance()->LoadOneUserInfo("guard", item));
        return TESSEL_VerifyUserPassword(password, item.m_strPwd.toLatin1().constData());
    }

    // Lets every queued save finish; the number of packs written.
    int SavedPacks()
    {
        // Stopping drains the queue, so the count is final when it is read. The worker stays
        // stopped afterwards: call this last in a test, or start the worker again. The count runs
        // over the whole test, not since the previous call.
        CSingleton<CDatabaseManager>::GetInstance()->Stop();
        return m_Forwarder.m_nPacks;
    }

    // Must stay at the same address between SetUp and TearDown, as the database manager holds a
    // pointer to it.
    StoreForwarder m_Forwarder;
};

// The dialog is not shown here: focusWidget() on a window that is not active gives the child that
// will get the focus once it is.
TEST_F(UserModifyPwdDlgTest, ShowsTheUserAndStartsInTheCurrentPassword)
{
    UserModifyPwdDlg dlg;
    auto* user = dlg.findChild<QluLineEdit*>(QStringLiteral("userEdit"));
    EXPECT_EQ(user->text(), QStringLiteral("guard"));
    EXPECT_FALSE(user->isEnabled());
    EXPECT_EQ(dlg.focusWidget(),
              dlg.findChild<QluLineEdit*>(QStringLiteral("currentPasswordEdit")));
    EXPECT_EQ(dlg.title(), Text("IDCS_CHANGE_PWD"));
}

TEST_F(UserModifyPwdDlgTest, RefusalsKeepTheDialogOpenAndSaveNothing)
{
    // Each row breaks one thing only. "guardPW" differs from "guardpw" in letter case while the
    // new pair matches, so the box can only be about the current password; "nexT" against "next"
    // does the same for the confirmation.
    const struct
    {
        const char* name;
        const char* current;
        const char* fresh;
        const char* confirm;
        const char* message;
    } cases[] = {
        {"wrong current, new and confirmation match", "guardPW", "next", "next",
         "IDCS_ORIGINAL_PSW_ERROR"},
        {"empty current", "", "next", "next", "IDCS_ORIGINAL_PSW_ERROR"},
        {"confirmation differs", "guardpw", "next", "nexT", "IDCS_PASSWORD_NOT_SAME"},
    };
    // One dialog serves all rows, which also shows that a refusal leaves it usable for the next
    // try.
    UserModifyPwdDlg dlg;
    dlg.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Change(dlg, c.current, c.fresh, c.confirm), QStringList{Text(c.message)});
        EXPECT_TRUE(dlg.isVisible());
        // The wait box may not have been created yet, so a missing one counts as hidden.
        const QDialog* wait = dlg.findChild<QDialog*>(QStringLiteral("waitBox"));
        EXPECT_TRUE(!wait || !wait->isVisible());
    }
    EXPECT_EQ(SavedPacks(), 0);
    EXPECT_TRUE(WARDEN_VerifyPassword(13, "guardpw"));
}

TEST_F(UserModifyPwdDlgTest, SamePasswordAgainClosesWithoutSaving)
{
    UserModifyPwdDlg dlg;
    dlg.show();
    // The confirmation "other" does not match, yet no box comes: an unchanged password ends the
    // dialog before the confirmation matters.
    EXPECT_TRUE(Change(dlg, "guardpw", "guardpw", "other").isEmpty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(SavedPacks(), 0);
}

TEST_F(UserModifyPwdDlgTest, ChangeIsInTheStoreAndTheDatabaseWhenTheDialogCloses)
{
    // Two passes on the same user: "guardpw" becomes "n3w pass", then "n3w pass" becomes the empty
    // password, which is a valid new one.
    for (const char* fresh : {"n3w pass", ""}) {
        SCOPED_TRACE(fresh);
        // Asks the store which password is in force, so the second pass builds on what the first
        // really saved.
        const QString current = WARDEN_VerifyPassword(13, "guardpw") ? QStringLiteral("guardpw")
                                                                     : QStringLiteral("n3w pass");
        UserModifyPwdDlg dlg;
        dlg.SetSuccessPause(0);
        dlg.show();
        QStringList waitTexts;
        QTimer watch;
        // A zero timer fires whenever the event loop is idle, so it samples the label while the
        // save runs; equal neighbours are dropped, leaving one entry per text change. The lambda
        // refers to dlg and waitTexts, which are declared before the timer and so outlive it.
        QObject::connect(&watch, &QTimer::timeout, [&dlg, &waitTexts] {
            if (auto* text = dlg.findChild<QLabel*>(QStringLiteral("waitText")))
                if (waitTexts.isEmpty() || waitTexts.last() != text->text())
                    waitTexts << text->text();
        });
        watch.start(0);
        EXPECT_TRUE(Change(dlg, current, fresh, fresh).isEmpty());
        // The checks below read the store and the database without stopping the worker. They hold
        // only if the dialog closes after both were updated, which is the point of the test.
        ASSERT_TRUE(waitFor([&dlg] { return dlg.result() == QDialog::Accepted; }));
        watch.stop();
        EXPECT_FALSE(dlg.findChild<QDialog*>(QStringLiteral("waitBox"))->isVisible());
        ASSERT_FALSE(waitTexts.isEmpty());
        EXPECT_EQ(waitTexts.first(), Text("IDCS_UPDATING_PSW"));
        EXPECT_TRUE(WARDEN_VerifyPassword(13, fresh));
        EXPECT_FALSE(WARDEN_VerifyPassword(13, current.toLatin1().constData()));
        EXPECT_TRUE(DatabasePasswordIs(fresh));
    }
}

// Fixed: the check of the current password and the new one's stored form (a key derivation
// each) ran on the GUI thread.
TEST_F(UserModifyPwdDlgTest, BothKeyDerivationsRunOnAWorkerBehindTheWaitBox)
{
    UserModifyPwdDlg dlg;
    dlg.SetSuccessPause(0);
    dlg.show();
    TypeText(&dlg, "currentPasswordEdit", QStringLiteral("guardpw"));
    TypeText(&dlg, "newPasswordEdit", QStringLiteral("later"));
    TypeText(&dlg, "confirmEdit", QStringLiteral("later"));
    ModalAnswerer boxes;
    // A bare click instead of Change(), so the state between the click and the worker's answer can
    // be looked at.
    QTest::mouseClick(dlg.findChild<QluPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    EXPECT_EQ(1, CWorkerCall::Pending());
    EXPECT_TRUE(dlg.findChild<QDialog*>(QStringLiteral("waitBox"))->isVisible());
    EXPECT_TRUE(WARDEN_VerifyPassword(13, "guardpw")) << "nothing saved before the check";
    // Ends only the password check and derivation; the save then goes through its own workers,
    // hence the further wait for the dialog's result.
    FinishWorkerCalls();
    ASSERT_TRUE(waitFor([&dlg] { return dlg.result() == QDialog::Accepted; }));
    EXPECT_TRUE(WARDEN_VerifyPassword(13, "later"));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// A store that fails, or no report at all, is not reported as success: the wait ends with the
// error, the dialog stays with what was typed, and the password in force stays the old one.
TEST_F(UserModifyPwdDlgTest, AFailedOrSilentStoreEndsTheWaitWithAnError)
{
    const struct
    {
        const char* name;
        const char* sql;     // breaks the database write
        bool silent;         // the database worker stopped: no report comes
    } cases[] = {
        {"the database refuses the write", "DROP TABLE T_USER_INFO;", false},
        {"no report within the limit", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sql)
            ExecDatabaseSql(c.sql);
        if (c.silent)
            CSingleton<CDatabaseManager>::GetInstance()->Stop();
        UserModifyPwdDlg dlg;
        dlg.SetSuccessPause(0);
        // The silent case needs a short limit to end soon. The long one keeps the first case from
        // running into the limit, so its box comes from the reported failure.
        dlg.SetAnswerLimit(c.silent ? 200 : 60000);
        dlg.show();
        TypeText(&dlg, "currentPasswordEdit", QStringLiteral("guardpw"));
        TypeText(&dlg, "newPasswordEdit", QStringLiteral("next"));
        TypeText(&dlg, "confirmEdit", QStringLiteral("next"));
        // Has to live until the error box appears, which is after the click; Change() would drop
        // its answerer too early.
        ModalAnswerer boxes;
        ClickButton(&dlg, "okButton");
        ASSERT_TRUE(waitFor([&boxes] { return !boxes.Texts().isEmpty(); }));
        EXPECT_EQ(boxes.Texts(), QStringList{Text("IDCS_DEVC_SAVE_DATA_FAIL")});
        EXPECT_FALSE(dlg.findChild<QDialog*>(QStringLiteral("waitBox"))->isVisible());
        // A report that comes after the limit changes nothing.
        SavedPacks();
        // Runs the event loop, so a late report gets delivered to the dialog before the checks;
        // without it they would pass untested.
        QTest::qWait(50);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.findChild<QluLineEdit*>(QStringLiteral("newPasswordEdit"))->text(),
                  QStringLiteral("next"));
        // The store is checked only for the refused write; the silent case makes no statement
        // about the password.
        if (!c.silent) {
            EXPECT_TRUE(WARDEN_VerifyPassword(13, "guardpw"));
        }
        // SavedPacks() left the worker stopped, and the next case needs it running to get a
        // failure reported.
        ASSERT_TRUE(CSingleton<CDatabaseManager>::GetInstance()->Start());
    }
}

// Cancel stands left of OK, as in the program's other dialogs.
TEST_F(UserModifyPwdDlgTest, CancelIsLeftOfOk)
{
    UserModifyPwdDlg dlg;
    dlg.show();
    // x() is relative to the parent and is settled by the layout, so the dialog is shown first.
    EXPECT_LT(dlg.findChild<QluPushButton*>(QStringLiteral("cancelButton"))->x(),
              dlg.findChild<QluPushButton*>(QStringLiteral("okButton"))->x());
}

TEST_F(UserModifyPwdDlgTest, AUserGoneMeanwhileClosesWithoutSaving)
{
    UserModifyPwdDlg dlg;
    dlg.show();
    // Removes the user from the store only; the database row stays. The right current password is
    // typed next, so nothing but the missing user can stop the save.
    StoreUsers({User(13, "guard", LEVEL_OPERATOR, "x")}, CONFIGPACK_STRUCT::OPERATOR_DELETE);
    EXPECT_TRUE(Change(dlg, "guardpw", "next", "next").isEmpty());
    // Accepted therefore does not prove a save: this path and the unchanged password end the same
    // way.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(SavedPacks(), 0);
}

} // namespace
} // namespace user_test
