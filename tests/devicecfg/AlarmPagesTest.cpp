// The channel alarm pages against simulated devices: the masks and times they show and write,
// the device pages read, saved and read back (motion alarm, video loss), copies into channels a
// reply lacks, the rows a reply's missing or unknown elements hide, and the client-side rules
// of the two linkage pages as they reach the trigger store and the database.
#include "../device/DevicePageRig.h"

#include "Belfry.h"
#include "CAlarmTriggerIterator.h"
#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSimConfigCommands.h"
#include "CSimConfigDocument.h"
#include "CSimSession.h"
#include "Courier.h"
#include "Garnet.h"
#include "Tessel.h"
#include "Database/CDatabaseManager.h"
#include "device/MonitorSpotWnd.h"
#include "devicecfg/CAlarmLinkageMask.h"
#include "devicecfg/CAppConfigCtrl.h"
#include "devicecfg/CMotionAreaGrid.h"
#include "devicecfg/CPtzTriggerEditor.h"
#include "devicecfg/DeviceMonitorSpotMotionAlarmDlg.h"
#include "devicecfg/DeviceMonitorSpotMotionAlarmSysDlg.h"
#include "devicecfg/DeviceMonitorSpotMotionDetectionDlg.h"
#include "devicecfg/DeviceMonitorSpotVideoLossDlg.h"
#include "devicecfg/DeviceMonitorSpotVideoLossSysDlg.h"
#include "funcpage/CSavePath.h"
#include "shell/CHelperBase.h"
#include "live/CAppLiveAndTalkbackStreamCtrl.h"
#include "live/CPlayerManager.h"
#include "playback/CStreamCtrlConcreteFactory.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QTreeWidget>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <list>
#include <mutex>
#include <memory>

using namespace device_test;

