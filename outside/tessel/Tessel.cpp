/*
 * Builds user and storage server records in the caller's pack, and puts null checks in front of
 * the node id counter and the password hash. The creating functions run each step that can fail
 * first, then fill a zeroed record and append it last, so a false return means nothing was
 * appended.
 */
#include "Tessel.h"

#include "CConfigPack.h"
#include "CNodeIDCounter.h"
#include "CPackRecords.h"
#include "CPasswordHash.h"
#include "CUtf8Text.h"
#include "DatabaseRecords.h"
#include "NodeConfigStruct.h"

#include <cstring>
#include <list>

namespace {

const unsigned short STORAGE_SERVER_NODE_TYPE = 9;
const tuint8 DEFAULT_USER_TYPE = 1;

} // namespace

bool TESSEL_SetExePath(const char* dir)
{
    // A refused path leaves the counter's directory as it was.
    if (!dir || !*dir)
        return false;
    CNodeIDCounter::Instance().SetDirectory(dir);
    return true;
}

tuint32 TESSEL_GetNodeIDValue()
{
    return CNodeIDCounter::Instance().Next();
}

bool TESSEL_KeepNodeIDsAbove(tuint32 used)
{
    return CNodeIDCounter::Instance().KeepAbove(used);
}

bool TESSEL_CreateSuperAdminUser(CConfigPack& pack, const char* name, const char* password,
                                 const char* email, const char* tel, const char* description)
{
    if (!name || !*name || !password)
        return false;
    const std::string stored = CPasswordHash::Hash(password);
    // Checked before an id is taken, so a failed hash uses up none.
    if (stored.empty())
        return false;
    const tuint32 id = TESSEL_GetNodeIDValue();
    if (id == 0)
        return false;

    CONFIGPACK_STRUCT::_user_info user;
    // Fields not set below go into the pack as zero instead of stack leftovers.
    std::memset(&user, 0, sizeof(user));
    CUtf8Text::CopyIn(user.name, name);
    CUtf8Text::CopyIn(user.password, stored.c_str());
    // The e-mail, telephone and description may be null; CopyIn then leaves the field empty.
    CUtf8Text::CopyIn(user.email, email);
    CUtf8Text::CopyIn(user.tel, tel);
    CUtf8Text::CopyIn(user.description, description);
    user.userID = id;
    user.userLevel = CONFIGPACK_STRUCT::USER_LEVEL_SUPER_ADMIN;
    user.type = DEFAULT_USER_TYPE;

    CPackRecords::Append(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO,
                         CONFIGPACK_STRUCT::OPERATOR_ADD, user);
    return true;
}

bool TESSEL_CreateLocalVirtualServer(CConfigPack& pack, unsigned short nodeType)
{
    if (nodeType != STORAGE_SERVER_NODE_TYPE)
        return false;
    CBlockInfoIterator blocks(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_TRANSFER_INFO);
    const CONFIGPACK_STRUCT::_ncfg_transfer_info* localNode = nullptr;
    // Passes over blocks that yield no record and stops at the first one found; if its node id is
    // 0 the call fails, whatever later records hold.
    while (!localNode && blocks.HasNext()) {
        CExplainBlock reader(blocks.GetNext());
        localNode = reader.GetNext<CONFIGPACK_STRUCT::_ncfg_transfer_info>();
    }
    if (!localNode || localNode->nodeID == 0)
        return false;
    const tuint32 id = TESSEL_GetNodeIDValue();
    if (id == 0)
        return false;

    CONFIGPACK_STRUCT::_ncfg_storage_info server;
    std::memset(&server, 0, sizeof(server));
    server.fieldMask = CONFIGPACK_STRUCT::NCFG_SERVER_MASK_ALL;
    server.nodeID = id;
    server.pbDispServID = localNode->nodeID;
    server.authNodeID = localNode->nodeID;

    CPackRecords::Append(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_STORAGE_INFO,
                         CONFIGPACK_STRUCT::OPERATOR_ADD, server);
    return true;
}

bool TESSEL_HashUserPassword(const char* password, char* out, int size)
{
    // Cleared before the checks, so every failure with a usable buffer leaves empty text.
    if (out && size > 0)
        out[0] = '\0';
    if (!password || !out || size <= TESSEL_PASSWORD_HASH_LEN)
        return false;
    const std::string stored = CPasswordHash::Hash(password);
    // 5 (tag) + 6 (600000) + 1 + 16 (salt) + 1 + 32 (key) = 61; the empty result of a failed hash
    // is caught here too.
    if (stored.size() != static_cast<size_t>(TESSEL_PASSWORD_HASH_LEN))
        return false;
    std::memcpy(out, stored.c_str(), stored.size() + 1);
    return true;
}

bool TESSEL_VerifyUserPassword(const char* password, const char* stored)
{
    // Both pointers become std::string below, which must not be built from null.
    if (!password || !stored)
        return false;
    return CPasswordHash::Verify(password, stored);
}
