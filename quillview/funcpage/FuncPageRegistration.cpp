// The registration table: what each view factory builds into a new view and registers with the
// page registry, and removes when the view goes. The function pane carries its home page here;
// the configuration pages of the other subsystems join its table as they are built.
#include "CExeShortcutCmdObject.h"
#include "CFunPageShortcutManager.h"
#include "CFuncPageFuncPane.h"
#include "CFuncPanePage.h"
#include "FuncPageCmdID.h"

#include "Alarm/Vyre_AlarmPreviewFuncPageMain.h"
#include "live/CLivePreviewFuncPageMain.h"
#include "playback/DevSynPBViewTopWnd.h"
#include "playback/PlaybackViewTopWnd.h"
#include "shell/CAlarmPreviewViewWnds.h"
#include "shell/CDevSynPlaybackViewWnd.h"
#include "shell/CFuncPaneViewWnd.h"
#include "shell/CLiveViewWnd.h"
#include "shell/CLocalLogViewWnd.h"
#include "shell/CPlaybackViewWnd.h"
#include "shell/CViewAlarmPreviewFactory.h"
#include "shell/CViewDevSynPlaybackFactory.h"
#include "shell/CViewFuncPaneFactory.h"
#include "shell/CViewLiveFactory.h"
#include "shell/CViewLogFactory.h"
#include "shell/CViewPlaybackFactory.h"
#include "shell/CViewTopWidget.h"
#include "system/LocalLogViewTopWnd.h"
#include "user/RIGHT_TYPE_DEF.h"

#include "Lexa.h"
#include "QvAssert.h"

using namespace FUNC_PAGE_CMD_ID;

namespace {

// A page built hidden, filed under its element id and in the top widget's page list.
void AddPage(CViewUIManagerBase* uiManager, unsigned int elementID, QWidget* page)
{
    // An explicit hide, because a child that was merely never shown would appear together with its
    // parent; the page has to wait until it is opened.
    page->setVisible(false);
    uiManager->AddElementToViewWnd(elementID, page);
    // The view's top widget must exist before a factory is called: it is used here without a
    // check.
    uiManager->GetViewTopWnd()->AddPage(page);
}

// Registers one page of one view. The view id serves as the group as well, so the same command can
// be registered for several views at once, such as the up to 20 live views of FuncPageLink, and
// each entry leads to its own page. From here on the command object stays with the registry until
// UnRegisterPage gets it back and deletes it.
void RegisterPage(unsigned int viewID, unsigned int cmdID, const char* cmdName,
                  const char* captionID, unsigned int elementID, unsigned long long mask,
                  CExeShortcutCmdObject* command, bool defaultPage)
{
    // The command is given its page as two ids, not as a pointer. They are set before the registry
    // can run it, and the element id must be the one passed to AddPage.
    command->SetElementID(elementID);
    command->SetViewID(viewID);
    CFunPageShortcutManager* registry = CFunPageShortcutManager::GetInstance();
    // The name is the one by which links and the configuration find the page. The caption is
    // looked up now, at registration, and is what a task panel's link shows.
    registry->RegisterShortcut(cmdID, QString::fromLatin1(cmdName),
                               LANGUAGE_SRC_GetResourceString(captionID), command, mask, viewID);
    if (defaultPage)
        registry->SetGroupDefaultPage(viewID, cmdID);
}

// Takes back exactly one entry: the command id alone would not tell several live views apart.
void UnRegisterPage(unsigned int viewID, unsigned int cmdID)
{
    // Filled by the registry with the command it held. It starts as null, so if nothing is handed
    // back the delete does nothing.
    CExeShortcutCmdObject* command = nullptr;
    CFunPageShortcutManager::GetInstance()->UnRegisterShortcut(cmdID, viewID, command);
    // Deleted after the registry has let go of it. The home page's command is a CFuncPageFuncPane
    // deleted here through its base type, so that base needs a virtual destructor.
    delete command;
}

} // namespace

bool CViewLiveFactory::CreateAndRegisterFuncPage(unsigned int viewID,
                                                 CViewUIManagerBase* uiManager, QWidget* parent)
{
    CLivePreviewFuncPageMain* page = new CLivePreviewFuncPageMain(parent, viewID);
    // The page's video pane, its display frame (0x1003), toolbar (0x1004) and toolbar buttons
    // (0x1005 to 0x100C) become elements here once the video pane is in the widget set.
    AddPage(uiManager, CLiveViewWnd::ELEMENT_PAGE, page);
    RegisterPage(viewID, CMDID_LIVE_MANUAL_REAL_PREVIEW, "CMDID_LIVE_MANUAL_REAL_PREVIEW",
                 "IDCS_SENCE_REALTIME_PREVIEW", CLiveViewWnd::ELEMENT_PAGE, 0,
                 new CExeShortcutCmdObject, true);
    return true;
}

