// libFuzzer target: a serialised configuration pack of any bytes is refused or loaded, and the
// blocks of a loaded one read back within their buffers.
#include "CConfigPack.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <list>

namespace {

// A record size that several items use; any size exercises the reader's length checks.
struct Record8 {
    tuint32 a;
    tuint32 b;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT_MAX)
        return 0;
    CConfigPack pack;
    if (pack.SetConfigBlockByID(reinterpret_cast<const char*>(data), static_cast<int>(size)) != 0)
        return 0;
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetConfigDataList(blocks);
    for (const CConfigPack::_data_block_info& block : blocks) {
        CExplainBlock reader(block);
        volatile tuint32 sum = 0;
        while (const Record8* record = reader.GetNext<Record8>())
            sum = sum + record->a + record->b;
        CBlockInfoIterator same(pack, static_cast<int>(reader.GetItemHead().itemID));
        while (same.HasNext())
            same.GetNext();
    }
    // The pack copies what it loaded: a second pack from the first's blocks matches in length.
    CConfigPack copy;
    for (const CConfigPack::_data_block_info& block : blocks) {
        CExplainBlock reader(block);
        const CONFIGPACK_STRUCT::NCFG_ITEM_HEAD& head = reader.GetItemHead();
        copy.SetConfigBlock(1, &head, block.pData + sizeof(head),
                            block.dataLen - static_cast<int>(sizeof(head)));
    }
    if (copy.GetBlockBufLen() != pack.GetBlockBufLen())
        __builtin_trap();
    return 0;
}
