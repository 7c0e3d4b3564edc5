// The video area of a synchronised playback view: the grid of the view's synchronised
// controller over a tool bar (layouts, close all, play, pause, stop, next frame, cut begin, cut
// end, download, speed). Play, pause, step and speed act on every window at once; a window
// started later joins the others at their common time. Channels dropped from a channel tree
// are handed to the resource panel to open. It keeps no playback state: it asks the
// controller and its grid, and keeps its buttons in step with the player manager's play-state
// events.
//
// Threads: slots and event handlers on the user-interface thread. Update(event) runs on the
// sender's thread: 513, 515 and 4096 come from the user-interface thread, 776 from a player's
// thread and is only queued on.
#pragma once

#include "shell/MV_INTERACTION_DEF.h"
#include "widgets/Vyre_VideoBaseUI.h"

#include "BaseTypes.h"
#include "Observer.h"

#include <QMap>
#include <QPoint>

class CDevSynPlaybackOPCtrl;
class PlaybackTimeSlider;
class QluVideoSpeedSlider;
class ToolbarButton;
class VideoToolbar;

class DevSynPBVideoDisplay : public Vyre_VideoBaseUI,
                             public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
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
        BTN_CUT_BEGIN = 400,
        BTN_CUT_END = 401,
        BTN_DOWNLOAD = 402,
    };
    static constexpr int TOOLBAR_HEIGHT = 40;
    // The end code of the synchronised player.
    static constexpr tuint32 SYNC_PLAYER_END = 0xD02;

    DevSynPBVideoDisplay(unsigned int viewId, QWidget* parent = nullptr);
    ~DevSynPBVideoDisplay() override;

    void UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool next, bool backup);
    void UpdatePlaySpeedSliderState(bool enable, int speed);
    void UpdateButtonState(unsigned int count);
    // The view's synchronised controller; null without one.
    CDevSynPlaybackOPCtrl* GetViewOPCtrl() const;
    // A pane outside a view (a tool or a test) is given its controller and time scale.
    void SetViewParts(CDevSynPlaybackOPCtrl* ctrl, PlaybackTimeSlider* slider);
    void ShowTXBar(short) {}
    // The record types a window was opened with, for its download.
    void SetEventMask(int index, int mask) { m_EventMask[index] = mask; }
    int GetEventMask(int index) const { return m_EventMask.value(index, 0); }

    QWidget* DisplayArea() const;
    VideoToolbar* ToolBar() const { return m_pToolBar; }
    QluVideoSpeedSlider* SpeedSlider() const { return m_pSpeedSlider; }
    bool IsButtonEnabled(int id) const;

    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

signals:
    void sig_ThreadUpdateUI(tuint32 code, int index);
    void sig_DropOpenChannelRecord(tuint32 dwChannelID, int nIndex);
    void sig_StringMsg(QString text);

public slots:
    void slot_clicked(ToolbarButton* selectedButton);
    void slot_ThreadUpdateUI(tuint32 code, int index);
    void slot_ThreadSendFrameIndex(tuint32 streamID, tint32 frameIndex);
    void slot_SpeedChange(int speed);

protected slots:
    void slot_FrameRepaint(int cell) override;
    void slot_DeleteNode(tuint32 channel) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int WindowAt(const QPoint& panePoint) const;
    int SelectedWindow() const;
    PlaybackTimeSlider* TimeSlider() const;
    void SetButtonEnabled(int id, bool enabled);
    void ApplyStateEvent(tuint32 state, int window);
    // The cursor time of the first window with a picture (or of `fallback`), on the row date
    // of `fallback`, as seconds since 1970.
    tuint64 CommonTime(int fallback) const;
    void Download();

    unsigned int m_dwViewID;
    VideoToolbar* m_pToolBar;
    QluVideoSpeedSlider* m_pSpeedSlider;
    QMap<int, int> m_EventMask;
    CDevSynPlaybackOPCtrl* m_pOwnCtrl;
    PlaybackTimeSlider* m_pOwnSlider;
};
