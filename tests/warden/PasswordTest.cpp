// The one password check: the right password passes, anything else fails the same way, and
// the empty-password flag; no getter hands out a secret.
#include "WardenTestSupport.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace warden_test
{
namespace
{

std::string Stored(const char* password)
{
    char stored[64] = {0};
    EXPECT_TRUE(TESSEL_HashUserPassword(password, stored, sizeof(stored)));
    return stored;
}

class PasswordTest : public WardenTest
{
};

// A worker that is joined only by the program's exit, after the exit handlers that ran
// before it, as a pool thread still alive at the end of the program is.
struct LateWorker
{
    std::thread thread;
    std::atomic<bool> release{false};
    ~LateWorker()
    {
        release = true;
        if (thread.joinable())
            thread.join();
    }
};
LateWorker g_lateWorker;

TEST_F(PasswordTest, VerifyAcceptsOnlyTheUsersOwnPassword)
{
    const std::string carolForm = Stored("Pa55 word");
    const std::string emptyForm = Stored("");
    // The empty-password tag on a key made from another password must not match anything.
    std::string forged = carolForm;
    forged.replace(0, 5, "$pbe$");
    ApplyUsers({User(1, "carol", LEVEL_OPERATOR, carolForm), User(2, "nopw", LEVEL_ADMIN, emptyForm),
                User(3, "clear", LEVEL_OPERATOR, "Pa55 word"), User(4, "forged", LEVEL_OPERATOR, forged)});

    struct Case
    {
        const char* name;
        unsigned int user;
        const char* password;
        bool match;
    };
    const Case cases[] = {
        {"right password", 1, "Pa55 word", true},
        {"wrong password", 1, "Pa55 wort", false},
        {"case differs", 1, "pa55 word", false},
        {"prefix", 1, "Pa55", false},
        {"empty for a user with a password", 1, "", false},
        {"null password", 1, nullptr, false},
        {"another user's password", 2, "Pa55 word", false},
        {"empty password user", 2, "", true},
        {"unknown user", 99, "Pa55 word", false},
        {"clear text stored never matches", 3, "Pa55 word", false},
        {"forged empty tag", 4, "Pa55 word", false},
        {"forged empty tag, empty text", 4, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WARDEN_VerifyPassword(c.user, c.password), c.match);
    }

    struct Flag
    {
        unsigned int user;
        bool empty;
    };
    for (const Flag& f : {Flag{1, false}, Flag{2, true}, Flag{3, false}, Flag{4, true}}) {
        SCOPED_TRACE(f.user);
        CUserIterator it(f.user);
        EXPECT_EQ(it.GetNext()->IsPasswordEmpty(), f.empty);
    }
}

TEST_F(PasswordTest, ChangedPasswordTakesOverAtOnce)
{
    _user_info user = User(5, "dan", LEVEL_OPERATOR, Stored("old"));
    ApplyUsers({user});
    EXPECT_TRUE(WARDEN_VerifyPassword(5, "old"));
    SetText(user.password, Stored("new"));
    ApplyUsers({user}, OPERATOR_MODIFY);
    EXPECT_FALSE(WARDEN_VerifyPassword(5, "old"));
    EXPECT_TRUE(WARDEN_VerifyPassword(5, "new"));
    ApplyUsers({user}, OPERATOR_DELETE);
    EXPECT_FALSE(WARDEN_VerifyPassword(5, "new"));
}

// The check is the leak report at the end of the process: the worker's crypto state must be
// freed when it ends, even after the program's exit handlers ran.
TEST_F(PasswordTest, AWorkerThatHashedAndEndsAtExitLeavesNothingBehind)
{
    std::promise<bool> checked;
    std::future<bool> result = checked.get_future();
    g_lateWorker.thread = std::thread([&checked] {
        char stored[64] = {0};
        checked.set_value(TESSEL_HashUserPassword("late", stored, sizeof(stored)) &&
                          TESSEL_VerifyUserPassword("late", stored));
        while (!g_lateWorker.release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_TRUE(result.get());
}

} // namespace
} // namespace warden_test
