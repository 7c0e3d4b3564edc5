// The alarm output page against simulated recorders and cameras: outputs listed and edited one
// after the other into one document, hold-time choices, names cut to their byte limit, the
// buzzer, week schedules, a device without outputs, and what a camera's save leaves alone.
#include "DevicePageFixture.h"

#include "devicecfg/DeviceAlarmOutputConfigDlg.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/UiText.h"

using namespace device_test;
using namespace XML_DEVICE_INFO;

namespace {

// Drives the alarm output dialog through its named widgets and then reads the device's document to
// see what a save changed. A test adds a device, alters its document with SetOnDevice where
// needed, opens the page, edits and saves. The document has to be altered before Open, because the
// page shows what it read while opening. Output and Week then look at the device by zero-based
// index, so "output 1" on the page is index 0 here.
const unsigned int kAlarmOutCmd = 0x102033;

class AlarmOutPageTest : public DevicePageFixture
{
protected:
    // The dialog is created once and reused by later calls in the same test, so a second Open also
    // shows whether state of the device before is left over.
    bool Open(unsigned int device)
    {
        if (!m_pPage)
            m_pPage.reset(new DeviceAlarmOutputConfigDlg(nullptr));
        return DevicePageFixture::Open(kAlarmOutCmd, "CMDID_DEVICE_ALARM_OUT_CONFIG", device, "output");
    }

    DeviceAlarmOutputConfigDlg& Page() { return static_cast<DeviceAlarmOutputConfigDlg&>(*m_pPage); }

    _ALARM_OUT_INFO_ Output(int index)
    {
        _ALARM_OUT_INFO_ info;
        EXPECT_TRUE(OnDevice()->GetAlarmOutInfo(index, info));
        return info;
    }

    // The result of the read is not checked here; a missing schedule shows only in the map the
    // caller examines.
    WEEK_SCHEDULE_MAP Week(int index)
    {
        WEEK_SCHEDULE_MAP week;
        OnDevice()->GetAlarmOutSchduleInfo(index, week);
        return week;
    }
};

} // namespace

TEST_F(AlarmOutPageTest, EditsOfSeveralOutputsAndTheBuzzerAreSavedTogether)
{
    const unsigned int device = AddDevice(0, 4, 2, 3);
    // Only index 2, the third output, gets 45 seconds as its single choice.
    SetOnDevice(QStringLiteral("<alarmouts><alarmout index=\"2\"><hold_time_list_sec sel=\"45\">"
                               "<item id=\"45\">45</item></hold_time_list_sec></alarmout></alarmouts>"));
    ASSERT_TRUE(Open(device));
    QluComboBox* outputs = Find<QluComboBox>("output");
    ASSERT_EQ(3, outputs->count());
    EXPECT_EQ(UiText::Text("IDCS_DEVC_ALARM_OUT_D").arg(1), outputs->itemText(0));
    QluLineEdit* name = Find<QluLineEdit>("name");
    QluComboBox* hold = Find<QluComboBox>("holdTime");
    EXPECT_EQ(QStringLiteral("Alarm out 1"), name->text());
    // The hold choices are found by their data, in seconds, further down; the last entry carries
    // the "always" text.
    ASSERT_EQ(4, hold->count());
    EXPECT_EQ(UiText::Text("IDCS_DEVC_ALWAYS"), hold->itemText(3));

    // Output 1: a name longer than 32 bytes (after its blank); output 2: an hour of hold time.
    name->setText(QString::fromUtf8(" 北门继电器一二三四五六七八九"));
    outputs->setCurrentIndex(1);
    hold->setCurrentIndex(hold->findData(60));
    outputs->setCurrentIndex(0);
    // Changing the output stores the edited fields and coming back shows the stored name. It has
    // 14 characters of three bytes, 42 in all: ten take 30 bytes, an eleventh would need 33.
    EXPECT_EQ(QString::fromUtf8("北门继电器一二三四五"), name->text());
    // Output 3 holds a time the list of output 1 lacks: shown as none, kept as loaded.
    outputs->setCurrentIndex(2);
    EXPECT_EQ(-1, hold->currentIndex());
    QluCheckBox* buzzer = Find<QluCheckBox>("buzzer");
    QluComboBox* buzzerTime = Find<QluComboBox>("buzzerTime");
    EXPECT_FALSE(buzzerTime->isEnabled());
    buzzer->setChecked(true);
    EXPECT_TRUE(buzzerTime->isEnabled());
    buzzerTime->setCurrentIndex(buzzerTime->findData(30));
    Save();

    EXPECT_EQ(QString::fromUtf8("北门继电器一二三四五"), Output(0).name);
    EXPECT_LE(Output(0).name.toUtf8().size(), 32);
    EXPECT_EQ(60, Output(1).hold_time_sel);
    // Output 3 was the one on screen at the save, with no hold time selected; the empty selection
    // must not replace its 45.
    EXPECT_EQ(45, Output(2).hold_time_sel);
    _DEV_BUZZER_INFO_ sound;
    ASSERT_TRUE(OnDevice()->GetDevBuzzerInfo(sound));
    EXPECT_EQ(QStringLiteral("on"), sound.switch_state);
    EXPECT_EQ(30, sound.hold_time_sel);
    // A schedule only looked at stays as the device wrote it.
    EXPECT_EQ(QStringLiteral("23:59:59"), Week(1).at("sun").front().end_time);

    ASSERT_TRUE(Open(device));
    EXPECT_TRUE(Find<QluCheckBox>("buzzer")->isChecked());
    Find<QluComboBox>("output")->setCurrentIndex(1);
    EXPECT_EQ(60, Find<QluComboBox>("holdTime")->currentData().toInt());
    QTest::mouseClick(Find<QluPushButton>("cancelButton"), Qt::LeftButton);
}

