// The short-cut strip (one selected button and page at a time, the corner pieces, hover looks,
// page sizes) and the split chooser (its sizes, one choice per click, closing).
#include "WidgetTestSupport.h"

#include "widgets/QluButton.h"
#include "widgets/ShortCutButton.h"
#include "widgets/ShortCutWnd.h"
#include "widgets/VideoGridSelectBox.h"
#include "widgets/VideoGridSelectButton.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the strip and the split chooser by geometry, visibility and look, with events sent
// straight to the widgets. Strip builds a shown window with three items and turns its state into
// short values, an index and a string of digits, that tests compare after each selectItem() or
// click. Its constructor leaves the last item selected, so tests that need another start select it
// first. The chooser tests build their own box, open it with popup() and wait until it is visible
// before they measure or click.
struct Strip
{
    ShortCutWnd wnd;
    // Created without a parent; the strip becomes their parent, so they are deleted with it and
    // not here.
    QWidget* pages[3];
    QList<ShortCutButton*> buttons;

    Strip()
    {
        const char* icons[] = {":/skin/right_monitor_spot.png", ":/skin/right_dev.png", ":/skin/right_system.png"};
        const char* texts[] = {"Monitor point rights", "Device rights", "System rights"};
        // The last argument is a fixed page width; 0 lets the page follow the strip. Only the
        // third page has one.
        for (int i = 0; i < 3; ++i) {
            pages[i] = new QWidget;
            wnd.addItem(QLatin1String(icons[i]), QLatin1String(texts[i]), pages[i], i == 2 ? 305 : 0);
        }
        // Collected after all items are added, because the list is a snapshot. Tests use the
        // position in it as the item's index.
        buttons = wnd.findChildren<ShortCutButton*>();
        wnd.resize(900, 600);
        // Without this, isVisible() would be false for every page and corner, whatever is
        // selected.
        wnd.show();
    }

    // Gives -1 if no button is selected; if several were, the last in the list would win.
    int selected() const
    {
        int n = -1;
        for (ShortCutButton* b : buttons)
            if (b->isSelected())
                n = b->index();
        return n;
    }

    // One digit per page in the order added: "001" means that only the third is visible, so two
    // pages shown at once would be noticed.
    QString shownPages() const
    {
        QString s;
        for (QWidget* p : pages)
            s += p->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    // The two corner labels of a button: children of the strip that sit at its right end.
    QList<QLabel*> corners(ShortCutButton* b) const
    {
        QList<QLabel*> out;
        for (QLabel* l : wnd.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            // With a width of 211 the labels lie at x = 200. The button at y = 31 has its upper
            // piece at 31 - 12 = 19 and its lower one at 31 + 30 = 61. The neighbours' pieces lie
            // at other heights, so each label matches one button only.
            if (l->objectName().startsWith(QLatin1String("shortCut")) && l->objectName().endsWith(QLatin1String("Corner")) && l->x() == b->width() - 11 &&
                (l->y() == b->y() - 12 || l->y() == b->y() + b->height()))
                out << l;
        }
        return out;
    }

    static QString look(ShortCutButton* b)
    {
        return b->findChild<QluButton*>()->property("look").toString();
    }
};

} // namespace

TEST(ShortCutWnd, OneItemIsSelectedAndShownAtATime)
{
    widgetTestApp();
    Strip s;
    ASSERT_EQ(3, s.buttons.size());
    EXPECT_EQ(2, s.selected()) << "the last one added";
    EXPECT_EQ(QStringLiteral("001"), s.shownPages());

    EXPECT_TRUE(s.wnd.selectItem(0));
    EXPECT_EQ(0, s.selected());
    EXPECT_EQ(QStringLiteral("100"), s.shownPages());
    // The values just outside the valid range 0 to 2; a refused index must leave both selection
    // and page alone.
    for (int bad : {-1, 3}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(s.wnd.selectItem(bad));
        EXPECT_EQ(0, s.selected());
        EXPECT_EQ(QStringLiteral("100"), s.shownPages());
    }

    // A click on a button selects it.
    QluButton* second = s.buttons[1]->findChild<QluButton*>();
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    EXPECT_EQ(1, s.selected());
    EXPECT_EQ(QStringLiteral("010"), s.shownPages());
    EXPECT_EQ(QStringLiteral("normal"), Strip::look(s.buttons[0]));
    EXPECT_EQ(QStringLiteral("selected"), Strip::look(s.buttons[1]));
}

