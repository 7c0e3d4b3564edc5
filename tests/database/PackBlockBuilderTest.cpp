// The block builder of the start-up load: for a list of any length, the pack it fills holds the
// same bytes as AddListItemInfo of the same records.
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

TEST(PackBlockBuilder, GivesTheBlocksOfTheList)
{
    const size_t kept = static_cast<size_t>(KEPT_ASIDE);
    const size_t lengths[] = {
        0,          1,
        kept,       // all kept aside
        kept + 1,   // the first that goes into a block
        65535,      // one full block
        65536,      // a second block of one record
        70000,      // a second block partly filled
        131070,     // two full blocks
        140000,
    };
    for (size_t length : lengths) {
        SCOPED_TRACE("records " + std::to_string(length));
        std::list<Record> list;
        for (size_t i = 0; i < length; ++i)
            list.push_back(Make(i));
        CConfigPack expected;
        expected.AddListItemInfo(list, ITEM, CONFIGPACK_STRUCT::OPERATOR_ADD, 0);

        CConfigPack pack;
        {
            CPackBlockBuilder<Record> builder(ITEM);
            for (const Record& record : list)
                builder.Add(record);
            builder.AddTo(pack);
        }
        int totalLen = 0, blocks = 0, expectedLen = 0, expectedBlocks = 0;
        pack.GetBlockInfo(totalLen, blocks);
        expected.GetBlockInfo(expectedLen, expectedBlocks);
        EXPECT_EQ(blocks, expectedBlocks);
        EXPECT_TRUE(Serialised(pack) == Serialised(expected));
    }
}

} // namespace
