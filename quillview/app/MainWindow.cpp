/*
 * Brings the client up and takes it down again around one main window. The constructor builds the
 * widgets and view factories, Initial sets up libraries and managers and runs the login, Ready
 * attaches observers, and Start loads the settings and sets things running. Stop, UnReady and Quit
 * undo this, each behind a flag that makes a second call do nothing: closeEvent runs the first
 * two, and the destructor calls Quit, which runs them itself for a window that was never closed.
 * Settings are written back only if Start got as far as loading them.
 */
#include "MainWindow.h"

#include "skin/SkinPictures.h"
#include "CAppEntry.h"
#include "shell/CClientViewWidget.h"
#include "CFrameStatusBar.h"
#include "shell/CFrameTabCtrl.h"
#include "CViewAlarmPreviewFactory.h"
#include "CViewDevSynPlaybackFactory.h"
#include "shell/CViewElement.h"
#include "shell/CViewRecordPack.h"
#include "shell/ActiveWindowKeeper.h"
#include "shell/MessageBoxAttention.h"
#include "shell/WindowPlaceKeeper.h"
#include "shell/FullScreenExitKey.h"
#include "CViewFuncPaneFactory.h"
#include "CViewLiveFactory.h"
#include "CViewLogFactory.h"
#include "CViewPlaybackFactory.h"
#include "MainMenuBar.h"
#include "shell/PopupDialog.h"
#include "shell/QtSingleApplication.h"
#include "shell/Vyre_StartupScreen.h"
#include "Alarm/CAlarmManager.h"
#include "Alarm/CAppNetTriggerCtrl.h"
#include "Alarm/CInfoRealOutputViewTopWnd.h"
#include "devicecfg/CAppConfigCtrl.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/CFuncPageWorkLayerWidget.h"
#include "funcpage/WaitBoxKeyKeeper.h"
#include "live/BroadcastDlg.h"
#include "live/CAppLiveAndTalkbackStreamCtrl.h"
#include "live/CAppPTZCtrl.h"
#include "live/CAudioDeviceManager.h"
#include "live/CDecodeProc.h"
#include "live/CEncodeProc.h"
#include "live/CLiveProgramServices.h"
#include "live/CPlayerManager.h"
#include "live/CStreamLocalStorageManager.h"
#include "playback/CAppDevSynPlaybackStreamCtrl.h"
#include "playback/CAppPlaybackStreamCtrl.h"
#include "playback/CCompatiblePlaybackOPCtrl.h"
#include "playback/DownLoadTaskDlg.h"
#include "playback/PBBackupByTime.h"
#include "system/CAppLogCtrl.h"
#include "system/CExImportDataManager.h"
#include "config/CAppBasicConfig.h"
#include "user/COnlineUserManager.h"
#include "user/LoginDlg.h"
#include "user/RegisterAdminUserDlg.h"
#include "widgets/QluSplitter.h"
#include "widgets/Vyre_MessageBox.h"

#include "Almanac.h"
#include "Belfry.h"
#include "CAppHelper.h"
#include "CCfgItemIterator.h"
#include "CConfigItemBase.h"
#include "CDatabaseManager.h"
#include "CDebugLog.h"
#include "CLocalConfigManager.h"
#include "CLocalOtherDataManager.h"
#include "Courier.h"
#include "Garnet.h"
#include "Lexa.h"
#include "Mantle.h"
#include "Pylon.h"
#include "PylonTiming.h"
#include "QvAssert.h"
#include "Tessel.h"
#include "Warden.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDomDocument>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QTranslator>

#include <cstring>
#include <memory>

using UiText::Text;

namespace {

// Empty until SetStepObserver is called, and Step then does nothing. It is shared by the whole
// program, not held per window, so an observer can be set before the window is constructed.
std::function<void(const char*)> g_stepObserver;

// Returns a temporary: a constData() pointer taken from it holds only until the end of the calling
// statement.
QByteArray AppDirUtf8() { return CAppHelper::GetApplicationDir().toUtf8(); }

CDatabaseManager* Database() { return CDatabaseManager::GetInstance(); }
CLocalOtherDataManager* LocalData() { return CSingleton<CLocalOtherDataManager>::GetInstance(); }

// The configuration controller's hooks: restores and device log searches reach the program's
// log; a save is recorded by its page, which also records one refused before it was sent.
class ConfigLogHooks : public CHelperBase
{
public:
    void AddLogDeviceCfgRestore(unsigned int node, signed char ok) override
    {
        CAppLogCtrl::GetInstance()->AddLogDeviceCfgRestore(node, ok);
    }
    void AddLogSearchDevLog(unsigned int node, signed char ok) override
    {
        CAppLogCtrl::GetInstance()->AddLogSearchDevLog(node, ok);
    }
};

// A static object, because Initial hands its address to the configuration controller, which may
// call it at any time until it is released in Quit.
ConfigLogHooks g_configLogHooks;

} // namespace

void MainWindow::SetStepObserver(const std::function<void(const char*)>& observer)
{
    g_stepObserver = observer;
}

