// The alarm input page against a simulated recorder: sensors listed and shown, linkage masks,
// big screen, PTZ actions and week schedules written into the device's document and read back;
// and the conversions the page stands on (time texts, masks) as tables.
#include "DevicePageFixture.h"

#include "device/MonitorSpotWnd.h"
#include "devicecfg/CDeviceWeekSchedule.h"
#include "devicecfg/CLinkageMask.h"
#include "devicecfg/DeviceAlarmInTriggerAndScheduleConfigDlg.h"
#include "scheme/SelectScheduleBox.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"

#include <QTest>

#include <algorithm>
#include <memory>

using namespace device_test;
using namespace XML_DEVICE_INFO;

namespace {

// Checks the conversions first as tables, then drives the page through its widgets: a test puts
// sensor XML on the device, opens the page, changes widgets found by object name, saves, and
// compares what the device then holds. Open comes first, since it creates the page kept in
// m_pPage; later opens in the same test load into that same page. OnDevice reads the device and
// not the page, so a check after Save covers the way out, and a second Open covers the way back
// in. Sensors, channels and outputs count from 0 in the data and from 1 in the texts shown.
const unsigned int kAlarmInCmd = 0x102032;

// --- Conversions ----------------------------------------------------------------------------

TEST(DeviceWeekSchedule, TimeTextsBecomeSecondsAndAreWrittenBackUnpadded)
{
    // A time in the minute 23:59 gains 60 seconds, so that a section can reach the end of the day:
    // 23:59:00 is 86340 and becomes 86400, and 23:59:59 is 86399 and becomes 86459. Seconds count
    // in the tick but are dropped in writing, so 08:05:30 gives 28800 + 300 + 30 = 29130 and comes
    // back as 8:5:00. The seconds field may be missing, and 24 is still a valid hour while 25 is
    // not.
    const struct {
        const char* text;
        bool ok;
        int seconds;
        const char* written;
    } cases[] = {
        {"08:30:00", true, 30600, "8:30:00"},
        {"17:45:00", true, 63900, "17:45:00"},
        {"00:00:00", true, 0, "0:0:00"},
        {"23:59:00", true, 86400, "24:0:00"},
        {"23:59:59", true, 86459, "24:0:00"},
        {"08:05:30", true, 29130, "8:5:00"},
        {"8:30", true, 30600, "8:30:00"},
        {"24:0:00", true, 86400, "24:0:00"},
        // Texts of another form are no section.
        {"0830", false, 0, nullptr},
        {"", false, 0, nullptr},
        {"aa:bb:cc", false, 0, nullptr},
        {"8:x:00", false, 0, nullptr},
        {"25:00:00", false, 0, nullptr},
        {"-1:00:00", false, 0, nullptr},
        {"1:2:3:4", false, 0, nullptr},
        {"99999999999:0:0", false, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a value that no row expects, so a conversion that reports success without
        // setting the result fails the comparison below.
        int seconds = -7;
        ASSERT_EQ(c.ok, CDeviceWeekSchedule::TimeToTick(QString::fromLatin1(c.text), seconds));
        // Refused rows carry a null written text and no meaningful seconds, so nothing more is
        // compared for them.
        if (!c.ok)
            continue;
        EXPECT_EQ(c.seconds, seconds);
        EXPECT_EQ(QString::fromLatin1(c.written), CDeviceWeekSchedule::TickToText(seconds));
    }
}

TEST(DeviceWeekSchedule, OnlyTheDaysPresentAreKeptAndBadSectionsDropped)
{
    // Monday pairs a good section with one whose start can't be read; Tuesday is present but has
    // no sections. The two must stay distinct from the five days that are missing altogether.
    WEEK_SCHEDULE_MAP device;
    device["mon"] = {{"08:30:00", "17:45:00"}, {"bad", "09:00:00"}};
    device["tue"] = {};
    const DEVICE::WeekSchedule week = CDeviceWeekSchedule::ToWeek(device);
    // Days become numbers, with Monday as 1 and Tuesday as 2; Sunday is 0, as the schedule tests
    // further down show.
    ASSERT_EQ((QList<int>{1, 2}), week.keys());
    // A section is two neighbouring points, start then end. Two points therefore mean one section:
    // the bad one went as a whole, and its readable end 09:00:00 did not stay behind to upset the
    // pairing.
    ASSERT_EQ(2, week[1].size());
    EXPECT_EQ(30600, week[1][0].time);
    EXPECT_EQ(63900, week[1][1].time);
    EXPECT_TRUE(week[2].isEmpty());

    // The way back must not invent days: two days in give two days out, and the empty Tuesday is
    // still there as an empty list.
    const WEEK_SCHEDULE_MAP back = CDeviceWeekSchedule::FromWeek(week);
    ASSERT_EQ(2u, back.size());
    ASSERT_EQ(1u, back.at("mon").size());
    EXPECT_EQ(QStringLiteral("8:30:00"), back.at("mon").front().start_time);
    EXPECT_EQ(QStringLiteral("17:45:00"), back.at("mon").front().end_time);
    EXPECT_TRUE(back.at("tue").empty());
}

TEST(LinkageMask, EntriesFollowTheBitsBelowTheCount)
{
    // Bit i stands for entry i: 13 is 1 + 4 + 8, so entries 0, 2 and 3 are ticked. Entries exist
    // just for the bits below the count, so 255 with a count of 4 is rewritten as 15, which is why
    // a mask must not be sent through this conversion unless it was edited. Text that is no number
    // counts as 0.
    const struct {
        const char* mask;
        int count;
        QList<int> ticked;
        quint64 rewritten;
    } cases[] = {
        {"13", 4, {0, 2, 3}, 13},
        {"255", 4, {0, 1, 2, 3}, 15},
        {"0", 4, {}, 0},
        {"not a number", 4, {}, 0},
        {"18446744073709551615", 64, {}, ~quint64(0)},
        {"18446744073709551615", 200, {}, ~quint64(0)}, // at most 64 entries
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + std::to_string(c.count));
        const DEVICE::ALARM_OUT_LIST entries =
            CLinkageMask::Entries(CLinkageMask::Parse(QString::fromLatin1(c.mask)), c.count, {});
        EXPECT_EQ(std::min(c.count, 64), entries.size());
        if (c.count <= 8) {
            QList<int> ticked;
            for (const auto& entry : entries)
                if (entry.selected)
                    ticked << entry.id;
            EXPECT_EQ(c.ticked, ticked);
        }
        EXPECT_EQ(c.rewritten, CLinkageMask::FromEntries(entries));
    }
    // Unticking entry 2 takes its bit, 4, out of 13 and leaves 9.
    DEVICE::ALARM_OUT_LIST outputs = CLinkageMask::Entries(13, 4, {});
    outputs[2].selected = false;
    EXPECT_EQ(9u, CLinkageMask::FromEntries(outputs));
}

TEST(LinkageMask, BigScreenIsTheHighestChannelBelowTheCount)
{
    // With 6, bits 1 and 2 are set and the higher one wins. Bit 4 of 16 lies outside a count of 4,
    // so the answer is -1, the same as for an empty mask. The last row has a count beyond the 64
    // bits of the mask and must still find bit 63; its 1 is widened first because shifting an int
    // that far is undefined.
    const struct {
        quint64 mask;
        int count;
        int channel;
    } cases[] = {{4, 8, 2}, {6, 8, 2}, {0, 8, -1}, {16, 4, -1}, {quint64(1) << 63, 255, 63}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(c.channel, CLinkageMask::Highest(c.mask, c.count));
    }
    // Channels without a bit give an empty mask. Both -1, the value for no channel, and 64, one
    // past the last bit, would be undefined as shift distances.
    EXPECT_EQ(0u, CLinkageMask::Single(-1));
    EXPECT_EQ(16u, CLinkageMask::Single(4));
    EXPECT_EQ(0u, CLinkageMask::Single(64));
}

// --- The page against the simulator ---------------------------------------------------------

class AlarmInPageTest : public DevicePageFixture
{
protected:
    // Loads the device into the page, making the page on the first call of a test. A failed load
    // is reported but does not end the test, because a gtest ASSERT can't be used in a function
    // that returns a value. The base call is qualified since this overload hides it.
    DeviceAlarmInTriggerAndScheduleConfigDlg& Open(unsigned int device)
    {
        if (!m_pPage)
            m_pPage.reset(new DeviceAlarmInTriggerAndScheduleConfigDlg(nullptr));
        EXPECT_TRUE(DevicePageFixture::Open(kAlarmInCmd, "CMDID_DEVICE_ALARM_IN_CONFIG", device, "sensor"))
            << "not loaded";
        return Page();
    }

