// The first-run registration as a user fills it: refusals that write nothing, the pairs stored
// only for the answers typed (exactly as typed, as hashes), the question lists and the limits.
#include "UserTestSupport.h"

#include "config/CAppBasicConfig.h"
#include "user/RegisterAdminUserDlg.h"

#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include <CSingleton.h>

#include <QFile>
#include <QTest>

namespace user_test
{
namespace
{

// Fills in the registration form, clicks its buttons and then looks at what reached the dialog's
// getters and the ini file. Register does the typing and returns the texts of the boxes, so an
// empty list means the form raised no objection. The stored pairs are read back through
// CAppBasicConfig, whose match function hashes nothing visible here but must accept the answer
// exactly as typed. The refusal and cancel tests take the absence of the ini file as proof that
// nothing was written.
class RegisterAdminUserDlgTest : public UserTest
{
protected:
    // The tables fill this by position, so the order of the fields must not change without
    // changing the rows.
    struct Form
    {
        QString name;
        QString password;
        QString confirm;
        // An index into QUESTION_IDS, which is also the row in the combo box, as both lists have
        // the same order.
        int question1;
        QString answer1;
        int question2;
        QString answer2;
    };

    // Fills the form as a user would and clicks Register; the texts of the boxes shown.
    QStringList Register(RegisterAdminUserDlg& dlg, const Form& form)
    {
        TypeText(&dlg, "nameEdit", form.name);
        TypeText(&dlg, "passwordEdit", form.password);
        TypeText(&dlg, "confirmEdit", form.confirm);
        dlg.findChild<QluComboBox*>(QStringLiteral("question1Combo"))
            ->setCurrentIndex(form.question1);
        TypeText(&dlg, "answer1Edit", form.answer1);
        dlg.findChild<QluComboBox*>(QStringLiteral("question2Combo"))
            ->setCurrentIndex(form.question2);
        TypeText(&dlg, "answer2Edit", form.answer2);
        // Created before the click, because a message box blocks until it is answered.
        ModalAnswerer boxes;
        ClickButton(&dlg, "registerButton");
        return boxes.Texts();
    }

    static QString Question(int index) { return Text(RegisterAdminUserDlg::QUESTION_IDS[index]); }