namespace {

// Exercises the alarm pages at three levels: the mask, time and grid helpers alone, the device
// pages against a simulator, and the client-side linkage pages against the trigger store and the
// database. A device test adds a simulated device, registers a page under one of these command
// numbers, opens it for a channel and edits its widgets. It then checks either the request that
// was saved or the document the simulator holds afterwards. Documents are searched as plain text
// by the helpers below. The device has to be logged in before a page opens, and AddDevice waits
// for that.
const unsigned int kMotionCmd = 0x1FEE21;
const unsigned int kLossCmd = 0x1FEE22;
const unsigned int kMotionSysCmd = 0x1FEE23;
const unsigned int kLossSysCmd = 0x1FEE24;

std::string Payload(const devsim::CSimRequest& request)
{
    return std::string(request.payload.begin(), request.payload.end());
}

// The text of the first element of that name inside channel index's section of a document.
std::string Section(const std::string& doc, int channel, const std::string& family)
{
    // The closing quote is part of the marker, so channel 1 does not match channel 10.
    const std::string open = "<channel index=\"" + std::to_string(channel) + "\"";
    const size_t at = doc.find(open);
    if (at == std::string::npos)
        return std::string();
    const size_t start = doc.find("<" + family, at);
    // If the start was not found, searching from npos finds nothing either, so both results can be
    // tested together.
    const size_t end = doc.find("</" + family + ">", start);
    if (start == std::string::npos || end == std::string::npos)
        return std::string();
    // The result begins with the element's start tag and stops before its end tag.
    return doc.substr(start, end - start);
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The start tag that holds the marker (attributes come in any order).
std::string TagWith(const std::string& doc, const std::string& marker)
{
    const size_t at = doc.find(marker);
    if (at == std::string::npos)
        return std::string();
    // Goes back from the marker to the nearest '<' and on to the next '>'. For the marker c="2" in
    // <a b="1" c="2" d="3"> the whole tag is returned, wherever the attribute stands.
    const size_t start = doc.rfind('<', at);
    return doc.substr(start, doc.find('>', at) - start + 1);
}

// The text of the first element of that name, empty for an empty element.
std::string ElementText(const std::string& doc, const std::string& name)
{
    const size_t start = doc.find("<" + name);
    // An absent element gives a text of its own, so that a check for an empty element fails when
    // the element is gone.
    if (start == std::string::npos)
        return "(missing)";
    const size_t close = doc.find('>', start);
    // A slash just before '>' means a self-closing element, which has no end tag to look for.
    if (doc[close - 1] == '/')
        return std::string();
    // In <title>ab</title> the '>' is at 6 and the end tag at 9, so 9 - 6 - 1 = 2 characters are
    // taken from position 7.
    return doc.substr(close + 1, doc.find("</" + name + ">", close) - close - 1);
}

} // namespace

// --- Masks and times --------------------------------------------------------------------------

TEST(AlarmLinkageMask, BitNIsEntryNPlusOneAndOnlyListedEntriesAreWritten)
{
    // 0x5 is binary 0101, so entries 0 and 2 of the four are selected.
    const DEVICE::ALARM_OUT_LIST list = CAlarmLinkageMask::ToList(0x5, 4, "IDCS_DEVC_ALARM_OUT_D");
    ASSERT_EQ(4, list.size());
    const bool checked[] = {true, false, true, false};
    for (int n = 0; n < 4; ++n) {
        // The id is the zero-based bit number; only the name shown to the user counts from one.
        EXPECT_EQ(n, list[n].id);
        EXPECT_EQ(checked[n], list[n].selected);
        EXPECT_EQ(Text("IDCS_DEVC_ALARM_OUT_D").arg(n + 1), list[n].name);
    }
    // Bits at or above the count are dropped when the mask is rebuilt from the list.
    EXPECT_EQ(0x5u, CAlarmLinkageMask::FromList(CAlarmLinkageMask::ToList(0xF5, 4, nullptr)));
    // At most 64 entries; an id without a bit is never written.
    EXPECT_EQ(64, CAlarmLinkageMask::ToList(~0ULL, 200, nullptr).size());
    // Ids 0 to 63 fill the mask; the entry appended next has id 64, which is one past the highest
    // bit.
    DEVICE::ALARM_OUT_LIST wide = CAlarmLinkageMask::ToList(0, 64, nullptr);
    wide.append({64, true, QString()});
    wide[63].selected = true;
    // Both entry 63 and entry 64 are selected, but only bit 63 may appear. The constant has to be
    // 64 bits wide for this shift.
    EXPECT_EQ(1ULL << 63, CAlarmLinkageMask::FromList(wide));
}

TEST(AlarmLinkageMask, BigViewKeepsTheHighestBitBelowTheChannelCount)
{
    // Masks are decimal texts. "chosen" is the highest set bit below the channel count, or -1 for
    // none, and "saved" is the mask written back for that choice: "10" has bits 1 and 3, bit 3 is
    // chosen, and 2 to the power of 3 gives "8". The last row is bit 63, a value that does not fit
    // a signed 64-bit number.
    const struct {
        const char* mask;
        int count;
        int chosen;
        const char* saved;
    } cases[] = {
        {"10", 4, 3, "8"},   // bits 1 and 3
        {"0", 4, -1, "0"},
        {"16", 4, -1, "0"},  // bit 4 with 4 channels
        {"18", 4, 1, "2"},   // bits 1 and 4
        {"junk", 4, -1, "0"},
        {"9223372036854775808", 64, 63, "9223372036854775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(c.chosen, CAlarmLinkageMask::HighestBit(CAlarmLinkageMask::Parse(QLatin1String(c.mask)), c.count));
        // Only the chosen bit is written, so a mask with several bits does not survive this
        // conversion; no choice is written as "0".
        EXPECT_EQ(QLatin1String(c.saved), CAlarmLinkageMask::SingleBit(c.chosen));
    }
}

TEST(AlarmLinkageMask, DayTimesReadAndWriteWithinTheDay)
{
    // Ticks are seconds of the day: 12:30:15 is 43200 + 1800 + 15 = 45015. From 23:59:00 on, a
    // time counts as the end of the day, 86400, while one second earlier is still 86339. Negative
    // and empty times read as 0.
    const struct {
        const char* time;
        int tick;
    } reads[] = {
        {"00:00:00", 0},     {"12:30:15", 45015}, {"23:59:00", 86400},
        {"23:59:30", 86400}, {"24:00:00", 86400}, {"23:58:59", 86339},
        {"-1:00:00", 0},     {"", 0},
    };
    for (const auto& r : reads)
        EXPECT_EQ(r.tick, CAlarmLinkageMask::TimeToTick(QLatin1String(r.time))) << r.time;
    EXPECT_EQ(QStringLiteral("24:00:00"), CAlarmLinkageMask::TickToTime(86400));
    EXPECT_EQ(QStringLiteral("00:00:00"), CAlarmLinkageMask::TickToTime(0));
    // Seconds are dropped when writing: 32759 is 09:05:59 and comes out as 09:05:00.
    EXPECT_EQ(QStringLiteral("09:05:00"), CAlarmLinkageMask::TickToTime(9 * 3600 + 5 * 60 + 59));
}

// --- Pages against the simulator ------------------------------------------------------------

class AlarmPagesTest : public ::testing::Test
{
protected:
    // Brings up the controllers first, then logs in and creates the area that AddDevice puts its
    // devices into.
    void SetUp() override
    {
        m_pCtrl = CAppConfigCtrl::GetInstance();
        m_pCtrl->Ready();
        CPlayerManager::GetInstance()->Initial(0, &m_PlayFactory);
        CAppLiveAndTalkbackStreamCtrl::GetInstance()->Start();
        m_Rig.LogInAdmin();
        m_dwArea = m_Rig.AddArea("Hall");
        // The page that the channel pages go back to has no widget here; a return is seen from the
        // command the rig executed.
        m_Rig.Register(DeviceMonitorSpotConfigBaseDlg::MANAGEMENT_PAGE_CMD, "CMDID_CHANGE_AND_DELETE_AREA", nullptr);
    }

    void TearDown() override
    {
        // The pages go first, while the controllers they work with still exist.
        m_Pages.clear();
        m_pCtrl->Stop();
        CAppLiveAndTalkbackStreamCtrl::GetInstance()->Stop();
        // As the program stops: the SDK ends before the controllers it may still answer go.
        m_Rig.StopSdk();
        m_pCtrl->UnReady();
        // The instances are released so that the next test starts with new ones.
        CAppConfigCtrl::ReleaseInstance();
        CSingleton<CAppLiveAndTalkbackStreamCtrl>::ReleaseInstance();
        CPlayerManager::GetInstance()->Quit();
        CSingleton<CPlayerManager>::ReleaseInstance();
        // The simulators stop last, after the client side has ended its sessions.
        for (auto& sim : m_Sims)
            sim->Stop();
    }

    // Starts a simulator, adds it to the tree as a device and waits until it is connected. A
    // failed login is only recorded as a test failure; the node id is returned all the same.
    unsigned int AddDevice(int kind, int channels = 4, int alarmOutputs = 2)
    {
        devsim::CSimDeviceConfig config;
        config.headKind = kind;
        config.channels = channels;
        config.alarmOutputs = alarmOutputs;
        config.sensors = 1;
        config.streams = 1;
        // Appending makes this the device that Sim() refers to from now on, which matters in tests
        // that add one device for each kind.
        m_Sims.emplace_back(new devsim::CSimDevice(config));
        EXPECT_TRUE(m_Sims.back()->Start());
        DeviceSpec spec;
        spec.name = "Recorder";
        // Kind 3 is registered as the NVR type and other kinds as the DVR type; the pages choose
        // their rows by it.
        spec.type = kind == 3 ? kTarnNVR : kObelDVR;
        spec.address = "127.0.0.1";
        // The port is asked for after the start, from the simulator already running.
        spec.port = m_Sims.back()->GetPort();
        spec.channels = channels;
        const unsigned int device = m_Rig.AddDevice(spec, m_dwArea);
        EXPECT_TRUE(WaitLong([&] { return COURIER_GetConnectState(device) != 0; })) << "no login";
        return device;
    }

    devsim::CSimDevice& Sim() { return *m_Sims.back(); }

    // Node ids in the order of the iterator; the tests use the position as the channel index in
    // the device's document.
    std::vector<unsigned int> Channels(unsigned int device)
    {
        std::vector<unsigned int> ids;
        CDevCHIterator channels(device);
        while (channels.HasNext())
            ids.push_back(channels.GetNext()->GetNodeID());
        return ids;
    }

    // The fixture owns the page until TearDown and the rig gets only a pointer. The reference
    // stays valid when more pages are added, since the vector holds pointers.
    template <class Page> Page& AddPage(unsigned int cmd, const char* name)
    {
        Page* page = new Page(nullptr);
        // A fixed size keeps layout and pictures independent of the screen.
        page->resize(1280, 900);
        m_Pages.emplace_back(page);
        m_Rig.Register(cmd, name, page);
        return *page;
    }

    // Opens the page for the channel and waits until the reply is shown.
    void OpenAndWait(unsigned int cmd, unsigned int channel, QWidget* body)
    {
        m_Rig.Open(cmd, channel);
        // A failed assertion returns from this helper only; the calling test goes on with the page
        // not shown.
        ASSERT_TRUE(WaitLong([&] { return body->isVisible(); }));
    }

    void ClickOK(QWidget* page) { QTest::mouseClick(Child<QluPushButton>(page, "okButton"), Qt::LeftButton); }

    // Saves and waits for the page to leave; returns the saved document.
    std::string SaveAndWait(QWidget* page)
    {
        // The number of saves before the click tells a new save from an old one: a page that
        // leaves without saving gives an empty text.
        const size_t saves = Sim().GetRequests(0x904).size();
        ClickOK(page);
        EXPECT_TRUE(WaitLong([&] { return !page->isVisible(); }));
        // Taken after the page has left.
        const std::vector<devsim::CSimRequest> all = Sim().GetRequests(0x904);
        return all.size() > saves ? Payload(all.back()) : std::string();
    }

    // Answers the next reads with that document instead of the device's own.
    void AnswerWith(const std::string& reply)
    {
        // The text is kept in the fixture because the handler runs later, when this call has
        // returned. A further call replaces the text for the reads that follow.
        m_Reply = reply;
        Sim().SetHandler(0x903, [this](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
            session.Reply(packet, devsim::PACKET_SUCCESS, m_Reply.data(), m_Reply.size());
        });
    }

    CPageRig m_Rig;
    // The player manager gets the address of this factory in SetUp, so it has to live until the
    // manager has quit.
    CStreamCtrlConcreteFactory m_PlayFactory;
    CAppConfigCtrl* m_pCtrl = nullptr;
    unsigned int m_dwArea = 0;
    std::string m_Reply;
    // Held by pointer, so a simulator keeps its address when another one is added.
    std::vector<std::unique_ptr<devsim::CSimDevice>> m_Sims;
    std::vector<std::unique_ptr<QWidget>> m_Pages;
};

TEST_F(AlarmPagesTest, TheMotionAlarmPageSavesItsRowsAndReadsThemBack)
{
    // Both kinds go through the same page object, so the second pass also shows that nothing of
    // the first device is left in the widgets.
    for (int kind : {0, 3}) {
        SCOPED_TRACE(kind == 3 ? "Corvale recorder" : "recorder");
        const unsigned int device = AddDevice(kind);
        const unsigned int channel = Channels(device).front();
        if (m_Pages.empty())
            AddPage<DeviceMonitorSpotMotionAlarmDlg>(kMotionCmd, "CMDID_TEST_MOTION");
        auto& page = static_cast<DeviceMonitorSpotMotionAlarmDlg&>(*m_Pages.front());
        OpenAndWait(kMotionCmd, channel, page.Body());

        QluCheckBox* enable = Child<QluCheckBox>(&page, "enableBox");
        QluComboBox* bigView = Child<QluComboBox>(&page, "bigViewCombo");
        QluComboBox* hold = Child<QluComboBox>(&page, "holdCombo");
        // The state of a new device: alarm off, 10 seconds of hold time, no big view channel (-1),
        // and lists sized by its 2 alarm outputs and 4 channels.
        EXPECT_FALSE(enable->isChecked());
        EXPECT_EQ(10, hold->currentData().toInt());
        EXPECT_EQ(-1, bigView->currentData().toInt());
        EXPECT_EQ(2, page.AlarmOutList().size());
        EXPECT_EQ(4, page.RecordList().size());
        EXPECT_EQ(4, page.PtzEditor()->m_pChannelCombo->count());
        EXPECT_GT(Shot(&page, kind == 3 ? "motion_alarm_corvale" : "motion_alarm"), 20);
        // Rows by device type: a Corvale recorder has no schedule, record channels or e-mail.
        const bool nvr = kind == 3;
        // isVisibleTo asks whether the row would show if its body did, so the answer does not
        // depend on the window being on screen.
        EXPECT_EQ(!nvr, Child<QluPushButton>(&page, "scheduleButton")->isVisibleTo(page.Body()));
        EXPECT_EQ(!nvr, Child<QluPushButton>(&page, "recordButton")->isVisibleTo(page.Body()));
        EXPECT_EQ(!nvr, Child<QluCheckBox>(&page, "emailBox")->isVisibleTo(page.Body()));

        enable->setChecked(true);
        Child<QluCheckBox>(&page, "buzzerBox")->setChecked(true);
        // The data is the channel index: 3 becomes bit 3, the mask 8 expected below.
        bigView->setCurrentIndex(bigView->findData(3));
        hold->setCurrentIndex(hold->findData(0));
        page.slot_alarmOutClicked();
        QList<QluCheckBox*> boxes = page.PopUp()->findChildren<QluCheckBox*>();
        ASSERT_FALSE(boxes.isEmpty());
        // The pop-up is given a changed copy of the list and confirmed. Entry 1 is bit 1, so the
        // mask becomes 2; the page keeps the choice only after slot_Enter.
        DEVICE::ALARM_OUT_LIST outs = page.AlarmOutList();
        outs[1].selected = true;
        page.PopUp()->AddAlarmOut(outs);
        page.PopUp()->slot_Enter();
        const std::string saved = SaveAndWait(&page);
        // Only the NVR type's save carries this url.
        EXPECT_EQ(nvr, Has(saved, "url=\"editMotion\""));
        // Looks at the simulator's document instead of the request, which proves that the device
        // accepted the change.
        const std::string motion = Section(Sim().ConfigCommands().Document().Text(), 0, "motion_alarm");
        EXPECT_TRUE(Has(motion, "<switch>on</switch>")) << motion;
        EXPECT_TRUE(Has(motion, "<buzzer>on</buzzer>"));
        EXPECT_TRUE(Has(motion, ">8</big_view_mask>"));
        EXPECT_TRUE(Has(motion, "<alarmout_mask>2</alarmout_mask>"));
        EXPECT_TRUE(Has(motion, "sel=\"0\""));

        // Opening again reads the device anew, so the values below come from the saved document.
        OpenAndWait(kMotionCmd, channel, page.Body());
        EXPECT_TRUE(enable->isChecked());
        EXPECT_EQ(3, bigView->currentData().toInt());
        EXPECT_EQ(0, hold->currentData().toInt());
        EXPECT_TRUE(page.AlarmOutList()[1].selected);
        EXPECT_FALSE(page.AlarmOutList()[0].selected);
        ClickOK(&page);
        // The next pass opens the same page, so it has to be gone before the loop goes on.
        ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    }
}

TEST_F(AlarmPagesTest, MotionAlarmCopiesIntoAChannelTheReplyLacksAndWritesTheSchedule)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = Channels(device).front();
    // Only channel 0 in the reply, its week ending at 23:59:00; no alarm outputs but a mask.
    AnswerWith("<?xml version=\"1.0\"?><device_config_info dev_type=\"dvr\">"
               "<device_channel_num>4</device_channel_num><device_alarmout_num>0</device_alarmout_num>"
               "<channels><channel index=\"0\"><motion_alarm><switch>off</switch><buzzer>off</buzzer>"
               "<alarmout_mask>5</alarmout_mask><record_mask>0</record_mask>"
               "<big_view_mask singlesel=\"no\">0</big_view_mask>"
               "<hold_time_list_sec sel=\"10\"><item id=\"10\">10</item></hold_time_list_sec>"
               "<schedule><week><sun><item start_time=\"08:00:00\" end_time=\"23:59:00\"/></sun></week></schedule>"
               "</motion_alarm></channel></channels></device_config_info>");
    auto& page = AddPage<DeviceMonitorSpotMotionAlarmDlg>(kMotionCmd, "CMDID_TEST_MOTION");
    OpenAndWait(kMotionCmd, channel, page.Body());
    // The reply announces no alarm outputs, so there is nothing to choose from although its mask
    // is 5.
    EXPECT_TRUE(page.AlarmOutList().isEmpty());
    // The one span of Sunday is two points, its start and its end. The end 23:59:00 has been read
    // as the end of the day, 86400.
    ASSERT_EQ(2, page.Schedule().value(0).size());
    EXPECT_EQ(8 * 3600, page.Schedule().value(0)[0].time);
    EXPECT_EQ(86400, page.Schedule().value(0)[1].time);

    // The reply says "off", so "on" in a saved section shows that the page's values got there.
    Child<QluCheckBox>(&page, "enableBox")->setChecked(true);
    page.slot_copyToClicked();
    DEVICE::ALARM_OUT_LIST copies;
    page.PopUp()->GetAlarmOut(copies);
    // The page's own channel 0 is not offered; the other three are, with zero-based ids and
    // one-based names. They come selected, since channels 2 and 3 receive the copy without being
    // touched here.
    ASSERT_EQ(3, copies.size());
    EXPECT_EQ(1, copies[0].id);
    EXPECT_EQ(Text("IDCS_DEVC_MP") + QStringLiteral("2"), copies[0].name);
    copies[0].selected = false; // channel 1 stays as it is
    page.PopUp()->AddAlarmOut(copies);
    page.PopUp()->slot_Enter();
    const std::string saved = SaveAndWait(&page);
    // The channel deselected in the pop-up gets no section at all in the saved document.
    EXPECT_TRUE(Section(saved, 1, "motion_alarm").empty());
    // Channel 0 is the page's own; 2 and 3 were not in the reply, so their sections have to be
    // created by the copy.
    for (int copied : {0, 2, 3}) {
        SCOPED_TRACE(copied);
        const std::string motion = Section(saved, copied, "motion_alarm");
        EXPECT_TRUE(Has(motion, "<switch>on</switch>")) << saved;
        // The page's own schedule, not edited, as the device wrote it; a copy's in the page's form.
        EXPECT_TRUE(Has(motion, copied == 0 ? "end_time=\"23:59:00\"" : "end_time=\"24:00:00\"")) << motion;
        // Without alarm outputs the mask goes back as it came.
        EXPECT_TRUE(Has(motion, "<alarmout_mask>5</alarmout_mask>"));
    }
}

TEST_F(AlarmPagesTest, UncheckingEmailEmptiesItsDetailsAndReceiversFollowTheRowSelection)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = Channels(device).front();
    auto& page = AddPage<DeviceMonitorSpotMotionAlarmDlg>(kMotionCmd, "CMDID_TEST_MOTION");
    OpenAndWait(kMotionCmd, channel, page.Body());
    QTreeWidget* receivers = Child<QTreeWidget>(&page, "receiverTree");
    ASSERT_EQ(1, receivers->topLevelItemCount());
    QluCheckBox* all = Child<QluCheckBox>(&page, "selectAllReceivers");
    // Selecting all must tick the receiver and select its row, as the receivers saved follow the
    // selected rows.
    all->setChecked(true);
    EXPECT_EQ(Qt::Checked, receivers->topLevelItem(0)->checkState(0));
    EXPECT_TRUE(receivers->topLevelItem(0)->isSelected());
    Child<QluCheckBox>(&page, "emailBox")->setChecked(true);
    // 300 characters of three bytes each are 900 bytes of UTF-8, far over the limit; 255 / 3 = 85
    // fit exactly.
    const QString longSubject = QString(300, QChar(0x4E2D)) + QStringLiteral("  ");
    // The limit of the edit field is raised so that it does not shorten the text before the page
    // does.
    Child<QluLineEdit>(&page, "subjectEdit")->setMaxLength(1000);
    Child<QluLineEdit>(&page, "subjectEdit")->setText(QStringLiteral("  ") + longSubject);
    std::string saved = SaveAndWait(&page);
    std::string motion = Section(saved, 0, "motion_alarm");
    EXPECT_TRUE(Has(motion, "<email enable=\"yes\"")) << motion;
    // The receiver selected above is written as an item with its id.
    EXPECT_TRUE(Has(ElementText(motion, "email_list"), "<item id=\"0\"")) << motion;
    // Trimmed, then cut to the 85 three-byte characters that fit 255 bytes.
    const size_t from = motion.find('>', motion.find("<title")) + 1;
    const std::string title = motion.substr(from, motion.find("</title>") - from);
    // The title travels as Base64 of its UTF-8 bytes, so it is decoded before the comparison.
    EXPECT_EQ(QString(85, QChar(0x4E2D)), QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(title))));

    // The page now loads the e-mail settings just saved, which gives the unchecking below
    // something to empty.
    OpenAndWait(kMotionCmd, channel, page.Body());
    EXPECT_TRUE(Child<QluCheckBox>(&page, "emailBox")->isChecked());
    Child<QluCheckBox>(&page, "emailBox")->setChecked(false);
    saved = SaveAndWait(&page);
    motion = Section(saved, 0, "motion_alarm");
    EXPECT_TRUE(Has(motion, "<email enable=\"no\"")) << motion;
    EXPECT_TRUE(Has(motion, "<attachment>no</attachment>"));
    // The elements have to be present and empty; a removed one would read as "(missing)" and fail.
    for (const char* empty : {"email_list", "title", "context"})
        EXPECT_EQ("", ElementText(motion, empty)) << empty;
}