    // The cast is unchecked and holds because Open is what fills m_pPage here, with this one type;
    // call it after Open.
    DeviceAlarmInTriggerAndScheduleConfigDlg& Page()
    {
        return static_cast<DeviceAlarmInTriggerAndScheduleConfigDlg&>(*m_pPage);
    }

    // Sensors that the fragment does not name keep what they have: the hold time test changes one
    // sensor this way and expects the other still at "010".
    void SetSensors(const QString& sensors) { SetOnDevice("<sensors>" + sensors + "</sensors>"); }

    // Reads one sensor, counted from 0, from the simulated device. If the sensor isn't found the
    // failure is recorded and the caller gets the info without the device's values.
    _SENSOR_INFO_ OnDevice(int sensor)
    {
        _SENSOR_INFO_ info;
        EXPECT_TRUE(DevicePageFixture::OnDevice()->GetSensorInfoBySensorNum(sensor, info));
        return info;
    }

    void Choose(const char* name, int index) { Find<QluComboBox>(name)->setCurrentIndex(index); }

    // Opens the pop-up of that button, ticks exactly the entries given (by position) and
    // confirms it.
    void Tick(const char* button, const QList<int>& entries)
    {
        // The click returns while the pop-up is still open, so the boxes can be set right here
        // without a timer or a nested event loop.
        QTest::mouseClick(Find<QluPushButton>(button), Qt::LeftButton);
        DEVICE::MonitorSpotWnd* popUp = Page().PopUp();
        // This ends just Tick, not the calling test, which goes on to its own checks.
        ASSERT_TRUE(popUp->isVisible());
        const QList<QluCheckBox*> boxes = popUp->findChildren<QluCheckBox*>();
        // Boxes outside the list are unticked too, so the result does not depend on what was
        // ticked before; an empty list would confirm a pop-up with nothing chosen.
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setChecked(entries.contains(i));
        QTest::mouseClick(Child<QluPushButton>(popUp, "okButton"), Qt::LeftButton);
        EXPECT_FALSE(popUp->isVisible());
    }

