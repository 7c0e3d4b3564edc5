// The weekly schedule box with its week grid: the section rules of a day bar (merging, erasing
// with pixel quantisation, inverting), mouse drags, the week operations, the day names, the box's week in and
// out, the stored schedules it offers, and the time section input with its checks.
#include "DeviceTestSupport.h"

#include "../widgets/WidgetTestSupport.h"

#include "Almanac.h"
#include "scheme/SelectScheduleBox.h"
#include "device/TimeSectionInputBox.h"
#include "scheme/QScheduleCtl.h"
#include "scheme/ScheduleButton.h"
#include "scheme/ScheduleItem.h"
#include "scheme/ScheduleSelectLocalDlg.h"
#include "scheme/ScheduleWnd.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/ElidedLabel.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluMenu.h"
#include "widgets/QluPushButton.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <array>
#include <cstring>
#include <list>
#include <memory>

using namespace device_test;

namespace {

// Takes seconds since midnight and drops the odd seconds: 30600 gives 8 hours and 1800 / 60 = 30
// minutes, so "08:30". Plain integers are used instead of QTime so that the end of the day can be
// written as well: 86400 / 3600 is 24, which comes out as "24:00".
QString Clock(int seconds)
{
    return QString::asprintf("%02d:%02d", seconds / 3600, seconds % 3600 / 60);
}

// "08:00-09:00,10:00-12:00" of a bar's sections (24:00 as it is).
QString Sections(const QVector<tagPairPointAndTime>& sections)
{
    QStringList out;
    // The flat list is read in twos, a start and then its end. The condition needs both to be
    // there, so a last entry without its partner is dropped: three points give one section, and
    // one point or none gives an empty text.
    for (int i = 0; i + 1 < sections.size(); i += 2)
        out << Clock(sections[i].time) + "-" + Clock(sections[i + 1].time);
    return out.join(",");
}

// Reads the sections out of the bar itself, so the tests check the times a caller would get and
// not the painted picture.
QString Sections(const QScheduleCtl& bar)
{
    QVector<tagPairPointAndTime> sections;
    bar.getMyTime(sections);
    return Sections(sections);
}

// Seconds since midnight, the unit of the bars and of the stored sections: At(8, 30) is 28800 +
// 1800 = 30600. At(24) gives 86400, the end of the day, which a QTime cannot hold.
int At(int hour, int minute = 0)
{
    return hour * 3600 + minute * 60;
}

// A bar 780 pixels wide, as on the schedule pages: hour width 31, 00:00 at x 18.
class DayBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        m_pParent.reset(new QWidget);
        // The parent deletes the bar as its child, so m_pBar is a plain pointer and must not be
        // deleted by a test.
        m_pBar = new QScheduleCtl(m_pParent.get(), QScheduleCtl::EditType);
        // The fixed pixel positions in the drag tests, such as 5, 300 or 775, hold for this width
        // only.
        m_pBar->resizeItem(780, 40);
    }

    // One left-button drag at half the bar's height. The move names no button of its own but has
    // the left one among the held buttons, as Qt reports a real move, while the release no longer
    // has it there. With equal positions this is a click without movement.
    void Drag(int from, int to)
    {
        sendMouse(m_pBar, QEvent::MouseButtonPress, QPoint(from, 20), Qt::LeftButton, Qt::LeftButton);
        sendMouse(m_pBar, QEvent::MouseMove, QPoint(to, 20), Qt::NoButton, Qt::LeftButton);
        sendMouse(m_pBar, QEvent::MouseButtonRelease, QPoint(to, 20), Qt::LeftButton, Qt::NoButton);
    }

    std::unique_ptr<QWidget> m_pParent;
    QScheduleCtl* m_pBar = nullptr;
};

} // namespace

