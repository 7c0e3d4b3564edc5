/*
 * Keeps one area's configuration record by value; edits overwrite it, and copies, raw reads and
 * the name all come from it.
 */
#include "CAreaNode.h"

#include "NodeText.h"

namespace
{
const tuint32 AREA_NODE_TYPE = 0x82;
}

CAreaNode::CAreaNode(const CONFIGPACK_STRUCT::_ncfg_area_info& info)
    : CLocalNode(static_cast<tuint32>(info.nodeID), AREA_NODE_TYPE), m_AreaInfo(info)
{
}

CAreaNode& CAreaNode::operator=(const CAreaNode& other)
{
    // The base class is not assigned, so a differing nodeID in the record does not reach it.
    m_AreaInfo = other.m_AreaInfo;
    return *this;
}

bool CAreaNode::ModifyNode(const void* record)
{
    if (record == nullptr)
        return false;
    m_AreaInfo = *static_cast<const CONFIGPACK_STRUCT::_ncfg_area_info*>(record);
    return true;
}

CLocalNode* CAreaNode::CreateSameNode() const
{
    return new CAreaNode(m_AreaInfo);
}

const void* CAreaNode::GetNodeInfo() const
{
    // Points into this node, so a later ModifyNode changes what the caller sees.
    return &m_AreaInfo;
}

tuint32 CAreaNode::GetNodeInfoLen() const
{
    return sizeof(m_AreaInfo);
}

bool CAreaNode::GetNodeName(char* buffer, int len) const
{
    return NodeText::CopyOut(buffer, len, m_AreaInfo.name);
}