TEST_F(AlarmPagesTest, TheVideoLossPageSavesAndReadsBackAndHidesWhatTheReplyLacks)
{
    for (int kind : {0, 3}) {
        SCOPED_TRACE(kind == 3 ? "Corvale recorder" : "recorder");
        const unsigned int device = AddDevice(kind);
        // The second channel, so the section looked at below is index 1, not the first one in the
        // document.
        const unsigned int channel = Channels(device)[1];
        if (m_Pages.empty())
            AddPage<DeviceMonitorSpotVideoLossDlg>(kLossCmd, "CMDID_TEST_LOSS");
        auto& page = static_cast<DeviceMonitorSpotVideoLossDlg&>(*m_Pages.front());
        OpenAndWait(kLossCmd, channel, page.Body());
        QluCheckBox* enable = Child<QluCheckBox>(&page, "enableBox");
        // Video loss starts enabled on the simulated device, so the test switches it off to make a
        // change.
        EXPECT_TRUE(enable->isChecked());
        EXPECT_GT(Shot(&page, kind == 3 ? "video_loss_corvale" : "video_loss"), 20);
        EXPECT_TRUE(Child<QluCheckBox>(&page, "smsBox")->isVisibleTo(page.Body()));
        enable->setChecked(false);
        Child<QluCheckBox>(&page, "popMsgBox")->setChecked(true);
        QluComboBox* bigView = Child<QluComboBox>(&page, "bigViewCombo");
        // Channel index 2 is bit 2, saved as the mask 4.
        bigView->setCurrentIndex(bigView->findData(2));
        // The second PTZ channel gets preset 5; switching back and forth keeps it.
        CPtzTriggerEditor* ptz = page.PtzEditor();
        ptz->m_pChannelCombo->setCurrentIndex(1);
        ptz->m_pTypeCombo->setCurrentIndex(ptz->m_pTypeCombo->findData(1));
        ASSERT_EQ(16, ptz->m_pNumberCombo->count());
        // Position 4 is the fifth preset; its data, and the number saved, is the zero-based 4.
        ptz->m_pNumberCombo->setCurrentIndex(4);
        ptz->m_pChannelCombo->setCurrentIndex(0);
        EXPECT_FALSE(ptz->m_pNumberCombo->isEnabled()); // "no trigger"
        ptz->m_pChannelCombo->setCurrentIndex(1);
        // The editor has to remember the choice for each channel, because its number box is reused
        // for the channel selected.
        EXPECT_EQ(4, ptz->m_pNumberCombo->currentData().toInt());
        const std::string saved = SaveAndWait(&page);
        EXPECT_EQ(kind == 3, Has(saved, "url=\"editVideoLossTrigger\""));
        const std::string loss = Section(Sim().ConfigCommands().Document().Text(), 1, "video_loss");
        EXPECT_TRUE(Has(loss, "<switch>off</switch>")) << loss;
        EXPECT_TRUE(Has(loss, "<popMsgSwitch>yes</popMsgSwitch>"));
        EXPECT_TRUE(Has(loss, ">4</big_view_mask>"));
        // Finds the entry of the second PTZ channel by its index and checks type and number in
        // that same tag.
        const std::string ptzTag = TagWith(loss, "index=\"1\"");
        EXPECT_TRUE(Has(ptzTag, "sel=\"1\"") && Has(ptzTag, "number=\"4\"")) << ptzTag;

        OpenAndWait(kLossCmd, channel, page.Body());
        EXPECT_FALSE(enable->isChecked());
        EXPECT_EQ(2, bigView->currentData().toInt());
        QTest::mouseClick(Child<QluPushButton>(&page, "cancelButton"), Qt::LeftButton);
    }
}