TEST_F(DayBarTest, SectionsByTimeMergeEraseAndInvert)
{
    // Pins the scale the other numbers rest on: 24 hours of 31 pixels are 744, and 18 + 744 = 762.
    EXPECT_EQ(18, m_pBar->xAt(0));
    EXPECT_EQ(762, m_pBar->xAt(86400));
    // Each case names the whole day expected after its edits, so a stray section fails as surely
    // as a missing one. Times come either as seconds from At or as QTime, the way they are typed.
    // A QTime cannot say 24:00, so the cases with 23:59 check that the last minute counts as the
    // end of the day, both when adding and when erasing.
    const struct
    {
        const char* name;
        std::function<void(QScheduleCtl&)> edit;
        const char* result;
    } cases[] = {
        {"touching sections merge",
         [](QScheduleCtl& b) { b.addVectorPt(At(8), At(9)); b.addVectorPt(At(9), At(10)); }, "08:00-10:00"},
        {"overlapping ones too",
         [](QScheduleCtl& b) { b.addVectorPt(At(8), At(10)); b.addVectorPt(At(9), At(12)); }, "08:00-12:00"},
        {"a section reaching across a gap joins both neighbours",
         [](QScheduleCtl& b) {
             // The third section starts inside the first and ends inside the second, so the free
             // hour from 09:00 to 10:00 is filled and the three become one.
             b.addVectorPt(At(8), At(9));
             b.addVectorPt(At(10), At(11));
             b.addVectorPt(At(8, 30), At(10, 30));
         },
         "08:00-11:00"},
        {"sections are kept sorted",
         [](QScheduleCtl& b) { b.addVectorPt(At(14), At(15)); b.addVectorPt(At(2), At(3)); },
         "02:00-03:00,14:00-15:00"},
        {"an empty or reversed section adds nothing",
         [](QScheduleCtl& b) { b.addVectorPt(At(9), At(9)); b.addVectorPt(At(10), At(9)); }, ""},
        {"a typed end of 23:59 stands for 24:00",
         [](QScheduleCtl& b) { b.addVectorPt(QTime(0, 0), QTime(23, 59)); }, "00:00-24:00"},
        {"erasing the middle splits",
         [](QScheduleCtl& b) { b.addVectorPt(At(8), At(12)); b.earseVectorPt(QTime(9, 0), QTime(10, 0)); },
         "08:00-09:00,10:00-12:00"},
        {"erasing from the start shortens",
         [](QScheduleCtl& b) { b.addVectorPt(At(8), At(12)); b.earseVectorPt(QTime(8, 0), QTime(10, 0)); },
         "10:00-12:00"},
        {"erase boundaries come back quantised to pixels",
         [](QScheduleCtl& b) {
             // Half past lies between two pixels: 30600 * 31 / 3600 = 263.5. Pixel 263 is worth
             // about 30542 seconds, which is 08:29:01, hence the expected 08:29; pixel 294 gives
             // 09:29:01 in the same way. Whole hours fall exactly on a pixel, which is why the
             // erases at 09:00, 10:00 or 20:00 come back unchanged.
             b.addVectorPt(QTime(8, 0), QTime(10, 0));
             b.earseVectorPt(QTime(8, 30), QTime(9, 30));
         },
         "08:00-08:29,09:29-10:00"},
        {"erasing 00:00-23:59 leaves nothing (the day's last pixel used to stay)",
         [](QScheduleCtl& b) { b.selectAll(); b.earseVectorPt(QTime(0, 0), QTime(23, 59)); }, ""},
        {"erasing up to 23:59 ends the section where the erase starts",
         [](QScheduleCtl& b) { b.addVectorPt(At(8), At(24)); b.earseVectorPt(QTime(20, 0), QTime(23, 59)); },
         "08:00-20:00"},
        {"inverting an empty day fills it", [](QScheduleCtl& b) { b.reverse(); }, "00:00-24:00"},
        {"inverting a full day empties it", [](QScheduleCtl& b) { b.selectAll(); b.reverse(); }, ""},
        {"inverting gives the gaps",
         [](QScheduleCtl& b) { b.addVectorPt(At(8), At(9)); b.addVectorPt(At(12), At(24)); b.reverse(); },
         "00:00-08:00,09:00-12:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One bar serves all the cases. Without this, sections left by the case before would merge
        // with the new ones.
        m_pBar->clear();
        c.edit(*m_pBar);
        EXPECT_EQ(c.result, Sections(*m_pBar));
    }
}

TEST_F(DayBarTest, TheListTextShowsThreeSectionsAndDots)
{
    QString text = "unset";
    QObject::connect(m_pBar, &QScheduleCtl::signal_setTime, [&text](const QString& t) { text = t; });
    // The text for the list keeps the typed 23:59, although a section typed with that end reaches
    // 24:00 in the bar, as the table above shows.
    m_pBar->addVectorPt(QTime(8, 0), QTime(23, 59));
    EXPECT_EQ(QString::fromUtf8("08:00～23:59"), text);
    // Five half hours starting at 00:00 to 04:00 join the section from 08:00, so the day holds
    // six. The gaps between them keep them from merging, and the text names the first three only.
    for (int hour = 0; hour < 5; ++hour)
        m_pBar->addVectorPt(At(hour), At(hour, 30));
    EXPECT_EQ(QString::fromUtf8("00:00～00:30,    01:00～01:30,    02:00～02:30     ...."), text);
    m_pBar->clear();
    EXPECT_EQ("", text);
}

TEST_F(DayBarTest, MouseDragsPaintAndEraseWithinTheBar)
{
    // The bar turns hours into pixels itself, so that drags begin and end exactly on them: 08:00
    // is 18 + 8 * 31 = 266.
    const int x8 = m_pBar->xAt(At(8));
    const struct
    {
        const char* name;
        bool erase;
        // Runs after the mode is set, so it must be able to prepare sections in either mode: the
        // cutting case relies on addVectorPt adding even while the bar is set to erase.
        std::function<void()> before;
        // Pixels along the bar, whose day runs from 18 to 762. 2 to 12 and 765 to 778 lie wholly
        // outside and add nothing, while 5 and 775 lie outside at one end only and are cut to the
        // day. The start may be the greater one: 775 back to 20:00, which is 18 + 620 = 638, draws
        // 20:00-24:00.
        int from;
        int to;
        const char* result;
    } cases[] = {
        {"a click without movement", false, [] {}, 300, 300, ""},
        {"a drag wholly left of 00:00", false, [] {}, 2, 12, ""},
        {"a drag wholly right of 24:00", false, [] {}, 765, 778, ""},
        {"from the left margin into the bar starts at 00:00", false, [] {}, 5, x8, "00:00-08:00"},
        {"right to left past 24:00 ends there", false, [] {}, 775, m_pBar->xAt(At(20)), "20:00-24:00"},
        {"across a gap joins both sections", false,
         [this] { m_pBar->addVectorPt(At(8), At(9)); m_pBar->addVectorPt(At(10), At(11)); },
         m_pBar->xAt(At(8, 30)), m_pBar->xAt(At(10, 30)), "08:00-11:00"},
        {"erasing cuts a section", true, [this] { m_pBar->addVectorPt(At(8), At(12)); },
         m_pBar->xAt(At(9)), m_pBar->xAt(At(10)), "08:00-09:00,10:00-12:00"},
        {"erasing an empty day does nothing", true, [] {}, x8, x8 + 40, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_pBar->clear();
        // Set in each round, to false as well as to true, so that no case depends on the mode used
        // by the one before.
        m_pBar->setErase(c.erase);
        c.before();
        Drag(c.from, c.to);
        EXPECT_EQ(c.result, Sections(*m_pBar));
    }
}

// The steps build on one another: each expectation counts on the week the earlier operations left,
// so a step that is added or moved changes the results after it.
TEST(ScheduleWnd, WeekOperationsActOnEveryRowAndRowButtonsOnTheirOwn)
{
    widgetTestApp();
    ScheduleWnd week(nullptr);
    week.resizeItem(910, 85);
    // Rows stand 84 pixels apart but are 85 high, so neighbours overlap by one pixel. Row 6 starts
    // at 504.
    EXPECT_EQ(QRect(0, 6 * 84, 910, 85), week.row(6)->geometry());
    auto day = [&week](int d) {
        QVector<tagPairPointAndTime> sections;
        week.getScheduleTimeSection(d, sections);
        return Sections(sections);
    };
    week.allSelect();
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ("00:00-24:00", day(d));
    week.setEarse(true);
    // The same call adds or erases depending on the mode set before it. Here it takes one hour out
    // of every full row, and further down, with the mode off, it puts the hour back.
    week.manualInput(QTime(12, 0), QTime(13, 0));
    EXPECT_EQ("00:00-12:00,13:00-24:00", day(3));
    // From here row 2 differs from the others, which lets the next steps tell a closed gap from a
    // new section.
    week.row(2)->slot_clearSchedule();
    EXPECT_EQ("", day(2));
    EXPECT_EQ("00:00-12:00,13:00-24:00", day(1));
    week.setEarse(false);
    // Rows that lost this hour become full days again, while the emptied row 2 holds nothing but
    // the hour.
    week.manualInput(QTime(12, 0), QTime(13, 0));
    EXPECT_EQ("00:00-24:00", day(0));
    EXPECT_EQ("12:00-13:00", day(2));
    // Inverting empties the full rows and turns the single hour of row 2 into the two gaps around
    // it.
    week.reverseSelect();
    EXPECT_EQ("", day(0));
    EXPECT_EQ("00:00-12:00,13:00-24:00", day(2));

    // Starts with three entries, so the check below shows that a day past 6 empties the caller's
    // vector and does not leave old points in it.
    QVector<tagPairPointAndTime> sections(3);
    EXPECT_EQ(0, week.getScheduleTimeSection(7, sections));
    EXPECT_TRUE(sections.isEmpty());
    EXPECT_EQ(0, week.addScheduleTimeSection(-1, 0, 100));
}

// A day's name keeps to its fixed place in the row: one too wide ("Wednesday") is shortened
// and shown whole as its tooltip; the others show whole.
TEST(ScheduleWnd, ADayNameTooWideForItsPlaceIsShortenedWithItsWholeNameAsTooltip)
{
    widgetTestApp();
    ScheduleWnd week(nullptr);
    week.resizeItem(910, 85);
    week.show();
    int shortened = 0;
    for (int d = 0; d < 7; ++d) {
        // Looked up as a QLabel by its object name and then cast, because shownText belongs to
        // ElidedLabel. The assertion ends the test before a null pointer could be used.
        auto* name = qobject_cast<ElidedLabel*>(week.row(d)->findChild<QLabel*>(QStringLiteral("dayName")));
        ASSERT_NE(nullptr, name) << d;
        SCOPED_TRACE(name->text().toStdString());
        const QString shown = name->shownText();
        // Clear of the bar, which covers the place's last five pixels.
        EXPECT_LE(name->fontMetrics().horizontalAdvance(shown), week.row(d)->bar()->x());
        // A name shown whole has nothing more to check; the ellipsis and the tooltip concern
        // shortened names only.
        if (shown == name->text())
            continue;
        // Counted so that the checks below cannot be passed over in silence: if no name were
        // shortened, the loop alone would still succeed.
        ++shortened;
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        // No real hover takes place, so the help event is built by hand. It carries the position
        // twice, in the label's own coordinates and in global ones.
        QHelpEvent help(QEvent::ToolTip, name->rect().center(), name->mapToGlobal(name->rect().center()));
        QApplication::sendEvent(name, &help);
        EXPECT_TRUE(help.isAccepted());
        EXPECT_EQ(name->text(), QToolTip::text());
    }
    EXPECT_EQ(1, shortened) << "only Wednesday is wider than its place";
    // The tooltip belongs to the whole application and not to the label, so it is hidden here to
    // keep its text out of later tests.
    QToolTip::hideText();
}

namespace {

using CONFIGPACK_STRUCT::_schedule_name;
using CONFIGPACK_STRUCT::_schedule_time_section;

class ScheduleBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        SCHE_Initial();
    }
    // Pairs with SCHE_Initial in SetUp. The tests count on starting without schedules: one of them
    // expects the button for stored schedules to be hidden before it stores any.
    void TearDown() override { SCHE_Quit(); }

    // A stored schedule with sections {day, start, end}.
    static void Store(unsigned int id, const char* name, const std::vector<std::array<int, 3>>& sections)
    {
        _schedule_name record;
        // Zeroing gives the fields not set here a known value and also ends the name: strncpy
        // writes no zero byte when the text fills its limit, so the last byte, which the copy
        // below leaves alone, must already be zero.
        std::memset(&record, 0, sizeof(record));
        record.itemID = id;
        std::strncpy(record.name, name, sizeof(record.name) - 1);
        std::list<_schedule_time_section> list;
        for (const auto& s : sections) {
            _schedule_time_section section;
            std::memset(&section, 0, sizeof(section));
            // The shared id ties a section to the name record. Days count from 0 to 6, and times
            // are seconds since midnight.
            section.itemID = id;
            section.weekDay = s[0];
            section.startTime = s[1];
            section.endTime = s[2];
            list.push_back(section);
        }
        CConfigPack pack;
        // The name and the sections travel as two item lists in one pack, both marked as
        // additions, so the schedule arrives complete in a single update.
        pack.AddListItemInfo(std::list<_schedule_name>{record},
                             CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_SCHEDULE_NAME,
                             CONFIGPACK_STRUCT::OPERATOR_ADD, 0u);
        pack.AddListItemInfo(list, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_SCHEDULE_TIME_SECTION,
                             CONFIGPACK_STRUCT::OPERATOR_ADD, 0u);
        SCHE_UpdateInfo(&pack);
    }

    // Writes each day of the box's week as its number, a colon and its sections. A day without
    // sections ends at the colon, as in "1:", so the expected texts show empty days too.
    static QString Week(DEVICE::SelectScheduleBox& box)
    {
        DEVICE::WeekSchedule week;
        box.getSchedule(week);
        QStringList days;
        for (auto d = week.constBegin(); d != week.constEnd(); ++d)
            days << QString::number(d.key()) + ":" + Sections(d.value());
        return days.join(" ");
    }
};

// Makes one boundary of a section. Two in a row, start and then end, make a section.
tagPairPointAndTime Point(int seconds)
{
    tagPairPointAndTime p;
    p.time = seconds;
    return p;
}

} // namespace

