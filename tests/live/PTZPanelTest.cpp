// The PTZ panel and the PTZ pad driven as an operator does, against simulated recorders: the
// panel follows the selected cell of its view (lists, toggles, rights, cells it may not
// control), pad buttons send on press and stop on release, presets and cruises go to the
// panel's own channel whatever node the device listed, an older list result is ignored, a
// reply that is not whole records of text names fills no row, the panel opens inside the
// screen and moves by its title strip.
#include "LiveWindowTestSupport.h"

#include "CAppPTZCtrl.h"
#include "CConfigPack.h"
#include "CPTZCellSource.h"
#include "CSimSession.h"
#include "Courier.h"
#include "DatabaseRecords.h"
#include "PTZConfigManageWnd.h"
#include "PTZCtrlDlg.h"
#include "PTZPadControls.h"
#include "PTZPresetList.h"
#include "Warden.h"
#include "WidgetTestSupport.h"
#include "widgets/QluButton.h"
#include "widgets/QluSlider.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <cstring>

using namespace live_test;

namespace {

typedef MV_INTERACTION_DEF::event_notify_param Event;

// Copies the bytes as they lie, so the value comes out in the host's byte order. There is no
// length check: the caller must know that the payload holds at least offset + 4 bytes.
unsigned int U32(const std::vector<unsigned char>& bytes, size_t offset)
{
    unsigned int value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// A PTZ command as the device received it.
struct Command {
    // In these tests 0xB01 carries the moves and lens commands, codes 1 to 14, and 0xB02 carries
    // the stop, toggles, presets and cruises, codes 100 and up.
    uint32_t protocol;
    unsigned int code;
    unsigned int node;
    unsigned int first;  // speed of a move, first parameter of a control
    unsigned int second;
    bool operator==(const Command& o) const
    {
        return protocol == o.protocol && code == o.code && node == o.node && first == o.first &&
               second == o.second;
    }
};

// Lets a failed EXPECT_EQ print readable commands instead of raw bytes. The stream goes back to
// decimal after the protocol, so codes and nodes read as they are written in the tests.
std::ostream& operator<<(std::ostream& out, const Command& c)
{
    return out << std::hex << "{0x" << c.protocol << std::dec << " code " << c.code << " node "
               << c.node << " " << c.first << " " << c.second << "}";
}

// The view the panel follows: its cell grid and the selected cell.
class CTestView : public CPTZCellSource
{
public:
    // Notes what the panel asked for and hands out the same grid for every view id. The grid stays
    // a member of this view, so the view must outlive a panel that observes it.
    CObservable<Event>* GetCellGrid(unsigned int viewId, bool alarmPreview) override
    {
        askedView = viewId;
        askedAlarm = alarmPreview;
        return &grid;
    }
    // Answers from the current value of selected at each call, so a test may fill that struct
    // directly before show() without raising an event.
    bool GetSelectedCell(unsigned int, bool, PTZ_SELECTED_CELL& cell) override
    {
        cell = selected;
        return hasCell;
    }
    // The operator selects a cell: the grid reports event 260.
    void Select(unsigned int channel, bool image = true, bool groupDwell = false,
                bool schemeDwell = false)
    {
        // The selection is stored before the grid notifies, because an observer that calls
        // GetSelectedCell from inside the notification must already find the new cell.
        selected.dwChannelID = channel;
        selected.bHasImage = image;
        selected.bGroupDwell = groupDwell;
        selected.bSchemeDwell = schemeDwell;
        Event e;
        std::memset(&e, 0, sizeof(e));
        e.dwEvent = 260;
        grid.NotifyObserver(e);
    }

    CObservable<Event> grid;
    PTZ_SELECTED_CELL selected;
    bool hasCell = true;
    unsigned int askedView = 0;
    // Starts as true so that the EXPECT_FALSE of an ordinary panel can only pass after GetCellGrid
    // was really called with false.
    bool askedAlarm = true;
};

// One 44-byte list record.
std::vector<unsigned char> Record(unsigned int node, unsigned int index, const std::string& name)
{
    // Layout: node at byte 0, index at byte 4, name in the 36 bytes from byte 8. A shorter name is
    // followed by zeros, one of exactly 36 bytes has no terminator, and a longer one is cut. The
    // length comes from the string's size, so a zero byte inside the name is copied too.
    std::vector<unsigned char> r(44, 0);
    std::memcpy(r.data(), &node, 4);
    std::memcpy(r.data() + 4, &index, 4);
    std::memcpy(r.data() + 8, name.data(), std::min<size_t>(name.size(), 36));
    return r;
}

// A list row in the test's own terms. ListAnswer turns it into bytes through Record only when a
// request comes in.
struct ListEntry {
    unsigned int node;
    unsigned int index;
    std::string name;
};

class PTZPanelTest : public ::testing::Test
{
protected:
    // Channels 3001 to 3003 on one recorder, 5001 on another.
    static constexpr unsigned int kDomeA = 3001, kDomeB = 3002, kNoRight = 3003, kOther = 5001;
    static constexpr unsigned int kUser = 7;

    void SetUp() override
    {
        WindowTestApp();
        for (int i = 0; i < 2; ++i) {
            m_sims.push_back(StartSim(i == 0 ? 3 : 1));
            ASSERT_NE(nullptr, m_sims.back());
            AnswerLists(*m_sims.back());
        }
        // The simulators run before this point because the rig needs their ports. Channels 3001 to
        // 3003 belong to node 3000 and 5001 to node 5000, so kOther is served over a different
        // connection from the other three.
        Recorder a;
        a.nodeID = 3000;
        a.channels = 3;
        a.port = m_sims[0]->GetPort();
        Recorder b;
        b.nodeID = 5000;
        b.port = m_sims[1]->GetPort();
        ASSERT_TRUE(m_rig.Start({a, b}));
        // The tests count requests and send commands straight away, so both recorders must be
        // connected before SetUp goes on.
        for (unsigned int device : {3000u, 5000u})
            ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(device) != 0; }));
        AddUser();
        // The controller is a singleton while the log recorder belongs to this fixture. TearDown
        // releases the controller before the recorder is destroyed.
        CAppPTZCtrl::GetInstance()->SetHelper(&m_log);
        m_services.loginUser = kUser;
        // These two lists decide which toggles appear: kDomeA shows the trajectory toggle, and
        // kDomeB shows light, wiper and auto scan instead.
        m_services.track = {kDomeA};
        m_services.other = {kDomeB};

