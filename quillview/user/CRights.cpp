/*
 * Holds a copy of one user's node masks, lets it be edited, and compares it with another copy to
 * produce pack records. Edits touch only the map; a pack is written to only by AppendRightsChange.
 */
#include "CRights.h"

#include <CUserNode.h>
#include <Tessel.h>

CRights::CRights(CUserNode* user)
{
    if (user)
        user->GetRightsList(m_Rights);
}

CRights& CRights::operator=(const CRights& other)
{
    if (this != &other)
        m_Rights = other.m_Rights;
    return *this;
}

bool CRights::GetNodeRight(unsigned int const& nodeId, unsigned long long& mask) const
{
    return CUserNode::GetEffectiveRight(m_Rights, nodeId, mask);
}

bool CRights::GetNodeDirectRight(unsigned int nodeId, unsigned long long& mask) const
{
    const auto it = m_Rights.find(nodeId);
    if (it == m_Rights.end())
        return false;
    mask = it->second;
    return true;
}

void CRights::SetNodeRight(unsigned int nodeId, unsigned long long const& mask)
{
    m_Rights[nodeId] = mask;
}

void CRights::RemoveNodeRight(unsigned int nodeId)
{
    m_Rights.erase(nodeId);
}

void CRights::RemoveAll()
{
    m_Rights.clear();
}

void CRights::GetRightsList(std::map<unsigned int, unsigned long long>& out) const
{
    out = m_Rights;
}

bool CRights::AppendRightsChange(CConfigPack& pack, unsigned int userId,
                                 const CRights& stored) const
{
    bool changed = false;
    // With stored {5:1, 7:3} and edited {5:2, 9:0}, this loop modifies 5 and deletes 7, and the
    // loop below adds 9 although its mask is 0.
    for (const auto& old : stored.m_Rights) {
        const auto edited = m_Rights.find(old.first);
        // The |= does not short-circuit, so the record is still appended when changed is already
        // true.
        if (edited == m_Rights.end())
            changed |= TESSEL_DeleteUserRight(pack, userId, old.first);
        else if (edited->second != old.second)
            changed |= TESSEL_ModifyUserRight(pack, userId, old.first, edited->second);
    }
    for (const auto& edited : m_Rights)
        if (stored.m_Rights.find(edited.first) == stored.m_Rights.end())
            changed |= TESSEL_AddUserRight(pack, userId, edited.first, edited.second);
    return changed;
}
