// The alarm preview view: the notice queue (bound, who may receive), the pop-up rules as a
// table and on a real view frame (a tabbed view becoming a centred floating window), notices
// waiting for a hidden view, the cell count following the settings, and the page's border.
#include "AlarmTestSupport.h"

#include "Alarm/CAlarmPreviewOPCtrl.h"
#include "Alarm/CAlarmPreviewPopup.h"
#include "Alarm/CAlarmPreviewQueue.h"
#include "Alarm/CAlarmPreviewSettings.h"
#include "Alarm/CAlarmPreviewViewWnds.h"
#include "Alarm/Vyre_AlarmPreviewFuncPageMain.h"
#include "Alarm/Vyre_AlarmVideoDisplayandFuncUI.h"
#include "app/CViewAlarmPreviewFactory.h"
#include "app/CViewLiveFactory.h"
#include "live/CLivePreviewOPCtrl.h"
#include "live/CPlayerManager.h"
#include "playback/CStreamCtrlConcreteFactory.h"
#include "config/CAppHelper.h"
#include "live/CVideoDisplayWndManager.h"
#include "shell/CClientViewWidget.h"
#include "shell/CFrameTabCtrl.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "widgets/QluMenu.h"
#include "widgets/Vyre_VideoBorderUI.h"

#include "CCfgItemFactory_MC.h"
#include "CLocalConfigManager.h"
#include "CSingleton.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace alarm_test {
namespace {

using Popup = CAlarmPreviewPopup;

// Checks the alarm preview from its parts up to the real view. The pop-up rules and the queue are
// tested alone with plain values; the fixture then builds a window frame with a live and an alarm
// view, where a raised notice goes through the pane's Update into its queue and waits for
// slot_OnTimer. That slot asks the rules whether the view may open, carries out their steps and
// hands the channels to the controller's cells. Login, settings and view manager are shared by the
// whole process, so each test has to put them back.
CAlarmPreviewQueue::Notice Notice(unsigned int node, unsigned int kind = 2, signed char open = 1)
{
    _net_alarm_state_info info = {};
    return {info, kind, node, 0, open};
}

TEST(AlarmPreviewPopupRules, TableOfViewStateAndSettings)
{
    struct Case {
        const char* what;
        Popup::ViewState view;
        bool autoPop, autoFull, open;
        std::vector<Popup::Step> steps;
    };
    // As the rows show, the four flags are full screen, shown, tabbed and floating; a docked view
    // is the one with neither of the last two set.
    const Popup::ViewState fullScreen = {true, false, false, true};
    const Popup::ViewState shownTab = {false, true, true, false};
    const Popup::ViewState shownFloat = {false, true, false, true};
    const Popup::ViewState hiddenTab = {false, false, true, false};
    const Popup::ViewState hiddenFloat = {false, false, false, true};
    const Popup::ViewState hiddenDocked = {false, false, false, false};
    // Out of the tabs before anything is shown: the operator's tab stays current.
    const std::vector<Popup::Step> fromTab = {Popup::TO_FLOATING, Popup::PLACE_CENTRED,
                                              Popup::SHOW_LAST_TAB, Popup::SHOW_VIEW,
                                              Popup::SHOW_PAGE};
    // Full screen comes after the view and its page are shown, as a step that depends on the
    // showing having worked.
    std::vector<Popup::Step> fromTabFull = fromTab;
    fromTabFull.push_back(Popup::FULL_SCREEN_IF_SHOWN);
    // Two rules run through the table: full screen has an effect just together with pop-up, and a
    // notice waits (open is false) when the view is hidden and either pop-up is off or the view is
    // docked. A view that is already shown opens the channel whatever the settings say.
    const std::vector<Case> cases = {
        {"full screen opens at once", fullScreen, false, false, true, {}},
        {"full screen, both set", fullScreen, true, true, true, {}},
        {"current tab", shownTab, false, false, true, {}},
        {"current tab, full screen without pop-up", shownTab, false, true, true, {}},
        {"current tab, both set", shownTab, true, true, true, {Popup::FULL_SCREEN}},
        {"shown floating", shownFloat, false, false, true, {Popup::SHOW_PAGE}},
        {"shown floating, both set", shownFloat, true, true, true,
         {Popup::FULL_SCREEN, Popup::SHOW_PAGE}},
        {"other tab, no pop-up: waits", hiddenTab, false, false, false, {}},
        {"other tab, full screen only: waits", hiddenTab, false, true, false, {}},
        {"hidden floating, no pop-up: waits", hiddenFloat, false, true, false, {}},
        {"other tab, pop-up", hiddenTab, true, false, true, fromTab},
        {"other tab, pop-up and full screen", hiddenTab, true, true, true, fromTabFull},
        {"hidden floating, pop-up", hiddenFloat, true, false, true,
         {Popup::SHOW_VIEW, Popup::SHOW_PAGE}},
        {"hidden floating, both set", hiddenFloat, true, true, true,
         {Popup::SHOW_VIEW, Popup::SHOW_PAGE, Popup::FULL_SCREEN_IF_SHOWN}},
        {"docked view never pops up", hiddenDocked, true, true, false, {}},
    };
    for (const Case& c : cases) {
        const Popup::Plan plan = Popup::Decide(c.view, c.autoPop, c.autoFull);
        EXPECT_EQ(plan.open, c.open) << c.what;
        EXPECT_EQ(plan.steps, c.steps) << c.what;
    }
}

TEST(AlarmPreviewPopupRules, FloatingWindowIsCentredOnTheScreen)
{
    struct Case {
        QRect screen;
        QPoint topLeft;
    };
    // The corner is the screen's own corner plus half of what the window leaves over: (1920 -
    // 1024) / 2 = 448 and (1080 - 768) / 2 = 156. For the screen on the right, 1920 + (1280 -
    // 1024) / 2 = 2048. In the last case -1 / 2 gives 0, where rounding down would give -1.
    const std::vector<Case> cases = {
        {QRect(0, 0, 1920, 1080), QPoint(448, 156)},
        {QRect(0, 0, 1024, 768), QPoint(0, 0)},
        // A screen right of another: the window stays on it.
        {QRect(1920, 0, 1280, 1024), QPoint(2048, 128)},
        // Smaller than the window: it overhangs evenly (halves truncated toward zero).
        {QRect(0, 0, 800, 600), QPoint(-112, -84)},
        {QRect(0, 0, 1023, 767), QPoint(0, 0)},
    };
    for (const Case& c : cases) {
        const QRect rect = Popup::CentredRect(c.screen);
        EXPECT_EQ(rect.topLeft(), c.topLeft) << c.screen.width() << "x" << c.screen.height();
        EXPECT_EQ(rect.size(), QSize(1024, 768));
    }
}

TEST(AlarmPreviewQueue, KeepsTheNewestFiveHundredOldestFirst)
{
    CAlarmPreviewQueue queue;
    // Append takes notices without asking for rights, so made-up node numbers will do; the 501st
    // pushes out node 1.
    for (unsigned int node = 1; node <= 501; ++node)
        queue.Append(Notice(node));
    const std::vector<unsigned int> nodes = queue.Nodes();
    ASSERT_EQ(nodes.size(), 500u);
    EXPECT_EQ(nodes.front(), 2u);
    EXPECT_EQ(nodes.back(), 501u);
    // The head stays while the rules say no, and goes when they say yes.
    CAlarmPreviewQueue::Notice head;
    // TakeHead calls the rule it is given to decide; after a refusal the queue still holds all
    // 500, so no notice is lost while the view has to wait.
    EXPECT_FALSE(queue.TakeHead([] { return false; }, head));
    EXPECT_EQ(queue.Size(), 500u);
    // head is read just after a take that succeeded, hence the fatal assertion.
    ASSERT_TRUE(queue.TakeHead([] { return true; }, head));
    EXPECT_EQ(head.nodeId, 2u);
    EXPECT_EQ(queue.Size(), 499u);
}

TEST(AlarmPreviewQueue, OnlyPreviewOpeningsTheLoggedInUserMayWatchGetIn)
{
    Application();
    CAlarmWorld world;
    struct Case {
        const char* what;
        unsigned int user;
        CAlarmPreviewQueue::Notice notice;
        bool kept;
    };
    // Notice fills in kind 2 and open 1 by default, which is an opening preview; the cases that
    // change one of them must be refused even for a user with the live right.
    const std::vector<Case> cases = {
        {"operator, live right", kOperator, Notice(kChannel1), true},
        {"operator, no live right on the channel", kOperator, Notice(kChannel3), false},
        {"closing notice", kOperator, Notice(kChannel1, 2, 0), false},
        {"record notice", kOperator, Notice(kChannel1, 1), false},
        {"e-mail notice", kOperator, Notice(kChannel1, 5), false},
        {"super administrator", kSuper, Notice(kChannel3), true},
        {"user without rights", kNoRights, Notice(kChannel1), false},
        {"nobody logged in", 0, Notice(kChannel1), false},
    };
    for (const Case& c : cases) {
        LogIn(c.user);
        // A fresh queue for each case, so that the size tells about this notice alone.
        CAlarmPreviewQueue queue;
        // Receive judges by the user logged in at that moment, so LogIn has to come before it.
        EXPECT_EQ(queue.Receive(c.notice), c.kept) << c.what;
        EXPECT_EQ(queue.Size(), c.kept ? 1u : 0u) << c.what;
    }
    // The login outlives the test; later tests expect to start with nobody logged in.
    LogIn(0);
}

// An alarm preview view beside a live view in a small main-window frame, with the program's
// factories, the local settings in a private folder and the alarm world's tree and users.
class AlarmPreviewViewTest : public ::testing::Test
{
protected:
    static constexpr unsigned int kLiveView = 6001;
    static constexpr unsigned int kAlarmView = 6002;

