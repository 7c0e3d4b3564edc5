// Builds the add blocks of one item id (no destination, at most 65,535 records each) from
// records that arrive one by one, writing each record straight into its block's buffer when
// the number of records is known beforehand. The result is the same as AddListItemInfo of the
// same records in the same order; a wrong or unknown count only costs a copy.
#pragma once

#include "CConfigPack.h"

#include <cstring>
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
    // expected: how many records will come (a negative number: not known).
    CPackBlockBuilder(unsigned long itemID, tint64 expected)
        : m_ulItemID(itemID), m_Capacity(0), m_Used(0)
    {
        for (tint64 left = expected; left > 0;) {
            const size_t num = left < static_cast<tint64>(PER_BLOCK) ? static_cast<size_t>(left)
                                                                     : PER_BLOCK;
            m_Blocks.push_back(Block{new char[HEAD_LEN + num * sizeof(Record)], num});
            m_Capacity += num;
            left -= static_cast<tint64>(num);
        }
    }
    ~CPackBlockBuilder()
    {
        for (const Block& block : m_Blocks)
            delete[] block.pData;
    }
    CPackBlockBuilder(const CPackBlockBuilder&) = delete;
    CPackBlockBuilder& operator=(const CPackBlockBuilder&) = delete;

    void Add(const Record& record)
    {
        if (m_Used < m_Capacity) {
            const Block& block = m_Blocks[m_Used / PER_BLOCK];
            std::memcpy(block.pData + HEAD_LEN + (m_Used % PER_BLOCK) * sizeof(Record), &record,
                        sizeof(Record));
            ++m_Used;
        } else {
            m_Extra.push_back(record);
        }
    }

    // Hands the blocks to the pack (nothing for no records); the builder is empty afterwards.
    void AddTo(CConfigPack& pack)
    {
        if (m_Used == m_Capacity && m_Extra.empty()) {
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
            // The count was wrong or unknown: the records in their order, then the blocks.
            std::vector<Record> records(m_Used);
            for (size_t i = 0; i < m_Used; ++i)
                std::memcpy(&records[i],
                            m_Blocks[i / PER_BLOCK].pData + HEAD_LEN +
                                (i % PER_BLOCK) * sizeof(Record),
                            sizeof(Record));
            records.insert(records.end(), m_Extra.begin(), m_Extra.end());
            pack.AddArrayItemInfo(records.data(), records.size(), m_ulItemID,
                                  CONFIGPACK_STRUCT::OPERATOR_ADD, 0);
        }
        for (const Block& block : m_Blocks)
            delete[] block.pData;
        m_Blocks.clear();
        m_Extra.clear();
        m_Capacity = 0;
        m_Used = 0;
    }

private:
    static const size_t HEAD_LEN = sizeof(CONFIGPACK_STRUCT::NCFG_ITEM_HEAD);
    static const size_t PER_BLOCK = CConfigPack::MAX_RECORDS_PER_BLOCK;

    struct Block
    {
        char* pData;
        size_t num;
    };

    unsigned long m_ulItemID;
    std::vector<Block> m_Blocks;
    size_t m_Capacity;
    size_t m_Used;
    std::vector<Record> m_Extra;
};
