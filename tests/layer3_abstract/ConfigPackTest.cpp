/*
 * Checks how a pack of configuration blocks is built, serialised, loaded, filtered and read back.
 * A block is one heap buffer holding a 36-byte head followed by num records of subLen bytes; a
 * serialised pack is a 24-byte header, then the heads of all blocks, then their payloads in the
 * same order. Expected heads are written by helpers that do not use the pack, so a layout error
 * cannot cancel itself out. Tests with hand-built blocks compare buffer addresses to see which
 * buffers the pack kept or dropped. Loading is all or nothing: refused input leaves the earlier
 * contents in place.
 */
#include "CConfigPack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using CONFIGPACK_STRUCT::NCFG_ITEM_HEAD;
using CONFIGPACK_STRUCT::OPERATOR_ADD;
using CONFIGPACK_STRUCT::OPERATOR_DELETE;
using CONFIGPACK_STRUCT::OPERATOR_MODIFY;
typedef CConfigPack::_data_block_info Block;

namespace
{

const int CHANNEL_ITEM = 514;
const int DEVICE_ITEM = 513;

#pragma pack(push, 4)
struct ChannelRecord {
    tuint64 id;
    tuint8 fill[88];
};
struct DeviceRecord {
    tuint32 id;
    tuint8 fill[272];
};
#pragma pack(pop)
static_assert(sizeof(ChannelRecord) == 96, "channel record size");
static_assert(sizeof(DeviceRecord) == 276, "device record size");

// The fill depends on id, so swapped or shifted records show up: id 1 starts with 7, 8, 9 and id 2
// with 14, 15, 16. The cast wraps values above 255.
template <typename T>
T MakeRecord(tuint32 id)
{
    T r;
    r.id = id;
    for (size_t i = 0; i < sizeof(r.fill); ++i)
        r.fill[i] = static_cast<tuint8>(id * 7 + i);
    return r;
}

// Little-endian bytes written field by field, independent of the head's struct layout.
struct Bytes {
    std::vector<char> data;
    void U64(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            data.push_back(static_cast<char>(v >> (8 * i)));
    }
    void U16(std::uint16_t v)
    {
        data.push_back(static_cast<char>(v));
        data.push_back(static_cast<char>(v >> 8));
    }
    void Raw(const void* p, size_t n)
    {
        const char* c = static_cast<const char*>(p);
        data.insert(data.end(), c, c + n);
    }
    // The write order sets the offsets: item at 0, num at 8, op at 10, subLen at 12, len at 20,
    // dest at 28, 36 bytes in all. NUM_AT, SUBLEN_AT and LEN_AT below repeat three of these and
    // must change with them.
    void Head(std::uint64_t item, std::uint16_t num, std::uint16_t op, std::uint64_t subLen,
              std::uint64_t len, std::uint64_t dest)
    {
        U64(item);
        U16(num);
        U16(op);
        U64(subLen);
        U64(len);
        U64(dest);
    }
};

void PutU64(std::vector<char>& buf, size_t at, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        buf[at + i] = static_cast<char>(v >> (8 * i));
}

void PutU16(std::vector<char>& buf, size_t at, std::uint16_t v)
{
    buf[at] = static_cast<char>(v);
    buf[at + 1] = static_cast<char>(v >> 8);
}

// Byte offsets inside the serialised fixture.
const size_t FIRST_HEAD = 24;
const size_t SECOND_HEAD = 24 + 36;
const size_t NUM_AT = 8, SUBLEN_AT = 12, LEN_AT = 20;

// Two channel records (514, add, no destination) then one device record (513, modify, to 7).
void AddFixtureBlocks(CConfigPack& pack)
{
    pack.AddListItemInfo(std::list<ChannelRecord>{MakeRecord<ChannelRecord>(1),
                                                  MakeRecord<ChannelRecord>(2)},
                         CHANNEL_ITEM, OPERATOR_ADD, 0);
    pack.AddListItemInfo(std::list<DeviceRecord>{MakeRecord<DeviceRecord>(9)}, DEVICE_ITEM,
                         OPERATOR_MODIFY, 7);
}

// 564 bytes: the 24-byte header, two heads of 36, then payloads of 192 and 276. The operator codes
// are literal 2 and 4, so the tests also pin the stored values of OPERATOR_ADD and
// OPERATOR_MODIFY.
std::vector<char> FixtureBytes()
{
    Bytes b;
    b.U64(24);
    b.U64(2);
    b.U64(2);
    b.Head(CHANNEL_ITEM, 2, 2, 96, 192, 0);
    b.Head(DEVICE_ITEM, 1, 4, 276, 276, 7);
    const ChannelRecord c1 = MakeRecord<ChannelRecord>(1), c2 = MakeRecord<ChannelRecord>(2);
    const DeviceRecord d = MakeRecord<DeviceRecord>(9);
    b.Raw(&c1, sizeof(c1));
    b.Raw(&c2, sizeof(c2));
    b.Raw(&d, sizeof(d));
    return b.data;
}

// GetBlockBuf allocates the buffer; ReleaseConfigData frees it and nulls the pointer. For an empty
// pack the length is 0 and buf stays null, which makes an empty range.
std::vector<char> Serialise(const CConfigPack& pack)
{
    char* buf = nullptr;
    const int len = pack.GetBlockBuf(buf);
    std::vector<char> out(buf, buf + (len > 0 ? len : 0));
    pack.ReleaseConfigData(buf);
    EXPECT_EQ(nullptr, buf);
    return out;
}

// Goes through the blocks of one id in pack order and appends the ids of their records. A block
// that does not hold T fails the check and adds nothing, since GetNext then returns null at once.
template <typename T>
std::vector<tuint64> ReadIds(const CConfigPack& pack, int item)
{
    std::vector<tuint64> ids;
    CBlockInfoIterator blocks(pack, item);
    while (blocks.HasNext()) {
        CExplainBlock reader(blocks.GetNext());
        EXPECT_TRUE(reader.IsValid<T>());
        while (const T* r = reader.GetNext<T>())
            ids.push_back(static_cast<tuint64>(r->id));
    }
    return ids;
}

// A block built by hand: head and payload in a new[] buffer the pack may own.
Block MakeBlock(tuint64 item, tuint64 dest, tuint16 num = 1, tuint64 subLen = 4)
{
    NCFG_ITEM_HEAD head = {};
    head.itemID = item;
    head.num = num;
    head.operatorType = OPERATOR_ADD;
    head.subLen = subLen;
    head.len = num * subLen;
    head.destination = dest;
    Block b;
    // With the defaults the block is 40 bytes, 36 of head and 4 of zeroed payload. The caller owns
    // pData until AddBlockInfo is called, which takes it over whether it accepts the block or not.
    b.dataLen = static_cast<tint32>(sizeof(head) + head.len);
    b.pData = new char[b.dataLen]();
    std::memcpy(b.pData, &head, sizeof(head));
    return b;
}

// Hands the blocks to the pack, each under its head's item id.
void AddAll(CConfigPack& pack, std::initializer_list<Block> blocks)
{
    // The id is narrowed to int here, so a head id of 2^32 + 514 is filed under 514 while the head
    // keeps the wide value.
    for (const Block& b : blocks)
        EXPECT_TRUE(pack.AddBlockInfo(static_cast<int>(CExplainBlock(b).GetItemHead().itemID), b));
}

// Identity is judged by address, because blocks from MakeBlock can have equal contents. Two equal
// lists mean the same buffers in the same order.
std::vector<const char*> Buffers(const std::list<Block>& blocks)
{
    std::vector<const char*> out;
    for (const Block& b : blocks)
        out.push_back(b.pData);
    return out;
}

std::vector<const char*> AllBuffers(const CConfigPack& pack)
{
    std::list<Block> blocks;
    pack.GetConfigDataList(blocks);
    return Buffers(blocks);
}

std::vector<const char*> ItemBuffers(const CConfigPack& pack, int item)
{
    std::list<Block> blocks;
    pack.GetItemBlockInfoList(item, blocks);
    return Buffers(blocks);
}

} // namespace

