// The video pane of one live view: the video area holding the view's display cells, the split
// tool bar under it with its box of further splits, the cell tool bar over the cell under the
// pointer, the PTZ panel and the talkback dialog. Mouse actions become cell operations of the
// view's live controller (selection, enlarging, moving a cell by drag and drop, zoom panning,
// context menus, snapshots, audio, stream type, PTZ, talkback); its 500 ms timer is the view's
// dwell clock; the stream tasks' events become state texts and notices on the cells.
//
// The pane keeps no pointer to its controller: each operation asks the view manager for the
// view's live controller and does nothing without one.
//
// The pane hands its jobs to helpers of its own (LivePane*): the split tool bar, the layout,
// the mouse with drag and drop, the context menu and its actions, snapshots, the stream
// events and the dwell clock. Its slots and observer calls forward to them.
//
// Threads: stream task events arrive on the SDK's threads and decoded frames on the media
// library's decode threads; both are copied and handed to the user-interface thread through
// queued signals as values (a picture as a shared handle), so a call still queued when the
// pane goes frees what it carries. Snapshot pictures are converted and written on a worker
// thread; their result comes back to the pane. Everything else runs on the user-interface
// thread. The destructor leaves every player and stream task owner first, waiting for a call
// under way; the snapshot lock is never held while a player is called.
#pragma once

#include "CDecodeFrameData.h"
#include "LiveEventMetaType.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "widgets/Vyre_VideoBaseUI.h"

#include "Observer.h"

#include <QPoint>
#include <QString>

#include <memory>

class CLivePreviewOPCtrl;
class CTXBar;
class LivePaneClock;
class LivePaneLayout;
class LivePaneMenus;
class LivePaneMouse;
class LivePaneSnapshots;
class LivePaneStreamEvents;
class LivePaneToolBar;
class PTZCtrlDlg;
class TalkbackDlg;
class ToolbarButton;
class VideoGridSelectBox;
class VideoToolbar;

class Vyre_LiveVideoDisplayAndFuncUI : public Vyre_VideoBaseUI,
                                       public CSyncObserver<CDecodeFrameData*>,
                                       public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>,
                                       public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    enum {
        TOOLBAR_HEIGHT = 40,
        BUTTON_SPLIT_BOX = 301,
        BUTTON_CLOSE_ALL = 302,
        MIME_PAYLOAD_BYTES = 4,
    };
    static const char* const MIME_LIVE_DATA;

    struct SnapInfo {
        unsigned int dwStreamID = 0;
        int nLeft = 0;
        unsigned int dwChannelID = 0;
        bool bDone = false;
    };

    Vyre_LiveVideoDisplayAndFuncUI(QWidget* parent, unsigned int viewId);
    ~Vyre_LiveVideoDisplayAndFuncUI() override;

    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

    QWidget* VideoArea() const;
    VideoToolbar* ToolBar() const { return m_pToolbar; }
    ToolbarButton* SplitButton(int id) const;
    ToolbarButton* CloseAllButton() const;
    VideoGridSelectBox* SplitBox() const;
    CTXBar* CellToolBar() const { return m_pTXBar; }
    PTZCtrlDlg* PTZPanel() const { return m_pPTZ; }
    TalkbackDlg* Talkback() const { return m_pTalkback; }
    QString SnapFolder() const;
    // The pending snapshot of a cell; false when none was taken.
    bool GetSnapInfo(int cell, SnapInfo& info);
    unsigned int ViewID() const { return m_dwViewID; }
    // The view's live controller; null while the view has none.
    CLivePreviewOPCtrl* Controller() const;
    bool IsFullScreen() const;
    bool IsViewShown() const;
    // The cell under a point of the pane; -1 for none.
    int CellAt(const QPoint& panePoint) const;

    // The snapshot file of a picture of the channel taken at `time` (100-ns units since
    // 1601-01-01): the name made safe for one file of the folder.
    static QString MakeSnapFileName(const QString& folder, const QString& channelName,
                                    unsigned long long time);
    // The drag payload: one big-endian signed 32-bit integer; false unless exactly 4 bytes.
    static QByteArray EncodeDragValue(int value);
    static bool DecodeDragValue(const QByteArray& bytes, int& value);

signals:
    void hideGatherCtrl(bool hide);
    void sig_SnapPic(QSharedPointer<CDecodeFrameData> frame, tuint32 channel, int cell);
    // The event travels by value: nothing is left to free when the pane goes first.
    void sig_OPResultNotify(MV_INTERACTION_DEF::event_notify_param event);

public slots:
    void slot_clicked(ToolbarButton* button);
    void slot_selectedGrid(int count);
    void slot_ExitFullScreen();
    void slot_ClosePreview();
    void slot_CarmeraConfig();
    void slot_Snap();
    void slot_PTZTalkBack();
    void slot_PTZCtrl();
    void slot_CloseAudio();
    void slot_OpenAudio();
    void slot_zoomOut();
    void slot_DispalyWithWindowSize();
    void slot_changeCHStream();
    void slot_AudioStatuChange(bool on);
    void slot_OPResultNotify(MV_INTERACTION_DEF::event_notify_param event);
    void slot_SnapPicture(QSharedPointer<CDecodeFrameData> frame, tuint32 channel, int cell);
    void slot_PTZTalkBack(quint32 nodeId);
    void slot_OnTimer();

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
    unsigned int m_dwViewID;
    VideoToolbar* m_pToolbar;
    CTXBar* m_pTXBar;
    PTZCtrlDlg* m_pPTZ;
    TalkbackDlg* m_pTalkback;
    std::unique_ptr<LivePaneToolBar> m_pToolBarJob;
    std::unique_ptr<LivePaneLayout> m_pLayout;
    std::unique_ptr<LivePaneMouse> m_pMouse;
    std::unique_ptr<LivePaneMenus> m_pMenus;
    std::unique_ptr<LivePaneSnapshots> m_pSnapshots;
    std::unique_ptr<LivePaneStreamEvents> m_pStreamEvents;
    std::unique_ptr<LivePaneClock> m_pClock;
};