    void SetUp() override
    {
        Application();
        m_pDir.reset(new QTemporaryDir);
        ASSERT_TRUE(m_pDir->isValid());
        // The folder has to be set before the configuration manager starts, or it would work on
        // the settings of another folder.
        CAppHelper::SetApplicationDir(m_pDir->path());
        // The factory is passed by address; as a member of the fixture it is still there when
        // TearDown calls Quit.
        ASSERT_EQ(0, CLocalConfigManager::GetInstance()->Initial(&m_cfgFactory));
        m_pWorld.reset(new CAlarmWorld);
        // The super administrator may watch every channel of the tree, so the queue turns none of
        // the raised channels away for lack of rights.
        LogIn(kSuper);
        m_pWindow = new QWidget;
        m_pWindow->resize(1100, 760);
        // The tab bar and the view area are children of the window and go with it; TearDown
        // deletes just the window.
        m_pTabs = new CFrameTabCtrl(m_pWindow);
        m_pTabs->setGeometry(0, 0, 1100, 55);
        m_pArea = new CClientViewWidget(m_pWindow);
        m_pArea->setGeometry(0, 55, 1100, 700);
        m_Factories[CViewElement::VIEW_TYPE_LIVE] = new CViewLiveFactory;
        m_Factories[CViewElement::VIEW_TYPE_ALARM_PREVIEW] = new CViewAlarmPreviewFactory;
        CMonitorViewManager* views = CMonitorViewManager::GetInstance();
        // The frame gets the map by address, so the map and its factories must stay until the view
        // manager has quit.
        ASSERT_TRUE(views->InitialViewFrame(m_pArea, &m_Factories, m_pTabs));
        // TearDown runs even when an assertion ends SetUp early; the flag tells it whether there
        // is a view frame to take down.
        m_bViews = true;
        ASSERT_TRUE(views->CreateView(kLiveView, CViewElement::VIEW_TYPE_LIVE, QStringLiteral("live")));
        ASSERT_TRUE(views->CreateView(kAlarmView, CViewElement::VIEW_TYPE_ALARM_PREVIEW,
                                      QStringLiteral("alarm")));
        views->SwitchViewMode(kLiveView, CViewElement::VIEW_MODE_TABBED);
        views->SwitchViewMode(kAlarmView, CViewElement::VIEW_MODE_TABBED);
        m_pWindow->show();
        // The alarm view is shown once and then left, so each test starts with it tabbed, hidden
        // and behind the live view.
        views->ShowView(kAlarmView);
        // The main window hides the view whose tab it leaves.
        views->ShowView(kLiveView);
        views->HideView(kAlarmView);
        Pump();
        // The tests use Pane() and Ctrl() without a check of their own; a missing one ends the
        // test here.
        ASSERT_NE(Pane(), nullptr);
        ASSERT_NE(Ctrl(), nullptr);
    }

