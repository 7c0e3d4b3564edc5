// The skinned basic controls: the port field's range, the slider's jump, the splitter's end of
// move, the custom button's looks, painting without the focus look, the edit background, the
// pop-ups that the combo box and the date-time edit adjust, and digits typed into time edits.
#include "WidgetTestSupport.h"

#include "widgets/CustomButton.h"
#include "widgets/ElidedLabel.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluButton.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluComboBoxTree.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluSlider.h"
#include "widgets/QluSplitter.h"
#include "widgets/QluSplitterHandle.h"
#include "widgets/QluTimeEdit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QToolTip>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

// Each row types into a fresh field one key at a time, so the expected text is what is left once
// every refused key is dropped. In "65536" the digits up to 6553 go in, and the last 6 would make
// 65536, one above the top, so it is left out. In "8a0" a refused key does not stop the 0 after
// it.
TEST(PortLineEdit, AcceptsItsRangeAndNeverThePlusKey)
{
    widgetTestApp();
    const struct
    {
        const char* name;
        // A negative bottom skips setRange below, so those rows test the range a new field starts
        // with: 10 to 65535.
        int bottom; // -1: the default range
        int top;
        const char* typed;
        const char* text;
        // Typing may leave a number under the bottom, since more digits can follow, but such a
        // text is not acceptable: "9" goes in, yet fails against a bottom of 10.
        bool acceptable;
    } cases[] = {
        {"a plus before the digits never arrives", -1, -1, "+80", "80", true},
        {"below the default bottom", -1, -1, "9", "9", false},
        {"the default bottom", -1, -1, "10", "10", true},
        {"the default top", -1, -1, "65535", "65535", true},
        // Fixed: a number above the top with no more digits than the top could be typed
        // (70000 into 10 to 65535), and a page sent it to the device.
        {"a digit that takes it above the top is refused", -1, -1, "65536", "6553", true},
        {"70000 stops at 7000", -1, -1, "70000", "7000", true},
        {"a sixth digit is refused", -1, -1, "655351", "65535", true},
        {"no minus sign", -1, -1, "-1", "1", false},
        {"no letters", -1, -1, "8a0", "80", true},
        {"a range of 1 to 1024", 1, 1024, "1", "1", true},
        {"past a range's top", 1, 1024, "1025", "102", true},
        {"more digits than a range's top", 1, 1024, "10240", "1024", true},
        {"below a range's bottom", 100, 200, "99", "99", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PortLineEdit edit;
        if (c.bottom >= 0)
            edit.setRange(c.bottom, c.top);
        // Real key events go through the field's key handling and validation; setText would put
        // the whole text in without that.
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(QString::fromLatin1(c.text), edit.text());
        EXPECT_EQ(c.acceptable, edit.hasAcceptableInput());
    }
    PortLineEdit edit;
    // The two ends are set one after the other here, each leaving the other as it was, to get the
    // same effect as one setRange call.
    edit.setBottom(5000);
    edit.setTop(6000);
    QTest::keyClicks(&edit, QStringLiteral("5500"));
    EXPECT_TRUE(edit.hasAcceptableInput());
    // The text is judged against the range of the moment: 5500 was acceptable under 6000 and stops
    // being so at a top of 5400, without a key being typed.
    edit.setTop(5400);
    EXPECT_FALSE(edit.hasAcceptableInput());

    // Typed before the digits: one that would take 8080 above the top never arrives.
    edit.setRange(10, 65535);
    edit.setText(QStringLiteral("8080"));
    // At the start of the text each digit becomes the leading one: 9 would make 98080, above
    // 65535, while 1 makes 18080, which fits.
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("9"));
    EXPECT_EQ(QStringLiteral("8080"), edit.text());
    QTest::keyClicks(&edit, QStringLiteral("1"));
    EXPECT_EQ(QStringLiteral("18080"), edit.text());
}

