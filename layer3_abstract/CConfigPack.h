// Configuration pack: an ordered list of blocks (36-byte head followed by num records of one
// item id), indexed by item id, with the flat serialised form shared with the outside managers
// and the export file. Not locked: one thread at a time; hand other threads a GetSelfCopy.
#pragma once

#include "BaseTypes.h"
#include "ConfigPackItemID.h"
#include "ConfigPackStruct.h"
#include "QvAssert.h"

#include <climits>
#include <cstring>
#include <list>
#include <map>
#include <set>
#include <type_traits>

enum CONFIG_PACK_ATTRIB
{
    CONFIG_PACK_ATTRIB_START_LOAD = 0,  // the whole configuration, loaded at start
    CONFIG_PACK_ATTRIB_NORMAL = 1,      // every other pack
};

class CConfigPack
{
public:
    // One block: a byte array made with new[] holding the head and then the payload. Buffers
    // come from the runtime all deliverables share, so one deliverable may free another's.
    struct _data_block_info
    {
        char* pData;
        tint32 dataLen;  // 36 + head.len
    };

    // Serialised form: u64 24 (this header's length), u64 block count N, u64 2, N heads, then
    // the N payloads in the same order.
    static const int PACK_HEADER_LEN = 24;
    static const tuint64 PACK_FORMAT_MARK = 2;
    // The head's count field is 16 bits.
    static const int MAX_RECORDS_PER_BLOCK = 65535;

    CConfigPack();
    virtual ~CConfigPack();
    CConfigPack(const CConfigPack&) = delete;
    CConfigPack& operator=(const CConfigPack&) = delete;

    void SetConfigPackAttrib(CONFIG_PACK_ATTRIB attrib) { m_Attrib = attrib; }
    CONFIG_PACK_ATTRIB GetConfigPackAttrib() const { return m_Attrib; }

    // Adds headNum blocks; payload i follows the payloads of the heads before it in the bufLen
    // bytes at pBuf. Returns 0, or -1 (nothing added) for no heads, a null pointer, a head whose
    // block would not fit an i32 length or payloads longer than bufLen together.
    int SetConfigBlock(int headNum, const CONFIGPACK_STRUCT::NCFG_ITEM_HEAD* pItemHead,
                       const char* pBuf, int bufLen);
    // Loads a serialised pack of `length` bytes (trailing bytes are ignored). Returns 0, or -1
    // when the buffer is malformed: too short for its header, a header length other than 24,
    // more heads or payload bytes than `length` holds, or a head whose len is not num * subLen.
    // A refused buffer adds nothing.
    int SetConfigBlockByID(const char* buffer, int length);
    // One block whose payload is head.len bytes, or (second form) at most length bytes.
    int SetConfigBlockByItem(const CONFIGPACK_STRUCT::NCFG_ITEM_HEAD& head, const char* payload);
    int SetConfigBlockByItem(const CONFIGPACK_STRUCT::NCFG_ITEM_HEAD& head, const char* payload,
                             int length);

    // Appends the block itself (no copy) and takes ownership of its buffer. The block is filed
    // under its head's item id, which itemID must match. A block without buffer or whose
    // dataLen is not 36 + head.len is refused: false, and a buffer given is freed.
    bool AddBlockInfo(int itemID, const _data_block_info& block);
    bool AddBlockInfo(CONFIGPACK_DATA_ITEM_ID::data_item_id itemID, const _data_block_info& block);

    // Adds the records in list order as blocks of at most 65,535 records each (several blocks of
    // the same item id when the list is longer). An empty list adds nothing. Returns the number
    // of blocks added.
    template <typename T>
    int AddListItemInfo(const std::list<T>& items, const unsigned long& itemID,
                        const CONFIGPACK_STRUCT::OPERATOR_TYPE& operatorType,
                        const unsigned int& destination);
    // The same for records in an array (count of them from items), at most perBlock records a
    // block (1: one block per record).
    template <typename T>
    int AddArrayItemInfo(const T* items, size_t count, const unsigned long& itemID,
                         const CONFIGPACK_STRUCT::OPERATOR_TYPE& operatorType,
                         const unsigned int& destination,
                         size_t perBlock = MAX_RECORDS_PER_BLOCK);

    // Serialises the pack into a new[] array (release it with ReleaseConfigData) and returns its
    // length. An empty pack (or one too large for an int length) returns 0 and leaves buffer
    // untouched.
    int GetBlockBuf(char*& buffer) const;
    virtual void ReleaseConfigData(char*& data) const;

    // Sum of the blocks' lengths: the serialised length without its 24-byte header.
    tuint32 GetBlockBufLen() const;
    int GetBlockInfo(int& totalLen, int& blockCount) const;

