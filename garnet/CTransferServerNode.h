// A transfer server through which devices are reached (its record also serves the root server,
// this client's own node and PC recorders): the record and the devices, one reference each.
#pragma once

#include "CServerNode.h"

class CDevNode;

class CTransferServerNode : public CServerNode<CONFIGPACK_STRUCT::_ncfg_transfer_info>
{
public:
    explicit CTransferServerNode(const CONFIGPACK_STRUCT::_ncfg_transfer_info& info);

    bool SetNodeUserName(const char* userName) override;
    CLocalNode* CreateSameNode() const override;
    bool GetUserName(char* buffer, int len) const override;

    bool AddDevNode(CDevNode* device);
    bool DelDevNode(CDevNode* device);
    int GetAllDevNode(std::list<CLocalNode*>& out);

protected:
    ~CTransferServerNode() override;

private:
    CLock m_DevLock;
    std::list<CDevNode*> m_DevList;
};