TEST_F(AlarmPagesTest, VideoLossLeavesAloneWhatTheReplyLacksOrThePageDoesNotKnow)
{
    // Two channels and no alarm outputs, matching the reply given below.
    const unsigned int device = AddDevice(0, 2, 0);
    const unsigned int channel = Channels(device).front();
    // No alarm outputs, no alarm-output mask, no SMS, a switch the page does not know.
    AnswerWith("<?xml version=\"1.0\"?><device_config_info dev_type=\"dvr\">"
               "<device_channel_num>2</device_channel_num><device_alarmout_num>0</device_alarmout_num>"
               "<channels><channel index=\"0\"><video_loss><switch>auto</switch><buzzer>off</buzzer>"
               "<big_view_mask>10</big_view_mask><email enable=\"no\"/><popMsgSwitch>no</popMsgSwitch>"
               "<ptz_trigger/></video_loss></channel></channels></device_config_info>");
    auto& page = AddPage<DeviceMonitorSpotVideoLossDlg>(kLossCmd, "CMDID_TEST_LOSS");
    OpenAndWait(kLossCmd, channel, page.Body());
    QWidget* body = page.Body();
    // The box can show only on or off, so for the unknown value "auto" the row is hidden and the
    // value is saved as it came.
    EXPECT_FALSE(Child<QluCheckBox>(&page, "enableBox")->isVisibleTo(body));
    EXPECT_FALSE(Child<QluPushButton>(&page, "alarmOutButton")->isVisibleTo(body));
    EXPECT_FALSE(Child<QluCheckBox>(&page, "smsBox")->isVisibleTo(body));
    // An empty ptz_trigger element lists no channels, which hides the editor's heading as well.
    EXPECT_FALSE(page.PtzEditor()->m_pHeading->isVisibleTo(body));
    // Without SMS the pop-up message box moves up to 240.
    EXPECT_EQ(240, Child<QluCheckBox>(&page, "popMsgBox")->y());
    // Bit 3 is beyond the two channels: bit 1 stays.
    EXPECT_EQ(1, Child<QluComboBox>(&page, "bigViewCombo")->currentData().toInt());
    // Copy to on a device with one other channel lists it alone.
    page.slot_copyToClicked();
    DEVICE::ALARM_OUT_LIST copies;
    page.PopUp()->GetAlarmOut(copies);
    ASSERT_EQ(1, copies.size());
    // Hidden without a confirmation, so no copy is taken over into the save below.
    page.PopUp()->hide();
    const std::string saved = SaveAndWait(&page);
    const std::string loss = Section(saved, 0, "video_loss");
    // Elements missing from the reply must not be added by a save, and the unknown switch value
    // must pass through.
    EXPECT_TRUE(Has(loss, "<switch>auto</switch>")) << loss;
    EXPECT_FALSE(Has(loss, "alarmout_mask"));
    EXPECT_FALSE(Has(loss, "<sms"));
    // Not changed: the device's mask stays, bits beyond the channels included.
    EXPECT_TRUE(Has(loss, ">10</big_view_mask>"));
}

