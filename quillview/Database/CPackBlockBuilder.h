// Builds the add blocks of one item id (no destination, at most 65,535 records each) from
// records that arrive one by one. The first 64 KiB of records are kept aside; only a longer
// list asks for its count, and its records then go straight into exactly sized block buffers,
// so that a large list is written once into memory it keeps. The result is the same as
// AddListItemInfo of the same records in the same order; a wrong or unknown count only costs
// a copy.
#pragma once

#include "CConfigPack.h"

#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

template <class Record>
class CPackBlockBuilder
{
    static_assert(std::is_trivially_copyable<Record>::value, "records are copied as bytes");
    static_assert(sizeof(CONFIGPACK_STRUCT::NCFG_ITEM_HEAD) +
                          CConfigPack::MAX_RECORDS_PER_BLOCK * sizeof(Record) <=
                      0x7FFFFFFF,
                  "a full block's length fits its i32");

public:
    // count: how many records will come in all (a negative number: not known); asked at most
    // once, and only when more records come than are kept aside.
    CPackBlockBuilder(unsigned long itemID, std::function<tint64()> count)
        : m_ulItemID(itemID), m_Count(std::move(count)), m_bCounted(false), m_Capacity(0),
          m_Used(0)
    {
    }
    ~CPackBlockBuilder() { FreeBlocks(); }
    CPackBlockBuilder(const CPackBlockBuilder&) = delete;
    CPackBlockBuilder& operator=(const CPackBlockBuilder&) = delete;

    void Add(const Record& record)
    {
        if (m_Used < m_Capacity) {
            Place(record);
            return;
        }
        m_Extra.push_back(record);
        if (!m_bCounted && m_Extra.size() > KEPT_ASIDE) {
            m_bCounted = true;
            Allocate(m_Count ? m_Count() : -1);
        }
    }

    // Hands the blocks to the pack (nothing for no records); the builder is empty afterwards.
    void AddTo(CConfigPack& pack)
    {
        if (m_Capacity > 0 && m_Used == m_Capacity && m_Extra.empty()) {
            for (const Block& block : m_Blocks) {
                CONFIGPACK_STRUCT::NCFG_ITEM_HEAD head;
                std::memset(&head, 0, sizeof(head));
                head.itemID = m_ulItemID;
                head.num = static_cast<tuint16>(block.num);
                head.operatorType = static_cast<tuint16>(CONFIGPACK_STRUCT::OPERATOR_ADD);
                head.subLen = sizeof(Record);
                head.len = block.num * sizeof(Record);
                head.destination = 0;
                std::memcpy(block.pData, &head, HEAD_LEN);
                const CConfigPack::_data_block_info info = {
                    block.pData, static_cast<tint32>(HEAD_LEN + head.len)};
                pack.AddBlockInfo(static_cast<int>(m_ulItemID), info);
            }
            m_Blocks.clear(); // the pack owns the buffers now
        } else {
            // Kept aside, or the count was wrong or unknown: the records in their order.
            std::vector<Record> records(m_Used);
            for (size_t i = 0; i < m_Used; ++i)
                std::memcpy(&records[i], At(i), sizeof(Record));
            records.insert(records.end(), m_Extra.begin(), m_Extra.end());
            pack.AddArrayItemInfo(records.data(), records.size(), m_ulItemID,
                                  CONFIGPACK_STRUCT::OPERATOR_ADD, 0);
        }
        FreeBlocks();
        m_Extra.clear();
        m_Capacity = 0;
        m_Used = 0;
    }

private:
    static const size_t HEAD_LEN = sizeof(CONFIGPACK_STRUCT::NCFG_ITEM_HEAD);
    static const size_t PER_BLOCK = CConfigPack::MAX_RECORDS_PER_BLOCK;
    static const size_t KEPT_ASIDE = sizeof(Record) < 65536 ? 65536 / sizeof(Record) : 1;

    struct Block
    {
        char* pData;
        size_t num;
    };

    char* At(size_t index) const
    {
        return m_Blocks[index / PER_BLOCK].pData + HEAD_LEN + (index % PER_BLOCK) * sizeof(Record);
    }

    void Place(const Record& record)
    {
        std::memcpy(At(m_Used), &record, sizeof(Record));
        ++m_Used;
    }

    // Buffers for expected records, which take over those kept aside; none when fewer are
    // expected than have already come.
    void Allocate(tint64 expected)
    {
        if (expected < static_cast<tint64>(m_Extra.size()))
            return;
        for (tint64 left = expected; left > 0;) {
            const size_t num = left < static_cast<tint64>(PER_BLOCK) ? static_cast<size_t>(left)
                                                                     : PER_BLOCK;
            m_Blocks.push_back(Block{new char[HEAD_LEN + num * sizeof(Record)], num});
            m_Capacity += num;
            left -= static_cast<tint64>(num);
        }
        for (const Record& record : m_Extra)
            Place(record);
        m_Extra.clear();
        m_Extra.shrink_to_fit();
    }

    void FreeBlocks()
    {
        for (const Block& block : m_Blocks)
            delete[] block.pData;
        m_Blocks.clear();
    }

    unsigned long m_ulItemID;
    std::function<tint64()> m_Count;
    bool m_bCounted;
    std::vector<Block> m_Blocks;
    size_t m_Capacity;
    size_t m_Used;
    std::vector<Record> m_Extra;
};
