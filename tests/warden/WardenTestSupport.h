// Builders of the node tree and user packs the user store is tested with, and a fixture that
// starts each test with an empty store and an empty node tree.
#pragma once

#include "CConfigPack.h"
#include "Garnet.h"
#include "Tessel.h"
#include "Warden.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>

namespace warden_test
{

using namespace CONFIGPACK_STRUCT;

enum : tuint8 { LEVEL_OPERATOR = 2, LEVEL_ADMIN = 4, LEVEL_SUPER = 5 };

template <size_t N>
void SetText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

template <class Record>
void AddBlock(CConfigPack& pack, const std::list<Record>& records, unsigned long item,
              OPERATOR_TYPE operation)
{
    pack.AddListItemInfo(records, item, operation, 0);
}

// A user record; the password field holds what the caller gives (a stored hash form).
inline _user_info User(tuint32 id, const std::string& name, tuint8 level,
                       const std::string& stored = std::string())
{
    _user_info u;
    std::memset(&u, 0, sizeof(u));
    u.userID = id;
    SetText(u.name, name);
    SetText(u.password, stored);
    u.userLevel = level;
    u.type = 1;
    return u;
}

inline _node_access_rights Right(tuint32 user, tuint32 node, tuint64 mask)
{
    _node_access_rights r;
    std::memset(&r, 0, sizeof(r));
    r.userID = user;
    r.nodeID = node;
    r.rightMask = mask;
    return r;
}

inline void ApplyUsers(const std::list<_user_info>& users, OPERATOR_TYPE op = OPERATOR_ADD)
{
    CConfigPack pack;
    AddBlock(pack, users, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, op);
    WARDEN_UpdateNodeInfo(&pack);
}

inline void ApplyRights(const std::list<_node_access_rights>& rights,
                        OPERATOR_TYPE op = OPERATOR_ADD)
{
    CConfigPack pack;
    AddBlock(pack, rights, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NODE_ACCESS_RIGHTS, op);
    WARDEN_UpdateNodeInfo(&pack);
}

class WardenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GARNET_Initial(4609);
        WARDEN_Initial(4609);
    }
    void TearDown() override
    {
        WARDEN_Quit();
        GARNET_Quit();
    }
};

} // namespace warden_test
