// Snapshot of the transport's live connections: those of one node id, or all of them. Each
// node in the snapshot holds a reference until the iterator is destroyed.
#pragma once

#include "courier_global.h"

#include <cstddef>
#include <vector>

class CNetNode;

class COURIER_API CNetNodeIterator
{
public:
    CNetNodeIterator();
    explicit CNetNodeIterator(unsigned int nodeID);
    ~CNetNodeIterator();
    CNetNodeIterator(const CNetNodeIterator&) = delete;
    CNetNodeIterator& operator=(const CNetNodeIterator&) = delete;

    bool HasNext() const;
    // The node at the cursor, then advances; null at the end.
    CNetNode* GetNext();
    // The node at the cursor without advancing; null at the end.
    CNetNode* GetNode() const;
    operator CNetNode*() const { return GetNode(); }

private:
    std::vector<CNetNode*> m_Nodes;
    size_t m_Cursor;
};
