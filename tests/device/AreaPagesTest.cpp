// The area page and the pages it opens: which page each tool-bar action opens for which node
// (or which refusal it shows) for users with and without the rights; the area name rules; the
// membership changes the channel page stores; the link boards a channel's capabilities give
// the function pane, its links and its reaction to failure notices from other threads; and the
// pages' changes travelling through the database worker into the node tree.
#include "DeviceTestSupport.h"

#include "../widgets/WidgetTestSupport.h"

#include "device/AddAreaDlg.h"
#include "device/AreaBodyDlg.h"
#include "device/AreaChannelTree.h"
#include "device/CAreaHelper.h"
#include "device/DeviceAreaDeleteDlg.h"
#include "device/DeviceModifyAreaNameDlg.h"
#include "device/DeviceMonitorSpotAddDlg.h"
#include "device/DeviceMonitorSpotChangeAreaDlg.h"
#include "device/DeviceMonitorSpotDeleteDlg.h"
#include "device/MonitorSpotFuncItemWnd.h"
#include "device/MonitorSpotLinkBoard.h"
#include "funcpage/CExeShortcutCmdObject.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "funcpage/LinkButton.h"
#include "config/CAppBasicConfig.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/CustomButton.h"
#include "widgets/QluComboBoxTree.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CLocalOtherDataManager.h"
#include "ConfigPackItemID.h"
#include "DatabaseRecords.h"
#include "Garnet.h"
#include "Tessel.h"
#include "Warden.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeWidget>

#include <cstring>
#include <thread>

using namespace device_test;
using namespace FUNC_PAGE_CMD_ID;

namespace {

// The ids serve twice: LoadUsers files them in the user records, and LogIn names one of them as
// the current user. The fixed underlying type lets them pass straight into the unsigned int
// parameters and the test tables.
enum : unsigned int
{
    ADMIN = 11, // the super administrator
    SPOT_MANAGER = 12, // the area right and the configuration right on the recorder's first channel
    VIEWER = 13,       // no rights
};

// Shared by the recording commands and the tests, because the commands sit in the shortcut manager
// where a test has no handle on them. SetUp empties it, and a test that runs several cases has to
// empty it before each click.
std::vector<std::string> g_Opened;

// A page's command: records the node it was opened for.
class RecordingCommand : public CExeShortcutCmdObject
{
public:
    explicit RecordingCommand(const char* name) : m_strName(name) {}
    // Appends one entry per call, so a page opened twice shows up as two entries. The command
    // CMDID_CREATE_AREA run for node 7 gives "CMDID_CREATE_AREA 7". The jump parameter is not
    // recorded, so no test here can check it.
    bool ExecutCmd(unsigned int nodeId, _tagFunc_Page_Jump_Param) override
    {
        g_Opened.push_back(m_strName + " " + std::to_string(nodeId));
        return true;
    }
    bool Show() override { return true; }
    bool Hide() override { return true; }

private:
    std::string m_strName;
};

// Fills the rights module directly from a pack, without a database. The channel must already
// exist, as its id goes into the rights of SPOT_MANAGER. Each call starts with WARDEN_Initial,
// which TearDown pairs with WARDEN_Quit.
void LoadUsers(unsigned int channel)
{
    using namespace CONFIGPACK_STRUCT;
    auto user = [](unsigned int id, const char* name, unsigned char level) {
        _user_info info;
        // Zeroing the whole record gives the fields not set below a defined value, and it supplies
        // the terminator that strncpy leaves out when a name fills the sizeof - 1 bytes it may
        // copy.
        std::memset(&info, 0, sizeof(info));
        info.userID = id;
        std::strncpy(info.name, name, sizeof(info.name) - 1);
        info.userLevel = level;
        info.type = 1;
        return info;
    };
    auto right = [](unsigned int userID, unsigned int node, unsigned long long mask) {
        _node_access_rights r;
        r.userID = userID;
        r.nodeID = node;
        r.rightMask = mask;
        return r;
    };
    WARDEN_Initial(kClientNodeType);
    const std::list<_user_info> users = {user(ADMIN, "super", 5), user(SPOT_MANAGER, "spots", 2),
                                         user(VIEWER, "viewer", 2)};
    // The area right 0x8 is filed under the user's own id, not under an area, so it holds for
    // every area in these tests; 0x20 is tied to the one channel. ADMIN and VIEWER get no entry:
    // what ADMIN may do follows from its level 5, and VIEWER at level 2 is left with nothing.
    const std::list<_node_access_rights> rights = {right(SPOT_MANAGER, SPOT_MANAGER, 0x8),
                                                   right(SPOT_MANAGER, channel, 0x20)};
    CConfigPack pack;
    pack.AddListItemInfo(users, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, OPERATOR_ADD, 0);
    pack.AddListItemInfo(rights, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NODE_ACCESS_RIGHTS, OPERATOR_ADD, 0);
    WARDEN_UpdateNodeInfo(&pack);
}

// Changes only who is asking. The rights stay as LoadUsers left them, so a test can switch users
// in the middle of a page's life.
void LogIn(unsigned int user)
{
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(user);
}

// Records what the pane asks of its preview.
class FakePreview : public MonitorSpotFuncItemWnd::CPreview
{
public:
    explicit FakePreview(std::vector<std::string>* log) : m_pLog(log) {}
    void Open(unsigned int nodeId, QWidget*) override { m_pLog->push_back("open " + std::to_string(nodeId)); }
    void Close() override { m_pLog->push_back("close"); }
    // Not logged, so a refresh cannot disturb the exact open and close sequences the tests
    // compare.
    void Refresh() override {}

private:
    std::vector<std::string>* m_pLog;
};

// "main(child,child)" per board, boards joined by " ".
std::string Boards(const MonitorSpotFuncItemWnd& pane)
{
    std::string out;
    for (MonitorSpotLinkBoard* board : pane.boards()) {
        if (!out.empty())
            out += ' ';
        // The first 19 characters are the common prefix CMDID_MONITOR_SPOT_, so
        // CMDID_MONITOR_SPOT_VIDEO_LOSS becomes VIDEO_LOSS and the expected strings stay readable.
        out += board->mainLink()->CMDID().mid(19).toStdString() + "(";
        QStringList children;
        for (LinkButton* link : board->childLinks())
            children << link->CMDID().mid(19);
        out += children.join(',').toStdString() + ")";
        // Separators stand between links, so four links need three. The lower bound of 0 is for a
        // board without child links, such as PTZ_PRESET_SETUP(), where the subtraction would give
        // -1.
        EXPECT_EQ(qMax(0, board->childLinks().size() - 1), board->separators().size());
    }
    return out;
}

// Forwards every pack the database has written to the node manager, as the shell does.
class NodeForwarder : public CSyncObserver<CConfigPack*>
{
public:
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*) override { GARNET_UpdateNodeInfo(pack); }
};

