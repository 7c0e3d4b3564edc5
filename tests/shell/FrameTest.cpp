// The main window while it runs: the limit of live views, closing tabs, the records of saved
// views in "AppBasicCfg.ini", the tab and floating-window menus, full screen of floating views,
// the live view organiser and the menu bar.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "shell/CClientViewWidget.h"
#include "shell/CFrameTabCtrl.h"
#include "shell/CViewElement.h"
#include "shell/CViewRecordPack.h"
#include "shell/CViewTopWidget.h"
#include "shell/CViewUIManagerBase.h"
#include "app/MainMenuBar.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "live/CPictureDisplayStatic.h"
#include "live/CVideoDisplayWndManager.h"
#include "playback/CDevSynPlaybackViewWnd.h"
#include "playback/CPlaybackViewWnd.h"
#include "playback/PlaybackPaneBase.h"
#include "app/CFrameStatusBar.h"
#include "app/MainWindow.h"
#include "widgets/ModifyNameDlg.h"
#include "app/OrganizeViewDlg.h"
#include "shell/PopupDialog.h"
#include "shell/PopupToolHelper.h"
#include "config/CAppBasicConfig.h"
#include "widgets/QluMenu.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CCfgItem_TabPage.h"
#include "CDatabaseManager.h"
#include "CUserIterator.h"
#include "CUserNode.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <QTreeWidget>

#include <functional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Expected labels come from the program's own string table by id, so the checks hold whatever the
// wording.
QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

// Separators are skipped: the tests compare which entries a menu has and their order, not how they
// are grouped.
QStringList ActionTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// Counts live views in whatever mode they are, since the limit is on views and not on tabs.
int CountLive()
{
    int count = 0;
    for (CViewElement* element : CMonitorViewManager::GetInstance()->GetAllViews())
        count += element->m_dwViewType == CViewElement::VIEW_TYPE_LIVE;
    return count;
}

// Returns ids, a snapshot that stays usable while the caller closes the views one after another.
std::vector<unsigned int> TabbedViews()
{
    std::vector<unsigned int> tabbed;
    for (CViewElement* element : CMonitorViewManager::GetInstance()->GetAllViews())
        if (element->IsTabbedMode())
            tabbed.push_back(element->m_dwViewID);
    return tabbed;
}

// Gives 0 when no view of the kind exists; the tests use 0 as "no view".
unsigned int FirstViewOf(unsigned int kind)
{
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByType(kind);
    return element ? element->m_dwViewID : 0;
}

// The name dialog that opens next gets this name and OK (or Cancel for an empty name).
void AnswerName(const QString& name)
{
    // Call this before the action that opens the dialog, because the answer is given while that
    // action is still running. The name is captured by value, as the lambda runs after this
    // function has returned.
    whenDialogShown("ModifyNameDlg", [name](QWidget* dialog) {
        if (name.isEmpty()) {
            dialog->findChild<QluPushButton*>(QStringLiteral("cancelButton"))->click();
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("nameEdit"))->setText(name);
        dialog->findChild<QluPushButton*>(QStringLiteral("okButton"))->click();
    });
}

} // namespace

TEST(Frame, NoMoreThanTwentyLiveViews)
{
    StartedClient client;
    MainWindow* window = client.window();
    // Fills up from however many live views the client starts with, so the test does not depend on
    // that number.
    while (CountLive() < 20)
        window->slot_addTab();
    QStringList shown;
    // The answer is set up before the call that brings the box. It also copies the box's texts,
    // which are gone once the box closes.
    whenMessageBoxShown([&](QWidget* box) {
        shown = LabelTexts(box);
        PressBoxButton(box, Vyre_MessageBox::Ok);
    });
    window->slot_addTab();
    EXPECT_TRUE(shown.contains(Text("IDCS_PROMPT_PREVIEW_REACH_MAX_NUM")));
    EXPECT_EQ(20, CountLive());
    CMonitorViewManager::GetInstance()->DestroyView(FirstViewOf(CViewElement::VIEW_TYPE_LIVE));
    // One view was destroyed, leaving 19. Back at 20 means this add was accepted; a refusal would
    // leave 19.
    window->slot_addTab();
    EXPECT_EQ(20, CountLive()) << "after deleting one, a new one can be added";
    // The unsaved views go without questions.
    for (CViewElement* element : CMonitorViewManager::GetInstance()->GetAllViews())
        if (!CViewRecordPack::IsSaved(element->m_dwViewID))
            CMonitorViewManager::GetInstance()->DestroyView(element->m_dwViewID);
}

