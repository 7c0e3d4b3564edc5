// The real-time alarm list: rows for alarm starts of the node tree's channels and sensors, their
// texts and colours, the type filter, the history's cap and the clear command.
#include "AlarmTestSupport.h"

#include "Alarm/CInfoRealOutputViewTopWnd.h"

#include "widgets/QluCheckBox.h"
#include "widgets/VistaTreeWidget.h"
#include "WidgetTestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace alarm_test {
namespace {

// Drives the alarm list by hand instead of waiting for its transport and timer. Raise hands a
// start or an end to the list, which holds it back until Tick runs the list's timeout slot; rows
// then appear in the tree widget and entries in the history. The tests compare these two outputs,
// since the type filter decides on rows alone while the history keeps hidden types too. Click
// works the filter boxes the way a user does. The widgets are found by object name, so renaming
// one in the list breaks these tests.
class AlarmListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application();
        // The world comes first because the list judges alarms by the nodes of its tree; TearDown
        // goes the other way round, so the list does not outlive that tree.
        m_World.reset(new CAlarmWorld);
        m_List.reset(new CInfoRealOutputViewTopWnd);
        m_List->resize(900, 200);
        m_Table = m_List->findChild<VistaTreeWidget*>(QStringLiteral("alarmListTable"));
        // A fatal failure here skips the test body, which uses m_Table unchecked, but TearDown
        // still runs.
        ASSERT_NE(m_Table, nullptr);
    }
    void TearDown() override
    {
        m_List.reset();
        m_World.reset();
    }

    // As the transport reports it, then the list's next tick.
    void Raise(unsigned int node, unsigned char type, bool on = true)
    {
        // The last argument tells a start (1) from an end (0); nothing shows in the table until
        // Tick.
        m_List->UpdateState(1, 0, Index(node, type), on ? 1 : 0);
    }
    void Tick() { m_List->slot_timeout(); }

    QStringList Sources() const
    {
        QStringList out;
        for (int i = 0; i < m_Table->topLevelItemCount(); ++i)
            out << m_Table->topLevelItem(i)->text(1);
        return out;
    }
    void Click(const char* box)
    {
        QluCheckBox* check = m_List->findChild<QluCheckBox*>(QLatin1String(box));
        // The assertion leaves just this helper: the failure is recorded, but the calling test
        // goes on with its next line.
        ASSERT_NE(check, nullptr);
        // The box itself, not the middle of a stretched check box.
        QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(8, check->height() / 2));
    }

    std::unique_ptr<CAlarmWorld> m_World;
    std::unique_ptr<CInfoRealOutputViewTopWnd> m_List;
    VistaTreeWidget* m_Table = nullptr;
};

TEST_F(AlarmListTest, StartsBecomeRowsWithSourceStatusAndColour)
{
    // Five reports give four rows: the end of CH1's motion adds none and removes none, and the
    // second start of the same alarm gets a row of its own.
    Raise(kChannel1, ULMO_ALARM_MOTION);
    Raise(kChannel1, ULMO_ALARM_MOTION, false);
    Raise(kSensor1, ULMO_ALARM_SENSOR);
    Raise(kChannel2, ULMO_ALARM_VIDEO_LOSS);
    Raise(kChannel1, ULMO_ALARM_MOTION);
    EXPECT_EQ(m_Table->topLevelItemCount(), 0) << "nothing before the tick";
    Tick();
    EXPECT_EQ(Sources(), (QStringList{"gate_CH1 Motion Detection", "gate_Sensor1",
                                      "gate_CH2 Video Loss", "gate_CH1 Motion Detection"}));
    // Yellow stands for motion, red for a sensor and grey for video loss, in the order of the rows
    // above.
    const QColor colours[] = {QColor(255, 255, 0), QColor(255, 0, 0), QColor(192, 193, 194),
                              QColor(255, 255, 0)};
    // Month and day must not start with a zero, the hour may have one or two digits, minutes and
    // seconds need two.
    const QRegularExpression time(QStringLiteral("^\\d{4}/[1-9]\\d?/[1-9]\\d? \\d{1,2}:\\d\\d:\\d\\d$"));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QTreeWidgetItem* row = m_Table->topLevelItem(i);
        EXPECT_TRUE(time.match(row->text(0)).hasMatch()) << row->text(0).toStdString();
        EXPECT_EQ(row->text(2), QStringLiteral("Alarm"));
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(row->foreground(column).color(), colours[i]);
            EXPECT_EQ(row->textAlignment(column), int(Qt::AlignCenter));
        }
    }
    // The history holds the same, with the listing time.
    ASSERT_EQ(m_List->GetHistory().size(), 4u);
    // The row's text has to come from the stored time, not from a second look at the clock, or the
    // two could differ by a second.
    EXPECT_EQ(CInfoRealOutputViewTopWnd::TimeText(m_List->GetHistory()[0].dwTime),
              m_Table->topLevelItem(0)->text(0));
    EXPECT_LE(QDateTime::currentSecsSinceEpoch() - m_List->GetHistory()[0].dwTime, 60);
}

