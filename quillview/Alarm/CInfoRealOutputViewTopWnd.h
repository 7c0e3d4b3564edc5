// Placeholder until the alarm subsystem lands: the real-time alarm list below the views.
#pragma once

#include <QWidget>

class CInfoRealOutputViewTopWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CInfoRealOutputViewTopWnd(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("alarmList"));
        setMinimumHeight(100);
    }
};