// --- Client-side linkage --------------------------------------------------------------------

class LocalLinkageTest : public AlarmPagesTest
{
protected:
    void SetUp() override
    {
        AlarmPagesTest::SetUp();
        // The trigger store is started after the base set-up and before the first rule can be
        // filed.
        BELFRY_Initial(kClientNodeType);
        // The alarm server the rules are filed under.
        ASSERT_TRUE(m_Rig.AddAlarmServer());
    }

    void TearDown() override
    {
        // The base part runs first: pages and controllers are gone before the trigger store they
        // use quits.
        AlarmPagesTest::TearDown();
        BELFRY_Quit();
    }

    // Stored as the rig stores, and handed to the trigger store as the database's observers do.
    void StoreRules(const std::function<bool(CConfigPack&)>& fill)
    {
        CConfigPack pack;
        // The callback returns false when it had nothing to put in the pack, and then neither
        // store is touched.
        if (!fill(pack))
            return;
        // The database takes the pack first; if it refuses, the assertion returns before the
        // trigger store is changed, so the two do not drift apart.
        ASSERT_TRUE(CDatabaseManager::GetInstance()->UpdateDataToDataBase(&pack));
        BELFRY_UpdateInfo(&pack);
    }

    // (target) of the channel's rules of that kind in the trigger store, in order.
    std::vector<unsigned int> Rules(unsigned int channel, ULMO_ALARM_TYPE type, ZORM_DEFINE::ALARM_TRIGGER_TYPE kind)
    {
        std::vector<unsigned int> targets;
        CAlarmTriggerIterator rules(channel, type, kind);
        // The iterator gives null at its end. Audio rules have the target 0, so callers look only
        // at how many there are.
        while (CTriggerNode* rule = rules.GetNext())
            targets.push_back(rule->GetTriggerNodeID());
        return targets;
    }
};