    // The ticks the pop-up of that button shows; the pop-up is closed without OK.
    QList<int> Ticked(const char* button)
    {
        QTest::mouseClick(Find<QluPushButton>(button), Qt::LeftButton);
        DEVICE::MonitorSpotWnd* popUp = Page().PopUp();
        QList<int> ticked;
        const QList<QluCheckBox*> boxes = popUp->findChildren<QluCheckBox*>();
        for (int i = 0; i < boxes.size(); ++i)
            if (boxes[i]->isChecked())
                ticked << i;
        // Hiding it without OK keeps the look from counting as an edit. The mask test relies on
        // this when it expects 255 to survive being viewed.
        popUp->hide();
        return ticked;
    }
};

} // namespace

TEST_F(AlarmInPageTest, EditsOfTwoSensorsAreSavedInOneDocumentAndReadBack)
{
    const unsigned int device = AddDevice();
    Open(device);
    QluComboBox* sensors = Find<QluComboBox>("sensor");
    ASSERT_EQ(4, sensors->count());
    EXPECT_EQ(QStringLiteral("Sensor 1"), sensors->itemText(0));
    EXPECT_EQ(QStringLiteral("Sensor 4"), sensors->itemText(3));
    EXPECT_EQ(2, Find<QluComboBox>("type")->count()); // normally open, normally closed
    QluComboBox* hold = Find<QluComboBox>("holdTime");
    ASSERT_EQ(4, hold->count());
    EXPECT_EQ(UiText::Text("IDCS_DEVC_ALWAYS"), hold->itemText(3));

    // Sensor 1: enabled, closed contact. Sensor 2: records channels 1 and 3 on Mondays.
    Find<QluCheckBox>("enable")->setChecked(true);
    Choose("type", 1);
    // Switching sensors must hold sensor 1's edits in the page, since nothing has been saved yet;
    // the unticked box below shows that the new sensor brings its own values.
    Choose("sensor", 1);
    EXPECT_FALSE(Find<QluCheckBox>("enable")->isChecked());
    Tick("record", {0, 2});
    DEVICE::WeekSchedule monday;
    // One section as two points, 8:30 and 17:45 in seconds. The QPoint part is left at its
    // default, as only the time matters to these checks.
    monday[1] = {tagPairPointAndTime{QPoint(), 30600}, tagPairPointAndTime{QPoint(), 63900}};
    EditSchedule(monday, true);
    Choose("sensor", 0);
    EXPECT_TRUE(Find<QluCheckBox>("enable")->isChecked());
    EXPECT_EQ(1, Find<QluComboBox>("type")->currentData().toInt());
    Choose("sensor", 1);
    EXPECT_EQ((QList<int>{0, 2}), Ticked("record"));
    Save();

    const _SENSOR_INFO_ first = OnDevice(0);
    EXPECT_TRUE(first.switch_on);
    EXPECT_EQ(1, first.type);
    const _SENSOR_INFO_ second = OnDevice(1);
    EXPECT_FALSE(second.switch_on);
    // Channels 0 and 2 are bits 1 and 4, together 5.
    EXPECT_EQ(5u, second.record_mask);
    // A confirmed box writes all seven days.
    ASSERT_EQ(7u, second.schedule.size());
    ASSERT_EQ(1u, second.schedule.at("mon").size());
    EXPECT_EQ(QStringLiteral("8:30:00"), second.schedule.at("mon").front().start_time);
    EXPECT_EQ(QStringLiteral("17:45:00"), second.schedule.at("mon").front().end_time);
    EXPECT_TRUE(second.schedule.at("sun").empty());
    // A sensor never shown keeps its texts as the device wrote them.
    EXPECT_EQ(QStringLiteral("23:59:59"), OnDevice(3).schedule.at("sat").front().end_time);

    Open(device);
    Choose("sensor", 1);
    EXPECT_EQ((QList<int>{0, 2}), Ticked("record"));
    // Two points make a section, so the halved size counts the sections of Monday.
    ASSERT_EQ(1, Page().Week().value(1).size() / 2);
    EXPECT_EQ(30600, Page().Week().value(1)[0].time);
    EXPECT_EQ(63900, Page().Week().value(1)[1].time);
    // What the operator sees: a styled page, not a blank one.
    EXPECT_GT(Shot(m_pPage.get(), "alarm_input_page"), 16);
    Choose("sensor", 0);
    EXPECT_TRUE(Find<QluCheckBox>("enable")->isChecked());
    QTest::mouseClick(Find<QluPushButton>("cancelButton"), Qt::LeftButton);
}

