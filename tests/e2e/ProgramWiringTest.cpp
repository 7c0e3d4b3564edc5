// What only the program's own wiring shows, on the main window that quillview/app builds (first
// run, login, start) and a simulated recorder it connects to: a talk from the live view's pane
// and a broadcast from the main window's broadcast window leave their records in the local log,
// and the broadcast window names the device's kind; the area page's channel preview opens the
// channel only for a user who holds the live right on it; a device added through the add-device
// page leaves connection records that each name a device of the tree; at the smallest window
// with the alarm list open, every function page's buttons can be scrolled into view and clicked; a
// second main window in the process searches recordings in the backup panel as the first did.
#include "BoxAnswerer.h"
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "LiveWindowTestSupport.h"
#include "StreamEvents.h"

#include "BroadcastDlg.h"
#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CLivePreview.h"
#include "CLivePreviewFuncPageMain.h"
#include "CLiveVideoOPCtrl.h"
#include "LiveListWidget.h"
#include "TalkbackDlg.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"
#include "app/CFrameStatusBar.h"
#include "app/MainWindow.h"
#include "config/CAppBasicConfig.h"
#include "device/AddDeviceDlg.h"
#include "device/AreaBodyDlg.h"
#include "device/AreaChannelTree.h"
#include "device/CGetStringByNodeType.h"
#include "device/MonitorSpotFuncItemWnd.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/CFuncPageViewLayerWidget.h"
#include "funcpage/FuncPageCmdID.h"
#include "playback/CAppPlaybackStreamCtrl.h"
#include "playback/PBBackupByTime.h"
#include "playback/PlaybackTimeSlider.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"
#include "shell/CViewTopWidget.h"
#include "user/RIGHT_TYPE_DEF.h"
#include "widgets/CustomButton.h"
#include "widgets/MyIpAddrEdit.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include "CConfigPack.h"
#include "CConnectStateObserver.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSimDevice.h"
#include "CSingleton.h"
#include "CTypeCheck.h"
#include "CUserIterator.h"
#include "CUserNode.h"
#include "Courier.h"
#include "Ledger.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using live_test::WaitForUI;

namespace {

const unsigned int kRecorderType = 0x102;

// The transport's connection notices of devices as (node, state), in order.
class ConnectNotices : public CConnectStateObserver
{
public:
    void UpdateState(signed char, unsigned int nodeType, unsigned int nodeID,
                     signed char state) override
    {
        if (!CTypeCheck::IsPU_s(nodeType))
            return;
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Notices.emplace_back(nodeID, state);
    }
    std::vector<std::pair<unsigned int, int>> Notices()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Notices;
    }

private:
    std::mutex m_Lock;
    std::vector<std::pair<unsigned int, int>> m_Notices;
};

bool IsOrHolds(QWidget* widget, QWidget* hit)
{
    return hit && (hit == widget || widget->isAncestorOf(hit));
}