TEST_F(LocalLinkageTest, ASaveReplacesEveryRuleOfAChangedKindAndSubmitsNothingUnchanged)
{
    const unsigned int device = AddDevice(0);
    const std::vector<unsigned int> ch = Channels(device);
    const unsigned int source = ch[0];
    auto& motion = AddPage<DeviceMonitorSpotMotionAlarmSysDlg>(kMotionSysCmd, "CMDID_TEST_MOTION_SYS");
    auto& loss = AddPage<DeviceMonitorSpotVideoLossSysDlg>(kLossSysCmd, "CMDID_TEST_LOSS_SYS");
    // Each row gives the rules stored before, what is set on the page, the rules expected after,
    // and whether the save submits anything. A "choose" of 0 means no preview channel, while ~0u
    // leaves the loaded choice alone. In the second row channels 1 and 3 are stored and channel 2
    // is chosen: both old rules go and one new rule remains.
    const struct {
        const char* name;
        std::vector<unsigned int> previews; // stored before
        bool audioBefore;
        unsigned int choose;                // -1: leave the choice
        bool audio;
        std::vector<unsigned int> previewsAfter;
        bool audioAfter;
        bool submits;
    } cases[] = {
        {"none stored: a preview and the audio added", {}, false, ch[2], true, {ch[2]}, true, true},
        {"a changed channel replaces both stored rules", {ch[1], ch[3]}, false, ch[2], false, {ch[2]}, false, true},
        {"none chosen: only the deletes", {ch[1]}, true, 0, true, {}, true, true},
        {"audio already on, nothing changed", {ch[1]}, true, ~0u, true, {ch[1]}, true, false},
        {"audio off deletes it", {}, true, ~0u, false, {}, false, true},
    };
    // Both pages share one base dialog, so the same table runs for each with its own alarm type.
    // Rules of one type must not show up under the other.
    for (ULMO_ALARM_TYPE type : {ULMO_ALARM_MOTION, ULMO_ALARM_VIDEO_LOSS}) {
        DeviceMonitorSpotLocalLinkageDlg& page = type == ULMO_ALARM_MOTION
                                                     ? static_cast<DeviceMonitorSpotLocalLinkageDlg&>(motion)
                                                     : static_cast<DeviceMonitorSpotLocalLinkageDlg&>(loss);
        const unsigned int cmd = type == ULMO_ALARM_MOTION ? kMotionSysCmd : kLossSysCmd;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (type == ULMO_ALARM_MOTION ? ", motion" : ", video loss"));
            // The rules as the case starts.
            StoreRules([&](CConfigPack& pack) {
                // The store call stands left of || in these loops, so it runs for every rule, even
                // when "any" is already true.
                bool any = false;
                for (auto kind : {ZORM_DEFINE::ALARM_TRIGGER_PREVIEW, ZORM_DEFINE::ALARM_TRIGGER_AUDIO}) {
                    CAlarmTriggerIterator rules(source, type, kind);
                    while (CTriggerNode* rule = rules.GetNext())
                        any = TESSEL_DelAlarmTrigger(pack, rule->GetAlarmGroupID()) || any;
                }
                return any;
            });
            // The store takes the deletes on its own thread. Without this wait, rules of the case
            // before could be counted in the next one.
            ASSERT_TRUE(WaitLong([&] {
                return Rules(source, type, ZORM_DEFINE::ALARM_TRIGGER_PREVIEW).empty() &&
                       Rules(source, type, ZORM_DEFINE::ALARM_TRIGGER_AUDIO).empty();
            }));
            // The numbers 2 and 3 are the preview and audio kinds, as they come back in the
            // database rows below; an audio rule has no target and passes 0.
            StoreRules([&](CConfigPack& pack) {
                bool any = false;
                for (unsigned int target : c.previews)
                    any = TESSEL_CreateAlarmTrigger(pack, source, type, 2, target, 0) || any;
                if (c.audioBefore)
                    any = TESSEL_CreateAlarmTrigger(pack, source, type, 3, 0, 0) || any;
                return any;
            });
            // Compares the order of the previews too, since the page takes the first one as its
            // choice.
            ASSERT_TRUE(WaitLong([&] {
                return Rules(source, type, ZORM_DEFINE::ALARM_TRIGGER_PREVIEW) == c.previews &&
                       Rules(source, type, ZORM_DEFINE::ALARM_TRIGGER_AUDIO).size() == (c.audioBefore ? 1u : 0u);
            })) << Rules(source, type, ZORM_DEFINE::ALARM_TRIGGER_PREVIEW).size() << " previews, "
                << Rules(source, type, ZORM_DEFINE::ALARM_TRIGGER_AUDIO).size() << " sounds";
            // The save of the case before has had its answer.
            ASSERT_TRUE(WaitLong([&] { return !page.IsSaving(); }));
            m_Rig.Open(cmd, source);
            // Visible at once: these pages read the client's own store and wait for no device.
            ASSERT_TRUE(page.Body()->isVisible());
            // With several previews stored, the page shows the first; with none it holds 0.
            EXPECT_EQ(c.previews.empty() ? 0u : c.previews.front(), page.ChosenPreview());
            QluCheckBox* audio = Child<QluCheckBox>(&page, "audioBox");
            EXPECT_EQ(c.audioBefore, audio->isChecked());
            if (c.choose != ~0u)
                page.SetChosenPreview(c.choose);
            audio->setChecked(c.audio);
            ClickOK(&page);
            // The page leaves without waiting for the database; IsSaving below tells whether an
            // answer is still due.
            EXPECT_FALSE(page.isVisible());
            // A submitted change waits for the database's answer, which comes through the
            // event loop.
            EXPECT_EQ(c.submits, page.IsSaving());
            ASSERT_TRUE(WaitLong([&] {
                return Rules(source, type, ZORM_DEFINE::ALARM_TRIGGER_PREVIEW) == c.previewsAfter &&
                       Rules(source, type, ZORM_DEFINE::ALARM_TRIGGER_AUDIO).size() == (c.audioAfter ? 1u : 0u);
            }));
            // The database holds what the store holds, once it has answered: the store and the
            // database take the change each on its own thread.
            ASSERT_TRUE(WaitLong([&] { return !page.IsSaving(); })) << "no answer";
            // Reads the table itself, ordered by kind and then target, one text for each row with
            // '|' between the columns.
            const QStringList rows = m_Rig.Sql(
                QStringLiteral("SELECT TRIGGER_TYPE, TRIGGER_INFO_1 FROM T_ALARM_TRIGGER WHERE NODE_ID=%1 AND "
                               "ALARM_TYPE=%2 ORDER BY 1, 2;")
                    .arg(source)
                    .arg(static_cast<int>(type)));
            QStringList expected;
            // Sorted because the query orders by target, while the store keeps the order of
            // filing. Audio comes last, as 3 is greater than 2.
            std::vector<unsigned int> sorted = c.previewsAfter;
            std::sort(sorted.begin(), sorted.end());
            for (unsigned int target : sorted)
                expected << QStringLiteral("2|%1").arg(target);
            if (c.audioAfter)
                expected << QStringLiteral("3|0");
            EXPECT_EQ(expected, rows);
        }
    }
}

// Fixed: a linkage the database did not store was dropped without a word (the page leaves at
// once and was never told), and recorded as nothing.
TEST_F(LocalLinkageTest, ALinkageTheDatabaseDoesNotStoreIsSaidAfterThePageHasLeft)
{
    // Collects the results the page reports for the save log. The lock allows the report to come
    // from another thread than the one that checks it.
    struct Records : CHelperBase {
        void AddLogSaveConfigOther(signed char ok) override
        {
            std::lock_guard<std::mutex> guard(lock);
            results.push_back(ok);
        }
        std::vector<int> Results()
        {
            std::lock_guard<std::mutex> guard(lock);
            return results;
        }
        std::mutex lock;
        std::vector<int> results;
    } records;
    // The program's stores, with records, as the composition root hands them to the pages.
    CStoreTarget stores;
    CSettingsTarget settings;
    const CSavePath path(stores, settings, nullptr, &records);
    // Hands the save path to the pages for this scope only. The path is a local object and the
    // setting is shared by the pages, so the destructor takes it back even when an assertion ends
    // the test early.
    struct Handed {
        explicit Handed(const CSavePath* path) { CFuncPageWorkLayerWidget::SetSavePath(path); }
        ~Handed() { CFuncPageWorkLayerWidget::SetSavePath(nullptr); }
    } handed(&path);
    const unsigned int source = Channels(AddDevice(0)).front();
    auto& page = AddPage<DeviceMonitorSpotMotionAlarmSysDlg>(kMotionSysCmd, "CMDID_TEST_MOTION_SYS");
    // Without its table the database cannot store the rule, so the submit that follows has to
    // fail.
    m_Rig.Sql(QStringLiteral("DROP TABLE T_ALARM_TRIGGER;"));
    m_Rig.Open(kMotionSysCmd, source);
    // A change is needed here, because an unchanged page submits nothing and would never get an
    // answer.
    Child<QluCheckBox>(&page, "audioBox")->setChecked(true);
    CBoxesSince boxes(m_Rig.Boxes());
    ClickOK(&page);
    EXPECT_FALSE(page.isVisible()) << "the page leaves at once";
    // The answer arrives after the page has gone; both its effects, the message and the log
    // record, are waited for together.
    EXPECT_TRUE(WaitLong([&] { return boxes.boxes() == 1 && !records.Results().empty(); }));
    EXPECT_EQ(QStringList{Text("IDCS_DEVC_SAVE_DATA_FAIL")}, boxes.texts());
    // Exactly one record, and it says failed.
    EXPECT_EQ(std::vector<int>{0}, records.Results());
    // A rule the database refused must not stay active in the trigger store either.
    EXPECT_TRUE(Rules(source, ULMO_ALARM_MOTION, ZORM_DEFINE::ALARM_TRIGGER_AUDIO).empty());
}

TEST_F(LocalLinkageTest, TheCurrentChannelLabelNamesTheTargetOrNone)
{
    const unsigned int device = AddDevice(0);
    const std::vector<unsigned int> ch = Channels(device);
    auto& page = AddPage<DeviceMonitorSpotVideoLossSysDlg>(kLossSysCmd, "CMDID_TEST_LOSS_SYS");
    m_Rig.Open(kLossSysCmd, ch[0]);
    QLabel* label = Child<QLabel>(&page, "currentChannelLabel");
    // No preview is stored for this channel, so the label starts with the text for none.
    EXPECT_EQ(Text("IDCS_CURRENT_TRIGGER_CHANNEL_NULL"), label->text());
    page.SetChosenPreview(ch[1]);
    EXPECT_GT(Shot(&page, "video_loss_client"), 20);
    EXPECT_TRUE(label->text().startsWith(Text("IDCS_CURRENT_TRIGGER_CHANNEL")));
    // Longer than the bare prefix, so something naming the target has been added.
    EXPECT_GT(label->text().size(), Text("IDCS_CURRENT_TRIGGER_CHANNEL").size());
    // A target gone from the tree reads as none but stays chosen.
    page.SetChosenPreview(0x7FFFFFF0);
    EXPECT_EQ(Text("IDCS_CURRENT_TRIGGER_CHANNEL_NULL"), label->text());
    EXPECT_EQ(0x7FFFFFF0u, page.ChosenPreview());
}