TEST(ConfigPackTest, SerialisesHeadsThenPayloadsByteForByte)
{
    CConfigPack pack;
    AddFixtureBlocks(pack);

    EXPECT_EQ(540u, pack.GetBlockBufLen());
    int total = 0, count = 0;
    EXPECT_EQ(0, pack.GetBlockInfo(total, count));
    EXPECT_EQ(540, total);
    EXPECT_EQ(2, count);

    const std::vector<char> bytes = Serialise(pack);
    ASSERT_EQ(564u, bytes.size());
    EXPECT_EQ(FixtureBytes(), bytes);
}

TEST(ConfigPackTest, LoadingSerialisedPackGivesSameBytesAndRecords)
{
    const std::vector<char> fixture = FixtureBytes();
    CConfigPack pack;
    ASSERT_EQ(0, pack.SetConfigBlockByID(fixture.data(), static_cast<int>(fixture.size())));

    EXPECT_EQ(fixture, Serialise(pack));
    EXPECT_EQ((std::vector<tuint64>{1, 2}), ReadIds<ChannelRecord>(pack, CHANNEL_ITEM));

    std::list<Block> devices;
    pack.GetItemBlockInfoList(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_INFO, devices);
    ASSERT_EQ(1u, devices.size());
    CExplainBlock reader(devices.front());
    EXPECT_EQ(OPERATOR_MODIFY, reader.GetItemHead().operatorType);
    // The cast gives gtest an aligned temporary; in the 36-byte head the 64-bit fields after num
    // and operatorType do not lie on 8-byte offsets.
    EXPECT_EQ(7u, tuint64(reader.GetItemHead().destination));
    const DeviceRecord* d = reader.GetNext<DeviceRecord>();
    ASSERT_NE(nullptr, d);
    const DeviceRecord expected = MakeRecord<DeviceRecord>(9);
    EXPECT_EQ(0, std::memcmp(&expected, d, sizeof(expected)));
    EXPECT_EQ(nullptr, reader.GetNext<DeviceRecord>());
}