// Scrolls the button into view through every scroll area it lies in, innermost first; then
// whether its centre is shown inside the view and not covered, so that a click reaches it.
bool ScrollIntoView(QAbstractButton* button, QWidget* view)
{
    for (QWidget* w = button->parentWidget(); w && w != view; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            area->ensureWidgetVisible(button, 0, 0);
    const QPoint centre = button->rect().center();
    return button->visibleRegion().contains(centre)
           && view->rect().contains(button->mapTo(view, centre))
           && IsOrHolds(button, button->window()->childAt(button->mapTo(button->window(), centre)));
}

class ProgramWiring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pSim = live_test::StartSim(2, E2E_CLIP, 320, 240, 25);
        ASSERT_NE(nullptr, m_pSim);
        ASSERT_NO_FATAL_FAILURE(StartClient());
    }

    // A started main window in an application directory of its own, with the area "Hall" and
    // the simulated recorder in it, connected.
    void StartClient()
    {
        m_Channels.clear();
        // One main window at a time: the one before goes first.
        m_pClient.reset();
        m_pClient.reset(new StartedClient);
        m_dwAdmin = CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
        CConfigPack areas;
        m_dwArea = TESSEL_CreateArea(areas, 0, "Hall");
        ASSERT_NE(0u, m_dwArea);
        Store(areas);
        ASSERT_TRUE(WaitForUI([&] { return COneNodeIterator(m_dwArea).GetNode() != nullptr; }));
        CConfigPack devices;
        m_dwDevice = TESSEL_CreateDev(devices, m_dwArea, kRecorderType, "Gate", "127.0.0.1",
                                      m_pSim->GetPort(), "admin", "123456", 2, 2, 0, 0,
                                      ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, m_dwAdmin, 0);
        ASSERT_NE(0u, m_dwDevice);
        Store(devices);
        ASSERT_TRUE(WaitForUI([&] { return COURIER_GetConnectState(m_dwDevice) != 0; }))
            << "the recorder is not connected";
        CDevCHIterator channels(m_dwDevice);
        while (CLocalNode* channel = channels.GetNext())
            m_Channels.push_back(channel->GetNodeID());
        ASSERT_EQ(2u, m_Channels.size());
        CAppLiveAndTalkbackStreamCtrl::GetInstance()->AddObserver(&m_Events);
    }

    void TearDown() override
    {
        if (CSingleton<CAppLiveAndTalkbackStreamCtrl>::HasInstance())
            CAppLiveAndTalkbackStreamCtrl::GetInstance()->DeleteObserver(&m_Events);
        if (m_dwAdmin != 0)
            CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(m_dwAdmin);
        m_pClient.reset();
        if (m_pSim)
            m_pSim->Stop();
    }

    // A change stored as a page stores it: the database writes it and hands it on.
    static void Store(CConfigPack& pack)
    {
        CDatabaseManager::GetInstance()->UpdateCfgData(&pack, nullptr);
    }

    MainWindow* Window() const { return m_pClient->window(); }

    // The function pane's view with the window at its smallest size and the real-time alarm
    // list open under the views, as the status bar's button opens it: the least room a page
    // gets. Null when the view did not come.
    CViewTopWidget* SmallestFunctionPane()
    {
        Window()->resize(Window()->minimumSize());
        if (!Window()->alarmList()->isVisible())
            QTest::mouseClick(Window()->frameStatusBar()->findChild<QAbstractButton*>(QStringLiteral("alarmListButton")),
                              Qt::LeftButton);
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(FUNC_PAGE_CMD_ID::CMDID_FUNC_PANE, 0,
                                                                _tagFunc_Page_Jump_Param());
        CViewElement* element =
            CMonitorViewManager::GetInstance()->GetViewContentByType(CViewElement::VIEW_TYPE_FUNC_PANE);
        CViewTopWidget* view = element && element->m_pViewUI ? element->m_pViewUI->GetViewTopWnd() : nullptr;
        // The list takes its share of the height under the views.
        if (!view || !WaitForUI([&] { return view->isVisible() && view->height() < 500; }))
            return nullptr;
        return view;
    }

    // Four more recorders with 16 channels, 16 sensors and 4 alarm outputs each, in the tree.
    void AddLargeRecorders()
    {
        for (const char* name : {"North", "South", "East", "West"}) {
            CConfigPack devices;
            const unsigned int id = TESSEL_CreateDev(devices, m_dwArea, kRecorderType, name, "127.0.0.2",
                                                     static_cast<unsigned short>(7000 + name[0]), "admin",
                                                     "123456", 2, 16, 16, 4,
                                                     ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, m_dwAdmin, 0);
            ASSERT_NE(0u, id);
            Store(devices);
            ASSERT_TRUE(WaitForUI([&] { return CDevCHIterator(id).HasNext(); }));
            m_Large.push_back(id);
        }
    }


    Vyre_LiveVideoDisplayAndFuncUI* LivePane() const
    {
        CViewElement* view =
            CMonitorViewManager::GetInstance()->GetViewContentByType(CViewElement::VIEW_TYPE_LIVE);
        if (!view || !view->m_pViewUI)
            return nullptr;
        auto* page = qobject_cast<CLivePreviewFuncPageMain*>(view->m_pViewUI->GetViewWndElement(0x1002));
        return page ? page->VideoPane() : nullptr;
    }

    // The local log's operation records of the device, as (code, success).
    std::multiset<std::pair<unsigned int, int>> DeviceRecords(unsigned int category)
    {
        std::list<ULMO_LOG_DEF::_alarm_log_info> records;
        LOG_QueryRecord(category, 0, 0xFFFFFFFEu, 0, records);
        std::multiset<std::pair<unsigned int, int>> found;
        for (const auto& r : records)
            if (r.dwNodeID == m_dwDevice)
                found.emplace(r.dwType, r.bySuccess);
        return found;
    }

    std::unique_ptr<devsim::CSimDevice> m_pSim;
    std::unique_ptr<StartedClient> m_pClient;
    unsigned int m_dwAdmin = 0;
    unsigned int m_dwArea = 0;
    unsigned int m_dwDevice = 0;
    std::vector<unsigned int> m_Channels;
    std::vector<unsigned int> m_Large;
    e2e::StreamEvents m_Events;
};

} // namespace

