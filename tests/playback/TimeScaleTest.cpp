// The playback time scale: time and pixel column both ways, zooming and moving the ruler, bar
// colours and what a row paints, rows kept as spares, the notifications of clicks and of times
// set by hand (also through the time input dialog), and following playback.
#include "playback/ChannelHandle.h"
#include "playback/PB_InputTimeDlg.h"
#include "playback/PlaybackTimeSlider.h"
#include "playback/ScaleChannel.h"
#include "playback/ScaleChannelItem.h"
#include "playback/ScaleHeaderItem.h"
#include "LiveTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using MV_INTERACTION_DEF::_event_info;
using MV_INTERACTION_DEF::event_notify_param;
using PLAYBACK::ScaleChannelItem;
using PLAYBACK::ScaleHeaderItem;
typedef ScaleHeaderItem::ScaleParam Param;

namespace {

Param MakeParam(int minutes, int first, double pixels = 6.0)
{
    Param p;
    p.minutesPerUnit = minutes;
    // Whole units only: 12 minutes give 120 units, but 7 minutes give 205, which cover 1435 of the
    // day's 1440 minutes.
    p.unitCount = 1440 / minutes;
    p.firstUnit = first;
    p.pixelsPerUnit = pixels;
    return p;
}

class CEvents : public CObserver<event_notify_param>
{
public:
    void Update(event_notify_param e, CObservable<event_notify_param>*) override { seen.push_back(e); }
    std::vector<event_notify_param> seen;
};

class TimeScaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs its application object before a widget can be created.
        live_test::Application();
        m_pSlider.reset(new PlaybackTimeSlider);
        // A ruler of 30 + 120 * 6 pixels: six pixels a unit on the rows.
        m_pSlider->resize(100 + 750 + 2, 200);
        m_pSlider->AddObserver(&m_events);
        m_pSlider->show();
    }
    // The slider is destroyed here rather than with the fixture's members: m_events is declared
    // after it and would otherwise be gone before the slider that notifies it.
    void TearDown() override { m_pSlider.reset(); }

    ScaleChannelItem* Row(int i) { return m_pSlider->Row(i); }

    std::unique_ptr<PlaybackTimeSlider> m_pSlider;
    CEvents m_events;
};

} // namespace

TEST(TimeScaleMath, TimeAndColumnBothWays)
{
    // The band begins at column 17 and shows 120 units, so at six pixels a unit it ends at 17 +
    // 720 = 737. For 3600 s at 12 minutes a unit: 60 / 12 = 5 units, 30 pixels, column 47.
    // Fractions of a pixel are dropped: 390 s is 3.25 pixels and gives column 20. A time left of
    // the band is not clamped, hence column 11.
    const struct
    {
        int minutes;
        int first;
        double pixels;
        int seconds;
        int column;
    } toColumn[] = {
        {12, 0, 6.0, 0, 17},
        {12, 0, 6.0, 3600, 47},
        {12, 0, 6.0, 390, 20},       // part of a unit
        {12, 0, 6.0, 86400, 737},    // end of the day at the end of the band
        {7, 85, 6.0, 35700, 17},     // first visible unit
        {7, 85, 6.0, 36000, 21},
        {7, 85, 6.0, 86100, 737},    // 23:55, the last time that can be shown
        {1, 600, 6.0, 36030, 20},
        {1, 600, 6.0, 35940, 11},    // left of the band
        {12, 0, 70 / 120.0, 43200, 52},
    };
    for (const auto& c : toColumn)
        EXPECT_EQ(ScaleHeaderItem::TimeToPos(MakeParam(c.minutes, c.first, c.pixels), c.seconds), c.column)
            << c.minutes << " min/unit, " << c.seconds << " s";

    // The way back is not an exact inverse inside a unit. At one minute a unit 36030 s lies at
    // column 20, but column 20 gives 36060: 36000 for the first unit, 30 for half a unit and 30
    // from the remainder term. On whole units both directions agree, as with column 47 and 3600 s.
    const struct
    {
        int minutes;
        int first;
        double pixels;
        int column;
        int seconds;
    } toTime[] = {
        {12, 0, 6.0, 17, 0},
        {12, 0, 6.0, 47, 3600},
        {12, 0, 6.0, 20, 390},       // half a unit plus the remainder term
        {12, 0, 6.0, 737, 86400},
        {12, 0, 6.0, 0, 0},          // left of the band: clamped to 0
        {7, 85, 6.0, 17, 35700},
        {7, 85, 6.0, 737, 86100},
        {7, 85, 6.0, 738, 86100},    // right of the band: clamped to the visible end
        {1, 600, 6.0, 47, 36300},
        {1, 600, 6.0, 20, 36060},
        // A 100-pixel ruler: under one whole pixel a unit, the remainder term is left out.
        {12, 0, 70 / 120.0, 53, 44434},
        {12, 0, 70 / 120.0, 90, 86400},
    };
    for (const auto& c : toTime)
        EXPECT_EQ(ScaleHeaderItem::PosToTime(MakeParam(c.minutes, c.first, c.pixels), c.column), c.seconds)
            << c.minutes << " min/unit, column " << c.column;
}

