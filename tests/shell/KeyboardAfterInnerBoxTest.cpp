// Where the keyboard goes when a box shown over another of the program's windows goes, as the
// program builds them, keys sent through the X server: the backup panel ("Back Up Recordings" of
// the function pane's playback group) with its message box and its folder box; and the talk box
// beside the live view. Built into two programs: under openbox, and without a window manager.
// Fixed: after the folder box or the message box, openbox gave the keyboard to the main window
// (it does not pick a tool window such as the panel when a box goes) and the keyboard keeper
// confirmed it, so Escape and typing did not reach the panel that stayed open.
#include "ClientWithRecorder.h"
#include "KeyboardSteps.h"
#include "WidgetTestSupport.h"

#include "app/MainWindow.h"
#include "device/AreaChannelTree.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "live/CLivePreviewFuncPageMain.h"
#include "live/TalkbackDlg.h"
#include "live/Vyre_LiveVideoDisplayAndFuncUI.h"
#include "playback/PBBackupByTime.h"
#include "playback/PBPathShowAndModify.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using UiText::Text;

namespace {

// Counts the keys that reach a window's widgets.
class KeysOfWindow : public QObject
{
public:
    explicit KeysOfWindow(QWidget* window) : m_pWindow(window) { qApp->installEventFilter(this); }
    ~KeysOfWindow() override { qApp->removeEventFilter(this); }
    int keys = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == m_pWindow)
            ++keys;
        return false;
    }

private:
    QWidget* m_pWindow;
};

} // namespace

class KeyboardAfterInnerBox : public ClientWithRecorder
{
protected:
    // Shows the panel as the function pane's "Back Up Recordings" does; returns once the window
    // manager has placed it and the toolkit knows where.
    std::string ShowPanel()
    {
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(FUNC_PAGE_CMD_ID::CMDID_BACKUP_BYTIME, 0,
                                                                _tagFunc_Page_Jump_Param());
        panel = PBBackupByTime::GetInstance();
        if (!waitFor([&] { return panel->isVisible() && panel->windowHandle()->isExposed(); }))
            return "the panel did not show";
        x.AskWindowManager();
        if (!waitFor([&] {
                return x.WindowManagerAnswered()
                       && x.FrameOf(static_cast<unsigned long>(panel->winId())) == panel->frameGeometry();
            }))
            return "the panel is not where the toolkit has it";
        return std::string();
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
        KeysOfWindow keys(panel);
        x.Type("a");
        if (!waitFor([&] { return keys.keys > 0; }))
            return "a key did not reach the panel; " + KeyboardHolder();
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

// The talk box opens beside the live view without the keyboard, and the keyboard stays with the
// main window: typed into a page's field after the page's wait box went, keys reach the field.
TEST_F(KeyboardAfterInnerBox, TheTalkBoxBesideTheLiveViewLeavesTheKeyboardWithTheMainWindow)
{
    CViewElement* live = nullptr;
    for (CViewElement* element : CMonitorViewManager::GetInstance()->GetAllViews())
        if (element->m_dwViewType == CViewElement::VIEW_TYPE_LIVE)
            live = element;
    ASSERT_NE(nullptr, live);
    auto* page = qobject_cast<CLivePreviewFuncPageMain*>(live->m_pViewUI->GetViewWndElement(0x1002));
    ASSERT_NE(nullptr, page);
    // As the live view's talk entry opens it.
    TalkbackDlg* talk = page->VideoPane()->Talkback();
    ASSERT_TRUE(talk->AttachNode(device));
    talk->show();
    // Aside, where it covers no field of the pages.
    talk->move(QGuiApplication::primaryScreen()->availableGeometry().bottomRight()
               - QPoint(talk->width() + 20, talk->height() + 20));
    ASSERT_TRUE(waitFor([&] { return talk->windowHandle()->isExposed(); }));
    x.AskWindowManager();
    ASSERT_TRUE(waitFor([&] { return x.WindowManagerAnswered(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(HasKeyboard(x, window)) << "the talk box took the keyboard; " << KeyboardHolder();

    for (int round = 0; round < 2; ++round) {
        const std::string failed = TypeIntoPageField(x, window, FUNC_PAGE_CMD_ID::CMDID_DEVICE_NETWORK_CONFIG,
                                                     device, "httpPortEdit", "1");
        ASSERT_EQ("", failed) << "round " << round + 1;
    }
    EXPECT_TRUE(talk->isVisible());
    talk->StopTalkback();
    talk->hide();
}
