// Settings item 270: whether resources created from now on get default permissions.
#pragma once

#include "CConfigItemBase.h"
#include "LocalCfgStruct.h"

class CCfgItem_UserRightSet : public CConfigItemBase
{
public:
    CCfgItem_UserRightSet();
    ~CCfgItem_UserRightSet() override;

    // Element "DefaultRight" with a child text node.
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool SaveTo(QSettings& settings) override;
    // Sends no notice.
    bool UpdateData(const CConfigPack& pack) override;

private:
    tuint32 m_dwDefaultRight;
};
