/*
 * Collects system services over Linux calls: last error, sleeping, page mapping, GUIDs, and CPU
 * and memory load. Mapped regions are kept in a linked list that VirtualAlloc extends and
 * VirtualFree searches. CPU load is a difference between successive readings, so each call depends
 * on the one before. The sleep function and the two proc paths can be replaced, which redirects
 * later calls.
 */
#include "CSysHelper.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/mman.h>
#include <sys/random.h>
#include <unistd.h>

namespace {

// One mapping made by VirtualAlloc, linked both ways so that VirtualFree can unhook it without a
// second search. committed is 0 for a region that was reserved without being committed.
struct MemRegion {
    int length;
    void* start;
    MemRegion* prev;
    MemRegion* next;
    int committed;
};

MemRegion* g_regions = nullptr;

// Tick counters from the previous CPU reading, subtracted from the next one.
tuint64 g_prevTotalTicks = 0;
tuint64 g_prevIdleTicks = 0;

std::string g_statPath = "/proc/stat";
std::string g_meminfoPath = "/proc/meminfo";

unsigned long SystemPageSize()
{
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<unsigned long>(size) : 4096ul;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads exactly `digits` hexadecimal digits at p.
bool ReadHex(const char*& p, int digits, tuint64& value)
{
    value = 0;
    for (int i = 0; i < digits; ++i) {
        // The terminator is not a hexadecimal digit, so short text ends the loop before anything
        // past it is read. On failure p stays where it was.
        int v = HexValue(p[i]);
        if (v < 0)
            return false;
        value = (value << 4) | static_cast<tuint64>(v);
    }
    p += digits;
    return true;
}

bool Expect(const char*& p, char c)
{
    if (*p != c)
        return false;
    ++p;
    return true;
}

} // namespace

void CSysHelper::SetLastError(unsigned long code)
{
    // The code shares errno, which is per thread, so a later library call that fails on the same
    // thread replaces it.
    errno = static_cast<int>(code);
}

long CSysHelper::GetLastError()
{
    return errno;
}

namespace {
std::atomic<CSysHelper::NanoSleep> g_nanoSleep{::nanosleep};
} // namespace

void CSysHelper::SetNanoSleep(NanoSleep fn)
{
    // Null restores the system function.
    g_nanoSleep = fn ? fn : ::nanosleep;
}

void CSysHelper::Sleep(unsigned long ms)
{
    timespec req;
    req.tv_sec = static_cast<time_t>(ms / 1000);
    req.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    const NanoSleep sleep = g_nanoSleep;
    // An interrupted sleep writes the time left into req, so the next round waits for the
    // remainder. For 1500 ms, req starts as 1 s and 500000000 ns.
    while (sleep(&req, &req) != 0 && errno == EINTR) {
    }
}

int CSysHelper::getpagesize()
{
    return 4096;
}

void* CSysHelper::VirtualAlloc(void* address, unsigned long size, unsigned long allocationType,
                               unsigned long)
{
    const bool commit = (allocationType & MEM_COMMIT) != 0;
    const bool reserve = (allocationType & MEM_RESERVE) != 0;
    if (!commit && !reserve)
        return nullptr;

    unsigned long length = size;
    char* start = static_cast<char*>(address);
    if (reserve) {
        unsigned long low = static_cast<unsigned long>(reinterpret_cast<tuint_ptr>(start) & 0xFFFFFFFFu);
        if (low != 0) {
            start = nullptr;
            length += low;
        }
    }
    const unsigned long page = SystemPageSize();
    if (commit && start) {
        // Moves the start down to a page boundary and lengthens the range to match. With 4096-byte
        // pages, start 0x5010 and length 0x20 become 0x5000 and 0x30, and the length is then
        // rounded up to 0x1000.
        unsigned long cut = static_cast<unsigned long>(reinterpret_cast<tuint_ptr>(start) % page);
        start -= cut;
        length += cut;
    }
    if (reserve && length < 0x10000)
        length = 0x10000;
    length = (length + page - 1) / page * page;

    if (start) {
        for (MemRegion* r = g_regions; r; r = r->next) {
            char* rs = static_cast<char*>(r->start);
            char* re = rs + r->length;
            // Half-open ranges overlap when each starts before the other ends, so regions that
            // merely touch don't count.
            if (start < re && rs < start + length) {
                // Committing inside a reserved region needs no new mapping, because reserving
                // already mapped it readable and writable. Other overlaps are refused.
                if (commit && !r->committed && start >= rs && start + length <= re)
                    return start;
                return nullptr;
            }
        }
    }

    void* mapped = mmap(start, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    // Without MAP_FIXED the kernel treats start as a hint and may map elsewhere. A caller who
    // asked for an address gets that address or null.
    if (start && mapped != start) {
        munmap(mapped, length);
        errno = EINVAL;
        return nullptr;
    }

    MemRegion* region = new MemRegion;
    region->length = static_cast<int>(length);
    region->start = mapped;
    region->prev = nullptr;
    region->next = g_regions;
    region->committed = reserve && !commit ? 0 : 1;
    if (g_regions)
        g_regions->prev = region;
    g_regions = region;
    return mapped;
}

bool CSysHelper::VirtualFree(void* address, unsigned long, unsigned long)
{
    // The address must equal the start of a recorded region, and the whole region is unmapped;
    // size and free type are ignored.
    for (MemRegion* r = g_regions; r; r = r->next) {
        if (r->start != address)
            continue;
        munmap(r->start, static_cast<size_t>(r->length));
        if (r->prev)
            r->prev->next = r->next;
        else
            g_regions = r->next;
        if (r->next)
            r->next->prev = r->prev;
        delete r;
        return true;
    }
    return false;
}

bool CSysHelper::CreateGUID(GUID& guid)
{
    unsigned char bytes[16];
    size_t got = 0;
    while (got < sizeof(bytes)) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // continues until all 16 are filled.
        ssize_t n = getrandom(bytes + got, sizeof(bytes) - got, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        got += static_cast<size_t>(n);
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    std::memcpy(&guid, bytes, sizeof(guid));
    return true;
}

int CSysHelper::StringFromGUID(const GUID& guid, char* text, int capacity)
{
    char buffer[64];
    int length = std::snprintf(buffer, sizeof(buffer),
                               "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                               guid.Data1, guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                               guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                               guid.Data4[6], guid.Data4[7]);
    // The text has 38 characters, so capacity must be at least 39, and 39 is returned to include
    // the terminator. With too little room nothing is written.
    if (!text || length >= capacity)
        return 0;
    std::memcpy(text, buffer, static_cast<size_t>(length) + 1);
    return length + 1;
}

GUID CSysHelper::GetGuidFromString(const char* text)
{
    GUID guid = GUID_NULL;
    if (!text)
        return guid;
    const char* p = text;
    tuint64 v1, v2, v3;
    // Braces and dashes are mandatory, and any mismatch gives GUID_NULL. Digits may be in either
    // case, and text after the closing brace is not examined.
    if (!Expect(p, '{') || !ReadHex(p, 8, v1) || !Expect(p, '-') || !ReadHex(p, 4, v2) ||
        !Expect(p, '-') || !ReadHex(p, 4, v3) || !Expect(p, '-'))
        return GUID_NULL;
    tuint8 tail[8];
    for (int i = 0; i < 8; ++i) {
        // The fourth dash comes after the first two tail bytes.
        if (i == 2 && !Expect(p, '-'))
            return GUID_NULL;
        tuint64 b;
        if (!ReadHex(p, 2, b))
            return GUID_NULL;
        tail[i] = static_cast<tuint8>(b);
    }
    if (!Expect(p, '}'))
        return GUID_NULL;
    guid.Data1 = static_cast<tuint32>(v1);
    guid.Data2 = static_cast<tuint16>(v2);
    guid.Data3 = static_cast<tuint16>(v3);
    std::memcpy(guid.Data4, tail, 8);
    return guid;
}

int CSysHelper::GetCPUCount()
{
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

double CSysHelper::ParseMemValue(const char* text)
{
    if (!text)
        return -1.0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    // Skips to the first digit, so blanks and a sign are passed over, and strtod stops before the
    // unit: "  16384 kB" gives 16384.
    while (*p && !(*p >= '0' && *p <= '9'))
        ++p;
    if (!*p)
        return -1.0;
    return std::strtod(reinterpret_cast<const char*>(p), nullptr);
}

int CSysHelper::GetMemoryUsageRate()
{
    FILE* f = std::fopen(g_meminfoPath.c_str(), "r");
    if (!f)
        return 0;
    // The value -1 marks a line not found, which the check after the loop turns into a result of
    // 0.
    double total = -1, available = -1;
    char line[256];
    while (std::fgets(line, sizeof(line), f)) {
        if (std::strncmp(line, "MemTotal:", 9) == 0)
            total = ParseMemValue(line + 9);
        else if (std::strncmp(line, "MemAvailable:", 13) == 0)
            available = ParseMemValue(line + 13);
    }
    std::fclose(f);
    if (total <= 0 || available < 0 || available > total)
        return 0;
    // Both values use the same unit, so it cancels out. A total of 8000 with 6000 available gives
    // 25.
    return static_cast<int>((total - available) / total * 100.0);
}

int CSysHelper::GetCPUUsageRate()
{
    FILE* f = std::fopen(g_statPath.c_str(), "r");
    if (!f)
        return 0;
    unsigned long long user = 0, nice = 0, system = 0, idle = 0;
    int fields = std::fscanf(f, "cpu %llu %llu %llu %llu", &user, &nice, &system, &idle);
    std::fclose(f);
    if (fields != 4)
        return 0;

    // Integer arithmetic, so that an exact share is not truncated one below.
    const tuint64 total = user + nice + system + idle;
    // On the first call the previous counters are 0, so the result covers the whole time counted
    // in the file.
    const tuint64 totalDelta = total - g_prevTotalTicks;
    const tuint64 idleDelta = idle - g_prevIdleTicks;
    g_prevTotalTicks = total;
    g_prevIdleTicks = idle;
    // No tick has passed since the last reading, so there is nothing to divide by.
    if (totalDelta == 0)
        return 100;
    // Also keeps the unsigned subtraction below from wrapping.
    if (idleDelta >= totalDelta)
        return 0;
    // With 200 ticks passed and 150 of them idle, the result is 25.
    return static_cast<int>((totalDelta - idleDelta) * 100 / totalDelta);
}

void CSysHelper::SetProcFiles(const char* statPath, const char* meminfoPath)
{
    g_statPath = statPath ? statPath : "/proc/stat";
    g_meminfoPath = meminfoPath ? meminfoPath : "/proc/meminfo";
    // Counters from the old file can't be compared with those of the new one, so the next reading
    // starts afresh.
    g_prevTotalTicks = 0;
    g_prevIdleTicks = 0;
}