// Puts a small node tree, three users and a set of recording commands around the area page. The
// real pages are never registered here: a click ends in g_Opened, which makes the choice of page
// and node visible without opening anything.
class AreaPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        // The manager is a singleton and outlives a single test, so it is released before anything
        // is registered and again in TearDown.
        CFunPageShortcutManager::ReleaseInstance();
        g_Opened.clear();
        // Hall > Office (empty) and Store > Shelf (Store holds only the empty Shelf); the
        // recorder's two channels in Hall, a camera with one channel in no area.
        m_Hall = m_Tree.AddArea("Hall");
        // Parents come before children, since AddArea takes the id of an existing parent.
        m_Office = m_Tree.AddArea("Office", m_Hall);
        m_Store = m_Tree.AddArea("Store");
        m_Shelf = m_Tree.AddArea("Shelf", m_Store);
        DeviceSpec recorder;
        recorder.name = "Rec";
        m_Recorder = m_Tree.AddDevice(recorder, m_Hall);
        DeviceSpec camera;
        camera.name = "Cam";
        camera.type = kObelIPC;
        camera.channels = 1;
        camera.address = "192.168.1.11";
        m_Camera = m_Tree.AddDevice(camera, 0);
        // Has to follow AddDevice, because the configuration right is bound to the id of the
        // recorder's first channel.
        LoadUsers(m_Recorder.channels[0]);
        LogIn(ADMIN);
        // The last column is the right the manager is told to ask for; 0x8 is the area right that
        // LoadUsers gives to SPOT_MANAGER. Pages with 0 leave the question to the page itself.
        // CMDID_MONITOR_SPOT_VIDEO_LOSS_SYS is left out on purpose of the link test, which needs
        // one link without a command.
        const struct
        {
            unsigned int id;
            const char* name;
            unsigned long long mask;
        } pages[] = {
            {CMDID_CHANGE_AND_DELETE_AREA, "CMDID_CHANGE_AND_DELETE_AREA", 0},
            {CMDID_CREATE_AREA, "CMDID_CREATE_AREA", 0x8},
            {CMDID_CHANGE_AREA_NAME, "CMDID_CHANGE_AREA_NAME", 0},
            {CMDID_DELETE_AREA, "CMDID_DELETE_AREA", 0x8},
            {CMDID_DELETE_MONITOR_SPOT_FROM_AREA, "CMDID_DELETE_MONITOR_SPOT_FROM_AREA", 0},
            {CMDID_ADD_MONITOR_SPOT_TO_AREA, "CMDID_ADD_MONITOR_SPOT_TO_AREA", 0x8},
            {CMDID_MONITOR_SPOT_CHANGE_AREA, "CMDID_MONITOR_SPOT_CHANGE_AREA", 0x8},
            {CMDID_MONITOR_SPOT_IMG_DISPLAY, "CMDID_MONITOR_SPOT_IMG_DISPLAY", 0},
            {CMDID_MONITOR_SPOT_VIDEO_LOSS, "CMDID_MONITOR_SPOT_VIDEO_LOSS", 0},
        };
        for (const auto& p : pages) {
            // The command is created here and deleted in TearDown, after the manager has handed it
            // back. The 900 must be the same in both calls.
            CFunPageShortcutManager::GetInstance()->RegisterShortcut(
                p.id, QLatin1String(p.name), QLatin1String(p.name), new RecordingCommand(p.name), p.mask, 900);
            m_Registered.push_back(p.id);
        }
    }

    void TearDown() override
    {
        for (unsigned int id : m_Registered) {
            // UnRegisterShortcut returns the command through this reference. Starting from null
            // keeps the delete below harmless if nothing is handed back.
            CExeShortcutCmdObject* command = nullptr;
            CFunPageShortcutManager::GetInstance()->UnRegisterShortcut(id, 900, command);
            delete command;
        }
        LogIn(0);
        CFunPageShortcutManager::ReleaseInstance();
        WARDEN_Quit();
    }

    // Shows the page with nothing selected and gives it to the caller. The events are run twice so
    // that work queued during the first pass is also done before a test touches the buttons.
    std::unique_ptr<AreaBodyDlg> ShowPage()
    {
        std::unique_ptr<AreaBodyDlg> page(new AreaBodyDlg(nullptr));
        page->resize(1280, 900);
        page->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return page;
    }

    // Node 0: an area first (the area state), then nothing.
    void Select(AreaBodyDlg& page, unsigned int node)
    {
        // Qt reports a change of the current item only when it really changes. Passing through
        // Office first gives the step to null something to change from, and makes an area the last
        // node the page saw, whatever the previous case had selected.
        page.tree()->setCurrentItem(page.tree()->GetTreeItemByNodeID(node ? node : m_Office));
        if (node == 0)
            page.tree()->setCurrentItem(nullptr);
    }

    CNodeTree m_Tree;
    std::vector<unsigned int> m_Registered;
    unsigned int m_Hall = 0, m_Office = 0, m_Store = 0, m_Shelf = 0;
    Device m_Recorder;
    Device m_Camera;
};

} // namespace

