// The video tool bar: exclusive groups selected at the press before the click is reported,
// setDefault, ids, the places of buttons, spacers and foreign widgets, and the looks of
// grouped and ungrouped buttons through hover and enable changes.
#include "WidgetTestSupport.h"

#include "widgets/MyToolbarButton.h"
#include "widgets/ToolbarButton.h"
#include "widgets/VideoToolbar.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Tests the tool bar through strings that sum up its state: selection() gives one digit per
// button, and look() names the picture frame that a button's style sheet cuts out. The numbers
// here are the ids passed to addItem() and looked up with itemAt(). Bar puts seven buttons into a
// shown window, in two exclusive groups with two ungrouped buttons between them. Tests then press,
// set defaults, or send hover and enable changes, and compare the strings; layout and
// MyToolbarButton are tested in windows of their own.
enum Id
{
    Split1 = 1,
    Split4,
    Split9,
    CloseAll,
    Play,
    Record,
    Snapshot,
};

// The one-frame look a button shows, from its style sheet.
QString look(const ToolbarButton* b)
{
    const QString sheet = b->styleSheet();
    // A sheet with several rules leaves the choice of frame to Qt's own states, so it has no
    // single look to name and is sorted out first.
    if (sheet.count(QLatin1String("border-image")) > 1)
        return QStringLiteral("four rules");
    // The four numbers are the top, right, bottom and left cuts. Right and left add up to 129 in
    // each row, three frames of 43 pixels, which leaves one frame: normal cuts 86 from the left
    // and shows the third, hover the first, selected the second, disabled the fourth.
    const struct
    {
        const char* cuts;
        const char* name;
    } looks[] = {{") 0 43 0 86", "normal"}, {") 0 129 0 0", "hover"}, {") 0 86 0 43", "selected"}, {") 0 0 0 129", "disabled"}};
    for (const auto& l : looks)
        if (sheet.contains(QLatin1String(l.cuts)))
            return QLatin1String(l.name);
    // An unknown look returns the whole sheet, so a failed comparison prints what the button
    // really had.
    return sheet;
}

struct Bar
{
    QWidget window;
    VideoToolbar* bar;
    ToolbarButton* s1;
    ToolbarButton* s4;
    ToolbarButton* s9;
    ToolbarButton* closeAll;
    ToolbarButton* play;
    ToolbarButton* record;
    ToolbarButton* snapshot;

    Bar()
    {
        bar = new VideoToolbar(&window);
        // After the picture come the id, the group and the value. Group 0 means ungrouped; buttons
        // that share any other group number exclude each other.
        s1 = bar->addItem(QStringLiteral(":/skin/1-1.png"), Split1, 1, 1);
        s4 = bar->addItem(QStringLiteral(":/skin/1-4.png"), Split4, 1, 4);
        s9 = bar->addItem(QStringLiteral(":/skin/1-9.png"), Split9, 1, 9);
        closeAll = bar->addItem(QStringLiteral(":/skin/closeAll.png"), CloseAll, 0, 0);
        play = bar->addItem(QStringLiteral(":/skin/other-frame.png"), Play, 0, 0);
        // A second group of its own.
        record = bar->addItem(QStringLiteral(":/skin/1-16.png"), Record, 2, 0);
        snapshot = bar->addItem(QStringLiteral(":/skin/1-25.png"), Snapshot, 2, 0);
        bar->setGeometry(0, 0, 600, 40);
        window.resize(600, 40);
        window.show();
    }

    // The digits follow the order of adding: "0010010" means that s9 and record are selected, one
    // in each group.
    QString selection() const
    {
        QString s;
        for (ToolbarButton* b : bar->ItemAll())
            s += b->isSelected() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
};

} // namespace