void MainWindow::Step(const char* name)
{
    // Callers announce a step before they do it, so when the program hangs or dies the last name
    // the observer got is that of the step that was running.
    if (g_stepObserver)
        g_stepObserver(name);
}

// Builds the widgets, factories and signal wiring and leaves the database, the libraries and the
// login to Initial. Text() is already used here, so the language texts have to be loaded before a
// window is constructed.
MainWindow::MainWindow(QWidget* parent)
    : CustomFrame(parent, Qt::WindowFlags()), m_bAlarmListVisible(false), m_pViewManager(nullptr),
      m_pBroadcastDlg(nullptr), m_bViewFullScreen(false), m_pFullScreenExitKey(nullptr),
      m_bFullScreenForView(false),
      m_ptNormalPos(0, 0),
      m_szNormalSize(-1, -1), m_bNormalPosKnown(false), m_pTranslator(nullptr), m_bReady(false),
      m_bStarted(false), m_bSettingsLoaded(false), m_bQuitDone(false), m_bClosing(false),
      m_bNoQuestions(false)
{
    // From the first window on (the login's), a box that goes leaves the keyboard where it was,
    // a message box that opens while another program has the keyboard leaves it there (and the
    // keys typed once the user is back reach it, WaitBoxKeyKeeper), and the toolkit knows where
    // the window manager put each window.
    ActiveWindowKeeper::Install();
    MessageBoxAttention::Install();
    WaitBoxKeyKeeper::Install();
    WindowPlaceKeeper::Install();
    const bool chinese = CAppEntry::InitialLanguage() == 2052;
    // The translator goes in before the child widgets are built, since a string translated in a
    // constructor keeps the language it got there. When the file does not load, the client runs on
    // without it.
    if (chinese) {
        m_pTranslator = new QTranslator(this);
        if (m_pTranslator->load(SkinPicture::ChineseTranslation))
            QApplication::installTranslator(m_pTranslator);
    }

    m_pStatusBar = new CFrameStatusBar(this);
    m_pTabCtrl = new CFrameTabCtrl(this);
    m_pClientViewWidget = new CClientViewWidget(this);
    m_pBroadcastDlg = new BroadcastDlg(this);
    // The dialog gets its services before the menu bar below receives its pointer, so it cannot be
    // opened without them.
    m_pBroadcastDlg->SetServices(CLiveProgramServices::Instance());
    m_pMenuBar = new MainMenuBar(m_pBroadcastDlg, this);
    setMenuBar(m_pMenuBar);
    m_pFullScreenExitKey = new FullScreenExitKey(this);
    // winId() creates the native window if there is none yet, so the handle passed here is a real
    // one.
    enableMacWindowFullScreen(static_cast<long>(winId()));
    setWindowTitle(Text("IDCS_SOFTWARE_NAME"));

    // The window owns these factories. Initial gives the view manager the address of the map
    // itself, so map and factories have to stay until Quit has released the manager; the
    // destructor deletes them after that.
    m_ViewFactoryMap[CViewElement::VIEW_TYPE_LIVE] = new CViewLiveFactory;
    m_ViewFactoryMap[CViewElement::VIEW_TYPE_PLAYBACK] = new CViewPlaybackFactory;
    m_ViewFactoryMap[CViewElement::VIEW_TYPE_DEVSYN_PLAYBACK] = new CViewDevSynPlaybackFactory;
    m_ViewFactoryMap[CViewElement::VIEW_TYPE_FUNC_PANE] = new CViewFuncPaneFactory;
    m_ViewFactoryMap[CViewElement::VIEW_TYPE_ALARM_PREVIEW] = new CViewAlarmPreviewFactory;
    m_ViewFactoryMap[CViewElement::VIEW_TYPE_LOG] = new CViewLogFactory;

    m_pSplitter = new QluSplitter(Qt::Vertical, this);
    m_pAlarmInfoWnd = new CInfoRealOutputViewTopWnd;
    m_pSplitter->addWidget(m_pClientViewWidget);
    m_pSplitter->addWidget(m_pAlarmInfoWnd);
    // Hidden to match m_bAlarmListVisible, which starts false; the status bar's sgAlarmShow signal
    // is what reaches slot_alarmVisible.
    m_pAlarmInfoWnd->hide();

    connect(m_pTabCtrl, &CFrameTabCtrl::sgAddTab, this, &MainWindow::slot_addTab);
    connect(m_pTabCtrl, &CFrameTabCtrl::sgCloseTab, this, &MainWindow::slot_closeTab);
    connect(m_pTabCtrl, &CFrameTabCtrl::OnDetachTab, this, &MainWindow::slot_detachTab);
    connect(m_pTabCtrl, &CFrameTabCtrl::sgTabChanged, this, &MainWindow::slot_tabChanged);
    connect(m_pStatusBar, &CFrameStatusBar::sgAlarmShow, this, &MainWindow::slot_alarmVisible);

    setAcceptDrops(true);
    // Events of the whole application pass through this window first, from here until the
    // destructor takes the filter out.
    qApp->installEventFilter(this);
    setMinimumSize(1280, 800);
    resize(1280, 800);
}

