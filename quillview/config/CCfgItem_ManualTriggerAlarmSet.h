// Settings item 268: the one device alarm output the operator can switch from the status bar.
#pragma once

#include "CConfigItemBase.h"
#include "LocalCfgStruct.h"

class CCfgItem_ManualTriggerAlarmSet : public CConfigItemBase
{
public:
    CCfgItem_ManualTriggerAlarmSet();
    ~CCfgItem_ManualTriggerAlarmSet() override;

    // Elements "device_id", "alarm_out_index", "alarm_name", "alarm_enable" carrying node values.
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool SaveTo(QSettings& settings) override;
    bool UpdateData(const CConfigPack& pack) override;

    // Fills the record from a GetItemInfo document; false when an element is missing (the
    // present ones are still read).
    static bool xmlExplain(_tagAlarm_Manual_Trigger_Param& record, QDomDocument doc);

private:
    tuint32 m_dwDeviceID;
    tint32 m_nAlarmOutIndex; // -1: no output chosen
    tint8 m_byEnable;
    char m_szAlarmName[64];
};