// Follows the page through its states in one run: nothing selected, a channel, an area, a refused
// channel, hidden and shown again. Each step starts from what the one before left, so their order
// matters.
TEST_F(AreaPages, SelectingAChannelShowsItsPaneOnlyForAUserWhoMayConfigureIt)
{
    auto page = ShowPage();
    auto* changeArea = page->findChild<CustomButton*>("changeAreaButton");
    auto* remove = page->findChild<CustomButton*>("deleteButton");
    QWidget* scroll = page->findChild<QWidget*>("paneScrollArea");
    EXPECT_FALSE(changeArea->isEnabled());

    Select(*page, m_Recorder.channels[0]);
    EXPECT_TRUE(changeArea->isEnabled());
    EXPECT_EQ(Text("IDCS_DEVC_DELETE_MONITOR"), remove->text());
    EXPECT_TRUE(scroll->isVisible());
    EXPECT_EQ(m_Recorder.channels[0], page->pane()->nodeID());

    // Going back to an area has to undo everything the channel switched on: the button's text, the
    // pane's visibility, its node and its boards.
    Select(*page, m_Office);
    EXPECT_FALSE(changeArea->isEnabled());
    EXPECT_EQ(Text("IDCS_DELETE_AREA"), remove->text());
    EXPECT_FALSE(scroll->isVisible());
    EXPECT_EQ(0u, page->pane()->nodeID());
    EXPECT_TRUE(page->pane()->boards().isEmpty());

    // A user with the right on the first channel only: the second is refused by name and the
    // page keeps the first.
    LogIn(SPOT_MANAGER);
    Select(*page, m_Recorder.channels[0]);
    CModalWatch watch;
    // Armed before the selection, because the refusal comes up inside Select; its count is already
    // checked on the line after.
    watch.Expect();
    Select(*page, m_Recorder.channels[1]);
    ASSERT_EQ(1, watch.boxes);
    EXPECT_TRUE(watch.texts.contains(Text("IDCS_NO_MP_CONFIG_PERMISSION_S").arg("Rec_CH2")));
    // Tree and pane part ways here: the tree's current item is the refused second channel, while
    // the pane still shows the first. The check after showing the page again relies on that.
    EXPECT_EQ(m_Recorder.channels[0], page->pane()->nodeID());
    EXPECT_TRUE(changeArea->isEnabled());

    // Hiding returns to the area state; showing again reselects the last node.
    page->hide();
    EXPECT_EQ(0u, page->pane()->nodeID());
    EXPECT_FALSE(changeArea->isEnabled());
    // Showing the page selects the second channel again, and SPOT_MANAGER still has no right on
    // it, so another refusal box must be expected.
    watch.Expect();
    page->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_Recorder.channels[1], page->tree()->curItemNodeID());
}