TEST_F(ProgramWiring, ATalkAndABroadcastLeaveTheirRecordsInTheLocalLog)
{
    live_test::CTestMicrophone microphone; // this machine has none

    // A talk from the live view's pane.
    Vyre_LiveVideoDisplayAndFuncUI* pane = LivePane();
    ASSERT_NE(nullptr, pane);
    TalkbackDlg* talk = pane->Talkback();
    ASSERT_TRUE(talk->AttachNode(m_dwDevice));
    ASSERT_TRUE(WaitForUI([&] { return talk->GetOutStreamID() != 0; })) << "the talk did not open";
    QTest::mouseClick(talk->findChild<QWidget*>(QStringLiteral("talkClose")), Qt::LeftButton);
    EXPECT_EQ(0u, talk->GetTaskStreamID());

    // A broadcast from the main window's broadcast window, with the recorder chosen in it.
    BroadcastDlg* broadcast = Window()->findChild<BroadcastDlg*>();
    ASSERT_NE(nullptr, broadcast);
    broadcast->show();
    whenModalShown([](QWidget* chooser) {
        auto* tree = chooser->findChild<QTreeWidget*>(QStringLiteral("broadcastDeviceChoice"));
        QTreeWidgetItem* all = tree->topLevelItem(0);
        for (int i = 0; i < all->childCount(); ++i)
            all->child(i)->setCheckState(0, Qt::Checked);
        QTest::mouseClick(chooser->findChild<QluPushButton*>(QStringLiteral("okButton")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(broadcast->findChild<CustomButton*>(QStringLiteral("broadcastAdd")),
                      Qt::LeftButton);
    QTreeWidgetItem* row = broadcast->deviceRow(m_dwDevice);
    ASSERT_NE(nullptr, row) << "the recorder is not listed";
    const QString kind = CGetStringByNodeType::GetStringByNodeType(static_cast<int>(kRecorderType));
    EXPECT_FALSE(kind.isEmpty());
    EXPECT_EQ(kind, row->text(BroadcastDlg::COL_TYPE)) << "the type column names the device kind";
    QTest::mouseClick(broadcast->findChild<QPushButton*>(QStringLiteral("broadcastStart")),
                      Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] {
        return row->text(BroadcastDlg::COL_STATE) == LANGUAGE_SRC_GetResourceString("IDCS_BROADCASTING");
    })) << row->text(BroadcastDlg::COL_STATE).toStdString();
    QTest::mouseClick(broadcast->findChild<QPushButton*>(QStringLiteral("broadcastStop")),
                      Qt::LeftButton);
    EXPECT_TRUE(WaitForUI([&] { return broadcast->ActiveDeviceCount() == 0; }));
    broadcast->close();

    const std::multiset<std::pair<unsigned int, int>> expected = {
        {0x10001, 1}, {0x10002, 1}, {0x10005, 1}, {0x10006, 1}};
    EXPECT_EQ(expected, DeviceRecords(0x10000));
}

TEST_F(ProgramWiring, TheAreaPagesPreviewNeedsTheLiveRightOnTheChannel)
{
    // An operator who may configure the channel but not watch it live.
    CConfigPack user;
    ASSERT_TRUE(TESSEL_CreateUser(user, "op", "pw", 0, 0, "", "", "", 0));
    Store(user);
    unsigned int op = 0;
    ASSERT_TRUE(WaitForUI([&] {
        CUserIterator users("op");
        CUserNode* node = users.GetNext();
        op = node ? node->GetID() : 0;
        return op != 0;
    }));
    const unsigned int channel = m_Channels.front();
    auto giveRights = [&](unsigned long long mask) {
        CConfigPack rights;
        TESSEL_ClearUserRight(rights, op);
        ASSERT_TRUE(TESSEL_AddUserRight(rights, op, channel, mask));
        Store(rights);
        ASSERT_TRUE(WaitForUI([&] {
            CUserIterator users(op);
            CUserNode* node = users.GetNext();
            return node && node->CheckNodeRight(channel, mask) &&
                   node->CheckNodeRight(channel, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE) ==
                       ((mask & RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE) != 0);
        }));
    };
    giveRights(RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG);
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(op);

    // The area page as the function pane registered it.
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(0x10203A, 0, _tagFunc_Page_Jump_Param());
    AreaBodyDlg* page = nullptr;
    ASSERT_TRUE(WaitForUI([&] {
        for (AreaBodyDlg* p : Window()->findChildren<AreaBodyDlg*>())
            if (p->isVisible())
                page = p;
        return page != nullptr;
    }));
    auto* preview = dynamic_cast<CLivePreview*>(page->pane()->preview());
    ASSERT_NE(nullptr, preview) << "the program gives the pane the live preview";
    QTreeWidgetItem* item = nullptr;
    ASSERT_TRUE(WaitForUI([&] { return (item = page->tree()->GetTreeItemByNodeID(channel)) != nullptr; }));
    page->tree()->expandAll();

    const struct
    {
        const char* name;
        unsigned long long mask;
        bool opens;
    } cases[] = {
        {"configuration right only", RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG, false},
        {"configuration and live rights",
         RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG | RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        giveRights(c.mask);
        page->tree()->setCurrentItem(page->tree()->topLevelItem(0));
        const size_t requests = m_Events.Count(CAppLiveAndTalkbackStreamCtrl::EVENT_REQUEST_SENT, channel);
        // The selection opens the preview at once: its request is sent within the call.
        page->tree()->setCurrentItem(item);
        ASSERT_EQ(channel, page->pane()->nodeID()) << "the pane shows the channel";
        CLiveVideoOPCtrl::_Preview_Image_info_ info;
        const bool live = preview->controller() && preview->controller()->GetImageInfo(0, info) &&
                          info.unImageType == CLiveVideoOPCtrl::IMAGE_TYPE_LIVE &&
                          info.dwNodeID == channel;
        EXPECT_EQ(c.opens, live);
        EXPECT_EQ(c.opens ? requests + 1 : requests,
                  m_Events.Count(CAppLiveAndTalkbackStreamCtrl::EVENT_REQUEST_SENT, channel));
        if (c.opens) {
            EXPECT_TRUE(WaitForUI([&] {
                return m_Events.Count(CAppLiveAndTalkbackStreamCtrl::EVENT_OPENED, channel) > 0;
            })) << "the recorder did not send the channel";
        }
    }
}

TEST_F(ProgramWiring, ADeviceAddedThroughItsPageLeavesConnectionRecordsThatNameADevice)
{
    std::unique_ptr<devsim::CSimDevice> sim = live_test::StartSim(2, E2E_CLIP, 320, 240, 25);
    ASSERT_NE(nullptr, sim);
    // Called after the log's own observer, which the program registered first.
    ConnectNotices notices;
    COURIER_AddConnectStateObserver(&notices);
    struct Unregister
    {
        ConnectNotices* notices;
        ~Unregister() { COURIER_DelConnectStateObserver(notices); }
    } unregister{&notices};

    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(0x102021, 0, _tagFunc_Page_Jump_Param());
    AddDeviceDlg* page = nullptr;
    ASSERT_TRUE(WaitForUI([&] {
        for (AddDeviceDlg* p : Window()->findChildren<AddDeviceDlg*>())
            if (p->isVisible())
                page = p;
        return page != nullptr;
    }));
    auto* type = page->findChild<QluComboBox*>(QStringLiteral("deviceTypeBox"));
    type->setCurrentIndex(type->findData(kRecorderType));
    page->findChild<QluLineEdit*>(QStringLiteral("nameEdit"))->setText(QStringLiteral("Dock"));
    page->findChild<MyIpAddrEdit*>(QStringLiteral("ipEdit"))->setText(QStringLiteral("127.0.0.1"));
    page->findChild<QluLineEdit*>(QStringLiteral("portEdit"))->setText(QString::number(sim->GetPort()));
    page->findChild<QluLineEdit*>(QStringLiteral("userEdit"))->setText(QStringLiteral("admin"));
    page->findChild<QluLineEdit*>(QStringLiteral("passwordEdit"))->setText(QStringLiteral("123456"));
    QTest::mouseClick(page->findChild<QluPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);

    // Stored after the page's trial login, then logged in by the device SDK.
    unsigned int added = 0;
    ASSERT_TRUE(WaitForUI([&] {
        CPUIterator devices;
        while (CLocalNode* node = devices.GetNext())
            if (node->GetNodeID() != m_dwDevice)
                added = node->GetNodeID();
        return added != 0 && COURIER_GetConnectState(added) != 0;
    }, 30000)) << "the device was not added and connected";
    const std::set<unsigned int> devices = {m_dwDevice, added};
    // The trial login's connection is no device of the tree; wait until it has ended.
    ASSERT_TRUE(WaitForUI([&] {
        for (const auto& notice : notices.Notices())
            if (!devices.count(notice.first) && notice.second == 0)
                return true;
        return false;
    }, 30000)) << "the trial login's connection was not reported";
    ASSERT_TRUE(WaitForUI([&] {
        std::list<ULMO_LOG_DEF::_alarm_log_info> records;
        LOG_QueryRecord(0x40000, 0, 0xFFFFFFFEu, 0, records);
        for (const auto& r : records)
            if (r.dwNodeID == added && r.dwType == 0x40001)
                return true;
        return false;
    })) << "the new device's connection has no record";

    std::list<ULMO_LOG_DEF::_alarm_log_info> records;
    LOG_QueryRecord(0x40000, 0, 0xFFFFFFFEu, 0, records);
    for (const auto& r : records)
        EXPECT_TRUE(devices.count(r.dwNodeID))
            << std::hex << "record 0x" << r.dwType << " of node 0x" << r.dwNodeID;
}

// At the smallest window, with the alarm list taking its share and recorders with their full
// lists, every button of every function page can be scrolled into view and clicked.
TEST_F(ProgramWiring, EveryFunctionPagesButtonsCanBeReachedAtTheSmallestWindow)
{
    ASSERT_NO_FATAL_FAILURE(AddLargeRecorders());
    CViewTopWidget* view = SmallestFunctionPane();
    ASSERT_NE(nullptr, view);
    const QList<QWidget*> pages = view->Pages();
    ASSERT_GT(pages.size(), 90);
    // Each page is opened as the registry opens it, here for no node: a page that refuses that
    // says so in a message box, which is closed.
    const BoxAnswerer refusals("Vyre_MessageBox", [](QWidget* box) { box->close(); });
    int buttons = 0;
    for (QWidget* page : pages) {
        for (QWidget* other : pages)
            other->hide();
        if (auto* layer = qobject_cast<CFuncPageViewLayerWidget*>(page))
            layer->SetExeParam(0, _tagFunc_Page_Jump_Param());
        page->show();
        QCoreApplication::processEvents();
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(page) || qobject_cast<QCheckBox*>(button)
                || qobject_cast<QRadioButton*>(button))
                continue;
            ++buttons;
            EXPECT_TRUE(ScrollIntoView(button, view))
                << page->metaObject()->className() << ": \"" << button->text().toStdString() << "\"";
        }
    }
    EXPECT_GT(buttons, 200);
}

// The pages whose buttons lay below the smallest view: opened as the operator opens them, the
// button is scrolled into view and a click at its place saves and leaves the page.
TEST_F(ProgramWiring, APageTallerThanTheViewScrollsItsButtonsIntoReach)
{
    ASSERT_NO_FATAL_FAILURE(AddLargeRecorders());
    CViewTopWidget* view = SmallestFunctionPane();
    ASSERT_NE(nullptr, view);
    unsigned int sensor = 0;
    {
        CDevSensorIterator sensors(m_Large.front());
        CLocalNode* node = sensors.GetNext();
        ASSERT_NE(nullptr, node);
        sensor = node->GetNodeID();
    }
    const struct
    {
        const char* name;
        unsigned int command;
        unsigned int node;
        const char* pageClass;
    } cases[] = {
        {"alarm preview settings", FUNC_PAGE_CMD_ID::CMDID_ALARM_PREVIEW_SETUP, 0,
         "UpdateAlarmPreviewSetDlg"},
        {"a sensor's alarm actions", FUNC_PAGE_CMD_ID::CMDID_SET_ALARM_IN_RELATE_ACTION, sensor,
         "AMMSetAlarmInRelateActionDlg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(c.command, c.node, _tagFunc_Page_Jump_Param());
        QWidget* page = nullptr;
        ASSERT_TRUE(WaitForUI([&] {
            for (QWidget* p : view->Pages())
                if (p->isVisible() && QLatin1String(p->metaObject()->className()) == QLatin1String(c.pageClass))
                    page = p;
            return page != nullptr;
        }));
        auto* ok = page->findChild<QAbstractButton*>(QStringLiteral("okButton"));
        ASSERT_NE(nullptr, ok);
        const QPoint centre = ok->rect().center();
        EXPECT_FALSE(view->rect().contains(ok->mapTo(view, centre))) << "the button starts out of view";
        ASSERT_TRUE(ScrollIntoView(ok, view));
        QTest::mouseClick(ok->window()->childAt(ok->mapTo(ok->window(), centre)), Qt::LeftButton);
        EXPECT_TRUE(WaitForUI([&] { return !page->isVisible(); })) << "the page stayed";
    }
}

// The program started twice in one process, as a test that restarts it does: the backup panel's
// search in each window finds the recorder's recordings, and the second meets nothing of the
// first's, since the panel and the playback stream controller went with the first window.
TEST_F(ProgramWiring, ASecondMainWindowSearchesRecordingsInTheBackupPanelAsTheFirstDid)
{
    for (int window = 1; window <= 2; ++window) {
        SCOPED_TRACE(window == 1 ? "the first main window" : "the second main window");
        if (window == 2) {
            m_pClient.reset();
            EXPECT_FALSE(CSingleton<PBBackupByTime>::HasInstance()) << "the backup panel outlived its window";
            EXPECT_FALSE(CSingleton<CAppPlaybackStreamCtrl>::HasInstance())
                << "the playback stream controller outlived its window";
            ASSERT_NO_FATAL_FAILURE(StartClient());
        }
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(FUNC_PAGE_CMD_ID::CMDID_BACKUP_BYTIME, 0,
                                                                _tagFunc_Page_Jump_Param());
        PBBackupByTime* panel = CSingleton<PBBackupByTime>::GetInstance();
        ASSERT_TRUE(WaitForUI([&] { return panel->isVisible(); })) << "the backup panel did not show";
        AreaChannelTree* tree = panel->Tree();
        for (unsigned int channel : m_Channels) {
            QTreeWidgetItem* item = nullptr;
            ASSERT_TRUE(WaitForUI([&] { return (item = tree->GetTreeItemByNodeID(channel)) != nullptr; }));
            // A channel shown ticked is left as it is.
            if (item->checkState(0) == Qt::Checked)
                continue;
            tree->scrollToItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
            QTest::keyClick(tree->viewport(), Qt::Key_Space);
        }
        ASSERT_EQ(QList<tuint32>(m_Channels.begin(), m_Channels.end()), panel->CheckedChannels());
        QTest::mouseClick(panel->SearchButton(), Qt::LeftButton);
        EXPECT_TRUE(WaitForUI([&] {
            return panel->TimeSlider()->hasChannelEvent(0) && panel->TimeSlider()->hasChannelEvent(1);
        }, 20000)) << "the search found nothing";
        // The rows' two searches, and nothing else.
        EXPECT_EQ(2u, CAppPlaybackStreamCtrl::GetInstance()->EntryCount());
        panel->hide();
        EXPECT_EQ(0u, CAppPlaybackStreamCtrl::GetInstance()->EntryCount());
    }
}