// Views of other tabs must not show under the current one: once video cells make them native
// windows, they would cover it and take its clicks.
TEST(Frame, OnlyTheCurrentTabsViewIsShown)
{
    StartedClient client;
    auto shownViews = [] {
        std::vector<unsigned int> shown;
        for (CViewElement* element : CMonitorViewManager::GetInstance()->GetAllViews()) {
            // A view without a UI counts as not shown. isVisible is true only if the parents are
            // visible too, so a view on a hidden page does not count.
            QWidget* top = element->m_pViewUI ? element->m_pViewUI->GetViewTopWnd() : nullptr;
            if (top && top->isVisible())
                shown.push_back(element->m_dwViewID);
        }
        return shown;
    };
    // With more than two views present, finding a single visible one says that the others are
    // really hidden.
    ASSERT_GT(CMonitorViewManager::GetInstance()->GetAllViews().size(), 2u);
    EXPECT_EQ(1u, shownViews().size());
    client.window()->slot_addTab();
    const std::vector<unsigned int> shown = shownViews();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(CViewElement::VIEW_TYPE_LIVE,
              CMonitorViewManager::GetInstance()->GetViewContentByID(shown[0])->m_dwViewType);
}

TEST(Frame, ClosingTheLastOpenTabClosesTheWindow)
{
    StartedClient client;
    MainWindow* window = client.window();
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    // Taken once before the loop, because closing a page changes which views are tabbed.
    const std::vector<unsigned int> tabbed = TabbedViews();
    ASSERT_GE(tabbed.size(), 2u);
    // Stops one short of the end: with five tabs it closes indexes 0 to 3 and leaves the last for
    // the question below.
    for (size_t i = 0; i + 1 < tabbed.size(); ++i) {
        window->OnClosePage(tabbed[i]);
        // Closing the tab of a saved view leaves it with the manager as a minimised view, so the
        // lookup by id still finds it.
        EXPECT_TRUE(views->GetViewContentByID(tabbed[i])->IsMinView()) << "a saved view stays";
    }
    EXPECT_EQ(1, window->GetMainFrameOpenTabViewCount());
    QStringList question;
    whenMessageBoxShown([&](QWidget* box) {
        question = LabelTexts(box);
        PressBoxButton(box, Vyre_MessageBox::No);
    });
    // Closing the last tab asks whether to leave the program. The box is answered No, so the
    // window must survive the call.
    window->OnClosePage(tabbed.back());
    EXPECT_TRUE(question.contains(Text("IDCS_SURE_EXIT_PROGRAM")));
    EXPECT_TRUE(window->isVisible()) << "answered no: the window stays";
}

TEST(Frame, SavedViewRecordsReadBackFromTheIniFile)
{
    StartedClient client;
    MainWindow* window = client.window();
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    window->slot_addTab();
    unsigned int added = 0;
    // The client's own live view is already saved, so the live view without a record is the one
    // just added.
    for (CViewElement* element : views->GetAllViews())
        if (element->m_dwViewType == CViewElement::VIEW_TYPE_LIVE
            && !CViewRecordPack::IsSaved(element->m_dwViewID))
            added = element->m_dwViewID;
    ASSERT_NE(0u, added);
    // A name beyond Latin letters also checks the encoding on its way into the file and back.
    AnswerName(QString::fromUtf8("Gate 北"));
    ASSERT_TRUE(window->OnSaveLiveView(added));
    const unsigned int sync = FirstViewOf(CViewElement::VIEW_TYPE_DEVSYN_PLAYBACK);
    // Floated first and placed afterwards, since the position and size meant here are those of the
    // floating window.
    views->SwitchViewMode(sync, CViewElement::VIEW_MODE_FLOATING);
    views->SetItemPosition(sync, QPoint(120, 80), QSize(1100, 820));
    views->ShowView(sync);
    // The window closes and the client goes before the file is read, so the test sees what a
    // finished run leaves behind.
    ASSERT_TRUE(client.Close());
    client.DestroyWithoutClosing();

    QProcess dump;
    // A separate script reads the file instead of the program's own reader, so an error shared by
    // writer and reader cannot cancel itself out.
    dump.start(QStringLiteral("python3"),
               {QStringLiteral(QV_SOURCE_ROOT "/tests/config/ini_dump.py"),
                client.app().file(QStringLiteral("AppBasicCfg.ini"))});
    ASSERT_TRUE(dump.waitForFinished(60000));
    const QJsonObject ini = QJsonDocument::fromJson(dump.readAllStandardOutput()).object();
    ASSERT_FALSE(ini.isEmpty());
    QJsonObject gate;
    QJsonObject floating;
    // The groups are numbered from 0 without gaps, and the first missing number ends the loop. A
    // record behind a gap would not be found, and the isEmpty checks below would report it.
    for (int i = 0; ini.contains(QStringLiteral("PAGE_%1/ItemID").arg(i)); ++i) {
        const QString group = QStringLiteral("PAGE_%1/").arg(i);
        QJsonObject page;
        // Takes the keys of one group and cuts off the prefix: "PAGE_1/ItemName" becomes
        // "ItemName". The slash in the prefix keeps PAGE_1 apart from PAGE_10.
        for (const QString& key : ini.keys())
            if (key.startsWith(group))
                page[key.mid(group.size())] = ini[key];
        if (page[QStringLiteral("ItemID")].toString().toUInt() == added)
            gate = page;
        if (page[QStringLiteral("ItemID")].toString().toUInt() == sync)
            floating = page;
    }
    ASSERT_FALSE(gate.isEmpty());
    EXPECT_EQ(QString::fromUtf8("Gate 北"), gate[QStringLiteral("ItemName")].toString());
    EXPECT_EQ(QStringLiteral("1"), gate[QStringLiteral("PageType")].toString());
    EXPECT_EQ(QStringLiteral("2"), gate[QStringLiteral("ViewDisplayState")].toString());
    ASSERT_FALSE(floating.isEmpty());
    // The display state tells the two apart: 3 for the floated view, 2 above for the one left as a
    // tab.
    EXPECT_EQ(QStringLiteral("3"), floating[QStringLiteral("ViewDisplayState")].toString());
    EXPECT_EQ(QStringLiteral("120"), floating[QStringLiteral("rcViewTopWindow_Left")].toString());
    EXPECT_EQ(QStringLiteral("80"), floating[QStringLiteral("rcViewTopWindow_Top")].toString());
    // Right and bottom are the last pixels inside, as in QRect: 120 + 1100 - 1 = 1219 and 80 + 820
    // - 1 = 899.
    EXPECT_EQ(QStringLiteral("1219"), floating[QStringLiteral("rcViewTopWindow_Right")].toString());
    EXPECT_EQ(QStringLiteral("899"), floating[QStringLiteral("rcViewTopWindow_Bottom")].toString());
}