TEST_F(AreaPages, EachToolBarActionOpensItsPageForTheRightNodeOrRefuses)
{
    // One page serves all the cases, so each case has to set its own selection and user and must
    // not rely on the row before.
    auto page = ShowPage();
    // Each row expects either an opened page or a message. With a channel selected, the area
    // actions work on its area: the recorder's second channel lies in Hall, so adding an area
    // opens CMDID_CREATE_AREA with the id of Hall. With nothing selected, adding opens with 0 for
    // a top-level area, while renaming and the channel list ask for an area.
    const struct
    {
        const char* name;
        unsigned int user;
        unsigned int selected; // 0: nothing
        const char* button;
        std::string opened;   // empty: nothing opened
        QString message;      // empty: no box
    } cases[] = {
        {"add with a channel selected preselects its area", ADMIN, m_Recorder.channels[1], "addAreaButton",
         "CMDID_CREATE_AREA " + std::to_string(m_Hall), ""},
        {"add with an area selected", ADMIN, m_Office, "addAreaButton",
         "CMDID_CREATE_AREA " + std::to_string(m_Office), ""},
        {"add with nothing selected", ADMIN, 0, "addAreaButton", "CMDID_CREATE_AREA 0", ""},
        {"rename an area", ADMIN, m_Office, "renameButton", "CMDID_CHANGE_AREA_NAME " + std::to_string(m_Office), ""},
        {"rename a channel on its display page", ADMIN, m_Recorder.channels[0], "renameButton",
         "CMDID_MONITOR_SPOT_IMG_DISPLAY " + std::to_string(m_Recorder.channels[0]), ""},
        {"rename a channel without the area right", VIEWER, m_Recorder.channels[0], "renameButton", "",
         Text("IDCS_NO_CHANGE_MP_NAME_PERMISSION")},
        {"rename with nothing selected", ADMIN, 0, "renameButton", "", Text("IDCS_PROMPT_SELECT_AREA")},
        {"delete an empty area", ADMIN, m_Office, "deleteButton", "CMDID_DELETE_AREA " + std::to_string(m_Office), ""},
        {"delete an area with channels", ADMIN, m_Hall, "deleteButton", "", Text("IDCS_PROMPT_ONLY_DELETE_EMPTY_AREA")},
        {"delete an area holding only an empty sub-area", ADMIN, m_Store, "deleteButton", "",
         Text("IDCS_PROMPT_ONLY_DELETE_EMPTY_AREA")},
        {"take a channel out", SPOT_MANAGER, m_Recorder.channels[0], "deleteButton",
         "CMDID_DELETE_MONITOR_SPOT_FROM_AREA " + std::to_string(m_Recorder.channels[0]), ""},
        {"delete an area without the right", VIEWER, m_Office, "deleteButton", "",
         Text("IDCS_NO_PERMISSION_S").arg(Text("IDCS_DELETE_AREA"))},
        {"channels of the selected channel's area", ADMIN, m_Recorder.channels[0], "channelsButton",
         "CMDID_ADD_MONITOR_SPOT_TO_AREA " + std::to_string(m_Hall), ""},
        {"channels of an area", ADMIN, m_Store, "channelsButton",
         "CMDID_ADD_MONITOR_SPOT_TO_AREA " + std::to_string(m_Store), ""},
        {"channels with nothing selected", ADMIN, 0, "channelsButton", "", Text("IDCS_PROMPT_SELECT_AREA")},
        {"change the area of a channel", ADMIN, m_Recorder.channels[1], "changeAreaButton",
         "CMDID_MONITOR_SPOT_CHANGE_AREA " + std::to_string(m_Recorder.channels[1]), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is made as ADMIN and the user switched afterwards. Selecting a channel as
        // VIEWER would bring up a refusal of its own, and the box counted below would not be the
        // button's.
        LogIn(ADMIN);
        Select(*page, c.selected);
        LogIn(c.user);
        g_Opened.clear();
        CModalWatch watch;
        if (!c.message.isEmpty())
            watch.Expect();
        page->findChild<CustomButton*>(c.button)->click();
        QCoreApplication::processEvents();
        // Compares the whole list, so a page opened twice, or opened in spite of a refusal, fails
        // as well as a wrong node.
        EXPECT_EQ(c.opened.empty() ? std::vector<std::string>() : std::vector<std::string>({c.opened}), g_Opened);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(1, watch.boxes);
            EXPECT_TRUE(watch.texts.contains(c.message)) << watch.texts.join('|').toStdString();
        }
    }
}

