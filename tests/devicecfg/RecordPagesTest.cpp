// The two record pages: the device's recording of a channel (switch, audio, times, keep days
// and the weekly schedule, copied to other channels) against simulated devices, and the
// client's own record stream and schedule through the database to the node tree.
#include "ChannelPageRig.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Tessel.h"
#include "devicecfg/DeviceMonitorSpotRecordSetupDlg.h"
#include "devicecfg/DeviceMonitorSpotRecordSetupSysDlg.h"
#include "device/MonitorSpotWnd.h"
#include "scheme/ScheduleSelectLocalDlg.h"
#include "scheme/SelectScheduleBox.h"

#include <QAbstractButton>
#include <QComboBox>

using namespace device_test;
using namespace devicecfg_test;

namespace {

// Register puts a page under its number and m_Rig.Open with the same number shows it, so both
// calls in a test must use the same constant.
const unsigned int kRecordCmd = 0x102048;
const unsigned int kRecordSysCmd = 0x102049;

// The record element of a channel in the device's document.
std::string StoredRecord(const std::string& document, int channel)
{
    // The inner find goes to the channel's opening tag and the outer one takes the first record
    // element after it. The closing quote in the search keeps channel 1 from matching 10. If the
    // channel is missing, both finds give npos and substr throws out_of_range.
    const size_t at = document.find("<record>", document.find("<channel index=\"" + std::to_string(channel) + "\""));
    return document.substr(at, document.find("</record>", at) - at);
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class RecordPagesTest : public ChannelPageTest
{
};

} // namespace

TEST_F(RecordPagesTest, TheDeviceRecordingIsReadChangedCopiedAndSaved)
{
    const unsigned int device = AddDevice(0, 3);
    const unsigned int channel = Channels(device).at(0);
    DeviceMonitorSpotRecordSetupDlg page(nullptr);
    Register(kRecordCmd, "CMDID_MONITOR_SPOT_RECORD_SETUP", &page);
    m_Rig.Open(kRecordCmd, channel);
    auto* keep = Child<QComboBox>(&page, "keepTime");
    // The page fills itself once the device has answered, so the keep list becoming visible is the
    // sign that the checks below can read its controls.
    ASSERT_TRUE(WaitLong([&] { return keep->isVisible(); }));
    // 30 days stored in seconds select the 30-day choice; "always" shows as never expiring.
    EXPECT_EQ(30, keep->currentData().toInt());
    EXPECT_EQ(Text("IDCS_DEVC_NEVER_EXPIRE"), keep->itemText(keep->count() - 1));
    auto* pre = Child<QComboBox>(&page, "preRecord");
    EXPECT_EQ(11, pre->count());
    EXPECT_EQ(5, pre->currentData().toInt());
    EXPECT_EQ(30, Child<QComboBox>(&page, "recordDuration")->currentData().toInt());
    EXPECT_TRUE(Child<QAbstractButton>(&page, "recordSwitch")->isChecked());
    EXPECT_TRUE(Child<QWidget>(&page, "recordSchedule")->isVisible());
    EXPECT_EQ(7, page.Week().size());
    ScreenShot(&page, keep, "record_page");

    // Chosen by value, not by position: 7 days are saved as 7 * 86400 = 604800 seconds, which the
    // stored record is checked for.
    keep->setCurrentIndex(keep->findData(7));
    Child<QComboBox>(&page, "recordDuration")->setCurrentIndex(2);
    Child<QAbstractButton>(&page, "recordAudio")->setChecked(true);
    Child<QAbstractButton>(&page, "recordSwitch")->setChecked(false);
    {
        // Set up before the click, because the click does not return until the modal box is
        // closed. The lambda fills the box and confirms it from inside that call.
        ModalAnswer<DEVICE::SelectScheduleBox> answer([](DEVICE::SelectScheduleBox* box) {
            DEVICE::WeekSchedule week;
            tagPairPointAndTime start, end;
            // Seconds since midnight: 30600 is 8 * 3600 + 30 * 60 and is stored as 8:30:00, while
            // 86400 is the end of the day and is stored as 24:0:00, with the minutes not padded.
            start.time = 30600;
            end.time = 86400;
            // Only day 1 gets a period, its start point before its end point. Sunday is left out,
            // so it must be stored as an empty element.
            week[1] << start << end;
            box->setSchedule(week);
            box->slot_enter();
        });
        Click(&page, "recordSchedule");
        EXPECT_EQ(1, answer.answered);
    }
    // Copy to the other channels: channel 2 only.
    Click(&page, "copyTo");
    auto* popup = page.findChild<DEVICE::MonitorSpotWnd*>(QStringLiteral("copyPopup"));
    DEVICE::ALARM_OUT_LIST offered;
    popup->GetAlarmOut(offered);
    // Two of the three channels are offered, as the page leaves out its own. Ids count from 0 and
    // names from 1, so id 1 is shown with the number 2.
    ASSERT_EQ(2, offered.size());
    EXPECT_EQ(1, offered[0].id);
    EXPECT_EQ(Text("IDCS_DEVC_MP") + QStringLiteral("2"), offered[0].name);
    offered[0].selected = false;
    // The selection was changed in the test's own list, so it has to be handed back to the popup
    // before it is confirmed.
    popup->AddAlarmOut(offered);
    popup->slot_Enter();

    Click(&page, "okButton");
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    // The edited channel and its copy travel in one save, not one for each channel.
    ASSERT_EQ(1u, Saves().size());
    EXPECT_FALSE(Has(Saves()[0], "url="));
    const std::string stored = Document();
    // Channel 0 was edited on the page and channel 2 got the copy, so both must hold the same
    // values.
    for (int c : {0, 2}) {
        SCOPED_TRACE(c);
        const std::string record = StoredRecord(stored, c);
        EXPECT_TRUE(Has(record, "<switch>off</switch>"));
        EXPECT_TRUE(Has(record, "<audio>on</audio>"));
        EXPECT_TRUE(Has(record, "<save_time_list_day sel=\"604800\""));
        EXPECT_TRUE(Has(record, "<post_time_list_sec sel=\"60\""));
        EXPECT_TRUE(Has(record, "start_time=\"8:30:00\""));
        EXPECT_TRUE(Has(record, "end_time=\"24:0:00\""));
        EXPECT_TRUE(Has(record, "<sun/>"));
    }
    // The channel not chosen keeps its own.
    EXPECT_TRUE(Has(StoredRecord(stored, 1), "<switch>on</switch>"));
    // 2592000 seconds are the 30 days that the channel started with.
    EXPECT_TRUE(Has(StoredRecord(stored, 1), "sel=\"2592000\""));
}

TEST_F(RecordPagesTest, ARecorderOfAnotherKindSavesWithTheEditCommand)
{
    const unsigned int device = AddDevice(3);
    DeviceMonitorSpotRecordSetupDlg page(nullptr);
    Register(kRecordCmd, "CMDID_MONITOR_SPOT_RECORD_SETUP", &page);
    m_Rig.Open(kRecordCmd, Channels(device).at(1));
    auto* keep = Child<QComboBox>(&page, "keepTime");
    ASSERT_TRUE(WaitLong([&] { return keep->isVisible(); }));
    // Nothing was changed on the page, yet OK still sends a save, and its command is what this
    // test looks at.
    Click(&page, "okButton");
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    ASSERT_EQ(1u, Saves().size());
    EXPECT_TRUE(Has(Saves()[0], "url=\"editRecordSchedule\""));
}

TEST_F(RecordPagesTest, TheClientRecordStreamAndScheduleReachTheNodeTree)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = Channels(device).at(0);
    unsigned int schedule = 0;
    ASSERT_TRUE(m_Rig.Store([&](CConfigPack& pack) {
        SCHE_TIME_SECTION sections[] = {{1, 0, 86400}};
        char name[] = "Weekdays";
        schedule = TESSEL_CreateSchedule(pack, name, sections, 1);
        // An id of 0 counts as a failure, since 0 stands for no schedule when the recording is
        // removed at the end.
        return schedule != 0;
    }));
    // Looks the node up afresh on each call, so a wait that polls it sees the tree as it is then.
    // A channel without a node gives false.
    auto node = [&](std::function<bool(CLocalNode*)> test) {
        COneNodeIterator nodes(channel);
        return nodes.GetNode() && test(nodes.GetNode());
    };
    // Registered without a page: the test only checks that the picker's create button executes
    // this command.
    m_Rig.Register(DeviceMonitorSpotRecordSetupSysDlg::CREATE_SCHEDULE_CMD, "CMDID_CREATE_SCHEDULE", nullptr);
    DeviceMonitorSpotRecordSetupSysDlg page(nullptr);
    Register(kRecordSysCmd, "CMDID_MONITOR_SPOT_RECORD_SETUP_SYS", &page);
    // The preview brings the device's stream list into the node tree; the next opening shows it.
    m_Rig.Open(kRecordSysCmd, channel);
    ASSERT_TRUE(WaitLong([&] { return node([](CLocalNode* n) { return n->GetChStreamCount() == 2; }); }));
    page.hide();
    m_Rig.Open(kRecordSysCmd, channel);
    auto* stream = Child<QComboBox>(&page, "recordStream");
    ASSERT_EQ(2, stream->count());
    EXPECT_EQ(0, stream->currentIndex());
    // The item data are stream numbers counting from 1, one more than the index, so index 1 is
    // saved as stream 2.
    EXPECT_EQ((QList<int>{1, 2}), (QList<int>{stream->itemData(0).toInt(), stream->itemData(1).toInt()}));
    ScreenShot(&page, stream, "record_client_page");