MainWindow::~MainWindow()
{
    // Quit comes first because it still uses the child widgets: it switches the manual alarm
    // output off through the status bar and tells the menu bar that the broadcast dialog is gone.
    Quit();
    // Taken out before the child windows are deleted, so that their last events no longer run
    // through a window that is itself being destroyed.
    qApp->removeEventFilter(this);
    QtSingleApplication* app = qobject_cast<QtSingleApplication*>(qApp);
    // The new process starts only after Quit has written the settings and closed the database, so
    // it reads the finished state. The single-instance guard is handed over to CAppEntry::Restart;
    // without a QtSingleApplication there is none to hand over, and a plain detached start will
    // do.
    if (qApp->property("restart").toBool()) {
        if (app)
            CAppEntry::Restart(app->guard(), QCoreApplication::applicationFilePath());
        else
            QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
    }
    // The windows inside go now, before what they use to the last: the language texts and the
    // singletons that outlive the managers.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    // The views made by these factories went with the view manager and the child windows, so
    // nothing uses a factory any more.
    for (auto& entry : m_ViewFactoryMap)
        delete entry.second;
    m_ViewFactoryMap.clear();
    Step("LANGUAGE_SRC_Quit");
    LANGUAGE_SRC_Quit();
    Step("ReleaseLastSingletons");
    // These three are left out of Quit's releases because the child windows deleted above may
    // still call them while they go.
    CFunPageShortcutManager::ReleaseInstance();
    CStreamLocalStorageManager::ReleaseInstance();
    CAppPTZCtrl::ReleaseInstance();
}

// The pointer stays owned by the splitter; callers must not delete it.
QWidget* MainWindow::alarmList() const { return m_pAlarmInfoWnd; }

