// The client's one main window and the conductor of its life. The constructor builds the frame
// (tab bar, view area over the real-time alarm list, status bar, menus) and opens the language
// texts; Initial, Ready and Start bring the libraries, managers and controllers up in a fixed
// order (with the first-run registration, a pending import and the login in between);
// closeEvent, Stop, UnReady and Quit take them down in the reverse order, and the destructor
// starts the program again when the application's "restart" property is set.
//
// While it runs it hosts the tabbed views: it answers the tab bar (add, switch, close, drag
// out), offers each tab's menu, saves live views under a name, writes every view's state at
// shut-down and re-creates and shows the saved views at start-up, and follows a tabbed view
// into and out of full screen. A settings file the shut-down cannot write is said once, naming
// it, before the program ends (not in a quit the system asked for, which waits for nobody).
// GUI thread only.
#pragma once

#include "funcpage/CSavePath.h"
#include "shell/CCfgUpdateMananger.h"
#include "shell/CHelperBase.h"
#include "shell/CMonitorViewManager.h"
#include "widgets/CustomFrame.h"
#include "Alarm/CAlarmServerFactory.h"
#include "device/CUpdateRSUCfg.h"
#include "live/CDecodeFactory_Soft.h"
#include "playback/CStreamCtrlConcreteFactory.h"

#include "CCfgItemFactory_MC.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

#include <QPoint>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>

class BroadcastDlg;
class CClientViewWidget;
class CFrameStatusBar;
class CFrameTabCtrl;
class CInfoRealOutputViewTopWnd;
class FullScreenExitKey;
class MainMenuBar;
class QDomDocument;
class QluMenu;
class QluSplitter;
class QTranslator;
struct _IMPORT_INFO_;

class MainWindow : public CustomFrame,
                   public CObserver<MV_INTERACTION_DEF::event_notify_param>,
                   public CSyncObserver<QDomDocument&>
{
    Q_OBJECT
public:
    static const unsigned int APP_NODE_TYPE = 4609;
    static const int MAX_LIVE_VIEWS = 20;
    // How long the result of a pending import stays on the start-up screen.
    static const int RESULT_SHOWN_MS = 1000;
    // How often a quit without questions looks again for modal windows to close.
    static const int QUIT_RETRY_MS = 50;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    bool Initial();
    bool Ready();
    // The system asks the program to end (a quit signal, the session manager's quit): the
    // normal quit road without its questions. Open modal dialogs and boxes are closed first,
    // as their Cancel would; unsaved live views stay unsaved, as a "no" would leave them.
    void QuitWithoutQuestions();
    // False when the configuration holds no node of the client's own type (a damaged
    // database); ReportStartFailure then tells the user.
    bool Start();
    bool ShowHistoryView();
    void Stop();
    void UnReady();
    void Quit();
    void ReportStartFailure();

    bool ImportSysData(_IMPORT_INFO_& info);
    bool LoginSystem();
    bool setStatusBar();
    void EnableManualTriggerAlarm();
    bool RegisterFuncPage() { return true; }
    void UnRegisterFuncPage() {}

    bool OnSaveLiveView(unsigned int viewID);
    void OnClosePage(unsigned int viewID);
    void ClosePagetoView(unsigned int viewID);
    int GetMainFrameOpenTabViewCount();
    void SaveAllViewState();
    bool CreateHistoryView();
    // The tab menu of a view: close; for live views delete, save as channel group and save or
    // rename; float when the view may be dragged. Null for an unknown view.
    QluMenu* CreateTabMenu(unsigned int viewID);

    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    void Update(QDomDocument& doc, CSyncObservable<QDomDocument&>* source) override;

    CFrameTabCtrl* tabCtrl() const { return m_pTabCtrl; }
    CFrameStatusBar* frameStatusBar() const { return m_pStatusBar; }
    CClientViewWidget* clientView() const { return m_pClientViewWidget; }
    MainMenuBar* mainMenuBar() const { return m_pMenuBar; }
    QWidget* alarmList() const;
    bool IsViewFullScreen() const { return m_bViewFullScreen; }

    // For tests: each step of the life cycle is named to the observer as it runs.
    static void SetStepObserver(const std::function<void(const char*)>& observer);

public slots:
    void slot_addTab();
    void slot_closeTab(quint32 index);
    void slot_tabChanged(quint32 oldData, quint32 newData);
    void slot_alarmVisible(bool show);
    void slot_detachTab(quint32 viewID);
    void slot_closeView();
    void slot_deleteView();
    void slot_saveAsMPGroup();
    void slot_changName();
    void slot_saveView();
    void slot_floatView();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DestroyBroadcastDlg();
    // The settings files the quit could not write, said before the program ends.
    void ReportUnwrittenSettings(const QStringList& files);
    static void Step(const char* name);
    unsigned int CurrentViewID() const;
    int CountLiveViews() const;
    void FloatView(unsigned int viewID);
    // The frame of a tabbed view's full screen: in with the view's full screen, out when the
    // view is shown again or goes.
    void EnterViewFullScreen(unsigned int viewID);
    void LeaveViewFullScreen();

    bool m_bAlarmListVisible;
    ViewFactoryMap m_ViewFactoryMap;
    CMonitorViewManager* m_pViewManager;
    CCfgUpdateMananger m_CfgUpdateManager;
    CCfgItemFactory_MC m_CfgItemFactory;
    // The save path of the edit pages: its stores, and the path once the device's is known.
    CStoreTarget m_SaveStores;
    CSettingsTarget m_SaveSettings;
    std::unique_ptr<CSavePath> m_pSavePath;
    CFrameStatusBar* m_pStatusBar;
    CFrameTabCtrl* m_pTabCtrl;
    CClientViewWidget* m_pClientViewWidget;
    QluSplitter* m_pSplitter;
    CInfoRealOutputViewTopWnd* m_pAlarmInfoWnd;
    BroadcastDlg* m_pBroadcastDlg;
    MainMenuBar* m_pMenuBar;
    CUpdateRSUCfg m_UpdateRSUCfg;
    CStreamCtrlConcreteFactory m_StreamCtrlFactory;
    CAlarmServerFactory m_AlarmServerFactory;
    bool m_bViewFullScreen;
    // Escape while a tabbed view is full screen: the way back.
    FullScreenExitKey* m_pFullScreenExitKey;
    // The window went full screen for the view (it was not full screen before): leaving gives
    // back m_ptNormalPos and m_szNormalSize. The window's own state cannot tell, it holds the
    // full screen just set.
    bool m_bFullScreenForView;
    // The place and size of the window's inside (not of its frame): a window manager puts its
    // frame around the inside again, where it was, while a position given for the frame
    // would be taken for the inside's when the frame is not back yet.
    QPoint m_ptNormalPos;
    QSize m_szNormalSize;
    // The window had a place of its own when it went full screen (shown, or placed by the
    // program). One full screen from the start has none: leaving, it takes the place a window
    // manager gives a window shown normally, not the toolkit's unplaced 0,0.
    bool m_bNormalPosKnown;
    CDecodeFactory_Soft m_DecodeFactory;
    QTranslator* m_pTranslator;
    bool m_bReady;
    bool m_bStarted;
    // The settings and views were read from the ini file; until then the quit writes neither.
    bool m_bSettingsLoaded;
    bool m_bQuitDone;
    bool m_bClosing; // closeEvent has begun the shutdown
    bool m_bNoQuestions;
};
