// Builds the add blocks of one item id (no destination, at most 65,535 records each) from
// records that arrive one by one. The first 64 KiB of records are kept aside; a longer list is
// written straight into block buffers of a full block's capacity, taken one at a time as the
// records come, so that it is written once into memory it keeps and never counted first. The
// last block's buffer keeps its unused tail, whose fresh pages are never touched. The result is
// the same as AddListItemInfo of the same records in the same order.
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
    explicit CPackBlockBuilder(unsigned long itemID) : m_ulItemID(itemID), m_Used(0) {}
    ~CPackBlockBuilder() { FreeBlocks(); }
    CPackBlockBuilder(const CPackBlockBuilder&) = delete;
    CPackBlockBuilder& operator=(const CPackBlockBuilder&) = delete;

    void Add(const Record& record)
    {
        if (m_Blocks.empty()) {
            m_Extra.push_back(record);
            if (m_Extra.size() > KEPT_ASIDE) {
                for (const Record& kept : m_Extra)
                    Place(kept);
                m_Extra.clear();
                m_Extra.shrink_to_fit();
            }
            return;
        }
        Place(record);
    }

    // Hands the blocks to the pack (nothing for no records); the builder is empty afterwards.
    void AddTo(CConfigPack& pack)
    {
        if (!m_Blocks.empty()) {
            size_t left = m_Used;
            for (char* data : m_Blocks) {
                const size_t num = left < PER_BLOCK ? left : PER_BLOCK;
                left -= num;
                CONFIGPACK_STRUCT::NCFG_ITEM_HEAD head;
                std::memset(&head, 0, sizeof(head));
                head.itemID = m_ulItemID;
                head.num = static_cast<tuint16>(num);
                head.operatorType = static_cast<tuint16>(CONFIGPACK_STRUCT::OPERATOR_ADD);
                head.subLen = sizeof(Record);
                head.len = num * sizeof(Record);
                head.destination = 0;
                std::memcpy(data, &head, HEAD_LEN);
                const CConfigPack::_data_block_info info = {
                    data, static_cast<tint32>(HEAD_LEN + head.len)};
                pack.AddBlockInfo(static_cast<int>(m_ulItemID), info);
            }
            m_Blocks.clear(); // the pack owns the buffers now
        } else if (!m_Extra.empty()) {
            pack.AddArrayItemInfo(m_Extra.data(), m_Extra.size(), m_ulItemID,
                                  CONFIGPACK_STRUCT::OPERATOR_ADD, 0);
        }
        m_Extra.clear();
        m_Used = 0;
    }

private:
    static const size_t HEAD_LEN = sizeof(CONFIGPACK_STRUCT::NCFG_ITEM_HEAD);
    static const size_t PER_BLOCK = CConfigPack::MAX_RECORDS_PER_BLOCK;
    static const size_t KEPT_ASIDE = sizeof(Record) < 65536 ? 65536 / sizeof(Record) : 1;

    // Writes the record after the last one, taking a new block when the last is full.
    void Place(const Record& record)
    {
        if (m_Used == m_Blocks.size() * PER_BLOCK)
            m_Blocks.push_back(new char[HEAD_LEN + PER_BLOCK * sizeof(Record)]);
        std::memcpy(m_Blocks.back() + HEAD_LEN + (m_Used % PER_BLOCK) * sizeof(Record), &record,
                    sizeof(Record));
        ++m_Used;
    }

    void FreeBlocks()
    {
        for (char* data : m_Blocks)
            delete[] data;
        m_Blocks.clear();
    }

    unsigned long m_ulItemID;
    std::vector<char*> m_Blocks;
    size_t m_Used;
    std::vector<Record> m_Extra;
};