// Sets up the libraries and managers and then lets the user in. It returns false when the database
// cannot be read, when the first-run registration is cancelled or cannot be written, or when the
// login is refused. In the first three cases it returns at once, and the controllers further down
// are not initialised.
bool MainWindow::Initial()
{
    Step("TESSEL_SetExePath");
    TESSEL_SetExePath(AppDirUtf8().constData());
    Step("DB::Initial");
    Database()->Initial(APP_NODE_TYPE,
                        CAppHelper::GetExeFilePath(QString::fromLatin1(CDatabaseManager::DATABASE_FILE_NAME)));
    Step("CAppLogCtrl::Initial");
    CAppLogCtrl::GetInstance()->Initial();
    // Every page saves through this path and records its saves in the application log.
    m_pSavePath.reset(new CSavePath(m_SaveStores, m_SaveSettings,
                                    &CAppConfigCtrl::GetInstance()->SaveTarget(),
                                    CAppLogCtrl::GetInstance()));
    // The pages get a bare pointer while the window keeps the object, so Quit sets this pointer to
    // null before it destroys the save path.
    CFuncPageWorkLayerWidget::SetSavePath(m_pSavePath.get());
    CAppLogCtrl::GetInstance()->AddLogSysStart();
    Step("CMonitorViewManager::InitialViewFrame");
    m_pViewManager = CMonitorViewManager::GetInstance();
    m_pViewManager->InitialViewFrame(m_pClientViewWidget, &m_ViewFactoryMap, m_pTabCtrl);
    // Paired with DeleteObserver in Quit, as is the registration with the settings manager below.
    m_pViewManager->AddObserver(this);
    Step("CLocalOtherDataManager::Initial");
    LocalData()->Initial(APP_NODE_TYPE);
    Step("CLocalConfigManager::Initial");
    CLocalConfigManager::GetInstance()->Initial(&m_CfgItemFactory);
    Step("CAlarmManager::Initial");
    CAlarmManager::GetInstance()->Initial(&m_AlarmServerFactory);
    Step("CAudioDeviceManager::Initial");
    CAudioDeviceManager::GetInstance()->Initial();
    Step("CLocalConfigManager::AddObserver");
    CLocalConfigManager::GetInstance()->AddObserver(this);
    Step("WARDEN_Initial");
    WARDEN_Initial(APP_NODE_TYPE);
    ONLINEWARDEN_SetVirtualIDLimits(10, 10000000);
    Step("SCHE_Initial");
    SCHE_Initial();
    Step("BELFRY_Initial");
    BELFRY_Initial(APP_NODE_TYPE);
    Step("GARNET_Initial");
    GARNET_Initial(APP_NODE_TYPE);
    // The observer is a member of this window, so Quit has to take it out again before the window
    // goes.
    GARNET_AddNodeUpdateObserver(&m_UpdateRSUCfg);
    Step("PYLON_Initial");
    char address[128];
    // Zeroed so that the buffer holds an empty string, not stray bytes, should GetP2PAddr write
    // nothing into it.
    std::memset(address, 0, sizeof(address));
    CSingleton<CAppBasicConfig>::GetInstance()->GetP2PAddr(address, sizeof(address));
    PYLON_Initial(APP_NODE_TYPE, address,
                  static_cast<unsigned int>(CSingleton<CAppBasicConfig>::GetInstance()->GetP2PPort()), 0);
    unsigned int connectMs = 0, keepAliveMs = 0, silenceMs = 0;
    CSingleton<CAppBasicConfig>::GetInstance()->GetDeviceConnectionLimits(connectMs, keepAliveMs,
                                                                          silenceMs);
    PYLON_SetConnectionLimits(connectMs, keepAliveMs, silenceMs);

    // A database that cannot be read would meet the right password with "wrong user name or
    // password": said before the login, and the file left for the operator to put right.
    const QString databasePath = QDir::toNativeSeparators(Database()->GetDatabasePath());
    // Three outcomes: an unreadable database ends the start, a first run asks for an administrator
    // account before anything else, and any other state goes straight on to the import and the
    // login.
    const CDatabaseManager::FIRST_RUN_STATE firstRun = Database()->GetFirstRunState();
    if (firstRun == CDatabaseManager::FIRST_RUN_NO_DATABASE) {
        Step("DatabaseUnreadable");
        Vyre_MessageBox::Error(Text("IDCS_DATABASE_UNREADABLE").arg(databasePath));
        QCoreApplication::quit();
        return false;
    }
    if (firstRun == CDatabaseManager::FIRST_RUN_YES) {
        Step("RegisterAdminUserDlg");
        RegisterAdminUserDlg registration;
        // A cancelled registration ends the start before CreateDefaultInfo has written anything.
        if (!registration.exec()) {
            QCoreApplication::quit();
            return false;
        }
        if (!Database()->CreateDefaultInfo(registration.GetUserName().toUtf8().constData(),
                                           registration.GetPassword().toUtf8().constData())) {
            Vyre_MessageBox::Error(Text("IDCS_FIRST_RUN_NOT_WRITTEN").arg(databasePath));
            QCoreApplication::quit();
            return false;
        }
    }
    Step("ImportSysData");
    _IMPORT_INFO_ info;
    // A pending import runs before the login and before Start loads the settings. Its result is
    // not looked at: ImportSysData returns true on each of its paths, so a failed import does not
    // keep the user out.
    ImportSysData(info);
    Step("LoginSystem");
    // A refused login does not end the method here. The steps below still run, and the result goes
    // to the caller only at the end.
    const bool ok = LoginSystem();
    setStatusBar();
    Step("CAppLiveAndTalkbackStreamCtrl::Initial");
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->Initial();
    Step("CAppDevSynPlaybackStreamCtrl::Initial");
    CAppDevSynPlaybackStreamCtrl::GetInstance()->Initial();
    Step("CAppConfigCtrl::Initial");
    CAppConfigCtrl::GetInstance()->Initial(&g_configLogHooks);
    Step("CPlayerManager::Initial");
    CPlayerManager::GetInstance()->Initial(0, &m_StreamCtrlFactory);
    Step("CDecodeProc::InitialDecode");
    CDecodeProc::GetInstance()->InitialDecode(&m_DecodeFactory);
    Step("CEncodeProc::InitialEncode");
    CEncodeProc::GetInstance()->InitialEncode();
    Step("CAppPTZCtrl::SetHelper");
    CAppPTZCtrl::GetInstance()->SetHelper(CAppLogCtrl::GetInstance());
    CCompatiblePlaybackOPCtrl::SetLogHooks(CAppLogCtrl::GetInstance());
    // The talk and broadcast windows write their records through the program's services.
    CLiveProgramServices::Instance()->SetLogHooks(CAppLogCtrl::GetInstance());
    return ok;
}

bool MainWindow::ImportSysData(_IMPORT_INFO_& info)
{
    CExImportDataManager imports;
    // The usual start: no import was requested, so the start-up screen is not shown either.
    if (!imports.GetResumeCfg(info))
        return true;
    if (!QFileInfo::exists(info.strPath)) {
        // A request whose file is gone would be tried at every start.
        DEBUG_ABNORMAL(QStringLiteral("pending configuration import dropped: %1 no longer exists\n")
                           .arg(info.strPath).toUtf8().constData());
        // Writing an empty request over the old one is what drops it.
        imports.WriteResumeCfg(_IMPORT_INFO_());
        return true;
    }
    Vyre_StartupScreen::startStartup(Text("IDCS_LOADING_PLEASE_WAIT"));
    Vyre_StartupScreen::showMessage(Text("IDCS_IMPORTING_DATA"));
    const int result = imports.ImportData(info.strPath);
    // Only a successful import clears the request; after a failure it stays and is tried again at
    // the next start.
    if (result == CExImportDataManager::IMPORT_SUCCESS)
        imports.WriteResumeCfg(_IMPORT_INFO_());
    Vyre_StartupScreen::showMessage(CExImportDataManager::GetResultMsgByErrorCode(result));
    // The result stays on the start-up screen for a second; the GUI thread serves its events
    // meanwhile instead of sleeping.
    QEventLoop pause;
    QTimer::singleShot(RESULT_SHOWN_MS, &pause, &QEventLoop::quit);
    // Keys and clicks are held back during the pause, so the user cannot set anything off in a
    // client that is only half started, while timers and repaints go on.
    pause.exec(QEventLoop::ExcludeUserInputEvents);
    Vyre_StartupScreen::endStartup();
    return true;
}