TEST(Frame, TabAndFloatingMenusOfferWhatTheViewAllows)
{
    StartedClient client;
    MainWindow* window = client.window();
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    // Looked up before the new tab is added, while the saved live view is the one the lookup can
    // find. The loop below tells the new view by its different id.
    const unsigned int savedLive = FirstViewOf(CViewElement::VIEW_TYPE_LIVE);
    window->slot_addTab();
    unsigned int unsavedLive = 0;
    for (CViewElement* element : views->GetAllViews())
        if (element->m_dwViewType == CViewElement::VIEW_TYPE_LIVE && element->m_dwViewID != savedLive)
            unsavedLive = element->m_dwViewID;
    const QString close = Text("IDCS_CLOSE_VIEW"), remove = Text("IDCS_DELETE_VIEW"),
                  group = Text("IDCS_SAVE_AS_MP_GROUP"), rename = Text("IDCS_CHANGE_NAME"),
                  save = Text("IDCS_SAVE_VIEW"), floatIt = Text("IDCS_FLOAT"),
                  tab = Text("IDCS_TAB_VIEW"), size = QStringLiteral("1024 X 768");
    // A saved view offers deleting and renaming where an unsaved one offers saving. A floating
    // window drops closing and floating and offers the way back to a tab and the fixed size
    // instead. Order matters, as the lists are compared entry by entry.
    const struct
    {
        const char* name;
        unsigned int view;
        QStringList tabMenu;
        QStringList floatingMenu;
    } table[] = {
        {"function pane", FirstViewOf(8), {close}, {tab, size}},
        {"synchronised playback", FirstViewOf(3), {close, floatIt}, {tab, size}},
        {"saved live view", savedLive, {close, remove, group, rename, floatIt},
         {remove, group, rename, tab, size}},
        {"unsaved live view", unsavedLive, {close, group, save, floatIt},
         {group, save, tab, size}},
    };
    // All tab menus are checked first, while no view has been floated yet; the second loop then
    // changes the modes.
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The caller owns the menu it gets back, so it is held in a unique_ptr.
        std::unique_ptr<QluMenu> menu(window->CreateTabMenu(row.view));
        ASSERT_TRUE(menu);
        EXPECT_EQ(row.tabMenu, ActionTexts(menu.get()));
    }
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        if (row.view == FirstViewOf(8))
            continue; // the function pane never floats
        views->SwitchViewMode(row.view, CViewElement::VIEW_MODE_FLOATING);
        // A floated view's top widget sits directly in its PopupDialog. The cast gives null if the
        // parent is anything else, which the next check catches.
        auto* popup = qobject_cast<PopupDialog*>(
            views->GetViewContentByID(row.view)->m_pViewUI->GetViewTopWnd()->parentWidget());
        ASSERT_NE(nullptr, popup);
        // The signal has the menu brought up to date as if the user opened it, without putting it
        // on the screen.
        emit popup->menu()->aboutToShow();
        EXPECT_EQ(row.floatingMenu, ActionTexts(popup->menu()));
        // Back to a tab, so each row starts from the same state and no floating window is left for
        // the next one.
        views->SwitchViewMode(row.view, CViewElement::VIEW_MODE_TABBED);
    }
    // An unsaved view could raise a question when the client closes, so it goes before that.
    CMonitorViewManager::GetInstance()->DestroyView(unsavedLive);
}