TEST(TimeScaleMath, ZoomKeepsTheCentreBothWays)
{
    Param p = MakeParam(12, 0);
    // The middle of the 120 visible units stays at noon. At 10 minutes a unit noon is unit 72, so
    // the first is 72 - 60 = 12; at 1 minute it is 720 - 60 = 660. The last step of -2 would lead
    // from 2 to 0 and stops at 1.
    const int outMinutes[] = {10, 8, 6, 4, 2, 1};
    const int outFirst[] = {12, 30, 60, 120, 300, 660};
    for (int i = 0; i < 6; ++i) {
        ScaleHeaderItem::Zoom(p, -2);
        EXPECT_EQ(p.minutesPerUnit, outMinutes[i]);
        EXPECT_EQ(p.unitCount, 1440 / outMinutes[i]);
        EXPECT_EQ(p.firstUnit, outFirst[i]) << "at " << outMinutes[i] << " min/unit";
    }
    // Coming back from 1 in steps of 2 gives odd sizes, and the last step stops at 12 instead of
    // 13. The start is checked as a range here: 120 units must still fit, so at 11 minutes with
    // 130 units it can be at most 10. At 12 minutes the whole day fits and it must be 0.
    const int inMinutes[] = {3, 5, 7, 9, 11, 12};
    for (int m : inMinutes) {
        ScaleHeaderItem::Zoom(p, 2);
        EXPECT_EQ(p.minutesPerUnit, m);
        EXPECT_GE(p.firstUnit, 0);
        EXPECT_LE(p.firstUnit + 120, p.unitCount) << "at " << m << " min/unit";
    }
    EXPECT_EQ(p.firstUnit, 0);
    // 7 minutes a unit: 205 units, so 23:55 is the last time the ruler can reach.
    Param seven = MakeParam(7, 0);
    seven.firstUnit = 1000;
    ScaleHeaderItem::FixParam(seven);
    // 205 units less the 120 visible ones leave 85 as the last possible start.
    EXPECT_EQ(seven.firstUnit, 85);
    EXPECT_EQ((seven.firstUnit + 120) * 7, 1435);
}