// Ends the registration and frees the command object; the page widget is not touched here.
void CViewLiveFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    UnRegisterPage(viewID, CMDID_LIVE_MANUAL_REAL_PREVIEW);
}

bool CViewPlaybackFactory::CreateAndRegisterFuncPage(unsigned int viewID,
                                                     CViewUIManagerBase* uiManager,
                                                     QWidget* parent)
{
    PlaybackViewTopWnd* page = new PlaybackViewTopWnd(parent, viewID);
    // The signals below belong to the playback window class. For a manager of another class the
    // cast gives null, so this factory goes only with its own window.
    CPlaybackViewWnd* window = qobject_cast<CPlaybackViewWnd*>(uiManager);
    QV_ASSERT(window);
    // Queued, so an emitter on another thread does not run page code: the slot runs later, from
    // the event loop of the page's thread, and calls still waiting are dropped if the page is
    // deleted. Qt copies the arguments for this, so each argument type of a new signal must be
    // known to its meta-type system.
    const Qt::ConnectionType queued = Qt::QueuedConnection;
    QObject::connect(window, &CPlaybackViewWnd::sig_SynTimerTimeout, page,
                     &PlaybackViewTopWnd::slot_SynTimerTimeout, queued);
    QObject::connect(window, &CPlaybackViewWnd::sig_PlayBackErrorMsg, page,
                     &PlaybackViewTopWnd::slot_PlayBackErrorMsg, queued);
    QObject::connect(window, &CPlaybackViewWnd::sig_NoSearchEventData, page,
                     &PlaybackViewTopWnd::slot_NoSearchEventData, queued);
    QObject::connect(window, &CPlaybackViewWnd::sig_StringMsg, page,
                     &PlaybackViewTopWnd::slot_StringMsg, queued);
    QObject::connect(window, &CPlaybackViewWnd::sig_ProcessRequestResult, page,
                     &PlaybackViewTopWnd::slot_ProcessRequestResult, queued);
    QObject::connect(window, &CPlaybackViewWnd::sig_UpdateTimeByFrame, page,
                     &PlaybackViewTopWnd::slot_UpdateTimeByFrame, queued);
    QObject::connect(window, &CPlaybackViewWnd::sig_NotifyDeviceEventDataReach, page,
                     &PlaybackViewTopWnd::slot_NotifyDeviceEventDataReach, queued);
    // The control bar (0x2003) and the video pane's display frame (0x2006) become elements
    // here once the playback page and the video pane are built.
    uiManager->AddElementToViewWnd(CPlaybackViewWnd::ELEMENT_VIDEO, page->GetVideo());
    // Parts of the page get an element id but do not go through AddPage: they are neither hidden
    // one by one nor listed as pages.
    uiManager->AddElementToViewWnd(CPlaybackViewWnd::ELEMENT_TIME_SLIDER, page->GetTimeSlider());
    AddPage(uiManager, CPlaybackViewWnd::ELEMENT_PAGE, page);
    RegisterPage(viewID, CMDID_PLAYBACK_RECORD_DATA, "CMDID_PLAYBACK_RECORD_DATA",
                 "IDCS_PLAY_RECORD", CPlaybackViewWnd::ELEMENT_PAGE, 0, new CExeShortcutCmdObject,
                 true);
    return true;
}

void CViewPlaybackFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    UnRegisterPage(viewID, CMDID_PLAYBACK_RECORD_DATA);
}