TEST_F(ScheduleBoxTest, TheWeekGoesInAndComesOutWithAllSevenDays)
{
    DEVICE::SelectScheduleBox box(nullptr);
    EXPECT_EQ(QSize(940, 730), box.size());
    EXPECT_EQ(Text("IDCS_SELECT_SCHEDULE"), box.title());
    DEVICE::WeekSchedule week;
    // Tuesday has an entry without its partner: only the complete pair is drawn.
    week[2] = {Point(At(8)), Point(At(12)), Point(At(13))};
    // The end of the day is 86400, not 0, which would make this an empty section.
    week[5] = {Point(At(0)), Point(86400)};
    box.setSchedule(week);
    EXPECT_EQ("0: 1: 2:08:00-12:00 3: 4: 5:00:00-24:00 6:", Week(box));
    // setSchedule starts from an empty grid.
    DEVICE::WeekSchedule other;
    other[0] = {Point(At(1)), Point(At(2))};
    box.setSchedule(other);
    EXPECT_EQ("0:01:00-02:00 1: 2: 3: 4: 5: 6:", Week(box));
}

TEST_F(ScheduleBoxTest, AStoredScheduleReplacesTheGrid)
{
    {
        DEVICE::SelectScheduleBox none(nullptr);
        // Asks isHidden rather than isVisible, because the box itself is not shown here and a
        // child of a box that is not shown counts as invisible in any case.
        EXPECT_TRUE(none.findChild<QluPushButton*>("storedScheduleButton")->isHidden());
    }
    Store(4, "Workdays", {{1, At(8), At(12)}, {1, At(13), At(18)}, {5, At(9), At(10)}});
    Store(9, "Night", {{0, At(0), At(6)}});
    DEVICE::SelectScheduleBox box(nullptr);
    EXPECT_FALSE(box.findChild<QluPushButton*>("storedScheduleButton")->isHidden());
    // The list is taken once and used again after the deletion below, so its second action then
    // stands for a schedule that is gone.
    QList<QAction*> actions = box.findChild<QluMenu*>()->actions();
    ASSERT_EQ(2, actions.size());
    EXPECT_EQ("Workdays", actions[0]->text());
    EXPECT_EQ("Night", actions[1]->text());

    // Filling the whole week first shows that the chosen schedule replaces the old sections:
    // merged with them, every day would stay full.
    box.grid()->allSelect();
    actions[0]->trigger();
    EXPECT_EQ("0: 1:08:00-12:00,13:00-18:00 2: 3: 4: 5:09:00-10:00 6:", Week(box));
    // A schedule deleted meanwhile leaves the grid empty.
    CConfigPack pack;
    // A deletion carries only the ids, where an addition carries whole records.
    pack.AddListItemInfo(std::list<tuint32>{9u}, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_SCHEDULE_NAME,
                         CONFIGPACK_STRUCT::OPERATOR_DELETE, 0u);
    SCHE_UpdateInfo(&pack);
    actions[1]->trigger();
    EXPECT_EQ("0: 1: 2: 3: 4: 5: 6:", Week(box));
}