TEST_F(AlarmListTest, AlarmsWithoutAFittingNodeAreDropped)
{
    // The channel leaves the tree before its alarm is raised, so the lookup meets an index with no
    // node behind it.
    m_World->DeleteChannel(kChannel4);
    Raise(kChannel4, ULMO_ALARM_MOTION);       // gone
    Raise(kSensor1, ULMO_ALARM_MOTION);        // a sensor's motion
    Raise(kChannel1, ULMO_ALARM_SENSOR);       // a channel as sensor
    Raise(kRecorder, ULMO_ALARM_VIDEO_LOSS);   // the device itself
    Raise(kChannel1, 4);                       // a type the list has no filter for
    Raise(kChannel1, 0);
    // The one fitting alarm comes last, which also shows that the dropped ones before it do not
    // stop the pass; the history, too, holds just this entry.
    Raise(kChannel3, ULMO_ALARM_VIDEO_LOSS);
    Tick();
    EXPECT_EQ(Sources(), QStringList{"gate_CH3 Video Loss"});
    EXPECT_EQ(m_List->GetHistory().size(), 1u);
}

TEST_F(AlarmListTest, TimeTextHasNoLeadingZerosButInMinutesAndSeconds)
{
    struct Case
    {
        QDateTime local;
        const char* text;
    };
    // The cases cover single digits throughout, two digits throughout, and midnight, whose hour is
    // a plain 0.
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(7, 5, 9)), "2024/3/5 7:05:09"},
        {QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)), "2023/12/31 23:59:59"},
        {QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0)), "2025/1/1 0:00:00"},
        {QDateTime(QDate(2022, 10, 10), QTime(10, 10, 10)), "2022/10/10 10:10:10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The case is local time turned into epoch seconds and TimeText turns it back, so the
        // expected texts do not depend on the machine's time zone.
        EXPECT_EQ(CInfoRealOutputViewTopWnd::TimeText(
                      static_cast<tuint32>(c.local.toSecsSinceEpoch())),
                  QLatin1String(c.text));
    }
}

TEST_F(AlarmListTest, FilterHidesTypesAndBringsThemBackInTheirPlace)
{
    Raise(kChannel1, ULMO_ALARM_MOTION);
    Raise(kSensor1, ULMO_ALARM_SENSOR);
    Tick();
    Click("alarmListMotion");
    // Motion is bit 0 of the mask: unticking it takes 0x7 to 0x6 and leaves the bits of the sensor
    // and video loss types.
    EXPECT_EQ(m_List->GetAlarmTypeMask(), 0x6u);
    EXPECT_EQ(Sources(), QStringList{"gate_Sensor1"});

    // Recorded while hidden, without a row.
    Raise(kChannel2, ULMO_ALARM_MOTION);
    // A visible type in the same tick shows that the hidden motion is passed over without holding
    // up what follows: two rows, but four history entries.
    Raise(kSensor2, ULMO_ALARM_SENSOR);
    Tick();
    EXPECT_EQ(Sources(), (QStringList{"gate_Sensor1", "gate_Sensor2"}));
    EXPECT_EQ(m_List->GetHistory().size(), 4u);

    // Ticking the box again must restore the order of the history: CH2's motion, which never had a
    // row, goes between the two sensors and not to the end.
    Click("alarmListMotion");
    EXPECT_EQ(Sources(), (QStringList{"gate_CH1 Motion Detection", "gate_Sensor1",
                                      "gate_CH2 Motion Detection", "gate_Sensor2"}));
    Click("alarmListSensor");
    Click("alarmListVideoLoss");
    // With the other two boxes unticked just bit 0 is left, and the sensor rows go at once,
    // without a tick.
    EXPECT_EQ(m_List->GetAlarmTypeMask(), 0x1u);
    EXPECT_EQ(Sources(), (QStringList{"gate_CH1 Motion Detection", "gate_CH2 Motion Detection"}));
    EXPECT_FALSE(m_List->IsShowTheAlarmType(ULMO_ALARM_SENSOR));
    EXPECT_TRUE(m_List->IsShowTheAlarmType(ULMO_ALARM_MOTION));
}