    // Only going back to the main stream of two asks, and keeps the choice whatever the answer.
    const struct {
        int index;
        QStringList boxes;
    } choices[] = {{1, {}}, {0, {Text("IDCS_PROMPT_RECODE_STREAM_MAY_FAILED")}}, {1, {}}};
    // Starting at index 0, the steps go to 1 without a box, back to 0 with the question, and to 1
    // again. The last step leaves the second stream selected for the save below.
    for (const auto& c : choices) {
        CBoxesSince boxes(m_Rig.Boxes());
        stream->setCurrentIndex(c.index);
        EXPECT_EQ(c.boxes, boxes.texts());
        EXPECT_EQ(c.index, stream->currentIndex());
    }
    {
        ModalAnswer<ScheduleSelectLocalDlg> answer([&](ScheduleSelectLocalDlg* picker) {
            picker->m_dwScheduleID = schedule;
            picker->slot_enter();
        });
        Click(&page, "recordSchedule");
    }
    EXPECT_EQ(schedule, page.ChosenSchedule());
    Click(&page, "okButton");
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    // The page closes before the tree is known to have the change, so the node is polled until
    // both the stream and the schedule have arrived.
    ASSERT_TRUE(WaitLong([&] {
        return node([&](CLocalNode* n) {
            tuint32 id = 0;
            return n->GetRecordStream() == 2 && n->GetRecordSchedule(id) && id == schedule;
        });
    }));