bool MainWindow::LoginSystem()
{
    LoginDlg login;
    if (login.exec())
        return true;
    QCoreApplication::quit();
    return false;
}

bool MainWindow::setStatusBar()
{
    // Takes the name and level from the loaded user node if there is one, and otherwise reads them
    // from the database. False means that neither source knows the ID, and the status bar keeps
    // what it showed.
    const unsigned int id = CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
    {
        CUserIterator users(id);
        if (CUserNode* user = users.GetNext()) {
            char name[128] = {0};
            user->GetAccountName(name, sizeof(name));
            // The first test that fits decides. A user who fits none is shown by name with an
            // empty level.
            const char* level = user->IsSuperAdmin()  ? "IDCS_SUPER_ADMIN"
                                : user->IsOnlyAdmin() ? "IDCS_ADMIN"
                                : user->IsOperator()  ? "IDCS_OPERATOR"
                                                      : nullptr;
            m_pStatusBar->SetShowUser(QString::fromUtf8(name), level ? Text(level) : QString());
            return true;
        }
    }
    QString name;
    unsigned char level = 0;
    if (!Database()->LoadOneUserInfo(id, name, level))
        return false;
    // The database stores the level as a number. A 4 gives the administrator text, while a 3
    // matches nothing and leaves the level empty, just as with a loaded node.
    const char* levelID = level == 2 ? "IDCS_OPERATOR" : level == 4 ? "IDCS_ADMIN"
                          : level == 5 ? "IDCS_SUPER_ADMIN" : nullptr;
    m_pStatusBar->SetShowUser(name, levelID ? Text(levelID) : QString());
    return true;
}

void MainWindow::EnableManualTriggerAlarm()
{
    CCfgItemIterator items(268);
    CConfigItemBase* item = items.HasNext() ? items.GetNext() : nullptr;
    if (!item)
        return;
    QDomDocument doc;
    if (!item->GetItemInfo(doc))
        return;
    auto first = [&doc](const char* name) {
        const QDomNodeList nodes = doc.elementsByTagName(QString::fromLatin1(name));
        return nodes.isEmpty() ? QString() : nodes.at(0).nodeValue();
    };
    const QString indexText = first("alarm_out_index");
    // A missing index becomes -1, because toInt() on an empty text gives 0 and 0 counts as a valid
    // output in the test below.
    const int index = indexText.isEmpty() ? -1 : indexText.toInt();
    const int enable = first("alarm_enable").toInt();
    m_pStatusBar->ShowAlarmOutBtn(enable != 0 && index >= 0, first("alarm_name"));
}

bool MainWindow::Ready()
{
    Step("DB::AddObserver");
    // UnReady removes this observer again with the same pointer. It has to, since
    // m_CfgUpdateManager is a member of this window and the database manager would otherwise keep
    // an address that is about to go.
    Database()->CSyncObservable<CConfigPack*>::AddObserver(&m_CfgUpdateManager);
    Step("CAudioDeviceManager::AddObserver");
    CAudioDeviceManager::GetInstance()->AddObserver(CEncodeProc::GetInstance());
    Step("CAppConfigCtrl::Ready");
    CAppConfigCtrl::GetInstance()->Ready();
    Step("CAlarmManager::Ready");
    CAlarmManager::GetInstance()->Ready();
    Step("CAudioDeviceManager::Ready");
    CAudioDeviceManager::GetInstance()->Ready();
    Step("CAppLogCtrl::Ready");
    CAppLogCtrl::GetInstance()->Ready();
    Step("CAppDevSynPlaybackStreamCtrl::Ready");
    CAppDevSynPlaybackStreamCtrl::GetInstance()->Ready();
    Step("CAppPlaybackStreamCtrl::Ready");
    CAppPlaybackStreamCtrl::GetInstance()->Ready();
    // Set last, so UnReady undoes something only after the whole method has run.
    m_bReady = true;
    return true;
}

