// Counted node lists (a device's channels and sensors, a transfer server's devices): each entry
// holds one reference; removal drops every entry of the node; snapshots add one reference per
// node for the caller.
#pragma once

#include "CLocalNode.h"
#include "CMySingleLock.h"

#include <list>

namespace NodeList
{

// The list entries each hold one reference.
template <typename Node>
inline bool Add(CLock& lock, std::list<Node*>& list, Node* node)
{
    if (node == nullptr)
        return false;
    CMySingleLock guard(&lock);
    node->Add();
    list.push_back(node);
    return true;
}

template <typename Node>
inline bool Remove(CLock& lock, std::list<Node*>& list, Node* node)
{
    if (node == nullptr)
        return false;
    size_t removed = 0;
    {
        CMySingleLock guard(&lock);
        const size_t before = list.size();
        list.remove(node);
        removed = before - list.size();
    }
    for (size_t i = 0; i < removed; ++i)
        node->Release();
    return true;
}

template <typename Node>
inline int Snapshot(CLock& lock, const std::list<Node*>& list, std::list<CLocalNode*>& out)
{
    CMySingleLock guard(&lock);
    for (Node* node : list) {
        node->Add();
        out.push_back(node);
    }
    return static_cast<int>(out.size());
}

} // namespace NodeList