    void TearDown() override
    {
        if (m_bViews) {
            CMonitorViewManager::GetInstance()->Quit();
            // Objects given to deleteLater wait for a deferred delete event, which processEvents
            // alone may leave in the queue; they have to go before the window and the factories
            // do.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            CSingleton<CMonitorViewManager>::ReleaseInstance();
        }
        delete m_pWindow;
        m_pWindow = nullptr;
        // The factories were created in SetUp and belong to the fixture; they go after the views
        // made by them.
        for (auto& entry : m_Factories)
            delete entry.second;
        m_Factories.clear();
        Pump();
        ReleaseLiveServices();
        LogIn(0);
        m_pWorld.reset();
        // Quit and release together let the next test start a new manager on its own folder
        // instead of finding this one's settings.
        CLocalConfigManager::GetInstance()->Quit();
        CSingleton<CLocalConfigManager>::ReleaseInstance();
        CAppHelper::SetApplicationDir(QString());
        // Removing the folder comes last, once the configuration manager no longer works in it.
        m_pDir.reset();
    }

    // The second pass handles what the first one or the wait has posted; with 0 ms there is no
    // waiting at all.
    static void Pump(int ms = 0)
    {
        QCoreApplication::processEvents();
        if (ms > 0)
            QTest::qWait(ms);
        QCoreApplication::processEvents();
    }