        // The device lists: a preset whose node id is not the channel's, markup and
        // non-ASCII in names, and a channel without cruises.
        m_presets[kDomeA] = {{kDomeA, 5, "dock"}, {kDomeA, 1, "Gate & <Door>"},
                             {4000000000u, 2, "大门"}};
        // The entry under node 4000000000 lets a test tell the panel's channel from the listed
        // node: starting "fence" must send index 4 to 3001.
        m_cruises[kDomeA] = {{kDomeA, 1, "round"}, {4000000000u, 4, "fence"}};
        m_presets[kDomeB] = {{kDomeB, 3, "yard"}};
        m_presets[kOther] = {{kOther, 9, "far"}};
        m_cruises[kOther] = {{kOther, 2, "far round"}};
    }
    void TearDown() override
    {
        // The widgets go first, since they hold plain pointers to m_view and m_services and work
        // with the controller released below. The simulators stop last, after everything that
        // talks to them has been shut down.
        m_panel.reset();
        m_pad.reset();
        m_rig.Shutdown();
        WARDEN_Quit();
        CSingleton<CAppPTZCtrl>::ReleaseInstance();
        for (auto& sim : m_sims)
            sim->Stop();
    }

    // An operator with the PTZ right on the two domes and on the other recorder's channel.
    void AddUser()
    {
        using namespace CONFIGPACK_STRUCT;
        WARDEN_Initial(4609);
        _user_info user;
        std::memset(&user, 0, sizeof(user));
        user.userID = kUser;
        std::strcpy(user.name, "operator");
        user.userLevel = 2;
        user.type = 1;
        std::list<_node_access_rights> rights;
        for (unsigned int node : {kDomeA, kDomeB, kNoRight, kOther}) {
            _node_access_rights r;
            r.userID = kUser;
            r.nodeID = node;
            // kNoRight gets an entry like the others and lacks only bit 0x1. The hiding case
            // therefore tests the right itself and not a channel that has no entry at all.
            r.rightMask = node == kNoRight ? 0x2 : 0x3; // live only, or live and PTZ
            rights.push_back(r);
        }
        // The user and the user's rights travel in one pack, so a single update makes both known.
        // The user id must equal the loginUser set in SetUp for the rights to count for the
        // operator.
        CConfigPack pack;
        pack.AddListItemInfo(std::list<_user_info>(1, user),
                             CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, OPERATOR_ADD, 0);
        pack.AddListItemInfo(rights, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NODE_ACCESS_RIGHTS,
                             OPERATOR_ADD, 0);
        WARDEN_UpdateNodeInfo(&pack);
    }

    // The answer to a list request: the test's list of the asked channel.
    CHeldReply::Handler_t ListAnswer(bool presets)
    {
        // The returned handler captures the fixture, so it may run only while the fixture lives;
        // TearDown stops the simulators before that ends.
        return [this, presets](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
            std::vector<unsigned char> payload;
            {
                // Both simulators' handlers read the same maps. The lock is needed even for a
                // lookup, because operator[] inserts an empty list for a channel it does not know.
                // It is released before the reply is sent.
                std::lock_guard<std::mutex> guard(m_listMutex);
                const unsigned int channel = U32(packet.payload, 0);
                // A channel without entries gives an empty payload that is still answered as a
                // success. The cruises of kDomeB are such a case: the request succeeds and brings
                // zero records.
                for (const ListEntry& e : (presets ? m_presets : m_cruises)[channel]) {
                    const std::vector<unsigned char> r = Record(e.node, e.index, e.name);
                    payload.insert(payload.end(), r.begin(), r.end());
                }
            }
            session.Reply(packet, devsim::PACKET_SUCCESS, payload.data(), payload.size());
        };
    }
    void AnswerLists(devsim::CSimDevice& sim)
    {
        sim.SetHandler(devsim::CMD_PTZ_PRESETS, ListAnswer(true));
        sim.SetHandler(devsim::CMD_PTZ_CRUISES, ListAnswer(false));
    }

    PTZCtrlDlg* NewPanel(bool alarmPreview = false)
    {
        // Returns the panel configured but not shown. The fixture keeps ownership, and a second
        // call destroys the earlier panel. Tests set m_view.selected first and then call show(),
        // which is when the panel takes up the cell.
        m_panel.reset(new PTZCtrlDlg(alarmPreview));
        m_panel->SetWorkMode(PTZCtrlDlg::FOLLOW_VIEW_SELECTION);
        m_panel->SetViewID(42);
        m_panel->SetCellSource(&m_view);
        m_panel->SetServices(&m_services);
        return m_panel.get();
    }
    PTZPresetList* List(const char* name) { return m_panel->findChild<PTZPresetList*>(QLatin1String(name)); }
    QStringList Rows(const char* name)
    {
        // Each row reads as shown number, name and the device's index in brackets. "3 dock [5]" is
        // the third row, and a command for it must carry 5, not 3.
        QStringList rows;
        PTZPresetList* list = List(name);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            rows << QStringLiteral("%1 %2 [%3]").arg(item->text(0), item->text(1)).arg(
                        PTZPresetList::entryIndex(item));
        }
        return rows;
    }
    bool WaitRows(const char* name, const QStringList& rows)
    {
        // The lists fill only after the device's reply has come back, hence the wait. The whole
        // list is compared, so an extra row, a missing row or a different order makes it fail.
        return WaitForUI([&] { return Rows(name) == rows; });
    }
    QAbstractButton* Button(QWidget* host, const char* name)
    {
        return host->findChild<QAbstractButton*>(QLatin1String(name));
    }
    // The PTZ commands the recorders received, in order, from the given count on.
    std::vector<Command> Commands(int sim = 0)
    {
        // Each call returns the full history since the simulator started, so a test that checks
        // twice must extend its earlier expectation. Other requests, such as those for the lists,
        // are skipped.
        std::vector<Command> out;
        for (const devsim::CSimRequest& r : m_sims[static_cast<size_t>(sim)]->GetRequests(0)) {
            if (r.command != 0xB01 && r.command != 0xB02)
                continue;
            // The payload holds the fields in the reverse of the struct's order. Moving 3001 up at
            // speed 6 arrives as 0, 6, 3001, 1 at the byte offsets 0, 4, 8 and 12, so a payload
            // needs 16 bytes here.
            out.push_back(Command{r.command, U32(r.payload, 12), U32(r.payload, 8),
                                  U32(r.payload, 4), U32(r.payload, 0)});
        }
        return out;
    }
    size_t ListRequests(int sim = 0)
    {
        // Counts both kinds together: taking up a channel asks once for presets and once for
        // cruises, which adds two.
        return m_sims[static_cast<size_t>(sim)]->GetRequests(devsim::CMD_PTZ_PRESETS).size() +
               m_sims[static_cast<size_t>(sim)]->GetRequests(devsim::CMD_PTZ_CRUISES).size();
    }

    // Index 0 is the recorder with node 3000 and index 1 the one with node 5000; the sim arguments
    // of Commands and ListRequests use the same numbers.
    std::vector<std::unique_ptr<devsim::CSimDevice>> m_sims;
    CLiveRig m_rig;
    CLogRecorder m_log;
    CTestServices m_services;
    CTestView m_view;
    // Guards m_presets and m_cruises while the list handlers look up a channel.
    std::mutex m_listMutex;
    std::map<unsigned int, std::vector<ListEntry>> m_presets;
    std::map<unsigned int, std::vector<ListEntry>> m_cruises;
    std::unique_ptr<PTZCtrlDlg> m_panel;
    std::unique_ptr<PTZConfigManageWnd> m_pad;
};