TEST(Frame, AFloatingWindowGoesFullScreenOnlyForItsOwnView)
{
    StartedClient client;
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    const unsigned int a = FirstViewOf(CViewElement::VIEW_TYPE_ALARM_PREVIEW);
    const unsigned int b = FirstViewOf(CViewElement::VIEW_TYPE_DEVSYN_PLAYBACK);
    for (unsigned int id : {a, b}) {
        views->SwitchViewMode(id, CViewElement::VIEW_MODE_FLOATING);
        views->SetItemPosition(id, QPoint(10, 10), QSize(1024, 768));
        views->ShowView(id);
    }
    // Looks the window up anew on each call instead of keeping a pointer across the mode changes.
    auto popupOf = [&](unsigned int id) {
        return qobject_cast<PopupDialog*>(
            views->GetViewContentByID(id)->m_pViewUI->GetViewTopWnd()->parentWidget());
    };
    // Both windows float at the same place with the same size, so only the view's id can decide
    // which of them goes full screen.
    views->FullScreenView(a);
    EXPECT_TRUE(popupOf(a)->isViewFullScreen());
    EXPECT_FALSE(popupOf(b)->isViewFullScreen());
    views->ShowView(b);
    EXPECT_TRUE(popupOf(a)->isViewFullScreen()) << "another view shown leaves it";
    // Showing the full-screen view itself is what ends its full screen; showing the other one
    // above must not.
    views->ShowView(a);
    EXPECT_FALSE(popupOf(a)->isViewFullScreen());
}

// A tabbed view going full screen takes the main window with it; shown again, it gives the window
// back its place and size, and the frame its bars. A window that was full screen before stays so.
TEST(Frame, ATabbedViewLeavingFullScreenGivesTheWindowBackItsPlace)
{
    StartedClient client;
    MainWindow* window = client.window();
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    // Starts from a plain window, neither maximised nor full screen, so that there is a place and
    // size to come back to.
    window->showNormal();
    window->move(40, 30);
    window->resize(1200, 800);
    window->show();
    // The window system may still move or resize a window while it appears, so the values to
    // compare with are read after it is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    // pos counts the window's frame and geometry leaves it out. Comparing both also finds a window
    // that came back shifted by its title bar.
    const QPoint place = window->pos();
    const QRect inside = window->geometry();
    const QSize size = window->size();
    unsigned int view = 0;
    ASSERT_TRUE(views->GetTabShowViewID(view));
    ASSERT_TRUE(views->GetViewContentByID(view)->IsTabbedMode());
    // The bars shown and the view area below the tab bar, once the posted layouts have run.
    auto frameLaidOut = [&] {
        // Hiding and showing bars only posts the new layout. Sending the posted events runs it, so
        // positions are read after the change.
        QCoreApplication::sendPostedEvents();
        // In full screen the view may fill the window from 0. With the tab bar back, it must start
        // no higher than the bar's last row: a bar 30 high at the top has its bottom at 29, so a
        // view left at 0 fails.
        return window->tabCtrl()->isVisible() && window->frameStatusBar()->isVisible() &&
               window->clientView()->mapTo(window, QPoint(0, 0)).y() >= window->tabCtrl()->geometry().bottom();
    };

    // The second round finds anything the first one leaves behind, such as a remembered place that
    // is used once and not renewed.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        views->FullScreenView(view);
        EXPECT_TRUE(window->IsViewFullScreen());
        EXPECT_TRUE(window->isFullScreen());
        EXPECT_FALSE(window->tabCtrl()->isVisible());
        EXPECT_FALSE(window->frameStatusBar()->isVisible());
        views->ShowView(view);
        EXPECT_FALSE(window->IsViewFullScreen());
        EXPECT_FALSE(window->isFullScreen()) << "the window stayed full screen";
        EXPECT_EQ(place, window->pos());
        EXPECT_EQ(inside, window->geometry());
        EXPECT_EQ(size, window->size());
        EXPECT_TRUE(frameLaidOut());
    }

    // A full screen that gives the window no other size (as a window system without a window
    // manager does): the frame comes back all the same.
    window->setGeometry(QGuiApplication::primaryScreen()->geometry());
    QCoreApplication::sendPostedEvents();
    // The window already covers the screen, so full screen brings no change of size. Code that
    // restores the bars only upon a resize would leave them hidden here.
    views->FullScreenView(view);
    views->ShowView(view);
    EXPECT_TRUE(frameLaidOut());
    window->showNormal();

    // Now the window itself is full screen before the view is. Leaving the view's full screen has
    // to restore that earlier state, not a normal window.
    window->showFullScreen();
    views->FullScreenView(view);
    views->ShowView(view);
    EXPECT_TRUE(window->isFullScreen()) << "full screen before the view: it stays";
    EXPECT_TRUE(frameLaidOut());
    window->showNormal();
}

