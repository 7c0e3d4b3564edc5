// The user and right functions: the blocks each call appends, built from the records of the
// user store, and what they refuse.
#include "TesselFixture.h"

#include <functional>
#include <map>
#include <set>

namespace tessel_test
{
namespace
{

using CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NODE_ACCESS_RIGHTS;
using CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO;

// Node id to right mask. Being a sorted map, it lets two sets of rights compare equal whatever
// order the records have in the block.
typedef std::map<tuint32, tuint64> RightMap;

// Turns a block of access rights into a map and checks on the way that each record belongs to the
// given user. If a node occurs twice, the later mask stays in the map.
RightMap Rights(const Block& block, tuint32 user)
{
    RightMap rights;
    for (const std::string& bytes : block.records) {
        const _node_access_rights r = As<_node_access_rights>(bytes);
        // The user id is compared at 64 bits, so stray high bits would show, while the node id
        // below is cut to 32 bits to serve as the key.
        EXPECT_EQ(static_cast<tuint64>(r.userID), user);
        rights[static_cast<tuint32>(r.nodeID)] = r.rightMask;
    }
    return rights;
}

// Adds only a suite name to the fixture. The tests rely on its m_Admin being user 11 and its
// m_Operator being user 12, and build their expected records from copies of these two.
class UserPackTest : public TesselFixture
{
};

TEST_F(UserPackTest, ModifiesChangeOnlyTheirPropertyOfTheStoredRecord)
{
    // One row pairs a call with the same change made by hand: call appends to the pack, expect
    // edits a copy of the stored record, and the two must then agree in every byte.
    struct Case
    {
        const char* name;
        unsigned int user;
        std::function<bool(CConfigPack&)> call;
        std::function<void(_user_info&)> expect;
    };
    // Seven characters more than the name field takes: 63 are kept and the terminator follows
    // them.
    const std::string longName(70, 'n');
    const Case cases[] = {
        {"name", 11, [](CConfigPack& p) { return TESSEL_ModifyUserName(p, 11, "chief"); },
         [](_user_info& u) { SetText(u.name, "chief"); }},
        {"name cut to its field", 11,
         [&](CConfigPack& p) { return TESSEL_ModifyUserName(p, 11, longName.c_str()); },
         [](_user_info& u) { SetText(u.name, std::string(63, 'n')); }},
        {"telephone", 12, [](CConfigPack& p) { return TESSEL_ModifyUserPhone(p, 12, "110"); },
         [](_user_info& u) { SetText(u.tel, "110"); }},
        {"description in CJK cut at a whole character", 12,
         [](CConfigPack& p) {
             std::string text;
             for (int i = 0; i < 90; ++i)
                 text += "\xE5\xAE\x88"; // 270 bytes
             return TESSEL_ModifyUserDesc(p, 12, text.c_str());
         },
         [](_user_info& u) {
             std::string text;
             // With its terminator this text fills the field exactly, 85 * 3 + 1 = 256 bytes; an
             // 86th character would need 259.
             for (int i = 0; i < 85; ++i)
                 text += "\xE5\xAE\x88"; // 255 bytes fit the 256-byte field
             SetText(u.description, text);
         }},
        {"e-mail emptied", 11, [](CConfigPack& p) { return TESSEL_ModifyUserEmail(p, 11, ""); },
         [](_user_info& u) { SetText(u.email, ""); }},
        {"rights control off", 11,
         [](CConfigPack& p) { return TESSEL_EnableUserRightCtrl(p, 11, 0); },
         [](_user_info& u) { u.rightsCtrlEnable = 0; }},
        {"unlock", 12, [](CConfigPack& p) { return TESSEL_LockUser(p, 12, 0); },
         [](_user_info& u) { u.lockFlag = 0; }},
        {"lock", 11, [](CConfigPack& p) { return TESSEL_LockUser(p, 11, 1); },
         [](_user_info& u) { u.lockFlag = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pack for each row, so that no row starts from the change of the one before. Calls
        // sharing a pack build on each other, as a later test shows.
        CConfigPack pack;
        ASSERT_TRUE(c.call(pack));
        const std::vector<Block> blocks = Blocks(pack);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].item, static_cast<tuint32>(NCFG_ITEM_USER_INFO));
        EXPECT_EQ(blocks[0].operation, OPERATOR_MODIFY);
        ASSERT_EQ(blocks[0].records.size(), 1u);
        // The rows use users 11 and 12 only. A row for another user would need its own stored
        // record here, or it would be compared with the operator.
        _user_info expected = c.user == 11 ? m_Admin : m_Operator;
        c.expect(expected);
        EXPECT_EQ(blocks[0].records[0], Bytes(expected));
    }
}

TEST_F(UserPackTest, NewPasswordIsStoredAsAFreshHashOfIt)
{
    // The empty string is a valid new password and goes through the same checks as the other one.
    for (const char* password : {"n3w pass", ""}) {
        SCOPED_TRACE(password);
        CConfigPack pack;
        ASSERT_TRUE(TESSEL_ModifyUserPwd(pack, 12, password));
        const std::vector<Block> blocks = Blocks(pack);
        ASSERT_EQ(blocks.size(), 1u);
        _user_info written = As<_user_info>(blocks[0].records[0]);
        EXPECT_TRUE(TESSEL_VerifyUserPassword(password, written.password));
        // A password that was not set must fail, which a verification that accepts everything
        // would not show.
        EXPECT_FALSE(TESSEL_VerifyUserPassword("boss pw", written.password));
        // The password must not appear in the stored text. Searching for an empty string would
        // succeed at position 0, so the empty password is replaced by a byte that a printable hash
        // does not contain.
        EXPECT_EQ(std::string(written.password).find(password[0] ? password : "\x01"),
                  std::string::npos);
        // Everything else as stored.
        _user_info expected = m_Operator;
        // The test cannot know the hash beforehand, so it takes the written one over into the
        // expected record; the comparison then covers all the other fields.
        std::memcpy(expected.password, written.password, sizeof(expected.password));
        EXPECT_EQ(blocks[0].records[0], Bytes(expected));
    }
}

TEST_F(UserPackTest, CallsOnUsersTheStoreDoesNotHoldAppendNothing)
{
    // Not every row is about an unknown user. Ids 99 and 0 are not in the store, but the rows for
    // users 10 and 11 are refused for their argument, for having no rights to clear, or for being
    // the super administrator.
    const std::vector<std::pair<const char*, std::function<bool(CConfigPack&)>>> calls = {
        {"password", [](CConfigPack& p) { return TESSEL_ModifyUserPwd(p, 99, "x"); }},
        {"name", [](CConfigPack& p) { return TESSEL_ModifyUserName(p, 99, "x"); }},
        {"empty name", [](CConfigPack& p) { return TESSEL_ModifyUserName(p, 11, ""); }},
        {"null name", [](CConfigPack& p) { return TESSEL_ModifyUserName(p, 11, nullptr); }},
        {"phone", [](CConfigPack& p) { return TESSEL_ModifyUserPhone(p, 99, "1"); }},
        {"description", [](CConfigPack& p) { return TESSEL_ModifyUserDesc(p, 0, "d"); }},
        {"e-mail", [](CConfigPack& p) { return TESSEL_ModifyUserEmail(p, 99, "e"); }},
        {"rights control", [](CConfigPack& p) { return TESSEL_EnableUserRightCtrl(p, 99, 1); }},
        {"lock", [](CConfigPack& p) { return TESSEL_LockUser(p, 99, 1); }},
        {"clear", [](CConfigPack& p) { return TESSEL_ClearUserRight(p, 99); }},
        {"clear without rights", [](CConfigPack& p) { return TESSEL_ClearUserRight(p, 10); }},
        {"default", [](CConfigPack& p) { return TESSEL_DefaultUserRight(p, 99); }},
        {"default of the super administrator",
         [](CConfigPack& p) { return TESSEL_DefaultUserRight(p, 10); }},
        {"delete", [](CConfigPack& p) { return TESSEL_DeleteUser(p, 99); }},
        {"right of user 0", [](CConfigPack& p) { return TESSEL_AddUserRight(p, 0, 5, 1); }},
        {"right on node 0", [](CConfigPack& p) { return TESSEL_ModifyUserRight(p, 11, 0, 1); }},
        {"create without name", [](CConfigPack& p) {
             return TESSEL_CreateUser(p, "", "pw", 1, 0, "", "", "", 1);
         }},
        {"create without password", [](CConfigPack& p) {
             // The password is null here, not empty. An empty one is a value of its own, which
             // TESSEL_ModifyUserPwd accepts in the test above.
             return TESSEL_CreateUser(p, "new", nullptr, 1, 0, "", "", "", 1);
         }},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.first);
        CConfigPack pack;
        EXPECT_FALSE(call.second(pack));
        // The return value alone would not show a block appended before the refusal, so the buffer
        // must still be empty.
        EXPECT_EQ(pack.GetBlockBufLen(), 0u);
    }
}

TEST_F(UserPackTest, NewUserGetsItsLevelFlagsHashAndDefaultRights)
{
    struct Case
    {
        const char* name;
        signed char administrator, locked, defaultRights;
        tuint8 level;
        // Key 0 stands for the new user's own id, which is known only after the call; the loop
        // puts the real id in its place.
        RightMap rights;
    };
    // The administrator flag decides both the level, 4 or 2, and the default masks. An empty map
    // means that no rights block is appended at all, rather than an empty one.
    const Case cases[] = {
        {"administrator with default rights", 1, 0, 1, 4,
         {{0, 0x8DF}, {200, 0x1C0}, {201, 0x3F}, {202, 0x3F}}},
        {"locked operator with default rights", 0, 1, 1, 2,
         {{0, 0x41}, {200, 0xC0}, {201, 0x1F}, {202, 0x1F}}},
        {"operator without rights", 0, 0, 0, 2, {}},
    };
    // Outlives the loop, so that an id given twice is noticed although each case has its own pack;
    // insert then returns false in second.
    std::set<tuint64> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CConfigPack pack;
        ASSERT_TRUE(TESSEL_CreateUser(pack, "newbie", "s3cret", c.administrator, c.locked,
                                      "n@example.com", "123", "desc", c.defaultRights));
        const std::vector<Block> blocks = Blocks(pack);
        // The user block comes first and the rights block, if there is one, second. The index used
        // for the rights below depends on this order.
        ASSERT_EQ(blocks.size(), c.rights.empty() ? 1u : 2u);
        EXPECT_EQ(blocks[0].item, static_cast<tuint32>(NCFG_ITEM_USER_INFO));
        EXPECT_EQ(blocks[0].operation, OPERATOR_ADD);
        const _user_info user = As<_user_info>(blocks[0].records[0]);
        EXPECT_TRUE(ids.insert(user.userID).second);
        EXPECT_GT(static_cast<tuint64>(user.userID), 0u);
        // Together with the check above, this keeps the id within 1 to 0x7FFFFFFF, so it stays
        // positive in a signed 32-bit integer too.
        EXPECT_LT(static_cast<tuint64>(user.userID), 0x80000000u);
        EXPECT_STREQ(user.name, "newbie");
        EXPECT_STREQ(user.email, "n@example.com");
        EXPECT_STREQ(user.tel, "123");
        EXPECT_STREQ(user.description, "desc");
        EXPECT_EQ(user.userLevel, c.level);
        EXPECT_EQ(user.lockFlag, c.locked);
        EXPECT_EQ(user.type, 1);
        EXPECT_TRUE(TESSEL_VerifyUserPassword("s3cret", user.password));
        if (!c.rights.empty()) {
            EXPECT_EQ(blocks[1].item, static_cast<tuint32>(NCFG_ITEM_NODE_ACCESS_RIGHTS));
            EXPECT_EQ(blocks[1].operation, OPERATOR_ADD);
            // For a new administrator with id 57, for instance, {0: 0x8DF, 200: 0x1C0, ...}
            // becomes {57: 0x8DF, 200: 0x1C0, ...}, which is what the block must hold.
            RightMap expected = c.rights;
            // The system rights sit on the new user's own id.
            expected[static_cast<tuint32>(user.userID)] = expected[0];
            expected.erase(0);
            EXPECT_EQ(Rights(blocks[1], static_cast<tuint32>(user.userID)), expected);
        }
    }
}

