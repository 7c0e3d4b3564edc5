// The PTZ block of a channel alarm page: which PTZ channel's action is shown, its action type
// (nothing, preset, cruise, track) and number. The choices of every PTZ channel are kept while
// the operator switches between them and handed back whole for the save.
#pragma once

#include "devicexml/XML_DEVICE_INFO.h"

#include <QObject>

class QWidget;
class QluComboBox;
class QluLabel;

class CPtzTriggerEditor : public QObject
{
    Q_OBJECT
public:
    // followEnable: a PTZ channel whose enable flag is off shows its type and number disabled.
    CPtzTriggerEditor(QWidget* parent, bool followEnable);

    // Shows the map's first PTZ channel; an empty map leaves the lists empty.
    void Load(const XML_DEVICE_INFO::PTZ_TRIGGER_MAP& map);
    // The map with the shown channel's choices stored.
    const XML_DEVICE_INFO::PTZ_TRIGGER_MAP& Save();
    bool IsEmpty() const { return m_Map.empty(); }
    int CurrentKey() const { return m_nCurKey; }
    void SetVisible(bool visible);

    QluLabel* m_pHeading;
    QluLabel* m_pChannelLabel;
    QluComboBox* m_pChannelCombo;
    QluLabel* m_pTypeLabel;
    QluComboBox* m_pTypeCombo;
    QluLabel* m_pNumberLabel;
    QluComboBox* m_pNumberCombo;

public slots:
    void slot_changePtzChannel(int index);
    void slot_changePtzType(int index);

private:
    void SavePtzTriggerInfo();
    void SetTriggerType();
    void SetTriggerNum();

    XML_DEVICE_INFO::PTZ_TRIGGER_MAP m_Map;
    int m_nCurKey;
    bool m_bFollowEnable;
    bool m_bLoading;
};
