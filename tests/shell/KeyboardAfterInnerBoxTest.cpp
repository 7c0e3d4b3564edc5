// Where the keyboard goes when a box shown over another of the program's windows goes, as the
// program builds them, keys sent through the X server: the backup panel ("Back Up Recordings" of
// the function pane's playback group) with its message box and its folder box; and the talk box
// beside the live view. Built into two programs: under openbox, and without a window manager.
// Fixed: after the folder box or the message box, openbox gave the keyboard to the main window
// (it does not pick a tool window such as the panel when a box goes) and the keyboard keeper
// confirmed it, so Escape and typing did not reach the panel that stayed open.
#include "ClientWithRecorder.h"
#include "Courier.h"
#include "KeyboardSteps.h"
#include "ServerKeyPresses.h"
#include "WidgetTestSupport.h"

#include "app/MainWindow.h"
#include "device/AreaChannelTree.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "live/CLivePreviewFuncPageMain.h"
#include "live/CLivePreviewOPCtrl.h"
#include "live/CPictureDisplayStatic.h"
#include "live/CVideoDisplayWndManager.h"
#include "live/TalkbackDlg.h"
#include "live/Vyre_LiveVideoDisplayAndFuncUI.h"
#include "playback/PBBackupByTime.h"
#include "playback/PBPathShowAndModify.h"
#include "playback/PlaybackTimeSlider.h"
#include "widgets/MyIpAddrEdit.h"
#include "widgets/QluDateTimeEdit.h"
#include "playback/ScaleChannel.h"
#include "shell/CFrameTabCtrl.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CTabButton.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

using UiText::Text;

// A named namespace: the fixture below, of external linkage, keeps these in its lambdas.
namespace keyboard_after_inner_box {

// Counts the events of the types given (key presses; mouse presses, a double-click's second
// included) that reach a window's widgets.
class EventsOfWindow : public QObject
{
public:
    EventsOfWindow(QWidget* window, std::initializer_list<QEvent::Type> types)
        : m_pWindow(window), m_Types(types)
    {
        qApp->installEventFilter(this);
    }
    ~EventsOfWindow() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_Types.contains(event->type()) && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == m_pWindow)
            ++count;
        return false;
    }

private:
    QWidget* m_pWindow;
    QList<QEvent::Type> m_Types;
};

} // namespace keyboard_after_inner_box

using keyboard_after_inner_box::EventsOfWindow;

class KeyboardAfterInnerBox : public ClientWithRecorder
{
protected:
    // Shows the panel as the function pane's "Back Up Recordings" does; returns once the window
    // manager has placed it and the toolkit knows where (the window itself: the toolkit reads the
    // frame's margins again only at the window's next move, so its frame may lag the manager's).
    std::string ShowPanel()
    {
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(FUNC_PAGE_CMD_ID::CMDID_BACKUP_BYTIME, 0,
                                                                _tagFunc_Page_Jump_Param());
        panel = PBBackupByTime::GetInstance();
        if (!waitFor([&] { return panel->isVisible() && panel->windowHandle()->isExposed(); }))
            return "the panel did not show";
        x.AskWindowManager();
        const unsigned long id = static_cast<unsigned long>(panel->winId());
        if (!waitFor([&] { return x.WindowManagerAnswered() && x.PlaceOf(id) == panel->geometry(); }))
            return "the panel is not where the toolkit has it: " + RectText(x.PlaceOf(id)) + " on the screen, "
                   + RectText(panel->geometry()) + " for the toolkit";
        return std::string();
    }

    static std::string RectText(const QRect& r)
    {
        return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+"
               + std::to_string(r.y());
    }

    // Opens the panel, the recorder's first channel ticked or none; the user clicks into it
    // (without a window manager, where a click takes no keyboard, the panel is given it).
    std::string OpenPanel(bool tickChannel)
    {
        const std::string shown = ShowPanel();
        if (!shown.empty())
            return shown;
        QTreeWidgetItem* item = nullptr;
        if (!waitFor([&] { return (item = panel->Tree()->GetTreeItemByNodeID(channel)) != nullptr; }))
            return "the panel does not list the recorder's channel";
        item->setCheckState(0, tickChannel ? Qt::Checked : Qt::Unchecked);
        ClickOn(x, panel->Tree());
        if (!waitFor([&] {
                if (!x.HasWindowManager() && !HasKeyboard(x, panel))
                    x.Focus(static_cast<unsigned long>(panel->winId()));
                return HasKeyboard(x, panel);
            }))
            return "the panel never had the keyboard; " + KeyboardHolder();
        return std::string();
    }

