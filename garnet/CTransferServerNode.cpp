/*
 * Stores a transfer server's record and a list of devices, with every change to the list made
 * under m_DevLock. The list entries own references, which go back through DelDevNode or the
 * destructor.
 */
#include "CTransferServerNode.h"

#include "CDevNode.h"
#include "CMySingleLock.h"
#include "NodeList.h"

CTransferServerNode::CTransferServerNode(const CONFIGPACK_STRUCT::_ncfg_transfer_info& info)
    : CServerNode(info, info.nodeType)
{
}

CTransferServerNode::~CTransferServerNode()
{
    CMySingleLock guard(&m_DevLock);
    // RemoveMDUNode comes before Release, because dropping the reference may end the device's
    // life.
    for (CDevNode* device : m_DevList) {
        device->RemoveMDUNode();
        device->Release();
    }
    m_DevList.clear();
}

bool CTransferServerNode::SetNodeUserName(const char* userName)
{
    NodeText::CopyIn(m_Info.userName, userName);
    return true;
}

CLocalNode* CTransferServerNode::CreateSameNode() const
{
    // The copy takes the record and starts with an empty device list.
    return new CTransferServerNode(m_Info);
}

bool CTransferServerNode::GetUserName(char* buffer, int len) const
{
    return NodeText::CopyOut(buffer, len, m_Info.userName);
}

bool CTransferServerNode::AddDevNode(CDevNode* device)
{
    return NodeList::Add(m_DevLock, m_DevList, device);
}

bool CTransferServerNode::DelDevNode(CDevNode* device)
{
    return NodeList::Remove(m_DevLock, m_DevList, device);
}

int CTransferServerNode::GetAllDevNode(std::list<CLocalNode*>& out)
{
    // The caller must release each node it receives.
    return NodeList::Snapshot(m_DevLock, m_DevList, out);
}