// Fixed: a sensor only looked at had its schedule written back in the page's own form, every
// time in "%d:%d:00" and a section with an unreadable time dropped. Looked at, and its schedule
// box cancelled, it stays as the device wrote it; a confirmed box writes the week in that form.
TEST_F(AlarmInPageTest, AScheduleLookedAtStaysAsTheDeviceWroteItUntilTheBoxIsConfirmed)
{
    const unsigned int device = AddDevice();
    // The texts are picked so that any rewriting shows: 08:05:30 would lose its 30 seconds,
    // 09:00:00 its padding, and Tuesday's section starting at "x" would vanish.
    SetSensors(QStringLiteral(
        "<sensor index=\"2\"><schedule><week>"
        "<mon><item start_time=\"08:05:30\" end_time=\"09:00:00\"/></mon>"
        "<tue><item start_time=\"00:00:00\" end_time=\"23:59:00\"/><item start_time=\"x\" end_time=\"1:00\"/></tue>"
        "</week></schedule></sensor>"));
    // Taken from the device before the page opens, as the measure for the number of days kept.
    const WEEK_SCHEDULE_MAP written = OnDevice(2).schedule;
    Open(device);
    Choose("sensor", 2);
    EXPECT_EQ((QList<int>{1, 2}), Page().Week().keys());
    DEVICE::WeekSchedule other;
    // Sunday, day 0, is missing from the device's week, so if the cancelled box leaked into the
    // page it would show up among the keys.
    other[0] = {tagPairPointAndTime{QPoint(), 0}, tagPairPointAndTime{QPoint(), 3600}};
    EditSchedule(other, false); // cancelled: nothing changes
    EXPECT_EQ((QList<int>{1, 2}), Page().Week().keys());
    // Leaving the sensor makes the page hold on to its state, so the schedule has to survive that
    // step as well as the save.
    Choose("sensor", 3);
    Save();
    const WEEK_SCHEDULE_MAP kept = OnDevice(2).schedule;
    ASSERT_EQ(written.size(), kept.size());
    ASSERT_EQ(2u, kept.at("tue").size());
    EXPECT_EQ(QStringLiteral("x"), kept.at("tue").back().start_time);
    EXPECT_EQ(QStringLiteral("08:05:30"), kept.at("mon").front().start_time);
    EXPECT_EQ(QStringLiteral("09:00:00"), kept.at("mon").front().end_time);

    Open(device);
    Choose("sensor", 2);
    // Confirming replaces the whole week and does not merge: Monday and Tuesday, filled before,
    // end up empty, and the 3600 of Sunday is written as 1:0:00.
    EditSchedule(other, true);
    Save();
    const WEEK_SCHEDULE_MAP week = OnDevice(2).schedule;
    ASSERT_EQ(7u, week.size());
    EXPECT_TRUE(week.at("mon").empty());
    EXPECT_TRUE(week.at("tue").empty());
    ASSERT_EQ(1u, week.at("sun").size());
    EXPECT_EQ(QStringLiteral("0:0:00"), week.at("sun").front().start_time);
    EXPECT_EQ(QStringLiteral("1:0:00"), week.at("sun").front().end_time);
}

