// The input rules of the account pages: the e-mail and telephone patterns (also while typing),
// the UTF-8 cut of names, and the description held to 255 characters while typing and pasting.
#include "UserTestSupport.h"

#include "user/UserAccountRules.h"

#include "widgets/QluLineEdit.h"
#include "widgets/QluPlainTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTest>

namespace user_test
{
namespace
{

TEST(UserAccountRulesTest, EmailPatternCompilesAndKeepsWhatTheAddressFormAccepts)
{
    // Written with "_.-+" in the local part's class, the pattern holds a range running
    // backwards from "." to "+", which Qt 5's engine refuses to compile.
    EXPECT_FALSE(QRegularExpression(
                     QStringLiteral("^([a-zA-Z0-9_.-+])+@(([a-zA-Z0-9-])+.)+([a-zA-Z0-9]{2,4})+$"))
                     .isValid());
    ASSERT_TRUE(UserAccountRules::EmailPattern().isValid());
    const struct
    {
        const char* address;
        bool valid;
    } cases[] = {
        {"anna@example.com", true},
        {"a.b-c+d_e@mail.example.org", true}, // every sign of the local part's class
        {"A9@host-1.net", true},
        {"anna@b", false},                    // one letter after the at sign, no dot
        {"anna@", false},
        {"@example.com", false},
        {"an na@example.com", false},
        {"anna#x@example.com", false},
        {"anna@example.c", false},            // last part of one letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(UserAccountRules::IsValidEmail(QString::fromLatin1(c.address)), c.valid);
    }
}

TEST(UserAccountRulesTest, PhoneTakesDigitsOnly)
{
    const struct
    {
        const char* text;
        bool valid;
    } cases[] = {{"0123456789", true}, {"5", true}, {"12a4", false}, {"+4912", false},
                 {"12 34", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UserAccountRules::IsValidPhone(QString::fromLatin1(c.text)), c.valid);
    }
}

TEST(UserAccountRulesTest, TypingRefusesWhatCanNoLongerMatch)
{
    ASSERT_NE(widgetTestApp(), nullptr);
    QluLineEdit phone;
    phone.setMaxLength(UserAccountRules::MaxPhoneChars);
    phone.setValidator(new QRegularExpressionValidator(UserAccountRules::PhonePattern(), &phone));
    QTest::keyClicks(&phone, QStringLiteral("12ab34-5678901234567"));
    EXPECT_EQ(phone.text(), QStringLiteral("123456789012345"));

    QluLineEdit email;
    email.setValidator(new QRegularExpressionValidator(UserAccountRules::EmailPattern(), &email));
    QTest::keyClicks(&email, QStringLiteral("a+b!@@xy.com"));
    EXPECT_EQ(email.text(), QStringLiteral("a+b@xy.com"));
}

TEST(UserAccountRulesTest, NamesAreCutToWholeCharactersOfUtf8)
{
    const QString threeByte(60, QChar(0x4E2D)); // 180 bytes of UTF-8
    const struct
    {
        const char* name;
        QString text;
        QString cut;
    } cases[] = {
        {"three-byte characters keep 20", threeByte, threeByte.left(20)},
        {"ASCII keeps 60", QString(70, QLatin1Char('a')), QString(60, QLatin1Char('a'))},
        {"a character is never split", QString(59, QLatin1Char('a')) + QChar(0x00E9),
         QString(59, QLatin1Char('a'))},
        {"short text is kept", QStringLiteral("guard"), QStringLiteral("guard")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString cut = UserAccountRules::CutUtf8(c.text, UserAccountRules::MaxNameBytes);
        EXPECT_EQ(cut, c.cut);
        EXPECT_LE(cut.toUtf8().size(), 60);
    }
}

TEST(UserAccountRulesTest, DescriptionKeeps255CharactersWhenTypingOrPasting)
{
    ASSERT_NE(widgetTestApp(), nullptr);
    QluPlainTextEdit edit;
    QObject::connect(&edit, &QPlainTextEdit::textChanged, &edit,
                     [&edit] { UserAccountRules::HoldDescriptionLength(&edit); });
    const QString pasted = QString(200, QLatin1Char('a')) + QString(100, QLatin1Char('b'));
    QApplication::clipboard()->setText(pasted);
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.toPlainText(), pasted.left(255));
    EXPECT_EQ(edit.textCursor().position(), 255);

    // Typing in the middle of a full text changes nothing.
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(10);
    edit.setTextCursor(cursor);
    QTest::keyClicks(&edit, QStringLiteral("xyz"));
    EXPECT_EQ(edit.toPlainText(), pasted.left(255));
    EXPECT_EQ(edit.textCursor().position(), 10);
}

} // namespace
} // namespace user_test
