// A user's rights as an editable value: one 64-bit mask per node id (the user's own id holds
// the system rights), ascending by node id. An entry with mask 0 is a stored right without
// bits, which hides what an area further up grants; it is not the same as no entry.
//
// The rights pages edit a copy taken from the user store and then turn the difference from
// the stored rights into pack records (AppendRightsChange). The effective mask of a node is
// the user store's own answer (CUserNode::GetEffectiveRight) over this map, so what the pages
// show and what the rights check decides always agree.
#pragma once

#include <map>

class CConfigPack;
class CUserNode;

class CRights
{
public:
    typedef std::map<unsigned int, unsigned long long> RightMap;

    // A copy of the user's rights; a null user gives an empty map.
    explicit CRights(CUserNode* user = nullptr);
    CRights(const CRights& other) = default;
    CRights& operator=(const CRights& other);

    // The effective mask: the node's own entry, else the nearest area above it with an entry
    // (a channel in no area asks its device), an alarm input its device's. False with mask 0
    // when none applies.
    bool GetNodeRight(unsigned int const& nodeId, unsigned long long& mask) const;
    // Only the node's own entry; false, mask untouched, when it has none.
    bool GetNodeDirectRight(unsigned int nodeId, unsigned long long& mask) const;
    // Inserts or overwrites; a mask of 0 is kept as an entry.
    void SetNodeRight(unsigned int nodeId, unsigned long long const& mask);
    void RemoveNodeRight(unsigned int nodeId);
    void RemoveAll();
    void GetRightsList(std::map<unsigned int, unsigned long long>& out) const;

    // Appends to pack the records that turn `stored` (the user's rights as the store holds
    // them) into this map: a modify for each node whose mask changed and a delete for each
    // node this map lacks, in ascending node id, then an add for each node only this map has.
    // True when at least one record was appended.
    bool AppendRightsChange(CConfigPack& pack, unsigned int userId, const CRights& stored) const;

private:
    RightMap m_Rights;
};