TEST_F(AlarmInPageTest, OutputMasksKeepTheBitsOfTheDeviceCounts)
{
    // An edit cuts the mask to the outputs the device has: 255 with output 4 unticked becomes 1 +
    // 2 + 4 = 7, without the upper four bits. Without a confirmed pop-up the loaded text stays
    // whole, even with no outputs to show.
    const struct {
        const char* name;
        int outputs;
        const char* loaded;
        QList<int> shown;
        QList<int> ticks; // empty: the pop-up is not confirmed
        const char* saved;
    } cases[] = {
        {"four outputs", 4, "13", {0, 2, 3}, {0, 3}, "9"},
        // Unchanged, a mask is not the user's to cut: the device keeps its own.
        {"bits above the count, nothing changed", 4, "255", {0, 1, 2, 3}, {}, "255"},
        {"bits above the count, output 4 unticked", 4, "255", {0, 1, 2, 3}, {0, 1, 2}, "7"},
        {"no outputs: the mask stays as loaded", 0, "5", {}, {}, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of outputs differs between rows, so each row gets its own device.
        const unsigned int device = AddDevice(0, 4, 2, c.outputs);
        SetSensors(QStringLiteral("<sensor index=\"0\"><alarmout_mask>%1</alarmout_mask>"
                                   "<record_mask>255</record_mask></sensor>")
                        .arg(QLatin1String(c.loaded)));
        Open(device);
        EXPECT_EQ(c.shown, Ticked("alarmOut"));
        if (!c.ticks.isEmpty())
            Tick("alarmOut", c.ticks);
        Save();
        EXPECT_EQ(QLatin1String(c.saved), OnDevice(0).alarmout_mask);
        // The record mask also has bits above the four channels and was not edited, so a change to
        // the output mask must not trim it.
        EXPECT_EQ(255u, OnDevice(0).record_mask) << "not changed";
    }
}

TEST_F(AlarmInPageTest, BigScreenShowsAndWritesOneChannel)
{
    // A loaded mask may have several bits, and the highest is shown: 6 shows channel 2. Entry 0
    // means none, so entry 5 is channel 4 and is saved as 16, and entry 3 is channel 2, saved as
    // 4. In each row the chosen entry differs from the one shown, so there is a real edit to save.
    const struct {
        const char* loaded;
        int shown;  // channel index, -1 none
        int chosen; // entry: 0 none, i + 1 channel i
        const char* saved;
    } cases[] = {{"6", 2, 0, "0"}, {"4", 2, 5, "16"}, {"0", -1, 3, "4"}};
    const unsigned int device = AddDevice(0, 8, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loaded);
        SetSensors(QStringLiteral("<sensor index=\"0\"><big_view_mask singlesel=\"no\">%1</big_view_mask></sensor>")
                        .arg(QLatin1String(c.loaded)));
        Open(device);
        QluComboBox* big = Find<QluComboBox>("bigScreen");
        // Eight channels and the entry for none.
        ASSERT_EQ(9, big->count());
        // The item data holds the channel index, which is one less than the position in the list.
        EXPECT_EQ(c.shown, big->currentData().toInt());
        big->setCurrentIndex(c.chosen);
        Save();
        EXPECT_EQ(QLatin1String(c.saved), OnDevice(0).big_view_mask);
    }
}

