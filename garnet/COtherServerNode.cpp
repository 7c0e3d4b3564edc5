/*
 * Creates server nodes that take their type from the record, and their copies.
 */
#include "COtherServerNode.h"

COtherServerNode::COtherServerNode(const CONFIGPACK_STRUCT::_ncfg_other_server_info& info)
    : CServerNode(info, info.nodeType)
{
}

CLocalNode* COtherServerNode::CreateSameNode() const
{
    return new COtherServerNode(m_Info);
}
