// One local user as the user store holds it: the account record, the level and flags, and the
// user's rights (node id to 64-bit mask). A node never changes once the store has published
// it; a change of the user publishes a new node, so a node taken from an iterator stays valid
// and consistent while that iterator lives, whatever updates arrive meanwhile.
//
// Text getters write NUL-terminated UTF-8, at most size - 1 bytes cut at a character boundary;
// they return false (and write nothing) for a null buffer or a size below 1.
#pragma once

#include "warden_global.h"

#include "DatabaseRecords.h"

#include <map>

class WARDEN_API CUserNode
{
public:
    typedef std::map<unsigned int, unsigned long long> RightMap;

    CUserNode(const CONFIGPACK_STRUCT::_user_info& record, const RightMap& rights);
    CUserNode(const CUserNode&) = delete;
    CUserNode& operator=(const CUserNode&) = delete;

    unsigned int GetID() const;
    // 5 super administrator, 4 administrator, 2 operator, as stored.
    unsigned char GetUserLevel() const;
    // Exactly one is true: level 5 is the super administrator, 4 an administrator, any other
    // level an operator (the least privileged).
    bool IsSuperAdmin() const;
    bool IsOnlyAdmin() const;
    bool IsOperator() const;

    bool IsLock() const;
    bool IsEnableRightCtrl() const;
    bool IsLimited() const;
    // The 6 bytes of the MAC address limit.
    const unsigned char* GetLimitedMAC() const;

    bool GetAccountName(char* buffer, int size) const;
    // Writes the empty text and returns false: the store keeps only a salted slow hash of the
    // password and hands out no secret. Check a password with WARDEN_VerifyPassword; ask
    // IsPasswordEmpty whether the user has one.
    bool GetAccountPSW(char* buffer, int size) const;
    bool GetEmail(char* buffer, int size) const;
    bool GetPhoneNum(char* buffer, int size) const;
    bool GetDescription(char* buffer, int size) const;
    // True when the user's password is the empty text.
    bool IsPasswordEmpty() const;

    // Replaces out with a copy of the user's rights.
    void GetRightsList(RightMap& out) const;

    // True when the user may do what mask names on the node. Mask 0 passes for every user; the
    // super administrator passes everything; the all-ones mask passes for the super
    // administrator and administrators only. Otherwise the node's effective mask (below) must
    // hold every bit of mask. Reads the node tree; takes no lock of the user store.
    bool CheckNodeRight(unsigned int nodeId, const unsigned long long& mask) const;
    // True when the node is among the user's rights: the effective mask CheckNodeRight reckons
    // with is not empty (the super administrator holds every node).
    bool HasNodeRight(unsigned int nodeId) const;

    // The effective mask of a node under a rights map: the node's own entry; else, for a
    // channel, device or area, the entry of its nearest area ancestor (a channel in no area
    // asks its device); for an alarm input, its device's effective mask. False with mask 0 when
    // none applies (also for a node the tree does not hold and the map does not name). The
    // rights pages compute the same answer by calling this on their edited map.
    static bool GetEffectiveRight(const RightMap& rights, unsigned int nodeId,
                                  unsigned long long& mask);

private:
    friend class CUserStore;

    CONFIGPACK_STRUCT::_user_info m_Record; // the password field holds the stored hash
    RightMap m_Rights;
    bool m_bPasswordEmpty;
};