TEST_F(AlarmInPageTest, PtzActionsAreKeptPerChannel)
{
    const unsigned int device = AddDevice(0, 2, 2);
    QString ptz;
    for (int channel = 0; channel < 2; ++channel)
        ptz += QStringLiteral("<item index=\"%1\" sel=\"0\" number=\"0\" enable=\"no\">"
                              "<item id=\"0\" count=\"0\">no trigger</item>"
                              "<item id=\"1\" count=\"128\">preset</item>"
                              "<item id=\"2\" count=\"4\">cruise</item>"
                              "<item id=\"3\" count=\"2\">spin</item></item>")
                   .arg(channel);
    SetSensors(QStringLiteral("<sensor index=\"0\"><ptz_trigger>%1</ptz_trigger></sensor>").arg(ptz));
    Open(device);
    QluComboBox* channels = Find<QluComboBox>("ptzChannel");
    QluComboBox* kinds = Find<QluComboBox>("ptzType");
    QluComboBox* numbers = Find<QluComboBox>("ptzNumber");
    ASSERT_EQ(2, channels->count());
    EXPECT_EQ(UiText::Text("IDCS_DEVC_CHANNEL") + QStringLiteral("2"), channels->itemText(1));
    ASSERT_EQ(3, kinds->count()); // a kind of another name is not offered
    // The first kind has a count of 0, so there is no number to choose.
    EXPECT_FALSE(numbers->isEnabled());

    kinds->setCurrentIndex(1);
    // The numbers listed follow the count the device gives for the kind, here 128 for presets.
    ASSERT_EQ(128, numbers->count());
    EXPECT_TRUE(numbers->isEnabled());
    EXPECT_EQ(UiText::Text("IDCS_DEVC_PRESET_POINT") + QStringLiteral("1"), numbers->itemText(0));
    EXPECT_EQ(UiText::Text("IDCS_DEVC_PRESET_POINT") + QStringLiteral("128"), numbers->itemText(127));
    // The data is what gets saved and counts from 0, while the text beside it counts from 1.
    EXPECT_EQ(127, numbers->itemData(127).toInt());
    numbers->setCurrentIndex(4);
    channels->setCurrentIndex(1);
    // Channel 2 must show its own untouched action, not the preset just chosen for channel 1.
    EXPECT_EQ(0, kinds->currentData().toInt());
    kinds->setCurrentIndex(2);
    // A cruise has a count of 4, so 3 is its last valid number.
    numbers->setCurrentIndex(3);
    channels->setCurrentIndex(0);
    EXPECT_EQ(1, kinds->currentData().toInt());
    EXPECT_EQ(4, numbers->currentData().toInt());
    // Another sensor and back changes no channel's action.
    Choose("sensor", 1);
    Choose("sensor", 0);
    Save();

    const PTZ_TRIGGER_MAP saved = OnDevice(0).ptz_trigger;
    ASSERT_EQ(2u, saved.size());
    EXPECT_EQ(1, saved.at(0).sel);
    EXPECT_EQ(4, saved.at(0).number);
    EXPECT_EQ(2, saved.at(1).sel);
    EXPECT_EQ(3, saved.at(1).number);
}

