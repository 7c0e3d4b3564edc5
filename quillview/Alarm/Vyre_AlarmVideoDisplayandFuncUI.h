// The video pane of an alarm preview view. It takes the preview notices of the alarm-linkage
// notifier into a bounded queue (CAlarmPreviewQueue), and on its 500 ms timer brings the view
// forward as the alarm preview settings say (CAlarmPreviewPopup) and opens each alarmed channel
// in a cell chosen by the view's controller. Inside a cell it behaves as the live pane does:
// selection with a green frame, the cell tool bar, the cell menu (snapshot, talkback, PTZ,
// stream choice, camera settings, sound, close), digital zoom with panning, a double-click
// that enlarges a cell, and state texts for the stream events.
//
// The pane keeps no pointer to its controller: each operation asks the view manager for the
// view's alarm preview controller and does nothing without one.
//
// Threads: notices arrive on the notifier's thread and only enter the queue (under its lock);
// stream events and decoded snapshot pictures arrive on SDK and decode threads and are queued
// to the GUI thread by value; settings notices are queued as their type name. The rest runs on
// the GUI thread. The destructor leaves the notifier, the settings, the players and the stream
// tasks first, waiting for a call under way.
#pragma once

#include "CAlarmPreviewQueue.h"
#include "CAlarmTriggerObserver.h"
#include "live/CDecodeFrameData.h"
#include "live/LiveEventMetaType.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "widgets/Vyre_VideoBaseUI.h"

#include "Observer.h"

#include <QPoint>
#include <QSharedPointer>
#include <QString>

#include <memory>

class CAlarmPreviewOPCtrl;
class CTXBar;
class LivePaneSnapshots;
class LivePaneStreamEvents;
class PTZCtrlDlg;
class QAction;
class QDomDocument;
class QTimer;
class QluMenu;
class TalkbackDlg;

class Vyre_AlarmVideoDisplayandFuncUI : public Vyre_VideoBaseUI,
                                        public CAlarmTriggerObserver,
                                        public CSyncObserver<QDomDocument&>,
                                        public CSyncObserver<CDecodeFrameData*>,
                                        public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>,
                                        public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    static const int TIMER_PERIOD_MS = 500;

    Vyre_AlarmVideoDisplayandFuncUI(QWidget* parent, unsigned int viewId);
    ~Vyre_AlarmVideoDisplayandFuncUI() override;

    // Notifier's thread: a preview opening the logged-in user may watch enters the queue.
    void Update(_net_alarm_state_info info, unsigned int kind, unsigned int nodeId,
                unsigned int reserved, signed char open) override;
    // A local setting changed (the thread that wrote it).
    void Update(QDomDocument& doc, CSyncObservable<QDomDocument&>* source) override;
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    // Display-grid and audio device events (GUI thread).
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

    unsigned int ViewID() const { return m_dwViewID; }
    QWidget* VideoArea() const;
    CTXBar* CellToolBar() const { return m_pTXBar; }
    PTZCtrlDlg* PTZPanel() const { return m_pPTZ; }
    TalkbackDlg* Talkback() const { return m_pTalkback; }
    QluMenu* CellMenu() const { return m_pMenu; }
    CAlarmPreviewQueue& Queue() { return m_Queue; }
    // The view's alarm preview controller; null while there is none.
    CAlarmPreviewOPCtrl* GetViewOPCtrl() const;
    // The cell under a point of the pane; -1 for none.
    int CellAt(const QPoint& panePoint) const;
    // Fills the cell menu for a cell as a right click on it does, without showing it.
    void FillCellMenu(int cell);

signals:
    void sig_SnapPic(QSharedPointer<CDecodeFrameData> frame, tuint32 channel, int cell);
    void sig_OPResultNotify(MV_INTERACTION_DEF::event_notify_param event);
    void sig_SettingsNotice(QString type);

public slots:
    void slot_ClosePreview();
    void slot_CarmeraConfig();
    void slot_Snap();
    void slot_OpenManualRecord();
    void slot_CloseManualRecord();
    void slot_PTZTalkBack();
    void slot_PTZCtrl();
    void slot_CloseAudio();
    void slot_OpenAudio();
    void slot_zoomOut();
    void slot_DispalyWithWindowSize();
    void slot_FullScreen();
    void slot_ExitFullScreen();
    void slot_triggered(QAction* action);
    void slot_AudioStatuChange(bool on);
    void slot_OPResultNotify(MV_INTERACTION_DEF::event_notify_param event);
    void slot_SnapPicture(QSharedPointer<CDecodeFrameData> frame, tuint32 channel, int cell);
    void slot_OnTimer();
    void slot_SettingsNotice(QString type);

protected slots:
    void slot_FrameRepaint(int cell) override;
    void slot_DeleteNode(tuint32 node) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QAction* Action(const char* textId, void (Vyre_AlarmVideoDisplayandFuncUI::*slot)());
    bool IsFullScreen() const;
    bool IsShownOrFullScreen() const;
    void ShowTXBar(int cell);
    void UpdateAudioUnderCursor();
    // Selects the cell under a point of the pane; the cell, or -1 when there is none.
    int SelectCellAt(const QPoint& panePoint);
    // The selected cell's channel; 0 for none.
    unsigned int SelectedChannel() const;

    unsigned int m_dwViewID;
    CAlarmPreviewQueue m_Queue;
    QTimer* m_pTimer;
    QluMenu* m_pMenu;
    QAction* m_pClosePreviewAction;
    QAction* m_pCameraConfigAction;
    QAction* m_pSnapAction;
    QAction* m_pTalkbackAction;
    QAction* m_pPTZAction;
    QAction* m_pCloseAudioAction;
    QAction* m_pOpenAudioAction;
    CTXBar* m_pTXBar;
    TalkbackDlg* m_pTalkback;
    PTZCtrlDlg* m_pPTZ;
    std::unique_ptr<LivePaneSnapshots> m_pSnapshots;
    std::unique_ptr<LivePaneStreamEvents> m_pStreamEvents;
    QPoint m_PressPos;
    QPoint m_LastPos;
    bool m_bDragging;
};