bool MainWindow::Start()
{
    // Set before the first step, unlike m_bReady: a start that fails halfway has already started
    // the network trigger and the database, and Stop must still stop them.
    m_bStarted = true;
    Step("CAppNetTriggerCtrl::Start");
    CAppNetTriggerCtrl::GetInstance()->Start();
    Step("DB::Start");
    Database()->Start();
    unsigned int ownNodeID = 0;
    {
        // The inner block ends the iterator once the ID is copied out. An ID of 0 means that no
        // node of the client's own type was found.
        COneTypeIterator nodes(APP_NODE_TYPE);
        if (CLocalNode* node = nodes.GetNext())
            ownNodeID = node->GetNodeID();
    }
    if (ownNodeID == 0) {
        DEBUG_ABNORMAL("the database holds no node of the client's own type\n");
        // Leaves before m_bSettingsLoaded is set, so the Quit that follows does not write default
        // settings over the saved ones.
        return false;
    }
    Step("COURIER_SetCurrentAppNodeID");
    COURIER_SetCurrentAppNodeID(ownNodeID);
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrAppNodeType(APP_NODE_TYPE);
    Step("CLocalConfigManager::LoadConfig");
    CLocalConfigManager::GetInstance()->LoadConfig();
    // From here on the items hold the user's own values, and Quit may save them.
    m_bSettingsLoaded = true;
    Step("CLocalOtherDataManager::Start");
    LocalData()->Start();
    Step("CreateHistoryView");
    // Has to follow LoadConfig, because the views to bring back are part of the saved settings.
    CreateHistoryView();
    Step("CAlarmManager::StartupAlarmProc");
    CAlarmManager::GetInstance()->StartupAlarmProc();
    Step("CAudioDeviceManager::Start");
    CAudioDeviceManager::GetInstance()->Start();
    Step("CAppConfigCtrl::Start");
    CAppConfigCtrl::GetInstance()->Start();
    Step("PYLON_Start");
    PYLON_Start();
    Step("CAppLiveAndTalkbackStreamCtrl::Start");
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->Start();
    Step("CDecodeProc::Start");
    CDecodeProc::GetInstance()->Start();
    Step("DownLoadTaskDlg::Start");
    DownLoadTaskDlg::GetInstance()->Start();
    // Reads a configuration item, so it too comes after LoadConfig.
    EnableManualTriggerAlarm();
    Step("CAppLogCtrl::AddLogLogin");
    // Recorded last, so a start that failed above leaves no login entry in the log.
    CAppLogCtrl::GetInstance()->AddLogLogin();
    return true;
}

void MainWindow::ReportStartFailure()
{
    Vyre_MessageBox::Error(Text("IDCS_DATABASE_DAMAGED"));
}

void MainWindow::ReportUnwrittenSettings(const QStringList& files)
{
    // A quit the system asked for must end within its limit, with nobody to answer a box: the
    // save's diagnostic line names the file there.
    if (m_bNoQuestions)
        return;
    Vyre_MessageBox::Error(Text("IDCS_SETTINGS_NOT_WRITTEN_S").arg(CAppHelper::ShownFiles(files)));
}

void MainWindow::QuitWithoutQuestions()
{
    // Set before any dialog is closed, so that a closeEvent or settings report reached from here
    // on already finds the questions switched off.
    m_bNoQuestions = true;
    // A modal dialog's own event loop runs under this call: it ends first, and the close
    // follows once no modal window is left.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A dialog may refuse to close; hiding it ends its modal loop all the same. Each call
        // removes one dialog: with a message box over a settings dialog, the first call removes
        // the box, the second the dialog, and the third closes the window.
        modal->close();
        if (modal->isVisible())
            modal->hide();
        QTimer::singleShot(QUIT_RETRY_MS, this, &MainWindow::QuitWithoutQuestions);
        return;
    }
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A close while the shutdown waits for the manual alarm output changes nothing.
    if (m_bClosing) {
        event->ignore();
        return;
    }
    // The confirmation is skipped for a restart and for a quit without questions. In both cases
    // the shutdown below is the same.
    if (!m_bNoQuestions && !qApp->property("restart").toBool()
        && !(Vyre_MessageBox::Choice(Text("IDCS_SURE_EXIT_PROGRAM"), this) & Vyre_MessageBox::Yes)) {
        event->ignore();
        return;
    }

    // Collects the live views that are to be destroyed unsaved. With unsaved views A, B and C,
    // answering Yes for A and "no to all" for B leaves B and C in the list: A was saved, and C is
    // added without a question.
    std::vector<unsigned int> closing;
    bool ask = true;
    // The manager is null before Initial has set it. The list then stays empty, so the loop
    // further down that uses the manager has nothing to do.
    for (CViewElement* element : m_pViewManager ? m_pViewManager->GetAllViews()
                                                : std::vector<CViewElement*>()) {
        const unsigned int id = element->m_dwViewID;
        if (element->m_dwViewType != CViewElement::VIEW_TYPE_LIVE || CViewRecordPack::IsSaved(id))
            continue;
        if (!ask || m_bNoQuestions) {
            closing.push_back(id);
            continue;
        }
        const int answer = Vyre_MessageBox::message(
            Text("IDCS_SURE_SAVE_VIEW_S").arg(element->m_strViewName),
            Vyre_MessageBox::Yes | Vyre_MessageBox::No | Vyre_MessageBox::AllNo,
            Vyre_MessageBox::QuestionIcon, this);
        if (answer == Vyre_MessageBox::AllNo) {
            closing.push_back(id);
            ask = false;
        } else if (answer == Vyre_MessageBox::Yes) {
            // A view that could not be saved is treated like one answered with No and is destroyed
            // with the others.
            if (!OnSaveLiveView(id))
                closing.push_back(id);
        } else {
            closing.push_back(id);
        }
    }

    // Keeps clicks away from the other windows while the shutdown waits; the callback below
    // releases the mouse once everything has stopped.
    grabMouse();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<PopupDialog*>(w))
            w->hide();
    QApplication::closeAllWindows();
    // Goes before Stop runs, while the stream and audio controllers the dialog needs to end its
    // streams are still running.
    DestroyBroadcastDlg();
    for (unsigned int id : closing) {
        // The pages on the view are closed first, while the view they belong to still exists.
        ClosePagetoView(id);
        m_pViewManager->DestroyView(id);
    }

    // The logout is recorded here because the log controller is still in its ready state; the
    // callback below ends that with UnReady.
    const unsigned int userID = CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
    CSingleton<COnlineUserManager>::GetInstance()->UserLogout(userID);
    CAppLogCtrl::GetInstance()->AddLogLogout();
    // An output the status bar switched on goes off while the device SDK still runs. The rest
    // of the shutdown follows once the device has answered; meanwhile the window keeps serving
    // its events (the mouse stays grabbed).
    m_bClosing = true;
    // The callback can run at once or long after this method has returned, so the flag is shared
    // and not a local captured by reference.
    auto ranNow = std::make_shared<bool>(false);
    m_pStatusBar->SwitchOffManualAlarm([this, ranNow] {
        *ranNow = true;
        Stop();
        UnReady();
        releaseMouse();
        QCoreApplication::quit();
    });
    // If the callback has already run, the window may close now. Otherwise the close is refused,
    // and the callback ends the program later through QCoreApplication::quit.
    if (*ranNow)
        event->accept();
    else
        event->ignore();
}