TEST(TimeScaleMath, ColourByFirstTypeInPrecedence)
{
    // Mixed types show the precedence: 0x8 wins in 0x9 and in 0x1F, 0x10 wins over 0x2 and 0x1 in
    // 0x13, 0x4 over 0x2 in 0x6, and 0x2 over 0x1 in 0x3. With none of the five known bits, as in
    // 0x0 and 0x20, the colour is blue.
    const struct
    {
        tuint32 type;
        QColor colour;
    } cases[] = {
        {0x1, QColor(0, 255, 0)},   {0x2, QColor(0, 128, 255)}, {0x4, QColor(255, 255, 0)},
        {0x8, QColor(255, 0, 0)},   {0x10, QColor(0, 255, 255)}, {0x0, QColor(0, 0, 255)},
        {0x20, QColor(0, 0, 255)},  {0x9, QColor(255, 0, 0)},   {0x6, QColor(255, 255, 0)},
        {0x13, QColor(0, 255, 255)}, {0x3, QColor(0, 128, 255)}, {0x1F, QColor(255, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleHeaderItem::EventColor(c.type), c.colour) << std::hex << c.type;
}

TEST_F(TimeScaleTest, RulerButtonsMoveAndZoomWithinTheDay)
{
    ScaleHeaderItem* ruler = m_pSlider->Ruler();
    QSignalSpy resets(ruler, &ScaleHeaderItem::sig_ResetScale);
    QSignalSpy zooms(ruler, &ScaleHeaderItem::sig_Zoom);
    ruler->slot_ZoomInScale(); // already 12 minutes: nothing changes, both still told
    EXPECT_EQ(ruler->Param().minutesPerUnit, 12);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(zooms.count(), 1);
    // At 12 minutes a unit the whole day is visible, so there is no room to move.
    ruler->slot_ScaleMoveLeft();
    EXPECT_EQ(ruler->Param().firstUnit, 0);
    for (int i = 0; i < 6; ++i)
        ruler->slot_ZoomOutScale();
    EXPECT_EQ(ruler->Param().minutesPerUnit, 1);
    for (int i = 0; i < 200; ++i)
        ruler->slot_ScaleMoveRight();
    EXPECT_EQ(ruler->Param().firstUnit, 1440 - 120);
    ruler->slot_ZoomOutScale(); // already 1 minute
    EXPECT_EQ(ruler->Param().minutesPerUnit, 1);
    EXPECT_EQ(ruler->Param().firstUnit, 1440 - 120);
}

TEST_F(TimeScaleTest, CursorBroughtIntoViewAfterAZoom)
{
    m_pSlider->resetByCount(1, false);
    // Zooming around noon alone would end at unit 660 and show 11:00 to 13:00, with the cursor at
    // 20:00 outside. The ruler is centred on the cursor instead: minute 1200 less 60 units gives
    // 1140.
    Row(0)->slot_UpdateTime(20 * 3600);
    for (int i = 0; i < 6; ++i)
        m_pSlider->Ruler()->slot_ZoomOutScale();
    const Param& p = m_pSlider->Ruler()->Param();
    EXPECT_EQ(p.minutesPerUnit, 1);
    EXPECT_EQ(p.firstUnit, 20 * 60 - 60);
    EXPECT_EQ(Row(0)->Scale().firstUnit, p.firstUnit);
    EXPECT_TRUE(Row(0)->Handle()->isVisibleTo(Row(0)));
}

TEST_F(TimeScaleTest, RowPaintsBarsClippedToTheBand)
{
    m_pSlider->resetByCount(1, false);
    ScaleChannelItem* row = Row(0);
    // The pixel columns below are worked out for six pixels a unit, so nothing after this holds if
    // the width differs.
    ASSERT_EQ(row->Scale().pixelsPerUnit, 6.0);
    row->slot_UpdateTime(40000); // the handle away from the columns looked at
    m_pSlider->resetChannelEvent(0, {{82800, 86400, 0x1}, // 23:00 to the end of the day
                                   {60, 90, 0x8},       // within one pixel column
                                   {3600, 7200, 0x1},
                                   {5400, 9000, 0x8}}); // covers the manual one from 01:30
    const QImage image = row->grab().toImage();
    const QColor band(51, 51, 51);
    // 23:00 is unit 115, so the bar starts at 17 + 690 = 707. Its end column, 737, is not painted,
    // and 736 is the last green one.
    EXPECT_EQ(image.pixelColor(707, 10), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(736, 10), QColor(0, 255, 0));
    EXPECT_NE(image.pixelColor(737, 10), QColor(0, 255, 0));
    // 60 s and 90 s both fall on column 17, so that bar has no width and the band's own colour
    // remains.
    EXPECT_EQ(image.pixelColor(17, 10), band);
    EXPECT_EQ(image.pixelColor(47, 10), QColor(0, 255, 0));
    // The red bar runs from 01:30 at column 62 to 02:30 at column 92 and hides the green one where
    // they overlap. The next checks show its height: rows 2 to 21 are painted, row 22 is not.
    EXPECT_EQ(image.pixelColor(70, 10), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(75, 2), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(75, 21), QColor(255, 0, 0));
    EXPECT_NE(image.pixelColor(75, 22), QColor(255, 0, 0));

    // 10 minutes a unit from 02:00: what started before the band is cut at its left end.
    row->slot_UpdateTime(20000); // the zoom keeps the cursor in view
    m_pSlider->Ruler()->slot_ZoomOutScale();
    ASSERT_EQ(row->Scale().firstUnit, 12);
    const QImage moved = row->grab().toImage();
    // 02:30 is unit 15, three units after the first visible one, so the bar ends at 17 + 18 = 35.
    // Its start at 01:30 lies before the band and is drawn from column 17.
    EXPECT_EQ(moved.pixelColor(17, 10), QColor(255, 0, 0));
    EXPECT_EQ(moved.pixelColor(34, 10), QColor(255, 0, 0));
    EXPECT_NE(moved.pixelColor(35, 10), QColor(255, 0, 0));
}

TEST_F(TimeScaleTest, BackupRangeNeedsABeginAfterMidnight)
{
    m_pSlider->resetByCount(2, false);
    // The backup slots take no row number and use the selected row's cursor and date, so the
    // selection and the date come first.
    m_pSlider->SelectChannel(1);
    m_pSlider->SetEventDate(1, QDate(2021, 3, 4));
    Row(1)->slot_UpdateTime(0);
    m_pSlider->slot_SetBackupBeginTime();
    Row(1)->slot_UpdateTime(3600);
    m_pSlider->slot_SetBackupEndTime();
    EXPECT_FALSE(m_pSlider->hasBackupRgn()); // a begin at 00:00:00 is no range
    Row(1)->slot_UpdateTime(60);
    m_pSlider->slot_SetBackupBeginTime();
    EXPECT_TRUE(m_pSlider->hasBackupRgn());
    unsigned long long begin = 0;
    unsigned long long end = 0;
    m_pSlider->getBackupTime(begin, end);
    EXPECT_EQ(begin, 1614816000ULL + 60); // the tests run in UTC
    EXPECT_EQ(end, 1614816000ULL + 3600);
    const QImage image = Row(1)->grab().toImage(); // the upper half of the band only
    // Column 30 lies within the range, which runs from column 17 (60 s) to 47 (3600 s). Either
    // white or red is accepted there.
    const QColor upper = image.pixelColor(30, 5);
    EXPECT_TRUE(upper == QColor(Qt::white) || upper == QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(30, 15), QColor(51, 51, 51));
    m_pSlider->resetChannelEvent(1, {{0, 100, 0x1}});
    EXPECT_FALSE(m_pSlider->hasBackupRgn()); // new events clear the range
}

TEST_F(TimeScaleTest, RowsComeBackWithTheirEventsAndNotifyOnce)
{
    m_pSlider->resetByCount(4, false);
    m_pSlider->SetEventDate(2, QDate(2021, 3, 4));
    m_pSlider->resetChannelEvent(2, {{3600, 7200, 0x2}});
    Row(2)->slot_UpdateTime(5000);
    // With a count of 0 the rows are hidden and kept as spares rather than destroyed. Taking four
    // again uses up the spares and gives row 2 back its number, cursor, date and events.
    m_pSlider->resetByCount(0, false);
    EXPECT_EQ(m_pSlider->Rows()->activeCount(), 0);
    EXPECT_FALSE(Row(2)->isVisible());
    EXPECT_TRUE(m_pSlider->hasChannelEvent(2)); // a spare row still answers
    m_pSlider->resetByCount(4, false);
    EXPECT_EQ(m_pSlider->Rows()->spareCount(), 0);
    ASSERT_TRUE(Row(2)->isVisible());
    EXPECT_EQ(Row(2)->index(), 2);
    EXPECT_EQ(m_pSlider->GetChannelCurTime(2), 5000);
    EXPECT_EQ(m_pSlider->GetEventDate(2), QDate(2021, 3, 4));
    EXPECT_EQ(m_pSlider->GetChannelEventFirstTime(2), 3600);
    EXPECT_EQ(m_pSlider->GetChannelEventLastTime(2), 7200);

    m_events.seen.clear();
    // Six o'clock is 30 whole units, so its column, 197, translates back to exactly 21600 s and
    // the notified time can be compared without tolerance.
    const QPoint at(ScaleHeaderItem::TimeToPos(Row(2)->Scale(), 6 * 3600), 10);
    QTest::mousePress(Row(2), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(Row(2), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(m_events.seen.size(), 2u);
    EXPECT_EQ(m_events.seen[0].dwEvent, 2817u);
    EXPECT_EQ(m_events.seen[0].ullParam1, 0u);
    EXPECT_EQ(m_events.seen[0].ullParam2, 2u);
    EXPECT_EQ(m_events.seen[1].dwEvent, 2818u);
    EXPECT_EQ(m_events.seen[1].ullParam1, 6u * 3600);
    EXPECT_EQ(m_events.seen[1].ullParam2, 2u);
    EXPECT_TRUE(Row(2)->IsSelected());
    EXPECT_FALSE(Row(0)->IsSelected());
}

TEST_F(TimeScaleTest, MissingRowsGiveTheDefaults)
{
    m_pSlider->resetByCount(1, false);
    EXPECT_FALSE(m_pSlider->appendChannelEvent(5, {0, 10, 1}));
    EXPECT_FALSE(m_pSlider->resetChannelEvent(5, {}));
    EXPECT_FALSE(m_pSlider->hasChannelEvent(5));
    EXPECT_EQ(m_pSlider->GetChannelCurTime(5), 0);
    EXPECT_EQ(m_pSlider->GetChannelEventFirstTime(5), 0);
    EXPECT_EQ(m_pSlider->GetEventDate(5), QDate::currentDate());
    EXPECT_EQ(m_pSlider->GetChannelEventFirstTime(0), 0); // no events
    // Both times lie beyond the end of the day and are cut to 86400.
    m_pSlider->appendChannelEvent(0, {90000, 90000, 1});
    EXPECT_EQ(m_pSlider->GetChannelEventFirstTime(0), 86400);
}

TEST_F(TimeScaleTest, TypedTimeSetsTheCursorAndNotifies)
{
    m_pSlider->resetByCount(2, false);
    // Cancelling must leave the cursor at 100 and send nothing. Confirming 12:34:56 gives 43200 +
    // 2040 + 56 = 45296 and the same two events as a click on the row.
    const struct
    {
        bool confirm;
        int cursorAfter;
        size_t events;
    } cases[] = {{false, 100, 0}, {true, 45296, 2}};
    for (const auto& c : cases) {
        Row(1)->slot_UpdateTime(100);
        m_events.seen.clear();
        // Has to be queued before the action is triggered: the dialog is modal and blocks
        // trigger() until it closes, so this function runs inside the dialog's own event loop and
        // operates it from there.
        QTimer::singleShot(0, [&c] {
            auto* dialog = qobject_cast<PB_InputTimeDlg*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->setTime(QTime(12, 34, 56));
            dialog->findChild<QPushButton*>(c.confirm ? "okButton" : "cancelButton")->click();
        });
        Row(1)->SetTimeAction()->trigger();
        EXPECT_EQ(m_pSlider->GetChannelCurTime(1), c.cursorAfter);
        ASSERT_EQ(m_events.seen.size(), c.events);
        if (c.confirm) {
            EXPECT_EQ(m_events.seen[0].dwEvent, 2817u);
            EXPECT_EQ(m_events.seen[1].dwEvent, 2818u);
            EXPECT_EQ(m_events.seen[1].ullParam1, 45296u);
            EXPECT_EQ(m_events.seen[1].ullParam2, 1u);
        }
    }
}

TEST_F(TimeScaleTest, FollowsFramesOnlyOnRowsWithEventsAndNotWhileDragged)
{
    m_pSlider->resetByCount(1, false);
    m_pSlider->UpdateCurrentTimeByFrame(0, 500);
    EXPECT_EQ(m_pSlider->GetChannelCurTime(0), 0); // no events yet
    m_pSlider->resetChannelEvent(0, {{0, 86400, 0x1}});
    m_pSlider->UpdateCurrentTimeByFrame(0, 500);
    EXPECT_EQ(m_pSlider->GetChannelCurTime(0), 500);
    // Column 47 is 3600 s, and pressing there moves the cursor at once. While the button is held
    // the frame time 9000 is ignored; after the release the same update is accepted.
    QTest::mousePress(Row(0), Qt::LeftButton, Qt::NoModifier, QPoint(47, 10));
    m_pSlider->UpdateCurrentTimeByFrame(0, 9000);
    EXPECT_EQ(m_pSlider->GetChannelCurTime(0), 3600);
    QTest::mouseRelease(Row(0), Qt::LeftButton, Qt::NoModifier, QPoint(47, 10));
    m_pSlider->UpdateCurrentTimeByFrame(0, 9000);
    EXPECT_EQ(m_pSlider->GetChannelCurTime(0), 9000);
    // The current row's handle is kept in view: past 04:30 at one minute a unit.
    for (int i = 0; i < 6; ++i)
        m_pSlider->Ruler()->slot_ZoomOutScale();
    // The cursor stands at 9000 s, minute 150, and the zoom centres the ruler on it, showing
    // minutes 90 to 210. Minute 271 lies beyond that, so the next frame centres the ruler again,
    // at 211.
    EXPECT_EQ(m_pSlider->Ruler()->Param().firstUnit, 150 - 60);
    m_pSlider->UpdateCurrentTimeByFrame(0, 4 * 3600 + 31 * 60);
    EXPECT_EQ(m_pSlider->Ruler()->Param().firstUnit, 271 - 60);
}
