// The video area of a synchronised playback view: the grid of the view's synchronised
// controller over a tool bar (layouts, close all, play, pause, stop, next frame, cut begin, cut
// end, download, speed), with the window tool bar, menu, snapshots, mouse and drops of
// PlaybackPaneBase. Play, pause, step and speed act on every window at once; a window started
// later joins the others at their common time. Channels dropped from a channel tree are handed
// to the resource panel to open. It keeps no playback state: it asks the controller and its
// grid, and keeps its buttons in step with the player manager's play-state events.
//
// Threads: slots and event handlers on the user-interface thread. Update(event) runs on the
// sender's thread: 513, 515 and 4096 come from the user-interface thread, 776 from a player's
// thread and is only queued on.
#pragma once

#include "PlaybackPaneOf.h"

#include <QMap>

class CDevSynPlaybackOPCtrl;
class PlaybackTimeSlider;

// Made in the source file, where the controller is known.
extern template class PlaybackPaneOf<CDevSynPlaybackOPCtrl>;

class DevSynPBVideoDisplay : public PlaybackPaneOf<CDevSynPlaybackOPCtrl>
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
    // The end code of the synchronised player.
    static constexpr tuint32 SYNC_PLAYER_END = 0xD02;

    DevSynPBVideoDisplay(unsigned int viewId, QWidget* parent = nullptr);
    ~DevSynPBVideoDisplay() override;

    void UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool next, bool backup);
    // The view's synchronised controller; null without one.
    CDevSynPlaybackOPCtrl* GetViewOPCtrl() const override;
    // A pane outside a view (a tool or a test) is given its controller and time scale.
    void SetViewParts(CDevSynPlaybackOPCtrl* ctrl, PlaybackTimeSlider* slider);
    // The record types a window was opened with, for its download.
    void SetEventMask(int index, int mask) { m_EventMask[index] = mask; }
    int GetEventMask(int index) const { return m_EventMask.value(index, 0); }

    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    using PlaybackPaneBase::Update;

public slots:
    void slot_clicked(ToolbarButton* selectedButton) override;
    void slot_ThreadUpdateUI(tuint32 code, int index) override;
    void slot_ThreadSendFrameIndex(tuint32 streamID, tint32 frameIndex);
    void slot_SpeedChange(int speed) override;

protected:
    tuint32 AddSnapObserver(int window) override;
    void DelSnapObserver(int window) override;
    // The cursor where it is now: a move relayed from a child carries another origin.
    QPoint MousePosition(QMouseEvent* event) const override;

    void leaveEvent(QEvent* event) override;

private:
    PlaybackTimeSlider* TimeSlider() const;
    void ApplyStateEvent(tuint32 state, int window);
    // The cursor time of the first window with a picture (or of `fallback`), on the row date
    // of `fallback`, as seconds since 1970.
    tuint64 CommonTime(int fallback) const;
    void Download();

    QMap<int, int> m_EventMask;
    CDevSynPlaybackOPCtrl* m_pOwnCtrl;
    PlaybackTimeSlider* m_pOwnSlider;
};