TEST(VideoToolbar, APressSelectsInItsGroupBeforeTheClickIsReported)
{
    widgetTestApp();
    Bar b;
    b.bar->setDefault(b.s9);
    b.bar->setDefault(b.record);
    EXPECT_EQ(QStringLiteral("0010010"), b.selection());

    QStringList atClick;
    QList<ToolbarButton*> clicked;
    // The state is recorded inside the signal. Read after mouseClick() it would not show whether
    // the selection came before the report.
    QObject::connect(b.bar, &VideoToolbar::sig_clicked, b.bar, [&](ToolbarButton* button) {
        clicked << button;
        atClick << b.selection() + QLatin1Char(' ') + look(b.s4) + QLatin1Char(' ') + look(b.s9);
    });
    QTest::mouseClick(b.s4, Qt::LeftButton);
    // Stops the test here if nothing was reported, since first() must not be called on an empty
    // list.
    ASSERT_EQ(1, clicked.size());
    EXPECT_EQ(b.s4, clicked.first());
    EXPECT_EQ(4, clicked.first()->value());
    EXPECT_EQ(QStringLiteral("0100010 selected normal"), atClick.first()) << "the other group keeps its choice";

    // Ungrouped buttons change no selection.
    QTest::mouseClick(b.closeAll, Qt::LeftButton);
    QTest::mouseClick(b.play, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("0100010"), b.selection());
    // The two ungrouped clicks are still reported, which makes three with the first one.
    EXPECT_EQ(3, clicked.size());
    EXPECT_EQ(b.play, clicked.last());

    // The other group.
    QTest::mouseClick(b.snapshot, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("0100001"), b.selection());
}

TEST(VideoToolbar, SetDefaultSelectsOrClearsSilently)
{
    widgetTestApp();
    Bar b;
    // Set up before the first setDefault(), so that a click signal from any of the calls below
    // would be counted.
    QSignalSpy clicked(b.bar, &VideoToolbar::sig_clicked);
    b.bar->setDefault(b.s1);
    b.bar->setDefault(b.snapshot);
    EXPECT_EQ(QStringLiteral("1000001"), b.selection());
    EXPECT_EQ(QStringLiteral("selected"), look(b.s1));
    b.bar->setDefault(b.closeAll); // ungrouped: nothing
    EXPECT_EQ(QStringLiteral("1000001"), b.selection());
    // A null button clears the selection in both groups, not just in one.
    b.bar->setDefault(nullptr);
    EXPECT_EQ(QStringLiteral("0000000"), b.selection());
    EXPECT_EQ(QStringLiteral("normal"), look(b.s1));
    EXPECT_EQ(QStringLiteral("normal"), look(b.snapshot));
    EXPECT_EQ(0, clicked.count());
}

TEST(VideoToolbar, FindsButtonsByTheFirstMatchingId)
{
    widgetTestApp();
    Bar b;
    EXPECT_EQ(b.s9, b.bar->itemAt(Split9));
    EXPECT_EQ(nullptr, b.bar->itemAt(99));
    // Reuses an id on purpose: the lookup keeps returning the older button, while the new one is
    // still added at the end as the eighth.
    ToolbarButton* again = b.bar->addItem(QStringLiteral(":/skin/1-36.png"), Split9, 1, 36);
    EXPECT_EQ(b.s9, b.bar->itemAt(Split9));
    EXPECT_EQ(8, b.bar->ItemAll().size());
    EXPECT_EQ(again, b.bar->ItemAll().last());
}

TEST(VideoToolbar, LaysItemsFromLeftToRight)
{
    widgetTestApp();
    QWidget window;
    auto* bar = new VideoToolbar(&window);
    EXPECT_EQ(40, bar->minimumHeight());
    EXPECT_EQ(40, bar->maximumHeight());
    ToolbarButton* first = bar->addItem(QStringLiteral(":/skin/1-1.png"), 1, 1, 1);
    bar->addSpacer(100);
    ToolbarButton* afterGap = bar->addItem(QStringLiteral(":/skin/1-4.png"), 2, 1, 4);
    auto* slider = new QWidget;
    // This overload takes a width and a widget. The slider was made without a parent, and the bar
    // takes it over.
    bar->addItem(250, slider);
    ToolbarButton* last = bar->addItem(QStringLiteral(":/skin/closeAll.png"), 3, 0, 0);
    window.show();
    // Each x is the sum of the widths before it: 43 + 100 = 143, 143 + 43 = 186, 186 + 250 = 436.
    // A y of 2 centres the 36 pixel items in the 40 pixel bar.
    EXPECT_EQ(QRect(0, 2, 43, 36), first->geometry());
    EXPECT_EQ(QRect(143, 2, 43, 36), afterGap->geometry());
    EXPECT_EQ(bar, slider->parentWidget());
    EXPECT_EQ(QRect(186, 2, 250, 36), slider->geometry());
    EXPECT_TRUE(slider->isVisible());
    EXPECT_EQ(QRect(436, 2, 43, 36), last->geometry());
    EXPECT_EQ(3, bar->ItemAll().size()) << "spacers and widgets are not buttons";
    EXPECT_EQ(QSize(43, 36), last->size());
}

