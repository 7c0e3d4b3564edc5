// Placeholder until the playback subsystem lands: the video pane of a playback view.
#pragma once

#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

#include <QWidget>

class PlaybackVideo : public QWidget, public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    explicit PlaybackVideo(QWidget* parent = nullptr) : QWidget(parent) {}

    void UpdateButtonState(unsigned int) {}
    void UpdatePlayControlBtnState(bool, bool, bool, bool) {}
    void UpdatePlaySpeedSliderState(bool, int) {}
    void UpdateBackUpBtnState(bool, bool, bool) {}
};