TEST(ConfigPackTest, LoadAcceptsTrailingBytesAndEmptyPack)
{
    std::vector<char> padded = FixtureBytes();
    const size_t exact = padded.size();
    // The loader takes the lengths from the heads, so eight bytes after the last payload are
    // ignored and do not come back on serialising.
    padded.resize(exact + 8, 'x');
    CConfigPack pack;
    ASSERT_EQ(0, pack.SetConfigBlockByID(padded.data(), static_cast<int>(padded.size())));
    EXPECT_EQ(std::vector<char>(padded.begin(), padded.begin() + exact), Serialise(pack));

    Bytes empty;
    empty.U64(24);
    empty.U64(0);
    empty.U64(2);
    CConfigPack none;
    EXPECT_EQ(0, none.SetConfigBlockByID(empty.data.data(), static_cast<int>(empty.data.size())));
    EXPECT_EQ(0u, none.GetBlockBufLen());
}

// Each listed case starts from good bytes and spoils the bytes or the length, and the pack under
// test already holds a block. After the refusal that block must be unchanged, even where the first
// head was fine and the second was not.
TEST(ConfigPackTest, MalformedSerialisedPackIsRefusedWhole)
{
    struct Case {
        const char* name;
        // Edits the fixture and returns the length to pass.
        std::function<int(std::vector<char>&)> corrupt;
    };
    // The counts sit at the edge. The 540 bytes after the header have room for 15 heads, so 16 is
    // refused; 59 bytes are one short of a header and one head. UINT64_MAX / 36 + 1 heads times 36
    // wraps to 20, so a check on the wrapped product would let that count through.
    const Case cases[] = {
        {"shorter than its header", [](std::vector<char>& b) { b.resize(23); return 23; }},
        {"negative length", [](std::vector<char>&) { return -1; }},
        {"most negative length", [](std::vector<char>&) { return INT_MIN; }},
        {"header length 0", [](std::vector<char>& b) { PutU64(b, 0, 0); return int(b.size()); }},
        {"header length 25", [](std::vector<char>& b) { PutU64(b, 0, 25); return int(b.size()); }},
        {"one head more than the buffer holds",
         [](std::vector<char>& b) { PutU64(b, 8, (b.size() - 24) / 36 + 1); return int(b.size()); }},
        {"head promised but cut short",
         [](std::vector<char>& b) { b.resize(59); PutU64(b, 8, 1); return 59; }},
        {"three heads where two are present",
         [](std::vector<char>& b) { PutU64(b, 8, 3); return int(b.size()); }},
        {"count whose head bytes overflow",
         [](std::vector<char>& b) { PutU64(b, 8, UINT64_MAX / 36 + 1); return int(b.size()); }},
        {"payloads one byte past the length",
         [](std::vector<char>& b) { return int(b.size()) - 1; }},
        {"last payload longer than the buffer",
         [](std::vector<char>& b) {
             // num is 1 here, so 277 keeps len equal to num times subLen; what is wrong is that
             // the payload ends one byte past the buffer.
             PutU64(b, SECOND_HEAD + SUBLEN_AT, 277);
             PutU64(b, SECOND_HEAD + LEN_AT, 277);
             return int(b.size());
         }},
        {"len whose low 32 bits fit",
         [](std::vector<char>& b) {
             // Twice 2^31 + 96 is 2^32 + 192, so len agrees with num times subLen. Cut to 32 bits
             // it would be 192, the true payload size, and pass.
             PutU64(b, FIRST_HEAD + SUBLEN_AT, (std::uint64_t(1) << 31) + 96);
             PutU64(b, FIRST_HEAD + LEN_AT, (std::uint64_t(1) << 32) + 192);
             return int(b.size());
         }},
        {"len at the 64-bit limit",
         [](std::vector<char>& b) {
             // One record of UINT64_MAX bytes satisfies the product rule, but adding an offset to
             // it wraps: 36 + UINT64_MAX gives 35.
             PutU16(b, FIRST_HEAD + NUM_AT, 1);
             PutU64(b, FIRST_HEAD + SUBLEN_AT, UINT64_MAX);
             PutU64(b, FIRST_HEAD + LEN_AT, UINT64_MAX);
             return int(b.size());
         }},
        {"len is not num times subLen",
         [](std::vector<char>& b) { PutU16(b, FIRST_HEAD + NUM_AT, 3); return int(b.size()); }},
        {"num times subLen wraps round to len",
         [](std::vector<char>& b) {
             // Two times 2^63 + 96 wraps to 192, exactly the stored len, so a plain 64-bit
             // multiplication cannot see the mismatch.
             PutU64(b, FIRST_HEAD + SUBLEN_AT, (std::uint64_t(1) << 63) + 96);
             return int(b.size());
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> buf = FixtureBytes();
        const int length = c.corrupt(buf);
        CConfigPack pack;
        pack.AddListItemInfo(std::list<ChannelRecord>{MakeRecord<ChannelRecord>(5)}, CHANNEL_ITEM,
                             OPERATOR_DELETE, 0);
        const std::vector<char> before = Serialise(pack);

        EXPECT_EQ(-1, pack.SetConfigBlockByID(buf.data(), length));
        EXPECT_EQ(before, Serialise(pack));
        EXPECT_TRUE(ItemBuffers(pack, DEVICE_ITEM).empty());
    }

    CConfigPack pack;
    EXPECT_EQ(-1, pack.SetConfigBlockByID(nullptr, 564));
    EXPECT_EQ(0u, pack.GetBlockBufLen());
}

TEST(ConfigPackTest, SetConfigBlockReadsNoFurtherThanItsBuffer)
{
    NCFG_ITEM_HEAD heads[2] = {};
    for (NCFG_ITEM_HEAD& h : heads) {
        h.itemID = 0x20002;
        h.num = 1;
        h.subLen = h.len = 8;
    }
    // Each row: the buffer's length, the second head's length, the result.
    const struct {
        int bufLen;
        tuint64 secondLen;
        int result;
    } rows[] = {
        {16, 8, 0},  {24, 8, 0},  {15, 8, -1}, {0, 8, -1}, {-1, 8, -1}, {16, 9, -1},
        {8, 0, 0},   {16, 0xFFFFFFFFFFFFFFF8ull, -1},
    };
    std::vector<char> payload(24, 7); // the heap block ends where ASan would see a read beyond
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bufLen);
        // The largest value is 2^64 - 8: added to the first 8 it wraps to 0, which would seem to
        // fit in 16 bytes. A second length of 0 is valid and needs just the first 8.
        heads[1].len = heads[1].subLen = row.secondLen;
        CConfigPack pack;
        // Slides the data to the end of the 24-byte vector: bufLen 16 gives offset 8. For 0 and -1
        // the pointer is one past the end, so it is not null but must not be read.
        const size_t offset = payload.size() - static_cast<size_t>(row.bufLen > 0 ? row.bufLen : 0);
        EXPECT_EQ(row.result, pack.SetConfigBlock(2, heads, payload.data() + offset, row.bufLen));
        // With 15 bytes the first payload fits and the second does not; the pack must still hold
        // nothing, not the first block alone.
        if (row.result < 0) {
            EXPECT_EQ(0u, pack.GetBlockBufLen());
        }
    }
    CConfigPack one;
    EXPECT_EQ(-1, one.SetConfigBlockByItem(heads[0], payload.data() + 20, 4));
    EXPECT_EQ(0, one.SetConfigBlockByItem(heads[0], payload.data() + 16, 8));
}

