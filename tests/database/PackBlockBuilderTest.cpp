// The block builder of the start-up load: whatever count it is given, the pack it fills holds
// the same bytes as AddListItemInfo of the same records.
#include "CPackBlockBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>

namespace {

const unsigned long ITEM = 514;

struct Record
{
    tuint64 id;
    char fill[8];
};
const tint64 KEPT_ASIDE = 65536 / sizeof(Record);

Record Make(size_t i)
{
    Record record;
    std::memset(&record, 0, sizeof(record));
    record.id = i + 1;
    record.fill[i % sizeof(record.fill)] = static_cast<char>(i);
    return record;
}

std::string Serialised(const CConfigPack& pack)
{
    char* buffer = nullptr;
    const int length = pack.GetBlockBuf(buffer);
    std::string bytes(buffer ? buffer : "", static_cast<size_t>(length));
    pack.ReleaseConfigData(buffer);
    return bytes;
}

TEST(PackBlockBuilder, GivesTheBlocksOfTheListWhateverTheCount)
{
    const tint64 UNKNOWN = -1;
    struct Case
    {
        size_t records;
        tint64 count; // what the count says; ignored when not asked
        bool asked;
    };
    const Case cases[] = {
        {0, 5, false},
        {1, UNKNOWN, false},
        {static_cast<size_t>(KEPT_ASIDE), 0, false},
        {static_cast<size_t>(KEPT_ASIDE) + 1, static_cast<tint64>(KEPT_ASIDE) + 1, true},
        {65535, 65535, true},
        {65536, 65536, true},
        {140000, 140000, true},
        {70000, UNKNOWN, true},
        {70000, 69999, true},             // rows came after the count
        {70000, 65535, true},             // ... across a block's end
        {70000, KEPT_ASIDE + 5, true},    // ... soon after
        {70000, KEPT_ASIDE - 1, true},    // fewer than have come when asked
        {70000, 70001, true},             // rows went away
        {70000, 140000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("records " + std::to_string(c.records) + ", count " +
                     std::to_string(c.count));
        std::list<Record> list;
        for (size_t i = 0; i < c.records; ++i)
            list.push_back(Make(i));
        CConfigPack expected;
        expected.AddListItemInfo(list, ITEM, CONFIGPACK_STRUCT::OPERATOR_ADD, 0);

        int asked = 0;
        CConfigPack pack;
        {
            CPackBlockBuilder<Record> builder(ITEM, [&] {
                ++asked;
                return c.count;
            });
            for (const Record& record : list)
                builder.Add(record);
            builder.AddTo(pack);
        }
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        int totalLen = 0, blocks = 0, expectedLen = 0, expectedBlocks = 0;
        pack.GetBlockInfo(totalLen, blocks);
        expected.GetBlockInfo(expectedLen, expectedBlocks);
        EXPECT_EQ(blocks, expectedBlocks);
        EXPECT_TRUE(Serialised(pack) == Serialised(expected));
    }
}

} // namespace