// Escape takes a view out of full screen, whatever put it there, and its window gives back its
// bars: every view of the program, tabbed and floating, and the window system lets the window
// go too. Fixed: a view in full screen (saved so, or put there by an alarm's pop-up) had no way
// back, so the operator was locked in; and then the floating window left only its own look, the
// window system kept it full screen.
TEST(Frame, EscapeTakesEveryViewOutOfFullScreen)
{
    StartedClient client;
    MainWindow* window = client.window();
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    const std::vector<unsigned int> tabbed = TabbedViews();
    ASSERT_GE(tabbed.size(), 5u);
    // A native menu bar is drawn outside the window by the desktop, where the widget's isVisible
    // says nothing, so it is accepted as it is.
    auto barsShown = [&] {
        QCoreApplication::sendPostedEvents();
        return window->tabCtrl()->isVisible() && window->frameStatusBar()->isVisible() &&
               (window->mainMenuBar()->isNativeMenuBar() || window->mainMenuBar()->isVisible());
    };
    // The keys go to the window the user works in.
    auto activate = [](QWidget* w) {
        // activateWindow is a request that the window system may grant later. A key sent before
        // that could go to another window, hence the wait.
        w->activateWindow();
        return waitFor([w] { return w->isActiveWindow(); });
    };
    for (unsigned int view : tabbed) {
        SCOPED_TRACE(views->GetItemText(view).toStdString());
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(view);
        views->FullScreenView(view);
        ASSERT_TRUE(window->IsViewFullScreen());
        ASSERT_TRUE(activate(window));
        // Makes sure the bars are gone first; otherwise finding them after Escape would prove
        // nothing.
        ASSERT_FALSE(barsShown());
        typeKey(window, Qt::Key_Escape);
        // Escape ends the full screen and leaves the view in front; it must not close or hide it.
        EXPECT_TRUE(views->GetViewContentByID(view)->IsShowView());
        EXPECT_FALSE(window->IsViewFullScreen());
        EXPECT_FALSE(window->isFullScreen());
        // isFullScreen gives the state the widget holds, windowStates that of the window behind
        // it. The two can differ, so both are checked.
        EXPECT_FALSE(window->windowHandle()->windowStates() & Qt::WindowFullScreen)
            << "the window system still has the window full screen";
        EXPECT_TRUE(barsShown());
    }
    // Outside full screen Escape changes no view.
    typeKey(window, Qt::Key_Escape);
    EXPECT_TRUE(views->GetViewContentByID(tabbed.back())->IsShowView());

    // The same check for floating windows. Here the popup takes the key and leaves full screen,
    // not the main window.
    for (unsigned int kind : {CViewElement::VIEW_TYPE_DEVSYN_PLAYBACK, CViewElement::VIEW_TYPE_ALARM_PREVIEW}) {
        SCOPED_TRACE(kind);
        const unsigned int view = FirstViewOf(kind);
        views->SwitchViewMode(view, CViewElement::VIEW_MODE_FLOATING);
        views->SetItemPosition(view, QPoint(30, 40), QSize(1024, 768));
        views->ShowView(view);
        auto* popup = qobject_cast<PopupDialog*>(
            views->GetViewContentByID(view)->m_pViewUI->GetViewTopWnd()->parentWidget());
        ASSERT_NE(nullptr, popup);
        views->FullScreenView(view);
        ASSERT_TRUE(popup->isViewFullScreen());
        ASSERT_TRUE(activate(popup));
        typeKey(popup, Qt::Key_Escape);
        EXPECT_FALSE(popup->isViewFullScreen());
        EXPECT_FALSE(popup->isFullScreen());
        EXPECT_FALSE(popup->windowHandle()->windowStates() & Qt::WindowFullScreen)
            << "the window system still has the window full screen";
        EXPECT_TRUE(views->GetViewContentByID(view)->IsShowView());
        // Puts the view back as a tab, so its window does not stay above the next one and take the
        // activation.
        views->SwitchViewMode(view, CViewElement::VIEW_MODE_TABBED);
    }
}

