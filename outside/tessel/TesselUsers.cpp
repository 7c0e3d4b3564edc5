// The user and user-right functions of libTessel.
#include "Tessel.h"

#include "CCurrentRecords.h"
#include "CDefaultRights.h"
#include "CPackRecords.h"
#include "CPasswordHash.h"
#include "CUtf8Text.h"

#include <cstring>
#include <string>

using namespace CONFIGPACK_STRUCT;
using CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NODE_ACCESS_RIGHTS;
using CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO;

namespace {

// Turns changes to users and their node rights into pack records. Edits of a single user field go
// through ModifyUser, which reads the record, changes it and appends it whole. Clearing or
// resetting rights compares the current map with the wanted one in AppendRightChanges and appends
// only the differences. The three functions for a single right append their record directly,
// without reading what is stored.
const tuint8 LEVEL_ADMIN = 4;
const tuint8 LEVEL_OPERATOR = 2;
const tuint8 DEFAULT_USER_TYPE = 1;

typedef std::map<unsigned int, unsigned long long> RightMap;

_node_access_rights RightRecord(unsigned int userID, unsigned int nodeID, unsigned long long mask)
{
    _node_access_rights record;
    std::memset(&record, 0, sizeof(record));
    record.userID = userID;
    record.nodeID = nodeID;
    record.rightMask = mask;
    return record;
}

// One record per map entry, in ascending node id.
std::list<_node_access_rights> RightRecords(unsigned int userID, const RightMap& rights)
{
    std::list<_node_access_rights> records;
    for (const auto& entry : rights)
        records.push_back(RightRecord(userID, entry.first, entry.second));
    return records;
}

bool StorePassword(char (&field)[USER_PASSWORD_LEN], const char* password)
{
    // The user record holds the result of CPasswordHash::Hash, not the text given. Null is hashed
    // like an empty password, so TESSEL_ModifyUserPwd accepts it, while TESSEL_CreateUser refuses
    // null before coming here.
    const std::string stored = CPasswordHash::Hash(password ? password : "");
    // An empty result means hashing failed; the field is left as it was and the caller gives up.
    if (stored.empty())
        return false;
    CUtf8Text::CopyIn(field, stored.c_str());
    return true;
}

// Reads the user, lets change alter the record and appends it as a modify.
template <class Change>
bool ModifyUser(CConfigPack& pack, unsigned int userID, Change change)
{
    _user_info record;
    // change can refuse by returning false, and then nothing is appended. A failed password hash
    // relies on this.
    if (!CCurrentRecords::User(&pack, userID, record) || !change(record))
        return false;
    CPackRecords::Append(pack, NCFG_ITEM_USER_INFO, OPERATOR_MODIFY, record);
    return true;
}

// Appends what turns the current rights into the wanted ones: modifies, deletes, then adds,
// each in ascending node id. False when nothing differs.
bool AppendRightChanges(CConfigPack& pack, unsigned int userID, const RightMap& current,
                        const RightMap& wanted)
{
    // With current rights {1: 3, 2: 1} and wanted {1: 7, 3: 1}, node 1 is modified to 7, node 2 is
    // deleted and node 3 is added. A node with the same mask in both maps appears in none of the
    // lists.
    std::list<_node_access_rights> modified, deleted, added;
    for (const auto& entry : current) {
        const auto it = wanted.find(entry.first);
        // A delete carries the mask stored now, while a modify carries the wanted one.
        if (it == wanted.end())
            deleted.push_back(RightRecord(userID, entry.first, entry.second));
        else if (it->second != entry.second)
            modified.push_back(RightRecord(userID, entry.first, it->second));
    }
    for (const auto& entry : wanted)
        if (current.find(entry.first) == current.end())
            added.push_back(RightRecord(userID, entry.first, entry.second));
    CPackRecords::Append(pack, NCFG_ITEM_NODE_ACCESS_RIGHTS, OPERATOR_MODIFY, modified);
    CPackRecords::Append(pack, NCFG_ITEM_NODE_ACCESS_RIGHTS, OPERATOR_DELETE, deleted);
    CPackRecords::Append(pack, NCFG_ITEM_NODE_ACCESS_RIGHTS, OPERATOR_ADD, added);
    return !(modified.empty() && deleted.empty() && added.empty());
}

} // namespace

bool TESSEL_CreateUser(CConfigPack& pack, const char* name, const char* password,
                       signed char administrator, signed char locked, const char* email,
                       const char* tel, const char* description, signed char defaultRights)
{
    if (name == nullptr || *name == '\0' || password == nullptr)
        return false;
    _user_info record;
    std::memset(&record, 0, sizeof(record));
    // Hashed before the id is drawn, so a failure here uses up no id.
    if (!StorePassword(record.password, password))
        return false;
    const tuint32 id = TESSEL_GetNodeIDValue();
    if (id == 0)
        return false;
    CUtf8Text::CopyIn(record.name, name);
    CUtf8Text::CopyIn(record.email, email);
    CUtf8Text::CopyIn(record.tel, tel);
    CUtf8Text::CopyIn(record.description, description);
    record.userID = id;
    // Only the value 1 makes an administrator; any other value gives an operator. The locked and
    // defaultRights flags are read the same way.
    record.userLevel = administrator == 1 ? LEVEL_ADMIN : LEVEL_OPERATOR;
    record.type = DEFAULT_USER_TYPE;
    record.lockFlag = locked == 1 ? 1 : 0;
    // The user goes in before the rights that name it.
    CPackRecords::Append(pack, NCFG_ITEM_USER_INFO, OPERATOR_ADD, record);
    if (defaultRights == 1)
        CPackRecords::Append(pack, NCFG_ITEM_NODE_ACCESS_RIGHTS, OPERATOR_ADD,
                             RightRecords(id, CDefaultRights::ForUser(id, administrator == 1)));
    return true;
}