TEST_F(ScheduleBoxTest, TheModeButtonsSwitchEveryRowAndTheManualInputTitle)
{
    DEVICE::SelectScheduleBox box(nullptr);
    box.show();
    EXPECT_TRUE(box.isAddMode());
    auto openManualInput = [&box] {
        QString title;
        // The manual input box is modal, so the click below does not return until the box is
        // closed. The handler must therefore be set up first: it notes the title and rejects the
        // box, which lets the click return.
        whenModalShown([&title](QWidget* modal) {
            // This cast is unchecked and holds only while the window that opens is a CustomDialog.
            title = static_cast<CustomDialog*>(modal)->title();
            static_cast<QDialog*>(modal)->reject();
        });
        QTest::mouseClick(box.findChild<QWidget*>("manualInputButton"), Qt::LeftButton);
        return title;
    };
    EXPECT_EQ(Text("IDCS_MANUAL_INPUT_ADD_TIME"), openManualInput());
    QTest::mouseClick(box.findChild<QWidget*>("eraseSectionButton"), Qt::LeftButton);
    EXPECT_FALSE(box.isAddMode());
    // Each bar keeps a mode of its own, so one click on the button has to reach all seven.
    for (int d = 0; d < 7; ++d)
        EXPECT_TRUE(box.grid()->row(d)->bar()->isErase());
    EXPECT_EQ(Text("IDCS_MANUAL_INPUT_DELETE_TIME"), openManualInput());

    // A section typed in erase mode erases it from every day.
    box.grid()->allSelect();
    // Runs while the click below waits for the box: it enters both times and then presses OK,
    // which ends the box. Taking 06:00 to 18:00 out of a full day leaves six hours at either end.
    whenModalShown([](QWidget* modal) {
        modal->findChild<QluDateTimeEdit*>("beginTime")->setTime(QTime(6, 0));
        modal->findChild<QluDateTimeEdit*>("endTime")->setTime(QTime(18, 0));
        QTest::mouseClick(modal->findChild<QluPushButton*>("okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(box.findChild<QWidget*>("manualInputButton"), Qt::LeftButton);
    EXPECT_EQ("0:00:00-06:00,18:00-24:00 1:00:00-06:00,18:00-24:00 2:00:00-06:00,18:00-24:00 "
              "3:00:00-06:00,18:00-24:00 4:00:00-06:00,18:00-24:00 5:00:00-06:00,18:00-24:00 "
              "6:00:00-06:00,18:00-24:00",
              Week(box));
    QTest::mouseClick(box.findChild<QWidget*>("addSectionButton"), Qt::LeftButton);
    EXPECT_TRUE(box.isAddMode());
    EXPECT_FALSE(box.grid()->row(4)->bar()->isErase());
    QTest::mouseClick(box.findChild<QWidget*>("okButton"), Qt::LeftButton);
    // The box was opened with show and not with exec, so there is no return value and the outcome
    // is read from result.
    EXPECT_EQ(QDialog::Accepted, box.result());
}

// The distance of a button's picture from a 32-pixel slice of its sprite, over the slice's
// opaque pixels.
static long SliceDistance(QWidget* button, const char* sprite, int sliceX)
{
    // The button gets the size of one slice, so that the two pictures can be compared pixel by
    // pixel. It keeps this size after the call.
    button->resize(32, 32);
    const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage slice = QImage(QLatin1String(sprite)).copy(sliceX, 0, 32, 32).convertToFormat(QImage::Format_ARGB32);
    // Sums the differences in red, green and blue: two equal pixels add 0, and (255, 0, 0) against
    // (250, 10, 0) adds 15.
    long distance = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Where the slice is not fully opaque, the button's background shows through and would
            // add a distance that says nothing about the slice, so those pixels are skipped by
            // their alpha.
            const QRgb a = slice.pixel(x, y), b = shown.pixel(x, y);
            if (qAlpha(a) == 255)
                distance += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    }
    return distance;
}

// Each check asks which of two slices a button is nearer to and sets no limit for the distance
// itself, so small differences in drawing do no harm. The box opens in add mode, so the add button
// starts pressed and the erase button normal, and the click swaps both.
TEST_F(ScheduleBoxTest, TheActiveModeButtonShowsThePressedSliceOfItsSprite)
{
    DEVICE::SelectScheduleBox box(nullptr);
    box.show();
    QWidget* add = box.findChild<QWidget*>("addSectionButton");
    QWidget* erase = box.findChild<QWidget*>("eraseSectionButton");
    const char* addSprite = ":/skin/Btn_Sch_Add_Section.png";
    const char* eraseSprite = ":/skin/Btn_Sch_Erase_Section.png";
    // Pressed: x 32 to 64; normal: x 64 to 96.
    EXPECT_LT(SliceDistance(add, addSprite, 32), SliceDistance(add, addSprite, 64));
    EXPECT_LT(SliceDistance(erase, eraseSprite, 64), SliceDistance(erase, eraseSprite, 32));
    QTest::mouseClick(erase, Qt::LeftButton);
    EXPECT_LT(SliceDistance(add, addSprite, 64), SliceDistance(add, addSprite, 32));
    EXPECT_LT(SliceDistance(erase, eraseSprite, 32), SliceDistance(erase, eraseSprite, 64));
}

TEST_F(DayBarTest, AReadOnlyBarIgnoresTheMouse)
{
    EXPECT_FALSE(m_pBar->isReadOnly());
    m_pBar->setReadOnly(true);
    Drag(m_pBar->xAt(At(8)), m_pBar->xAt(At(10)));
    EXPECT_EQ("", Sections(*m_pBar));
    // Edits by the program still show.
    m_pBar->addVectorPt(At(8), At(10));
    // The mode can be changed while the bar is read-only. The same drag is made twice, and only
    // after read-only is lifted does it cut 08:00-09:00, so it was the read-only state that
    // stopped the first one.
    m_pBar->setErase(true);
    Drag(m_pBar->xAt(At(8)), m_pBar->xAt(At(9)));
    EXPECT_EQ("08:00-10:00", Sections(*m_pBar));
    m_pBar->setReadOnly(false);
    Drag(m_pBar->xAt(At(8)), m_pBar->xAt(At(9)));
    EXPECT_EQ("09:00-10:00", Sections(*m_pBar));
}

TEST_F(ScheduleBoxTest, TheWeekEditorLoadsStoredSectionsMergedAndReadsThemBack)
{
    ScheduleWnd week(nullptr);
    week.resizeItem(880, 85);
    // Out of order and overlapping on Monday; an end of day on Saturday.
    Store(7, "Mixed", {{1, At(9), At(12)}, {3, At(1), At(2)}, {1, At(8), At(10)}, {6, At(22), 86400}});
    // A full week beforehand shows that loading replaces the grid and does not add to it.
    week.allSelect();
    EXPECT_TRUE(week.loadSchedule(7));
    const QVector<SCHE_TIME_SECTION> records = week.readSections();
    // Four stored sections come back as three, since 08:00-10:00 and 09:00-12:00 on day 1 merge
    // into 08:00-12:00. The records come back ordered by day, although day 3 was stored between
    // the two sections of day 1.
    ASSERT_EQ(3, records.size());
    const int expected[3][3] = {{1, At(8), At(12)}, {3, At(1), At(2)}, {6, At(22), 86400}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i][0], records[i].weekday);
        EXPECT_EQ(expected[i][1], records[i].start);
        EXPECT_EQ(expected[i][2], records[i].end);
    }
    // The row's text writes the end of the day as 23:59, while the record for the same section
    // holds 86400.
    EXPECT_EQ(QString::fromUtf8("22:00～23:59"), week.row(6)->sectionText());

    // A schedule that is gone leaves an empty week, which reads as no records.
    EXPECT_FALSE(week.loadSchedule(99));
    EXPECT_TRUE(week.readSections().isEmpty());
    // A typed 23:59 end reads out as the end of the day.
    week.manualInput(QTime(20, 0), QTime(23, 59));
    // front needs at least one record, which the input above has just given.
    EXPECT_EQ(86400, week.readSections().front().end);
}

TEST_F(ScheduleBoxTest, AReadOnlyWeekHidesTheRowButtonsAndIgnoresTheMouse)
{
    ScheduleWnd week(nullptr);
    week.resizeItem(880, 85);
    week.setReadOnly(true);
    week.show();
    QScheduleCtl* bar = week.row(2)->bar();
    sendMouse(bar, QEvent::MouseButtonPress, QPoint(bar->xAt(At(8)), 20), Qt::LeftButton, Qt::LeftButton);
    sendMouse(bar, QEvent::MouseButtonRelease, QPoint(bar->xAt(At(9)), 20), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(week.readSections().isEmpty());
    // This check means something only because the week was shown before: in a hidden window
    // isVisible is false for every button.
    for (ScheduleButton* button : week.row(2)->findChildren<ScheduleButton*>())
        EXPECT_FALSE(button->isVisible()) << button->text().toStdString();
    week.setReadOnly(false);
    // Counting first keeps the loop below from passing merely because it found no buttons.
    EXPECT_EQ(4, week.row(2)->findChildren<ScheduleButton*>().size());
    for (ScheduleButton* button : week.row(2)->findChildren<ScheduleButton*>())
        EXPECT_TRUE(button->isVisible()) << button->text().toStdString();
}

namespace {

// The picker's tree: "name*" for a checked schedule, in list order.
QString PickerList(ScheduleSelectLocalDlg& picker)
{
    auto* tree = picker.findChild<CheckBoxTreeWidget*>("scheduleTree");
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        names << item->text(0) + (item->checkState(0) == Qt::Checked ? "*" : "");
    }
    return names.join(",");
}

// A row past the end of the list gives a null pointer, as topLevelItem does.
QTreeWidgetItem* PickerItem(ScheduleSelectLocalDlg& picker, int row)
{
    return picker.findChild<CheckBoxTreeWidget*>("scheduleTree")->topLevelItem(row);
}

// Stands in for a mouse click without needing coordinates. For the check box the state is flipped
// first, as the tree would do before reporting the click; for the text the state is left to the
// picker. Both then send the same signal.
void ClickPickerItem(ScheduleSelectLocalDlg& picker, int row, bool onCheckBox)
{
    auto* tree = picker.findChild<CheckBoxTreeWidget*>("scheduleTree");
    QTreeWidgetItem* item = tree->topLevelItem(row);
    if (onCheckBox)
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    emit tree->itemClicked(item, 0);
}

} // namespace

TEST_F(ScheduleBoxTest, ThePickerOffersOneChoiceAndFollowsTheStore)
{
    Store(4, "Workdays", {{1, At(8), At(18)}});
    Store(9, "Night", {{0, At(0), At(6)}});
    {
        ScheduleSelectLocalDlg picker(9, nullptr);
        EXPECT_EQ(Text("IDCS_SELECT_SCHEDULE"), picker.title());
        EXPECT_EQ("Workdays,Night*", PickerList(picker));
        EXPECT_EQ(PickerItem(picker, 1),
                  picker.findChild<CheckBoxTreeWidget*>("scheduleTree")->currentItem());
        auto* preview = picker.findChild<ScheduleWnd*>("weekPreview");
        EXPECT_EQ(At(6), preview->readSections().front().end);

        // Choosing another schedule by its text, then clearing it by its check box.
        ClickPickerItem(picker, 0, false);
        // The mark moves from one row to the other: the rows have check boxes, yet only one can be
        // checked at a time.
        EXPECT_EQ("Workdays*,Night", PickerList(picker));
        EXPECT_EQ(4u, picker.m_dwScheduleID);
        ClickPickerItem(picker, 0, true);
        EXPECT_EQ("Workdays,Night", PickerList(picker));
        // An id of 0 stands for no schedule chosen.
        EXPECT_EQ(0u, picker.m_dwScheduleID);
        EXPECT_TRUE(preview->readSections().isEmpty());
        // Chosen again so that the deletion below hits the current choice and not just a row in
        // the list.
        ClickPickerItem(picker, 0, true);
        EXPECT_EQ(4u, picker.m_dwScheduleID);

        // Deleted elsewhere while open: gone from the list, and the choice with it.
        CConfigPack pack;
        pack.AddListItemInfo(std::list<tuint32>{4u}, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_SCHEDULE_NAME,
                             CONFIGPACK_STRUCT::OPERATOR_DELETE, 0u);
        SCHE_UpdateInfo(&pack);
        EXPECT_EQ("Night", PickerList(picker));
        EXPECT_EQ(0u, picker.m_dwScheduleID);
        Store(12, "Weekend", {{6, At(0), 86400}});
        // The new schedule comes in at the end and unchecked, so the empty choice lasts until OK.
        EXPECT_EQ("Night,Weekend", PickerList(picker));
        // exec does not return while the picker is open, so the click is queued beforehand and
        // runs once its event loop has started. Naming the picker as context drops the call if the
        // picker is destroyed first.
        QTimer::singleShot(0, &picker, [&picker] {
            QTest::mouseClick(picker.findChild<QluPushButton*>("okButton"), Qt::LeftButton);
        });
        EXPECT_EQ(QDialog::Accepted, picker.exec());
        EXPECT_EQ(0u, picker.m_dwScheduleID);
        EXPECT_EQ(0, picker.m_iCreateSchedule);
    }
    const struct
    {
        // The id the picker is opened with, while id is what it holds afterwards. Cancelling keeps
        // the opened 9, an unknown 77 falls back to 0, and creating ends as accepted like OK, told
        // apart only by create being 1.
        unsigned int opened;
        const char* button;
        int result;
        unsigned int id;
        int create;
    } cases[] = {
        {9, "okButton", QDialog::Accepted, 9, 0},
        {77, "okButton", QDialog::Accepted, 0, 0}, // an id no schedule has
        {9, "cancelButton", QDialog::Rejected, 9, 0},
        {9, "createButton", QDialog::Accepted, 9, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.opened) + " " + c.button);
        ScheduleSelectLocalDlg picker(c.opened, nullptr);
        QTimer::singleShot(0, &picker, [&picker, &c] {
            // Looked up by the base class QPushButton, so that one line serves all three buttons
            // whatever their own types are.
            QTest::mouseClick(picker.findChild<QPushButton*>(c.button), Qt::LeftButton);
        });
        EXPECT_EQ(c.result, picker.exec());
        EXPECT_EQ(c.id, picker.m_dwScheduleID);
        EXPECT_EQ(c.create, picker.m_iCreateSchedule);
    }
}