TEST_F(UserPackTest, RightFunctionsAppendOnlyTheDifferences)
{
    {
        SCOPED_TRACE("clear");
        CConfigPack pack;
        ASSERT_TRUE(TESSEL_ClearUserRight(pack, 11));
        const std::vector<Block> blocks = Blocks(pack);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].operation, OPERATOR_DELETE);
        // The deleted records carry the masks user 11 held, and the system rights on the user's
        // own id 11 go with the rest.
        EXPECT_EQ(Rights(blocks[0], 11), (RightMap{{11, 0x8DF}, {200, 0x1C0}}));
    }
    {
        // The operator holds {201: 0x2}; its default is its system rights, 200: 0xC0, 201 and
        // 202: 0x1F. So: modify 201, add 12, 200 and 202.
        SCOPED_TRACE("default for an operator");
        CConfigPack pack;
        ASSERT_TRUE(TESSEL_DefaultUserRight(pack, 12));
        const std::vector<Block> blocks = Blocks(pack);
        // The operator's own id 12 is missing from its stored rights and therefore counts as an
        // addition. The changed masks come in the first block, the new ones in the second.
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0].operation, OPERATOR_MODIFY);
        EXPECT_EQ(Rights(blocks[0], 12), (RightMap{{201, 0x1F}}));
        EXPECT_EQ(blocks[1].operation, OPERATOR_ADD);
        EXPECT_EQ(Rights(blocks[1], 12), (RightMap{{12, 0x41}, {200, 0xC0}, {202, 0x1F}}));
    }
    {
        // The administrator holds part of its default already.
        SCOPED_TRACE("default for an administrator");
        CConfigPack pack;
        ASSERT_TRUE(TESSEL_DefaultUserRight(pack, 11));
        const std::vector<Block> blocks = Blocks(pack);
        // The default is {11: 0x8DF, 200: 0x1C0, 201: 0x3F, 202: 0x3F}. The first two are stored
        // with these very masks, so they appear in no block, and without a changed mask there is
        // no modify block either.
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].operation, OPERATOR_ADD);
        EXPECT_EQ(Rights(blocks[0], 11), (RightMap{{201, 0x3F}, {202, 0x3F}}));
    }
    {
        SCOPED_TRACE("delete user");
        CConfigPack pack;
        ASSERT_TRUE(TESSEL_DeleteUser(pack, 12));
        const std::vector<Block> blocks = Blocks(pack);
        // The rights go before the user they belong to, and both blocks carry the records as
        // stored, such as the mask 0x2 on node 201.
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0].item, static_cast<tuint32>(NCFG_ITEM_NODE_ACCESS_RIGHTS));
        EXPECT_EQ(blocks[0].operation, OPERATOR_DELETE);
        EXPECT_EQ(Rights(blocks[0], 12), (RightMap{{201, 0x2}}));
        EXPECT_EQ(blocks[1].item, static_cast<tuint32>(NCFG_ITEM_USER_INFO));
        EXPECT_EQ(blocks[1].operation, OPERATOR_DELETE);
        EXPECT_EQ(blocks[1].records[0], Bytes(m_Operator));
    }
    {
        SCOPED_TRACE("single rights accumulate in call order");
        // Unlike the functions that set a whole group of rights, each of these calls appends a
        // block of its own with a single record, even when two of them concern the same user.
        CConfigPack pack;
        ASSERT_TRUE(TESSEL_ModifyUserRight(pack, 12, 201, 0x3));
        ASSERT_TRUE(TESSEL_DeleteUserRight(pack, 11, 200));
        // A mask of 0 is still a right to be added; it is neither refused nor taken for a delete.
        ASSERT_TRUE(TESSEL_AddUserRight(pack, 12, 202, 0));
        const std::vector<Block> blocks = Blocks(pack);
        ASSERT_EQ(blocks.size(), 3u);
        EXPECT_EQ(blocks[0].operation, OPERATOR_MODIFY);
        EXPECT_EQ(blocks[0].records[0], Bytes(Right(12, 201, 0x3)));
        EXPECT_EQ(blocks[1].operation, OPERATOR_DELETE);
        // The record of a single delete has the mask 0, although user 11 holds 0x1C0 on node 200.
        // Only the user and the node say which right goes.
        EXPECT_EQ(blocks[1].records[0], Bytes(Right(11, 200, 0)));
        EXPECT_EQ(blocks[2].operation, OPERATOR_ADD);
        EXPECT_EQ(blocks[2].records[0], Bytes(Right(12, 202, 0)));
    }
}

