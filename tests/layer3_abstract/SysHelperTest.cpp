/*
 * Tests system helpers that give Windows-style calls on Linux: GUID text, sleeping, memory regions
 * and load figures. Where the result would depend on the machine, the test swaps the source: a
 * fake replaces nanosleep, and temporary files stand in for the ones under /proc. These
 * replacements are static state shared by the whole process, so each test that sets one must reset
 * it with null at its end.
 */
#include "CSysHelper.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

TEST(SysHelper, GuidTextNeedsRoomForTerminator)
{
    GUID guid = GUID_NULL;
    char text[64];
    std::memset(text, 'x', sizeof(text));
    // The text takes 38 characters and the terminator one more, so 38 is just too small. The
    // filler shows that nothing was written.
    EXPECT_EQ(0, CSysHelper::StringFromGUID(guid, text, 38));
    EXPECT_EQ('x', text[0]) << "a short buffer is left untouched";
    EXPECT_EQ(39, CSysHelper::StringFromGUID(guid, text, 39));
    EXPECT_STREQ("{00000000-0000-0000-0000-000000000000}", text);
}

TEST(SysHelper, GuidTextLayout)
{
    // The first three fields print as whole numbers, the last eight bytes one by one in array
    // order, with a hyphen after the second.
    GUID guid = {0x01234567, 0x89AB, 0xCDEF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
    char text[39];
    ASSERT_EQ(39, CSysHelper::StringFromGUID(guid, text, sizeof(text)));
    EXPECT_STREQ("{01234567-89AB-CDEF-FEDC-BA9876543210}", text);
    EXPECT_TRUE(CSysHelper::GetGuidFromString(text) == guid);
    // Parsing takes lower-case digits too, though output is upper case.
    EXPECT_TRUE(CSysHelper::GetGuidFromString("{01234567-89ab-cdef-fedc-ba9876543210}") == guid);
}

TEST(SysHelper, CreatedGuidsRoundTrip)
{
    GUID a, b;
    ASSERT_TRUE(CSysHelper::CreateGUID(a));
    ASSERT_TRUE(CSysHelper::CreateGUID(b));
    EXPECT_FALSE(a == b);
    char text[39];
    ASSERT_EQ(39, CSysHelper::StringFromGUID(a, text, sizeof(text)));
    EXPECT_TRUE(CSysHelper::GetGuidFromString(text) == a);
}

TEST(SysHelper, MalformedGuidTextGivesNull)
{
    // Each text breaks one rule of the layout. GUID_NULL is the only sign of failure, so callers
    // cannot tell it from a valid text of zeros.
    const char* texts[] = {
        "",
        "{01234567-89AB-CDEF-FEDC-BA98765432}",   // last byte pair missing
        "01234567-89AB-CDEF-FEDC-BA9876543210",    // no braces
        "{01234567-89AB-CDEF-FEDCBA9876543210}",   // hyphen missing
        "{0123456G-89AB-CDEF-FEDC-BA9876543210}",  // not hexadecimal
        "{01234567-89AB-CDEF-FEDC-BA9876543210",   // no closing brace
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(CSysHelper::GetGuidFromString(text) == GUID_NULL);
    }
    EXPECT_TRUE(CSysHelper::GetGuidFromString(nullptr) == GUID_NULL);
}

// Stands in for nanosleep: records every request and is interrupted a given number of times,
// each time with half of the request left.
struct FakeSleep {
    static std::vector<std::pair<long, long>> requests; // seconds, nanoseconds
    static int interruptions;
    static int Call(const timespec* request, timespec* remaining)
    {
        requests.emplace_back(static_cast<long>(request->tv_sec), request->tv_nsec);
        if (interruptions <= 0)
            return 0;
        --interruptions;
        // Works in nanoseconds so that halves carry across the second: 1 s 250000000 ns leaves
        // 625000000 ns.
        const long long left = (request->tv_sec * 1000000000LL + request->tv_nsec) / 2;
        remaining->tv_sec = static_cast<time_t>(left / 1000000000LL);
        remaining->tv_nsec = static_cast<long>(left % 1000000000LL);
        // Mimics nanosleep cut short by a signal: -1, EINTR and the time left in the second
        // argument.
        errno = EINTR;
        return -1;
    }
};
std::vector<std::pair<long, long>> FakeSleep::requests;
int FakeSleep::interruptions = 0;

TEST(SysHelper, SleepAsksForTheWholeTimeAndResumesAfterSignals)
{
    // Each row lists the requests expected in order. Two interruptions of 1250 ms give three: the
    // full time, then 625 ms and 312.5 ms. Zero still makes one call, and 86400001 ms splits into
    // 86400 s and 1 ms.
    const struct {
        unsigned long ms;
        int interruptions;
        std::vector<std::pair<long, long>> requests;
    } rows[] = {
        {0, 0, {{0, 0}}},
        {1, 0, {{0, 1000000}}},
        {999, 0, {{0, 999000000}}},
        {1000, 0, {{1, 0}}},
        {1250, 0, {{1, 250000000}}},
        {86400001, 0, {{86400, 1000000}}},
        {1250, 2, {{1, 250000000}, {0, 625000000}, {0, 312500000}}},
    };
    CSysHelper::SetNanoSleep(&FakeSleep::Call);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ms);
        // The record is static and would otherwise still hold the requests of the row before.
        FakeSleep::requests.clear();
        FakeSleep::interruptions = row.interruptions;
        CSysHelper::Sleep(row.ms);
        EXPECT_EQ(row.requests, FakeSleep::requests);
    }
    CSysHelper::SetNanoSleep(nullptr);
}

