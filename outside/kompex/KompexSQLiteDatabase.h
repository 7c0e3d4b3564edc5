// One SQLite database handle. Open and Close throw SQLiteException on failure; a database
// object is used by one thread at a time (callers serialise).
#pragma once

#include <string>

struct sqlite3;

namespace Kompex
{

class SQLiteDatabase
{
public:
    SQLiteDatabase();
    // Closes a database still held; a failing close is not reported here.
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    // Closes a database still held, then opens `path` (UTF-8) with sqlite3_open_v2's flags
    // and VFS (null = default). On failure nothing stays open.
    void Open(const std::string& path, int flags, const char* vfs);
    // Closes the database. Throws (and keeps the database open) while a statement on it is
    // still prepared. Without a database it does nothing.
    void Close();

    bool IsDatabaseOpen() const { return m_pDatabaseHandle != nullptr; }
    sqlite3* GetDatabaseHandle() const { return m_pDatabaseHandle; }

    // Milliseconds a statement waits for a lock held by another connection.
    void SetBusyTimeout(int ms);

private:
    sqlite3* m_pDatabaseHandle;
};

} // namespace Kompex