    // An unchanged save still sets the stream the page shows.
    m_Rig.Open(kRecordSysCmd, channel);
    EXPECT_EQ(1, stream->currentIndex());
    // Changes the stream in the database while the page is open, so the page still shows stream 2
    // over a stored 1. If OK skipped the save because the user had edited nothing, the node would
    // stay at 1.
    ASSERT_TRUE(m_Rig.Store([&](CConfigPack& pack) {
        return TESSEL_SetRecStream(pack, channel, ZORM_DEFINE::ULMO_STREAM_MAIN);
    }));
    // Checked without waiting, so it relies on Store returning only after the tree has the change.
    ASSERT_TRUE(node([](CLocalNode* n) { return n->GetRecordStream() == 1; }));
    Click(&page, "okButton");
    ASSERT_TRUE(WaitLong([&] { return node([](CLocalNode* n) { return n->GetRecordStream() == 2; }); }));

    // The picker's create button leads to the schedule creation page, saving nothing.
    m_Rig.Open(kRecordSysCmd, channel);
    {
        ModalAnswer<ScheduleSelectLocalDlg> answer([](ScheduleSelectLocalDlg* picker) { picker->slot_createSchedule(); });
        Click(&page, "recordSchedule");
    }
    EXPECT_EQ(0x10203Fu, m_Rig.Executed().back());
    // No schedule: removing it takes the record away.
    ASSERT_TRUE(m_Rig.Store([&](CConfigPack& pack) { return TESSEL_ApplyRecSchedule(pack, channel, 0); }));
    // GetRecordSchedule returning false is what tells that the channel has no recording. The id it
    // would fill in is not looked at.
    EXPECT_TRUE(node([](CLocalNode* n) {
        tuint32 id = 0;
        return !n->GetRecordSchedule(id);
    }));
}
