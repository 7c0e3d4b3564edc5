// Settings item 265: how video is scaled in a display cell and which title the cell shows.
#pragma once

#include "CConfigItemBase.h"
#include "LocalCfgStruct.h"

class CCfgItem_VideoParam : public CConfigItemBase
{
public:
    CCfgItem_VideoParam();
    ~CCfgItem_VideoParam() override;

    // Elements "Video_Display_Proportion" and "Video_Display_Title_Format" carrying node values.
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool SaveTo(QSettings& settings) override;
    bool UpdateData(const CConfigPack& pack) override;

    // Fills the record from a GetItemInfo document; false when an element is missing (the
    // present ones are still read).
    static bool xmlExplain(_tagVideo_Display_Param& record, QDomDocument doc);

private:
    tint32 m_nDisplayProportion;
    tint32 m_nTitleFormat;
};
