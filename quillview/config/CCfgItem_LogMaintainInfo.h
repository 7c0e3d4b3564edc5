// Settings item 269: how many days the local logs stay.
#pragma once

#include "CConfigItemBase.h"
#include "LocalCfgStruct.h"

class CCfgItem_LogMaintainInfo : public CConfigItemBase
{
public:
    CCfgItem_LogMaintainInfo();
    ~CCfgItem_LogMaintainInfo() override;

    // Element "LogLiveDays" with a child text node.
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool SaveTo(QSettings& settings) override;
    bool UpdateData(const CConfigPack& pack) override;

private:
    tint32 m_nLogLiveDays;
};