TEST_F(PTZPanelTest, ThePanelFollowsTheSelectedCellItsListsAndItsRights)
{
    // The cell is filled in without an event, so the panel has to read the selection itself when
    // it opens.
    m_view.selected.dwChannelID = kDomeA;
    m_view.selected.bHasImage = true;
    PTZCtrlDlg* panel = NewPanel();
    panel->show();
    EXPECT_EQ(42u, m_view.askedView);
    EXPECT_FALSE(m_view.askedAlarm);
    EXPECT_EQ(kDomeA, panel->GetChannelNodeID());
    // Rows by ascending index; names as the device wrote them.
    ASSERT_TRUE(WaitRows("ptzPresetList", {"1 Gate & <Door> [1]", "2 大门 [2]", "3 dock [5]"}));
    ASSERT_TRUE(WaitRows("ptzCruiseList", {"1 round [1]", "2 fence [4]"}));
    PTZPadControls* pad = panel->padControls();
    EXPECT_FALSE(pad->toggleButton(PTZPadControls::TOGGLE_TRAJECTORY)->isHidden());
    EXPECT_TRUE(pad->toggleButton(PTZPadControls::TOGGLE_LIGHT)->isHidden());
    // Switched on here so that the checks below can tell a toggle kept over the same channel from
    // one reset by a new channel.
    QTest::mouseClick(Button(panel, "ptzTrajectory"), Qt::LeftButton);
    EXPECT_TRUE(pad->isOn(PTZPadControls::TOGGLE_TRAJECTORY));

    // Another cell with the same channel: nothing is asked again, the toggle stays on.
    const size_t asked = ListRequests();
    m_view.Select(kDomeA);
    EXPECT_EQ(asked, ListRequests());
    EXPECT_TRUE(pad->isOn(PTZPadControls::TOGGLE_TRAJECTORY));
    EXPECT_EQ(3, List("ptzPresetList")->topLevelItemCount());

    // Another channel: the lists and their entries go at once, the toggles are off again and
    // shown by the new channel's functions.
    m_view.Select(kDomeB);
    EXPECT_EQ(kDomeB, panel->GetChannelNodeID());
    // Checked without processing events in between: the old entries must be gone by the time
    // Select returns, before any reply for the new channel could have filled them.
    EXPECT_TRUE(panel->presetMap().empty());
    EXPECT_TRUE(panel->cruiseMap().empty());
    EXPECT_FALSE(pad->isOn(PTZPadControls::TOGGLE_TRAJECTORY));
    EXPECT_TRUE(pad->toggleButton(PTZPadControls::TOGGLE_TRAJECTORY)->isHidden());
    EXPECT_FALSE(pad->toggleButton(PTZPadControls::TOGGLE_LIGHT)->isHidden());
    EXPECT_FALSE(pad->toggleButton(PTZPadControls::TOGGLE_WIPER)->isHidden());
    EXPECT_FALSE(pad->toggleButton(PTZPadControls::TOGGLE_AUTO_SCAN)->isHidden());
    ASSERT_TRUE(WaitRows("ptzPresetList", {"1 yard [3]"}));
    // The baseline was taken before kDomeA was selected a second time, so two more requests are
    // the presets and cruises of kDomeB alone.
    ASSERT_TRUE(WaitForUI([&] { return ListRequests() == asked + 2; }));
    // The cruise list is empty both before and after its reply. Waiting for the requests and then
    // running pending events gives a wrong row the chance to appear before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Rows("ptzCruiseList").isEmpty()) << "an empty cruise list fills no row";

    struct Case {
        const char* name;
        unsigned int channel;
        bool image, groupDwell, schemeDwell;
    };
    // kOther carries the PTZ right, so in the last three cases only the missing image or the dwell
    // flag can be what hides the panel.
    const Case hiding[] = {
        {"a channel without the PTZ right", kNoRight, true, false, false},
        {"an empty cell", 0, false, false, false},
        {"a cell whose stream did not open", kOther, false, false, false},
        {"a cell in a channel-group dwell", kOther, true, true, false},
        {"a view in a scheme dwell", kOther, true, false, true},
    };
    for (const Case& c : hiding) {
        SCOPED_TRACE(c.name);
        // The case before leaves the panel hidden and no longer following the grid, so each case
        // starts again from a channel that may be steered and an explicit show().
        m_view.Select(kDomeA);
        panel->show();
        ASSERT_TRUE(panel->isVisible());
        m_view.Select(c.channel, c.image, c.groupDwell, c.schemeDwell);
        EXPECT_FALSE(panel->isVisible());
        // Hidden, the panel no longer follows the grid.
        m_view.Select(kDomeB);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_NE(kDomeB, panel->GetChannelNodeID());
    }

    // Shown while the selected cell may not be steered, the panel hides itself.
    m_view.selected.bGroupDwell = true;
    m_view.selected.dwChannelID = kOther;
    panel->show();
    EXPECT_TRUE(WaitForUI([&] { return !panel->isVisible(); }));
}

