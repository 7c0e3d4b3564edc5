// An alarm, e-map, TV-wall or GPS server (types 10 to 13): its record only.
#pragma once

#include "CServerNode.h"

class COtherServerNode : public CServerNode<CONFIGPACK_STRUCT::_ncfg_other_server_info>
{
public:
    explicit COtherServerNode(const CONFIGPACK_STRUCT::_ncfg_other_server_info& info);

    CLocalNode* CreateSameNode() const override;
};