TEST(ConfigPackTest, SetConfigBlockRefusesMissingInputAndCopiesGoodInput)
{
    NCFG_ITEM_HEAD head = {};
    head.itemID = 0x20002;
    head.num = 1;
    head.operatorType = OPERATOR_MODIFY;
    head.subLen = 8;
    head.len = 8;
    char payload[8] = {1, 2, 3, 4, 5, 6, 7, 8};

    CConfigPack pack;
    EXPECT_EQ(-1, pack.SetConfigBlock(0, &head, payload, 8));
    EXPECT_EQ(-1, pack.SetConfigBlock(1, nullptr, payload, 8));
    EXPECT_EQ(-1, pack.SetConfigBlock(1, &head, nullptr, 8));
    NCFG_ITEM_HEAD huge = head;
    huge.num = 1;
    // The head adds 36 bytes, so the block size would exceed INT_MAX and not fit the 32-bit
    // dataLen. The refusal has to come before any copying, as payload really holds 8 bytes.
    huge.subLen = huge.len = INT_MAX;
    EXPECT_EQ(-1, pack.SetConfigBlock(1, &huge, payload, INT_MAX));
    EXPECT_EQ(-1, pack.SetConfigBlockByItem(huge, payload));
    EXPECT_EQ(0u, pack.GetBlockBufLen());

    EXPECT_EQ(0, pack.SetConfigBlockByItem(head, payload));
    payload[0] = 99;  // the pack keeps its own copy
    std::list<Block> blocks;
    pack.GetItemBlockInfoList(0x20002, blocks);
    ASSERT_EQ(1u, blocks.size());
    ASSERT_EQ(44, blocks.front().dataLen);
    EXPECT_EQ(1, blocks.front().pData[36]);
    EXPECT_EQ(8, blocks.front().pData[43]);
}

