// The PTZ pop-up panel of a live or alarm-preview view: the direction pad, speed, lens rows and
// toggles, and the channel's preset and cruise lists with go and stop buttons. In the mode that
// follows the view it acts on the channel of the view's selected cell, reloads the lists when
// that channel changes and hides itself when the selected cell shows nothing it may control.
// Every command goes through the PTZ command controller to the panel's own channel. Shown, it
// keeps inside the available area of its screen, wherever its opener put it.
//
// A command the device refused or did not answer shows in the title strip for a few seconds
// (the full text as its tool tip); the pad stays usable meanwhile, since no command waits. A
// list the device sent that is not its list records (not whole records, or a name that is not
// text) fills no row: the list says that it cannot be read.
//
// Threads: widget work on the user-interface thread; list results and command failures arrive
// on an SDK worker thread, where the panel only copies the document under its lock and queues
// a signal.
#pragma once

#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"
#include "shell/PopupToolHelper.h"

#include "CMarkupSTL.h"

#include <QMutex>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <map>

class CAppPTZCtrl;
class CLiveServices;
class CPTZCellSource;
class PTZPadControls;
class PTZPresetList;
class QAbstractButton;
class QLabel;
class QTimer;
class QTreeWidgetItem;
class QluButton;
class QluSlider;
struct PTZ_SELECTED_CELL;

class PTZCtrlDlg : public QWidget,
                   public PopupToolHelper,
                   public CObserver<MV_INTERACTION_DEF::event_notify_param>,
                   public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    enum WorkMode {
        FOLLOW_VIEW_SELECTION = 1,
        MANUAL_SET_NODE = 2,
        MANUAL_SET_NODE_CONFIG = 3,
    };
    static constexpr int WIDTH = 183;
    static constexpr int HEIGHT = 544;
    static constexpr int TITLE_HEIGHT = 35;
    // Cell grid event: the selection changed.
    static constexpr unsigned int EVENT_CELL_SELECTED = 260;
    // How long a command failure stays in the title strip.
    static constexpr int FAILURE_SHOWN_MS = 5000;

    struct _tagPTZInfoItem {
        unsigned int dwIndex = 0;
        QString strName;
        unsigned int dwNodeID = 0; // as the device listed it; commands never go there
    };

    // alarmPreview: the panel serves an alarm-preview view rather than a live view.
    explicit PTZCtrlDlg(bool alarmPreview, QWidget* parent = nullptr);
    ~PTZCtrlDlg() override;

    void SetWorkMode(int mode);
    int GetWorkMode() const { return m_WorkMode; }
    bool SetViewID(unsigned int viewId);
    // Where the panel reads its view and asks for rights and PTZ functions.
    void SetCellSource(CPTZCellSource* source);
    void SetServices(CLiveServices* services);

    unsigned int GetChannelNodeID() const;
    PTZPadControls* padControls() const { return m_pPad; }
    const std::map<unsigned int, _tagPTZInfoItem>& presetMap() const { return m_PresetMap; }
    const std::map<unsigned int, _tagPTZInfoItem>& cruiseMap() const { return m_CruiseMap; }
    // The failure shown in the title strip; empty when none.
    QString failureText() const;

    // Events of the view's display cell grid (the selection, 260).
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    // List results of the PTZ command controller, on an SDK worker thread.
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

signals:
    void sig_OPResultNotify(tuint32 code);
    void sig_CommandFailed(tuint32 node, tuint32 error);

public slots:
    void slot_PTZBtnPressed(QAbstractButton* button);
    void slot_PTZBtnReleased(QAbstractButton* button);
    void slot_checkTrajectory();
    void slot_checkAutoScan();
    void slot_checkWindshieldWiper();
    void slot_checkLight();
    void slot_presetClicked();
    void slot_cruiseClicked();
    void slot_presetItemDoubleClicked(QTreeWidgetItem* item, int column);
    void slot_cruiseItemDoubleClicked(QTreeWidgetItem* item, int column);
    void slot_presetGoClicked();
    void slot_cruiseGoClicked();
    void slot_cruiseStopClicked();
    void slot_OPResultNotify(tuint32 code);
    // A command to the panel's channel failed: its text in the title strip.
    void slot_CommandFailed(tuint32 node, tuint32 error);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The selected cell of the followed view; false when there is none.
    bool FindSelectedCell(PTZ_SELECTED_CELL& cell) const;
    bool IsControllable(const PTZ_SELECTED_CELL& cell) const;
    // Toggles off and shown by the channel's functions, then both lists requested.
    void LoadLists();
    // Stores the task id of a new list request; a result that came before is taken now.
    void ExpectList(bool cruise, unsigned int task);
    // Empties both lists and their entries.
    void ClearLists();
    void ShowTab(bool presets);
    void SendPresetGo(QTreeWidgetItem* item);
    void SendCruiseGo(QTreeWidgetItem* item);
    void AttachGrid();
    void DetachGrid();
    // Reads a list document into the map.
    static void ReadDocument(const CMarkupSTL& document,
                             std::map<unsigned int, _tagPTZInfoItem>& map);
    void FillList(PTZPresetList* list, const std::map<unsigned int, _tagPTZInfoItem>& map);
    // The title strip shows the title again.
    void ClearFailure();
    CLiveServices* Services() const;

    int m_WorkMode;
    unsigned int m_dwViewID;
    const bool m_bAlarmPreview;
    struct EarlyResult {
        unsigned int dwTaskID = 0;
        CMarkupSTL document;
        bool unreadable = false;
    };
    // Guards the task ids, the documents and the early results: results arrive on SDK threads.
    QMutex m_DocLock;
    unsigned int m_dwPresetTaskID;
    unsigned int m_dwCruiseTaskID;
    CMarkupSTL m_PresetDoc;
    CMarkupSTL m_CruiseDoc;
    bool m_bUnreadable[2]; // the latest preset (0) and cruise (1) reply was no list records
    EarlyResult m_Early[2]; // the latest unmatched preset (0) and cruise (1) results
    std::map<unsigned int, _tagPTZInfoItem> m_PresetMap;
    std::map<unsigned int, _tagPTZInfoItem> m_CruiseMap;
    bool m_bDragging;
    QPoint m_GrabOffset;
    CAppPTZCtrl* m_pCtrl;
    CPTZCellSource* m_pCellSource;
    CLiveServices* m_pServices;
    CObservable<MV_INTERACTION_DEF::event_notify_param>* m_pGrid;

    PTZPadControls* m_pPad;
    QLabel* m_pTitle;
    QLabel* m_pFailure;
    QTimer* m_pFailureTimer;
    QluButton* m_pClose;
    QluButton* m_pPresetTab;
    QluButton* m_pCruiseTab;
    QluButton* m_pPresetGo;
    QluButton* m_pCruiseGo;
    QluButton* m_pCruiseStop;
    PTZPresetList* m_pPresetList;
    PTZPresetList* m_pCruiseList;
};
