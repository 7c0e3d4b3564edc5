// A 24 x 24 picture button of the talkback and playback transfer bars. Its picture is a strip
// of four 24-pixel frames: hover, pressed, normal, disabled.
#pragma once

#include "QluButton.h"

class MyToolbarButton : public QluButton
{
    Q_OBJECT
public:
    MyToolbarButton(const QString& image, QWidget* parent = nullptr);
};