// A window of a playback view enlarged by a double click and restored: the green frame is drawn
// anew round the selected window only. Fixed: the frame of the enlarged window stayed round the
// whole grid.
TEST(Frame, APlaybackWindowEnlargedAndRestoredLeavesNoFrameBehind)
{
    StartedClient client;
    MainWindow* window = client.window();
    window->resize(1280, 800);
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    // A fixed id far from those the client draws, which are a small counter plus an offset of
    // 4321.
    const unsigned int playback = 990001;
    ASSERT_TRUE(views->CreateView(playback, CViewElement::VIEW_TYPE_PLAYBACK, QStringLiteral("Playback")));
    views->SwitchViewMode(playback, CViewElement::VIEW_MODE_TABBED);
    struct Case
    {
        // Each playback view class numbers its elements itself, so the id of the video element
        // goes with the view in each case.
        unsigned int view;
        unsigned int videoElement;
    };
    const Case cases[] = {
        {FirstViewOf(CViewElement::VIEW_TYPE_DEVSYN_PLAYBACK), CDevSynPlaybackViewWnd::ELEMENT_VIDEO},
        {playback, CPlaybackViewWnd::ELEMENT_VIDEO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(c.view);
        CViewElement* element = views->GetViewContentByID(c.view);
        auto* pane = qobject_cast<PlaybackPaneBase*>(element->m_pViewUI->GetViewWndElement(c.videoElement));
        ASSERT_NE(nullptr, pane);
        // Being visible is not enough: the pane may not have its final size yet, and clicks and
        // frame positions depend on the layout.
        ASSERT_TRUE(waitFor([&] { return pane->isVisible() && pane->width() > 200; }));
        CVideoDisplayWndManager* grid = VideoGridOf(element);
        ASSERT_NE(nullptr, grid);
        // With a single cell, a frame round the cell and one round the whole grid would be the
        // same, and the test could not tell them apart.
        ASSERT_GE(grid->GetRegionCellCount(), 4);
        // The selected cell's rectangle, moved from the video area's coordinates to the pane's and
        // widened by 2 pixels on each side for the frame drawn round it. A 100 x 80 cell at 10,10
        // in the pane becomes 104 x 84 at 8,8. It is worked out anew on each call, as enlarging
        // changes the cell.
        const auto frame = [&] {
            QRect cell;
            grid->GetRegionCellRect(grid->GetCurSel(), cell);
            return QRect(pane->DisplayArea()->mapTo(pane, cell.topLeft()), cell.size()).adjusted(-2, -2, 2, 2);
        };
        QWidget* first = grid->GetCellWidget(0);
        // Selects the first cell before it is enlarged, so the selected cell and the enlarged one
        // are the same throughout.
        QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
        ASSERT_EQ(0, grid->GetCurSel());
        QTest::mouseDClick(first, Qt::LeftButton, {}, first->rect().center());
        ASSERT_TRUE(grid->IsRegionCellMaxMode());
        // Lets the repaint caused by the double click happen before the pane is searched for
        // green.
        QCoreApplication::processEvents();
        // An empty rectangle leaves nothing out, so green anywhere counts. This also shows that
        // the search does find the frame, without which the zero below would mean little.
        EXPECT_GT(greenOutside(pane, QRect()), 0) << "the enlarged window's frame is drawn";
        QTest::mouseDClick(first, Qt::LeftButton, {}, first->rect().center());
        ASSERT_FALSE(grid->IsRegionCellMaxMode());
        QCoreApplication::processEvents();
        // The cell is small again, so green is allowed only round it. Anything left round the
        // whole grid lies outside this rectangle and is counted.
        EXPECT_EQ(0, greenOutside(pane, frame())) << "green of the enlarged window's frame";
    }
    views->DestroyView(playback);
}

TEST(Frame, TheOrganiserAddsRenamesAndDeletesSavedLiveViews)
{
    StartedClient client;
    OrganizeViewDlg dialog(client.window());
    dialog.show();
    QTreeWidget* list = dialog.list();
    // The list starts with the views already saved, so rows are counted from here and not from 0.
    const int before = list->topLevelItemCount();
    EXPECT_FALSE(dialog.deleteButton()->isEnabled()) << "nothing selected";

    // An empty name makes the helper press Cancel.
    AnswerName(QString());
    dialog.addButton()->click();
    EXPECT_EQ(before, list->topLevelItemCount()) << "a cancelled name adds nothing";
    for (const char* name : {"North", "South"}) {
        // One answer serves one dialog, so it is set up again before each click.
        AnswerName(QString::fromLatin1(name));
        dialog.addButton()->click();
    }
    ASSERT_EQ(before + 2, list->topLevelItemCount());
    // New rows go to the end: North is at index before, South right behind it. The row carries its
    // view's id in the user data of the first column.
    const unsigned int north = list->topLevelItem(before)->data(0, Qt::UserRole).toUInt();
    // The organiser has to do both: write the saved record and make the view that belongs to it.
    EXPECT_TRUE(CViewRecordPack::IsSaved(north));
    EXPECT_TRUE(CMonitorViewManager::GetInstance()->GetViewContentByID(north)->IsUnknown());

    list->setCurrentItem(list->topLevelItem(before));
    EXPECT_TRUE(dialog.deleteButton()->isEnabled());
    EXPECT_TRUE(dialog.renameButton()->isEnabled());
    // Adds South to the selection without dropping North. Deleting works on several rows, renaming
    // needs exactly one.
    list->topLevelItem(before + 1)->setSelected(true);
    EXPECT_TRUE(dialog.deleteButton()->isEnabled());
    EXPECT_FALSE(dialog.renameButton()->isEnabled()) << "two rows selected";

    // Drops the two-row selection first, so that the deletion takes North alone.
    list->clearSelection();
    list->setCurrentItem(list->topLevelItem(before));
    whenMessageBoxShown([](QWidget* box) { PressBoxButton(box, Vyre_MessageBox::Yes); });
    dialog.deleteButton()->click();
    EXPECT_EQ(before + 1, list->topLevelItemCount());
    // Deleting removes the view as well as its saved record; one without the other would leave a
    // record without a view or a view without a record.
    EXPECT_EQ(nullptr, CMonitorViewManager::GetInstance()->GetViewContentByID(north));
    EXPECT_FALSE(CViewRecordPack::IsSaved(north));
    // The first column holds a running number. With two views before, North was 3 and South 4;
    // once North is gone, South must read 3.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_EQ(QString::number(i + 1), list->topLevelItem(i)->text(0)) << "numbered again";
}

namespace {

// Makes the file one the program cannot open for writing: read-only, and immutable as well when
// the test may write to read-only files (root); a folder of that name where neither holds.
// Returns what undoes it.
std::function<void()> LockFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Enough for an ordinary user. Root may write to a read-only file all the same, which the
    // access check below finds out.
    QFile::setPermissions(path, QFile::ReadOwner);
    if (::access(name.constData(), W_OK) == 0) {
        // Opening for reading is enough to read and change the file's attribute flags.
        const int fd = ::open(name.constData(), O_RDONLY);
        int flags = 0;
        // Fails on file systems without such flags. The file then stays writable for root, and the
        // probe below deals with it.
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // Setting writes the whole set of flags, so the new one is added to those just read.
            flags |= FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    // Tries what the program would do instead of relying on the steps above. If the file still
    // opens for writing, a folder takes its place, which not even root can open that way.
    const int probe = ::open(name.constData(), O_RDWR);
    if (probe >= 0) {
        ::close(probe);
        QFile::remove(path);
        QDir().mkdir(path);
    }
    // Both names are captured by value, since the caller runs this long after LockFile has
    // returned.
    return [path, name] {
        const int fd = ::open(name.constData(), O_RDONLY);
        int flags = 0;
        // The immutable flag goes first, because while it is set the permissions cannot be changed
        // back.
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // Removes the folder if one was put there. On an ordinary file rmdir fails and changes
        // nothing.
        QDir().rmdir(path);
    };
}

} // namespace

// Fixed: with "NodeIDValue.dat" unusable the new view's id was 0 + 4321 each time (or, with a
// counter that went back, an open view's id), and the second view added asked for an id in use,
// which aborts the program; the organiser wrote a saved view whatever became of the view. Both
// ways of adding a live view now refuse with a message and create and save nothing.
TEST(Frame, NewViewsWithoutAUsableIdAreRefusedWithAMessage)
{
    const struct
    {
        const char* name;
        bool refused;
    } cases[] = {{"garbage", true}, {"locked", true}, {"went back", true}, {"missing", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a client and a folder of its own, so a spoilt counter does not reach the
        // next case.
        StartedClient client;
        MainWindow* window = client.window();
        const QString counter = client.app().file(QStringLiteral("NodeIDValue.dat"));
        // Does nothing unless the file gets locked, so the call further down needs no check.
        std::function<void()> unlock = [] {};
        const std::string kind = c.name;
        if (kind == "garbage") {
            QFile file(counter);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("\x01\xfe not a counter");
        } else if (kind == "locked") {
            unlock = LockFile(counter);
        } else if (kind == "went back") {
            // The next id drawn is the one the first live view was made with.
            QFile file(counter);
            // The file holds the last number given out, and an id is the next number plus the
            // offset. If the live view has id 4327, 4327 - 4321 - 1 = 5 is written; the next draw
            // gives 6, and 6 + 4321 is 4327 again, an id in use.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray::number(FirstViewOf(CViewElement::VIEW_TYPE_LIVE) -
                                          CCfgItem_TabPage::ID_OFFSET_VALUE - 1));
        } else {
            ASSERT_TRUE(QFile::remove(counter));
        }
        std::vector<unsigned int> before;
        for (CViewElement* element : CMonitorViewManager::GetInstance()->GetAllViews())
            before.push_back(element->m_dwViewID);

        QStringList boxes;
        // Waits for one message box, keeps its texts as one string and presses OK. It is called
        // anew before each attempt, as one call answers one box.
        const auto answerBox = [&boxes] {
            whenMessageBoxShown([&boxes](QWidget* box) {
                boxes << LabelTexts(box).join(QLatin1Char('|'));
                PressBoxButton(box, Vyre_MessageBox::Ok);
            });
        };
        // Twice, because a counter that cannot move on may give a free id the first time and the
        // same one the second time.
        for (int i = 0; i < 2; ++i) {
            answerBox();
            window->slot_addTab();
        }
        OrganizeViewDlg organiser(window);
        organiser.show();
        const int rows = organiser.list()->topLevelItemCount();
        // Counts the saved records in the configuration itself, not the manager's views, so a
        // record written without a view shows up.
        const auto savedViews = [] {
            int count = 0;
            for (CCfgItem_TabPage::CIterator views; views.HasNext(); views.GetNext())
                ++count;
            return count;
        };
        const int saved = savedViews();
        for (const char* name : {"North", "South"}) {
            AnswerName(QString::fromLatin1(name));
            // Adding in the organiser asks for the name and may then refuse with a message, so
            // both answers must be ready before the click.
            answerBox();
            organiser.addButton()->click();
        }
        // Where the counter is merely missing no message comes, and the prepared answers would
        // wait for some later box.
        DropPendingAnswers();
        // Done before the checks: a failing ASSERT leaves the function at once, and a locked file
        // would stay behind in the test's folder.
        unlock();

        std::vector<unsigned int> after;
        for (CViewElement* element : CMonitorViewManager::GetInstance()->GetAllViews())
            after.push_back(element->m_dwViewID);
        if (c.refused) {
            // Four attempts, two by tab and two in the organiser, each with one message.
            ASSERT_EQ(4, boxes.size()) << boxes.join(QLatin1Char('\n')).toStdString();
            for (const QString& box : boxes)
                EXPECT_TRUE(box.contains(Text("IDCS_NO_NEW_VIEW_ID"))) << box.toStdString();
            // Compares the ids themselves and not just their number, so a view replaced by another
            // would be noticed too.
            EXPECT_EQ(before, after);
            EXPECT_EQ(rows, organiser.list()->topLevelItemCount());
            EXPECT_EQ(saved, savedViews()) << "no saved view without its view";
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
            // Without a file the count starts over, and all four attempts make a view.
            EXPECT_EQ(before.size() + 4, after.size()) << "ids counted again from 1 are all free";
        }
    }
}

