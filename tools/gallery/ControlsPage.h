// Every basic skinned control in each of its looks: normal, hover, pressed, disabled.
#pragma once

#include <QWidget>

class ControlsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ControlsPage(QWidget* parent = nullptr);
};
