// Base of every table class: runs statements on the table's own statement object inside an
// open section of the connection (opening the file itself when no section is open), binds
// the values of a CSqlText, reports every failure once (DumpComError) and notes it on the
// connection. No exception leaves this class.
#pragma once

#include "CSQLiteConnect.h"
#include "CSqlText.h"
#include "CTableColumns.h"
#include "KompexSQLiteException.h"
#include "KompexSQLiteStatement.h"

#include <QString>

#include <list>

class CTableBase
{
public:
    explicit CTableBase(CSQLiteConnect& connect);
    virtual ~CTableBase();
    CTableBase(const CTableBase&) = delete;
    CTableBase& operator=(const CTableBase&) = delete;

    // Runs the first statement of the text once with its values: 1 when it ran, 0 otherwise.
    signed char ExecuteSQL(const CSqlText& sql);
    signed char ExecuteSQL(const QString& sql) { return ExecuteSQL(CSqlText(sql)); }
    // Runs each statement in order inside one section; a failing one is reported and the
    // next still runs. Returns how many ran.
    long ExecuteSQL(const std::list<QString>& sqls);
    // Rows of a table (its name is quoted as an identifier); 0 when the query fails.
    long GetTableRecordCount(const QString& table);
    // The first column of the first row of a one-value query; -1 when it fails.
    tint64 QueryOneValue(const CSqlText& sql);
    // How many rows a select yields, for sizing what receives them; -1 when it cannot be
    // counted. Not reported: the select itself reports its failure when it runs. May be
    // called while ReadRows hands over the rows of the same select.
    tint64 CountRows(const CSqlText& select);

    // Reads every result row of sql into rows through a Binding object converted to Item.
    // True when rows were read (also when a failure stopped the reading after some rows).
    template <class Binding, class Item>
    signed char ExecuteSelectSQL(const CSqlText& sql, std::list<Item>& rows);
    // Reads each result row of sql into one Binding object (Read(statement)) and hands it to
    // each(const Binding&) before the next row is read. Returns how many rows were handed over
    // (those before a failure, which is reported).
    template <class Binding, class Each>
    int ReadRows(const CSqlText& sql, Each each);

    // The statements of a row item's table (Item::Columns()); `table` names another table of
    // the same columns.
    template <class Item>
    static CSqlText SelectOf(const Item& filter, const QString& table = QString())
    {
        return Item::Columns().Head("SELECT * FROM ", table) + filter.GetMaskConditonString();
    }

protected:
    template <class Binding, class Item>
    int QueryRows(const CSqlText& sql, std::list<Item>& rows)
    {
        ExecuteSelectSQL<Binding, Item>(sql, rows);
        return static_cast<int>(rows.size());
    }

    template <class Item>
    bool DeleteRows(const Item& filter, const QString& table = QString())
    {
        return ExecuteSQL(Item::Columns().Head("DELETE FROM ", table) +
                          filter.GetMaskConditonString()) != 0;
    }

    // SET text from the row's mask, then the mask becomes keyMask and gives the WHERE text.
    template <class Item, class Mask>
    bool ModifyByKey(Item& row, Mask& mask, Mask keyMask, const QString& table = QString())
    {
        const CSqlText set = row.GetMaskUpdateString();
        mask = keyMask;
        const CSqlText where = row.GetMaskConditonString();
        if (set.IsEmpty())
            return false;
        return ExecuteSQL(Item::Columns().Head("UPDATE ", table) + set + where) != 0;
    }

    template <class Item>
    bool ModifyWhere(const Item& key, const Item& values, const QString& table = QString())
    {
        const CSqlText set = values.GetMaskUpdateString();
        if (set.IsEmpty())
            return false;
        return ExecuteSQL(Item::Columns().Head("UPDATE ", table) + set +
                          key.GetMaskConditonString()) != 0;
    }

    // One INSERT of every column of the row.
    template <class Item>
    bool InsertRow(const Item& row, const QString& table = QString())
    {
        return ExecuteSQL(Item::Columns().Insert(row, table)) != 0;
    }

    // Takes each row off the front of the list and adds it; the results are dropped.
    template <class Item, class AddOne>
    static bool AddEach(std::list<Item>& rows, AddOne addOne)
    {
        while (!rows.empty()) {
            Item row = rows.front();
            rows.pop_front();
            addOne(row);
        }
        return true;
    }

    CSQLiteConnect& m_Connect;
    Kompex::SQLiteStatement* m_pStatement;

private:
    // Prepares the text and binds its values (on the table's statement); throws on failure.
    void PrepareBound(const CSqlText& sql);
    static void PrepareBound(Kompex::SQLiteStatement& statement, const CSqlText& sql);
    void ReportFailure(const Kompex::SQLiteException& e, const QString& sql, int line);
};

template <class Binding, class Item>
signed char CTableBase::ExecuteSelectSQL(const CSqlText& sql, std::list<Item>& rows)
{
    rows.clear();
    ReadRows<Binding>(sql, [&rows](const Binding& binding) {
        rows.push_back(static_cast<Item>(binding));
    });
    return rows.empty() ? 0 : 1;
}

template <class Binding, class Each>
int CTableBase::ReadRows(const CSqlText& sql, Each each)
{
    signed char flag = 0;
    if (!m_Connect.OpenConnect(flag))
        return 0;
    int count = 0;
    try {
        PrepareBound(sql);
        Binding binding{};
        while (m_pStatement->FetchRow()) {
            binding.Read(*m_pStatement);
            each(static_cast<const Binding&>(binding));
            ++count;
        }
    } catch (const Kompex::SQLiteException& e) {
        ReportFailure(e, sql.GetText(), __LINE__);
    }
    m_pStatement->FreeQuery();
    m_Connect.CloseConnect(flag);
    return count;
}
