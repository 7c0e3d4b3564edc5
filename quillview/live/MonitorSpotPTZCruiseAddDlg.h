// Edits one PTZ cruise: its name and its ordered points (preset, speed, dwell time). The
// cruise setup page feeds it the channel's presets and the device's limits and reads the
// cruise back with GetCurisePresetInfo after the dialog was accepted; the dialog talks to no
// device.
#pragma once

#include "MonitorSpotPTZSelectPresetDlg.h"

#include "widgets/CustomDialog.h"

#include "XML_DEVICE_INFO.h"

#include <QString>

#include <list>

class LiveListWidget;
class QTreeWidgetItem;
class QluLabel;
class QluLineEdit;
class QluPushButton;

class MonitorSpotPTZCruiseAddDlg : public CustomDialog
{
    Q_OBJECT
public:
    static constexpr int WIDTH = 530;
    static constexpr int HEIGHT = 440;
    // The longest cruise name, in characters while typed and in UTF-8 bytes when kept.
    static constexpr int NAME_LENGTH = 32;

    explicit MonitorSpotPTZCruiseAddDlg(const QString& title, QWidget* parent = nullptr);

    void SetNameReadOnly(bool readOnly);
    void SetCruiseName(QString name);
    // The dwell-time choices and the speed range offered for each point.
    void SetDwellTimeSpeedInfo(std::list<XML_DEVICE_INFO::_ID_VALUE_>& times, int minSpeed,
                               int maxSpeed);
    // The channel's presets and the cruise's points; one row per point, named after its preset.
    void InitialInfo(std::list<XML_DEVICE_INFO::_PRESET_ITEM_> presets,
                     std::list<_CRUISE_PRESET_POINT_>& points);
    // The name and the points in list order, after the dialog was accepted.
    void GetCurisePresetInfo(QString& name, std::list<_CRUISE_PRESET_POINT_>& points);

    // The most points a cruise may have; set by the caller before the dialog runs.
    int m_iMaxPresetNum;

public slots:
    void slot_addPreset();
    void slot_modifyPreset();
    void slot_deletePreset();
    void slot_itemClicked(QTreeWidgetItem* item, int column);
    void slot_Enter();
    void slot_cancel();

private:
    // The name of the first preset with that index; empty when there is none.
    QString PresetName(int index) const;
    void SetRow(QTreeWidgetItem* item, const _CRUISE_PRESET_POINT_& point);
    _CRUISE_PRESET_POINT_ RowPoint(const QTreeWidgetItem* item) const;
    void AppendRow(const _CRUISE_PRESET_POINT_& point);
    // Runs the point dialog; true with the point when it was accepted.
    bool ChoosePoint(_CRUISE_PRESET_POINT_& point, bool preselect);
    void SetEditEnabled(bool enabled);

    std::list<XML_DEVICE_INFO::_ID_VALUE_> m_DwellTimes;
    int m_iMinSpeed;
    int m_iMaxSpeed;
    std::list<XML_DEVICE_INFO::_PRESET_ITEM_> m_Presets;
    std::list<_CRUISE_PRESET_POINT_> m_Points;
    QString m_strName;

    QluLineEdit* m_pName;
    LiveListWidget* m_pList;
    QluPushButton* m_pModify;
    QluPushButton* m_pDelete;
    QluPushButton* m_pAdd;
};