    // Looked up anew on each call, so no test holds on to a view pointer of its own across a mode
    // change.
    static CViewElement* View(unsigned int id)
    {
        return CMonitorViewManager::GetInstance()->GetViewContentByID(id);
    }
    // Goes from the view to its window set and from there to the page element; null when the view,
    // its windows or the page is missing.
    static Vyre_AlarmPreviewFuncPageMain* Page()
    {
        CViewElement* view = View(kAlarmView);
        if (!view || !view->m_pViewUI)
            return nullptr;
        return qobject_cast<Vyre_AlarmPreviewFuncPageMain*>(
            view->m_pViewUI->GetViewWndElement(CAlarmPreviewViewWnds::ELEMENT_PAGE));
    }
    static Vyre_AlarmVideoDisplayandFuncUI* Pane() { return Page() ? Page()->VideoPane() : nullptr; }
    static CAlarmPreviewOPCtrl* Ctrl()
    {
        CViewElement* view = View(kAlarmView);
        return view ? dynamic_cast<CAlarmPreviewOPCtrl*>(view->m_pViewOPCtrl) : nullptr;
    }
    // Sets the pop-up, full screen and cell count values and keeps the other two fields fixed; the
    // events this causes are handled before it returns.
    static void SetSettings(int autoPop, int autoFull, int cells)
    {
        CAlarmPreviewSettings::Write({autoPop, autoFull, -1, cells, 5});
        Pump();
    }
    // Puts an opening preview notice into the pane's queue, as the notifier would; nothing opens
    // until slot_OnTimer runs.
    static void Raise(unsigned int channel)
    {
        _net_alarm_state_info info = {};
        Pane()->Update(info, 2, channel, 0, 1);
    }