TEST_F(AlarmInPageTest, ACameraChoosesItsMailReceiversAndSwitchingMailOffClearsThem)
{
    const unsigned int camera = AddDevice(2, 1, 1, 1);
    Open(camera);
    VistaTreeWidget* receivers = Find<VistaTreeWidget>("receivers");
    ASSERT_TRUE(receivers->isVisible());
    EXPECT_FALSE(Find<QluPushButton>("record")->isVisible());
    ASSERT_EQ(1, receivers->topLevelItemCount());
    QTreeWidgetItem* guard = receivers->topLevelItem(0);
    EXPECT_EQ(QStringLiteral("guard@example.org"), guard->text(0));
    EXPECT_EQ(Qt::Unchecked, guard->checkState(0));
    // The header box ticks and selects every receiver; selecting all ticks the header box.
    Find<QluCheckBox>("receiversAll")->setChecked(true);
    EXPECT_EQ(Qt::Checked, guard->checkState(0));
    EXPECT_TRUE(guard->isSelected());
    // Ticks follow the selection in both directions, so clearing one clears the other and the
    // header box with it.
    receivers->clearSelection();
    EXPECT_EQ(Qt::Unchecked, guard->checkState(0));
    EXPECT_FALSE(Find<QluCheckBox>("receiversAll")->isChecked());
    // This selection also stays in force for the save below, which expects receiver 0 in the mail
    // list.
    guard->setSelected(true);
    EXPECT_TRUE(Find<QluCheckBox>("receiversAll")->isChecked());

    Find<QluCheckBox>("email")->setChecked(true);
    Find<QluCheckBox>("picture")->setChecked(true);
    // The field's own limit is raised so that all 300 characters get in; the cut to 64 then has to
    // come from the page when it saves.
    Find<QluLineEdit>("subject")->setMaxLength(1000);
    Find<QluLineEdit>("subject")->setText(QString(300, QLatin1Char('a')));
    Save();
    _EMAIL_TRIGGER_INFO_ mail = OnDevice(0).email;
    EXPECT_TRUE(mail.enable);
    EXPECT_TRUE(mail.attachment);
    EXPECT_EQ(QString(64, QLatin1Char('a')), mail.title); // the device's title limit
    // Receivers are stored by their position in the list, not by address.
    EXPECT_EQ((std::list<int>{0}), mail.email_list);

    Open(camera);
    EXPECT_EQ(Qt::Checked, Find<VistaTreeWidget>("receivers")->topLevelItem(0)->checkState(0));
    // Switching mail off is the sole edit here, yet the picture flag, the subject, the content and
    // the receivers must all be cleared with it.
    Find<QluCheckBox>("email")->setChecked(false);
    Save();
    mail = OnDevice(0).email;
    EXPECT_FALSE(mail.enable);
    EXPECT_FALSE(mail.attachment);
    EXPECT_TRUE(mail.title.isEmpty());
    EXPECT_TRUE(mail.context.isEmpty());
    EXPECT_TRUE(mail.email_list.empty());
}