    // The list functions share the pack's buffers: the lists must not outlive the pack.
    int GetConfigDataList(std::list<_data_block_info>& out) const;
    void GetItemBlockInfoList(CONFIGPACK_DATA_ITEM_ID::data_item_id itemID,
                              std::list<_data_block_info>& out) const;
    void GetItemBlockInfoList(int itemID, std::list<_data_block_info>& out) const;
    int GetConfigInfo(const std::set<unsigned short>& ids, std::list<_data_block_info>& out) const;

    // Not supported here.
    virtual int GetConfigBlockByID(const CONFIGPACK_STRUCT::NCFG_ITEM_HEAD* pItemHead, int headNum,
                                   char** ppBuf, int* pBufLen);

    // Deep copy with the same blocks in the same order and the same attribute; the caller owns
    // it. An empty pack gives an empty pack.
    CConfigPack* GetSelfCopy() const;

    // Frees every block whose 64-bit item id equals one of the ids.
    bool ClearConfigInfo(const std::set<unsigned short>& ids);
    // Frees every block addressed to a node (destination not 0).
    bool ClearHasDestInfo();
    // Frees the pack's block with the same buffer and clears `block`. Returns false (and frees
    // nothing) when the buffer is not one of this pack's blocks.
    bool DeleteBlockInfo(_data_block_info& block);

private:
    typedef std::list<_data_block_info> BlockList;

    static CONFIGPACK_STRUCT::NCFG_ITEM_HEAD ReadHead(const char* p);
    static tuint32 IndexKey(const _data_block_info& block);
    // Copies head and payload into a new block and appends it.
    void AddBlockCopy(const CONFIGPACK_STRUCT::NCFG_ITEM_HEAD& head, const char* payload);
    // Adds count blocks from packed heads and their concatenated payloads (sizes checked).
    void AddBlocks(size_t count, const char* heads, const char* payloads);
    void AppendBlock(const _data_block_info& block);
    void ItemListCopy(tuint32 key, std::list<_data_block_info>& out) const;
    // Unlinks the block with buffer p from both lists and frees it.
    void RemoveBlock(const char* p);
    template <typename Pred>
    void RemoveBlocksIf(Pred pred);
    // Adds the count records from it on as blocks of at most perBlock records.
    template <typename T, typename Iter>
    int AddItemBlocks(Iter it, size_t count, const unsigned long& itemID,
                      const CONFIGPACK_STRUCT::OPERATOR_TYPE& operatorType,
                      const unsigned int& destination, size_t perBlock);

    BlockList m_ConfigDataList;
    std::map<tuint32, BlockList> m_ConfigDataMap;
    CONFIG_PACK_ATTRIB m_Attrib;
};

template <typename T>
int CConfigPack::AddListItemInfo(const std::list<T>& items, const unsigned long& itemID,
                                 const CONFIGPACK_STRUCT::OPERATOR_TYPE& operatorType,
                                 const unsigned int& destination)
{
    return AddItemBlocks<T>(items.begin(), items.size(), itemID, operatorType, destination,
                            MAX_RECORDS_PER_BLOCK);
}

template <typename T>
int CConfigPack::AddArrayItemInfo(const T* items, size_t count, const unsigned long& itemID,
                                  const CONFIGPACK_STRUCT::OPERATOR_TYPE& operatorType,
                                  const unsigned int& destination, size_t perBlock)
{
    return AddItemBlocks<T>(items, count, itemID, operatorType, destination, perBlock);
}

template <typename T, typename Iter>
int CConfigPack::AddItemBlocks(Iter it, size_t count, const unsigned long& itemID,
                               const CONFIGPACK_STRUCT::OPERATOR_TYPE& operatorType,
                               const unsigned int& destination, size_t perBlock)
{
    static_assert(std::is_trivially_copyable<T>::value, "records are copied as bytes");
    const size_t headLen = sizeof(CONFIGPACK_STRUCT::NCFG_ITEM_HEAD);
    // A block's length is an i32, so very large records get fewer per block.
    if (perBlock > (INT_MAX - headLen) / sizeof(T))
        perBlock = (INT_MAX - headLen) / sizeof(T);
    if (perBlock > static_cast<size_t>(MAX_RECORDS_PER_BLOCK))
        perBlock = MAX_RECORDS_PER_BLOCK;
    if (perBlock == 0)
        perBlock = 1;

    int blocks = 0;
    size_t left = count;
    while (left > 0) {
        const size_t num = left < perBlock ? left : perBlock;
        CONFIGPACK_STRUCT::NCFG_ITEM_HEAD head;
        std::memset(&head, 0, sizeof(head));
        head.itemID = itemID;
        head.num = static_cast<tuint16>(num);
        head.operatorType = static_cast<tuint16>(operatorType);
        head.subLen = sizeof(T);
        head.len = num * sizeof(T);
        head.destination = destination;

        _data_block_info block;
        block.dataLen = static_cast<tint32>(headLen + head.len);
        block.pData = new char[block.dataLen];
        std::memcpy(block.pData, &head, headLen);
        char* p = block.pData + headLen;
        for (size_t i = 0; i < num; ++i, ++it, p += sizeof(T))
            std::memcpy(p, &*it, sizeof(T));
        AddBlockInfo(static_cast<int>(itemID), block);
        ++blocks;
        left -= num;
    }
    return blocks;
}

