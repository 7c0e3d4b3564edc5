/*
 * Answers questions about one user from its own copy of the account record and rights map. The
 * constructor also works out once whether the stored password is the empty one, and the getters
 * then just read. For rights, the level may decide alone; otherwise GetEffectiveRight looks in the
 * map and then climbs the node tree. The tree is read at the time of the call, so an unchanged
 * user can get another answer after the tree has changed.
 */
#include "CUserNode.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CPasswordHash.h"
#include "CUtf8Text.h"

#include <cstring>
#include <set>
#include <string>

namespace {

const unsigned char LEVEL_SUPER_ADMIN = CONFIGPACK_STRUCT::USER_LEVEL_SUPER_ADMIN;
const unsigned char LEVEL_ADMIN = 4;
const unsigned long long ALL_RIGHTS = ~0ULL;

// Leaves mask untouched when there is no entry. An entry whose mask is 0 still counts as found.
bool FindEntry(const CUserNode::RightMap& rights, unsigned int nodeId, unsigned long long& mask)
{
    const auto it = rights.find(nodeId);
    if (it == rights.end())
        return false;
    mask = it->second;
    return true;
}

} // namespace

CUserNode::CUserNode(const CONFIGPACK_STRUCT::_user_info& record, const RightMap& rights)
    : m_Record(record), m_Rights(rights)
{
    // The length is bounded by the field, because a text that fills it has no NUL to stop at.
    const std::string stored(m_Record.password,
                             strnlen(m_Record.password, sizeof(m_Record.password)));
    m_bPasswordEmpty = CPasswordHash::IsEmptyPasswordForm(stored);
}

unsigned int CUserNode::GetID() const
{
    return static_cast<unsigned int>(m_Record.userID);
}

unsigned char CUserNode::GetUserLevel() const
{
    return m_Record.userLevel;
}

bool CUserNode::IsSuperAdmin() const
{
    return m_Record.userLevel == LEVEL_SUPER_ADMIN;
}

bool CUserNode::IsOnlyAdmin() const
{
    return m_Record.userLevel == LEVEL_ADMIN;
}

bool CUserNode::IsOperator() const
{
    // Defined by exclusion, so an unknown level such as 7 falls to the least privileged kind.
    return !IsSuperAdmin() && !IsOnlyAdmin();
}

bool CUserNode::IsLock() const
{
    return m_Record.lockFlag != 0;
}

bool CUserNode::IsEnableRightCtrl() const
{
    return m_Record.rightsCtrlEnable != 0;
}

bool CUserNode::IsLimited() const
{
    return m_Record.macLimited != 0;
}

const unsigned char* CUserNode::GetLimitedMAC() const
{
    return m_Record.reserved1;
}

bool CUserNode::GetAccountName(char* buffer, int size) const
{
    return CUtf8Text::CopyOut(buffer, size, m_Record.name);
}

bool CUserNode::GetAccountPSW(char* buffer, int size) const
{
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    return false;
}

bool CUserNode::GetEmail(char* buffer, int size) const
{
    return CUtf8Text::CopyOut(buffer, size, m_Record.email);
}

bool CUserNode::GetPhoneNum(char* buffer, int size) const
{
    return CUtf8Text::CopyOut(buffer, size, m_Record.tel);
}

bool CUserNode::GetDescription(char* buffer, int size) const
{
    return CUtf8Text::CopyOut(buffer, size, m_Record.description);
}

bool CUserNode::IsPasswordEmpty() const
{
    return m_bPasswordEmpty;
}

void CUserNode::GetRightsList(RightMap& out) const
{
    out = m_Rights;
}

bool CUserNode::CheckNodeRight(unsigned int nodeId, const unsigned long long& mask) const
{
    if (mask == 0 || IsSuperAdmin())
        return true;
    // The map is not asked here: an operator whose entry holds all 64 bits is still refused.
    if (mask == ALL_RIGHTS)
        return IsOnlyAdmin();
    unsigned long long effective = 0;
    // Every asked bit must be there: mask 0x6 against an effective 0x2 leaves 0x2, so the answer
    // is false.
    return GetEffectiveRight(m_Rights, nodeId, effective) && (effective & mask) == mask;
}

bool CUserNode::HasNodeRight(unsigned int nodeId) const
{
    if (IsSuperAdmin())
        return true;
    unsigned long long effective = 0;
    return GetEffectiveRight(m_Rights, nodeId, effective) && effective != 0;
}

bool CUserNode::GetEffectiveRight(const RightMap& rights, unsigned int nodeId,
                                  unsigned long long& mask)
{
    mask = 0;
    // The node's own entry wins even when it is 0, which lets it shut off rights an area above
    // would give.
    if (FindEntry(rights, nodeId, mask))
        return true;
    unsigned int deviceOfSensor = 0;
    unsigned int parent = 0;
    {
        COneNodeIterator lookup(nodeId);
        const CLocalNode* node = lookup.GetNode();
        if (node == nullptr)
            return false;
        if (node->IsAlarmIn())
            deviceOfSensor = node->GetDevID();
        else if (node->IsChannel() || node->IsPU(nullptr) || node->IsArea())
            parent = node->GetAreaParentNodeID();
        else
            return false;
    }
    // Starts over at the device, so its own entry comes first and then the areas above it.
    if (deviceOfSensor != 0)
        return GetEffectiveRight(rights, deviceOfSensor, mask);

    // Nearest ancestor with an entry wins. A damaged tree could link areas in a loop; each
    // area is asked once.
    std::set<unsigned int> seen;
    // With area 30 inside area 20 and an entry on 20 alone, 30 gives nothing and 20 supplies the
    // mask. If 20 pointed back to 30, the second insert of 30 would fail and end the walk.
    while (parent != 0 && seen.insert(parent).second) {
        if (FindEntry(rights, parent, mask))
            return true;
        COneNodeIterator lookup(parent);
        const CLocalNode* node = lookup.GetNode();
        parent = node ? node->GetAreaParentNodeID() : 0;
    }
    mask = 0;
    return false;
}