    // Download clicked through the X server; once the box it opens (modal, in a loop of its own)
    // has the keyboard, `act` is done on it and the key pressed. Returns what is wrong, or an
    // empty text once the box has gone.
    std::string DownloadAndEndTheBox(const char* key, const std::function<std::string(QWidget*)>& act)
    {
        bool done = false;
        std::string failed;
        whenModalShown([&](QWidget* box) {
            done = true;
            if (!waitFor([&] { return HasKeyboard(x, box); })) {
                failed = "the box never had the keyboard; " + KeyboardHolder();
                box->close();
                return;
            }
            failed = act(box);
            x.Press(key);
        });
        ClickOn(x, panel->DownloadButton());
        if (!waitFor([&] { return done && !QApplication::activeModalWidget(); }))
            return done ? "the box stayed" : "Download opened no box";
        return failed;
    }

    // After a box over the panel went: the panel has the keyboard, and a key typed reaches it.
    std::string PanelTakesKeys()
    {
        x.AskWindowManager();
        if (!waitFor([&] { return x.WindowManagerAnswered(); }))
            return "the window manager did not answer";
        if (!waitFor([&] { return HasKeyboard(x, panel); }))
            return "the keyboard is not the panel's; " + KeyboardHolder();
        EventsOfWindow keys(panel, {QEvent::KeyPress});
        x.Type("a");
        if (!waitFor([&] { return keys.count > 0; }))
            return "a key did not reach the panel; " + KeyboardHolder();
        return std::string();
    }

    // The user goes back to the main window with a click on it (on its left or right edge,
    // whichever the panel leaves free: the panel is narrower), which a window manager answers by
    // raising it and giving it the keyboard; without one, where a click moves nothing, the main
    // window is raised and given the keyboard first, as a manager would. The program sees the
    // click (and its time, which a later activation of its own must not be older than). Returns
    // once the main window is above the panel and has the keyboard.
    std::string BackToTheMainWindow()
    {
        const QRect covered = x.FrameOf(static_cast<unsigned long>(panel->winId()));
        QPoint at = window->mapToGlobal(QPoint(2, window->height() / 2));
        if (covered.contains(at))
            at = window->mapToGlobal(QPoint(window->width() - 3, window->height() / 2));
        if (covered.contains(at))
            return "the panel covers both edges of the main window";
        if (!x.HasWindowManager())
            x.Focus(static_cast<unsigned long>(window->winId()));
        EventsOfWindow presses(window, {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick});
        x.Click(at.x(), at.y());
        if (!waitFor([&] { return presses.count > 0; }))
            return "the click did not reach the main window";
        x.AskWindowManager();
        if (!waitFor([&] {
                return x.WindowManagerAnswered() && HasKeyboard(x, window)
                       && x.StackedAbove(static_cast<unsigned long>(window->winId()),
                                         static_cast<unsigned long>(panel->winId()));
            }))
            return "the main window did not come above the panel with the keyboard; " + KeyboardHolder();
        return std::string();
    }

    // Searches the ticked channels from the panel, as its Search button does; returns once the
    // recorder's recordings show on the panel's time scale.
    std::string Search()
    {
        ClickOn(x, panel->SearchButton());
        if (!waitFor([&] {
                return panel->ChannelRows() == QList<tuint32>{channel}
                       && panel->TimeSlider()->Rows()->activeCount() == 1
                       && panel->TimeSlider()->hasChannelEvent(0);
            }))
            return "the search gave the panel no row with the recordings";
        return std::string();
    }

    PBBackupByTime* panel = nullptr;
};