    CAppBasicConfig* Config() { return CSingleton<CAppBasicConfig>::GetInstance(); }
};

TEST_F(RegisterAdminUserDlgTest, RefusalsKeepTheDialogOpenAndWriteNothing)
{
    const struct
    {
        const char* name;
        Form form;
        const char* message;
    } cases[] = {
        {"empty name", {QString(), "pw", "pw", 0, "a", 1, "b"}, "IDCS_LOGIN_INVALID_USER"},
        {"confirmation differs", {"root", "pw", "pW", 0, "a", 1, "b"}, "IDCS_PASSWORD_NOT_SAME"},
        {"confirmation missing",
         {"root", "pw", QString(), 0, "a", 1, "b"},
         "IDCS_PASSWORD_NOT_SAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterAdminUserDlg dlg;
        dlg.show();
        EXPECT_EQ(Register(dlg, c.form), QStringList{Text(c.message)});
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        // The getters stay empty after a refusal, although the name had been typed.
        EXPECT_TRUE(dlg.GetUserName().isEmpty());
        // Each row has both answers filled in, so a pair stored before the checks would have
        // created the file. No row removes it, so one row that writes it fails the later ones too.
        EXPECT_FALSE(QFile::exists(IniPath()));
    }
}

TEST_F(RegisterAdminUserDlgTest, OnlyThePairsWithAnAnswerAreStoredAsTyped)
{
    const struct
    {
        const char* name;
        Form form;
        bool pair1;
        bool pair2;
    } cases[] = {
        {"no answers", {"root", "pw", "pw", 0, QString(), 1, QString()}, false, false},
        {"only the second answer",
         {"root", "pw", "pw", 3, QString(), 8, " Casablanca "},
         false,
         true},
        {"both, on the same question", {"root", "pw", "pw", 12, "noodles", 12, "rice"}, true, true},
        {"an answer of spaces counts", {"root", "", "", 0, "   ", 1, QString()}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the pairs of the row before; otherwise a row that expects no pair would find an
        // old one.
        QFile::remove(IniPath());
        RegisterAdminUserDlg dlg;
        dlg.show();
        EXPECT_TRUE(Register(dlg, c.form).isEmpty());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.GetUserName(), c.form.name);
        EXPECT_EQ(dlg.GetPassword(), c.form.password);

        // New for each row, so the question stays empty when the group is not stored.
        QString question, stored;
        EXPECT_EQ(Config()->GetPWDProtectedGroup1(question, stored), c.pair1);
        EXPECT_EQ(question, c.pair1 ? Question(c.form.question1) : QString());
        EXPECT_EQ(Config()->GetPWDProtectedGroup2(question, stored), c.pair2);
        EXPECT_EQ(question, c.pair2 ? Question(c.form.question2) : QString());
        EXPECT_EQ(Config()->HasPWDProtection(), c.pair1 || c.pair2);
        if (c.pair1) {
            // The match returns the number of the group: 1 or 2, and 0 when no pair fits.
            EXPECT_EQ(Config()->MatchPWDProtected(Question(c.form.question1), c.form.answer1), 1);
        }
        if (c.pair2) {
            // In the row with question 12 twice, "rice" must give 2, so the search has to go on
            // after the first pair has the right question but another answer.
            EXPECT_EQ(Config()->MatchPWDProtected(Question(c.form.question2), c.form.answer2), 2);
            // True only for " Casablanca ": without its spaces the answer must not match, so
            // nothing is trimmed on the way in.
            if (c.form.answer2 != c.form.answer2.trimmed()) {
                EXPECT_EQ(Config()->MatchPWDProtected(Question(c.form.question2),
                                                      c.form.answer2.trimmed()),
                          0);
            }
        }
    }
}

TEST_F(RegisterAdminUserDlgTest, QuestionListsAndLimits)
{
    RegisterAdminUserDlg dlg;
    EXPECT_EQ(dlg.title(), Text("IDCS_REGISTER_SUPER_USER"));
    EXPECT_EQ(dlg.size(), QSize(520, 470));
    auto* first = dlg.findChild<QluComboBox*>(QStringLiteral("question1Combo"));
    auto* second = dlg.findChild<QluComboBox*>(QStringLiteral("question2Combo"));
    ASSERT_EQ(first->count(), 13);
    ASSERT_EQ(second->count(), 13);
    for (int i = 0; i < 13; ++i) {
        // Catches a question id without a text, which would show as a blank row.
        EXPECT_FALSE(Question(i).isEmpty()) << RegisterAdminUserDlg::QUESTION_IDS[i];
        EXPECT_EQ(first->itemText(i), Question(i));
        EXPECT_EQ(second->itemText(i), Question(i));
    }
    EXPECT_EQ(first->currentIndex(), 0);
    // The second list starts on another question than the first. This is only a default, as the
    // same question may be chosen for both.
    EXPECT_EQ(second->currentIndex(), 1);
    EXPECT_FALSE(first->isEditable());

    auto* name = dlg.findChild<QluLineEdit*>(QStringLiteral("nameEdit"));
    EXPECT_EQ(dlg.focusWidget(), name);
    // Types one character more than the limit; 61 go in and 60 stay.
    QTest::keyClicks(name, QString(61, QLatin1Char('n')));
    EXPECT_EQ(name->text(), QString(60, QLatin1Char('n')));
    for (const char* field : {"passwordEdit", "confirmEdit"}) {
        auto* edit = dlg.findChild<QluLineEdit*>(QLatin1String(field));
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << field;
        // The same limit as the password field of the login dialog, so a password registered here
        // can be typed there in full.
        EXPECT_EQ(edit->maxLength(), 16) << field;
    }
}

TEST_F(RegisterAdminUserDlgTest, CancelWritesNothing)
{
    RegisterAdminUserDlg dlg;
    dlg.show();
    // Gives the form something it could store, so the missing file means more than an empty form.
    QTest::keyClicks(dlg.findChild<QluLineEdit*>(QStringLiteral("answer1Edit")),
                     QStringLiteral("a"));
    QTest::mouseClick(dlg.findChild<QluPushButton*>(QStringLiteral("cancelButton")),
                      Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // This is what shows that the button worked, since Rejected is also the result of a dialog
    // nobody has closed.
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(QFile::exists(IniPath()));
}

} // namespace
} // namespace user_test
