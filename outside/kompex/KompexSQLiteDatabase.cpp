/*
 * Owns one SQLite connection through a single pointer, which is null exactly while no database is
 * open; Open, Close and the destructor all keep to that.
 */
#include "KompexSQLiteDatabase.h"

#include "KompexSQLiteException.h"

#include <sqlite3.h>

namespace Kompex
{

SQLiteDatabase::SQLiteDatabase() : m_pDatabaseHandle(nullptr) {}

SQLiteDatabase::~SQLiteDatabase()
{
    // Close() throws while a statement is still prepared, which a destructor must not do.
    if (m_pDatabaseHandle) {
        // v2 defers the close until the last statement is finalised, so nothing leaks.
        sqlite3_close_v2(m_pDatabaseHandle);
        m_pDatabaseHandle = nullptr;
    }
}

void SQLiteDatabase::Open(const std::string& path, int flags, const char* vfs)
{
    // If this throws, the new path is not touched and the old handle stays open.
    Close();
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &handle, flags, vfs);
    if (rc != SQLITE_OK) {
        // The text belongs to the handle, so it is copied before the handle is closed.
        const std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        if (handle)
            sqlite3_close(handle);
        KOMPEX_EXCEPT(message, rc);
    }
    sqlite3_extended_result_codes(handle, 1);
    m_pDatabaseHandle = handle;
}

void SQLiteDatabase::Close()
{
    if (!m_pDatabaseHandle)
        return;
    const int rc = sqlite3_close(m_pDatabaseHandle);
    if (rc != SQLITE_OK)
        KOMPEX_EXCEPT(sqlite3_errmsg(m_pDatabaseHandle), rc);
    m_pDatabaseHandle = nullptr;
}

void SQLiteDatabase::SetBusyTimeout(int ms)
{
    if (!m_pDatabaseHandle)
        KOMPEX_EXCEPT("no database is open", 0);
    sqlite3_busy_timeout(m_pDatabaseHandle, ms);
}

} // namespace Kompex