TEST(ShortCutWnd, TheSelectedButtonWidensAndShowsItsCorners)
{
    widgetTestApp();
    Strip s;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        s.wnd.selectItem(i);
        // Every button is checked after each selection, so one that fails to shrink back or hide
        // its corners is caught as well.
        for (ShortCutButton* b : s.buttons) {
            EXPECT_EQ(QRect(0, 1 + 30 * b->index(), 211, 30), b->geometry());
            const bool selected = b->index() == i;
            // Only the inner button changes width; the outer one keeps its 211 pixels in either
            // state.
            EXPECT_EQ(selected ? 211 : 200, b->findChild<QluButton*>()->width());
            const QList<QLabel*> corners = s.corners(b);
            // Both labels exist at all times and are merely hidden, so existence and visibility
            // are counted separately.
            ASSERT_EQ(2, corners.size());
            int shown = 0;
            for (QLabel* c : corners)
                shown += c->isVisible() ? 1 : 0;
            // The first button never shows its upper piece.
            EXPECT_EQ(selected ? (b->index() == 0 ? 1 : 2) : 0, shown);
        }
    }
}

TEST(ShortCutWnd, HoverChangesOnlyUnselectedButtons)
{
    widgetTestApp();
    Strip s;
    s.wnd.selectItem(1);
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    // The event goes to the outer ShortCutButton, while the look is read from the QluButton inside
    // it.
    QApplication::sendEvent(s.buttons[1], &enter);
    EXPECT_EQ(QStringLiteral("selected"), Strip::look(s.buttons[1]));
    QApplication::sendEvent(s.buttons[1], &leave);
    EXPECT_EQ(QStringLiteral("selected"), Strip::look(s.buttons[1]));

    QApplication::sendEvent(s.buttons[2], &enter);
    EXPECT_EQ(QStringLiteral("hover"), Strip::look(s.buttons[2]));
    QApplication::sendEvent(s.buttons[2], &leave);
    EXPECT_EQ(QStringLiteral("normal"), Strip::look(s.buttons[2]));
}

TEST(ShortCutWnd, PagesFollowTheStripUnlessGivenAFixedSize)
{
    widgetTestApp();
    Strip s;
    for (QSize size : {QSize(900, 600), QSize(1200, 700)}) {
        SCOPED_TRACE(size.width());
        s.wnd.resize(size);
        for (int i = 0; i < 3; ++i) {
            s.wnd.selectItem(i);
            // At 900 x 600 the first two pages are 540 x 470, at 1200 x 700 they are 840 x 570.
            // The third stays 305 wide, but its height follows the strip like the others.
            const int w = i == 2 ? 305 : size.width() - 360;
            EXPECT_EQ(QRect(310, 50, w, size.height() - 130), s.pages[i]->geometry());
            EXPECT_EQ(&s.wnd, s.pages[i]->parentWidget());
        }
    }
}