    std::unique_ptr<QTemporaryDir> m_pDir;
    CCfgItemFactory_MC m_cfgFactory;
    std::unique_ptr<CAlarmWorld> m_pWorld;
    QWidget* m_pWindow = nullptr;
    CFrameTabCtrl* m_pTabs = nullptr;
    CClientViewWidget* m_pArea = nullptr;
    ViewFactoryMap m_Factories;
    bool m_bViews = false;
};

TEST_F(AlarmPreviewViewTest, PopUpTurnsTheTabbedViewIntoACentredFloatingWindow)
{
    SetSettings(1, 0, 4);
    ASSERT_TRUE(View(kAlarmView)->IsTabbedMode());
    ASSERT_FALSE(View(kAlarmView)->IsShowView());
    Raise(kChannel1);
    // Called by hand, so the test does not depend on the timer's period; an empty queue afterwards
    // means the rules let the notice through.
    Pane()->slot_OnTimer();
    Pump();
    EXPECT_EQ(Pane()->Queue().Size(), 0u);
    CViewElement* alarm = View(kAlarmView);
    EXPECT_TRUE(alarm->IsFloatingMode());
    EXPECT_TRUE(alarm->IsShowView());
    // Worked out from the real primary screen by the function tested above, so the test holds on a
    // display of whatever size.
    const QRect expected = Popup::CentredRect(QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(alarm->m_ptViewPos, expected.topLeft());
    EXPECT_EQ(alarm->m_szViewSize, QSize(1024, 768));
    // The main window keeps showing its last tabbed view.
    EXPECT_TRUE(View(kLiveView)->IsShowView());
    unsigned int tab = 0;
    ASSERT_TRUE(CMonitorViewManager::GetInstance()->GetTabShowViewID(tab));
    EXPECT_EQ(tab, kLiveView);
}

TEST_F(AlarmPreviewViewTest, PopUpLeavesTheOperatorsTabAndItsLiveCells)
{
    CStreamCtrlConcreteFactory players;
    // The cells of this test open streams, which need the player manager with a factory.
    ASSERT_TRUE(CPlayerManager::GetInstance()->Initial(0, &players));
    // A third tab after the alarm view's, so that "the last tab" is neither of the others.
    const unsigned int kOtherView = 6003;
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    ASSERT_TRUE(views->CreateView(kOtherView, CViewElement::VIEW_TYPE_LIVE, QStringLiteral("other")));
    views->SwitchViewMode(kOtherView, CViewElement::VIEW_MODE_TABBED);
    // The live view is shown first and the third one hidden after it, which leaves the live view
    // current although it is not the last tab.
    views->ShowView(kLiveView);
    views->HideView(kOtherView);
    Pump();
    auto* live = dynamic_cast<CLivePreviewOPCtrl*>(View(kLiveView)->m_pViewOPCtrl);
    ASSERT_NE(live, nullptr);
    // Two open cells give the live view something to lose: were its tab left even for a moment,
    // its streams might be closed.
    ASSERT_TRUE(live->OpenStream(kChannel1, 0));
    ASSERT_TRUE(live->OpenStream(kChannel2, 1));
    ASSERT_EQ(live->GetAttachedCount(), 2);

    SetSettings(1, 0, 4);
    Raise(kChannel3);
    Pane()->slot_OnTimer();
    Pump();
    EXPECT_EQ(Pane()->Queue().Size(), 0u);
    EXPECT_TRUE(View(kAlarmView)->IsFloatingMode());
    EXPECT_TRUE(View(kAlarmView)->IsShowView());
    unsigned int tab = 0;
    ASSERT_TRUE(views->GetTabShowViewID(tab));
    EXPECT_EQ(tab, kLiveView) << "the pop-up switched the operator's tab";
    // The tab bar keeps a value of its own, so it is compared as well as the manager's answer.
    EXPECT_EQ(m_pTabs->CurrentValue(), kLiveView);
    EXPECT_TRUE(View(kLiveView)->IsShowView());
    EXPECT_FALSE(View(kOtherView)->IsShowView());
    EXPECT_EQ(live->GetAttachedCount(), 2) << "the pop-up closed live cells";
    // A count of two would not show a cell reopened with another channel, so the channel of each
    // cell is compared too.
    for (int cell = 0; cell < 2; ++cell) {
        CLivePreviewOPCtrl::CLivePreviewIterator it(live, static_cast<short>(cell));
        ASSERT_TRUE(it.HasNext()) << cell;
        unsigned int channel = 0;
        EXPECT_TRUE(it.GetChannelID(it.GetNext(), channel)) << cell;
        EXPECT_EQ(channel, cell == 0 ? kChannel1 : kChannel2) << cell;
    }
    unsigned int shown = 0;
    EXPECT_TRUE(Ctrl()->GetChannelID(0, shown));
    EXPECT_EQ(shown, kChannel3);
    // Both views close their streams while the local player factory still exists.
    live->CloseAllStream();
    Ctrl()->CloseAllStream();
}

TEST_F(AlarmPreviewViewTest, WithoutPopUpNoticesWaitUntilTheTabIsSelected)
{
    SetSettings(0, 0, 4);
    Raise(kChannel1);
    Raise(kChannel2);
    Raise(kChannel3);
    // A timer pass with pop-up off must leave all three notices queued and the view hidden in its
    // tab.
    Pane()->slot_OnTimer();
    EXPECT_EQ(Pane()->Queue().Size(), 3u);
    EXPECT_TRUE(View(kAlarmView)->IsTabbedMode());
    EXPECT_FALSE(View(kAlarmView)->IsShowView());
    CMonitorViewManager::GetInstance()->ShowView(kAlarmView);
    Pump();
    // Once the tab is selected, a single pass takes the whole queue and not one notice per tick;
    // the view stays a tab, since a shown view needs no floating window.
    Pane()->slot_OnTimer();
    EXPECT_EQ(Pane()->Queue().Size(), 0u);
    EXPECT_TRUE(View(kAlarmView)->IsTabbedMode());
}

TEST_F(AlarmPreviewViewTest, CellCountFollowsTheSettingsAtOnce)
{
    // The settings folder is new and SetUp stores no preview settings, so 4 is the count that
    // applies without any.
    EXPECT_EQ(Ctrl()->GetVideoDisplayWndManager()->GetRegionCellCount(), 4);
    SetSettings(0, 0, 9);
    Pump();
    EXPECT_EQ(Ctrl()->GetVideoDisplayWndManager()->GetRegionCellCount(), 9);
    // A stored count out of range is kept within 1..25.
    SetSettings(0, 0, 0);
    Pump();
    EXPECT_EQ(Ctrl()->GetVideoDisplayWndManager()->GetRegionCellCount(), 1);
}

TEST_F(AlarmPreviewViewTest, BurstTakesCellsInTurnAndOpensEachCellsLastChannel)
{
    CStreamCtrlConcreteFactory players;
    ASSERT_TRUE(CPlayerManager::GetInstance()->Initial(0, &players));
    // Four free cells, then takeovers from cell 0 on; the counter names the last one.
    const std::vector<unsigned int> burst = {kChannel1, kChannel2, kChannel3, kChannel4,
                                             kChannel3, kChannel4};
    // The result names the cell chosen for each channel in order: 0 to 3 while cells are free,
    // then 0 and 1 taken over, which leaves the counter at 1.
    EXPECT_EQ(Ctrl()->OpenChannels(burst), (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(Ctrl()->GetLastReplaceIndex(), 1);
    // Cells 0 and 1 show the channels that came last, CH3 and CH4. The same two stay in cells 2
    // and 3 as well: a channel already on show gets another cell.
    const unsigned int shown[] = {kChannel3, kChannel4, kChannel3, kChannel4};
    for (int cell = 0; cell < 4; ++cell) {
        unsigned int channel = 0;
        EXPECT_TRUE(Ctrl()->GetChannelID(cell, channel)) << cell;
        EXPECT_EQ(channel, shown[cell]) << cell;
    }
    // The user closes cell 3: the next alarm takes it and the counter stays; the one after
    // takes over cell 2.
    Ctrl()->CloseStream(3);
    EXPECT_EQ(Ctrl()->OpenChannels({kChannel1}), std::vector<int>{3});
    EXPECT_EQ(Ctrl()->GetLastReplaceIndex(), 1);
    // OpenStream for one channel shares the choice and the counter with OpenChannels: no cell is
    // free, so it takes the one after 1.
    EXPECT_EQ(Ctrl()->OpenStream(kChannel2), 2);
    Ctrl()->CloseAllStream();
}

TEST_F(AlarmPreviewViewTest, MenuOfAFreeCellIsEmptyAndControllerDoesNothingSaved)
{
    // The menu is filled directly, without being popped up, which would wait for the user.
    Pane()->FillCellMenu(0);
    EXPECT_TRUE(Pane()->CellMenu()->actions().isEmpty());
    // With no stream in the cell, recording, changing the stream and zooming each report false and
    // attach nothing.
    EXPECT_FALSE(Ctrl()->StartManualRecord(0));
    EXPECT_EQ(Ctrl()->GetAttachedCount(), 0);
    EXPECT_FALSE(Ctrl()->ChangeCHStream(0, static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(1)));
    EXPECT_FALSE(Ctrl()->ZoomIn(0, 2));
}

TEST_F(AlarmPreviewViewTest, BorderLeavesThePagesLastPixelsFree)
{
    Vyre_AlarmPreviewFuncPageMain* page = Page();
    page->resize(800, 600);
    // The page sits in a hidden tab, where Qt puts off the resize event until the page is shown;
    // sending one by hand runs the layout now.
    QResizeEvent resize(QSize(800, 600), QSize());
    QApplication::sendEvent(page, &resize);
    // The border takes the full width but ends two pixels above the bottom: 600 - 2 = 598.
    EXPECT_EQ(page->Border()->geometry(), QRect(0, 0, 800, 598));
}

} // namespace
} // namespace alarm_test
