/*
 * Builds the menus and carries out what the user picks in them. Entries for standing views go
 * through showView, which checks the user's right and then runs the view's shortcut; entries for
 * function pages go through openFunctionPage, which looks only at whether those pages are
 * registered. The live preview submenus are filled each time they open, and their actions carry a
 * view ID that slot_triggered looks up again. The dialog entries run modal dialogs over the parent
 * window, and quitting is no more than closing that window, whose closeEvent does the rest.
 */
#include "MainMenuBar.h"

#include "skin/SkinPictures.h"
#include "shell/AboutDlg.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "FuncPageRegistration.h"
#include "OrganizeViewDlg.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "live/BroadcastDlg.h"
#include "config/CAppBasicConfig.h"
#include "user/LockMonitorDlg.h"
#include "user/RIGHT_TYPE_DEF.h"
#include "user/UserModifyPwdDlg.h"
#include "widgets/Vyre_MessageBox.h"

#include "CAppHelper.h"
#include "CUserIterator.h"
#include "CUserNode.h"
#include "Lexa.h"
#include "widgets/UiText.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

using namespace FUNC_PAGE_CMD_ID;

using UiText::Text;

MainMenuBar::MainMenuBar(BroadcastDlg* broadcast, QWidget* parent)
    : QMenuBar(parent), m_pBroadcastDlg(broadcast)
{
    // The menus are children of this bar, so Qt deletes them with it; the getters hand out plain
    // pointers that are good for as long as the bar lives.
    m_pStartMenu = new QMenu(Text("IDCS_START"), this);
    m_pViewMenu = new QMenu(Text("IDCS_VIEW"), this);
    m_pSystemMenu = new QMenu(Text("IDCS_SYSTEM"), this);
    m_pHelpMenu = new QMenu(Text("IDCS_HELP"), this);

    m_pStartMenu->addAction(QIcon(SkinPicture::menu_function_panel),
                            Text("IDCS_FUNCTION_PANEL"), this, &MainMenuBar::slot_functionPanel);
    // The Start and View menus each get a live submenu of their own. Both share the same two
    // slots, so slot_aboutToShow has to find out from sender() which of them is opening.
    AddLivePreviewMenu(m_pStartMenu);
    m_pStartMenu->addAction(QIcon(SkinPicture::menu_record_replay),
                            Text("IDCS_RECORD_REPLAY"), this, &MainMenuBar::slot_recordReplay);
    m_pStartMenu->addSeparator();
    m_pStartMenu->addAction(Text("IDCS_LOCK"), this, &MainMenuBar::slot_lock);
    m_pStartMenu->addSeparator();
    m_pStartMenu->addAction(Text("IDCS_QUIT"), this, &MainMenuBar::slot_quit);

    AddLivePreviewMenu(m_pViewMenu);
    m_pViewMenu->addAction(QIcon(SkinPicture::menu_function_panel),
                           Text("IDCS_FUNCTION_PANEL"), this, &MainMenuBar::slot_functionPanel);
    m_pViewMenu->addAction(QIcon(SkinPicture::menu_local_log),
                           Text("IDCS_LOCAL_LOG"), this, &MainMenuBar::slot_localLog);
    m_pViewMenu->addAction(QIcon(SkinPicture::menu_alarm_preview),
                           Text("IDCS_ALARM_PREVIEW"), this, &MainMenuBar::slot_alarmPreview);
    m_pViewMenu->addAction(QIcon(SkinPicture::menu_record_replay),
                           Text("IDCS_RECORD_REPLAY"), this, &MainMenuBar::slot_recordReplay);
    m_pViewMenu->addAction(QIcon(SkinPicture::menu_user_manager),
                           Text("IDCS_USER_ACCOUNT_MANAGEMENT"), this,
                           &MainMenuBar::slot_userManager);
    m_pViewMenu->addAction(QIcon(SkinPicture::menu_basic_setup),
                           Text("IDCS_BASIC_CONFIG"), this, &MainMenuBar::slot_basicConfig);
    m_pViewMenu->addAction(QIcon(SkinPicture::menu_device_manager),
                           Text("IDCS_DEVICE_MANAGER"), this, &MainMenuBar::slot_deviceManager);
    m_pViewMenu->addSeparator();
    m_pViewMenu->addAction(Text("IDCS_ORGANIZE_VIEW"), this, &MainMenuBar::slot_organizeView);
    m_pViewMenu->addSeparator();

    m_pSystemMenu->addAction(Text("IDCS_LOCK"), this, &MainMenuBar::slot_lock);
    m_pSystemMenu->addAction(Text("IDCS_BROADCAST"), this, &MainMenuBar::slot_broadcast);
    m_pSystemMenu->addAction(Text("IDCS_CHANGE_PWD"), this, &MainMenuBar::slot_changePWD);
    m_pSystemMenu->addSeparator();
    m_pSystemMenu->addAction(Text("IDCS_BASIC_CONFIG"), this, &MainMenuBar::slot_basicConfig);
    m_pSystemMenu->addSeparator();
    m_pSystemMenu->addAction(Text("IDCS_EXPORT_CONFIG"), this, &MainMenuBar::slot_exportConfig);
    m_pSystemMenu->addAction(Text("IDCS_IMPORT_CONFIG"), this, &MainMenuBar::slot_importConfig);

    QAction* manual = m_pHelpMenu->addAction(Text("IDCS_USER_MANUAL"), this,
                                             &MainMenuBar::slot_userManual);
    // The platform's standard help key, usually F1, opens the manual without going through the
    // menu.
    manual->setShortcut(QKeySequence::HelpContents);
    m_pHelpMenu->addAction(QStringLiteral("%1 %2").arg(Text("IDCS_ABOUT"), Text("IDCS_SOFTWARE_NAME")),
                           this, &MainMenuBar::slot_about);

    // The order of this list is the order of the titles on the bar.
    for (QMenu* menu : {m_pStartMenu, m_pViewMenu, m_pSystemMenu, m_pHelpMenu})
        addMenu(menu);
}

