/*
 * Walks a list the manager fills once, at construction, so a node registered later is not seen by
 * a running walk.
 */
#include "CNetNodeIterator.h"

#include "CCourierManager.h"
#include "CNetNode.h"

CNetNodeIterator::CNetNodeIterator() : m_Cursor(0)
{
    CCourierManager::Instance().CollectNodes(true, 0, m_Nodes);
}

CNetNodeIterator::CNetNodeIterator(unsigned int nodeID) : m_Cursor(0)
{
    CCourierManager::Instance().CollectNodes(false, nodeID, m_Nodes);
}

CNetNodeIterator::~CNetNodeIterator()
{
    // Pairs with the reference held under this key; a node pointer kept beyond the iterator needs
    // a reference of its own.
    for (CNetNode* node : m_Nodes)
        node->DecReference(COURIER_DEFINE::REF_KEY_ITERATOR);
}

bool CNetNodeIterator::HasNext() const
{
    return m_Cursor < m_Nodes.size();
}

CNetNode* CNetNodeIterator::GetNext()
{
    return m_Cursor < m_Nodes.size() ? m_Nodes[m_Cursor++] : nullptr;
}

CNetNode* CNetNodeIterator::GetNode() const
{
    return m_Cursor < m_Nodes.size() ? m_Nodes[m_Cursor] : nullptr;
}
