// The columns of one table, each named once. An entry gives the column's SQL name, its position
// in the rows of a "SELECT *", the bit of the row item's mask that chooses it for a WHERE or SET
// text (0: never chosen), whether a SET may assign it, and the item member that holds its value.
// The item's WHERE and SET texts, its INSERT and the reading of its rows
// are all made from this one list, so a column added to the list is read, written and compared
// everywhere at once. CTableBase builds the statements of a table class from it.
//
// A row item declares `static const CTableColumns<Item>& Columns();` and defines it once:
//
//     const CTableColumns<CMapInfoItem>& CMapInfoItem::Columns()
//     {
//         static const CTableColumns<CMapInfoItem> columns(
//             "T_MAP_INFO", MASK_ALL,
//             {NumberColumn<&CMapInfoItem::m_dwNodeID>("NODE_ID", 1, MASK_NODE_ID),
//              NumberColumn<&CMapInfoItem::m_dwVirtualID>("VIRTUAL_ID", 2, MASK_VIRTUAL_ID)});
//         return columns;
//     }
//
// The entries stand in the order of the item's WHERE and SET terms; the position says where
// the column lies in a row. Texts are read cut to their buffer size less one byte, as the
// records that carry them expect.
#pragma once

#include "CDebugLog.h"
#include "CFieldText.h"
#include "CSqlText.h"
#include "KompexSQLiteStatement.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <vector>

template <class Item>
struct CColumn
{
    const char* name;
    int position;    // 1-based
    tuint64 bit;     // 0: in no WHERE or SET text
    bool assignable; // may stand in a SET text
    void (*read)(Item& item, const Kompex::SQLiteStatement& row, int column);
    QVariant (*value)(const Item& item);
};

namespace ColumnDetail {

template <class Member>
struct MemberOf;
template <class Item, class Value>
struct MemberOf<Value Item::*>
{
    using ItemType = Item;
    using ValueType = Value;
};

template <auto Member>
using ItemOf = typename MemberOf<decltype(Member)>::ItemType;
template <auto Member>
using ValueOf = typename MemberOf<decltype(Member)>::ValueType;

template <auto Member>
void ReadNumber(ItemOf<Member>& item, const Kompex::SQLiteStatement& row, int column)
{
    item.*Member = static_cast<ValueOf<Member>>(row.GetColumnInt64(column));
}

template <auto Member>
QVariant NumberValue(const ItemOf<Member>& item)
{
    return CSqlText::Number(item.*Member);
}

// The text as a buffer of Bytes bytes receives it: cut to Bytes - 1 bytes, up to a zero.
template <size_t Bytes>
QString ReadText(const Kompex::SQLiteStatement& row, int column)
{
    char buffer[Bytes];
    const std::string_view text = row.GetColumnText(column);
    const size_t length = std::min(text.size(), Bytes - 1);
    if (length > 0)
        std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return CFieldText::Read(buffer);
}

template <auto Member, size_t Bytes>
void ReadTextMember(ItemOf<Member>& item, const Kompex::SQLiteStatement& row, int column)
{
    item.*Member = ReadText<Bytes>(row, column);
}

template <auto Member>
QVariant TextValue(const ItemOf<Member>& item)
{
    return CSqlText::Text(item.*Member);
}

} // namespace ColumnDetail

// A number column held in an unsigned member of the item.
template <auto Member>
CColumn<ColumnDetail::ItemOf<Member>> NumberColumn(const char* name, int position, tuint64 bit,
                                                   bool assignable = true)
{
    static_assert(std::is_integral<ColumnDetail::ValueOf<Member>>::value, "a number member");
    return {name, position, bit, assignable, &ColumnDetail::ReadNumber<Member>,
            &ColumnDetail::NumberValue<Member>};
}

// A text column held in a QString member, read cut to a buffer of Bytes bytes.
template <auto Member, size_t Bytes>
CColumn<ColumnDetail::ItemOf<Member>> TextColumn(const char* name, int position, tuint64 bit,
                                                 bool assignable = true)
{
    static_assert(std::is_same<ColumnDetail::ValueOf<Member>, QString>::value, "a text member");
    return {name, position, bit, assignable, &ColumnDetail::ReadTextMember<Member, Bytes>,
            &ColumnDetail::TextValue<Member>};
}