// Several calls on one pack accumulate: each starts from what the earlier ones put there.
TEST_F(UserPackTest, CallsOnOnePackStartFromWhatItAlreadyHolds)
{
    // Blocks 0 to 2 come from the first three calls in order. The default then appends two, a
    // modify in block 3 and an add in block 4.
    CConfigPack pack;
    ASSERT_TRUE(TESSEL_LockUser(pack, 11, 1));
    ASSERT_TRUE(TESSEL_ModifyUserPhone(pack, 11, "999"));
    ASSERT_TRUE(TESSEL_ModifyUserRight(pack, 11, 200, 0x40));
    ASSERT_TRUE(TESSEL_DefaultUserRight(pack, 11));
    std::vector<Block> blocks = Blocks(pack);
    ASSERT_EQ(blocks.size(), 5u);
    // The phone block must contain the lock set by the call before it. Built from the stored
    // record alone, it would take the lock back once both blocks are applied in order.
    _user_info expected = m_Admin;
    expected.lockFlag = 1;
    SetText(expected.tel, "999");
    EXPECT_EQ(blocks[1].records, (std::vector<std::string>{Bytes(expected)}));
    // The default restores 200 from the 0x40 set just before, and adds the channels.
    EXPECT_EQ(blocks[3].operation, OPERATOR_MODIFY);
    // Without regard to the pack, 200 would look unchanged at its stored 0x1C0 and the 0x40 would
    // stay in force.
    EXPECT_EQ(Rights(blocks[3], 11), (RightMap{{200, 0x1C0}}));
    EXPECT_EQ(Rights(blocks[4], 11), (RightMap{{201, 0x3F}, {202, 0x3F}}));

    // A user created in the pack can be changed in it; one deleted in it cannot.
    CConfigPack second;
    // Created without default rights, so that the delete below has only the user record to remove
    // and appends one block instead of two.
    ASSERT_TRUE(TESSEL_CreateUser(second, "temp", "pw", 0, 0, "", "", "", 0));
    // TESSEL_CreateUser returns only success or failure, so the new id has to be read from the
    // block it appended.
    const _user_info created = As<_user_info>(Blocks(second)[0].records[0]);
    const unsigned int id = static_cast<unsigned int>(created.userID);
    ASSERT_TRUE(TESSEL_ModifyUserName(second, id, "temp2"));
    ASSERT_TRUE(TESSEL_DeleteUser(second, id));
    // The refused lock must leave no block behind either, which the count of three below confirms.
    EXPECT_FALSE(TESSEL_LockUser(second, id, 1));
    blocks = Blocks(second);
    ASSERT_EQ(blocks.size(), 3u); // add, modify, delete (no rights to delete)
    EXPECT_STREQ(As<_user_info>(blocks[1].records[0]).name, "temp2");
    EXPECT_EQ(blocks[2].operation, OPERATOR_DELETE);
}

