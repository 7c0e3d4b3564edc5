// The user store: what the blocks do, the iterators (also while another thread applies
// updates), the text getters and the update observers.
#include "WardenTestSupport.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace warden_test
{
namespace
{

// Drains the iterator it is given, keeping its order. The argument is used up afterwards, which is
// why the tests make a new iterator for each check.
std::vector<unsigned int> Ids(CUserIterator& it)
{
    std::vector<unsigned int> ids;
    while (it.HasUser())
        ids.push_back(it.GetNext()->GetID());
    return ids;
}

std::string Description(const CUserNode* user)
{
    char buffer[300] = {0};
    user->GetDescription(buffer, sizeof(buffer));
    return buffer;
}

class StoreTest : public WardenTest
{
};

// Users go in as 30, 10, 20 and must come out in rising id order. A name has to match whole and in
// case: neither "bob", the prefix "Caro" nor "Bob " with a trailing space finds anyone.
TEST_F(StoreTest, IteratorsFindUsersByIdAndExactName)
{
    CUserIterator empty;
    EXPECT_FALSE(empty.HasUser());
    EXPECT_EQ(empty.GetNext(), nullptr);

    ApplyUsers({User(30, "Carol", LEVEL_OPERATOR), User(10, "admin", LEVEL_SUPER),
                User(20, "Bob", LEVEL_ADMIN)});
    CUserIterator all;
    EXPECT_EQ(Ids(all), (std::vector<unsigned int>{10, 20, 30}));
    CAllUserIterator every;
    EXPECT_EQ(Ids(every), (std::vector<unsigned int>{10, 20, 30}));

    struct Case
    {
        const char* name;
        std::vector<unsigned int> found;
    };
    for (const Case& c : {Case{"Bob", {20}}, Case{"bob", {}}, Case{"Bob ", {}}, Case{"", {}},
                          Case{"Caro", {}}}) {
        SCOPED_TRACE(c.name);
        CUserIterator byName(c.name);
        EXPECT_EQ(Ids(byName), c.found);
    }
    // The cast picks the name constructor. A null name must find nobody, unlike the constructor
    // without arguments, which lists the whole store.
    CUserIterator nullName(static_cast<const char*>(nullptr));
    EXPECT_FALSE(nullName.HasUser());
    CUserIterator byId(30);
    EXPECT_EQ(Ids(byId), (std::vector<unsigned int>{30}));
    CUserIterator missing(31);
    EXPECT_FALSE(missing.HasUser());
}

// Rights are kept apart from the user record: they can wait under an id that has no user yet, and
// they go when the user is deleted.
TEST_F(StoreTest, BlocksAddReplaceAndDeleteUsersWithTheirRights)
{
    // Rights may arrive before their user.
    ApplyRights({Right(40, 1, 0x2), Right(40, 2, 0x4)});
    CUserIterator before(40);
    EXPECT_FALSE(before.HasUser());

    _user_info dave = User(40, "dave", LEVEL_OPERATOR);
    SetText(dave.description, "first");
    ApplyUsers({dave});
    {
        CUserIterator it(40);
        const CUserNode* user = it.GetNext();
        ASSERT_NE(user, nullptr);
        CUserNode::RightMap rights;
        user->GetRightsList(rights);
        EXPECT_EQ(rights, (CUserNode::RightMap{{1, 0x2}, {2, 0x4}}));
        EXPECT_EQ(Description(user), "first");
    }

    // A modify replaces the whole record.
    _user_info changed = dave;
    SetText(changed.description, "second");
    changed.lockFlag = 1;
    ApplyUsers({changed}, OPERATOR_MODIFY);
    ApplyRights({Right(40, 2, 0x6)}, OPERATOR_MODIFY);
    // A delete finds its entry by user and node: the mask sent is 0 although the stored one is
    // 0x2, and still the entry on node 1 goes, leaving node 2 with 0x6.
    ApplyRights({Right(40, 1, 0)}, OPERATOR_DELETE);
    {
        CUserIterator it(40);
        const CUserNode* user = it.GetNext();
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(Description(user), "second");
        EXPECT_TRUE(user->IsLock());
        CUserNode::RightMap rights;
        user->GetRightsList(rights);
        EXPECT_EQ(rights, (CUserNode::RightMap{{2, 0x6}}));
    }

    // Deleting the user takes its rights: a user added again under that id starts with none.
    ApplyUsers({dave}, OPERATOR_DELETE);
    CUserIterator gone(40);
    EXPECT_FALSE(gone.HasUser());
    ApplyUsers({dave});
    CUserIterator again(40);
    // The made-up entry shows that GetRightsList empties the map it is given and does not add to
    // it.
    CUserNode::RightMap rights{{9, 9}};
    again.GetNext()->GetRightsList(rights);
    EXPECT_TRUE(rights.empty());
}

// User 50 is the witness: each block below has its own reason to be refused, and after that pack
// and a null one the store must still hold exactly this user.
TEST_F(StoreTest, UnusableBlocksChangeNothing)
{
    ApplyUsers({User(50, "eve", LEVEL_OPERATOR)});
    CConfigPack pack;
    // Records of the wrong size, an unknown operation, a user id 0 and another item id.
    std::list<_node_access_rights> wrongSize(1, Right(50, 1, 0x1));
    AddBlock(pack, wrongSize, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, OPERATOR_DELETE);
    AddBlock(pack, std::list<_user_info>(1, User(51, "x", 2)),
             CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, static_cast<OPERATOR_TYPE>(7));
    AddBlock(pack, std::list<_user_info>(1, User(0, "zero", 2)),
             CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, OPERATOR_ADD);
    AddBlock(pack, std::list<_user_info>(1, User(52, "area", 2)),
             CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_INFO, OPERATOR_ADD);
    WARDEN_UpdateNodeInfo(&pack);
    WARDEN_UpdateNodeInfo(nullptr);
    CUserIterator all;
    EXPECT_EQ(Ids(all), (std::vector<unsigned int>{50}));
}

TEST_F(StoreTest, TextGettersCutWholeCharactersAndHandOutNoPassword)
{
    char stored[64];
    ASSERT_TRUE(TESSEL_HashUserPassword("topsecret", stored, sizeof(stored)));
    _user_info user = User(60, "\xE5\xBC\xA0\xE4\xB8\x89", LEVEL_ADMIN, stored); // two CJK letters
    SetText(user.email, "a@b.cn");
    SetText(user.tel, "12345");
    ApplyUsers({user});
    CUserIterator it(60);
    const CUserNode* node = it.GetNext();
    ASSERT_NE(node, nullptr);

    struct Case
    {
        int size;
        std::string name;
    };
    // Each letter takes 3 bytes in UTF-8 and one byte goes to the terminator. Size 7 holds both;
    // size 6 leaves 5 bytes, which would split the second letter, so one is kept; size 3 leaves 2
    // and gives an empty text. A cut text still counts as success.
    for (const Case& c : {Case{128, "\xE5\xBC\xA0\xE4\xB8\x89"}, Case{7, "\xE5\xBC\xA0\xE4\xB8\x89"},
                          Case{6, "\xE5\xBC\xA0"}, Case{4, "\xE5\xBC\xA0"}, Case{3, ""},
                          Case{1, ""}}) {
        SCOPED_TRACE(c.size);
        char buffer[128];
        std::memset(buffer, 'x', sizeof(buffer));
        EXPECT_TRUE(node->GetAccountName(buffer, c.size));
        EXPECT_EQ(std::string(buffer), c.name);
    }
    char buffer[128];
    EXPECT_FALSE(node->GetAccountName(buffer, 0));
    EXPECT_FALSE(node->GetAccountName(nullptr, 128));
    node->GetEmail(buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "a@b.cn");
    node->GetPhoneNum(buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "12345");

    // The password getter fails, but it must still put an empty string in the buffer, so a caller
    // that ignores the result reads no leftover bytes.
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_FALSE(node->GetAccountPSW(buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "");
    // The export and the record getter carry the hash, never a clear text.
    _user_info record;
    ASSERT_TRUE(WARDEN_GetUserInfo(60, record));
    EXPECT_STREQ(record.password, stored);
    EXPECT_FALSE(WARDEN_GetUserInfo(61, record));
}

// The store is emptied with WARDEN_Quit between export and import, so the users and rights found
// afterwards can come from the pack alone.
TEST_F(StoreTest, ExportedBlocksRebuildTheSameStore)
{
    ApplyUsers({User(70, "a", LEVEL_ADMIN), User(71, "b", LEVEL_OPERATOR)});
    ApplyRights({Right(70, 5, 0x1), Right(71, 6, 0x2), Right(99, 7, 0x4)});
    CConfigPack pack;
    WARDEN_GetAllUserInfo(pack);
    WARDEN_Quit();
    CUserIterator none;
    EXPECT_FALSE(none.HasUser());
    WARDEN_UpdateNodeInfo(&pack);
    CUserIterator all;
    EXPECT_EQ(Ids(all), (std::vector<unsigned int>{70, 71}));
    CUserIterator b(71);
    CUserNode::RightMap rights;
    b.GetNext()->GetRightsList(rights);
    EXPECT_EQ(rights, (CUserNode::RightMap{{6, 0x2}}));
    // Rights of a user the store does not hold are not exported.
    ApplyUsers({User(99, "late", LEVEL_OPERATOR)});
    // Rights may wait for their user, so an exported entry for id 99 would attach itself now. The
    // map still holds user 71's entry from above and must come back empty.
    CUserIterator late(99);
    late.GetNext()->GetRightsList(rights);
    EXPECT_TRUE(rights.empty());

    // An empty store writes no block at all, not a block with zero records.
    CConfigPack empty;
    WARDEN_Quit();
    WARDEN_GetAllUserInfo(empty);
    EXPECT_EQ(empty.GetBlockBufLen(), 0u);
}

// Counts the store's calls. The counters are atomic because one test triggers updates on a writer
// thread while its own thread reads them; in that test the plain fields are settled before the
// thread starts.
class CountingObserver : public CUpdateCfgPack_No_Operator
{
public:
    void OnAddObserver(CCfgObservable_No_Operator* store) override
    {
        ++added;
        lastStore = store;
        CUserIterator all; // the store may be read from inside the call
        usersAtAdd = all.HasUser();
    }
    void UpdateCompleted(CCfgObservable_No_Operator*) override
    {
        ++updates;
        // Removing itself from inside the call checks that the store copes with a change to its
        // observers while it is notifying them.
        if (leaveOnUpdate)
            WARDEN_DelUpdateObserver(this);
    }
    std::atomic<int> added{0};
    std::atomic<int> updates{0};
    bool usersAtAdd = false;
    bool leaveOnUpdate = false;
    CCfgObservable_No_Operator* lastStore = nullptr;
};

TEST_F(StoreTest, ObserversHearRegistrationAndEveryChangeUntilRemoved)
{
    ApplyUsers({User(80, "first", LEVEL_OPERATOR)});
    CountingObserver a, b;
    WARDEN_AddUpdateObserver(&a);
    EXPECT_EQ(a.added, 1);
    EXPECT_TRUE(a.usersAtAdd);
    EXPECT_NE(a.lastStore, nullptr);
    b.leaveOnUpdate = true;
    WARDEN_AddUpdateObserver(&b);

    ApplyUsers({User(81, "second", LEVEL_OPERATOR)});
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 1); // and removed itself
    ApplyRights({Right(81, 1, 0x2)});
    EXPECT_EQ(a.updates, 2);
    EXPECT_EQ(b.updates, 1);

    // A pack without user blocks, or one that changes nothing, is not an update.
    CConfigPack other;
    _ncfg_area_info area;
    std::memset(&area, 0, sizeof(area));
    area.nodeID = 5;
    AddBlock(other, std::list<_ncfg_area_info>(1, area),
             CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_INFO, OPERATOR_ADD);
    WARDEN_UpdateNodeInfo(&other);
    // User 81 has an entry on node 1 and none on node 9, so this delete finds nothing and the
    // count stays at 2.
    ApplyRights({Right(81, 9, 0)}, OPERATOR_DELETE);
    EXPECT_EQ(a.updates, 2);

    // Registering again moves it; it is still called once per change.
    WARDEN_AddUpdateObserver(&a);
    EXPECT_EQ(a.added, 2);
    ApplyUsers({User(80, "first", LEVEL_OPERATOR)}, OPERATOR_DELETE);
    EXPECT_EQ(a.updates, 3);

    WARDEN_DelUpdateObserver(&a);
    ApplyUsers({User(82, "third", LEVEL_OPERATOR)});
    EXPECT_EQ(a.updates, 3);
}

// Once WARDEN_DelUpdateObserver returns, no further call may arrive, since the observer is a local
// object that dies at the end of the test. The check made while the thread runs is not fatal:
// returning early would destroy a joinable std::thread, which ends the program.
TEST_F(StoreTest, RemovedObserverIsNotCalledWhileAnotherThreadUpdates)
{
    CountingObserver observer;
    WARDEN_AddUpdateObserver(&observer);
    std::atomic<bool> stop(false);
    std::thread writer([&] {
        // The ids run from 100 to 149 and repeat, so the store stops growing however long the loop
        // runs.
        for (tuint32 i = 0; !stop; ++i)
            ApplyUsers({User(100 + i % 50, "w", LEVEL_OPERATOR)});
    });
    while (observer.updates < 20)
        std::this_thread::yield();
    WARDEN_DelUpdateObserver(&observer);
    const int seen = observer.updates;
    // The yields give the writer time for more updates; a late call would raise the count above
    // the value read after the removal.
    for (int i = 0; i < 200; ++i)
        std::this_thread::yield();
    EXPECT_EQ(observer.updates, seen);
    stop = true;
    writer.join();
}

// Each update gives user 1 the description "v<n>" and exactly n rights in one pack; users 2..
// come and go. Readers on this thread must always see a node that agrees with itself, and
// every node they hold must stay readable while updates replace it.
TEST_F(StoreTest, SnapshotsStayValidWhileAnotherThreadApplies)
{
    ApplyUsers({User(1, "steady", LEVEL_OPERATOR)});
    const int rounds = 300;
    std::atomic<bool> done(false);
    std::thread writer([&] {
        for (int n = 1; n <= rounds; ++n) {
            CConfigPack pack;
            _user_info user = User(1, "steady", LEVEL_OPERATOR);
            SetText(user.description, "v" + std::to_string(n));
            std::list<_node_access_rights> rights;
            for (int r = 0; r < n % 7; ++r)
                rights.push_back(Right(1, 1000 + r, 0x2));
            AddBlock(pack, std::list<_node_access_rights>(1, Right(1, 0, 0)),
                     CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NODE_ACCESS_RIGHTS, OPERATOR_ADD);
            // All seven possible entries go first, or rights of earlier rounds would pile up:
            // round 6 leaves six and round 7 must have none of them. The test therefore relies on
            // blocks being applied in pack order.
            for (int r = 0; r < 7; ++r)
                AddBlock(pack, std::list<_node_access_rights>(1, Right(1, 1000 + r, 0)),
                         CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NODE_ACCESS_RIGHTS,
                         OPERATOR_DELETE);
            AddBlock(pack, rights, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NODE_ACCESS_RIGHTS,
                     OPERATOR_ADD);
            AddBlock(pack, std::list<_user_info>(1, user),
                     CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, OPERATOR_MODIFY);
            // Ids 2 to 6 take turns. Rounds five apart hit the same id with opposite parity, so id
            // 3 is added in round 1, deleted in round 6 and added again in round 11.
            AddBlock(pack, std::list<_user_info>(1, User(2 + n % 5, "c", LEVEL_OPERATOR)),
                     CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO,
                     n % 2 ? OPERATOR_ADD : OPERATOR_DELETE);
            WARDEN_UpdateNodeInfo(&pack);
        }
        done = true;
    });

    int checks = 0;
    // Some snapshots stay alive across later updates; their nodes must read the same after.
    std::vector<std::unique_ptr<CUserIterator>> kept;
    std::vector<std::pair<const CUserNode*, std::string>> keptNodes;
    // A fast writer may finish first, so the loop runs on until user 1 has been checked 50 times.
    while (!done || checks < 50) {
        auto it = std::make_unique<CAllUserIterator>();
        while (it->HasUser()) {
            const CUserNode* node = it->GetNext();
            if (node->GetID() != 1)
                continue;
            const std::string text = Description(node);
            CUserNode::RightMap rights;
            node->GetRightsList(rights);
            ++checks;
            if (text.empty()) {
                EXPECT_TRUE(rights.empty()); // before the first round
                continue;
            }
            // The entry on node 0 plus round n's n % 7 rights: a pack is applied whole.
            const int n = std::stoi(text.substr(1));
            // For "v9" the number is 9, 9 % 7 is 2, and with the entry on node 0 the map must hold
            // 3.
            EXPECT_EQ(rights.size(), static_cast<size_t>(1 + n % 7)) << text;
            if (kept.size() < 20 && checks % 5 == 0)
                keptNodes.emplace_back(node, text);
        }
        // User 1 occurs once per snapshot, so at most one node was added above. Keeping the
        // iterator holds its snapshot alive, and with it the bare node pointer.
        if (kept.size() < keptNodes.size())
            kept.push_back(std::move(it));
    }
    writer.join();
    // The pointers are read after the last update, when the store has moved on, so a node freed or
    // changed in place could show up here.
    for (const auto& entry : keptNodes)
        EXPECT_EQ(Description(entry.first), entry.second);
    EXPECT_GT(checks, 0);
}

// The log page reads names on the GUI thread while its export reads them on a worker; both
// must see every steady user whole while a third thread changes the others.
TEST_F(StoreTest, TwoReaderThreadsIterateWhileUsersChange)
{
    ApplyUsers({User(1, "first", LEVEL_ADMIN), User(2, "second", LEVEL_OPERATOR)});
    std::atomic<bool> done(false);
    std::thread writer([&] {
        for (int n = 0; n < 200; ++n) {
            ApplyUsers({User(10 + n % 4, "temp" + std::to_string(n), LEVEL_OPERATOR)},
                       n % 2 ? OPERATOR_DELETE : OPERATOR_ADD);
        }
        done = true;
    });
    // Each pass walks the whole store, then looks up user 2 by id. A fatal check leaves this
    // lambda only, so the reader ends early and the threads can still be joined.
    auto reader = [&done](std::atomic<int>& seen) {
        while (!done || seen < 20) {
            CAllUserIterator all;
            int steady = 0;
            while (all.HasUser()) {
                char name[128] = {0};
                all.GetNext()->GetAccountName(name, sizeof(name));
                steady += std::string(name) == "first" || std::string(name) == "second";
            }
            CUserIterator one(2);
            ASSERT_TRUE(one.HasUser());
            char name[128] = {0};
            one.GetNext()->GetAccountName(name, sizeof(name));
            ASSERT_STREQ(name, "second");
            ASSERT_EQ(steady, 2);
            ++seen;
        }
    };
    std::atomic<int> seenA(0);
    std::atomic<int> seenB(0);
    std::thread a([&] { reader(seenA); });
    std::thread b([&] { reader(seenB); });
    writer.join();
    a.join();
    b.join();
    EXPECT_GE(seenA, 20);
    EXPECT_GE(seenB, 20);
}

} // namespace
} // namespace warden_test
