// The video area of a playback view: a grid of up to 25 playback windows over a tool bar
// (layouts, close all, play, pause, stop, next frame, backup range, download, record list,
// speed), with the window tool bar, menu, snapshots, mouse and drops of PlaybackPaneBase. It
// keeps no playback state: it asks the view's playback controller and its display grid, and
// keeps its buttons in step with the player manager's play-state events.
//
// Threads: slots and event handlers on the user-interface thread. Update(event) runs on the
// sender's thread: 513, 515 and 4096 come from the user-interface thread, 776 from a player's
// thread and is only queued on.
#pragma once

#include "PlaybackPaneOf.h"

class CCompatiblePlaybackOPCtrl;
class PBRecordEventList;

// Made in the source file, where the controller is known.
extern template class PlaybackPaneOf<CCompatiblePlaybackOPCtrl>;

class PlaybackVideo : public PlaybackPaneOf<CCompatiblePlaybackOPCtrl>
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

    PlaybackVideo(unsigned int viewId, QWidget* parent = nullptr);
    ~PlaybackVideo() override;

    void UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool next);
    void UpdateBackUpBtnState(bool begin, bool end, bool download);
    // The view's playback controller; null without one.
    CCompatiblePlaybackOPCtrl* GetViewOPCtrl() const override;
    // A pane outside a view (a tool or a test) is given its controller; null: the view's.
    void SetViewOPCtrl(CCompatiblePlaybackOPCtrl* ctrl) { m_pOwnCtrl = ctrl; }

    PBRecordEventList* RecordList() const { return m_pRecordList; }

    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    using PlaybackPaneBase::Update;

signals:
    void sig_ClickBackupBeginTime();
    void sig_ClickBackupEndTime();

public slots:
    void slot_clicked(ToolbarButton* selectedButton) override;
    void slot_ThreadUpdateUI(tuint32 code, int index) override;
    void slot_ThreadSendFrameIndex(tuint32 streamID, tint32 frameIndex);
    void slot_SpeedChange(int speed) override;

protected:
    tuint32 AddSnapObserver(int window) override;
    void DelSnapObserver(int window) override;

private:
    void ApplyStateEvent(tuint32 state, int window);

    PBRecordEventList* m_pRecordList;
    CCompatiblePlaybackOPCtrl* m_pOwnCtrl;
};
