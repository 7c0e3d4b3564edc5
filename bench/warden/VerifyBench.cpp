// The cost of the password check: the right password (the reference), a wrong one, an id the
// store does not know and a record whose stored text is no hash. A check that answered some of
// these faster would tell an attacker who exists and how close a guess came; the figures should
// lie within the run's noise of the reference.
// Usage: warden_bench [rounds], default 6 rounds per case (each one key derivation).
#include "CConfigPack.h"
#include "Tessel.h"
#include "Warden.h"

#include "BenchStats.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <list>
#include <vector>
#include <string>

using namespace CONFIGPACK_STRUCT;

namespace
{

using bench::Median;

_user_info User(tuint32 id, const char* name, const char* stored)
{
    _user_info user;
    std::memset(&user, 0, sizeof(user));
    user.userID = id;
    std::memcpy(user.name, name, strnlen(name, sizeof(user.name) - 1));
    std::memcpy(user.password, stored, strnlen(stored, sizeof(user.password) - 1));
    user.userLevel = 2;
    return user;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 6;
    char stored[64];
    if (!TESSEL_HashUserPassword("correct horse", stored, sizeof(stored)))
        return 1;
    WARDEN_Initial(4609);
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_user_info>{User(1, "alice", stored),
                                              User(2, "mallory", "correct horse")},
                         CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, OPERATOR_ADD, 0);
    WARDEN_UpdateNodeInfo(&pack);

    struct Case
    {
        const char* name;
        unsigned int user;
        const char* password;
        bool match;
    };
    const Case cases[] = {
        {"right password (reference)", 1, "correct horse", true},
        {"wrong password", 1, "correct horsf", false},
        {"empty password", 1, "", false},
        {"unknown user", 99, "correct horse", false},
        {"stored text is no hash", 2, "correct horse", false},
    };
    // Rounds go through the cases in turn, so that a change of the machine's load meets them
    // all alike; one check before warms the library up.
    WARDEN_VerifyPassword(1, "correct horse");
    const size_t count = sizeof(cases) / sizeof(cases[0]);
    std::vector<std::vector<double>> times(count);
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < count; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const bool match = WARDEN_VerifyPassword(cases[i].user, cases[i].password);
            const auto end = std::chrono::steady_clock::now();
            if (match != cases[i].match) {
                std::fprintf(stderr, "unexpected answer: %s\n", cases[i].name);
                return 1;
            }
            times[i].push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    const double reference = Median(times[0]);
    std::printf("%-30s %10s %10s\n", "check (median of rounds)", "ms", "vs ref");
    for (size_t i = 0; i < count; ++i) {
        const double ms = Median(times[i]);
        std::printf("%-30s %10.1f %9.2fx\n", cases[i].name, ms, ms / reference);
    }
    WARDEN_Quit();
    return 0;
}