// What a page reads at OK: the text's number and whether the range holds it, for the texts
// typing lets through (under the bottom, empty) and those a page or a paste puts there.
TEST(PortLineEdit, TellsItsValueAndWhetherTheRangeHoldsIt)
{
    widgetTestApp();
    const struct
    {
        const char* name;
        int bottom;
        int top;
        const char* text;
        // An empty text and "8x" give 0, the same as a real "0", so a value of 0 does not tell
        // whether the field held a number at all.
        int value;
        // The answer follows the number, not the look of the text: " 80 " with its spaces reads as
        // 80 and is in range.
        bool inRange;
    } cases[] = {
        {"the bottom", 10, 65535, "10", 10, true},
        {"the top", 10, 65535, "65535", 65535, true},
        {"under the bottom", 10, 65535, "9", 9, false},
        {"zero", 10, 65535, "0", 0, false},
        {"empty", 10, 65535, "", 0, false},
        {"above the top, set by a page", 10, 65535, "70000", 70000, false},
        {"spaces around it", 10, 65535, " 80 ", 80, true},
        {"not a number", 10, 65535, "8x", 0, false},
        {"a device's range", 25, 2525, "587", 587, true},
        {"past a device's top", 25, 2525, "2526", 2526, false},
        {"zero in a range from zero", 0, 65535, "0", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PortLineEdit edit;
        edit.setRange(c.bottom, c.top);
        // QLineEdit does not hold setText to its validator, which is how 70000 and "8x" can get
        // into the field although typing would refuse them.
        edit.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(c.bottom, edit.bottom());
        EXPECT_EQ(c.top, edit.top());
        EXPECT_EQ(c.value, edit.value());
        EXPECT_EQ(c.inRange, edit.isInRange());
    }
}

// Fixed: a field the user cannot edit passed checkRange whatever it held, and a page sent its
// text: a port emptied and then disabled reached the device as 0. Such a field gives the value
// the device gave it for a text out of range; without one it is refused like an editable field.
TEST(PortLineEdit, ALockedFieldGivesTheDevicesValueForATextOutOfRange)
{
    widgetTestApp();
    // DISABLED and HIDDEN are the two ways a user can be kept from editing; the rows expect the
    // same outcome for both.
    enum Lock { EDITABLE, DISABLED, HIDDEN };
    const struct
    {
        const char* name;
        // With -1 setDeviceValue is not called, so the field has no number to fall back on and a
        // bad text is refused even when it is locked.
        int deviceValue; // -1: none given
        const char* text;
        Lock lock;
        bool passes;
        // What value() gives after the check. A locked field falls back to 8245 for an empty text
        // or for 5, but keeps its own 8080, because that one is in range.
        int value;
    } cases[] = {
        {"editable, emptied", 8245, "", EDITABLE, false, 0},
        {"editable, under the bottom", 8245, "5", EDITABLE, false, 5},
        {"disabled, emptied", 8245, "", DISABLED, true, 8245},
        {"disabled, under the bottom", 8245, "5", DISABLED, true, 8245},
        {"hidden, emptied", 8245, "", HIDDEN, true, 8245},
        {"disabled, a number in range", 8245, "8080", DISABLED, true, 8080},
        {"disabled, emptied, no device value", -1, "", DISABLED, false, 0},
        {"hidden, no device value", -1, "5", HIDDEN, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        auto* edit = new PortLineEdit(&page);
        // A child widget is not visible while its window is unshown, so the page is shown first;
        // after that just the HIDDEN rows leave the field out of sight.
        page.show();
        if (c.deviceValue >= 0) {
            // setDeviceValue also writes the number into the field, so the row's own text has to
            // be set after it, or it would be overwritten.
            edit->setDeviceValue(c.deviceValue);
            EXPECT_EQ(QString::number(c.deviceValue), edit->text());
        }
        edit->setText(QString::fromLatin1(c.text));
        edit->setEnabled(c.lock != DISABLED);
        edit->setHidden(c.lock == HIDDEN);
        int boxes = 0;
        // The handler has to be in place before checkRange is called, because a refusal opens a
        // modal dialog inside that call. The handler counts the dialog and rejects it so that the
        // call can return.
        if (!c.passes)
            whenModalShown([&boxes](QWidget* modal) {
                ++boxes;
                qobject_cast<QDialog*>(modal)->reject();
            });
        EXPECT_EQ(c.passes, edit->checkRange(QStringLiteral("Port"), &page));
        // A refusal tells the user once, and a check that passes opens no dialog.
        EXPECT_EQ(c.passes ? 0 : 1, boxes);
        EXPECT_EQ(c.value, edit->value());
        EXPECT_EQ(QString::fromLatin1(c.text), edit->text()) << "what the user left stays shown";
    }
}

// The limit counts UTF-8 bytes, not characters, and a character is never split. Three three-byte
// characters need 9 bytes; under a limit of 7 two of them go in (6 bytes) and the third is left
// out whole.
TEST(QluLineEdit, AByteLimitTakesWholeCharactersUpToIt)
{
    widgetTestApp();
    const QString han = QStringLiteral("\u95e8");          // three bytes
    const QString face = QStringLiteral("\U0001F600");     // four bytes, two UTF-16 units
    const struct
    {
        const char* name;
        // In UTF-8 bytes. "abc" and the four-byte face need 7, so a limit of 7 takes both and a
        // limit of 6 leaves the face out.
        int limit;
        QString held;  // already in the field
        int cursor;    // where the typing goes; -1: the end
        QString typed; // typed or pasted there
        QString text;
    } cases[] = {
        {"typing stops at the limit", 5, QString(), -1, QStringLiteral("abcdefg"), QStringLiteral("abcde")},
        {"a paste is cut to what fits", 6, QStringLiteral("ab"), -1, QString(300, QLatin1Char('x')),
         QStringLiteral("abxxxx")},
        {"a three-byte character that does not fit whole is left out", 5, QStringLiteral("abc"), -1, han,
         QStringLiteral("abc")},
        {"three-byte characters up to the limit", 7, QString(), -1, han + han + han, han + han},
        {"a surrogate pair goes whole or not at all", 6, QStringLiteral("abc"), -1, face, QStringLiteral("abc")},
        {"a surrogate pair that fits", 7, QStringLiteral("abc"), -1, face, QStringLiteral("abc") + face},
        {"typed in the middle, the text around it stays", 4, QStringLiteral("abcd"), 2, QStringLiteral("XY"),
         QStringLiteral("abcd")},
        {"room in the middle", 5, QStringLiteral("abcd"), 2, QStringLiteral("XY"), QStringLiteral("abXcd")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QluLineEdit edit;
        // The limit is set before the held text, so that text passes through it too; each held
        // text in the table fits its row's limit and arrives whole.
        edit.setMaxBytes(c.limit);
        edit.setText(c.held);
        edit.setCursorPosition(c.cursor < 0 ? edit.text().size() : c.cursor);
        // insert() hands over the whole string at once, as a paste does, so the field has to work
        // out how much of it fits. With "ab|cd" and a limit of 5 there is one byte of room: X goes
        // in, Y is dropped and "cd" stays.
        edit.insert(c.typed);
        EXPECT_EQ(c.text, edit.text());
        // Measures the bytes apart from the expected text, so a row with a wrong expectation
        // cannot hide a text over the limit.
        EXPECT_LE(edit.text().toUtf8().size(), c.limit);
    }
    // A text set from outside is cut the same way, and so is the one held when the limit comes.
    QluLineEdit edit;
    // "a" and two three-byte characters make 7 bytes; the first four hold "a" and one whole
    // character.
    edit.setMaxBytes(4);
    edit.setText(QStringLiteral("a") + han + han);
    EXPECT_EQ(QStringLiteral("a") + han, edit.text());
    // A limit of -1 lifts the restriction, so all 100 characters stay.
    edit.setMaxBytes(-1);
    edit.setText(QString(100, QLatin1Char('y')));
    EXPECT_EQ(100, edit.text().size());
    // A new limit is applied at once to the text already held: 100 one-byte characters become 60
    // without another setText.
    edit.setMaxBytes(60);
    EXPECT_EQ(60, edit.text().size());
    EXPECT_EQ(60, edit.maxBytes());
}

// A left click further than one page step from the value sets the value under the pointer, while a
// nearer click moves by one page as in a plain slider. The right button and a disabled slider
// leave the value at 50.
TEST(QluSlider, AClickMoreThanAPageStepAwayJumpsThere)
{
    widgetTestApp();
    const struct
    {
        const char* name;
        int x;
        Qt::MouseButton button;
        bool enabled;
        int expected;
    } cases[] = {
        // 0 to 100 over 200 pixels, page step 10, value 50.
        {"far right jumps", 180, Qt::LeftButton, true, 90},
        {"far left jumps", 20, Qt::LeftButton, true, 10},
        {"within a page step only pages", 116, Qt::LeftButton, true, 60},
        {"right button", 180, Qt::RightButton, true, 50},
        {"disabled", 180, Qt::LeftButton, false, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* slider = new QluSlider(Qt::Horizontal, &window);
        // With 200 pixels for 100 values, each pixel is half a value: x 180 means 90 and x 20
        // means 10. x 116 means 58, only 8 away from 50 and less than the page step, so the slider
        // pages to 60.
        slider->setGeometry(0, 0, 200, 24);
        slider->setRange(0, 100);
        slider->setPageStep(10);
        slider->setValue(50);
        slider->setEnabled(c.enabled);
        window.show();
        QTest::mouseClick(slider, c.button, Qt::NoModifier, QPoint(c.x, 12));
        EXPECT_EQ(c.expected, slider->value());
    }

    const struct
    {
        // x runs from 0 to the full width, and the share of the range is cut to a whole number:
        // 199 of 200 pixels over 0 to 10 is 9.95 and gives 9. With a negative minimum, 50 of 200
        // over -50 to 50 is 25 steps up, so -25.
        int minimum, maximum, x, width, expected;
    } values[] = {{0, 100, 100, 200, 50}, {0, 10, 199, 200, 9}, {-50, 50, 50, 200, -25}, {1, 8, 0, 130, 1},
                  {0, 100, 200, 200, 100}};
    for (const auto& v : values) {
        SCOPED_TRACE(v.x);
        EXPECT_EQ(v.expected, QluSlider::valueAt(v.minimum, v.maximum, v.x, v.width));
    }
}

namespace {

// A shown window with two panes side by side and the handle between them, for feeding mouse events
// straight to the handle. The window is the parent of the splitter and so deletes it, its panes
// and its handles.
struct SplitterFixture
{
    QWidget window;
    QluSplitter* splitter;
    QluSplitterHandle* handle;

    SplitterFixture()
    {
        splitter = new QluSplitter(Qt::Horizontal, &window);
        splitter->addWidget(new QWidget);
        splitter->addWidget(new QWidget);
        // 406 pixels hold two panes of 200 and 6 for the handle, so setSizes can give exactly what
        // it is asked for.
        splitter->setGeometry(0, 0, 406, 100);
        splitter->setSizes({200, 200});
        window.resize(406, 100);
        window.show();
        // Qt keeps a hidden handle 0 before the first pane, so the one between the two panes is
        // handle 1. The cast gives null if the splitter made a handle of another class.
        handle = qobject_cast<QluSplitterHandle*>(splitter->handle(1));
    }
    // x is counted from the handle's own left edge, not the splitter's, so the same x means
    // another place once the handle has moved. y 50 is half the splitter's height.
    void mouse(int type, int x, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        sendMouse(handle, type, QPoint(x, 50), button, buttons);
    }
};

} // namespace

TEST(QluSplitter, TellsWhenAMoveEnds)
{
    widgetTestApp();
    SplitterFixture f;
    ASSERT_NE(nullptr, f.handle);
    // The spy records signals from its creation on, so it is made before the first press.
    QSignalSpy finished(f.splitter, &QluSplitter::sig_moveFinished);

    // A plain drag: the sizes change when the button is released (no live resize).
    f.mouse(QEvent::MouseButtonPress, 2, Qt::LeftButton, Qt::LeftButton);
    // For a move Qt reports no button as the cause, just the buttons held during it; a press or
    // release names the one that changed.
    f.mouse(QEvent::MouseMove, -50, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(200, f.splitter->sizes().first());
    EXPECT_EQ(0, finished.count());
    f.mouse(QEvent::MouseButtonRelease, -50, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(1, finished.count());
    // The pointer went from 2 to -50 on the handle, 52 pixels to the left, so the first pane
    // shrinks from 200 to 148.
    EXPECT_EQ(148, f.splitter->sizes().first());

    // A right click during a drag ends it where the pointer is.
    const int before = f.splitter->sizes().first();
    f.mouse(QEvent::MouseButtonPress, 2, Qt::LeftButton, Qt::LeftButton);
    f.mouse(QEvent::MouseMove, 62, Qt::NoButton, Qt::LeftButton);
    // The left button is still down here and no release of it follows; the right press alone has
    // to finish the move and send the second signal.
    f.mouse(QEvent::MouseButtonPress, 62, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(2, finished.count());
    // From 2 to 62 is 60 pixels to the right, added to the 148 the first drag left, which makes
    // 208.
    EXPECT_EQ(before + 60, f.splitter->sizes().first());
    EXPECT_FALSE(f.handle->isLeftButtonHeld());

    // After that, moves are not followed.
    const int after = f.splitter->sizes().first();
    // The event still says the left button is held, so it is the handle's own record of the press,
    // cleared by the right click, that keeps the pane still.
    f.mouse(QEvent::MouseMove, 100, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(after, f.splitter->sizes().first());
}

// A move can arrive with the left button down although the press happened elsewhere. The handle
// goes by a press it received itself, so no pane changes size and no end of move is reported.
TEST(QluSplitter, AMoveWithoutALeftPressOnTheHandleMovesNothing)
{
    widgetTestApp();
    SplitterFixture f;
    QSignalSpy finished(f.splitter, &QluSplitter::sig_moveFinished);
    f.mouse(QEvent::MouseMove, 60, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(f.handle->isLeftButtonHeld());
    EXPECT_EQ(200, f.splitter->sizes().first());
    EXPECT_EQ(0, finished.count());
}

// A tool strip with room shows every button's whole text; one too narrow for all of them
// shortens texts with an ellipsis and shows them whole as tooltips (a tooltip of the button's
// own stays).
TEST(CustomButton, AStripTooNarrowShortensTextsAndShowsThemWholeAsTooltips)
{
    widgetTestApp();
    // Placed in its window as the pages place their strips: not held to its layout's minimum.
    QWidget window;
    auto* strip = new QWidget(&window);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(6, 2, 6, 2);
    QList<CustomButton*> buttons;
    for (const char* text : {"Create an Account", "Set Account Permissions",
                             "Restore the Default Permissions", "Clear the Account Permissions"}) {
        buttons << new CustomButton(QString::fromLatin1(text), strip);
        buttons.back()->setIcon(QIcon(QStringLiteral(":/skin/btn_change.png")));
        layout->addWidget(buttons.back());
    }
    layout->addStretch();
    // One button gets a tooltip of its own, to show that the whole text does not replace it when
    // the button is cut.
    buttons.back()->setToolTip(QStringLiteral("own tooltip"));
    window.resize(1300, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    // Asks a button for its tooltip by sending the help event directly, with no wait for the
    // pointer to rest. Qt events start out accepted and a widget with nothing to show ignores the
    // request, so the tooltip text is read only if the event is still accepted; otherwise the
    // result is empty.
    auto tooltipOf = [](CustomButton* button) {
        QToolTip::hideText();
        const QPoint at = button->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &help);
        return help.isAccepted() ? QToolTip::text().toStdString() : std::string();
    };

    strip->setGeometry(0, 0, 1200, 33);
    // Layout requests are posted events; handling them here makes sure the buttons have their
    // final widths before their texts are read.
    QCoreApplication::processEvents();
    for (CustomButton* button : buttons) {
        EXPECT_EQ(button->text(), button->shownText());
        // The last button is skipped because its own tooltip appears whether or not its text is
        // cut.
        if (button != buttons.back()) {
            EXPECT_EQ("", tooltipOf(button)) << button->text().toStdString();
        }
    }

    strip->setGeometry(0, 0, 560, 33);
    QCoreApplication::processEvents();
    int cut = 0;
    for (CustomButton* button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        const QString shown = button->shownText();
        if (shown == button->text())
            continue;
        ++cut;
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        // What stands before the ellipsis has to be the beginning of the full text, so the cut is
        // at the end and not in the middle.
        EXPECT_TRUE(button->text().startsWith(shown.left(shown.size() - 1)));
        EXPECT_EQ(button == buttons.back() ? std::string("own tooltip") : button->text().toStdString(),
                  tooltipOf(button));
    }
    // Which texts are cut depends on the width of the font, so the loop checks whichever are; this
    // count keeps the test from passing when none or just one was cut.
    EXPECT_GE(cut, 2);
    QToolTip::hideText();
}

// An elided label shows its whole text as its tooltip while it is shortened, unless it has a
// tooltip of its own.
TEST(ElidedLabel, AShortenedTextIsShownWholeAsTooltip)
{
    widgetTestApp();
    const struct
    {
        const char* text;
        const char* own;     // the label's own tooltip, if any
        const char* tooltip; // null: none
    } cases[] = {
        {"Monday", nullptr, nullptr},
        {"A text far longer than the label", nullptr, "A text far longer than the label"},
        {"A text far longer than the label", "own tooltip", "own tooltip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ElidedLabel label;
        label.setText(QString::fromLatin1(c.text));
        if (c.own)
            label.setToolTip(QString::fromLatin1(c.own));
        // 90 pixels are enough for "Monday" but not for the long text, so the first row gets no
        // tooltip and the second gets the full text.
        label.resize(90, 30);
        label.show();
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), label.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&label, &help);
        // The label leaves the event ignored when it has no tooltip to show, which is what a null
        // in the table expects.
        EXPECT_EQ(c.tooltip != nullptr, help.isAccepted());
        if (c.tooltip) {
            EXPECT_EQ(std::string(c.tooltip), QToolTip::text().toStdString());
        }
    }
    QToolTip::hideText();
}

// Each row plays a list of events on a new button and looks at the result once, at the end. Hover
// and pressed do not show together: a press replaces the hover look, and the release does not
// bring it back while the mouse stays.
TEST(CustomButton, LookFollowsTheMouseAndTheFocus)
{
    widgetTestApp();
    enum Step
    {
        Enter,
        Leave,
        Press,
        Release,
        FocusOut,
    };
    const struct
    {
        const char* name;
        bool enabled;
        std::vector<Step> steps;
        bool hover;
        bool pressed;
    } cases[] = {
        {"mouse over", true, {Enter}, true, false},
        {"mouse gone", true, {Enter, Leave}, false, false},
        {"pressed", true, {Enter, Press}, false, true},
        {"a click keeps the pressed look", true, {Enter, Press, Release}, false, true},
        {"until the mouse leaves", true, {Enter, Press, Release, Leave}, false, false},
        {"or the focus goes", true, {Enter, Press, Release, FocusOut}, false, false},
        {"disabled ignores the mouse", false, {Enter}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* button = new CustomButton(QStringLiteral("Add"), &window);
        button->setGeometry(0, 0, 120, 28);
        // Qt still delivers Enter to a disabled widget, so the button itself has to keep its plain
        // look.
        button->setEnabled(c.enabled);
        window.show();
        for (Step s : c.steps) {
            switch (s) {
            case Enter: {
                // sendEvent handles the event before it returns and does not take ownership, so an
                // event on the stack is enough.
                QEvent e(QEvent::Enter);
                QApplication::sendEvent(button, &e);
                break;
            }
            case Leave: {
                QEvent e(QEvent::Leave);
                QApplication::sendEvent(button, &e);
                break;
            }
            case Press:
                sendMouse(button, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
                break;
            case Release:
                // On a release the held buttons no longer include the one let go, hence NoButton
                // as the last argument.
                sendMouse(button, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
                break;
            case FocusOut: {
                // Sending the event runs the button's reaction to losing the focus without moving
                // the real keyboard focus.
                QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(button, &e);
                break;
            }
            }
        }
        EXPECT_EQ(c.hover, button->isHoverLook());
        EXPECT_EQ(c.pressed, button->isPressedLook());
    }
}

TEST(FocusFreePainting, AFocusedControlLooksLikeAnUnfocusedOne)
{
    widgetTestApp();
    QWidget window;
    auto* button = new QluButton(QStringLiteral("Apply"), &window);
    button->setGeometry(10, 10, 100, 30);
    auto* box = new QluCheckBox(QStringLiteral("Record"), &window);
    box->setGeometry(10, 50, 120, 24);
    window.resize(200, 100);
    window.show();
    // hasFocus() is true only for a widget in the active window, so the window has to be activated
    // before the focus is tested.
    QApplication::setActiveWindow(&window);
    for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(box)}) {
        SCOPED_TRACE(w->metaObject()->className());
        // Makes sure the first picture shows the control without focus, whatever the window gave
        // it when it was activated.
        w->clearFocus();
        const QImage unfocused = w->grab().toImage();
        // Focus given as by the Tab key, the case in which many styles draw a focus frame; a frame
        // would make the two pictures differ.
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitFor([w] { return w->hasFocus(); }));
        EXPECT_EQ(unfocused, w->grab().toImage());
    }
}

TEST(SkinEditBackground, DrawsTheEnabledOrDisabledSlices)
{
    widgetTestApp();
    const QImage left(QStringLiteral(":/skin/edit_uniline_left.png"));
    const QImage leftDisabled(QStringLiteral(":/skin/edit_uniline_dis_left.png"));
    const QImage right(QStringLiteral(":/skin/edit_uniline_right.png"));
    const QImage rightDisabled(QStringLiteral(":/skin/edit_uniline_dis_right.png"));
    // The enabled and disabled images must differ at the sampled pixel, or the comparison below
    // would pass whichever one was drawn.
    ASSERT_NE(left.pixel(10, 13), leftDisabled.pixel(10, 13));
    const struct
    {
        const char* name;
        int width;
        bool enabled;
    } cases[] = {{"enabled", 180, true}, {"disabled", 180, false}, {"narrower than the caps", 60, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* edit = new QluLineEdit(&window);
        edit->setGeometry(0, 0, c.width, 26);
        edit->setEnabled(c.enabled);
        window.show();
        const QImage drawn = edit->grab().toImage();
        // Pixel 10 belongs to the left cap even in the narrow field. Column 40 of the right image
        // showing 4 pixels before the end fits a 44-pixel cap set flush right: 180 - 44 + 40 =
        // 176. At a width of 60 it begins at 16, still to the right of 10.
        EXPECT_EQ((c.enabled ? left : leftDisabled).pixel(10, 13), drawn.pixel(10, 13));
        // The right cap ends the field, over the left one when the field is narrow.
        EXPECT_EQ((c.enabled ? right : rightDisabled).pixel(40, 13), drawn.pixel(c.width - 4, 13));
    }
}

TEST(SkinnedPopUps, ComboAndDateEditPopUpsAreFramelessAndTheCalendarTakesNoFocus)
{
    widgetTestApp();
    // The drop-down is made when it first opens: a plain list (also when view() was asked for
    // before, which gives Qt's own list until then), or the view a subclass set.
    const struct
    {
        const char* name;
        bool viewAskedEarly;
        bool treeSubclass;
        // The exact class name is compared, so a class derived from QListView, such as the one Qt
        // uses for its own drop-down, does not count as a match.
        const char* viewClass;
    } cases[] = {
        {"opened at once", false, false, "QListView"},
        {"view asked for before the first opening", true, false, "QListView"},
        {"tree combo box", false, true, "QTreeView"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        QluComboBox* combo =
            c.treeSubclass ? new QluComboBoxTree(&window) : new QluComboBox(&window);
        for (const char* text : {"one", "two"}) {
            // The tree combo box is filled through its item model, which takes ownership of each
            // appended item; the plain one takes texts directly.
            if (c.treeSubclass)
                static_cast<QluComboBoxTree*>(combo)->model()->appendRow(
                    new QStandardItem(QString::fromLatin1(text)));
            else
                combo->addItem(QString::fromLatin1(text));
        }
        window.show();
        if (c.viewAskedEarly)
            combo->view();
        combo->showPopup();
        EXPECT_STREQ(c.viewClass, combo->view()->metaObject()->className());
        QWidget* container = combo->view()->window();
        // The drop-down has to sit in a top-level window of its own; otherwise the checks on the
        // flags below would look at the test window.
        ASSERT_NE(container, &window);
        EXPECT_TRUE(container->isVisible());
        EXPECT_TRUE(container->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(container->testAttribute(Qt::WA_TranslucentBackground));
        EXPECT_EQ(Qt::NoContextMenu, combo->contextMenuPolicy());
        // A pick in the drop-down still reaches the combo box.
        const QModelIndex last = combo->model()->index(combo->count() - 1, 0);
        // The last of the two entries is row 1, not the row 0 a newly filled combo box starts
        // with, so the pick shows in currentIndex.
        combo->view()->setCurrentIndex(last);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        EXPECT_TRUE(waitFor([&] { return !container->isVisible(); }));
        EXPECT_EQ(combo->count() - 1, combo->currentIndex());
    }

    QWidget window;
    auto* edit = new QluDateTimeEdit(&window);
    edit->setGeometry(10, 10, 200, 26);
    window.show();
    EXPECT_TRUE(edit->calendarPopup());
    // The calendar opens on a press of the drop-down arrow, at the right end.
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier,
                      QPoint(edit->width() - 10, edit->height() / 2));
    // calendarWidget() creates the calendar on demand, so getting one proves nothing about the
    // press; that it becomes visible does.
    QCalendarWidget* calendar = edit->calendarWidget();
    ASSERT_NE(nullptr, calendar);
    EXPECT_TRUE(waitFor([&] { return calendar->isVisible(); }));
    // The parts of the calendar are found by the object names Qt gives them internally; the
    // assertions stop the test if a name no longer matches.
    auto* grid = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(Qt::NoFocus, grid->focusPolicy());
    auto* year = calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    ASSERT_NE(nullptr, year);
    EXPECT_EQ(Qt::NoContextMenu, year->contextMenuPolicy());
    const QList<QMenu*> menus = calendar->findChildren<QMenu*>();
    // Without at least one menu the loop below would check nothing and still pass.
    ASSERT_FALSE(menus.isEmpty());
    for (QMenu* menu : menus)
        EXPECT_TRUE(menu->windowFlags() & Qt::FramelessWindowHint);
}

// Qt puts a typed digit beside the ones of a full section and refuses the result: after a
// click, digits replace the section under the pointer instead.
TEST(TimeEdits, DigitsTypedAfterAClickReplaceTheSectionUnderThePointer)
{
    widgetTestApp();
    QluDateTimeEdit dateTime;
    dateTime.setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    dateTime.setDateTime(QDateTime(QDate(2021, 3, 4), QTime(0, 0, 0)));
    QluDateTimeEdit section(QTime(8, 0));
    section.setDisplayFormat(QStringLiteral("HH:mm"));
    QluTimeEdit time;
    time.setDisplayFormat(QStringLiteral("hh:mm:ss"));
    time.setTime(QTime(8, 0, 0));
    const struct
    {
        const char* name;
        // The three date-time rows share one edit and build on each other: the hour 17 typed in
        // the first is still there in the second and third, so their order matters.
        QDateTimeEdit* edit;
        // In "2021-03-04 00:00:00" position 12 lies between the two hour digits, 8 is where the
        // day begins and 19 is the end of the text, which still counts as the seconds.
        int position; // the click, before this character
        const char* typed;
        const char* text;
    } cases[] = {
        {"date-time, hour", &dateTime, 12, "17", "2021-03-04 17:00:00"},
        {"date-time, day", &dateTime, 8, "09", "2021-03-09 17:00:00"},
        {"date-time, seconds, after the last digit", &dateTime, 19, "45", "2021-03-09 17:00:45"},
        {"schedule time, minutes", &section, 4, "30", "08:30"},
        {"time, hour", &time, 0, "21", "21:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit->resize(200, 30);
        c.edit->show();
        QApplication::setActiveWindow(c.edit);
        QLineEdit* text = c.edit->findChild<QLineEdit*>();
        // The cursor is moved to the wanted character just to read where it is drawn, then put
        // back to 0, so that the click alone has to choose the section.
        text->setCursorPosition(c.position);
        const QPoint at = text->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        text->setCursorPosition(0);
        QTest::mouseClick(text, Qt::LeftButton, {}, at);
        // The inner line edit may pass its focus on to the edit around it, so the keys go to
        // whichever widget has the focus after the click, as from a real keyboard.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        EXPECT_EQ(std::string(c.text), c.edit->text().toStdString());
        c.edit->hide();
    }
}
