// Password recovery at the start-up login: which questions are offered, answers matched
// exactly, nothing written on a refusal, the new password in the database record (as a hash),
// a failed write reported, the wait after wrong answers, and the whole road from the login
// dialog back to a login with the new password.
#include "UserTestSupport.h"

#include "user/COnlineUserManager.h"
#include "user/FindPWDDlg.h"
#include "user/LoginDlg.h"

#include "Database/CDatabaseManager.h"
#include "Database/CUserInfoItem.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include <CSingleton.h>
#include <Tessel.h>

#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace user_test
{
namespace
{

// Drives the recovery dialog through its named child widgets and judges each attempt by the
// message boxes shown, the dialog's result and the password then stored for root. Protect must run
// before a dialog is built, as the tests expect its question list to be ready on construction.
// Retrieve then makes one attempt, and RootPasswordIs reads the record back. The retry delay
// belongs to the COnlineUserManager singleton and not to a dialog, so a test with several wrong
// answers has to reset it or set its clock.
const char FOOD[] = "Favorite food?";
const char SONG[] = "Favorite song?";

class FindPWDDlgTest : public UserTest
{
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        OpenDatabase();
        // Root is the only user added here, and "rootpw" is the value later checks use to prove
        // that a refusal changed nothing.
        AddDatabaseUsers({User(10, "root", LEVEL_SUPER, "rootpw")});
    }

    // Sets both pairs on each call, so a table row never keeps a question from the row before. An
    // empty answer is stored as an empty string and not as the hash of one, which makes its pair
    // incomplete. The local QSettings writes its values out when it is destroyed at the end,
    // before the caller builds a dialog.
    void Protect(const QString& q1, const std::string& a1, const QString& q2, const std::string& a2)
    {
        QSettings ini(IniPath(), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        ini.setValue(QStringLiteral("PWD_PROTECTED_SECTION/QUESTION_1"), q1);
        ini.setValue(QStringLiteral("PWD_PROTECTED_SECTION/ANSWER_1"),
                     a1.empty() ? QString() : QString::fromStdString(FastHash(a1)));
        ini.setValue(QStringLiteral("PWD_PROTECTED_SECTION/QUESTION_2"), q2);
        ini.setValue(QStringLiteral("PWD_PROTECTED_SECTION/ANSWER_2"),
                     a2.empty() ? QString() : QString::fromStdString(FastHash(a2)));
    }

    // Whether the database record of root holds the password.
    bool RootPasswordIs(const char* password)
    {
        CUserInfoItem item;
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used
        // in a function returning bool.
        EXPECT_TRUE(CSingleton<CDatabaseManager>::GetInstance()->LoadOneUserInfo("root", item));
        // The record holds a hash, so the password is verified against it and not compared as
        // text.
        return TESSEL_VerifyUserPassword(password, item.m_strPwd.toLatin1().constData());
    }

    // Fills the recovery dialog and clicks the retrieve button.
    static void Retrieve(QWidget* dlg, int question, const QString& answer, const QString& password,
                         const QString& confirm)
    {
        // The question is a zero-based row of the combo, not the pair number in the item data:
        // with only the second pair complete, row 0 carries 2.
        dlg->findChild<QluComboBox*>(QStringLiteral("questionCombo"))->setCurrentIndex(question);
        TypeText(dlg, "answerEdit", answer);
        TypeText(dlg, "newPasswordEdit", password);
        TypeText(dlg, "confirmEdit", confirm);
        ClickButton(dlg, "retrieveButton");
    }

    // Reports a success to the recovery delay, so that wrong answers counted so far do not make
    // the next attempt wait.
    static void NoWait()
    {
        CSingleton<COnlineUserManager>::GetInstance()
            ->GetRetryDelay(COnlineUserManager::ATTEMPT_RECOVERY)
            .Succeeded();
    }
};

TEST_F(FindPWDDlgTest, OffersTheQuestionsOfCompletePairsFirstSelected)
{
    const struct
    {
        const char* name;
        const char* q1;
        const char* a1;
        const char* q2;
        const char* a2;
        QStringList questions;
        // The numbers of the ini pairs, counted from 1, expected as item data in row order. For a
        // first question without its answer, FOOD is skipped and SONG stands in row 0 with the
        // number 2.
        QList<int> pairs;
    } cases[] = {
        {"both pairs", FOOD, "rice", SONG, "blues", {FOOD, SONG}, {1, 2}},
        {"only the second", "", "", SONG, "blues", {SONG}, {2}},
        {"first question without its answer", FOOD, "", SONG, "blues", {SONG}, {2}},
        {"same question twice", FOOD, "rice", FOOD, "bread", {FOOD, FOOD}, {1, 2}},
        {"none", "", "", "", "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Protect(c.q1, c.a1, c.q2, c.a2);
        FindPWDDlg dlg(QStringLiteral("root"));
        EXPECT_EQ(dlg.title(), Text("IDCS_RETRIEVE_PSW"));
        auto* combo = dlg.findChild<QluComboBox*>(QStringLiteral("questionCombo"));
        QStringList questions;
        QList<int> pairs;
        for (int i = 0; i < combo->count(); ++i) {
            questions << combo->itemText(i);
            pairs << combo->itemData(i).toInt();
        }
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(pairs, c.pairs);
        // Qt gives -1 as the current index of a combo with no rows, which is the "none" case.
        EXPECT_EQ(combo->currentIndex(), c.questions.isEmpty() ? -1 : 0);
    }
}

TEST_F(FindPWDDlgTest, RefusalsShowTheirMessageAndWriteNothing)
{
    Protect(FOOD, "rice", SONG, "blues");
    const struct
    {
        const char* name;
        int question;
        const char* answer;
        const char* password;
        const char* confirm;
        const char* message;
    } cases[] = {
        {"wrong answer", 0, "bread", "new", "new", "IDCS_PROMPT_PSW_FAIL_ANSWER_WRONG"},
        {"extra trailing space", 0, "rice ", "new", "new", "IDCS_PROMPT_PSW_FAIL_ANSWER_WRONG"},
        {"other case", 1, "Blues", "new", "new", "IDCS_PROMPT_PSW_FAIL_ANSWER_WRONG"},
        {"answer of the other question", 0, "blues", "new", "new",
         "IDCS_PROMPT_PSW_FAIL_ANSWER_WRONG"},
        {"confirmation differs", 1, "blues", "new", "New", "IDCS_PROMPT_PSW_FAIL_TWICE_DIF"},
    };
    // One dialog serves all rows, since a refusal must leave it open and usable.
    FindPWDDlg dlg(QStringLiteral("root"));
    dlg.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the wrong answers would add up over the rows, and a later row could get the
        // retry message in place of its own.
        NoWait();
        // Made anew for each row, so the texts compared below are those of this attempt alone.
        ModalAnswerer boxes;
        Retrieve(&dlg, c.question, c.answer, c.password, c.confirm);
        EXPECT_EQ(boxes.Texts(), QStringList{Text(c.message)});
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(RootPasswordIs("rootpw"));
    }
}

// Both attempts select row 0, yet "bread" belongs to the second pair: with equal question texts,
// the answer of either pair is accepted.
TEST_F(FindPWDDlgTest, EitherAnswerToTheSameQuestionSetsTheNewPassword)
{
    for (const char* answer : {"rice", "bread"}) {
        SCOPED_TRACE(answer);
        Protect(FOOD, "rice", FOOD, "bread");
        FindPWDDlg dlg(QStringLiteral("root"));
        dlg.show();
        ModalAnswerer boxes;
        const QString password = QStringLiteral("new ") + QLatin1String(answer);
        Retrieve(&dlg, 0, QLatin1String(answer), password, password);
        EXPECT_EQ(boxes.Texts(), QStringList{Text("IDCS_PROMPT_PSW_SUCCESS_USE_NEW")});
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(RootPasswordIs(password.toLatin1().constData()));
        EXPECT_FALSE(RootPasswordIs("rootpw"));
    }
}

// Two empty fields count as a matching confirmation, and the empty password must then verify
// against the stored record.
TEST_F(FindPWDDlgTest, EmptyNewPasswordIsAllowed)
{
    Protect(FOOD, "rice", "", "");
    FindPWDDlg dlg(QStringLiteral("root"));
    dlg.show();
    ModalAnswerer boxes;
    Retrieve(&dlg, 0, QStringLiteral("rice"), QString(), QString());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(RootPasswordIs(""));
}

TEST_F(FindPWDDlgTest, FailedWriteIsReportedAndTheDialogStaysOpen)
{
    Protect(FOOD, "rice", "", "");
    // The trigger makes SQLite abort each update of the user table while reads still work, so the
    // record can be checked afterwards.
    ExecDatabaseSql("CREATE TRIGGER refuse BEFORE UPDATE ON T_USER_INFO "
                    "BEGIN SELECT RAISE(ABORT, 'read only'); END;");
    FindPWDDlg dlg(QStringLiteral("root"));
    dlg.show();
    ModalAnswerer boxes;
    Retrieve(&dlg, 0, QStringLiteral("rice"), QStringLiteral("new"), QStringLiteral("new"));
    EXPECT_EQ(boxes.Texts(), QStringList{Text("IDCS_PROMPT_PSW_FAIL_SAVE")});
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(RootPasswordIs("rootpw"));
    // Called directly, the reset returns false for the same failed write.
    EXPECT_FALSE(dlg.ResetSuperUserPWD(QStringLiteral("other")));
}

TEST_F(FindPWDDlgTest, RepeatedWrongAnswersMakeTheRightOneWait)
{
    Protect(FOOD, "rice", "", "");
    // Milliseconds. The clock follows this variable, so the addition further down moves the time
    // without a real wait.
    qint64 now = 0;
    SetRetryClock(COnlineUserManager::ATTEMPT_RECOVERY, now);
    FindPWDDlg dlg(QStringLiteral("root"));
    dlg.show();
    ModalAnswerer boxes;
    for (int i = 0; i < 3; ++i)
        Retrieve(&dlg, 0, QStringLiteral("bread"), QStringLiteral("new"), QStringLiteral("new"));
    // The right answer, but three failures came before it: it is refused with a wait of one second
    // and the password stays.
    Retrieve(&dlg, 0, QStringLiteral("rice"), QStringLiteral("new"), QStringLiteral("new"));
    // Three wrong answers and one refusal give four boxes. ASSERT stops here otherwise, since
    // last() must not be called on an empty list.
    ASSERT_EQ(boxes.Texts().size(), 4);
    EXPECT_EQ(boxes.Texts().last(), Text("IDCS_PSW_RETRY_LATER_S").arg(1));
    EXPECT_TRUE(RootPasswordIs("rootpw"));
    // Exactly the second announced: 1000 ms later the same input is accepted.
    now += 1000;
    Retrieve(&dlg, 0, QStringLiteral("rice"), QStringLiteral("new"), QStringLiteral("new"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(RootPasswordIs("new"));
}

TEST_F(FindPWDDlgTest, AfterRecoveryTheLoginDialogTakesOnlyTheNewPassword)
{
    Protect(FOOD, "rice", SONG, "blues");
    LoginDlg login;
    login.show();
    auto attempt = [&login](const QString& password) {
        TypeLogin(&login, QStringLiteral("root"), password);
    };
    {
        // Yes to the failed login's question opens the recovery dialog, which is handed to this
        // callback.
        ModalAnswerer answers(Vyre_MessageBox::Yes, [](QWidget* recovery) {
            // Filling is put off to the event loop, so it runs after the callback has returned.
            // With the dialog as context, the timer is dropped if the dialog is destroyed first.
            QTimer::singleShot(0, recovery, [recovery] {
                // Row 1 is SONG here, hence its answer "blues".
                Retrieve(recovery, 1, QStringLiteral("blues"), QStringLiteral("fresh"),
                         QStringLiteral("fresh"));
            });
        });
        attempt(QStringLiteral("forgotten"));
        EXPECT_EQ(answers.Dialogs(), QStringList{QStringLiteral("FindPWDDlg")});
        EXPECT_EQ(answers.Texts(), (QStringList{Text("IDCS_LOGIN_FAIL_REASON_P_ERROR"),
                                                Text("IDCS_PROMPT_PSW_SUCCESS_USE_NEW")}));
    }
    // Recovery alone logs nobody in: the login dialog is still open and waits for the new
    // password.
    EXPECT_TRUE(login.isVisible());
    EXPECT_NE(login.result(), QDialog::Accepted);
    {
        // No declines the recovery, so the old password gives only the error text and no second
        // dialog.
        ModalAnswerer answers(Vyre_MessageBox::No);
        attempt(QStringLiteral("rootpw"));
        EXPECT_EQ(answers.Texts(), QStringList{Text("IDCS_LOGIN_FAIL_REASON_P_ERROR")});
        EXPECT_TRUE(answers.Dialogs().isEmpty());
    }
    ModalAnswerer none;
    attempt(QStringLiteral("fresh"));
    EXPECT_TRUE(none.Texts().isEmpty());
    EXPECT_EQ(login.result(), QDialog::Accepted);
}

} // namespace
} // namespace user_test
