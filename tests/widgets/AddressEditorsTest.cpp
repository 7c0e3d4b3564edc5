// The IPv4 and MAC address editors: typing moves from part to part as an address is read,
// Backspace and the arrow keys cross part borders, setText accepts whole addresses only,
// text() normalises, the change signals carry the parts as they stand, and a disabled IPv4
// editor paints grey dots.
#include "WidgetTestSupport.h"

#include "widgets/MyIpAddrEdit.h"
#include "widgets/MyMacAddrEdit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An editor in an active window, so that the focus moves between its parts.
template <typename Editor>
struct EditorWindow
{
    QWidget window;
    Editor* edit;
    int parts;

    explicit EditorWindow(int partCount)
        : parts(partCount)
    {
        edit = new Editor(&window);
        edit->setGeometry(10, 10, 40 * partCount + 40, 26);
        window.resize(40 * partCount + 60, 46);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
    }

    QLineEdit* part(int p) const
    {
        return edit->template findChildren<QLineEdit*>().value(p);
    }

    // The position of the part with the keyboard focus, -1 for none.
    int focused() const
    {
        for (int p = 0; p < parts; ++p)
            if (part(p)->hasFocus())
                return p;
        return -1;
    }

    QString texts() const
    {
        QStringList t;
        for (int p = 0; p < parts; ++p)
            t << part(p)->text();
        return t.join(QLatin1Char('|'));
    }

    // Enters the part as Tab does.
    void focus(int p)
    {
        part(p)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(part(p)->hasFocus());
    }

    // Types into whatever part has the focus: '\b' Backspace, '<' Left, '>' Right.
    void type(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(nullptr, target);
            if (*k == '\b')
                QTest::keyClick(target, Qt::Key_Backspace);
            else if (*k == '<')
                QTest::keyClick(target, Qt::Key_Left);
            else if (*k == '>')
                QTest::keyClick(target, Qt::Key_Right);
            else
                QTest::keyClick(target, *k);
        }
    }

    void commit(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
};

struct TypingCase
{
    const char* name;
    const char* before; // parts joined by '|'
    int start;          // part focused (cursor as the focus leaves it: all selected)
    const char* keys;
    const char* after;
    int focus;
    const char* selected; // selected text of the focused part
    int cursor;           // cursor of the focused part, -1: not checked
};

template <typename Editor>
void runTyping(int parts, const TypingCase& c)
{
    SCOPED_TRACE(c.name);
    EditorWindow<Editor> w(parts);
    const QStringList before = QString::fromLatin1(c.before).split(QLatin1Char('|'));
    for (int p = 0; p < parts; ++p)
        w.part(p)->setText(before.value(p));
    w.focus(c.start);
    w.type(c.keys);
    EXPECT_EQ(QString::fromLatin1(c.after), w.texts());
    ASSERT_EQ(c.focus, w.focused());
    EXPECT_EQ(QString::fromLatin1(c.selected), w.part(c.focus)->selectedText());
    if (c.cursor >= 0) {
        EXPECT_EQ(c.cursor, w.part(c.focus)->cursorPosition());
    }
}

} // namespace

