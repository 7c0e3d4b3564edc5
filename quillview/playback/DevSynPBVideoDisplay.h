// Placeholder until the playback subsystem lands: the video pane of a synchronised playback
// view.
#pragma once

#include "BaseTypes.h"

#include <QWidget>

class DevSynPBVideoDisplay : public QWidget
{
    Q_OBJECT
public:
    explicit DevSynPBVideoDisplay(QWidget* parent = nullptr) : QWidget(parent) {}

    void UpdateButtonState(unsigned int) {}
    void UpdatePlayControlBtnState(bool, bool, bool, bool, bool) {}
    void UpdatePlaySpeedSliderState(bool, int) {}

public slots:
    void slot_ThreadUpdateUI(tuint32, int) {}
};