TEST(ConfigPackTest, EmptyPackHasNoBufferAndCopiesToEmptyPackWithAttribute)
{
    CConfigPack pack;
    char sentinel = 0;
    char* buf = &sentinel;
    EXPECT_EQ(0, pack.GetBlockBuf(buf));
    EXPECT_EQ(&sentinel, buf);
    EXPECT_EQ(0u, pack.GetBlockBufLen());

    char* none = nullptr;
    pack.ReleaseConfigData(none);
    EXPECT_EQ(nullptr, none);

    pack.SetConfigPackAttrib(CONFIG_PACK_ATTRIB_START_LOAD);
    std::unique_ptr<CConfigPack> copy(pack.GetSelfCopy());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(CONFIG_PACK_ATTRIB_START_LOAD, copy->GetConfigPackAttrib());
    EXPECT_EQ(0u, copy->GetBlockBufLen());
}

TEST(ConfigPackTest, SelfCopyIsDeepAndOutlivesOriginal)
{
    std::unique_ptr<CConfigPack> original(new CConfigPack);
    EXPECT_EQ(CONFIG_PACK_ATTRIB_NORMAL, original->GetConfigPackAttrib());
    AddFixtureBlocks(*original);
    original->SetConfigPackAttrib(CONFIG_PACK_ATTRIB_START_LOAD);

    std::unique_ptr<CConfigPack> copy(original->GetSelfCopy());
    const std::vector<const char*> originalBuffers = AllBuffers(*original);
    for (const char* p : AllBuffers(*copy))
        EXPECT_EQ(originalBuffers.end(), std::find(originalBuffers.begin(), originalBuffers.end(), p));

    // Destroying the original frees its buffers, so the reads below work only if the copy has its
    // own.
    original.reset();
    EXPECT_EQ(CONFIG_PACK_ATTRIB_START_LOAD, copy->GetConfigPackAttrib());
    EXPECT_EQ(FixtureBytes(), Serialise(*copy));
}