TEST_F(KeyboardAfterInnerBox, TheBackupPanelHasTheKeyboardAgainAfterItsMessageAndFolderBoxes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    // Download with no channel ticked: "Select at least one channel.", ended with Return.
    ASSERT_EQ("", OpenPanel(false));
    for (int round = 1; round <= 2; ++round) {
        const std::string failed = DownloadAndEndTheBox("Return", [](QWidget* box) {
            if (!qobject_cast<Vyre_MessageBox*>(box) || !LabelTexts(box).contains(Text("IDCS_SELECT_MONITOR_SPOT")))
                return "not the message box: " + LabelTexts(box).join(QLatin1Char('|')).toStdString();
            return std::string();
        });
        ASSERT_EQ("", failed) << "message box " << round;
        ASSERT_EQ("", PanelTakesKeys()) << "after the message box " << round;
    }

    // The recorder's first channel ticked: Download opens the folder box, ended with Escape,
    // then with OK (Return) on a folder of the test's (downloads start into it).
    ASSERT_EQ("", OpenPanel(true));
    for (const char* key : {"Escape", "Escape", "Return"}) {
        const std::string failed = DownloadAndEndTheBox(key, [&](QWidget* box) {
            auto* folderBox = qobject_cast<PBPathShowAndModify*>(box);
            if (!folderBox)
                return std::string("not the folder box: ") + box->metaObject()->className();
            folderBox->setPath(folder.path());
            return std::string();
        });
        ASSERT_EQ("", failed) << "folder box ended by " << key;
        ASSERT_EQ("", PanelTakesKeys()) << "after the folder box ended by " << key;
    }

}

// The panel takes the keyboard as it opens, before any click into it; closed, it leaves the keyboard with the main window. Fixed: it opened without the keyboard, which
// stayed with the main window until the user clicked into the panel.
TEST_F(KeyboardAfterInnerBox, TheBackupPanelTakesTheKeyboardAsItOpensAndLeavesItWithTheMainWindow)
{
    for (int round = 1; round <= 2; ++round) {
        ASSERT_EQ("", ShowPanel()) << "round " << round;
        ASSERT_EQ("", PanelTakesKeys()) << "round " << round;
        panel->close(); // as its close button does
        EXPECT_TRUE(waitFor([&] { return HasKeyboard(x, window); }))
            << "round " << round << ": the main window lacks the keyboard; " << KeyboardHolder();
    }
}

// The panel gone under the main window comes back on top with the keyboard when "Back Up
// Recordings" runs again, where it stood and with its search's rows; each time. Fixed: the command
// only made the panel visible, which it was already, so it stayed under the main window.
TEST_F(KeyboardAfterInnerBox, TheBackupPanelUnderTheMainWindowComesBackOnTopWithItsRows)
{
    ASSERT_EQ("", OpenPanel(true));
    ASSERT_EQ("", Search());
    const QRect place = x.FrameOf(static_cast<unsigned long>(panel->winId()));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ("", BackToTheMainWindow());
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(FUNC_PAGE_CMD_ID::CMDID_BACKUP_BYTIME, 0,
                                                                _tagFunc_Page_Jump_Param());
        x.AskWindowManager();
        EXPECT_TRUE(waitFor([&] {
            return x.WindowManagerAnswered()
                   && x.StackedAbove(static_cast<unsigned long>(panel->winId()),
                                     static_cast<unsigned long>(window->winId()));
        })) << "the panel stayed under the main window";
        ASSERT_EQ("", PanelTakesKeys());
        EXPECT_EQ(place, x.FrameOf(static_cast<unsigned long>(panel->winId()))) << "the panel moved";
        EXPECT_EQ(QList<tuint32>{channel}, panel->ChannelRows());
        EXPECT_EQ(1, panel->TimeSlider()->Rows()->activeCount());
        EXPECT_TRUE(panel->TimeSlider()->hasChannelEvent(0)) << "the row lost its recordings";
    }
}