QMenu* MainMenuBar::AddLivePreviewMenu(QMenu* menu)
{
    // The submenu starts empty: slot_aboutToShow fills it when it opens, so views added, renamed
    // or removed in the meantime need no update here.
    QMenu* live = menu->addMenu(QIcon(SkinPicture::menu_live_preview),
                                Text("IDCS_LIVE_PREVIEW"));
    // Both live submenus carry this name, so a search by name has to start from the menu that is
    // meant.
    live->setObjectName(QStringLiteral("livePreviewMenu"));
    connect(live, &QMenu::aboutToShow, this, &MainMenuBar::slot_aboutToShow);
    connect(live, &QMenu::triggered, this, &MainMenuBar::slot_triggered);
    return live;
}

void MainMenuBar::slot_aboutToShow()
{
    // Works only as a slot called by a signal: on a direct call sender() is null and the method
    // returns without touching a menu.
    QMenu* menu = qobject_cast<QMenu*>(sender());
    if (!menu)
        return;
    // QMenu::clear also deletes the actions the menu owns and nothing else shows, so the entries
    // of the last opening do not pile up. No pointer to one of them may be kept from one opening
    // to the next.
    menu->clear();
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    for (CViewElement* element : manager->GetAllViews()) {
        if (element->m_dwViewType != CViewElement::VIEW_TYPE_LIVE)
            continue;
        QAction* action = menu->addAction(manager->GetItemText(element->m_dwViewID));
        // The entry keeps the view's ID, not its pointer, because the view can be destroyed while
        // the menu is open; slot_triggered then finds nothing under the ID and returns.
        action->setData(element->m_dwViewID);
    }
}

void MainMenuBar::slot_triggered(QAction* action)
{
    if (!action)
        return;
    const unsigned int viewID = action->data().toUInt();
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    CViewElement* element = manager->GetViewContentByID(viewID);
    if (!element)
        return;
    // A view in the unknown state is switched to the tabbed mode first, so that the shortcut below
    // meets a view that has a mode to be shown in.
    if (element->IsUnknown())
        manager->SwitchViewMode(viewID, CViewElement::VIEW_MODE_TABBED);
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(viewID);
}

bool MainMenuBar::UserHasRight(unsigned long long rightMask)
{
    // Looks up the logged-in user's node and lets it judge the mask. Without a node for the ID, as
    // when nobody is logged in, the answer is false whatever the mask, so a mask of 0 is refused
    // as well.
    const unsigned int userID = CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
    CUserIterator users(userID);
    CUserNode* user = users.GetNext();
    return user && user->CheckNodeRight(userID, rightMask);
}

bool MainMenuBar::MayOpenView(unsigned int viewKind)
{
    return UserHasRight(FuncPageRegistration::MainPageRight(viewKind));
}

void MainMenuBar::showView(unsigned int viewKind, const QString& name)
{
    // The right is checked before the view is looked up, so a user without it gets the refusal
    // even when no view of the kind exists. With the right but without such a view, nothing
    // happens and no message is shown.
    if (!MayOpenView(viewKind)) {
        Vyre_MessageBox::Error(Text("IDCS_NO_PERMISSION_S").arg(name));
        return;
    }
    if (CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByType(viewKind))
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(element->m_dwViewID);
}

