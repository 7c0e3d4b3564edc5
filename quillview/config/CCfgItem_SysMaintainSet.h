// Settings item 267: start-up and maintenance choices. The automatic login's password is kept
// in memory for the settings page only and never written to the ini file.
#pragma once

#include "CConfigItemBase.h"
#include "LocalCfgStruct.h"

class CCfgItem_SysMaintainSet : public CConfigItemBase
{
public:
    CCfgItem_SysMaintainSet();
    ~CCfgItem_SysMaintainSet() override;

    // Elements "auto_login_next", "auto_start", "restart_PC", "Interval_day", "reboot_time",
    // "userName", "password" carrying node values.
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool SaveTo(QSettings& settings) override;
    bool UpdateData(const CConfigPack& pack) override;

    // Fills the record from a GetItemInfo document; false when an element is missing (the
    // present ones are still read, the missing ones leave their fields as they were).
    static bool xmlExplain(_tagServer_Start_Maintain_Param& record, QDomDocument doc);

private:
    tint8 m_byAutoLogin;
    tint8 m_byAutoStart;
    tint8 m_byRestartPC;
    char m_szUserName[64];
    char m_szPassword[64];
    tint32 m_nIntervalDay;
    tuint64 m_ullRebootTime;
};