// num is a 16-bit field, so one block holds at most 65535 records: 70000 splits into 65535 and
// 4465, and an empty list makes no block. The call returns the number of blocks added.
TEST(ConfigPackTest, AddListItemInfoSplitsLongListsIntoFullBlocks)
{
    struct Case {
        size_t records;
        std::vector<tuint16> blockSizes;
    };
    const Case cases[] = {
        {0, {}},
        {1, {1}},
        {65535, {65535}},
        {65536, {65535, 1}},
        {70000, {65535, 4465}},
    };
    struct Small {
        tuint32 id;
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        std::list<Small> items;
        for (size_t i = 0; i < c.records; ++i)
            items.push_back(Small{static_cast<tuint32>(i)});
        CConfigPack pack;
        EXPECT_EQ(int(c.blockSizes.size()),
                  pack.AddListItemInfo(items, 1282UL, OPERATOR_DELETE, 0xFFFFFFFFu));

        std::list<Block> blocks;
        EXPECT_EQ(int(c.blockSizes.size()), pack.GetConfigDataList(blocks));
        size_t i = 0;
        for (const Block& b : blocks) {
            const NCFG_ITEM_HEAD head = CExplainBlock(b).GetItemHead();
            EXPECT_EQ(1282u, tuint64(head.itemID));
            EXPECT_EQ(c.blockSizes[i++], head.num);
            EXPECT_EQ(OPERATOR_DELETE, head.operatorType);
            EXPECT_EQ(4u, tuint64(head.subLen));
            EXPECT_EQ(4u * head.num, tuint64(head.len));
            // The destination must widen without sign extension; through a signed int it would
            // read as 0xFFFFFFFFFFFFFFFF.
            EXPECT_EQ(0xFFFFFFFFu, tuint64(head.destination));
        }

        // Reads across the block boundary: the records must continue in list order, so id 65535
        // comes from the second block.
        const std::vector<tuint64> ids = ReadIds<Small>(pack, 1282);
        ASSERT_EQ(c.records, ids.size());
        for (size_t k = 0; k < ids.size(); ++k)
            ASSERT_EQ(k, ids[k]);
    }
}

TEST(ConfigPackTest, AddBlockInfoTakesBufferAndRefusesInconsistentLength)
{
    CConfigPack pack;
    Block good = MakeBlock(0x20003, 0);
    EXPECT_TRUE(pack.AddBlockInfo(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_PATH_INFO, good));
    EXPECT_EQ(std::vector<const char*>{good.pData}, ItemBuffers(pack, 0x20003));

    // The head says 36 + 4 = 40 bytes. A dataLen of 41 disagrees with it, 20 is too short to hold
    // a head at all, and the last block has no buffer behind its 40.
    Block longer = MakeBlock(0x20003, 0);
    longer.dataLen += 1;
    Block shorter = MakeBlock(0x20003, 0);
    shorter.dataLen = 20;
    const Block nothing = {nullptr, 40};
    for (const Block& bad : {longer, shorter, nothing}) {
        SCOPED_TRACE(bad.dataLen);
        // Refused buffers are freed by the pack (the leak check would notice otherwise).
        EXPECT_FALSE(pack.AddBlockInfo(0x20003, bad));
        EXPECT_EQ(40u, pack.GetBlockBufLen());
    }
}

TEST(ConfigPackTest, ClearConfigInfoRemovesOnlyNamedIds)
{
    CConfigPack pack;
    const Block ch1 = MakeBlock(CHANNEL_ITEM, 0), dev = MakeBlock(DEVICE_ITEM, 0),
                ch2 = MakeBlock(CHANNEL_ITEM, 3), wide = MakeBlock((tuint64(1) << 32) | 514, 0);
    AddAll(pack, {ch1, dev, ch2, wide});

    EXPECT_TRUE(pack.ClearConfigInfo({CHANNEL_ITEM, 600}));
    EXPECT_EQ((std::vector<const char*>{dev.pData, wide.pData}), AllBuffers(pack));
    // An id above 16 bits is not named by the set; its block stays reachable and removable.
    EXPECT_EQ(std::vector<const char*>{wide.pData}, ItemBuffers(pack, CHANNEL_ITEM));
    Block w = wide;
    EXPECT_TRUE(pack.DeleteBlockInfo(w));
    EXPECT_TRUE(ItemBuffers(pack, CHANNEL_ITEM).empty());
    EXPECT_EQ(std::vector<const char*>{dev.pData}, ItemBuffers(pack, DEVICE_ITEM));

    EXPECT_TRUE(pack.ClearConfigInfo({DEVICE_ITEM}));
    EXPECT_EQ(0u, pack.GetBlockBufLen());
}

