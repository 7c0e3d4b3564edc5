// The main heap reserved on huge pages: the grown range carries the kernel's huge-page advice,
// what is allocated there reads back intact, and frees do not give the range back.
#include "app/HugePageHeap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::size_t RESERVE = 16u << 20;
const std::uintptr_t HUGE_PAGE = 2u << 20;

// The VmFlags line of the mapping of /proc/self/smaps that holds `address`; empty when none.
std::string VmFlagsAt(std::uintptr_t address)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= address && address < to;
            continue;
        }
        if (inside && line.compare(0, 8, "VmFlags:") == 0)
            return line;
    }
    return std::string();
}

bool HugePagesOff()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(setting, text);
    return text.empty() || text.find("[never]") != std::string::npos;
}

} // namespace

TEST(HugePageHeap, TheGrownHeapIsAdvisedUsableAndKept)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no program heap to advise";
#endif
    if (HugePagesOff())
        GTEST_SKIP() << "the kernel has huge pages off";
    const std::uintptr_t before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    ASSERT_TRUE(HugePageHeap::Reserve(RESERVE));
    const std::uintptr_t after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // The growth is the reserve less what the heap's top had spare.
    ASSERT_GE(after - before, RESERVE / 2);

    // A huge page well inside the grown range carries the advice ("hg").
    const std::uintptr_t inside = (before + 2 * HUGE_PAGE) & ~(HUGE_PAGE - 1);
    EXPECT_NE(std::string::npos, VmFlagsAt(inside).find(" hg")) << VmFlagsAt(inside);

    // Blocks of many sizes fill the range and read back what was written.
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 2000; ++i) {
        const std::size_t size = 16 + (i * 97) % 8000;
        auto* block = static_cast<unsigned char*>(std::malloc(size));
        ASSERT_NE(nullptr, block);
        std::memset(block, i & 0xFF, size);
        blocks.push_back(block);
    }
    for (int i = 0; i < 2000; ++i) {
        const std::size_t size = 16 + (i * 97) % 8000;
        for (std::size_t j = 0; j < size; j += 499)
            ASSERT_EQ(i & 0xFF, blocks[i][j]) << "block " << i;
    }
    for (unsigned char* block : blocks)
        std::free(block);

    // The frees trimmed no more than the spare the reserve keeps: the advised range stays.
    EXPECT_GE(reinterpret_cast<std::uintptr_t>(sbrk(0)), inside + HUGE_PAGE);
    EXPECT_NE(std::string::npos, VmFlagsAt(inside).find(" hg"));
}