TEST_F(AlarmOutPageTest, HoldTimesFromARangeAndItems)
{
    const unsigned int device = AddDevice(0, 4, 2, 1);
    // The selected 7 has no item of its own and is valid only through the range 5 to 10.
    SetOnDevice(QStringLiteral("<alarmouts><alarmout index=\"0\"><hold_time_list_sec sel=\"7\" min=\"5\" max=\"10\">"
                               "<item id=\"0\">always</item></hold_time_list_sec></alarmout></alarmouts>"));
    ASSERT_TRUE(Open(device));
    QluComboBox* hold = Find<QluComboBox>("holdTime");
    QStringList shown;
    for (int i = 0; i < hold->count(); ++i)
        shown << hold->itemText(i);
    // The six values of the range come first, then the item; id 0 is shown with the page's own
    // text for "always".
    EXPECT_EQ((QStringList{"5", "6", "7", "8", "9", "10", UiText::Text("IDCS_DEVC_ALWAYS")}), shown);
    EXPECT_EQ(7, hold->currentData().toInt());
    QTest::mouseClick(Find<QluPushButton>("cancelButton"), Qt::LeftButton);
}

TEST_F(AlarmOutPageTest, ScheduleDaysStayAsGivenUntilTheBoxIsConfirmed)
{
    const unsigned int device = AddDevice(0, 4, 2, 2);
    SetOnDevice(QStringLiteral("<alarmouts><alarmout index=\"0\"><schedule><week>"
                               "<mon><item start_time=\"08:00:00\" end_time=\"23:59:00\"/></mon>"
                               "</week></schedule></alarmout></alarmouts>"));
    ASSERT_TRUE(Open(device));
    // Days count from Sunday as 0, so Monday is 1. The six days the device left out are not added
    // by loading.
    EXPECT_EQ((QList<int>{1}), Page().Week().keys());
    Find<QluComboBox>("output")->setCurrentIndex(1);
    DEVICE::WeekSchedule week;
    // Two points make one span, here Wednesday from 3600 to 7200 seconds, 01:00 to 02:00.
    week[3] = {tagPairPointAndTime{QPoint(), 3600}, tagPairPointAndTime{QPoint(), 7200}};
    EditSchedule(week, true);
    Save();

    // Output 1, only looked at, keeps the device's texts.
    const WEEK_SCHEDULE_MAP first = Week(0);
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ(QStringLiteral("08:00:00"), first.at("mon").front().start_time);
    EXPECT_EQ(QStringLiteral("23:59:00"), first.at("mon").front().end_time);
    const WEEK_SCHEDULE_MAP second = Week(1);
    // An edited week is written with all seven days, the empty ones included, unlike the single
    // day of output 1.
    ASSERT_EQ(7u, second.size());
    ASSERT_EQ(1u, second.at("wed").size());
    // The page writes hours and minutes without padding, which tells its texts from the device's.
    EXPECT_EQ(QStringLiteral("1:0:00"), second.at("wed").front().start_time);
    EXPECT_TRUE(second.at("mon").empty());
}

TEST_F(AlarmOutPageTest, ACameraSavesHoldTimeAndBuzzerOnly)
{
    // A recorder's schedule is loaded first: it must not reach the camera.
    const unsigned int recorder = AddDevice(0, 4, 2, 1);
    ASSERT_TRUE(Open(recorder));
    DEVICE::WeekSchedule week;
    // Sunday from 0 to 60 seconds. The page would write that start as 0:0:00, so the padded
    // 00:00:00 expected at the end can only be the camera's own.
    week[0] = {tagPairPointAndTime{QPoint(), 0}, tagPairPointAndTime{QPoint(), 60}};
    EditSchedule(week, true);
    QTest::mouseClick(Find<QluPushButton>("cancelButton"), Qt::LeftButton);

    const unsigned int camera = AddDevice(2, 1, 1, 1);
    ASSERT_TRUE(Open(camera));
    EXPECT_FALSE(Find<QluLineEdit>("name")->isVisible());
    EXPECT_FALSE(Find<QluPushButton>("schedule")->isVisible());
    QluComboBox* hold = Find<QluComboBox>("holdTime");
    hold->setCurrentIndex(hold->findData(30));
    Save();

    EXPECT_EQ(30, Output(0).hold_time_sel);
    EXPECT_EQ(QStringLiteral("Alarm out 1"), Output(0).name);
    // Untouched: still the device's own texts.
    EXPECT_EQ(QStringLiteral("00:00:00"), Week(0).at("sun").front().start_time);
    EXPECT_EQ(7u, Week(0).size());
}

TEST_F(AlarmOutPageTest, ADeviceWithoutOutputsWarnsAndLeavesWithoutSaving)
{
    const unsigned int device = AddDevice(0, 4, 2, 0);
    // Counting starts before the page opens, otherwise the warning could be missed.
    CBoxesSince boxes(m_Rig.Boxes());
    m_pPage.reset(new DeviceAlarmOutputConfigDlg(nullptr));
    // The result is not used, as the page is expected to leave again by itself.
    DevicePageFixture::Open(kAlarmOutCmd, "CMDID_DEVICE_ALARM_OUT_CONFIG", device, "output");
    ASSERT_TRUE(WaitLong([&] { return boxes.boxes() > 0; }));
    EXPECT_EQ((QStringList{UiText::Text("IDCS_DEVC_NOT_SUPPORTFUNC")}), boxes.texts());
    EXPECT_TRUE(WaitLong([&] { return !m_pPage->isVisible(); }));
    EXPECT_EQ(0u, Saves());
}
