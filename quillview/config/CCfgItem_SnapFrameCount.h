// Settings item 264: how many pictures one snapshot command takes.
#pragma once

#include "CConfigItemBase.h"
#include "LocalCfgStruct.h"

class CCfgItem_SnapFrameCount : public CConfigItemBase
{
public:
    CCfgItem_SnapFrameCount();
    ~CCfgItem_SnapFrameCount() override;

    // Element "Snap_Frame_Count" carrying its node value.
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool SaveTo(QSettings& settings) override;
    bool UpdateData(const CConfigPack& pack) override;

    // Fills the record from a GetItemInfo document; false when the element is missing.
    static bool xmlExplain(_tagSnap_Frame_Num& record, QDomDocument doc);

private:
    tuint32 m_dwSnapNum;
};