TEST_F(PTZPanelTest, AnAlarmPreviewPanelIgnoresDwellsAndAsksForItsKindOfView)
{
    // This is the same state that hides an ordinary panel in the test above; only the
    // constructor's flag differs.
    m_view.selected.dwChannelID = kOther;
    m_view.selected.bHasImage = true;
    m_view.selected.bGroupDwell = true;
    PTZCtrlDlg* panel = NewPanel(true);
    panel->show();
    EXPECT_TRUE(m_view.askedAlarm);
    EXPECT_EQ(kOther, panel->GetChannelNodeID());
    EXPECT_TRUE(WaitRows("ptzPresetList", {"1 far [9]"}));
    // Looked at after the list has arrived, so a hide that comes later than show() would have had
    // time to happen.
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(PTZPanelTest, PadButtonsSendOnPressAndStopOnReleaseAtTheSlidersSpeed)
{
    m_view.selected.dwChannelID = kDomeA;
    m_view.selected.bHasImage = true;
    PTZCtrlDlg* panel = NewPanel();
    panel->show();
    auto* slider = panel->findChild<QluSlider*>(QStringLiteral("ptzSpeed"));
    EXPECT_EQ(1, slider->value());
    // End jumps to 8, and two page steps of one lead to 7 and then 6. That 6 is the speed expected
    // in every move below.
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(8, slider->value()) << "the fastest speed is 8";
    QTest::keyClick(slider, Qt::Key_PageDown);
    QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_EQ(6, slider->value()) << "a page is one step";

    // A stop looks the same whichever button was released: code 100 with both parameters zero.
    const Command stop{0xB02, 100, kDomeA, 0, 0};
    struct Case {
        const char* button;
        unsigned int code; // of the move; 0 for the stop button
    };
    const Case cases[] = {
        {"ptzUp", 1},         {"ptzDown", 2},       {"ptzLeft", 3},      {"ptzRight", 4},
        {"ptzUpLeft", 5},     {"ptzDownLeft", 6},   {"ptzUpRight", 7},   {"ptzDownRight", 8},
        {"ptzFocusDec", 9},   {"ptzFocusAdd", 10},  {"ptzZoomDec", 11},  {"ptzZoomAdd", 12},
        {"ptzIrisAdd", 13},   {"ptzIrisDec", 14},   {"ptzStop", 0},
    };
    std::vector<Command> expected;
    for (const Case& c : cases) {
        QAbstractButton* b = Button(panel, c.button);
        ASSERT_NE(nullptr, b) << c.button;
        // Press and release are sent separately because each has its own effect: the press sends
        // the move and the release sends the stop.
        QTest::mousePress(b, Qt::LeftButton);
        QTest::mouseRelease(b, Qt::LeftButton);
        if (c.code) {
            expected.push_back(Command{0xB01, c.code, kDomeA, 6, 0});
            expected.push_back(stop);
        } else {
            expected.push_back(stop); // pressed; its release sends nothing
        }
    }
    // Toggles: on with the slider's speed, off again.
    struct Toggle {
        const char* button;
        unsigned int on, off;
        // Carried by the on command only; the off command has 0 here. Auto scan takes the slider's
        // value, while wiper and light take 0.
        unsigned int speed;
        unsigned int channel;
    };
    m_view.Select(kDomeB); // shows the light, wiper and auto scan
    // Home brings the slider down to 1. The auto scan below and the trajectory toggle after the
    // next channel change both carry that 1.
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(1, slider->value()) << "the slider keeps its value over a channel change until moved";
    const Toggle toggles[] = {
        {"ptzAutoScan", 110, 111, 1, kDomeB},
        {"ptzWiper", 114, 115, 0, kDomeB},
        {"ptzLight", 112, 113, 0, kDomeB},
    };
    for (const Toggle& t : toggles) {
        QTest::mouseClick(Button(panel, t.button), Qt::LeftButton);
        QTest::mouseClick(Button(panel, t.button), Qt::LeftButton);
        expected.push_back(Command{0xB02, t.on, t.channel, t.speed, 0});
        expected.push_back(Command{0xB02, t.off, t.channel, 0, 0});
    }
    // The trajectory toggle is hidden on kDomeB, so its channel has to be selected again before it
    // can be clicked.
    m_view.Select(kDomeA);
    QTest::mouseClick(Button(panel, "ptzTrajectory"), Qt::LeftButton);
    QTest::mouseClick(Button(panel, "ptzTrajectory"), Qt::LeftButton);
    expected.push_back(Command{0xB02, 108, kDomeA, 1, 0});
    expected.push_back(Command{0xB02, 109, kDomeA, 0, 0});

    // 37 commands are expected: 14 moves with their stops and one stop button make 29, three
    // toggles switched on and off add 6, and the trajectory adds 2.
    ASSERT_TRUE(WaitFor([&] { return Commands().size() >= expected.size(); }));
    // Each channel's commands go out in order; two channels' commands may interleave.
    const std::vector<Command> sent = Commands();
    for (unsigned int channel : {kDomeA, kDomeB}) {
        SCOPED_TRACE(channel);
        auto ofChannel = [channel](const std::vector<Command>& all) {
            std::vector<Command> mine;
            std::copy_if(all.begin(), all.end(), std::back_inserter(mine),
                         [channel](const Command& c) { return c.node == channel; });
            return mine;
        };
        EXPECT_EQ(ofChannel(expected), ofChannel(sent));
    }
    // The comparison by channel would miss a command sent to some other node; the total count
    // catches it.
    EXPECT_EQ(expected.size(), sent.size());
    // The direction moves reach the operation log; the lens and stop commands do not.
    size_t direct = 0;
    for (const CLogRecorder::Record& r : m_log.Records()) {
        EXPECT_EQ("direct", r.hook);
        EXPECT_EQ(kDomeA, r.node);
        ++direct;
    }
    // Eight are the codes 1 to 8, one for each direction. The toggles on both channels leave no
    // record either.
    EXPECT_EQ(8u, direct);
}

// Fixed: a command the device refused looked like a success, and nothing told the operator.
TEST_F(PTZPanelTest, ACommandTheDeviceRefusesShowsOnThePanelUntilTheChannelChanges)
{
    m_view.selected.dwChannelID = kDomeA;
    m_view.selected.bHasImage = true;
    PTZCtrlDlg* panel = NewPanel();
    panel->show();
    // Only the move command is refused. 0xB02 keeps the simulator's own answer, so the stop sent
    // on release still succeeds.
    m_sims[0]->SetHandler(0xB01, [](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
        session.ReplyError(packet, 0x20000045);
    });
    auto* failure = panel->findChild<QLabel*>(QStringLiteral("ptzFailure"));
    ASSERT_NE(nullptr, failure);
    EXPECT_FALSE(failure->isVisible());
    QAbstractButton* up = Button(panel, "ptzUp");
    QTest::mousePress(up, Qt::LeftButton);
    QTest::mouseRelease(up, Qt::LeftButton);
    // Built from the same text key and error lookup as the panel's message, so the check does not
    // depend on the interface language.
    const QString expected =
        Tr("IDCS_PTZ_COMMAND_FAIL_S", m_services.GetErrorCodeString(0x20000045));
    ASSERT_TRUE(WaitForUI([&] { return panel->failureText() == expected; }));
    EXPECT_TRUE(failure->isVisible());
    // The stop after it was taken (the device answers stops): the pad goes on working.
    ASSERT_TRUE(WaitFor([&] { return Commands().size() >= 2; }));
    // The refused move was still received and stands at index 0, which puts the stop at 1. The
    // extra parentheses keep the commas of the braces from splitting the macro's arguments.
    EXPECT_EQ((Command{0xB02, 100, kDomeA, 0, 0}), Commands()[1]);

    m_view.Select(kDomeB);
    EXPECT_TRUE(panel->failureText().isEmpty());
    EXPECT_FALSE(failure->isVisible());
}

TEST_F(PTZPanelTest, PresetsAndCruisesGoToThePanelsChannelNotToTheListedNode)
{
    m_view.selected.dwChannelID = kDomeA;
    m_view.selected.bHasImage = true;
    PTZCtrlDlg* panel = NewPanel();
    panel->show();
    ASSERT_TRUE(WaitRows("ptzPresetList", {"1 Gate & <Door> [1]", "2 大门 [2]", "3 dock [5]"}));
    ASSERT_TRUE(WaitRows("ptzCruiseList", {"1 round [1]", "2 fence [4]"}));
    PTZPresetList* presets = List("ptzPresetList");
    PTZPresetList* cruises = List("ptzCruiseList");
    EXPECT_TRUE(presets->isVisible());
    EXPECT_FALSE(cruises->isVisible());
    EXPECT_FALSE(Button(panel, "ptzCruiseStop")->isVisible());

    // The preset listed under node 4000000000, double-clicked.
    const QPoint second = presets->visualItemRect(presets->topLevelItem(1)).center();
    // An item view accepts a double click only on the row that was pressed before it, so a plain
    // click goes first. Only one command is expected from the pair, which means that the single
    // click must send nothing.
    QTest::mouseClick(presets->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(presets->viewport(), Qt::LeftButton, {}, second);
    // The third row is "dock" with the device's index 5, so the command must carry 5 and not the
    // row number.
    presets->setCurrentItem(presets->topLevelItem(2));
    QTest::mouseClick(Button(panel, "ptzPresetGo"), Qt::LeftButton);

    QTest::mouseClick(Button(panel, "ptzCruiseTab"), Qt::LeftButton);
    EXPECT_FALSE(presets->isVisible());
    EXPECT_TRUE(cruises->isVisible());
    EXPECT_TRUE(Button(panel, "ptzCruiseStop")->isVisible());
    cruises->setCurrentItem(cruises->topLevelItem(1));
    QTest::mouseClick(Button(panel, "ptzCruiseGo"), Qt::LeftButton);
    QTest::mouseClick(Button(panel, "ptzCruiseStop"), Qt::LeftButton);

    // The last value is the index the device gave: 2 from the double click, 5 from the preset
    // button and 4 from the cruise. The node is kDomeA throughout, also for the two entries listed
    // under 4000000000.
    const std::vector<Command> expected = {
        {0xB02, 101, kDomeA, 1, 2},
        {0xB02, 101, kDomeA, 1, 5},
        {0xB02, 102, kDomeA, 1, 4},
        {0xB02, 104, kDomeA, 0, 0},
    };
    ASSERT_TRUE(WaitFor([&] { return Commands().size() >= expected.size(); }));
    EXPECT_EQ(expected, Commands());
    // Each record is written once its command's answer is back on the GUI thread.
    ASSERT_TRUE(WaitForUI([&] { return m_log.Records().size() >= expected.size(); }));
    std::vector<std::string> hooks;
    for (const CLogRecorder::Record& r : m_log.Records())
        hooks.push_back(r.hook + " " + std::to_string(r.node));
    EXPECT_EQ(std::vector<std::string>({"preset 3001", "preset 3001", "cruise start 3001",
                                        "cruise stop 3001"}),
              hooks);

    // On a channel without cruises the stop has no cruise to end.
    m_view.Select(kDomeB);
    ASSERT_TRUE(WaitRows("ptzPresetList", {"1 yard [3]"}));
    QTest::mouseClick(Button(panel, "ptzCruiseStop"), Qt::LeftButton);
    // That nothing was sent cannot be waited for. A channel's commands go out in order, so this
    // stop serves as a marker: a cruise stop would have arrived ahead of it.
    QTest::mousePress(Button(panel, "ptzStop"), Qt::LeftButton);
    std::vector<Command> then = expected;
    then.push_back(Command{0xB02, 100, kDomeB, 0, 0}); // the cruise stop sent nothing before it
    ASSERT_TRUE(WaitFor([&] { return Commands().size() >= then.size(); }));
    EXPECT_EQ(then, Commands());
}

TEST_F(PTZPanelTest, AListResultForAnEarlierChannelIsIgnored)
{
    // The first recorder answers with its lists only when the test lets it.
    CHeldReply held;
    // Only the first recorder's replies are held. The second answers at once, so the lists of
    // kOther can be shown while those of kDomeA are still outstanding.
    for (bool presets : {true, false})
        m_sims[0]->SetHandler(presets ? devsim::CMD_PTZ_PRESETS : devsim::CMD_PTZ_CRUISES,
                              held.Handler(ListAnswer(presets)));
    CEventLog announced;
    CAppPTZCtrl::GetInstance()->AddObserver(&announced);
    m_view.selected.dwChannelID = kDomeA;
    m_view.selected.bHasImage = true;
    PTZCtrlDlg* panel = NewPanel();
    panel->show();
    // One of the two requests is held; the other waits behind it on the same connection.
    ASSERT_TRUE(WaitFor([&] { return ListRequests(0) >= 1; }));
    m_view.Select(kOther);
    ASSERT_TRUE(WaitRows("ptzPresetList", {"1 far [9]"}));
    ASSERT_TRUE(WaitRows("ptzCruiseList", {"1 far round [2]"}));
    // The first channel's lists arrive now, announced after the panel has seen them.
    held.Release();
    // Each kind is announced twice: first for kOther, then for kDomeA after the release. Waiting
    // for the second makes sure that the late result really came in before the rows are checked.
    ASSERT_TRUE(announced.WaitCount(CAppPTZCtrl::EVENT_PRESET_LIST, 2));
    ASSERT_TRUE(announced.WaitCount(CAppPTZCtrl::EVENT_CRUISE_LIST, 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList({"1 far [9]"}), Rows("ptzPresetList"));
    EXPECT_EQ(QStringList({"1 far round [2]"}), Rows("ptzCruiseList"));
    EXPECT_EQ(kOther, panel->GetChannelNodeID());
    // The controller refers to this local object, so it has to be taken off the list before the
    // test ends.
    CAppPTZCtrl::GetInstance()->DeleteObserver(&announced);
}

TEST_F(PTZPanelTest, AReplyThatIsNotWholeRecordsOfTextNamesFillsNoRowAndSaysSo)
{
    auto join = [](std::initializer_list<std::vector<unsigned char>> parts) {
        std::vector<unsigned char> out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    auto bytes = [](const std::string& text) { return std::vector<unsigned char>(text.begin(), text.end()); };
    const std::vector<unsigned char> north = Record(kDomeA, 4, "north");
    // A configuration document where the records belong (92 bytes, two records and 4 more).
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><presets><item "
                                 "index=\"1\">UHJlc2V0IDE=</item></presets>";
    // A reply is accepted when its length is a multiple of 44, zero included, and each name is
    // valid text up to its terminator. 88 bytes pass; 1, 43, 50 and 92 do not. One bad name
    // refuses the whole reply, so even the good "north" ahead of it gives no row. In the cut case,
    // 35 letters leave one byte of a three-byte character.
    const struct {
        const char* name;
        std::vector<unsigned char> reply;
        QStringList rows; // none when refused
        bool refused;
    } cases[] = {
        {"no record", {}, {}, false},
        {"one record", north, {"1 north [4]"}, false},
        {"a record and 6 bytes", join({north, std::vector<unsigned char>(6, 0)}), {}, true},
        {"two records", join({north, Record(kDomeA, 2, "south")}), {"1 south [2]", "2 north [4]"}, false},
        {"one byte short of a record", std::vector<unsigned char>(north.begin(), north.end() - 1), {}, true},
        {"a single byte", {0}, {}, true},
        {"a configuration document", bytes(document), {}, true},
        {"a name that is no UTF-8", join({north, Record(kDomeA, 5, "ab\xff")}), {}, true},
        {"a name with a control character", Record(kDomeA, 5, "a\x1b[0m"), {}, true},
        {"a character cut by the end of its field", Record(kDomeA, 5, std::string(35, 'q') + "\xE9\x97\xA8"), {}, true},
        {"a name that fills its field", Record(kDomeA, 5, std::string(36, 'z')),
         {QStringLiteral("1 %1 [5]").arg(QString(36, QLatin1Char('z')))}, false},
        {"bytes after the terminator", Record(kDomeA, 6, std::string("cam\0\x01\xff", 6)), {"1 cam [6]"}, false},
    };
    m_view.selected.dwChannelID = kDomeA;
    m_view.selected.bHasImage = true;
    PTZCtrlDlg* panel = NewPanel();
    // Registered after the panel: once it has seen a result, the panel has too.
    struct Announced : CEventLog {
        // Registering in the constructor and leaving in the destructor keeps the controller's list
        // correct also when an ASSERT returns from the test early.
        Announced() { CAppPTZCtrl::GetInstance()->AddObserver(this); }
        ~Announced() { CAppPTZCtrl::GetInstance()->DeleteObserver(this); }
    } announced;
    const QString unreadable = Tr("IDCS_PTZ_LIST_UNREADABLE");
    // With an empty text the refused cases could not be told from the accepted ones by their
    // message.
    ASSERT_FALSE(unreadable.isEmpty());
    size_t asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Captured by value below, because the handler stays installed in the simulator after this
        // loop and its cases are gone.
        const std::vector<unsigned char> reply = c.reply;
        m_sims[0]->SetHandler(devsim::CMD_PTZ_PRESETS,
                              [reply](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
                                  session.Reply(packet, devsim::PACKET_SUCCESS, reply.data(), reply.size());
                              });
        // Selecting the same channel again asks for nothing, so hiding and showing is what makes
        // the panel request its lists anew.
        panel->hide();
        panel->show(); // asks for both lists again
        // The count runs on over all the cases. Waiting for one more result each time keeps the
        // rows left by the case before from being taken for this one's.
        ASSERT_TRUE(announced.WaitCount(CAppPTZCtrl::EVENT_PRESET_LIST, ++asked));
        const QString message = c.refused ? unreadable : QString();
        EXPECT_TRUE(WaitForUI([&] {
            return Rows("ptzPresetList") == c.rows && List("ptzPresetList")->message() == message;
        })) << Rows("ptzPresetList").join(", ").toStdString() << " / "
            << List("ptzPresetList")->message().toStdString();
        // The map behind the rows must agree with them: a refused reply leaves no entries there
        // either.
        EXPECT_EQ(static_cast<size_t>(c.rows.size()), panel->presetMap().size());
        // The other list is the device's as always.
        EXPECT_TRUE(WaitRows("ptzCruiseList", {"1 round [1]", "2 fence [4]"}));
        EXPECT_TRUE(List("ptzCruiseList")->message().isEmpty());
    }
}

TEST_F(PTZPanelTest, ThePanelMovesByItsTitleStripAndItsCloseButtonHidesIt)
{
    m_view.selected.dwChannelID = kDomeA;
    m_view.selected.bHasImage = true;
    PTZCtrlDlg* panel = NewPanel();
    panel->move(100, 100);
    panel->show();
    EXPECT_EQ(QSize(183, 544), panel->size());
    struct Case {
        const char* name;
        int y;
        bool moves;
    };
    // The strip covers the rows 0 to 34, so 34 and 35 test both sides of its lower edge.
    const Case cases[] = {{"the title strip", 10, true},
                          {"its last row", 34, true},
                          {"just below it", 35, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case because the panel stays where the last drag left it. Every drag
        // goes 30 right and 20 down, so after two moves it lies 60 and 40 from its first place.
        const QPoint start = panel->pos();
        sendMouse(panel, QEvent::MouseButtonPress, QPoint(60, c.y), Qt::LeftButton, Qt::LeftButton);
        // In a move event no button has changed while the left one is held; in the release it is
        // the other way round. The arguments give the changed button first and the held ones
        // second.
        sendMouse(panel, QEvent::MouseMove, QPoint(90, c.y + 20), Qt::NoButton, Qt::LeftButton);
        sendMouse(panel, QEvent::MouseButtonRelease, QPoint(90, c.y + 20), Qt::LeftButton,
                  Qt::NoButton);
        EXPECT_EQ(c.moves ? start + QPoint(30, 20) : start, panel->pos());
    }
    QTest::mouseClick(Button(panel, "ptzClose"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
}

// Opened at the mouse, the panel lies inside the available area of the screen, moved up or left
// only as far as that takes. Fixed: opened in a lower cell, its bottom and preset list were off
// the screen. The test's screen is small (800 x 600), lower than the panel is high from most
// points.
TEST_F(PTZPanelTest, ThePanelOpensInsideTheScreensAvailableArea)
{
    m_view.selected.dwChannelID = kDomeA;
    m_view.selected.bHasImage = true;
    PTZCtrlDlg* panel = NewPanel();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Makes sure that a panel opened at the middle of the area cannot fit below that point;
    // otherwise the lower-half case would test nothing.
    ASSERT_LT(area.height(), 2 * PTZCtrlDlg::HEIGHT);
    // The farthest top-left corner at which the panel still fits. QRect's right() and bottom() are
    // the last pixel inside, hence the + 1. With an area of 800 x 600 at the origin and a panel of
    // 183 x 544 this gives (617, 56).
    const QPoint farCorner(area.right() + 1 - PTZCtrlDlg::WIDTH, area.bottom() + 1 - PTZCtrlDlg::HEIGHT);
    const struct {
        const char* name;
        QPoint mouse;
        QPoint expected; // the frame's top-left
    } cases[] = {
        {"where it fits", area.topLeft() + QPoint(40, 30), area.topLeft() + QPoint(40, 30)},
        {"the lower half: moved up", QPoint(area.left() + 100, area.center().y()),
         QPoint(area.left() + 100, farCorner.y())},
        {"the bottom row", QPoint(area.left() + 100, area.bottom()),
         QPoint(area.left() + 100, farCorner.y())},
        {"the right edge: moved left", QPoint(area.right() - 20, area.top() + 10),
         QPoint(farCorner.x(), area.top() + 10)},
        {"the lower right corner: moved up and left", area.bottomRight(), farCorner},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel is placed at the mouse point first, and showing it corrects the position.
        panel->move(c.mouse);
        panel->show();
        EXPECT_TRUE(area.contains(panel->frameGeometry()))
            << panel->frameGeometry().top() << " to " << panel->frameGeometry().bottom();
        EXPECT_EQ(c.expected.x(), panel->frameGeometry().left());
        EXPECT_EQ(c.expected.y(), panel->frameGeometry().top());
        EXPECT_EQ(QSize(PTZCtrlDlg::WIDTH, PTZCtrlDlg::HEIGHT), panel->size());
        // Hidden again so that the next case goes through a fresh opening.
        panel->hide();
    }
}

TEST_F(PTZPanelTest, ThePadOfTheSetupPagesSteersItsChannelWithoutToggles)
{
    m_pad.reset(new PTZConfigManageWnd);
    PTZConfigManageWnd* pad = m_pad.get();
    pad->show();
    EXPECT_EQ(QSize(183, 310), pad->size());
    EXPECT_EQ(4, pad->GetSpeed());
    // Before a channel is set, commands go nowhere.
    QTest::mouseClick(Button(pad, "ptzUp"), Qt::LeftButton);
    // Until a channel is set the toggles are visible; the first setNodeID calls below take them
    // away.
    for (const char* toggle : {"ptzTrajectory", "ptzAutoScan", "ptzWiper", "ptzLight"})
        EXPECT_TRUE(Button(pad, toggle)->isVisible()) << toggle;
    pad->setNodeID(kDomeA);
    // The second call replaces the first, so the commands must go to kDomeB and none to kDomeA.
    pad->setNodeID(kDomeB);
    for (const char* toggle : {"ptzTrajectory", "ptzAutoScan", "ptzWiper", "ptzLight"})
        EXPECT_FALSE(Button(pad, toggle)->isVisible()) << toggle;

    QTest::mouseClick(Button(pad, "ptzStop"), Qt::LeftButton);
    // A click is a press and a release, so it gives the zoom at the pad's own speed 4 and then a
    // stop. The click on the stop button before it gives a single command.
    QTest::mouseClick(Button(pad, "ptzZoomAdd"), Qt::LeftButton);
    const std::vector<Command> expected = {
        {0xB02, 100, kDomeB, 0, 0},
        {0xB01, 12, kDomeB, 4, 0},
        {0xB02, 100, kDomeB, 0, 0},
    };
    ASSERT_TRUE(WaitFor([&] { return Commands().size() >= expected.size(); }));
    // Comparing the complete history also shows that the click on "ptzUp" before a channel was set
    // sent nothing.
    EXPECT_EQ(expected, Commands());
}

} // namespace