TEST_F(AlarmListTest, HistoryKeepsTheNewest3001AndRowsLeaveWithTheirEntries)
{
    // Hiding one type first makes row count and history size differ, so removing a row for each
    // dropped entry regardless of its type would show up.
    Click("alarmListSensor");
    // Even numbers are motion and odd ones sensor: 0 to 3004 gives 1503 motion and 1502 sensor
    // alarms, all pending for a single tick.
    for (int i = 0; i < 3005; ++i)
        Raise(i % 2 ? kSensor1 : kChannel1, i % 2 ? ULMO_ALARM_SENSOR : ULMO_ALARM_MOTION);
    Tick();
    ASSERT_EQ(m_List->GetHistory().size(), 3001u);
    // 3005 alarms, the four oldest gone: two motion rows went with them.
    EXPECT_EQ(m_Table->topLevelItemCount(), 1501);
    // Entries 0 to 3 are gone, two of each type, so 1501 motion and 1500 sensor entries make up
    // the 3001 rows.
    Click("alarmListSensor");
    EXPECT_EQ(m_Table->topLevelItemCount(), 3001);
    // One more alarm at the cap pushes out entry 4, a motion; entry 5, a sensor, becomes the
    // front, and the new row takes the last index, 3000.
    Raise(kChannel2, ULMO_ALARM_VIDEO_LOSS);
    Tick();
    EXPECT_EQ(m_Table->topLevelItemCount(), 3001);
    EXPECT_EQ(m_Table->topLevelItem(3000)->text(1), QStringLiteral("gate_CH2 Video Loss"));
    EXPECT_EQ(m_List->GetHistory().front().dwAlarmType, static_cast<tuint32>(ULMO_ALARM_SENSOR));
}

TEST_F(AlarmListTest, ClearEmptiesListAndHistoryWhilePendingAlarmsFollow)
{
    Raise(kChannel1, ULMO_ALARM_MOTION);
    Tick();
    m_List->hide();
    // Raised before the clear but not yet ticked: clearing empties rows and history, not the
    // alarms still pending, so the next tick lists this one.
    Raise(kSensor1, ULMO_ALARM_SENSOR);
    QPushButton* clear = m_List->findChild<QPushButton*>(QStringLiteral("alarmListClear"));
    ASSERT_NE(clear, nullptr);
    // click() triggers the button directly and so works while the list is hidden, where a
    // simulated mouse click would need a visible widget.
    clear->click();
    EXPECT_EQ(m_Table->topLevelItemCount(), 0);
    EXPECT_TRUE(m_List->GetHistory().empty());
    Tick();
    EXPECT_EQ(Sources(), QStringList{"gate_Sensor1"});
}

TEST_F(AlarmListTest, LayoutPutsToolsTableAndBottomLine)
{
    m_List->resize(800, 200);
    // A hidden widget gets its resize event when it is shown at the latest, so the geometry is
    // read after this call.
    m_List->show();
    QWidget* tools = m_List->findChild<QWidget*>(QStringLiteral("alarmListTools"));
    QWidget* line = m_List->findChild<QWidget*>(QStringLiteral("alarmListBottomLine"));
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(line, nullptr);
    // The heights add up to the list's 200 pixels: 35 for the tools, 164 for the table and 1 for
    // the line.
    EXPECT_EQ(tools->geometry(), QRect(0, 0, 800, 35));
    EXPECT_EQ(m_Table->geometry(), QRect(0, 35, 800, 164));
    EXPECT_EQ(line->geometry(), QRect(0, 199, 800, 1));
    // The widths are fixed: together 600 pixels, with the last column not stretched over the rest
    // of the 800.
    EXPECT_EQ(m_Table->columnWidth(0), 180);
    EXPECT_EQ(m_Table->columnWidth(1), 300);
    EXPECT_EQ(m_Table->columnWidth(2), 120);
    EXPECT_EQ(m_Table->headerItem()->text(0), QStringLiteral("Alarm Time"));
}

} // namespace
} // namespace alarm_test