TEST(MyIpAddrEdit, TypingMovesFromByteToByte)
{
    widgetTestApp();
    const TypingCase cases[] = {
        {"three digits complete a byte", "|2||", 0, "192", "192|2||", 1, "2", -1},
        // No third digit could follow two that make 26 or more: the byte is complete.
        {"26 completes a byte", "|7||", 0, "26", "26|7||", 1, "7", -1},
        {"30 completes a byte", "||||", 0, "30", "30|||", 1, "", -1},
        {"25 waits for a third digit", "||||", 0, "25", "25|||", 0, "", 2},
        {"a third digit completes 25", "||||", 0, "255", "255|||", 1, "", -1},
        {"a third digit above 255 is refused", "||||", 0, "256", "25|||", 0, "", 2},
        {"a digit after 26 starts the next byte", "||||", 0, "269", "26|9||", 1, "", 1},
        {"00 waits", "||||", 0, "00", "00|||", 0, "", 2},
        {"001 completes a byte", "||||", 0, "001", "001|||", 1, "", -1},
        // The period after a byte completed by two digits belongs to it: no part is skipped.
        {"bytes of two digits typed with periods", "||||", 0, "30.40.50.60", "30|40|50|60", 3, "", 2},
        {"a period ends a byte", "||||", 0, "1.", "1|||", 1, "", -1},
        {"a period in an empty part does nothing", "||||", 0, ".", "|||", 0, "", 0},
        {"a period in the last part does nothing", "1|2|3|4", 3, ">.", "1|2|3|4", 3, "", 1},
        {"letters are refused", "||||", 0, "a1b", "1|||", 0, "", 1},
        {"a whole address typed", "||||", 0, "192.168.1.10", "192|168|1|10", 3, "", 2},
        // The period after a completed byte belongs to it: it skips no filled part.
        {"a whole address typed over another", "|168|1|10", 0, "127.0.0.1", "127|0|0|1", 3, "", 1},
        {"typing replaces a byte entered into", "10|20|30|40", 1, "7", "10|7|30|40", 1, "", 1},
        {"Backspace in an empty part eats the byte before", "192|168||", 2, "\b", "192|16||", 1, "", 2},
        {"Backspace in empty part 0 does nothing", "||||", 0, "\b", "|||", 0, "", 0},
        // The first Left or Right only ends the selection that focusing a part made.
        {"Left at a part's start goes to the end of the one before", "1|22|3|", 2, "<<", "1|22|3|", 1, "", 2},
        {"Right at a part's end goes to the start of the next", "1|22|3|", 0, ">", "1|22|3|", 1, "", 0},
        {"Right in the last part stays", "1|2|3|4", 3, ">>", "1|2|3|4", 3, "", 1},
    };
    for (const TypingCase& c : cases)
        runTyping<MyIpAddrEdit>(4, c);
}

// The keyboard taken from a part and given back, "19" typed into it before and "2.16" after:
// given back (the window active again, a pop-up closed, the part's page shown again and giving
// it the keyboard) the cursor is where it was and the digits go after "19"; entered again with
// Tab the part is selected and the first digit replaces it. Fixed: every way back selected the
// part, so the digits typed before a trip to another page or window were lost.
TEST(MyIpAddrEdit, APartGivenTheKeyboardBackKeepsItsTextAndCursor)
{
    widgetTestApp();
    enum Way { OTHER_WINDOW, POPUP, PAGE_SHOWN_AGAIN, TAB };
    const struct
    {
        const char* name;
        Way way;
        const char* after;
    } cases[] = {
        {"another window active, then this one again", OTHER_WINDOW, "192|16||"},
        {"a pop-up opened and closed", POPUP, "192|16||"},
        {"the page hidden, shown again with the part given the keyboard", PAGE_SHOWN_AGAIN, "192|16||"},
        {"left with Tab and entered again with Tab", TAB, "2|16||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWindow<MyIpAddrEdit> w(4);
        auto* next = new QLineEdit(&w.window); // after the parts in the tab order
        next->setGeometry(w.edit->geometry().right() + 1, 10, 10, 26);
        next->show();
        w.focus(0);
        w.type("19");
        ASSERT_EQ(0, w.focused());
        QWidget other;
        QMenu menu;
        switch (c.way) {
        case OTHER_WINDOW:
            other.show();
            QApplication::setActiveWindow(&other);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 30000));
            ASSERT_EQ(-1, w.focused());
            QApplication::setActiveWindow(&w.window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window, 30000));
            break;
        case POPUP:
            menu.addAction(QStringLiteral("item"));
            menu.popup(w.window.mapToGlobal(QPoint(0, 0)));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, 30000));
            menu.close();
            break;
        case PAGE_SHOWN_AGAIN:
            w.edit->hide();
            ASSERT_EQ(-1, w.focused());
            w.edit->show();
            w.part(0)->setFocus(Qt::OtherFocusReason);
            break;
        case TAB:
            for (int tabs = 0; tabs < 4; ++tabs)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(next->hasFocus());
            QTest::keyClick(next, Qt::Key_Tab);
            break;
        }
        ASSERT_EQ(0, w.focused()) << "the keyboard did not come back";
        w.type("2.16");
        EXPECT_EQ(c.after, w.texts().toStdString());
    }
}