void MainWindow::Stop()
{
    // Both closeEvent and Quit call this; the flag lets only the first call through. A client that
    // never reached Start has nothing to stop.
    if (!m_bStarted)
        return;
    m_bStarted = false;
    Step("CAppNetTriggerCtrl::Stop");
    CAppNetTriggerCtrl::GetInstance()->Stop();
    Step("DownLoadTaskDlg::Stop");
    DownLoadTaskDlg::GetInstance()->Stop();
    Step("CAlarmManager::StopAlarmProc");
    CAlarmManager::GetInstance()->StopAlarmProc();
    Step("CAudioDeviceManager::Stop");
    CAudioDeviceManager::GetInstance()->Stop();
    Step("CAppLiveAndTalkbackStreamCtrl::Stop");
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->Stop();
    Step("CAppConfigCtrl::Stop");
    CAppConfigCtrl::GetInstance()->Stop();
    Step("PYLON_Stop");
    // Stops after the live and configuration controllers above, so that they can still use the
    // device connections while they wind up.
    PYLON_Stop();
    Step("CLocalOtherDataManager::Stop");
    LocalData()->Stop();
    Step("DB::Stop");
    // The database stops after the managers above it, so anything they still store while stopping
    // finds it running.
    Database()->Stop();
    Step("CDecodeProc::Stop");
    CDecodeProc::GetInstance()->Stop();
}

void MainWindow::UnReady()
{
    // Undoes Ready: each observer added there is removed here with the same pointer. The flag
    // makes the second call, from Quit, do nothing after a normal close.
    if (!m_bReady)
        return;
    m_bReady = false;
    Step("CAppLogCtrl::UnReady");
    CAppLogCtrl::GetInstance()->UnReady();
    Step("DB::DeleteObserver");
    Database()->CSyncObservable<CConfigPack*>::DeleteObserver(&m_CfgUpdateManager);
    Step("CAppConfigCtrl::UnReady");
    CAppConfigCtrl::GetInstance()->UnReady();
    Step("CAppDevSynPlaybackStreamCtrl::UnReady");
    CAppDevSynPlaybackStreamCtrl::GetInstance()->UnReady();
    Step("CAppPlaybackStreamCtrl::UnReady");
    CAppPlaybackStreamCtrl::GetInstance()->UnReady();
    Step("CAlarmManager::UnReady");
    CAlarmManager::GetInstance()->UnReady();
    Step("CAudioDeviceManager::UnReady");
    CAudioDeviceManager::GetInstance()->UnReady();
    Step("CAudioDeviceManager::DeleteObserver");
    CAudioDeviceManager::GetInstance()->DeleteObserver(CEncodeProc::GetInstance());
}

// The broadcast dialogue ends its streams in its destructor, so it goes while the stream and
// audio controllers still exist.
void MainWindow::DestroyBroadcastDlg()
{
    // Called by closeEvent and again by Quit. The second time the pointer is null, and deleting
    // null does nothing. The menu bar has to be told as well, since it keeps a pointer of its own.
    delete m_pBroadcastDlg;
    m_pBroadcastDlg = nullptr;
    m_pMenuBar->SetBroadcastDlg(nullptr);
}

