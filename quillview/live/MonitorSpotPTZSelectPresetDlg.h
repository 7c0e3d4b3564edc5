// Picks one point of a PTZ cruise: a preset of the channel, a dwell time from the device's
// choices and a speed from the device's range. The chosen point is m_CurPresetInfo after the
// dialog was accepted.
#pragma once

#include "widgets/CustomDialog.h"

#include "XML_DEVICE_INFO.h"

#include <QString>

#include <list>

class QluComboBox;
class QluLabel;
class QluPushButton;

// One point of a cruise: the preset, its speed and dwell time (the id of a dwell-time choice).
struct _CRUISE_PRESET_POINT_ {
    int iPresetIndex = 0;
    int iSpeed = 0;
    int iDwellTime = 0;
    QString strPresetName;
};

class MonitorSpotPTZSelectPresetDlg : public CustomDialog
{
    Q_OBJECT
public:
    static constexpr int WIDTH = 420;
    static constexpr int HEIGHT = 280;

    explicit MonitorSpotPTZSelectPresetDlg(QWidget* parent = nullptr);

    // One preset item (its name, its index as data) per preset, in list order.
    void SetPresetInfo(const std::list<XML_DEVICE_INFO::_PRESET_ITEM_>& presets);
    // The dwell-time items, and one speed item per speed from minimum to maximum inclusive.
    void SetDwellTimeSpeedInfo(const std::list<XML_DEVICE_INFO::_ID_VALUE_>& times, int minSpeed,
                               int maxSpeed);
    // Keeps the point and selects its preset, dwell time and speed where the choices hold them.
    void SetCurPresetInfo(_CRUISE_PRESET_POINT_& point);

    _CRUISE_PRESET_POINT_ m_CurPresetInfo;

public slots:
    void slot_Enter();
    void slot_cancel();

private:
    QluComboBox* m_pPreset;
    QluComboBox* m_pDwellTime;
    QluComboBox* m_pSpeed;
};