TEST(TimeSectionInputBox, OnlyABeginBeforeTheEndIsAccepted)
{
    widgetTestApp();
    const struct
    {
        QTime begin;
        QTime end;
        bool accepted;
    } cases[] = {
        {QTime(0, 0), QTime(0, 0), false}, // as the box opens
        {QTime(10, 0), QTime(9, 59), false},
        {QTime(8, 0), QTime(8, 0), false},
        {QTime(0, 0), QTime(23, 59), true},
        {QTime(9, 59), QTime(10, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.begin.toString() + "-" + c.end.toString()).toStdString());
        // A new box for each case, as an accepted input closes it. Both times must start at 00:00,
        // which on its own is not a valid section.
        DEVICE::TimeSectionInputBox box("Add", nullptr);
        EXPECT_EQ(QTime(0, 0), box.getBeginTime());
        EXPECT_EQ(QTime(0, 0), box.getEndTime());
        box.findChild<QluDateTimeEdit*>("beginTime")->setTime(c.begin);
        box.findChild<QluDateTimeEdit*>("endTime")->setTime(c.end);
        box.show();
        // Must exist before the click, because the warning opens during it. Only the refused cases
        // announce one, and the count below checks that the accepted cases open none.
        CModalWatch warning;
        if (!c.accepted)
            warning.Expect("DEVICE::TimeSectionInputWarningBox");
        QTest::mouseClick(box.findChild<QluPushButton*>("okButton"), Qt::LeftButton);
        EXPECT_EQ(c.accepted ? 0 : 1, warning.boxes);
        // A refused input leaves the box open with its times, so that they can be corrected.
        EXPECT_EQ(!c.accepted, box.isVisible());
        if (!c.accepted) {
            EXPECT_TRUE(warning.texts.contains(Text("IDCS_PROMPT_INVALID_SNIPPET_TIME")));
        }
        // The times come back as typed in both outcomes. The box leaves 23:59 as it is, and it is
        // the bar that takes it as 24:00.
        EXPECT_EQ(c.begin, box.getBeginTime());
        EXPECT_EQ(c.end, box.getEndTime());
    }
}

TEST(WeekEditorPictures, SpritesKeepTheSizesTheirCutsAssume)
{
    widgetTestApp();
    // 128 by 32 makes four slices of 32 pixels, and the mode buttons are compared with those at x
    // 32 and 64. A narrower picture would raise no error, since QImage::copy fills the part
    // outside it with transparent pixels.
    EXPECT_EQ(QSize(128, 32), QImage(":/skin/Btn_Sch_Add_Section.png").size());
    EXPECT_EQ(QSize(128, 32), QImage(":/skin/Btn_Sch_Erase_Section.png").size());
    // The same size as the bar in DayBarTest, where 00:00 lies at x 18 and an hour is 31 pixels
    // wide.
    EXPECT_EQ(QSize(780, 40), QImage(":/skin/schedulectl.png").size());
    // A picture that cannot be loaded gives a null QImage without any other sign, hence the
    // explicit check.
    EXPECT_FALSE(QImage(":/skin/brush.png").isNull());
    EXPECT_FALSE(QImage(":/skin/erase.png").isNull());
}