TEST_F(UserPackTest, EmptyPasswordHasItsOwnTagAndVerifiesOnlyEmpty)
{
    char empty[64], other[64];
    ASSERT_TRUE(TESSEL_HashUserPassword("", empty, sizeof(empty)));
    ASSERT_TRUE(TESSEL_HashUserPassword("x", other, sizeof(other)));
    // The first five characters tell the two kinds apart: one tag for the hash of the empty
    // password, another for all other passwords.
    EXPECT_EQ(std::string(empty).substr(0, 5), "$pbe$");
    EXPECT_EQ(std::string(other).substr(0, 5), "$pb2$");
    EXPECT_EQ(strlen(empty), static_cast<size_t>(TESSEL_PASSWORD_HASH_LEN));
    EXPECT_TRUE(TESSEL_VerifyUserPassword("", empty));
    // A single space is a password like any other and must not be trimmed down to the empty one.
    EXPECT_FALSE(TESSEL_VerifyUserPassword(" ", empty));
    // The tag alone never makes a key match.
    std::string forged = other;
    // Both tags have five characters, so the forged text keeps its length and differs from a real
    // hash of "x" in the tag alone. It must match neither "x" nor the empty password.
    forged.replace(0, 5, "$pbe$");
    EXPECT_FALSE(TESSEL_VerifyUserPassword("x", forged.c_str()));
    EXPECT_FALSE(TESSEL_VerifyUserPassword("", forged.c_str()));
}

} // namespace
} // namespace tessel_test