TEST(ConfigPackTest, ClearHasDestInfoKeepsLocalBlocksInOrder)
{
    CConfigPack pack;
    // The last destination, 2^40, has its low 32 bits all zero, so cutting it to 32 bits would
    // make that block look local.
    const Block a = MakeBlock(CHANNEL_ITEM, 0), b = MakeBlock(CHANNEL_ITEM, 7),
                c = MakeBlock(DEVICE_ITEM, 0), d = MakeBlock(DEVICE_ITEM, tuint64(1) << 40);
    AddAll(pack, {a, b, c, d});

    EXPECT_TRUE(pack.ClearHasDestInfo());
    EXPECT_EQ((std::vector<const char*>{a.pData, c.pData}), AllBuffers(pack));
    // The lookup by id must lose the same blocks as the pack list, or it would hand out freed
    // buffers.
    EXPECT_EQ(std::vector<const char*>{a.pData}, ItemBuffers(pack, CHANNEL_ITEM));
    EXPECT_EQ(std::vector<const char*>{c.pData}, ItemBuffers(pack, DEVICE_ITEM));

    CConfigPack addressed;
    addressed.AddBlockInfo(CHANNEL_ITEM, MakeBlock(CHANNEL_ITEM, 7));
    EXPECT_TRUE(addressed.ClearHasDestInfo());
    EXPECT_EQ(0u, addressed.GetBlockBufLen());
    EXPECT_TRUE(ItemBuffers(addressed, CHANNEL_ITEM).empty());
}

TEST(ConfigPackTest, DeleteBlockInfoFreesOnlyOwnBlocks)
{
    CConfigPack pack, other;
    const Block only = MakeBlock(DEVICE_ITEM, 0), kept = MakeBlock(CHANNEL_ITEM, 0);
    const Block foreign = MakeBlock(DEVICE_ITEM, 0);
    pack.AddBlockInfo(DEVICE_ITEM, only);
    pack.AddBlockInfo(CHANNEL_ITEM, kept);
    other.AddBlockInfo(DEVICE_ITEM, foreign);

    Block f = foreign;
    EXPECT_FALSE(pack.DeleteBlockInfo(f));
    EXPECT_EQ(foreign.pData, f.pData);
    EXPECT_EQ(std::vector<const char*>{foreign.pData}, AllBuffers(other));

    Block target = only;
    EXPECT_TRUE(pack.DeleteBlockInfo(target));
    EXPECT_EQ(nullptr, target.pData);
    EXPECT_EQ(0, target.dataLen);
    EXPECT_TRUE(ItemBuffers(pack, DEVICE_ITEM).empty());
    EXPECT_EQ(std::vector<const char*>{kept.pData}, AllBuffers(pack));

    // This copy still holds the old address. It must be refused without reading through it, as the
    // memory is gone.
    Block again = only;  // already freed
    EXPECT_FALSE(pack.DeleteBlockInfo(again));
    Block empty = {nullptr, 0};
    EXPECT_FALSE(pack.DeleteBlockInfo(empty));
}

TEST(ConfigPackTest, ListsReturnBlocksInPackAndIdOrder)
{
    CConfigPack pack;
    const Block ch1 = MakeBlock(CHANNEL_ITEM, 0), dev = MakeBlock(DEVICE_ITEM, 0),
                ch2 = MakeBlock(CHANNEL_ITEM, 0), user = MakeBlock(1281, 0);
    AddAll(pack, {ch1, dev, ch2, user});

    // GetConfigDataList replaces what the list held, so the two marker entries are gone
    // afterwards; GetConfigInfo below appends and keeps its marker first.
    std::list<Block> all = {Block{nullptr, 1}, Block{nullptr, 2}};
    EXPECT_EQ(4, pack.GetConfigDataList(all));
    EXPECT_EQ((std::vector<const char*>{ch1.pData, dev.pData, ch2.pData, user.pData}),
              Buffers(all));

    std::list<Block> some = {Block{nullptr, 1}};
    // Here 0 means success, not a count. Blocks come out by ascending id, not in the order
    // written: 513, then both 514 in pack order, then 1281; 700 has no block and is skipped.
    EXPECT_EQ(0, pack.GetConfigInfo({1281, CHANNEL_ITEM, DEVICE_ITEM, 700}, some));
    EXPECT_EQ((std::vector<const char*>{nullptr, dev.pData, ch1.pData, ch2.pData, user.pData}),
              Buffers(some));

    EXPECT_TRUE(ItemBuffers(pack, 700).empty());
    EXPECT_EQ(-1, pack.GetConfigBlockByID(nullptr, 0, nullptr, nullptr));
}