// What a user types, key by key from the first part, and what the pages get: the address as
// typed, or a refusal; never another address (the client connects to what it gets).
TEST(MyIpAddrEdit, TypedTextGivesThatAddressOrARefusal)
{
    widgetTestApp();
    const struct
    {
        const char* typed; // '\b' Backspace, '<' Left
        const char* address; // null: refused
    } cases[] = {
        {"192.168.1.10", "192.168.1.10"},
        {"127.0.0.1", "127.0.0.1"},
        {"10.0.0.255", "10.0.0.255"},
        {"001.002.030.040", "1.2.30.40"},
        {"30.1.2.3", "30.1.2.3"},
        // Two digits of 26 or more end a byte and a digit above 255 is refused: the editor
        // shows these bytes as they are taken.
        {"300.400.1.1", "30.0.40.11"},
        {"127.0.0.256", "127.0.0.25"},
        {"999.1.1.1", "99.9.1.11"},
        {"10.1.1", nullptr},        // a part missing, not 10.1.1.0
        {"", nullptr},
        {"10.20.30.40\b\b\b\b\b\b\b", nullptr}, // partly cleared: was 10.20.0.0
        {"1.2.3.4\b\b\b5.6.7", "1.5.6.7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EditorWindow<MyIpAddrEdit> w(4);
        w.focus(0);
        w.type(c.typed);
        QString address = QStringLiteral("unchanged");
        const bool accepted = w.edit->GetAddress(address);
        EXPECT_EQ(c.address != nullptr, accepted) << w.texts().toStdString();
        EXPECT_EQ(c.address ? QString::fromLatin1(c.address) : QStringLiteral("unchanged"), address);
    }
}

// A MAC address is taken whole (one digit keeps its leading zero) or not at all; a partly
// filled editor is refused instead of being read with "00" parts.
TEST(MyMacAddrEdit, TypedTextGivesThatAddressOrARefusal)
{
    widgetTestApp();
    const struct
    {
        const char* parts;
        const char* address; // null: refused
    } cases[] = {
        {"00|1A|2b|3C|4d|5E", "00:1A:2b:3C:4d:5E"},
        {"a|1|2|3|4|5", "0a:01:02:03:04:05"},
        {"||||||", ""},
        {"00|11|22||44|55", nullptr},
        {"00||||||", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parts);
        EditorWindow<MyMacAddrEdit> w(6);
        const QStringList parts = QString::fromLatin1(c.parts).split(QLatin1Char('|'));
        for (int p = 0; p < 6; ++p)
            w.part(p)->setText(parts.value(p));
        QString address = QStringLiteral("unchanged");
        EXPECT_EQ(c.address != nullptr, w.edit->GetAddress(address));
        EXPECT_EQ(c.address ? QString::fromLatin1(c.address) : QStringLiteral("unchanged"), address);
    }
}

TEST(MyIpAddrEdit, AnInputMethodsFullStopEndsAByte)
{
    widgetTestApp();
    for (const QString& stop : {QStringLiteral("."), QStringLiteral("\u3002")}) {
        EditorWindow<MyIpAddrEdit> w(4);
        w.focus(0);
        w.type("10");
        w.commit(stop);
        EXPECT_EQ(1, w.focused());
        w.commit(stop); // an empty part stays
        EXPECT_EQ(1, w.focused());
        EXPECT_EQ(QStringLiteral("10|||"), w.texts());
    }
}

TEST(MyIpAddrEdit, SetTextTakesWholeAddressesOnly)
{
    widgetTestApp();
    const struct
    {
        const char* ip;
        bool ok;
        const char* parts;
        const char* text;
    } cases[] = {
        {"192.168.1.10", true, "192|168|1|10", "192.168.1.10"},
        {"192.168.001.010", true, "192|168|001|010", "192.168.1.10"},
        {"0.0.0.0", true, "0|0|0|0", "0.0.0.0"},
        {"255.255.255.255", true, "255|255|255|255", "255.255.255.255"},
        {"", false, "|||", "0.0.0.0"},
        {"192.168.1", false, "|||", "0.0.0.0"},
        {"192.168.1.256", false, "|||", "0.0.0.0"},
        {" 192.168.1.1", false, "|||", "0.0.0.0"},
        {"192.168.1.1.1", false, "|||", "0.0.0.0"},
        {"192,168,1,1", false, "|||", "0.0.0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ip);
        EditorWindow<MyIpAddrEdit> w(4);
        w.edit->setText(QStringLiteral("9.9.9.9"));
        EXPECT_EQ(c.ok, w.edit->setText(QString::fromLatin1(c.ip)));
        EXPECT_EQ(QString::fromLatin1(c.parts), w.texts());
        EXPECT_EQ(QString::fromLatin1(c.text), w.edit->text());
    }
}

TEST(MyIpAddrEdit, SignalsCarryThePartsAsTheyStand)
{
    widgetTestApp();
    EditorWindow<MyIpAddrEdit> w(4);
    QSignalSpy changed(w.edit, &MyIpAddrEdit::textchanged);
    QSignalSpy edited(w.edit, &MyIpAddrEdit::textedited);
    w.edit->setText(QStringLiteral("10.0.0.1"));
    QStringList seen;
    for (const QList<QVariant>& args : changed)
        seen << args.first().toString();
    EXPECT_EQ((QStringList{"10...", "10.0..", "10.0.0.", "10.0.0.1"}), seen);
    EXPECT_EQ(changed.count(), edited.count());

    w.edit->getIpPartLineEdit(MyIpPartLineEdit::PART2)->clear();
    w.edit->getIpPartLineEdit(MyIpPartLineEdit::PART3)->clear();
    EXPECT_EQ(QStringLiteral("10...1"), changed.last().first().toString());
    EXPECT_EQ(QStringLiteral("10...1"), edited.last().first().toString());
    EXPECT_EQ(QStringLiteral("10.0.0.1"), w.edit->text());

    // Typing reports as well.
    w.focus(3);
    w.type("2");
    EXPECT_EQ(QStringLiteral("10...2"), changed.last().first().toString());
}

TEST(MyIpAddrEdit, IsEmptyFillsZerosWhenAPartIsMissing)
{
    widgetTestApp();
    EditorWindow<MyIpAddrEdit> w(4);
    w.edit->setText(QStringLiteral("10.1.2.3"));
    EXPECT_FALSE(w.edit->isEmpty());
    EXPECT_EQ(QStringLiteral("10|1|2|3"), w.texts());
    w.edit->getIpPartLineEdit(MyIpPartLineEdit::PART3)->clear();
    EXPECT_TRUE(w.edit->isEmpty());
    EXPECT_EQ(QStringLiteral("0|0|0|0"), w.texts());
    EXPECT_EQ(nullptr, w.edit->getIpPartLineEdit(MyIpPartLineEdit::IpPartType(4)));
    EXPECT_EQ(w.part(0), w.edit->getIpPartLineEdit(MyIpPartLineEdit::PART1));
    EXPECT_EQ(w.part(0), w.edit->focusProxy());
}

namespace {

// The lightest pixel around the separator drawn at x (the dots are small and smoothed).
int lightest(const QImage& image, int x, int baseline)
{
    int best = 0;
    for (int y = baseline - 6; y <= baseline + 1; ++y)
        for (int dx = -1; dx <= 6; ++dx)
            best = qMax(best, image.pixelColor(x + dx, y).lightness());
    return best;
}

} // namespace

TEST(MyIpAddrEdit, ADisabledEditorPaintsGreyDots)
{
    widgetTestApp();
    EditorWindow<MyIpAddrEdit> w(4);
    w.edit->resize(200, 26);
    const int baseline = 2 * 26 / 3;
    // Left of the first dot, away from the text cursor in the middle of part 0.
    const int background = lightest(w.edit->grab().toImage(), 200 / 4 - 12, baseline);
    int enabledDot[4] = {};
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        w.edit->setEnabled(enabled);
        const QImage image = w.edit->grab().toImage();
        for (int i = 1; i <= 3; ++i) {
            const int dot = lightest(image, 200 * i / 4, baseline);
            EXPECT_GT(dot, background + 50) << "dot " << i;
            if (enabled)
                enabledDot[i] = dot;
            else
                EXPECT_LT(dot, enabledDot[i] - 30) << "dot " << i << " is grey";
        }
    }
    // The parts' text turns grey as well.
    w.edit->setText(QStringLiteral("1.2.3.4"));
    const QColor disabledText = w.part(0)->palette().color(QPalette::Disabled, QPalette::Text);
    EXPECT_EQ(QColor(QStringLiteral("gray")), disabledText);
}

TEST(MyMacAddrEdit, TypingMovesFromPairToPair)
{
    widgetTestApp();
    const TypingCase cases[] = {
        {"two hexadecimal digits complete a pair", "|5||||", 0, "1a", "1a|5||||", 1, "5", -1},
        {"one digit stays", "||||||", 0, "F", "F|||||", 0, "", 1},
        {"other letters are refused", "||||||", 0, "g1", "1|||||", 0, "", 1},
        {"the period key ends a pair", "||||||", 0, "a.", "a|||||", 1, "", -1},
        {"a whole address typed", "||||||", 0, "001A2b3C4d5E", "00|1A|2b|3C|4d|5E", 5, "", 2},
        {"Backspace in empty part 5 eats the last digit of part 4", "0|1|2|3|4e|", 5, "\b", "0|1|2|3|4|", 4, "", 1},
        {"Left crosses into the part before", "aa|bb|cc|dd|ee|ff", 2, "<<<", "aa|bb|cc|dd|ee|ff", 1, "", 2},
        {"Right crosses into the part after", "aa|bb|cc|dd|ee|ff", 4, ">>", "aa|bb|cc|dd|ee|ff", 5, "", 1},
    };
    for (const TypingCase& c : cases)
        runTyping<MyMacAddrEdit>(6, c);
}

TEST(MyMacAddrEdit, AnInputMethodsColonEndsAPair)
{
    widgetTestApp();
    for (const QString& colon : {QStringLiteral(":"), QStringLiteral("\uFF1A")}) {
        EditorWindow<MyMacAddrEdit> w(6);
        w.focus(2);
        w.type("b");
        w.commit(colon);
        EXPECT_EQ(3, w.focused());
    }
}

TEST(MyMacAddrEdit, SetTextAndTextKeepTheDigitsAsWritten)
{
    widgetTestApp();
    const struct
    {
        const char* mac;
        bool ok;
        const char* parts;
        const char* text;
    } cases[] = {
        {"00:1a:2B:3c:4D:5e", true, "00|1a|2B|3c|4D|5e", "00:1a:2B:3c:4D:5e"},
        {"ff:ff:ff:ff:ff:ff", true, "ff|ff|ff|ff|ff|ff", "ff:ff:ff:ff:ff:ff"},
        {"00:11:22:33:44", false, "|||||", ""},
        {"00-11-22-33-44-55", false, "|||||", ""},
        {"000:11:22:33:44:55", false, "|||||", ""},
        {"00:11:22:33:44:5g", false, "|||||", ""},
        {"", false, "|||||", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mac);
        EditorWindow<MyMacAddrEdit> w(6);
        w.edit->setText(QStringLiteral("99:99:99:99:99:99"));
        EXPECT_EQ(c.ok, w.edit->setText(QString::fromLatin1(c.mac)));
        EXPECT_EQ(QString::fromLatin1(c.parts), w.texts());
        EXPECT_EQ(QString::fromLatin1(c.text), w.edit->text());
    }
}

TEST(MyMacAddrEdit, TextFillsMissingDigits)
{
    widgetTestApp();
    const struct
    {
        const char* name;
        const char* parts;
        const char* text;
    } cases[] = {
        {"empty", "|||||", ""},
        {"only the first pair", "1a|||||", "1a:00:00:00:00:00"},
        {"a single digit gets its leading zero", "a|b1|2|||F", "0a:b1:02:00:00:0F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWindow<MyMacAddrEdit> w(6);
        const QStringList parts = QString::fromLatin1(c.parts).split(QLatin1Char('|'));
        for (int p = 0; p < 6; ++p)
            w.part(p)->setText(parts[p]);
        EXPECT_EQ(QString::fromLatin1(c.text), w.edit->text());
    }

    EditorWindow<MyMacAddrEdit> w(6);
    QSignalSpy changed(w.edit, &MyMacAddrEdit::textchanged);
    QSignalSpy edited(w.edit, &MyMacAddrEdit::textedited);
    w.part(0)->setText(QStringLiteral("a"));
    EXPECT_EQ(QStringLiteral("a:::::"), changed.last().first().toString()) << "signals carry the parts";
    EXPECT_EQ(QStringLiteral("a:::::"), edited.last().first().toString());
    EXPECT_TRUE(w.edit->isEmpty());
    EXPECT_EQ(QStringLiteral("00|00|00|00|00|00"), w.texts());
    EXPECT_FALSE(w.edit->isEmpty());
    EXPECT_EQ(nullptr, w.edit->getMacPartLineEdit(MyMacPartLineEdit::MacPartType(6)));
    EXPECT_EQ(w.part(5), w.edit->getMacPartLineEdit(MyMacPartLineEdit::PART6));
    EXPECT_EQ(nullptr, w.edit->focusProxy());
}
