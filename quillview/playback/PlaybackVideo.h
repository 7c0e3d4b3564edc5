// The video area of a playback view: a grid of up to 25 playback windows over a tool bar
// (layouts, close all, play, pause, stop, next frame, backup range, download, record list,
// speed), a small tool bar over the playing window under the mouse, a context menu per window,
// drops of channels from a channel tree, snapshots of the next decoded pictures, and the mouse
// on the windows (select, maximise, drag a digitally zoomed picture). It keeps no playback
// state: it asks the view's playback controller and its display grid, and keeps its buttons in
// step with the player manager's play-state events.
//
// Window actions of the window tool bar and the context menu act on the window under the last
// mouse position; the bottom tool bar acts on the selected window.
//
// Threads: slots and event handlers on the user-interface thread. Update(event) runs on the
// sender's thread: 513, 515 and 4096 come from the user-interface thread, 776 from a player's
// thread and is only queued on. Update(frame) runs on the media library's thread: it takes the
// snapshot lock and hands a copy of the picture to the user-interface thread, which writes it.
#pragma once

#include "live/CDecodeFrameData.h"
#include "live/Vyre_LiveVideoDisplayAndFuncUI.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "widgets/Vyre_VideoBaseUI.h"

#include "BaseTypes.h"
#include "Observer.h"

#include <QPoint>
#include <QPointer>
#include <QSharedPointer>

#include <map>
#include <mutex>

class CCompatiblePlaybackOPCtrl;
class PBRecordEventList;
class PlaybackTXBar;
class QAction;
class QDropEvent;
class QluMenu;
class QluVideoSpeedSlider;
class ToolbarButton;
class VideoToolbar;

class PlaybackVideo : public Vyre_VideoBaseUI,
                      public CObserver<MV_INTERACTION_DEF::event_notify_param>,
                      public CSyncObserver<CDecodeFrameData*>
{
    Q_OBJECT
public:
    // Bottom tool bar ids.
    enum : int
    {
        BTN_LAYOUT_1 = 0,
        BTN_LAYOUT_25 = 4,
        BTN_SPEED = 250,
        BTN_CLOSE_ALL = 301,
        BTN_PLAY = 303,
        BTN_PAUSE = 304,
        BTN_STOP = 305,
        BTN_NEXT_FRAME = 306,
        BTN_CUT_BEGIN = 307,
        BTN_CUT_END = 308,
        BTN_DOWNLOAD = 309,
        BTN_EVENT_LIST = 310,
    };
    static constexpr int TOOLBAR_HEIGHT = 40;

    using SnapInfo = Vyre_LiveVideoDisplayAndFuncUI::SnapInfo;

    PlaybackVideo(unsigned int viewId, QWidget* parent = nullptr);
    ~PlaybackVideo() override;

    void UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool next);
    void UpdatePlaySpeedSliderState(bool enable, int speed);
    void UpdateButtonState(unsigned int count);
    void UpdateBackUpBtnState(bool begin, bool end, bool download);
    // The view's playback controller; null without one.
    CCompatiblePlaybackOPCtrl* GetViewOPCtrl() const;
    // A pane outside a view (a tool or a test) is given its controller; null: the view's.
    void SetViewOPCtrl(CCompatiblePlaybackOPCtrl* ctrl) { m_pOwnCtrl = ctrl; }
    void ShowTXBar(short index);

    QWidget* DisplayArea() const;
    VideoToolbar* ToolBar() const { return m_pToolBar; }
    QluVideoSpeedSlider* SpeedSlider() const { return m_pSpeedSlider; }
    PlaybackTXBar* WindowToolBar() const { return m_pTXBar; }
    PBRecordEventList* RecordList() const { return m_pRecordList; }
    QluMenu* ContextMenu() const { return m_pMenu; }
    bool GetSnapInfo(int window, SnapInfo& info);
    QString SnapFolder() const { return m_strSnapFolder; }
    // The channel of a dragged tree item's payload (parent area, channel, node type; big-endian
    // 32-bit each); false unless it is exactly those twelve bytes.
    static bool DecodeDragChannel(const QByteArray& bytes, tuint32& channel);
    // Drags of tree channels over a pane: whether the drag carries one (and is accepted as a
    // move), and the channel node a drop brings (false unless it is a channel).
    static bool AcceptChannelDrag(QDropEvent* event);
    static bool DroppedChannel(QDropEvent* event, tuint32& channel);

    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;

signals:
    void sig_ClickBackupBeginTime();
    void sig_ClickBackupEndTime();
    void sig_DropOpenChannelRecord(tuint32 dwChannelID, int nIndex);
    void sig_StringMsg(const QString& text);
    void sig_ThreadUpdateUI(tuint32 code, int index);
    void sig_SnapPicture(const QSharedPointer<CDecodeFrameData>& copy, tuint32 channel, int window);

public slots:
    void slot_clicked(ToolbarButton* selectedButton);
    void slot_ThreadUpdateUI(tuint32 code, int index);
    void slot_ThreadSendFrameIndex(tuint32 streamID, tint32 frameIndex);
    void slot_SpeedChange(int speed);
    void slot_CloseChannel();
    void slot_OpenAudio();
    void slot_CloseAudio();
    void slot_ScreenShot();
    void slot_AudioStatuChange(bool on);
    void slot_ZoomOut();
    void slot_NormalSize();

protected slots:
    void slot_DeleteNode(tuint32 channel) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The window under a point of the pane, -1 for none.
    int WindowAt(const QPoint& panePoint) const;
    // The window under the last mouse position, -1 for none (or without a controller).
    int MouseWindow() const;
    int SelectedWindow() const;
    bool IsFullScreen() const;
    void SetButtonEnabled(int id, bool enabled);
    void ApplyStateEvent(tuint32 state, int window);
    // User-interface thread: has the copy written on a worker and says how that went.
    void SavePicture(const QSharedPointer<CDecodeFrameData>& copy, tuint32 channel, int window);
    void StopSnap(int window);

    unsigned int m_dwViewID;
    VideoToolbar* m_pToolBar;
    QluVideoSpeedSlider* m_pSpeedSlider;
    PlaybackTXBar* m_pTXBar;
    PBRecordEventList* m_pRecordList;
    QluMenu* m_pMenu;
    QString m_strSnapFolder;
    std::mutex m_SnapLock;
    std::map<int, SnapInfo> m_SnapMap;
    QPoint m_LastMousePos;
    bool m_bZoomDragging;
    QPoint m_PrevDragPos;
    CCompatiblePlaybackOPCtrl* m_pOwnCtrl;
};