// Cursor over the blocks of one item id of a pack, in insertion order. The blocks share the
// pack's buffers.
class CBlockInfoIterator
{
public:
    CBlockInfoIterator() : m_Iter(m_BlockInfoList.begin()) {}
    CBlockInfoIterator(const CConfigPack& pack, int itemID)
    {
        pack.GetItemBlockInfoList(itemID, m_BlockInfoList);
        m_Iter = m_BlockInfoList.begin();
    }
    // m_Iter points into the own list, so a copy would point into the wrong one.
    CBlockInfoIterator(const CBlockInfoIterator&) = delete;
    CBlockInfoIterator& operator=(const CBlockInfoIterator&) = delete;

    bool HasNext() const { return m_Iter != m_BlockInfoList.end(); }

    // The block under the cursor, then advances. Past the end: an empty block (null buffer,
    // length 0), which CExplainBlock reads as holding no records.
    CConfigPack::_data_block_info GetNext()
    {
        QV_ASSERT(m_Iter != m_BlockInfoList.end());
        if (m_Iter == m_BlockInfoList.end()) {
            CConfigPack::_data_block_info none = {nullptr, 0};
            return none;
        }
        return *m_Iter++;
    }

    std::list<CConfigPack::_data_block_info> m_BlockInfoList;
    std::list<CConfigPack::_data_block_info>::iterator m_Iter;
};

// Typed reader of one block's records. GetNext<T>() hands out the records in payload order
// and returns null once all are read, and for every record of a block that does not hold T
// records: the buffer is missing or shorter than its head, dataLen != 36 + len, subLen !=
// sizeof(T) or len != num * subLen. Callers loop `while (const T* r = reader.GetNext<T>())`;
// IsValid<T>() tells a refused block from an empty one. No record beyond the payload is ever
// returned.
class CExplainBlock
{
public:
    explicit CExplainBlock(const CConfigPack::_data_block_info& block)
        : m_usIndex(0), m_BlockInfo(block), m_bBlockValid(false)
    {
        const size_t headLen = sizeof(CONFIGPACK_STRUCT::NCFG_ITEM_HEAD);
        std::memset(&m_ItemHead, 0, headLen);
        if (block.pData == nullptr || block.dataLen < static_cast<tint32>(headLen))
            return;
        std::memcpy(&m_ItemHead, block.pData, headLen);
        m_bBlockValid = m_ItemHead.len == static_cast<tuint64>(block.dataLen) - headLen;
    }

    // A copy of the head; all zero for a block too short to hold one.
    const CONFIGPACK_STRUCT::NCFG_ITEM_HEAD& GetItemHead() const { return m_ItemHead; }

    template <typename ItemType>
    bool IsValid() const
    {
        return m_bBlockValid && m_ItemHead.subLen == sizeof(ItemType) &&
               m_ItemHead.len == static_cast<tuint64>(m_ItemHead.num) * sizeof(ItemType);
    }

    template <typename ItemType>
    const ItemType* GetNext()
    {
        // Record i sits at 36 + i * sizeof(T) of a new[] buffer: aligned for 4-byte packing.
        static_assert(alignof(ItemType) <= 4, "records are packed to 4 bytes");
        if (!IsValid<ItemType>() || m_usIndex >= m_ItemHead.num)
            return nullptr;
        const char* p = m_BlockInfo.pData + sizeof(CONFIGPACK_STRUCT::NCFG_ITEM_HEAD) +
                        static_cast<size_t>(m_usIndex) * sizeof(ItemType);
        ++m_usIndex;
        return reinterpret_cast<const ItemType*>(p);
    }

private:
    tuint16 m_usIndex;
    CConfigPack::_data_block_info m_BlockInfo;
    CONFIGPACK_STRUCT::NCFG_ITEM_HEAD m_ItemHead;
    bool m_bBlockValid;
};