TEST(Frame, TheMenuBarChecksRightsAndListsLiveViews)
{
    StartedClient client;
    MainWindow* window = client.window();
    MainMenuBar* menus = window->mainMenuBar();
    QMenu* live = menus->viewMenu()->findChild<QMenu*>(QStringLiteral("livePreviewMenu"));
    ASSERT_NE(nullptr, live);
    const unsigned int liveView = FirstViewOf(CViewElement::VIEW_TYPE_LIVE);
    CMonitorViewManager::GetInstance()->SetItemText(liveView, QStringLiteral("Lobby"));
    // The submenu is filled when it is about to open, so the signal is sent after the renaming and
    // the new name must appear.
    emit live->aboutToShow();
    EXPECT_EQ(QStringList{QStringLiteral("Lobby")}, ActionTexts(live));

    // An operator holds no log right.
    CConfigPack pack;
    ASSERT_TRUE(TESSEL_CreateUser(pack, "op", "pw", 0, 0, "", "", "", 0));
    // The user is written in the background, so the test asks for it until it exists. Each try
    // uses a new iterator, and the id stays 0 until the user is found.
    CDatabaseManager::GetInstance()->UpdateCfgData(&pack, nullptr);
    unsigned int operatorID = 0;
    ASSERT_TRUE(waitFor([&] {
        CUserIterator users("op");
        CUserNode* user = users.GetNext();
        operatorID = user ? user->GetID() : 0;
        return operatorID != 0;
    }));
    // Makes the operator the current user without going through a login; the menu calls below are
    // checked against this user's rights.
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(operatorID);
    QStringList refusal;
    whenMessageBoxShown([&](QWidget* box) {
        refusal = LabelTexts(box);
        PressBoxButton(box, Vyre_MessageBox::Ok);
    });
    // Calls the slot by its name. The direct connection runs it before invokeMethod returns, so
    // the refusal has been noted by the next line.
    QMetaObject::invokeMethod(menus, "slot_localLog", Qt::DirectConnection);
    // The message is a template in which the name of the right is put in place of the marker, so
    // the expected text is built the same way.
    EXPECT_TRUE(refusal.contains(
        Text("IDCS_NO_PERMISSION_S").arg(Text("IDCS_VIEW_AND_EXPORT_LOCAL_LOG"))));
    // If no refusal came, its answer would still be waiting and would press the button of a later
    // box.
    DropPendingAnswers();

    const unsigned int alarm = FirstViewOf(CViewElement::VIEW_TYPE_ALARM_PREVIEW);
    QMetaObject::invokeMethod(menus, "slot_alarmPreview", Qt::DirectConnection);
    EXPECT_TRUE(CMonitorViewManager::GetInstance()->GetViewContentByID(alarm)->IsShowView())
        << "alarm preview needs no right";

    QStringList warning;
    whenMessageBoxShown([&](QWidget* box) {
        warning = LabelTexts(box);
        PressBoxButton(box, Vyre_MessageBox::Ok);
    });
    // The test's folder holds no manual, so a warning is expected in place of an opened document.
    QMetaObject::invokeMethod(menus, "slot_userManual", Qt::DirectConnection);
    EXPECT_TRUE(warning.contains(Text("IDCS_NO_USER_MANUAL")));
}

// The pop-up tool panels are top-level windows: a panel that is showing hides with the main
// window and comes back with it; one the user had closed stays closed.
TEST(Frame, PopUpPanelsHideAndComeBackWithTheMainWindow)
{
    // Deriving from PopupToolHelper is all a panel has to do to follow the main window; the test
    // makes no call to register it.
    struct Panel : QWidget, PopupToolHelper {
    };
    StartedClient client;
    MainWindow* window = client.window();
    // Declared after the client, so both panels are destroyed while the main window still exists.
    // The second is not shown at any point and stands for one the user has closed.
    Panel shown, closed;
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown, 30000));
    window->hide();
    EXPECT_FALSE(shown.isVisible());
    EXPECT_FALSE(closed.isVisible());
    window->show();
    // Only a panel hidden by the main window may return. Showing every panel again would bring up
    // the closed one, which the next check rules out.
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(closed.isVisible());
}
