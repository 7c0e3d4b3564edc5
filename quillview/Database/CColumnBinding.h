// Receives one result row of a table by column position into a fresh row item, through the
// item's column list (CTableColumns). The table classes read their rows with it.
#pragma once

#include "CTableColumns.h"
#include "KompexSQLiteStatement.h"

template <class Item>
class CColumnBinding
{
public:
    void Read(const Kompex::SQLiteStatement& row)
    {
        m_Item = Item();
        Item::Columns().Read(m_Item, row);
    }
    operator Item() const { return m_Item; }

private:
    Item m_Item;
};
