// What the two playback video panes (PlaybackVideo, DevSynPBVideoDisplay) share: the grid
// frame over a bottom tool bar with a speed slider, the small tool bar over the playing window
// under the mouse, the context menu per window, snapshots of a window's next decoded pictures,
// the mouse on the windows (select, maximise, drag a digitally zoomed picture, the selection
// frame) and drops of channels from a channel tree. Each pane reaches its own view controller
// through the window hooks below.
//
// Window actions of the window tool bar and the context menu act on the window under the last
// mouse position; the bottom tool bar acts on the selected window.
//
// Threads: slots and event handlers on the user-interface thread. Update(frame) runs on the
// media library's thread: it takes the snapshot lock and hands a copy of the picture to the
// user-interface thread, which has it written on a worker.
#pragma once

#include "live/CDecodeFrameData.h"
#include "live/Vyre_LiveVideoDisplayAndFuncUI.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "widgets/Vyre_VideoBaseUI.h"

#include "BaseTypes.h"
#include "Observer.h"

#include <QPoint>
#include <QSharedPointer>

#include <map>
#include <mutex>

class CVideoDisplayWndManager;
class PlaybackTXBar;
class QDropEvent;
class QluMenu;
class QluVideoSpeedSlider;
class ToolbarButton;
class VideoToolbar;

class PlaybackPaneBase : public Vyre_VideoBaseUI,
                         public CObserver<MV_INTERACTION_DEF::event_notify_param>,
                         public CSyncObserver<CDecodeFrameData*>
{
    Q_OBJECT
public:
    static constexpr int TOOLBAR_HEIGHT = 40;
    // sig_ThreadUpdateUI's code for a window whose stream was lost: Play opens it again.
    static constexpr tuint32 STREAM_LOST = 0xD776;
    // The width of the speed slider's slot on the bottom tool bar.
    static constexpr int SPEED_SLOT = 250;

    using SnapInfo = Vyre_LiveVideoDisplayAndFuncUI::SnapInfo;

    // One button of the bottom tool bar; a null icon is a gap.
    struct ToolItem
    {
        const char* icon;
        int id;
        int group;
        int value;
        const char* tip;
    };

    PlaybackPaneBase(unsigned int viewId, QWidget* parent);
    ~PlaybackPaneBase() override;

    void UpdatePlaySpeedSliderState(bool enable, int speed);
    // Marks the layout button of `count` windows.
    void UpdateButtonState(unsigned int count);
    void ShowTXBar(short index);
    bool IsButtonEnabled(int id) const;

    QWidget* DisplayArea() const;
    VideoToolbar* ToolBar() const { return m_pToolBar; }
    QluVideoSpeedSlider* SpeedSlider() const { return m_pSpeedSlider; }
    PlaybackTXBar* WindowToolBar() const { return m_pTXBar; }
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

    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;
    using CObserver<MV_INTERACTION_DEF::event_notify_param>::Update;

signals:
    void sig_DropOpenChannelRecord(tuint32 dwChannelID, int nIndex);
    void sig_StringMsg(const QString& text);
    void sig_ThreadUpdateUI(tuint32 code, int index);
    void sig_SnapPicture(const QSharedPointer<CDecodeFrameData>& copy, tuint32 channel, int window);

public slots:
    virtual void slot_clicked(ToolbarButton* selectedButton) = 0;
    virtual void slot_SpeedChange(int speed) = 0;
    // Play-state changes the view window and the players report, on this thread.
    virtual void slot_ThreadUpdateUI(tuint32 code, int index) = 0;
    void slot_CloseChannel();
    void slot_OpenAudio();
    void slot_CloseAudio();
    void slot_ScreenShot();
    void slot_AudioStatuChange(bool on);
    void slot_ZoomOut();
    void slot_NormalSize();

protected:
    // A window as the pane needs it: its player (0 for none), whether it shows pictures, its
    // channel and whether its sound is on.
    struct PaneWindow
    {
        int port = 0;
        bool hasImage = false;
        unsigned int channel = 0;
        bool audioOpened = false;
    };

    // Reads the window a controller's iterator for one window holds.
    template <typename Iterator>
    static bool ReadPaneWindow(Iterator&& window, PaneWindow& out)
    {
        if (!window.HasNext())
            return false;
        window.GetNext();
        window.GetPortID(out.port);
        window.GetChannelID(out.channel);
        out.hasImage = window.IsHasImage();
        out.audioOpened = window.IsAudioOpend();
        return true;
    }

    // ---- the view controller, per pane
    // The controller's display grid; null without a controller.
    virtual CVideoDisplayWndManager* Grid() const = 0;
    // False when the window has no record.
    virtual bool GetPaneWindow(int window, PaneWindow& out) const = 0;
    // Opened in its stream and not at the stream's end.
    virtual bool IsStreaming(int window) const = 0;
    virtual void CloseWindow(int window) = 0;
    virtual void SetWindowAudio(int window, bool on) = 0;
    virtual void ZoomOut(int window) = 0;
    virtual void ZoomReset(int window) = 0;
    virtual void ZoomMove(int window, int dx, int dy) = 0;
    virtual bool IsZoomOut(int window) const = 0;
    // The decoded pictures of the window's player to this pane; answers its stream id.
    virtual tuint32 AddSnapObserver(int window) = 0;
    virtual void DelSnapObserver(int window) = 0;
    virtual tuint32 WindowChannel(int window) const = 0;
    // Where the mouse is, in pane coordinates, for a move event.
    virtual QPoint MousePosition(QMouseEvent* event) const;

    // Derived constructors build the tool bar, then attach; derived destructors detach first,
    // so that no event reaches a pane half made or half gone.
    void BuildToolBar(const ToolItem* items, int count, int gap, const QString& namePrefix);
    void AttachToPlayers();
    void DetachFromPlayers();

    // The window under a point of the pane, -1 for none.
    int WindowAt(const QPoint& panePoint) const;
    // The window under the last mouse position, -1 for none (or without a controller).
    int MouseWindow() const;
    // The speed code of the window's player (what its picture's badge shows); 1 without one.
    int WindowSpeed(int window) const;
    int SelectedWindow() const;
    void SetButtonEnabled(int id, bool enabled);
    // Paints the frame around the selected window.
    void PaintSelection();
    // Moves the window tool bar with the selected window after a resize.
    void FollowSelection();
    // The pane's view is full screen (the view manager's record of it).
    bool IsFullScreen() const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The grid over the bottom tool bar; full screen, the grid alone.
    void resizeEvent(QResizeEvent* event) override;

    unsigned int m_dwViewID;
    VideoToolbar* m_pToolBar;
    QluVideoSpeedSlider* m_pSpeedSlider;
    PlaybackTXBar* m_pTXBar;
    QluMenu* m_pMenu;

private:
    // User-interface thread: has the copy written on a worker and says how that went.
    void SavePicture(const QSharedPointer<CDecodeFrameData>& copy, tuint32 channel, int window);
    void StopSnap(int window);

    QString m_strSnapFolder;
    std::mutex m_SnapLock;
    std::map<int, SnapInfo> m_SnapMap;
    QPoint m_LastMousePos;
    bool m_bZoomDragging;
    QPoint m_PrevDragPos;
};
