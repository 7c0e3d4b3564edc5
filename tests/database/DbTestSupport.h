// Shared fixture of the database tests: a private copy of the built SystemDb.db3 in a
// temporary directory (which also holds the node id counter), the sqlite3 shell for checks
// from outside, and small builders of configuration packs.
#pragma once

#include "CConfigPack.h"
#include "CSQLiteConnect.h"
#include "DatabaseRecords.h"
#include "NodeConfigStruct.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

class DbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Output of the sqlite3 shell run on the test database (list mode, "|" between columns).
    std::string Shell(const std::string& sql) const;
    // The rows of a query, one string per row.
    std::vector<std::string> Rows(const std::string& sql) const;
    std::string One(const std::string& sql) const;
    long Count(const std::string& table) const;

    std::string m_strDir;
    std::string m_strDbPath;
    CSQLiteConnect m_Connect;
};

// Captures what the code prints to standard output (the abnormal log) while it lives.
class CLogCapture
{
public:
    CLogCapture();
    ~CLogCapture();
    // The text so far; ends the capture.
    const std::string& Text();
    int Occurrences(const std::string& needle);

private:
    bool m_bActive;
    std::string m_strText;
};

// A record of type T filled with zeros.
template <class T>
T Zeroed()
{
    T record;
    std::memset(&record, 0, sizeof(record));
    return record;
}

template <class T>
void AddBlock(CConfigPack& pack, tuint32 itemId, CONFIGPACK_STRUCT::OPERATOR_TYPE op,
              const std::list<T>& records, unsigned int destination = 0)
{
    pack.AddListItemInfo(records, itemId, op, destination);
}

// A block built by hand from a head and raw payload bytes (len = the payload's size), for
// blocks whose element size does not fit their item's record.
void AddRawBlock(CConfigPack& pack, tuint32 itemId, tuint16 op, tuint16 num, tuint64 subLen,
                 const std::string& payload);

// One block of a pack as (item id, count, operation, element size, destination).
struct BlockShape
{
    tuint32 itemId;
    tuint16 num;
    tuint16 op;
    tuint64 subLen;
    tuint64 destination;
    bool operator==(const BlockShape& o) const
    {
        return itemId == o.itemId && num == o.num && op == o.op && subLen == o.subLen &&
               destination == o.destination;
    }
};
std::ostream& operator<<(std::ostream& out, const BlockShape& shape);
std::vector<BlockShape> Shapes(const CConfigPack& pack);

// Every record of every block of one item id, in pack order.
template <class T>
std::vector<T> Records(const CConfigPack& pack, tuint32 itemId)
{
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetItemBlockInfoList(static_cast<int>(itemId), blocks);
    std::vector<T> out;
    for (const CConfigPack::_data_block_info& block : blocks) {
        CExplainBlock reader(block);
        while (const T* record = reader.GetNext<T>())
            out.push_back(*record);
    }
    return out;
}

inline void SetField(char* field, size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size() < size - 1 ? text.size() : size - 1);
}
#define SET_TEXT(field, text) SetField((field), sizeof(field), (text))