// --- Motion detection area ------------------------------------------------------------------

TEST(MotionAreaGrid, CellRectanglesFollowTheTruncatedDivision)
{
    CMotionAreaGrid grid;
    // The size comes first: it decides how many rows and columns the other calls work with.
    grid.SetSize(22, 18);
    // A 425 x 300 picture at (100, 50): cells of 424/22 x 299/18 pixels.
    const QPoint tl(100, 50), br(524, 349);
    const struct {
        int row, column;
        QRect rect;
    } cases[] = {
        {0, 0, QRect(QPoint(100, 50), QPoint(118, 65))},
        {0, 1, QRect(QPoint(119, 50), QPoint(137, 65))},
        {1, 0, QRect(QPoint(100, 66), QPoint(118, 81))},
        {17, 21, QRect(QPoint(504, 332), QPoint(522, 347))},
    };
    // A cell starts at the truncated product and has a truncated size of 424 / 22 = 19 by 299 / 18
    // = 16 pixels. Column 21 starts at 100 + 21 * 424 / 22 = 504 and ends at 522, while row 17
    // starts at 50 + 17 * 299 / 18 = 332 and ends at 347. Rounding start and size separately
    // leaves a pixel between some cells and at the far edges.
    for (const auto& c : cases)
        EXPECT_EQ(c.rect, grid.CellRect(tl, br, c.row, c.column)) << c.row << "," << c.column;

    // A drag touching only the border pixel of cell (1, 1) marks it and nothing else; erase
    // clears exactly what add set.
    EXPECT_TRUE(grid.Paint(tl, br, QRect(QPoint(137, 81), QPoint(137, 81)), true));
    EXPECT_TRUE(grid.Cell(1, 1));
    // A row of 22 columns fits one word, so row 1 is word 1, and column 1 is bit 1, the value 2.
    EXPECT_EQ(2u, grid.Info().dwArea[1]);
    for (quint32 w : {grid.Info().dwArea[0], grid.Info().dwArea[2]})
        EXPECT_EQ(0u, w);
    EXPECT_TRUE(grid.Paint(tl, br, QRect(QPoint(137, 81), QPoint(137, 81)), false));
    EXPECT_FALSE(grid.Cell(1, 1));
    // Paint reports whether a cell changed; erasing a cell already clear gives false.
    EXPECT_FALSE(grid.Paint(tl, br, QRect(QPoint(137, 81), QPoint(137, 81)), false));
}

TEST(MotionAreaGrid, ButtonsReverseAndSaveOneItemPerRowWithinTheRecord)
{
    CMotionAreaGrid grid;
    grid.SetSize(22, 18);
    std::list<quint32> items;
    // Gives each row its own pattern, so rows stored in the wrong order would show. The mask
    // 0x3FFFFF is the 22 bits of one row.
    for (int r = 0; r < 18; ++r)
        items.push_back(static_cast<quint32>(r * 7919) & 0x3FFFFF);
    grid.LoadItems(items);
    grid.Reverse();
    EXPECT_NE(items, grid.SaveItems());
    // Reversing twice has to restore every row exactly.
    grid.Reverse();
    EXPECT_EQ(items, grid.SaveItems());
    grid.SelectAll();
    // Only the 22 bits of real columns are set; the ten bits above them in the word stay clear.
    EXPECT_EQ(std::list<quint32>(18, 0x3FFFFF), grid.SaveItems());
    grid.Clear();
    EXPECT_EQ(std::list<quint32>(18, 0), grid.SaveItems());

    // Nothing past the 128 words: more items, or a grid of more words than the record holds.
    const struct {
        // "items" is how many are loaded and "saved" how many come back. 32 x 200 needs one word
        // for each row and stops at 128 rows, 64 x 100 gives one item for each of its 100 rows,
        // and an empty grid gives none.
        int width, height, items;
        size_t saved;
    } limits[] = {{32, 200, 300, 128}, {64, 100, 300, 100}, {0, 0, 5, 0}};
    for (const auto& l : limits) {
        CMotionAreaGrid big;
        big.SetSize(l.width, l.height);
        big.LoadItems(std::list<quint32>(static_cast<size_t>(l.items), 1u));
        big.SelectAll();
        big.Reverse();
        // The last announced cell may lie past the record, and for the empty grid both indexes are
        // -1; such a call must do nothing.
        big.SetCell(l.height - 1, l.width - 1, true);
        EXPECT_EQ(l.saved, big.SaveItems().size());
        // The sensitivity belongs to the same record, so a value here would mean that an area
        // write had gone astray.
        EXPECT_EQ(0u, big.Info().dwSensitivity);
    }
}

// A device may announce any size: a grid fits when its rows, each starting on a new word of
// ceil(width / 32) words, stay within the 128 words of the record. Fixed: select all, reverse,
// clear and painting looped over every announced cell, and 65535 x 65535 froze the client.
TEST(MotionAreaGrid, OnlyTheCellsTheRecordHoldsAreVisited)
{
    // A width of 33 takes two words for each row: 64 rows make 128 and fit, 65 make 130 and do
    // not. 4096 columns are exactly 128 words and 4097 need 129. Sizes without cells fit. The last
    // entry shows that rounding the width up does not overflow an int.
    const struct {
        int width, height;
        bool fits;
    } sizes[] = {{22, 18, true}, {32, 128, true}, {33, 64, true},       {33, 65, false},
                 {4096, 1, true}, {4097, 1, false}, {65535, 65535, false}, {0, 0, true},
                 {-5, 7, true},   {32, 129, false}, {0x7FFFFFFF, 1, false}};
    for (const auto& s : sizes)
        EXPECT_EQ(s.fits, CMotionAreaGrid::Fits(s.width, s.height)) << s.width << " x " << s.height;

    CMotionAreaGrid huge;
    huge.SetSize(65535, 65535);
    huge.SelectAll();
    huge.Reverse();
    // Painting across the whole picture reports no change, as no cell of an oversized grid is
    // stored.
    EXPECT_FALSE(huge.Paint(QPoint(0, 0), QPoint(424, 299), QRect(0, 0, 425, 300), true));
    huge.Clear();
    for (quint32 word : huge.Info().dwArea)
        EXPECT_EQ(0u, word);
}

