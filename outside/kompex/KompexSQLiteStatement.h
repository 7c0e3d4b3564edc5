// A statement on a SQLiteDatabase. Values travel as bound parameters (1-based indexes, as
// sqlite3_bind_* counts them), never inside the SQL text. Every failing call throws
// SQLiteException with SQLite's message; the statement stays usable for FreeQuery.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace Kompex
{

class SQLiteDatabase;

class SQLiteStatement
{
public:
    // The database need not be open yet: the handle is taken at each prepare.
    explicit SQLiteStatement(SQLiteDatabase* database);
    // Finalises a query still prepared.
    ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    // Prepares, steps once and finalises the first statement of the text.
    void SqlStatement(const std::string& sql);
    // Prepares the first statement of the text (the rest is ignored); a query still prepared
    // is finalised first.
    void Prepare(const std::string& sql);
    bool IsPrepared() const { return m_pStatement != nullptr; }

    void BindInt(int index, int value);
    void BindInt64(int index, std::int64_t value);
    void BindString(int index, const std::string& value);
    void BindNull(int index);
    int GetParameterCount() const;

    // One step: true while a row is available, false at the end.
    bool Execute();
    // One step, then finalise.
    void ExecuteAndFree();
    // Rewinds the prepared statement; bound values stay.
    void Reset();

    // Steps through the whole result, rewinds it and returns the number of rows.
    int GetNumberOfRows();
    // One step: true while a row is available, false at the end of the result.
    bool FetchRow();

    // Columns of the current row, 0-based. NULL reads as 0 or the empty text.
    int GetColumnInt(int column) const;
    std::int64_t GetColumnInt64(int column) const;
    std::string GetColumnString(int column) const;
    // The same text without a copy: SQLite's own bytes, valid until the next step, Reset or
    // FreeQuery.
    std::string_view GetColumnText(int column) const;
    bool IsColumnNull(int column) const;
    int GetColumnCount() const;
    // Columns in the current row (0 when no row is available).
    int GetDataCount() const;

    // Runs a query of one value (COUNT, MAX, ...) and returns it as a floating number.
    double SqlAggregateFuncResult(const std::string& sql);

    // Finalises the prepared query, if any.
    void FreeQuery();

    sqlite3_stmt* GetStatementHandle() const { return m_pStatement; }

private:
    void CheckPrepared(const char* what) const;
    void CheckBind(int rc);
    void ThrowLast(int rc);

    SQLiteDatabase* m_pDatabase;
    sqlite3_stmt* m_pStatement;
};

} // namespace Kompex
