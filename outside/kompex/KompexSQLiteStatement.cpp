/*
 * Runs SQL through one prepared statement at a time, held in m_pStatement and null when there is
 * none. The path is Prepare, then the binds, then Execute or FetchRow for each row with the column
 * getters in between, and FreeQuery at the end. A failing prepare, bind or step becomes an
 * exception through ThrowLast. The statement must be freed before the database's Close(), which
 * otherwise throws.
 */
#include "KompexSQLiteStatement.h"

#include "KompexSQLiteDatabase.h"
#include "KompexSQLiteException.h"

#include <sqlite3.h>

namespace Kompex
{

SQLiteStatement::SQLiteStatement(SQLiteDatabase* database)
    : m_pDatabase(database), m_pStatement(nullptr)
{
}

SQLiteStatement::~SQLiteStatement()
{
    FreeQuery();
}

void SQLiteStatement::ThrowLast(int rc)
{
    // sqlite3_errmsg describes the latest call on the connection, so no other call that touches
    // the connection may come between the failure and this.
    sqlite3* db = m_pDatabase ? m_pDatabase->GetDatabaseHandle() : nullptr;
    KOMPEX_EXCEPT(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
}

void SQLiteStatement::CheckPrepared(const char* what) const
{
    if (!m_pStatement)
        KOMPEX_EXCEPT(std::string(what) + ": no statement is prepared", 0);
}

void SQLiteStatement::CheckBind(int rc)
{
    if (rc != SQLITE_OK)
        ThrowLast(rc);
}

void SQLiteStatement::Prepare(const std::string& sql)
{
    FreeQuery();
    if (!m_pDatabase || !m_pDatabase->IsDatabaseOpen())
        KOMPEX_EXCEPT("no database is open", SQLITE_MISUSE);
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(m_pDatabase->GetDatabaseHandle(), sql.c_str(),
                                      static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        // stmt is null after a failed prepare and finalising null does nothing, so the error text
        // is still there for ThrowLast.
        sqlite3_finalize(stmt);
        ThrowLast(rc);
    }
    // Empty text or a lone comment prepares without an error but yields no statement.
    if (!stmt)
        KOMPEX_EXCEPT("the text holds no statement", SQLITE_MISUSE);
    m_pStatement = stmt;
}

void SQLiteStatement::SqlStatement(const std::string& sql)
{
    Prepare(sql);
    ExecuteAndFree();
}

void SQLiteStatement::BindInt(int index, int value)
{
    CheckPrepared("BindInt");
    CheckBind(sqlite3_bind_int(m_pStatement, index, value));
}

void SQLiteStatement::BindInt64(int index, std::int64_t value)
{
    CheckPrepared("BindInt64");
    CheckBind(sqlite3_bind_int64(m_pStatement, index, static_cast<sqlite3_int64>(value)));
}

void SQLiteStatement::BindString(int index, const std::string& value)
{
    CheckPrepared("BindString");
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so value may go away before the step. The
    // explicit length keeps embedded NULs.
    CheckBind(sqlite3_bind_text(m_pStatement, index, value.data(), static_cast<int>(value.size()),
                                SQLITE_TRANSIENT));
}

void SQLiteStatement::BindNull(int index)
{
    CheckPrepared("BindNull");
    CheckBind(sqlite3_bind_null(m_pStatement, index));
}

int SQLiteStatement::GetParameterCount() const
{
    return m_pStatement ? sqlite3_bind_parameter_count(m_pStatement) : 0;
}

bool SQLiteStatement::Execute()
{
    CheckPrepared("Execute");
    const int rc = sqlite3_step(m_pStatement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    ThrowLast(rc);
    return false;
}

void SQLiteStatement::ExecuteAndFree()
{
    try {
        Execute();
    } catch (...) {
        // The exception already holds its own copy of the message, so finalising here does not
        // disturb it.
        FreeQuery();
        throw;
    }
    FreeQuery();
}

void SQLiteStatement::Reset()
{
    CheckPrepared("Reset");
    // The return value only repeats the error of the last step, which Execute has already thrown.
    sqlite3_reset(m_pStatement);
}

int SQLiteStatement::GetNumberOfRows()
{
    CheckPrepared("GetNumberOfRows");
    int rows = 0;
    // Counting starts at the current position: after two FetchRow calls on a five-row result it
    // gives 3.
    while (Execute())
        ++rows;
    sqlite3_reset(m_pStatement);
    return rows;
}

bool SQLiteStatement::FetchRow()
{
    return Execute();
}

int SQLiteStatement::GetColumnInt(int column) const
{
    CheckPrepared("GetColumnInt");
    return sqlite3_column_int(m_pStatement, column);
}

std::int64_t SQLiteStatement::GetColumnInt64(int column) const
{
    CheckPrepared("GetColumnInt64");
    return sqlite3_column_int64(m_pStatement, column);
}

std::string SQLiteStatement::GetColumnString(int column) const
{
    CheckPrepared("GetColumnString");
    return std::string(GetColumnText(column));
}

std::string_view SQLiteStatement::GetColumnText(int column) const
{
    CheckPrepared("GetColumnText");
    // The text is fetched before its length: sqlite3_column_text may convert the value, and
    // sqlite3_column_bytes then counts the converted UTF-8 bytes.
    const unsigned char* text = sqlite3_column_text(m_pStatement, column);
    if (!text)
        return std::string_view();
    return std::string_view(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_column_bytes(m_pStatement, column)));
}

bool SQLiteStatement::IsColumnNull(int column) const
{
    CheckPrepared("IsColumnNull");
    return sqlite3_column_type(m_pStatement, column) == SQLITE_NULL;
}

int SQLiteStatement::GetColumnCount() const
{
    return m_pStatement ? sqlite3_column_count(m_pStatement) : 0;
}

int SQLiteStatement::GetDataCount() const
{
    return m_pStatement ? sqlite3_data_count(m_pStatement) : 0;
}

double SQLiteStatement::SqlAggregateFuncResult(const std::string& sql)
{
    Prepare(sql);
    double value = 0.0;
    try {
        // No row leaves 0.0, and a NULL, such as MAX over an empty table, also reads as 0.0.
        if (Execute())
            value = sqlite3_column_double(m_pStatement, 0);
    } catch (...) {
        FreeQuery();
        throw;
    }
    FreeQuery();
    return value;
}

void SQLiteStatement::FreeQuery()
{
    if (m_pStatement) {
        sqlite3_finalize(m_pStatement);
        m_pStatement = nullptr;
    }
}

} // namespace Kompex
