// The window hooks of PlaybackPaneBase for one kind of view controller: both playback
// controllers answer the pane's questions about a window under the same names, so one body
// serves both panes. A pane declares the controller's instance with `extern template` in its
// header and makes it in its source file, where the controller's header is included and
// PaneWindowsOf names the controller's window iterator.
#pragma once

#include "PlaybackPaneBase.h"
#include "device/CErrorCodeString.h"
#include "widgets/AlertMessageBox.h"

#include "Lexa.h"

#include <QPointer>

#include <QPaintEvent>

// The window iterator of a view controller (`type`); specialised where the controller is known.
template <typename Ctrl>
struct PaneWindowsOf;

template <typename Ctrl>
class PlaybackPaneOf : public PlaybackPaneBase
{
public:
    using PlaybackPaneBase::PlaybackPaneBase;

    // The view's controller; null without one.
    virtual Ctrl* GetViewOPCtrl() const = 0;

protected:
    // A player's end of stream (event 776) with a reason, on the user-interface thread: the
    // window says why, as a live cell does, and the selected window's buttons offer Play, which
    // opens the stream again at the window's time.
    void StreamLost(int window, tuint32 reason);
    CVideoDisplayWndManager* Grid() const override;
    bool GetPaneWindow(int window, PaneWindow& out) const override;
    bool IsStreaming(int window) const override;
    void CloseWindow(int window) override;
    void SetWindowAudio(int window, bool on) override;
    void ZoomOut(int window) override;
    void ZoomReset(int window) override;
    void ZoomMove(int window, int dx, int dy) override;
    bool IsZoomOut(int window) const override;
    tuint32 WindowChannel(int window) const override;
    // The streams of a channel that left the area tree are closed.
    void slot_DeleteNode(tuint32 channel) override;
    // The selection frame; then every window with a player draws its last picture again, which
    // its native view does not keep by itself.
    void paintEvent(QPaintEvent* event) override;
    // A cell painted or its native window exposed (the pane itself is not painted then): its
    // player draws its last picture again, as a stopped stream brings no new one.
    void slot_FrameRepaint(int cell) override;
};

template <typename Ctrl>
CVideoDisplayWndManager* PlaybackPaneOf<Ctrl>::Grid() const
{
    Ctrl* ctrl = GetViewOPCtrl();
    return ctrl ? ctrl->GetVideoDisplayWndManager() : nullptr;
}

template <typename Ctrl>
bool PlaybackPaneOf<Ctrl>::GetPaneWindow(int window, PaneWindow& out) const
{
    Ctrl* ctrl = GetViewOPCtrl();
    return ctrl && ReadPaneWindow(typename PaneWindowsOf<Ctrl>::type(ctrl, window), out);
}

template <typename Ctrl>
void PlaybackPaneOf<Ctrl>::StreamLost(int window, tuint32 reason)
{
    // Queued like the other ends of streams: the player manager is in the middle of its call.
    QPointer<PlaybackPaneOf<Ctrl>> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, window, reason] {
            Ctrl* ctrl = self ? self->GetViewOPCtrl() : nullptr;
            if (!ctrl)
                return;
            ctrl->NotifyStreamLost(window, reason);
            AlertMessageBox::message(LANGUAGE_SRC_GetResourceString("IDCS_VIDEO_ABNORMAL_TERMINATION") +
                                     CErrorCodeString::GetErrorCodeString(reason));
            self->slot_ThreadUpdateUI(STREAM_LOST, window);
        },
        Qt::QueuedConnection);
}

template <typename Ctrl>
bool PlaybackPaneOf<Ctrl>::IsStreaming(int window) const
{
    Ctrl* ctrl = GetViewOPCtrl();
    return ctrl && ctrl->IsSuccessOpenInStream(window) && !ctrl->IsStreamNormalEnd(window) &&
           !ctrl->IsStreamLost(window);
}

template <typename Ctrl>
void PlaybackPaneOf<Ctrl>::CloseWindow(int window)
{
    if (Ctrl* ctrl = GetViewOPCtrl())
        ctrl->CloseStream(window);
}

template <typename Ctrl>
void PlaybackPaneOf<Ctrl>::SetWindowAudio(int window, bool on)
{
    Ctrl* ctrl = GetViewOPCtrl();
    if (ctrl && on)
        ctrl->OpenAudio(window);
    else if (ctrl)
        ctrl->CloseAudio(window);
}

template <typename Ctrl>
void PlaybackPaneOf<Ctrl>::ZoomOut(int window)
{
    if (Ctrl* ctrl = GetViewOPCtrl())
        ctrl->ZoomOut(window);
}

template <typename Ctrl>
void PlaybackPaneOf<Ctrl>::ZoomReset(int window)
{
    if (Ctrl* ctrl = GetViewOPCtrl())
        ctrl->ZoomReset(window);
}

template <typename Ctrl>
void PlaybackPaneOf<Ctrl>::ZoomMove(int window, int dx, int dy)
{
    if (Ctrl* ctrl = GetViewOPCtrl())
        ctrl->ZoomMove(window, dx, dy);
}

template <typename Ctrl>
bool PlaybackPaneOf<Ctrl>::IsZoomOut(int window) const
{
    Ctrl* ctrl = GetViewOPCtrl();
    return ctrl && ctrl->IsZoomOut(window);
}

template <typename Ctrl>
tuint32 PlaybackPaneOf<Ctrl>::WindowChannel(int window) const
{
    Ctrl* ctrl = GetViewOPCtrl();
    return ctrl ? ctrl->GetChannelIDByIndex(window) : 0;
}

template <typename Ctrl>
void PlaybackPaneOf<Ctrl>::slot_DeleteNode(tuint32 channel)
{
    if (Ctrl* ctrl = GetViewOPCtrl())
        ctrl->CloseStreamsByChannelNode(channel);
}

template <typename Ctrl>
void PlaybackPaneOf<Ctrl>::slot_FrameRepaint(int cell)
{
    if (Ctrl* ctrl = GetViewOPCtrl())
        ctrl->RefreshPlay(cell);
}

template <typename Ctrl>
void PlaybackPaneOf<Ctrl>::paintEvent(QPaintEvent* event)
{
    PlaybackPaneBase::paintEvent(event);
    Ctrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    PaintSelection();
    for (typename PaneWindowsOf<Ctrl>::type windows(ctrl); windows.HasNext();) {
        windows.GetNext();
        int port = 0;
        if (windows.GetPortID(port) && port > 0)
            ctrl->RefreshPlay(windows.GetIndex());
    }
}
