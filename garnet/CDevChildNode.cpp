/*
 * Lets a channel or sensor answer connection questions by passing them to the device it belongs
 * to, and stores schedule ids for both in one way. InsertDevNode and RemoveDevNode set and clear
 * the link without touching a reference count. While no device is linked, the forwarded getters
 * return false or 0.
 */
#include "CDevChildNode.h"

#include "CDevNode.h"
#include "CMySingleLock.h"

#include <cstdio>
#include <cstring>

CDevChildNode::CDevChildNode(tuint32 nodeID, tuint32 nodeType)
    : CLocalNode(nodeID, nodeType), m_pDevNode(nullptr)
{
}

bool CDevChildNode::GetConnectIP(char* address, int len, char* address2, int len2) const
{
    CMySingleLock guard(&m_Lock);
    // The lock stays held during the forwarded call, so RemoveDevNode, which the device's
    // destructor calls on its listed children, has to wait until the device is no longer in use
    // here.
    return m_pDevNode ? m_pDevNode->GetConnectIP(address, len, address2, len2) : false;
}

bool CDevChildNode::GetPort(tuint16& port) const
{
    CMySingleLock guard(&m_Lock);
    return m_pDevNode ? m_pDevNode->GetPort(port) : false;
}

bool CDevChildNode::GetUserName(char* buffer, int len) const
{
    CMySingleLock guard(&m_Lock);
    return m_pDevNode ? m_pDevNode->GetUserName(buffer, len) : false;
}

bool CDevChildNode::GetPassword(char* buffer, int len) const
{
    CMySingleLock guard(&m_Lock);
    return m_pDevNode ? m_pDevNode->GetPassword(buffer, len) : false;
}

tuint32 CDevChildNode::GetMDUID() const
{
    CMySingleLock guard(&m_Lock);
    return m_pDevNode ? m_pDevNode->GetMDUID() : 0;
}

bool CDevChildNode::GetNodeFullName(char* buffer, int len) const
{
    if (buffer == nullptr || len < 1)
        return false;
    CMySingleLock guard(&m_Lock);
    char devicePart[65] = {0};
    if (m_pDevNode != nullptr) {
        m_pDevNode->GetNodeName(devicePart, sizeof(devicePart));
        // The bound leaves room for the terminator: a 63-byte name leaves 65 - 63 - 1 = 1 byte for
        // the underscore, while a 64-byte name leaves 0 and the underscore is dropped.
        std::strncat(devicePart, "_", sizeof(devicePart) - std::strlen(devicePart) - 1);
    }
    char ownName[64] = {0};
    // CChannelNode::GetNodeName takes m_Lock again, so the lock must allow re-entry by the thread
    // that holds it.
    GetNodeName(ownName, sizeof(ownName));
    std::snprintf(buffer, static_cast<size_t>(len), "%s%s", devicePart, ownName);
    return true;
}

tuint32 CDevChildNode::GetAreaParentNodeID() const
{
    const tuint32 areaParent = CLocalNode::GetAreaParentNodeID();
    if (areaParent != 0)
        return areaParent;
    return GetDevID();
}

tuint32 CDevChildNode::GetDevID() const
{
    CMySingleLock guard(&m_Lock);
    return m_pDevNode ? m_pDevNode->GetNodeID() : 0;
}

bool CDevChildNode::InsertDevNode(CDevNode* device)
{
    CMySingleLock guard(&m_Lock);
    m_pDevNode = device;
    return true;
}

bool CDevChildNode::RemoveDevNode()
{
    CMySingleLock guard(&m_Lock);
    m_pDevNode = nullptr;
    return true;
}

bool CDevChildNode::SetSchedule(tuint32& slot, tuint32 scheduleID)
{
    CMySingleLock guard(&m_Lock);
    // 0 stands for "no schedule", so storing 0 has the same effect as clearing the slot.
    slot = scheduleID;
    return true;
}

bool CDevChildNode::DelSchedule(tuint32& slot)
{
    CMySingleLock guard(&m_Lock);
    if (slot == 0)
        return false;
    slot = 0;
    return true;
}

bool CDevChildNode::GetSchedule(const tuint32& slot, tuint32& scheduleID) const
{
    CMySingleLock guard(&m_Lock);
    if (slot == 0)
        return false;
    scheduleID = slot;
    return true;
}