// CheckAreaName rewrites the name it is given and returns the id of a message, or an empty string
// when the name is accepted. It trims first, then cuts to 60 bytes of UTF-8 at a character
// boundary, and only then looks for the name in the tree without regard to case.
TEST(AreaNameRules, TrimCutAndCaseInsensitiveUniqueness)
{
    widgetTestApp();
    CNodeTree tree;
    // 20 times 3 bytes is exactly the limit of 60, so this name is stored whole. With one more
    // character it has 63 bytes, is cut back to these 60 and so collides with the stored area.
    const QString sixty = QString(20, QChar(0x5E93)); // 20 characters of 3 bytes
    tree.AddArea("Hall");
    tree.AddArea(sixty.toUtf8().constData());
    // The cuts by numbers: 20 three-byte characters plus "a" make 61 bytes and lose the "a"; 60
    // times "x" plus a two-byte character make 62 and lose that whole character, as half of it
    // would not be valid text; 29 + 4 + 1 = 34 bytes stay as they are.
    const struct
    {
        const char* name;
        QString input;
        QString stored;
        QString refusal;
    } cases[] = {
        {"empty", "", "", "IDCS_PROMPT_NAME_EMPTY"},
        {"blanks only", "   \t", "", "IDCS_PROMPT_NAME_EMPTY"},
        {"trimmed", "  Yard  ", "Yard", ""},
        {"same name in another letter case", " hALL ", "hALL", "IDCS_PROMPT_NAME_EXIST"},
        {"61 bytes cut to whole characters", QString(20, QChar(0x4E00)) + "a",
         QString(20, QChar(0x4E00)), ""},
        {"uniqueness tested on the cut name", sixty + QChar(0x5E93), sixty, "IDCS_PROMPT_NAME_EXIST"},
        {"a two-byte character never halved", QString(29, 'x') + QString(2, QChar(0xE9)) + "z",
         QString(29, 'x') + QString(2, QChar(0xE9)) + "z", ""},
        {"62 bytes with a two-byte character at the end", QString(60, 'x') + QChar(0xE9),
         QString(60, 'x'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString name = c.input;
        EXPECT_EQ(c.refusal, CAreaHelper::CheckAreaName(name));
        // For an empty name only the refusal is checked, not what is left in the string.
        if (c.refusal != "IDCS_PROMPT_NAME_EMPTY") {
            EXPECT_EQ(c.stored, name);
        }
        EXPECT_LE(name.toUtf8().size(), 60);
    }
}

// MembershipChanges compares the right tree's channels with the members the page began with and
// returns what has to be stored. The order of the result is part of the check: joins in the order
// of the right list, then leaves in the order of the initial list.
TEST(ChannelMembership, ChangesAgainstTheInitialMembers)
{
    const struct
    {
        const char* name;
        QList<unsigned int> initial;
        QList<unsigned int> right;
        // Each change is a channel and its new area: {3, 9} puts channel 3 into area 9, {1, 0}
        // takes channel 1 out of its area.
        std::vector<DeviceMonitorSpotAddDlg::Change> changes;
        QList<unsigned int> left; // what the initial list holds afterwards
    } cases[] = {
        {"nothing moved", {1, 2}, {1, 2}, {}, {}},
        {"order does not matter", {1, 2}, {2, 1}, {}, {}},
        {"one joined", {1}, {1, 3}, {{3, 9}}, {}},
        {"one left", {1, 2}, {2}, {{1, 0}}, {1}},
        {"joins first, then leaves", {1, 2}, {3, 2, 4}, {{3, 9}, {4, 9}, {1, 0}}, {1}},
        {"every channel gone", {5, 6}, {}, {{5, 0}, {6, 0}}, {5, 6}},
        {"an empty area filled", {}, {7, 8}, {{7, 9}, {8, 9}}, {}},
        {"one occurrence consumes one entry", {1}, {1, 1}, {{1, 9}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the call uses the list up: each channel found on the right is struck
        // out, and what remains are the leavers. With {1, 2} against {3, 2, 4}, 3 and 4 join, 2 is
        // struck out and 1 remains. With {1} against {1, 1}, the first 1 uses up the only entry
        // and the second counts as a join.
        QList<unsigned int> initial = c.initial;
        EXPECT_EQ(c.changes, DeviceMonitorSpotAddDlg::MembershipChanges(c.right, initial, 9));
        EXPECT_EQ(c.left, initial);
    }
}

TEST(ChannelFunctionPane, TheChannelsCapabilitiesChooseTheBoardsAndLinks)
{
    widgetTestApp();
    CNodeTree tree;
    DeviceSpec spec;
    spec.channels = 1;
    const Device device = tree.AddDevice(spec, 0);
    const unsigned int channel = device.channels[0];
    // The third column is the text Boards builds. A board's main link need not be its first usual
    // page: when the PTZ protocol is missing, the main link moves on to the presets, and it stays
    // there even when no child link is left.
    const struct
    {
        const char* name;
        const char* info;
        const char* boards;
    } cases[] = {
        {"everything",
         "",
         "IMG_DISPLAY(IMG_SETUP,IMG_QUALITY,IMG_DISPLAY) RECORD_SETUP(RECORD_SETUP) "
         "MOTION_DETECTION(MOTION_DETECTION,MOTION_ALARM_SETUP,MOTION_ALARM_SYS_SETUP) "
         "VIDEO_LOSS(VIDEO_LOSS,VIDEO_LOSS_SYS) "
         "PTZ_PROTOCOL_SETUP(PTZ_PROTOCOL_SETUP,PTZ_PRESET_SETUP,PTZ_CRUISE_SETUP,PTZ_TRACK_SETUP)"},
        {"nothing: the image and motion groups stay",
         "<nofunc>l:m:p:pp:r:e:c:z:t:w:s:v:</nofunc>",
         "IMG_DISPLAY(IMG_DISPLAY) MOTION_DETECTION(MOTION_DETECTION,MOTION_ALARM_SETUP,MOTION_ALARM_SYS_SETUP)"},
        {"PTZ without its protocol opens the presets",
         "<nofunc>l:r:pp:e:s:</nofunc>",
         "IMG_DISPLAY(IMG_DISPLAY) MOTION_DETECTION(MOTION_DETECTION,MOTION_ALARM_SETUP,MOTION_ALARM_SYS_SETUP) "
         "PTZ_PRESET_SETUP(PTZ_PRESET_SETUP,PTZ_CRUISE_SETUP,PTZ_TRACK_SETUP)"},
        {"PTZ with none of its pages",
         "<nofunc>l:r:pp:z:c:t:e:s:</nofunc>",
         "IMG_DISPLAY(IMG_DISPLAY) MOTION_DETECTION(MOTION_DETECTION,MOTION_ALARM_SETUP,MOTION_ALARM_SYS_SETUP) "
         "PTZ_PRESET_SETUP()"},
        {"colour only", "<nofunc>e:l:r:p:</nofunc>",
         "IMG_DISPLAY(IMG_SETUP,IMG_DISPLAY) MOTION_DETECTION(MOTION_DETECTION,MOTION_ALARM_SETUP,MOTION_ALARM_SYS_SETUP)"},
    };
    MonitorSpotFuncItemWnd pane(nullptr);
    std::vector<std::string> preview;
    pane.setPreview(new FakePreview(&preview));
    pane.resize(800, 700);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree.SetStreamInfo(channel, c.info);
        // The channel is the same in every row, so setNodeID must rebuild the boards even when the
        // id does not change. The stream info has to be set before it, since the boards are chosen
        // during this call.
        pane.setNodeID(channel);
        EXPECT_EQ(c.boards, Boards(pane));
    }
    // Only the last two entries count, as the earlier rows have logged their own. They show that
    // the old preview is closed before the new one is opened, even for the same channel.
    EXPECT_EQ(std::vector<std::string>({"close", "open " + std::to_string(channel)}),
              std::vector<std::string>(preview.end() - 2, preview.end()));
    // Node 0 stands for no channel: the boards go and the preview is closed with no open after it.
    pane.setNodeID(0);
    EXPECT_TRUE(pane.boards().isEmpty());
    EXPECT_EQ("close", preview.back());
}

TEST(ChannelFunctionPane, BoardsTakeTwoColumnsAndLongLinksWrap)
{
    widgetTestApp();
    CNodeTree tree;
    DeviceSpec spec;
    spec.channels = 1;
    const Device device = tree.AddDevice(spec, 0);
    MonitorSpotFuncItemWnd pane(nullptr);
    std::vector<std::string> preview;
    pane.setPreview(new FakePreview(&preview));
    pane.resize(800, 700);
    // Qt holds back resize events while a widget is hidden. Once the pane is shown, the resize to
    // 300 further down takes effect at once.
    pane.show();
    pane.setNodeID(device.channels[0]);
    // Stops the test here if a board is missing, because the lines below index up to boards[4].
    ASSERT_EQ(5, pane.boards().size());
    // Two columns share the width less a gap of 10: (800 - 10) / 2 = 395. The left column starts
    // at 15, the right one at 15 + 395 + 10 = 420.
    const int column = (800 - 10) / 2;
    const QList<MonitorSpotLinkBoard*>& boards = pane.boards();
    EXPECT_EQ(QPoint(15, 360), boards[0]->pos());
    EXPECT_EQ(QPoint(25 + column, 360), boards[1]->pos());
    // The second row starts below the taller of the first two boards: the top at 360 plus that
    // height plus a gap of 10. The fifth board is alone in the third row, on the left.
    EXPECT_EQ(qMax(boards[0]->height(), boards[1]->height()) + 370, boards[2]->y());
    EXPECT_EQ(15, boards[4]->x());
    for (MonitorSpotLinkBoard* board : boards) {
        int rowsBelow = 0;
        for (LinkButton* link : board->childLinks()) {
            // Link rows begin at y 35 and are 20 apart, so a link at y 75 is in the second row
            // below the first.
            EXPECT_EQ(0, (link->y() - 35) % 20);
            EXPECT_LE(link->geometry().right(), column);
            rowsBelow = qMax(rowsBelow, (link->y() - 35) / 20);
            if (link->y() > 35 && link == board->childLinks().first())
                ADD_FAILURE() << "the first link starts the first row";
        }
        // A board with a single row of links is 62 high and each further row adds 20, so two rows
        // give 82.
        EXPECT_EQ(62 + 20 * rowsBelow, board->boardHeight());
    }
    // A narrow pane wraps the PTZ board's four links over more rows.
    const int before = boards[4]->boardHeight();
    // The column shrinks to (300 - 10) / 2 = 145, too narrow for the four links side by side.
    pane.resize(300, 700);
    EXPECT_GT(pane.boards()[4]->boardHeight(), before);
    EXPECT_EQ(87, pane.boards()[4]->childLinks().last()->x());
}

// The notices arrive on a foreign thread, where widgets must not be touched. The pane therefore
// has to pass the work to the GUI thread, and it must ignore notices about other nodes and other
// events.
TEST(ChannelFunctionPane, FailureNoticesFromOtherThreadsCloseOnlyItsOwnPreviewLater)
{
    widgetTestApp();
    CNodeTree tree;
    const Device device = tree.AddDevice(DeviceSpec(), 0);
    const unsigned int shown = device.channels[0];
    const unsigned int other = device.channels[1];
    MonitorSpotFuncItemWnd pane(nullptr);
    std::vector<std::string> preview;
    pane.setPreview(new FakePreview(&preview));
    pane.setNodeID(shown);
    const struct
    {
        const char* name;
        std::function<void()> notice;
        bool closes;
    } cases[] = {
        {"open failed for the channel",
         [&] { pane.Update({773, nullptr, 1, 0x20000017, shown, 1}, nullptr); }, true},
        {"open failed for another channel",
         [&] { pane.Update({773, nullptr, 1, 0x20000017, other, 1}, nullptr); }, false},
        {"another event for the channel", [&] { pane.Update({774, nullptr, 1, 0, shown, 1}, nullptr); }, false},
        {"the channel went offline", [&] { pane.UpdateState(1, 0x81, shown, 0); }, true},
        {"the channel came online", [&] { pane.UpdateState(1, 0x81, shown, 1); }, false},
        {"another node went offline", [&] { pane.UpdateState(1, 0x81, other, 0); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the open logged by setNodeID and whatever the last row left. The offline row
        // expects a close although the first row has already closed the preview, so a failure must
        // not make the pane forget its channel.
        preview.clear();
        std::thread worker(c.notice);
        // After the join the notice has surely been delivered, so an empty log on the next line
        // proves that the close was queued and not merely late. It also makes reading the log from
        // this thread free of a race.
        worker.join();
        EXPECT_TRUE(preview.empty()); // nothing before the GUI thread runs
        QCoreApplication::processEvents();
        EXPECT_EQ(c.closes ? std::vector<std::string>({"close"}) : std::vector<std::string>(), preview);
    }
}

TEST_F(AreaPages, ALinkOpensItsPageForTheChannel)
{
    MonitorSpotFuncItemWnd pane(nullptr);
    std::vector<std::string> preview;
    pane.setPreview(new FakePreview(&preview));
    pane.resize(800, 700);
    pane.setNodeID(m_Recorder.channels[0]);
    // The recorder's channel gets the full set of boards, in which video loss is the fourth. The
    // assertion below catches a change of that order before any click is judged.
    MonitorSpotLinkBoard* videoLoss = pane.boards()[3];
    ASSERT_EQ("CMDID_MONITOR_SPOT_VIDEO_LOSS", videoLoss->mainLink()->CMDID());
    videoLoss->mainLink()->click();
    videoLoss->childLinks()[0]->click();
    // Unregistered: nothing.
    videoLoss->childLinks()[1]->click();
    // Main link and first child open the same page, hence two equal entries; the third click must
    // add nothing.
    EXPECT_EQ(std::vector<std::string>({"CMDID_MONITOR_SPOT_VIDEO_LOSS " + std::to_string(m_Recorder.channels[0]),
                                        "CMDID_MONITOR_SPOT_VIDEO_LOSS " + std::to_string(m_Recorder.channels[0])}),
              g_Opened);
}

// The shortcut manager has mask 0 for these two pages and so asks for nothing itself. HasOpenRight
// is called directly to show that the pages make the check on their own.
TEST_F(AreaPages, PagesRegisteredWithoutAMaskStillAskForTheAreaRight)
{
    DeviceModifyAreaNameDlg rename(nullptr);
    DeviceMonitorSpotDeleteDlg takeOut(nullptr);
    const struct
    {
        unsigned int user;
        bool mayOpen;
    } cases[] = {{ADMIN, true}, {SPOT_MANAGER, true}, {VIEWER, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        LogIn(c.user);
        // SPOT_MANAGER passes for Office although its area right is filed under its own id, so the
        // page must not look for a right on the area node.
        EXPECT_EQ(c.mayOpen, rename.HasOpenRight(m_Office));
        EXPECT_EQ(c.mayOpen, takeOut.HasOpenRight(m_Recorder.channels[0]));
    }
}

TEST_F(AreaPages, TheChangeAreaPageKeepsNothingOfTheChannelShownBefore)
{
    // One page object is used for both channels, since a fresh one could not show leftovers from
    // the first.
    DeviceMonitorSpotChangeAreaDlg page(nullptr);
    page.SetExeParam(m_Recorder.channels[0], _tagFunc_Page_Jump_Param());
    // The box is read only after the pending events have run, so that anything SetExeParam put off
    // is done.
    QCoreApplication::processEvents();
    EXPECT_EQ("Hall", page.areaBox()->currentText());
    // The camera's channel is in no area: no area is its current one, and the title names it.
    page.SetExeParam(m_Camera.channels[0], _tagFunc_Page_Jump_Param());
    QCoreApplication::processEvents();
    EXPECT_TRUE(LabelTexts(&page).contains(Text("IDCS_CHANGE_MP_AREA_S").arg("Cam_CH1")));
}