// The panel shown again by the window manager (restored from an icon) leaves the keyboard where
// the user has it. Fixed: it took the keyboard on every show, the window manager's too.
TEST_F(KeyboardAfterInnerBox, TheBackupPanelRestoredFromAnIconLeavesTheKeyboardWithTheMainWindow)
{
    ASSERT_EQ("", ShowPanel());
    ASSERT_EQ("", PanelTakesKeys());
    ASSERT_EQ("", BackToTheMainWindow());
    const unsigned long id = static_cast<unsigned long>(panel->winId());
    x.Iconify(id);
    ASSERT_TRUE(waitFor([&] { return panel->isMinimized() && !x.Viewable(id); })) << "the panel was not iconified";
    x.Restore(id);
    ASSERT_TRUE(waitFor([&] { return !panel->isMinimized() && x.Viewable(id) && panel->windowHandle()->isExposed(); }))
        << "the panel was not restored";
    // What the program does about the show, it has done once the manager has handled what came
    // before its answer.
    QCoreApplication::processEvents();
    x.AskWindowManager();
    ASSERT_TRUE(waitFor([&] { return x.WindowManagerAnswered(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(HasKeyboard(x, window)) << "the main window lost the keyboard; " << KeyboardHolder();
    EXPECT_FALSE(HasKeyboard(x, panel));
}

// The panel minimised by the window manager comes back restored when "Back Up Recordings" runs,
// on top of the main window with the keyboard, where it stood; minimised, it lost its search's
// rows as when it is hidden. Each time. Fixed: the command raised and activated the panel only,
// so it stayed minimised and the keys went to the main window.
TEST_F(KeyboardAfterInnerBox, TheMinimisedBackupPanelComesBackRestoredWithTheKeyboardWhereItStood)
{
    ASSERT_EQ("", OpenPanel(true));
    ASSERT_EQ("", Search());
    const unsigned long id = static_cast<unsigned long>(panel->winId());
    // Away from the middle of the screen, where a show puts it.
    const QRect middle = x.PlaceOf(id);
    panel->move(panel->pos() - QPoint(120, 80));
    x.AskWindowManager();
    ASSERT_TRUE(waitFor([&] {
        return x.WindowManagerAnswered() && x.PlaceOf(id) == panel->geometry() && x.PlaceOf(id) != middle;
    })) << "the panel did not move: " << RectText(x.PlaceOf(id));
    const QRect place = x.FrameOf(id);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ("", BackToTheMainWindow());
        x.Iconify(id);
        ASSERT_TRUE(waitFor([&] { return panel->isMinimized() && !x.Viewable(id); }))
            << "the panel was not minimised";
        EXPECT_EQ(0, panel->TimeSlider()->Rows()->activeCount()) << "minimised, the panel kept its rows";
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(FUNC_PAGE_CMD_ID::CMDID_BACKUP_BYTIME, 0,
                                                                _tagFunc_Page_Jump_Param());
        x.AskWindowManager();
        ASSERT_TRUE(waitFor([&] {
            return x.WindowManagerAnswered() && !panel->isMinimized() && x.Viewable(id)
                   && x.StackedAbove(id, static_cast<unsigned long>(window->winId()));
        })) << "the panel stayed minimised or under the main window";
        // Without a window manager the test keeps the window's state in its place: the window the
        // program mapped again is marked normal (mapped already, it stays as it is).
        if (!x.HasWindowManager())
            x.Restore(id);
        ASSERT_EQ("", PanelTakesKeys());
        EXPECT_EQ(place, x.FrameOf(id)) << "the panel moved: " << RectText(x.FrameOf(id));
        EXPECT_EQ(0, panel->TimeSlider()->Rows()->activeCount());
    }
}

// After the folder box went and the panel has the keyboard again, the user takes the keyboard
// to another program's window: it stays there.
TEST_F(KeyboardAfterInnerBox, AClickOnAnotherProgramAfterTheFolderBoxKeepsTheKeyboardThere)
{
    const unsigned long other = x.OwnWindow();
    ASSERT_TRUE(waitFor([&] { return x.Viewable(other); })) << "the other program's window never showed";
    ASSERT_EQ("", OpenPanel(true));
    ASSERT_EQ("", DownloadAndEndTheBox("Escape", [](QWidget*) { return std::string(); }));
    ASSERT_EQ("", PanelTakesKeys());
    EXPECT_EQ("", ClickAway(x, other));
}

// The talk box opened from a live cell's menu, as the user opens it (a right click on the cell, a
// click on the menu's talk entry): it takes the keyboard, and Escape closes it. Opened again and
// left beside the live view, with the user back at the main window: keys typed into a page's
// field after the page's wait box went reach the field. Fixed: the talk box opened without the
// keyboard, and Escape did nothing until a click on it.
TEST_F(KeyboardAfterInnerBox, TheTalkBoxOpenedFromACellsMenuTakesTheKeyboard)
{
    CViewElement* live = nullptr;
    for (CViewElement* element : CMonitorViewManager::GetInstance()->GetAllViews())
        if (element->m_dwViewType == CViewElement::VIEW_TYPE_LIVE)
            live = element;
    ASSERT_NE(nullptr, live);
    auto* page = qobject_cast<CLivePreviewFuncPageMain*>(live->m_pViewUI->GetViewWndElement(0x1002));
    ASSERT_NE(nullptr, page);
    // Its tab clicked, as the user brings the live view forward.
    CTabButton* tab = window->tabCtrl()->FindTab(live->m_dwViewID);
    ASSERT_NE(nullptr, tab);
    const QPoint onTab = tab->mapToGlobal(QPoint(20, tab->height() / 2));
    x.Click(onTab.x(), onTab.y());
    ASSERT_TRUE(waitFor([&] { return live->IsShowView() && page->isVisible(); })) << "the live view is not shown";
    CLivePreviewOPCtrl* ctrl = page->VideoPane()->Controller();
    ASSERT_NE(nullptr, ctrl);
    ASSERT_TRUE(ctrl->OpenStream(channel, 0));
    ASSERT_TRUE(waitFor([&] {
        CLivePreviewOPCtrl::CLivePreviewIterator cell(ctrl, 0);
        return cell.HasNext() && cell.IsHasImage(cell.GetNext());
    })) << "the channel did not open in the first cell";
    QWidget* cell = ctrl->GetVideoDisplayWndManager()->GetCellWidget(0);
    ASSERT_NE(nullptr, cell);
    TalkbackDlg* talk = page->VideoPane()->Talkback();

    // Returns once the talk box shows, or what went wrong.
    const auto openFromTheMenu = [&]() -> std::string {
        x.AskWindowManager();
        if (!waitFor([&] { return x.WindowManagerAnswered() && HasKeyboard(x, window); }))
            return "the main window never had the keyboard; " + KeyboardHolder();
        // The menu runs a loop of its own: its talk entry is clicked from inside it.
        std::string menuFailed;
        bool chosen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            poll.stop();
            QAction* entry = nullptr;
            for (QAction* action : menu->actions())
                if (action->text() == Text("IDCS_PTZ_TALKBACK"))
                    entry = action;
            if (!entry) {
                menuFailed = "the cell's menu has no talk entry";
                menu->close();
                return;
            }
            const QPoint item = menu->mapToGlobal(menu->actionGeometry(entry).center());
            x.Click(item.x(), item.y());
            chosen = true;
        });
        poll.start(10);
        const QPoint at = cell->mapToGlobal(cell->rect().center());
        x.RightClick(at.x(), at.y());
        if (!waitFor([&] { return chosen || !menuFailed.empty(); })) {
            poll.stop();
            return "the cell's menu did not open";
        }
        if (!menuFailed.empty())
            return menuFailed;
        if (!waitFor([&] { return talk->isVisible() && talk->windowHandle()->isExposed(); }))
            return "the talk box did not show";
        return std::string();
    };

    ASSERT_EQ("", openFromTheMenu());
    EXPECT_TRUE(waitFor([&] { return HasKeyboard(x, talk); })) << "the talk box has no keyboard; " << KeyboardHolder();
    x.Press("Escape");
    EXPECT_TRUE(waitFor([&] { return !talk->isVisible(); })) << "Escape did not close the talk box; " << KeyboardHolder();
    if (talk->isVisible()) {
        talk->StopTalkback();
        talk->hide();
    }

    // Beside the live view, where it covers no field of the pages.
    ASSERT_EQ("", openFromTheMenu());
    talk->move(QGuiApplication::primaryScreen()->availableGeometry().bottomRight()
               - QPoint(talk->width() + 20, talk->height() + 20));
    x.AskWindowManager();
    ASSERT_TRUE(waitFor([&] { return x.WindowManagerAnswered(); }));
    // The user clicks the main window, clear of the talk box.
    const QPoint corner = window->mapToGlobal(QPoint(40, window->height() - 40));
    x.Click(corner.x(), corner.y());
    x.AskWindowManager();
    ASSERT_TRUE(waitFor([&] { return x.WindowManagerAnswered() && HasKeyboard(x, window); }))
        << "the main window did not take the keyboard back; " << KeyboardHolder();
    for (int round = 0; round < 2; ++round) {
        const std::string failed = TypeIntoPageField(x, window, FUNC_PAGE_CMD_ID::CMDID_DEVICE_NETWORK_CONFIG,
                                                     device, "httpPortEdit", "1");
        ASSERT_EQ("", failed) << "round " << round + 1;
    }
    EXPECT_TRUE(talk->isVisible());
    talk->StopTalkback();
    talk->hide();
    ctrl->CloseAllStream();
}

// A key typed into the backup panel's time field while a page's wait box is up over the main
// window (Add a Device's login, which a second recorder holds) goes into neither window: not into
// the panel, which the box blocks, and not into the page's field once the box has gone. Fixed:
// the key was kept and handed to the page's field with the keys typed into the box.
TEST_F(KeyboardAfterInnerBox, AKeyTypedIntoTheBackupPanelWhileAWaitBoxIsUpGoesNowhere)
{
    // The recorder that holds the login sends nothing meanwhile: the connection stays up however
    // long a loaded machine makes the hold.
    COURIER_SetSilenceLimits(0, 600000);
    struct Limits
    {
        ~Limits() { COURIER_SetSilenceLimits(4000, 10000); }
    } limits;
    devsim::CSimDeviceConfig config;
    config.channels = 1;
    devsim::CSimDevice second(config);
    ASSERT_TRUE(second.Start());

    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(FUNC_PAGE_CMD_ID::CMDID_CREATE_DEVICE, 0,
                                                            _tagFunc_Page_Jump_Param());
    QLineEdit* name = nullptr;
    ASSERT_TRUE(waitFor([&] { return (name = ReadyField(window, "nameEdit")) != nullptr; }))
        << "Add a Device did not show";
    QWidget* page = name->parentWidget();
    auto* ip = page->findChild<MyIpAddrEdit*>(QStringLiteral("ipEdit"));
    ASSERT_NE(nullptr, ip);
    ASSERT_TRUE(ip->setText(QStringLiteral("127.0.0.1")));
    auto* type = page->findChild<QComboBox*>(QStringLiteral("deviceTypeBox"));
    ASSERT_NE(nullptr, type);
    ASSERT_GE(type->findData(0x102u), 0);
    type->setCurrentIndex(type->findData(0x102u));
    page->findChild<QLineEdit*>(QStringLiteral("portEdit"))->setText(QString::number(second.GetPort()));
    page->findChild<QLineEdit*>(QStringLiteral("userEdit"))->setText(QStringLiteral("admin"));
    page->findChild<QLineEdit*>(QStringLiteral("passwordEdit"))->setText(QStringLiteral("123456"));
    ASSERT_EQ("", ShowPanel());
    ASSERT_EQ("", PanelTakesKeys());
    panel->StartEdit()->setFocus(Qt::MouseFocusReason); // as a click into it
    const QString time = panel->StartEdit()->text();

    // Back on the page, the user types into Device Name and presses Return: the login, which
    // the recorder holds, keeps its wait box up over the main window.
    ASSERT_EQ("", BackToTheMainWindow());
    const QString typed = name->text() + QLatin1Char('5');
    ASSERT_EQ("", TypeIntoField(x, name, "5"));
    ASSERT_TRUE(waitFor([&] { return name->text() == typed; }));
    second.Suspend();
    x.Press("Return");
    QWidget* box = nullptr;
    const bool boxUp = waitFor([&] {
        box = QApplication::activeModalWidget();
        return !IsReadyPage(window) && box && box->findChild<QWidget*>(QStringLiteral("waitCancel"));
    });
    EventsOfWindow panelKeys(panel, {QEvent::KeyPress});
    std::string keyed;
    if (boxUp) {
        // The user clicks into the panel and types a digit into its field.
        x.Focus(static_cast<unsigned long>(panel->winId()));
        ServerKeyPresses read;
        if (!waitFor([&] { return x.KeyboardFocus() == static_cast<unsigned long>(panel->winId()); })) {
            keyed = "the panel never had the X input focus";
        } else {
            x.Type("7");
            if (!waitFor([&] { return read.presses > 0; }))
                keyed = "the digit never reached the program";
            QCoreApplication::processEvents(); // handled while the box is up
        }
        // The wait given up with the box's own button.
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("waitCancel")), Qt::LeftButton);
    }
    ASSERT_TRUE(boxUp) << "the login's wait box did not come";
    ASSERT_EQ("", keyed);
    ASSERT_TRUE(waitFor([&] { return IsReadyPage(window) && name->isVisible(); })) << "not back on Add a Device";
    second.Continue();

    // The user goes back to the page and types into its field: once the key is there, the digit
    // has been handled.
    ASSERT_EQ("", BackToTheMainWindow());
    ASSERT_EQ("", TypeIntoField(x, name, "z"));
    ASSERT_TRUE(waitFor([&] { return name->text().endsWith(QLatin1Char('z')); }))
        << "the field reads \"" << name->text().toStdString() << "\"; " << KeyboardHolder();
    EXPECT_EQ((typed + QLatin1Char('z')).toStdString(), name->text().toStdString())
        << "the digit typed into the panel reached the page's field";
    EXPECT_EQ(0, panelKeys.count) << "the digit reached the panel";
    EXPECT_EQ(time.toStdString(), panel->StartEdit()->text().toStdString());
    panel->close();
}