TEST(ConfigPackReaderTest, IteratorWalksOneIdThenGivesEmptyBlock)
{
    CConfigPack pack;
    const Block ch1 = MakeBlock(CHANNEL_ITEM, 0, 2), dev = MakeBlock(DEVICE_ITEM, 0),
                ch2 = MakeBlock(CHANNEL_ITEM, 0, 3);
    AddAll(pack, {ch1, dev, ch2});

    CBlockInfoIterator it(pack, CHANNEL_ITEM);
    std::vector<const char*> seen;
    while (it.m_Iter != it.m_BlockInfoList.end())
        seen.push_back(it.GetNext().pData);
    EXPECT_EQ((std::vector<const char*>{ch1.pData, ch2.pData}), seen);
    EXPECT_FALSE(it.HasNext());

    // Past the end GetNext gives a block without a buffer, which the reader reports as invalid and
    // yields no record from.
    const Block past = it.GetNext();
    EXPECT_EQ(nullptr, past.pData);
    CExplainBlock reader(past);
    EXPECT_FALSE(reader.IsValid<tuint32>());
    EXPECT_EQ(nullptr, reader.GetNext<tuint32>());

    CBlockInfoIterator none;
    EXPECT_FALSE(none.HasNext());
}

TEST(ConfigPackReaderTest, RefusesBlocksThatDoNotHoldTheRecordType)
{
#pragma pack(push, 4)
    struct Rec {
        tuint64 id;
        tuint32 extra;
    };
#pragma pack(pop)
    static_assert(sizeof(Rec) == 12, "packed record");

    struct Case {
        const char* name;
        tuint16 num;
        tuint64 subLen;
        tuint64 len;
        int dataLen;  // the buffer holds exactly this many bytes
        bool valid;
    };
    // A block is valid when subLen equals the record size, len equals num times subLen, and
    // dataLen equals 36 + len. For three records that is 12, 36 and 72; zero records are valid
    // with 36 bytes.
    const Case cases[] = {
        {"three records", 3, 12, 36, 72, true},
        {"no records", 0, 12, 0, 36, true},
        {"record size differs", 3, 16, 48, 84, false},
        {"record size differs, len fits the type", 3, 16, 36, 72, false},
        {"len shorter than num records", 3, 12, 24, 60, false},
        {"len longer than num records", 2, 12, 36, 72, false},
        {"block longer than head says", 3, 12, 36, 73, false},
        {"block shorter than head says", 3, 12, 36, 71, false},
        {"block shorter than a head", 0, 12, 0, 20, false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCFG_ITEM_HEAD head = {};
        head.itemID = 0x206;
        head.num = c.num;
        head.subLen = c.subLen;
        head.len = c.len;
        // Allocated at exactly dataLen, so a read past the block leaves the allocation and a
        // memory checker can report it. The 20-byte case takes just the front part of the head.
        std::unique_ptr<char[]> buf(new char[c.dataLen]);
        std::memcpy(buf.get(), &head, std::min<size_t>(sizeof(head), c.dataLen));
        for (int i = 36; i + 12 <= c.dataLen; i += 12) {
            // Each record's id is its own offset, 36, 48, 60, so the loop below can tell that
            // GetNext advances by 12 bytes.
            const Rec r = {tuint64(i), 0};
            std::memcpy(buf.get() + i, &r, sizeof(r));
        }

        CExplainBlock reader(Block{buf.get(), c.dataLen});
        EXPECT_EQ(c.valid, reader.IsValid<Rec>());
        int read = 0;
        while (const Rec* r = reader.GetNext<Rec>()) {
            EXPECT_EQ(tuint64(36 + 12 * read), tuint64(r->id));
            ++read;
        }
        EXPECT_EQ(c.valid ? c.num : 0, read);
    }

    // 48 would be right for one record, so the null buffer decides. GetItemHead then returns a
    // head with num 0.
    CExplainBlock noBuffer(Block{nullptr, 48});
    EXPECT_FALSE(noBuffer.IsValid<Rec>());
    EXPECT_EQ(nullptr, noBuffer.GetNext<Rec>());
    EXPECT_EQ(0u, noBuffer.GetItemHead().num);
}