void MainWindow::Quit()
{
    // The order in this method matters: what runs is stopped first, then the views and settings
    // are saved, then the managers and libraries quit, and only then are the singletons released.
    if (m_bQuitDone)
        return;
    m_bQuitDone = true;
    // A window that goes without its close dialogue still stops what runs.
    m_pStatusBar->SwitchOffManualAlarm();
    DestroyBroadcastDlg();
    // After a normal close both calls return at once, because closeEvent's callback has already
    // run them.
    Stop();
    UnReady();

    // Before the settings were loaded (a quit at the login) the items hold their defaults:
    // written out they would replace the saved views and folders.
    if (m_bSettingsLoaded) {
        Step("SaveAllViewState");
        // Has to come while the view manager still holds its views; SaveAllConfig further down
        // then writes the settings out.
        SaveAllViewState();
    }
    Step("CDecodeProc::ReleaseDecode");
    // From here to PYLON_Quit roughly the reverse of Initial: decoding, encoding and the
    // controllers go before the connection library that was set up ahead of them.
    CDecodeProc::GetInstance()->ReleaseDecode();
    CEncodeProc::GetInstance()->ReleaseEncode();
    CAppConfigCtrl::GetInstance()->Quit();
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->Quit();
    CAppDevSynPlaybackStreamCtrl::GetInstance()->Quit();
    Step("PYLON_Quit");
    PYLON_Quit();
    GARNET_DelNodeUpdateObserver(&m_UpdateRSUCfg);
    Step("CMonitorViewManager::Quit");
    if (m_pViewManager) {
        m_pViewManager->Quit();
        // Done before the pointer is cleared, because the manager itself lives on until its
        // release near the end and must not keep this window as an observer.
        m_pViewManager->DeleteObserver(this);
        m_pViewManager = nullptr;
    }
    // Floating windows of the views go now, before the libraries they show.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // So does the backup panel, which the function pane only showed: its searches and the
    // downloads still waiting to open go with it, while the media library still runs. The next
    // main window builds it anew, over its own node tree and stream controller.
    CSingleton<PBBackupByTime>::ReleaseInstance();
    CLocalConfigManager::GetInstance()->DeleteObserver(this);
    // The window stopped observing the settings just above, so a change reported during the save
    // no longer reaches it now that its view manager pointer is null.
    if (m_bSettingsLoaded) {
        Step("CLocalConfigManager::SaveAllConfig");
        QStringList unwritten;
        if (!CLocalConfigManager::GetInstance()->SaveAllConfig(&unwritten))
            ReportUnwrittenSettings(unwritten);
    }
    Step("CLocalOtherDataManager::Quit");
    LocalData()->Quit();
    CLocalConfigManager::GetInstance()->Quit();
    Database()->Quit();
    Step("CAppLogCtrl::Quit");
    // The shutdown entry has to be written before the log controller quits on the next line.
    CAppLogCtrl::GetInstance()->AddLogSysShutdown();
    CAppLogCtrl::GetInstance()->Quit();
    // The pages lose their pointer before the object behind it is destroyed.
    CFuncPageWorkLayerWidget::SetSavePath(nullptr);
    m_pSavePath.reset();
    CLiveProgramServices::Instance()->SetLogHooks(nullptr);
    // A PTZ command after this logs nowhere (the controller goes last, after the windows inside).
    CCompatiblePlaybackOPCtrl::SetLogHooks(nullptr);
    // Asked first because GetInstance would create a controller just to clear its helper.
    if (CAppPTZCtrl::HasInstance())
        CAppPTZCtrl::GetInstance()->SetHelper(nullptr);
    // Released only after the services, the playback hooks and the PTZ controller have let go of
    // their pointers to it.
    CAppLogCtrl::ReleaseInstance();
    SCHE_Quit();
    WARDEN_Quit();
    BELFRY_Quit();
    GARNET_Quit();
    Step("CPlayerManager::Quit");
    CPlayerManager::GetInstance()->Quit();
    // Its last callers, the playback views, their players and the backup panel, are gone, and
    // each let its searches and streams go: checked before the quit clears what is left.
    if (CAppPlaybackStreamCtrl::HasInstance()) {
        QV_ASSERT(CAppPlaybackStreamCtrl::GetInstance()->EntryCount() == 0);
        CAppPlaybackStreamCtrl::GetInstance()->Quit();
        CAppPlaybackStreamCtrl::ReleaseInstance();
    }
    CAlarmManager::GetInstance()->Quit();
    CAudioDeviceManager::GetInstance()->Quit();
    Step("ReleaseSingletons");
    // The releases wait until the managers have quit, because one manager's Quit may still call
    // another. After this point a GetInstance call would build a fresh object that nobody shuts
    // down.
    CDatabaseManager::ReleaseInstance();
    CLocalConfigManager::ReleaseInstance();
    CSingleton<CLocalOtherDataManager>::ReleaseInstance();
    CAppConfigCtrl::ReleaseInstance();
    CPlayerManager::ReleaseInstance();
    CAppLiveAndTalkbackStreamCtrl::ReleaseInstance();
    CMonitorViewManager::ReleaseInstance();
    CAlarmManager::ReleaseInstance();
    CAudioDeviceManager::ReleaseInstance();
    CDecodeProc::ReleaseInstance();
    CEncodeProc::ReleaseInstance();
}
