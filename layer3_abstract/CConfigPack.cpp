/*
 * Holds, checks and serialises a pack of blocks, each a single new[] array. The same buffer
 * pointer sits in an ordered list, which the destructor frees from, and in a map by item id, which
 * serves lookups. Input buffers are measured in full before the first block is copied, so a
 * refused one leaves the pack as it was. Additions all end in AppendBlock and removals in
 * RemoveBlock; these two keep list and map in step.
 */
#include "CConfigPack.h"

#include <vector>

using CONFIGPACK_STRUCT::NCFG_ITEM_HEAD;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the serialised pack is little endian and copied as it stands");

namespace
{

const size_t HEAD_LEN = sizeof(NCFG_ITEM_HEAD);
// Largest payload whose block length still fits the i32 dataLen.
const tuint64 MAX_PAYLOAD_LEN = static_cast<tuint64>(INT_MAX) - HEAD_LEN;

tuint64 ReadU64(const char* p)
{
    tuint64 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

void WriteU64(char* p, tuint64 v)
{
    std::memcpy(p, &v, sizeof(v));
}

} // namespace

CConfigPack::CConfigPack() : m_Attrib(CONFIG_PACK_ATTRIB_NORMAL)
{
}

CConfigPack::~CConfigPack()
{
    for (BlockList::iterator it = m_ConfigDataList.begin(); it != m_ConfigDataList.end(); ++it)
        delete[] it->pData;
}

NCFG_ITEM_HEAD CConfigPack::ReadHead(const char* p)
{
    // Heads inside a serialised buffer need not be aligned.
    NCFG_ITEM_HEAD head;
    std::memcpy(&head, p, HEAD_LEN);
    return head;
}

// The key is the low 32 bits of the head's item id, so ids 5 and 0x100000005 land in the same map
// list.
tuint32 CConfigPack::IndexKey(const _data_block_info& block)
{
    return static_cast<tuint32>(ReadHead(block.pData).itemID);
}

void CConfigPack::AppendBlock(const _data_block_info& block)
{
    m_ConfigDataMap[IndexKey(block)].push_back(block);
    m_ConfigDataList.push_back(block);
}

// Callers keep head.len within MAX_PAYLOAD_LEN; beyond it the 32-bit dataLen could not hold the
// block's length.
void CConfigPack::AddBlockCopy(const NCFG_ITEM_HEAD& head, const char* payload)
{
    _data_block_info block;
    block.dataLen = static_cast<tint32>(HEAD_LEN + head.len);
    block.pData = new char[block.dataLen];
    std::memcpy(block.pData, &head, HEAD_LEN);
    if (head.len > 0)
        std::memcpy(block.pData + HEAD_LEN, payload, head.len);
    AppendBlock(block);
}

int CConfigPack::SetConfigBlock(int headNum, const NCFG_ITEM_HEAD* pItemHead, const char* pBuf,
                                int bufLen)
{
    QV_ASSERT(headNum > 0);
    QV_ASSERT(__null != pItemHead);
    QV_ASSERT(__null != pBuf);
    if (headNum <= 0 || pItemHead == nullptr || pBuf == nullptr || bufLen < 0)
        return -1;

    // Each length is checked against what is left of bufLen, so no sum can overflow.
    tuint64 left = static_cast<tuint64>(bufLen);
    const char* heads = reinterpret_cast<const char*>(pItemHead);
    for (int i = 0; i < headNum; ++i) {
        // With bufLen 25 and lengths 10 and 20, the first leaves 15 and the second is refused.
        const tuint64 len = ReadHead(heads + i * HEAD_LEN).len;
        if (len > MAX_PAYLOAD_LEN || len > left)
            return -1;
        left -= len;
    }
    AddBlocks(static_cast<size_t>(headNum), heads, pBuf);
    return 0;
}

void CConfigPack::AddBlocks(size_t count, const char* heads, const char* payloads)
{
    for (size_t i = 0; i < count; ++i) {
        const NCFG_ITEM_HEAD head = ReadHead(heads + i * HEAD_LEN);
        AddBlockCopy(head, payloads);
        payloads += head.len;
    }
}

int CConfigPack::SetConfigBlockByID(const char* buffer, int length)
{
    if (buffer == nullptr || length < PACK_HEADER_LEN)
        return -1;
    if (ReadU64(buffer) != static_cast<tuint64>(PACK_HEADER_LEN))
        return -1;
    const tuint64 count = ReadU64(buffer + 8);

    // Every size is checked against what is left of `length`, so no sum can overflow.
    tuint64 left = static_cast<tuint64>(length) - PACK_HEADER_LEN;
    // Dividing avoids the product count * HEAD_LEN, which could wrap for a huge count. A 100-byte
    // buffer has 76 bytes after the header, room for 76 / 36 = 2 heads, so a count of 3 is
    // refused.
    if (count > left / HEAD_LEN)
        return -1;
    left -= count * HEAD_LEN;
    const char* heads = buffer + PACK_HEADER_LEN;
    for (tuint64 i = 0; i < count; ++i) {
        const NCFG_ITEM_HEAD head = ReadHead(heads + i * HEAD_LEN);
        if (head.len > left || head.len > MAX_PAYLOAD_LEN)
            return -1;
        tuint64 expected;
        // A product that wrapped round could equal len by accident, so overflow is refused as
        // well. With num 3 and subLen 8, len must be 24.
        if (__builtin_mul_overflow(static_cast<tuint64>(head.num), head.subLen, &expected) ||
            expected != head.len)
            return -1;
        left -= head.len;
    }
    AddBlocks(count, heads, heads + count * HEAD_LEN);
    return 0;
}

int CConfigPack::SetConfigBlockByItem(const NCFG_ITEM_HEAD& head, const char* payload)
{
    if (head.len > MAX_PAYLOAD_LEN)
        return -1;
    return SetConfigBlock(1, &head, payload, static_cast<int>(head.len));
}

int CConfigPack::SetConfigBlockByItem(const NCFG_ITEM_HEAD& head, const char* payload, int length)
{
    return SetConfigBlock(1, &head, payload, length);
}

bool CConfigPack::AddBlockInfo(int itemID, const _data_block_info& block)
{
    // The length is tested before ReadHead, which copies 36 bytes whatever the buffer holds. The
    // buffer is freed on refusal because ownership passed with the call: the caller must not free
    // it in either case.
    if (block.pData == nullptr || block.dataLen < static_cast<tint32>(HEAD_LEN) ||
        ReadHead(block.pData).len != static_cast<tuint64>(block.dataLen) - HEAD_LEN) {
        delete[] block.pData;
        return false;
    }
    QV_ASSERT(IndexKey(block) == static_cast<tuint32>(itemID));
    (void)itemID;
    AppendBlock(block);
    return true;
}

bool CConfigPack::AddBlockInfo(CONFIGPACK_DATA_ITEM_ID::data_item_id itemID,
                               const _data_block_info& block)
{
    return AddBlockInfo(static_cast<int>(itemID), block);
}

// Heads go out in one pass and payloads in a second, both in list order, which is how
// SetConfigBlockByID pairs them again. Two blocks with payloads of 8 and 4 bytes give 24 + 44 + 40
// = 108 bytes: heads at 24 and 60, payloads at 96 and 104.
int CConfigPack::GetBlockBuf(char*& buffer) const
{
    if (m_ConfigDataList.empty())
        return 0;
    tuint64 total = PACK_HEADER_LEN;
    for (BlockList::const_iterator it = m_ConfigDataList.begin(); it != m_ConfigDataList.end(); ++it)
        total += static_cast<tuint64>(it->dataLen);
    if (total > static_cast<tuint64>(INT_MAX))
        return 0;

    char* out = new char[total];
    WriteU64(out, PACK_HEADER_LEN);
    WriteU64(out + 8, m_ConfigDataList.size());
    WriteU64(out + 16, PACK_FORMAT_MARK);
    char* p = out + PACK_HEADER_LEN;
    for (BlockList::const_iterator it = m_ConfigDataList.begin(); it != m_ConfigDataList.end(); ++it) {
        std::memcpy(p, it->pData, HEAD_LEN);
        p += HEAD_LEN;
    }
    for (BlockList::const_iterator it = m_ConfigDataList.begin(); it != m_ConfigDataList.end(); ++it) {
        const size_t payloadLen = it->dataLen - HEAD_LEN;
        std::memcpy(p, it->pData + HEAD_LEN, payloadLen);
        p += payloadLen;
    }
    buffer = out;
    return static_cast<int>(total);
}

void CConfigPack::ReleaseConfigData(char*& data) const
{
    delete[] data;
    data = nullptr;
}

tuint32 CConfigPack::GetBlockBufLen() const
{
    tuint32 total = 0;
    for (BlockList::const_iterator it = m_ConfigDataList.begin(); it != m_ConfigDataList.end(); ++it)
        total += static_cast<tuint32>(it->dataLen);
    return total;
}

int CConfigPack::GetBlockInfo(int& totalLen, int& blockCount) const
{
    totalLen = static_cast<int>(GetBlockBufLen());
    blockCount = static_cast<int>(m_ConfigDataList.size());
    return 0;
}

int CConfigPack::GetConfigDataList(std::list<_data_block_info>& out) const
{
    out = m_ConfigDataList;
    return static_cast<int>(out.size());
}

// Appends to out without clearing it, unlike GetConfigDataList, which replaces the contents;
// GetConfigInfo relies on this to gather several ids. An unknown key adds nothing.
void CConfigPack::ItemListCopy(tuint32 key, std::list<_data_block_info>& out) const
{
    std::map<tuint32, BlockList>::const_iterator MapIter = m_ConfigDataMap.find(key);
    if (MapIter != m_ConfigDataMap.end())
        out.insert(out.end(), MapIter->second.begin(), MapIter->second.end());
}

void CConfigPack::GetItemBlockInfoList(CONFIGPACK_DATA_ITEM_ID::data_item_id itemID,
                                       std::list<_data_block_info>& out) const
{
    ItemListCopy(static_cast<tuint32>(itemID), out);
}

void CConfigPack::GetItemBlockInfoList(int itemID, std::list<_data_block_info>& out) const
{
    ItemListCopy(static_cast<tuint32>(itemID), out);
}

int CConfigPack::GetConfigInfo(const std::set<unsigned short>& ids,
                               std::list<_data_block_info>& out) const
{
    for (std::set<unsigned short>::const_iterator it = ids.begin(); it != ids.end(); ++it)
        ItemListCopy(*it, out);
    return 0;
}

int CConfigPack::GetConfigBlockByID(const NCFG_ITEM_HEAD*, int, char**, int*)
{
    return -1;
}

// Each block is copied anew through AddBlockCopy, which also builds the copy's own index. Sharing
// pointers would have both destructors free the same buffers.
CConfigPack* CConfigPack::GetSelfCopy() const
{
    CConfigPack* copy = new CConfigPack;
    copy->m_Attrib = m_Attrib;
    for (BlockList::const_iterator it = m_ConfigDataList.begin(); it != m_ConfigDataList.end(); ++it)
        copy->AddBlockCopy(ReadHead(it->pData), it->pData + HEAD_LEN);
    return copy;
}

// Blocks are told apart by buffer address, so two with equal contents stay distinct. An unknown
// address changes nothing, which DeleteBlockInfo detects by the unchanged list size.
void CConfigPack::RemoveBlock(const char* p)
{
    BlockList::iterator it = m_ConfigDataList.begin();
    while (it != m_ConfigDataList.end() && it->pData != p)
        ++it;
    if (it == m_ConfigDataList.end())
        return;

    // The key is read from the buffer itself, so this lookup has to come before the delete[].
    std::map<tuint32, BlockList>::iterator MapIter = m_ConfigDataMap.find(IndexKey(*it));
    QV_ASSERT(MapIter != m_ConfigDataMap.end());
    if (MapIter != m_ConfigDataMap.end()) {
        BlockList& items = MapIter->second;
        for (BlockList::iterator item = items.begin(); item != items.end(); ++item) {
            if (item->pData == p) {
                items.erase(item);
                break;
            }
        }
        if (items.empty())
            m_ConfigDataMap.erase(MapIter);
    }
    m_ConfigDataList.erase(it);
    delete[] p;
}

template <typename Pred>
void CConfigPack::RemoveBlocksIf(Pred pred)
{
    // Matches are gathered first because RemoveBlock erases list nodes, which would invalidate the
    // iterator of a loop still standing on one.
    std::vector<const char*> doomed;
    for (BlockList::const_iterator it = m_ConfigDataList.begin(); it != m_ConfigDataList.end(); ++it) {
        if (pred(ReadHead(it->pData)))
            doomed.push_back(it->pData);
    }
    for (size_t i = 0; i < doomed.size(); ++i)
        RemoveBlock(doomed[i]);
}

bool CConfigPack::ClearConfigInfo(const std::set<unsigned short>& ids)
{
    RemoveBlocksIf([&ids](const NCFG_ITEM_HEAD& head) {
        // The range test comes before the cast: 0x10005 cut to 16 bits would be 5 and match the
        // wrong id.
        return head.itemID <= 0xFFFF && ids.count(static_cast<unsigned short>(head.itemID)) > 0;
    });
    return true;
}

bool CConfigPack::ClearHasDestInfo()
{
    RemoveBlocksIf([](const NCFG_ITEM_HEAD& head) { return head.destination != 0; });
    return true;
}

// Clearing block makes a second call with it return false at the null test; other copies of the
// block, such as those in lists handed out earlier, still point at the freed buffer.
bool CConfigPack::DeleteBlockInfo(_data_block_info& block)
{
    if (block.pData == nullptr)
        return false;
    const size_t before = m_ConfigDataList.size();
    RemoveBlock(block.pData);
    if (m_ConfigDataList.size() == before)
        return false;
    block.pData = nullptr;
    block.dataLen = 0;
    return true;
}