// What must stay: on a DVR, whose page shows no subject, a sensor's mail left on keeps the
// device's subject and content, and the mail switched off writes them empty.
TEST_F(AlarmInPageTest, ADvrSensorsMailSwitchedOffWritesAnEmptySubjectAndContent)
{
    const unsigned int device = AddDevice();
    // The mail texts go in encoded and are compared as plain text after the save.
    SetSensors(QStringLiteral("<sensor index=\"0\"><email enable=\"yes\"><title max_len=\"64\">QWxhcm0=</title>"
                              "<context max_len=\"128\">RG9vcg==</context></email></sensor>"));
    Open(device);
    ASSERT_TRUE(Find<QluCheckBox>("email")->isChecked());
    EXPECT_FALSE(Find<QluLineEdit>("subject")->isVisible());
    // An edit that has nothing to do with mail, so the save has a change to carry while the
    // subject and content must come through as they were.
    Find<QluCheckBox>("enable")->setChecked(true);
    Save();
    EXPECT_EQ(QStringLiteral("Alarm"), OnDevice(0).email.title);
    EXPECT_EQ(QStringLiteral("Door"), OnDevice(0).email.context);

    Open(device);
    Find<QluCheckBox>("email")->setChecked(false);
    Save();
    const _EMAIL_TRIGGER_INFO_ mail = OnDevice(0).email;
    EXPECT_FALSE(mail.enable);
    EXPECT_TRUE(mail.title.isEmpty());
    EXPECT_TRUE(mail.context.isEmpty());
}

// Fixed: the first sensor was counted as read before the hold times were listed, so its hold
// time, written back in the page's form, went as an edit: "010" became "10" and another
// client's change of it meanwhile was undone.
TEST_F(AlarmInPageTest, AHoldTimeTheUserLeftStaysAsTheDeviceHasIt)
{
    const struct {
        const char* name;
        int sensor;            // the sensor the user looks at
        int chosen;            // the hold time chosen there, in seconds; -1 none
        const char* meanwhile; // another client's hold time of it before the save; null none
        const char* saved;
    } cases[] = {
        {"the first sensor left as read", 0, -1, nullptr, "010"},
        {"the first sensor left, another client's hold time meanwhile", 0, -1, "60", "60"},
        {"the first sensor's hold time chosen", 0, 30, nullptr, "30"},
        {"another sensor left as read", 1, -1, nullptr, "010"},
        {"another sensor's hold time chosen", 1, 60, nullptr, "60"},
    };
    // Both placeholders take one value: arg replaces all occurrences of the lowest-numbered
    // marker, so the inner text must be filled before it goes into the sensor elements.
    const QString hold = QStringLiteral("<hold_time_list_sec sel=\"%1\"><item id=\"10\">10</item>"
                                        "<item id=\"30\">30</item><item id=\"60\">60</item>"
                                        "<item id=\"0\">always</item></hold_time_list_sec>");
    const unsigned int device = AddDevice();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSensors(QStringLiteral("<sensor index=\"0\">%1</sensor><sensor index=\"1\">%1</sensor>")
                       .arg(hold.arg(QStringLiteral("010"))));
        Open(device);
        Choose("sensor", c.sensor);
        QluComboBox* holdTime = Find<QluComboBox>("holdTime");
        // The page shows the device's "010" as the number 10. Comparing the two as texts would
        // make an untouched hold time look edited.
        EXPECT_EQ(10, holdTime->currentData().toInt());
        // Enable is a different field from the hold time; setting it must not take the displayed
        // 10 along in the save.
        Find<QluCheckBox>("enable")->setChecked(true);
        if (c.chosen >= 0)
            holdTime->setCurrentIndex(holdTime->findData(c.chosen));
        // The change comes between the load and the save, so the page still holds the old 10 and
        // would undo the 60 if it sent a field the user had not touched.
        if (c.meanwhile)
            SetSensors(QStringLiteral("<sensor index=\"%1\">%2</sensor>")
                           .arg(c.sensor)
                           .arg(hold.arg(QLatin1String(c.meanwhile))));
        Save();
        EXPECT_EQ(QLatin1String(c.saved), OnDevice(c.sensor).hold_time);
        // The rows use sensors 0 and 1, so 1 minus one of them names the other.
        EXPECT_EQ(QStringLiteral("010"), OnDevice(1 - c.sensor).hold_time) << "the other sensor, not changed";
    }
}