TEST(ToolbarButton, LooksFollowHoverSelectionAndEnabling)
{
    widgetTestApp();
    Bar b;
    // Sending the events directly keeps the result independent of where the real pointer is.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    auto send = [](QWidget* w, QEvent& e) { QApplication::sendEvent(w, &e); };

    // Ungrouped: the four-rule sheet until the mouse first comes by, then hover and normal.
    EXPECT_EQ(QStringLiteral("four rules"), look(b.play));
    // From the first enter on, the button sets a one-frame sheet itself and does not go back to
    // the four rules on leave.
    send(b.play, enter);
    EXPECT_EQ(QStringLiteral("hover"), look(b.play));
    send(b.play, leave);
    EXPECT_EQ(QStringLiteral("normal"), look(b.play));
    b.play->setSelect(true);
    EXPECT_FALSE(b.play->isSelected()) << "ungrouped buttons are never selected";

    // Grouped and selected: hover changes nothing.
    EXPECT_EQ(QStringLiteral("normal"), look(b.s4));
    b.bar->setDefault(b.s4);
    send(b.s4, enter);
    EXPECT_EQ(QStringLiteral("selected"), look(b.s4));
    send(b.s4, leave);
    EXPECT_EQ(QStringLiteral("selected"), look(b.s4));
    send(b.s1, enter);
    EXPECT_EQ(QStringLiteral("hover"), look(b.s1));

    // Disabled: no hover; re-enabled: normal although still selected, and a leave keeps it so.
    b.s4->setEnabled(false);
    EXPECT_EQ(QStringLiteral("disabled"), look(b.s4));
    send(b.s4, enter);
    EXPECT_EQ(QStringLiteral("disabled"), look(b.s4));
    // Look and selection are separate states: enabling resets the picture to normal but leaves the
    // selected flag set, and the leave event does not bring the selected picture back.
    b.s4->setEnabled(true);
    EXPECT_EQ(QStringLiteral("normal"), look(b.s4));
    EXPECT_TRUE(b.s4->isSelected());
    send(b.s4, leave);
    EXPECT_EQ(QStringLiteral("normal"), look(b.s4));

    // Selected while disabled shows selected; deselected while disabled shows disabled.
    b.s9->setEnabled(false);
    // The last setSelect() decides the look even on a disabled button; clearing it falls back to
    // the disabled frame, not to the normal one.
    b.s9->setSelect(true);
    EXPECT_EQ(QStringLiteral("selected"), look(b.s9));
    b.s9->setSelect(false);
    EXPECT_EQ(QStringLiteral("disabled"), look(b.s9));
}

TEST(MyToolbarButton, IsASmallFourFrameButton)
{
    widgetTestApp();
    // Created before the button, so that messages about its style sheet are already being
    // collected while it is built and shown.
    MessageLog log;
    QWidget window;
    auto* b = new MyToolbarButton(QStringLiteral(":/skin/Btn_Audio_Talkback.png"), &window);
    window.show();
    EXPECT_EQ(QSize(24, 24), b->size());
    // One rule for each of the four frames, so this button keeps the full sheet instead of a
    // single look.
    EXPECT_EQ(4, b->styleSheet().count(QLatin1String("border-image")));
    EXPECT_TRUE(log.styleProblems().isEmpty()) << log.styleProblems().join(QLatin1Char('\n')).toStdString();
}