bool TESSEL_ModifyUserPwd(CConfigPack& pack, unsigned int userID, const char* password)
{
    // The result of StorePassword is handed back to ModifyUser, so a failed hash leaves the pack
    // unchanged.
    return ModifyUser(pack, userID,
                      [&](_user_info& record) { return StorePassword(record.password, password); });
}

bool TESSEL_ModifyUserName(CConfigPack& pack, unsigned int userID, const char* name)
{
    // A name must not be empty, here as at creation; the phone, description and email functions
    // have no such check.
    if (name == nullptr || *name == '\0')
        return false;
    return ModifyUser(pack, userID, [&](_user_info& record) {
        CUtf8Text::CopyIn(record.name, name);
        return true;
    });
}

bool TESSEL_ModifyUserPhone(CConfigPack& pack, unsigned int userID, const char* tel)
{
    return ModifyUser(pack, userID, [&](_user_info& record) {
        CUtf8Text::CopyIn(record.tel, tel);
        return true;
    });
}

bool TESSEL_ModifyUserDesc(CConfigPack& pack, unsigned int userID, const char* description)
{
    return ModifyUser(pack, userID, [&](_user_info& record) {
        CUtf8Text::CopyIn(record.description, description);
        return true;
    });
}

bool TESSEL_ModifyUserEmail(CConfigPack& pack, unsigned int userID, const char* email)
{
    return ModifyUser(pack, userID, [&](_user_info& record) {
        CUtf8Text::CopyIn(record.email, email);
        return true;
    });
}

bool TESSEL_EnableUserRightCtrl(CConfigPack& pack, unsigned int userID, signed char enable)
{
    return ModifyUser(pack, userID, [&](_user_info& record) {
        // Switches the flag in the user record only; the right records stay as they are.
        record.rightsCtrlEnable = enable == 1 ? 1 : 0;
        return true;
    });
}

bool TESSEL_LockUser(CConfigPack& pack, unsigned int userID, signed char locked)
{
    return ModifyUser(pack, userID, [&](_user_info& record) {
        record.lockFlag = locked == 1 ? 1 : 0;
        return true;
    });
}

bool TESSEL_ClearUserRight(CConfigPack& pack, unsigned int userID)
{
    RightMap current;
    if (!CCurrentRecords::UserRights(&pack, userID, current))
        return false;
    // An empty wanted map turns every current right into a delete. A user without rights gives
    // false, because nothing changes.
    return AppendRightChanges(pack, userID, current, RightMap());
}

bool TESSEL_DefaultUserRight(CConfigPack& pack, unsigned int userID)
{
    _user_info record;
    RightMap current;
    // The super administrator is refused, in line with AddDefaultRights in TesselNodes.cpp, which
    // gives that level no right records either.
    if (!CCurrentRecords::User(&pack, userID, record) || !CCurrentRecords::UserRights(&pack, userID, current) ||
        record.userLevel == USER_LEVEL_SUPER_ADMIN)
        return false;
    // Rights that already match the defaults are left alone, so the result is false when the user
    // has exactly those.
    return AppendRightChanges(pack, userID, current,
                              CDefaultRights::ForUser(userID, record.userLevel == LEVEL_ADMIN));
}

bool TESSEL_DeleteUser(CConfigPack& pack, unsigned int userID)
{
    _user_info record;
    RightMap current;
    if (!CCurrentRecords::User(&pack, userID, record) || !CCurrentRecords::UserRights(&pack, userID, current))
        return false;
    // Rights are deleted before the user they belong to, the reverse of the order in
    // TESSEL_CreateUser.
    CPackRecords::Append(pack, NCFG_ITEM_NODE_ACCESS_RIGHTS, OPERATOR_DELETE,
                         RightRecords(userID, current));
    CPackRecords::Append(pack, NCFG_ITEM_USER_INFO, OPERATOR_DELETE, record);
    return true;
}

bool TESSEL_AddUserRight(CConfigPack& pack, unsigned int userID, unsigned int nodeID,
                         unsigned long long rightMask)
{
    if (userID == 0 || nodeID == 0)
        return false;
    // No lookup is made, so the caller has to know that the user has no record for this node yet;
    // for an existing one there is TESSEL_ModifyUserRight.
    CPackRecords::Append(pack, NCFG_ITEM_NODE_ACCESS_RIGHTS, OPERATOR_ADD,
                         RightRecord(userID, nodeID, rightMask));
    return true;
}

bool TESSEL_DeleteUserRight(CConfigPack& pack, unsigned int userID, unsigned int nodeID)
{
    if (userID == 0 || nodeID == 0)
        return false;
    // The mask is 0 because the current one is not read; the user id and node id name the right to
    // delete.
    CPackRecords::Append(pack, NCFG_ITEM_NODE_ACCESS_RIGHTS, OPERATOR_DELETE,
                         RightRecord(userID, nodeID, 0));
    return true;
}

bool TESSEL_ModifyUserRight(CConfigPack& pack, unsigned int userID, unsigned int nodeID,
                            unsigned long long rightMask)
{
    if (userID == 0 || nodeID == 0)
        return false;
    // The new mask replaces the old one as a whole, so the caller must include the bits that
    // should stay.
    CPackRecords::Append(pack, NCFG_ITEM_NODE_ACCESS_RIGHTS, OPERATOR_MODIFY,
                         RightRecord(userID, nodeID, rightMask));
    return true;
}
