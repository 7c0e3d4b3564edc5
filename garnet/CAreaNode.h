// A named folder of the area tree; what lies below it are its area children.
#pragma once

#include "CLocalNode.h"

class CAreaNode : public CLocalNode
{
public:
    explicit CAreaNode(const CONFIGPACK_STRUCT::_ncfg_area_info& info);
    // Copies the record and nothing else.
    CAreaNode& operator=(const CAreaNode& other);

    bool ModifyNode(const void* record) override;
    CLocalNode* CreateSameNode() const override;
    const void* GetNodeInfo() const override;
    tuint32 GetNodeInfoLen() const override;
    bool GetNodeName(char* buffer, int len) const override;

private:
    CONFIGPACK_STRUCT::_ncfg_area_info m_AreaInfo;
};
