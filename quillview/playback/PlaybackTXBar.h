// The small tool bar that a playback video pane shows along the bottom of the playing window
// under the mouse: close, snapshot, audio (opens the volume pop-up), one digital-zoom step and
// back to the window's size. It only emits signals; the pane applies them to the window under
// its last mouse position. A frameless tool window that never takes the focus.
//
// User-interface thread only.
#pragma once

#include "live/CCellToolBar.h"

class PlaybackTXBar : public CCellToolBar
{
    Q_OBJECT
public:
    // parent: the owning pane.
    explicit PlaybackTXBar(QWidget* parent);

    // Neither audio button for a channel without audio.
    void UpdateAudioState(int channel, bool opened);
    void UpdateAudioState(bool opened);

signals:
    void sig_Close();
    void sig_Snap();
    void sig_AudioStatuChange(bool on);
    void sig_ZoomOut();
    void sig_NormalSize();

public slots:
    void slot_AudioStatuChange(bool opened);

private:
    template <typename Slot>
    QAction* AddButton(const char* image, const char* tip, const char* name, Slot slot);
};