TEST(VideoGridSelectBox, GrowsByRowsOfColumns)
{
    widgetTestApp();
    // The width is 4 + 43 for each column in use and the height 10 + 36 for each row. Five buttons
    // in four columns need two rows: 4 + 172 = 176 by 10 + 72 = 82. Fewer buttons than columns
    // narrow the box, and 0 columns count as 1.
    const struct
    {
        int columns;
        int buttons;
        QSize size;
    } cases[] = {
        {4, 1, {47, 46}}, {4, 3, {133, 46}}, {4, 4, {176, 46}}, {4, 5, {176, 82}}, {4, 8, {176, 82}},
        {4, 9, {176, 118}}, {1, 2, {47, 82}}, {0, 2, {47, 82}},
    };
    const int splits[] = {8, 10, 17, 21, 33, 49, 64, 100, 4};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns, " + std::to_string(c.buttons) + " buttons");
        VideoGridSelectBox box(c.columns);
        for (int i = 0; i < c.buttons; ++i)
            box.addItem(QStringLiteral(":/skin/1-%1.png").arg(splits[i]), splits[i]);
        EXPECT_EQ(c.size, box.size());
        // Opened, it keeps that size and its buttons lie in rows.
        box.popup(QPoint(100, 100));
        EXPECT_TRUE(waitFor([&] { return box.isVisible(); }));
        EXPECT_EQ(c.size, box.size());
        const QList<VideoGridSelectButton*> buttons = box.findChildren<VideoGridSelectButton*>();
        ASSERT_EQ(c.buttons, buttons.size());
        // Matches the box's handling of 0 columns and keeps the divisions below from dividing by
        // zero.
        const int columns = qMax(1, c.columns);
        for (int i = 0; i < buttons.size(); ++i) {
            // With four columns, button 5 is in column 1 of row 1, at x = 2 + 43 = 45 and y = 5 +
            // 36 = 41.
            EXPECT_EQ(QRect(2 + 43 * (i % columns), 5 + 36 * (i / columns), 43, 36), buttons[i]->geometry());
        }
        box.hide();
    }
}

TEST(VideoGridSelectBox, AChoiceIsReportedOnceAndClosesTheMenu)
{
    widgetTestApp();
    VideoGridSelectBox box(4);
    const int splits[] = {8, 10, 17, 21, 33, 49, 64, 100};
    for (int s : splits)
        box.addItem(QStringLiteral(":/skin/1-%1.png").arg(s), s);
    box.popup(QPoint(100, 100));
    ASSERT_TRUE(waitFor([&] { return box.isVisible(); }));

    QList<int> chosen;
    bool openWhenTold = false;
    // Sender and receiver share a thread, so the lambda runs inside the emit and sees the box as
    // it is at that moment.
    QObject::connect(&box, &VideoGridSelectBox::sig_select, &box, [&](int split) {
        chosen << split;
        openWhenTold = box.isVisible();
    });
    VideoGridSelectButton* b = box.findChildren<VideoGridSelectButton*>().at(5);
    EXPECT_EQ(49, b->splitCount());
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(20, 18));
    // Comparing the whole list also proves that the click was reported just once.
    EXPECT_EQ(QList<int>{49}, chosen);
    EXPECT_TRUE(openWhenTold) << "the owner hears the choice before the menu closes";
    EXPECT_FALSE(box.isVisible());
}

TEST(ShortCutWnd, EachLookOfAButtonDrawsItsOwnSliceOfThePicture)
{
    widgetTestApp();
    Strip s;
    // Building the strip left the third button selected; choosing the first puts it back to its
    // normal look for the first picture.
    ASSERT_TRUE(s.wnd.selectItem(0));
    ShortCutButton* b = s.buttons[2];
    QluButton* button = b->findChild<QluButton*>();
    // The selected button is 211 wide and the others 200. Grabbing the same 200 pixels keeps the
    // sizes equal, so a difference can come only from what is drawn.
    const QRect area(0, 0, 200, button->height());
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    const QImage normal = button->grab(area).toImage();
    QApplication::sendEvent(b, &enter);
    const QImage hover = button->grab(area).toImage();
    QApplication::sendEvent(b, &leave);
    s.wnd.selectItem(2);
    const QImage selected = button->grab(area).toImage();
    EXPECT_NE(normal, hover);
    EXPECT_NE(normal, selected);
    EXPECT_NE(hover, selected);
    // The mouse enters while the button is selected and leaves after it has lost the selection; no
    // trace of hover or selection may remain in the pixels.
    QApplication::sendEvent(b, &enter);
    s.wnd.selectItem(0);
    QApplication::sendEvent(b, &leave);
    EXPECT_EQ(normal, button->grab(area).toImage());
}