template <class Item>
class CTableColumns
{
public:
    // allMask: the mask that stands for every column with a bit, whatever bits it holds.
    // emptySetMessage and source: the abnormal-log line of a change with mask 0.
    CTableColumns(const char* table, tuint64 allMask, std::initializer_list<CColumn<Item>> columns,
                  const char* emptySetMessage = "修改记录内容不能为空!",
                  const char* source = "Database/TableItem")
        : m_szTable(table), m_ullAllMask(allMask), m_Columns(columns),
          m_szEmptySetMessage(emptySetMessage), m_szSource(source)
    {
    }

    const char* Table() const { return m_szTable; }
    const std::vector<CColumn<Item>>& Columns() const { return m_Columns; }

    // Empty for mask 0; otherwise " WHERE " and "NAME=?" of each chosen column, joined by
    // " AND " (a bare " WHERE " when the mask chooses none).
    CSqlText Where(const Item& item, tuint64 mask) const
    {
        if (mask == 0)
            return CSqlText();
        return Terms(" WHERE ", " AND ", item, mask, false);
    }

    // Empty (and logged) for mask 0; otherwise " SET " and "NAME=?" of each chosen column that
    // may be assigned, joined by ", " (a bare " SET " when the mask chooses none).
    CSqlText Set(const Item& item, tuint64 mask) const
    {
        if (mask == 0) {
            const QByteArray text = QByteArray(m_szEmptySetMessage) + '\n';
            CDebugLog::AbnormalLog(text.constData(), m_szSource, __LINE__);
            return CSqlText();
        }
        return Terms(" SET ", ", ", item, mask, true);
    }

    // One row of every listed column into the table (the item's own table when null; another
    // table of the same columns is named already quoted where it needs quotes).
    CSqlText Insert(const Item& item, const QString& table = QString()) const
    {
        QStringList names;
        QStringList marks;
        std::vector<QVariant> values;
        for (const CColumn<Item>& column : m_Columns) {
            names << QString::fromLatin1(column.name);
            marks << QStringLiteral("?");
            values.push_back(column.value(item));
        }
        CSqlText sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(TableName(table), names.join(QStringLiteral(", ")),
                              marks.join(QStringLiteral(", "))));
        sql.AppendValues(values);
        return sql;
    }

    // "<verb><table>" (the item's own table when null), for a WHERE or SET text to follow.
    CSqlText Head(const char* verb, const QString& table = QString()) const
    {
        return CSqlText(QString::fromLatin1(verb) + TableName(table) + QLatin1Char(' '));
    }

    // The columns of the current result row into the item (those the row holds).
    void Read(Item& item, const Kompex::SQLiteStatement& row) const
    {
        const int count = row.GetDataCount();
        for (const CColumn<Item>& column : m_Columns)
            if (column.position >= 1 && column.position <= count)
                column.read(item, row, column.position - 1);
    }

private:
    QString TableName(const QString& table) const
    {
        return table.isNull() ? QString::fromLatin1(m_szTable) : table;
    }

    CSqlText Terms(const char* head, const char* separator, const Item& item, tuint64 mask,
                   bool assigning) const
    {
        const bool all = mask == m_ullAllMask;
        QStringList terms;
        std::vector<QVariant> values;
        for (const CColumn<Item>& column : m_Columns) {
            if (column.bit == 0 || (assigning && !column.assignable))
                continue;
            if (!all && (mask & column.bit) == 0)
                continue;
            terms << QString::fromLatin1(column.name) + QStringLiteral("=?");
            values.push_back(column.value(item));
        }
        CSqlText sql(QString::fromLatin1(head) + terms.join(QString::fromLatin1(separator)));
        sql.AppendValues(values);
        return sql;
    }

    const char* m_szTable;
    tuint64 m_ullAllMask;
    std::vector<CColumn<Item>> m_Columns;
    const char* m_szEmptySetMessage;
    const char* m_szSource;
};