bool CViewDevSynPlaybackFactory::CreateAndRegisterFuncPage(unsigned int viewID,
                                                           CViewUIManagerBase* uiManager,
                                                           QWidget* parent)
{
    DevSynPBViewTopWnd* page = new DevSynPBViewTopWnd(parent, viewID);
    CDevSynPlaybackViewWnd* window = qobject_cast<CDevSynPlaybackViewWnd*>(uiManager);
    QV_ASSERT(window);
    const Qt::ConnectionType queued = Qt::QueuedConnection;
    QObject::connect(window, &CDevSynPlaybackViewWnd::sig_StringMsg, page,
                     &DevSynPBViewTopWnd::slot_StringMsg, queued);
    QObject::connect(window, &CDevSynPlaybackViewWnd::sig_RequestResult, page,
                     &DevSynPBViewTopWnd::slot_RequestResult, queued);
    QObject::connect(window, &CDevSynPlaybackViewWnd::sig_UpdateTimeByFrame, page,
                     &DevSynPBViewTopWnd::slot_UpdateTimeByFrame, queued);
    QObject::connect(window, &CDevSynPlaybackViewWnd::sig_NoSearchEventData, page,
                     &DevSynPBViewTopWnd::slot_NoSearchEventData, queued);
    QObject::connect(window, &CDevSynPlaybackViewWnd::sig_NotifyDeviceEventDataReach, page,
                     &DevSynPBViewTopWnd::slot_NotifyDeviceEventDataReach, queued);
    // Goes to the video pane instead of the page, so it runs in that object's thread and is
    // dropped with it.
    QObject::connect(window, &CDevSynPlaybackViewWnd::sig_ThreadUpdateUI, page->GetVideo(),
                     &DevSynPBVideoDisplay::slot_ThreadUpdateUI, queued);
    // The resource panel (0xE003) and the video pane's display frame (0xE006) become elements
    // here once the synchronised playback page and the video pane are built.
    uiManager->AddElementToViewWnd(CDevSynPlaybackViewWnd::ELEMENT_VIDEO, page->GetVideo());
    uiManager->AddElementToViewWnd(CDevSynPlaybackViewWnd::ELEMENT_TIME_SLIDER,
                                   page->GetTimeSlider());
    AddPage(uiManager, CDevSynPlaybackViewWnd::ELEMENT_PAGE, page);
    // FuncPageLink has no special case for this name: a link to it works only while such a view is
    // open and so registered.
    RegisterPage(viewID, CMDID_DEVSYN_PLAYBACK_RECORD_DATA, "CMDID_DEVSYN_PLAYBACK_RECORD_DATA",
                 "IDCS_DEVSYN_PLAYBACK_RECORD", CDevSynPlaybackViewWnd::ELEMENT_PAGE, 0,
                 new CExeShortcutCmdObject, true);
    return true;
}

void CViewDevSynPlaybackFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    UnRegisterPage(viewID, CMDID_DEVSYN_PLAYBACK_RECORD_DATA);
}

bool CViewAlarmPreviewFactory::CreateAndRegisterFuncPage(unsigned int viewID,
                                                         CViewUIManagerBase* uiManager,
                                                         QWidget* parent)
{
    Vyre_AlarmPreviewFuncPageMain* page = new Vyre_AlarmPreviewFuncPageMain(parent, viewID);
    // The video pane's display frame (0x4003) becomes an element here once the video pane is
    // in the widget set.
    AddPage(uiManager, CAlarmPreviewViewWnds::ELEMENT_PAGE, page);
    // Like the synchronised playback, this page can be reached by name only while its view is
    // open.
    RegisterPage(viewID, CMDID_ALARM_LIVE_REAL_PREVIEW, "CMDID_ALARM_LIVE_REAL_PREVIEW",
                 "IDCS_ALARM_PREVIEW", CAlarmPreviewViewWnds::ELEMENT_PAGE, 0,
                 new CExeShortcutCmdObject, true);
    return true;
}

void CViewAlarmPreviewFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    UnRegisterPage(viewID, CMDID_ALARM_LIVE_REAL_PREVIEW);
}

bool CViewLogFactory::CreateAndRegisterFuncPage(unsigned int viewID,
                                                CViewUIManagerBase* uiManager, QWidget* parent)
{
    // This page gets no view id, unlike those of the other factories.
    AddPage(uiManager, CLocalLogViewWnd::ELEMENT_PAGE, new LocalLogViewTopWnd(parent));
    // The one registration here that names a right, for the registry to check against the
    // logged-in user's; the others pass 0.
    RegisterPage(viewID, CMDID_LOOK_AND_EXPORT_LOCAL_LOG, "CMDID_LOOK_AND_EXPORT_LOCAL_LOG",
                 "IDCS_VIEW_AND_EXPORT_LOCAL_LOG", CLocalLogViewWnd::ELEMENT_PAGE,
                 RIGHT_TYPE_DEF::SYSTEM_RIGHT_LOG, new CExeShortcutCmdObject, true);
    return true;
}

void CViewLogFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    UnRegisterPage(viewID, CMDID_LOOK_AND_EXPORT_LOCAL_LOG);
}

bool CViewFuncPaneFactory::CreateAndRegisterFuncPage(unsigned int viewID,
                                                     CViewUIManagerBase* uiManager,
                                                     QWidget* parent)
{
    AddPage(uiManager, CFuncPaneViewWnd::ELEMENT_HOME_PAGE, new CFuncPanePage(parent, viewID));
    // The command is a class of its own here. The name must stay the one that CTaskPanel gives its
    // home button, or that link finds no page.
    RegisterPage(viewID, CMDID_FUNC_PANE, "CMDID_FUNC_PANE", "IDCS_FUNCTION_PANEL_HOME",
                 CFuncPaneViewWnd::ELEMENT_HOME_PAGE, 0, new CFuncPageFuncPane, true);
    return true;
}

void CViewFuncPaneFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    // A function pane created again registers anew: its registrations go with the view.
    UnRegisterPage(viewID, CMDID_FUNC_PANE);
}