void MainMenuBar::openFunctionPage(unsigned int cmdId)
{
    // The function pages are registered when the basic settings page is.
    CFunPageShortcutManager::CShortcutIterator registered(CMDID_SYSTEM_BASIC_SETUP);
    // One registered command stands for the whole group: while the basic settings page has no
    // entry, any cmdId passed in is dropped silently. No right is checked here; that is left to
    // ExecuteShortcut.
    if (!registered.HasItem())
        return;
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(cmdId, 0, _tagFunc_Page_Jump_Param());
}

void MainMenuBar::slot_functionPanel() { openFunctionPage(CMDID_FUNC_PANE); }
void MainMenuBar::slot_deviceManager() { openFunctionPage(CMDID_CHANGE_DEVICE_LINK); }
void MainMenuBar::slot_userManager() { openFunctionPage(CMDID_CHANGE_AND_DELETE_USER_ACCOUNT); }
void MainMenuBar::slot_basicConfig() { openFunctionPage(CMDID_SYSTEM_BASIC_SETUP); }
void MainMenuBar::slot_exportConfig() { openFunctionPage(CMDID_EXPORT_SYSTEM_CONFIG); }
void MainMenuBar::slot_importConfig() { openFunctionPage(CMDID_IMPORT_SYSTEM_CONFIG); }

void MainMenuBar::slot_recordReplay()
{
    showView(CViewElement::VIEW_TYPE_DEVSYN_PLAYBACK, QString());
}

void MainMenuBar::slot_alarmPreview()
{
    showView(CViewElement::VIEW_TYPE_ALARM_PREVIEW, QString());
}

void MainMenuBar::slot_localLog()
{
    // This kind asks for a right of its own, so the entry passes a text to fill the refusal
    // message, unlike the two entries above.
    showView(CViewElement::VIEW_TYPE_LOG, Text("IDCS_VIEW_AND_EXPORT_LOCAL_LOG"));
}

void MainMenuBar::slot_emap() { showView(6, QString()); }

void MainMenuBar::slot_organizeView()
{
    OrganizeViewDlg dialog(parentWidget());
    dialog.exec();
}

void MainMenuBar::slot_lock()
{
    // Made before the question: the password typed at once after its Return, which the toolkit
    // handles as the question goes, waits for the lock's field.
    LockMonitorDlg lock(parentWidget());
    // Choice returns button bits, so the answer is tested with a mask. On anything but Yes the
    // prepared lock dialog is destroyed on return without having been run.
    if (!(Vyre_MessageBox::Choice(Text("IDCS_LOCK_CLIENT_OR_NOT"), parentWidget())
          & Vyre_MessageBox::Yes))
        return;
    lock.exec();
}

void MainMenuBar::slot_broadcast()
{
    // The broadcast window is no standing view with a row in the page table, so its right is named
    // here directly.
    if (!UserHasRight(RIGHT_TYPE_DEF::SYSTEM_RIGHT_BROADCAST)) {
        Vyre_MessageBox::Error(Text("IDCS_NO_DEVICE_BROADCAST_PERMISSION"));
        return;
    }
    // The window belongs to the main window, which deletes it early in the shutdown and passes
    // null to SetBroadcastDlg; from then on this entry does nothing.
    if (m_pBroadcastDlg)
        m_pBroadcastDlg->setVisible(true);
}

void MainMenuBar::slot_switchUser()
{
    if (Vyre_MessageBox::Choice(Text("IDCS_SWITCH_USER_OR_NOT"), parentWidget())
        & Vyre_MessageBox::Yes)
        parentWidget()->close();
}

void MainMenuBar::slot_changePWD()
{
    UserModifyPwdDlg dialog(parentWidget());
    dialog.exec();
}

// Goes through the window's closeEvent, which asks for confirmation, offers to save the views and
// runs the shutdown. Calling QCoreApplication::quit here would skip those questions.
void MainMenuBar::slot_quit() { parentWidget()->close(); }

void MainMenuBar::slot_userManual()
{
    // The manual is looked for beside the program under this exact name, the space included.
    const QString path = QStringLiteral("%1/%2").arg(CAppHelper::GetApplicationDir(),
                                                     QStringLiteral("User Manual.pdf"));
    if (!QFileInfo::exists(path)) {
        Vyre_MessageBox::Warning(Text("IDCS_NO_USER_MANUAL"), this);
        return;
    }
    // fromLocalFile makes a proper file URL of the path and takes care of the space in the name,
    // which a URL built from the bare path would not.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void MainMenuBar::slot_about()
{
    AboutDlg dialog(parentWidget());
    dialog.exec();
}