TEST_F(AlarmPagesTest, TheMotionAreaIsPaintedWithCtrlHeldSavedAndReadBack)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = Channels(device).front();
    auto& page = AddPage<DeviceMonitorSpotMotionDetectionDlg>(0x1FEE25, "CMDID_TEST_MOTION_AREA");
    OpenAndWait(0x1FEE25, channel, page.Body());
    // The size comes from the simulated device's document, not from the page.
    ASSERT_EQ(22, page.Grid().Width());
    ASSERT_EQ(18, page.Grid().Height());
    QSlider* slider = Child<QSlider>(&page, "sensitivitySlider");
    EXPECT_EQ(4, slider->value());
    EXPECT_EQ(8, slider->maximum());
    // Starts from an empty area, so that only cells painted by the test count.
    page.slot_clear();

    QWidget* preview = page.GetCameraLabel();
    // Builds the mouse events itself, so that button and modifiers can be combined freely. On
    // release no button is left down. sendEvent delivers at once, so a check may follow directly.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, at, preview->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, modifiers);
        QApplication::sendEvent(preview, &event);
    };
    // Presses that start nothing: no Ctrl, Ctrl with Shift, the right button.
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
    } refused[] = {{Qt::LeftButton, Qt::NoModifier},
                   {Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier},
                   {Qt::RightButton, Qt::ControlModifier}};
    for (const auto& r : refused) {
        send(QEvent::MouseButtonPress, QPoint(5, 5), r.button, r.modifiers);
        EXPECT_FALSE(page.IsDrawing());
        // Had the press started a drag, this move would mark many cells and the empty grid
        // expected below would fail.
        send(QEvent::MouseMove, QPoint(200, 200), r.button, r.modifiers);
        send(QEvent::MouseButtonRelease, QPoint(200, 200), r.button, r.modifiers);
    }
    EXPECT_EQ(std::list<quint32>(18, 0), page.Grid().SaveItems());

    // Out to the bottom right and back: every cell touched stays marked.
    send(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(page.IsDrawing());
    send(QEvent::MouseMove, QPoint(60, 40), Qt::LeftButton, Qt::ControlModifier);
    send(QEvent::MouseMove, QPoint(11, 11), Qt::LeftButton, Qt::ControlModifier);
    send(QEvent::MouseButtonRelease, QPoint(11, 11), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(page.IsDrawing());
    const std::list<quint32> painted = page.Grid().SaveItems();
    EXPECT_TRUE(page.Grid().Cell(0, 0));
    // Reached by the move out to (60, 40) but not by the last one to (11, 11), so it shows that
    // marks are not withdrawn when the pointer comes back.
    EXPECT_TRUE(page.Grid().Cell(1, 2));
    // Lies outside everything the drag covered.
    EXPECT_FALSE(page.Grid().Cell(5, 5));
    EXPECT_GT(Shot(&page, "motion_area"), 20);
    slider->setValue(6);

    const std::string saved = SaveAndWait(&page);
    const std::string motion = Section(saved, 0, "motion_alarm");
    // One item is written for each of the 18 rows, including rows without a marked cell.
    size_t items = 0;
    for (size_t at = motion.find("<item>"); at != std::string::npos; at = motion.find("<item>", at + 1))
        ++items;
    EXPECT_EQ(18u, items) << motion;
    EXPECT_TRUE(Has(motion, ">6</sensitivity>"));

    OpenAndWait(0x1FEE25, channel, page.Body());
    // Row for row the same words as before the save, so the text form loses no bits.
    EXPECT_EQ(painted, page.Grid().SaveItems());
    EXPECT_EQ(6, slider->value());
    QTest::mouseClick(Child<QluPushButton>(&page, "cancelButton"), Qt::LeftButton);
}

// Fixed: a reply announcing a motion area larger than the record was taken as it came, and the
// page's buttons and painting then froze the client. Such a reply is refused with a message and
// the page goes back; the largest areas the record holds open as usual.
TEST_F(AlarmPagesTest, AMotionAreaTheRecordCannotHoldIsRefusedWithAMessage)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = Channels(device).front();
    auto& page = AddPage<DeviceMonitorSpotMotionDetectionDlg>(0x1FEE25, "CMDID_TEST_MOTION_AREA");
    // The simulator's own document is the pattern for the replies; only the announced size is
    // exchanged.
    const std::string own = Sim().ConfigCommands().Document().Text();
    const std::string ownSize = "width=\"22\" height=\"18\"";
    // Checked first, because the replacement below needs the text to be found.
    ASSERT_TRUE(Has(own, ownSize)) << own;
    // 33 x 65 needs 2 * 65 = 130 words, just too many; 32 x 128 and 4096 x 1 fill the 128 words
    // exactly.
    const struct {
        int width, height;
        bool opens;
    } cases[] = {{65535, 65535, false}, {33, 65, false}, {32, 128, true}, {4096, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::string reply = own;
        const std::string size = "width=\"" + std::to_string(c.width) + "\" height=\"" +
                                 std::to_string(c.height) + "\"";
        // Only the first size in the document is replaced; the page is opened for the first
        // channel.
        reply.replace(reply.find(ownSize), ownSize.size(), size);
        AnswerWith(reply);
        // A new counter for each case, created before the page opens.
        CBoxesSince boxes(m_Rig.Boxes());
        m_Rig.Open(0x1FEE25, channel);
        if (!c.opens) {
            ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1; }));
            // The message about the size is placed inside the general one for a failed request.
            const QString why = Text("IDCS_DEVC_MOTION_AREA_TOO_LARGE").arg(c.width).arg(c.height);
            EXPECT_EQ(QStringList{Text("IDCS_DEVC_REQUEST_CONFIG_FAIL_S").arg(why)}, boxes.texts());
            EXPECT_FALSE(page.Body()->isVisible());
            // The last command executed is the way back to the management page.
            EXPECT_EQ(static_cast<unsigned int>(DeviceMonitorSpotConfigBaseDlg::MANAGEMENT_PAGE_CMD),
                      m_Rig.Executed().back());
            continue;
        }
        ASSERT_TRUE(WaitLong([&] { return page.Body()->isVisible(); }));
        EXPECT_EQ(c.width, page.Grid().Width());
        EXPECT_EQ(c.height, page.Grid().Height());
        // Cleared first, so the cell checked below is set by "select all" and not by the loaded
        // items.
        page.slot_clear();
        page.slot_allSelect();
        // The last cell is the last bit of the record in both sizes: for 4096 x 1, column 4095 is
        // word 127, bit 31.
        EXPECT_TRUE(page.Grid().Cell(c.height - 1, c.width - 1));
        EXPECT_EQ(0, boxes.boxes());
        QTest::mouseClick(Child<QluPushButton>(&page, "cancelButton"), Qt::LeftButton);
        // The next case opens the same page again, so it has to have left.
        ASSERT_TRUE(WaitLong([&] { return !page.Body()->isVisible() || !page.isVisible(); }));
    }
}

TEST_F(AlarmPagesTest, APageOpenedForAChannelGoneFromTheTreeSaysSoAndReturns)
{
    // A device is connected, so a read sent by mistake would be counted.
    AddDevice(0);
    AddPage<DeviceMonitorSpotMotionAlarmDlg>(kMotionCmd, "CMDID_TEST_MOTION");
    AddPage<DeviceMonitorSpotVideoLossDlg>(kLossCmd, "CMDID_TEST_LOSS");
    AddPage<DeviceMonitorSpotMotionAlarmSysDlg>(kMotionSysCmd, "CMDID_TEST_MOTION_SYS");
    AddPage<DeviceMonitorSpotVideoLossSysDlg>(kLossSysCmd, "CMDID_TEST_LOSS_SYS");
    AddPage<DeviceMonitorSpotMotionDetectionDlg>(0x1FEE25, "CMDID_TEST_MOTION_AREA");
    // An id that no node of the tree has.
    const unsigned int gone = 0x7FFFFFF1;
    const size_t reads = Sim().GetRequests(0x903).size();
    // The u suffix is needed: the values of a braced list in a loop must all have the same type.
    for (unsigned int cmd : {kMotionCmd, kLossCmd, kMotionSysCmd, kLossSysCmd, 0x1FEE25u}) {
        SCOPED_TRACE(cmd);
        CBoxesSince boxes(m_Rig.Boxes());
        m_Rig.Open(cmd, gone);
        ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1; }));
        EXPECT_EQ(QStringList{Text("IDCS_NODE_NOT_EXIST")}, boxes.texts());
        EXPECT_EQ(static_cast<unsigned int>(DeviceMonitorSpotConfigBaseDlg::MANAGEMENT_PAGE_CMD), m_Rig.Executed().back());
    }
    // The missing channel is noticed before any request goes out, so the number of reads is
    // unchanged.
    EXPECT_EQ(reads, Sim().GetRequests(0x903).size());
}