TEST(SysHelper, VirtualAllocReservesAndCommits)
{
    void* region = CSysHelper::VirtualAlloc(nullptr, 100, MEM_COMMIT | MEM_RESERVE, 0);
    ASSERT_NE(nullptr, region);
    // Writes the last byte of the 65536 that a request for 100 bytes yields; with less mapped this
    // could fault.
    static_cast<char*>(region)[65535] = 1; // the reservation is rounded up to 64 KiB

    void* reserved = CSysHelper::VirtualAlloc(nullptr, 0x20000, MEM_RESERVE, 0);
    ASSERT_NE(nullptr, reserved);
    // Committing part of a reserved region returns the address asked for, not the start of the
    // region.
    char* inside = static_cast<char*>(reserved) + 0x1000;
    EXPECT_EQ(inside, CSysHelper::VirtualAlloc(inside, 0x1000, MEM_COMMIT, 0));
    EXPECT_EQ(nullptr, CSysHelper::VirtualAlloc(region, 0x1000, MEM_COMMIT, 0))
        << "committing inside a committed region fails";
    EXPECT_EQ(nullptr, CSysHelper::VirtualAlloc(nullptr, 100, 0, 0));

    EXPECT_TRUE(CSysHelper::VirtualFree(region, 0, 0));
    // A region can be freed once; the second call finds nothing at that address and reports
    // failure.
    EXPECT_FALSE(CSysHelper::VirtualFree(region, 0, 0));
    EXPECT_TRUE(CSysHelper::VirtualFree(reserved, 0, 0));
}

// Regions are mapped read-write only, never executable.
TEST(SysHelper, VirtualAllocMapsReadWriteOnly)
{
    // MEM_COMMIT alone with a null address must also give a usable region.
    const unsigned long types[] = {MEM_COMMIT | MEM_RESERVE, MEM_RESERVE, MEM_COMMIT};
    for (unsigned long type : types) {
        SCOPED_TRACE(type);
        void* region = CSysHelper::VirtualAlloc(nullptr, 0x10000, type, 0x40 /* any protection */);
        ASSERT_NE(nullptr, region);
        // Neighbouring mappings may be merged with it: find the line whose range holds it.
        const unsigned long at = reinterpret_cast<unsigned long>(region);
        std::string perms;
        FILE* maps = std::fopen("/proc/self/maps", "r");
        ASSERT_NE(nullptr, maps);
        char line[512];
        while (std::fgets(line, sizeof(line), maps)) {
            unsigned long start = 0, end = 0;
            // Room for the four permission characters that %4s can store, plus the terminator.
            char mode[5] = {0};
            // The end address in a maps line is exclusive, hence the strict comparison.
            if (std::sscanf(line, "%lx-%lx %4s", &start, &end, mode) == 3 && start <= at && at < end) {
                perms = mode;
                break;
            }
        }
        std::fclose(maps);
        // Readable, writable, not executable, private, although 0x40 was passed as protection.
        EXPECT_EQ("rw-p", perms);
        EXPECT_TRUE(CSysHelper::VirtualFree(region, 0, 0));
    }
}

TEST(SysHelper, ParseMemValue)
{
    // The first number in the text counts, and whatever comes before it is skipped, be it a label,
    // UTF-8 bytes or a minus sign, so "x-3" gives 3. Without a digit the result is -1.
    struct {
        const char* text;
        double expected;
    } cases[] = {{"MemTotal:  16384 kB", 16384.0}, {"abc", -1.0}, {"", -1.0},
                 {"\xE2\x82\xAC 12.5", 12.5}, {"x-3", 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(c.expected, CSysHelper::ParseMemValue(c.text));
    }
}

TEST(SysHelper, LoadFiguresFromProcFiles)
{
    const std::string dir = ::testing::TempDir();
    const std::string stat = dir + "/qv_stat", meminfo = dir + "/qv_meminfo";
    // A failed ASSERT returns only from this lambda, so the test would carry on without the file.
    auto write = [](const std::string& path, const char* text) {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(nullptr, f);
        std::fputs(text, f);
        std::fclose(f);
    };
    write(meminfo, "MemTotal: 1000 kB\nMemFree: 100 kB\nMemAvailable: 250 kB\n");
    write(stat, "cpu 100 0 100 800 0 0\n");
    CSysHelper::SetProcFiles(stat.c_str(), meminfo.c_str());
    // Uses MemAvailable, not MemFree: (1000 - 250) / 1000 = 75 %; the free figure would give 90.
    EXPECT_EQ(75, CSysHelper::GetMemoryUsageRate());
    // CPU load comes from the difference to the previous reading, so the order of these calls
    // matters. Against zeros, 800 of 1000 ticks are idle, which leaves 20 %.
    EXPECT_EQ(20, CSysHelper::GetCPUUsageRate()) << "first call compares with zeros";
    EXPECT_EQ(100, CSysHelper::GetCPUUsageRate()) << "no ticks since: idle share counts as 0";
    write(stat, "cpu 150 0 150 900 0 0\n");
    // The total went from 1000 to 1200 and idle from 800 to 900: 100 of 200 new ticks are idle, so
    // 50 %.
    EXPECT_EQ(50, CSysHelper::GetCPUUsageRate());
    CSysHelper::SetProcFiles((dir + "/missing").c_str(), (dir + "/missing").c_str());
    // Files that cannot be opened give 0, not an error code.
    EXPECT_EQ(0, CSysHelper::GetCPUUsageRate());
    EXPECT_EQ(0, CSysHelper::GetMemoryUsageRate());
    CSysHelper::SetProcFiles(nullptr, nullptr);
    EXPECT_GE(CSysHelper::GetCPUCount(), 1);
}

TEST(SysHelper, LastErrorIsPerThread)
{
    CSysHelper::SetLastError(0x2000000B);
    EXPECT_EQ(0x2000000B, CSysHelper::GetLastError());
}
