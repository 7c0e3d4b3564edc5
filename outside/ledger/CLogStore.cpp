/*
 * Keeps log records in two SQLite databases and reads them back by time range. Open creates the
 * files and tables and prepares four statements, which stay prepared until the store closes; a
 * null statement is how the add and query methods see that it is not open. Each of them takes
 * m_lock, binds its statement, steps it, then resets it and clears the bindings for the next
 * caller. The lock is needed because the connections are opened without SQLite's own mutex and the
 * statements are shared.
 */
#include "CLogStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <sqlite3.h>

namespace {

// This runs at each open, hence IF NOT EXISTS. With WAL, synchronous=NORMAL does not sync at each
// commit: a power cut can lose the newest records but does not damage the file. SQLite assigns id
// in insert order, which lets the query order records of equal time.
const char* const kSystemSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS log_record("
    " id INTEGER PRIMARY KEY, type INTEGER NOT NULL, time INTEGER NOT NULL,"
    " app_node_type INTEGER NOT NULL, node_id INTEGER NOT NULL, success INTEGER NOT NULL,"
    " user_id INTEGER NOT NULL, node_type INTEGER NOT NULL, user_name TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS log_record_time ON log_record(time);";

const char* const kAbnormalSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS abnormal_record("
    " id INTEGER PRIMARY KEY, time INTEGER NOT NULL, number INTEGER NOT NULL,"
    " source TEXT NOT NULL, module TEXT NOT NULL, message TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS abnormal_record_time ON abnormal_record(time);";

// The bound mask keeps the category bits only; the index in the low four bits never matches.
const char* const kQueryRecords =
    "SELECT type, time, app_node_type, node_id, success, user_id, node_type, user_name"
    " FROM log_record WHERE time BETWEEN ?1 AND ?2 AND (type & ?3) != 0"
    " AND (?4 = 0 OR user_id = ?4) ORDER BY time, id";

// The file is made owner-only before SQLite opens it; SQLite gives its WAL and shared-memory
// files the permissions of the database file.
sqlite3* OpenFile(const char* path, const char* schema)
{
    if (path == nullptr || *path == '\0')
        return nullptr;
    // The mode 0600 here counts only when the file is created; fchmod gives the same mode to a
    // file that already existed.
    int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    ::fchmod(fd, 0600);
    ::close(fd);
    sqlite3* db = nullptr;
    // SQLITE_OPEN_CREATE is not needed: the file exists by now, and SQLite takes an empty file as
    // an empty database.
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK
        || sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle, which has to be closed; null is accepted
        // too.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        return nullptr;
    return stmt;
}

void CopyText(char* dst, size_t size, const unsigned char* src)
{
    // At most size - 1 bytes are copied over zeros, so the last byte remains NUL: a 64-byte field
    // holds 63 bytes of text. NULL gives an empty field.
    std::memset(dst, 0, size);
    if (src != nullptr)
        std::strncpy(dst, reinterpret_cast<const char*>(src), size - 1);
}

// A fixed-size text field, up to its first NUL.
template <size_t N>
void BindText(sqlite3_stmt* stmt, int index, const char (&field)[N])
{
    // strnlen stops at N when the field holds no NUL, so the read stays inside the array.
    sqlite3_bind_text(stmt, index, field, static_cast<int>(strnlen(field, N)), SQLITE_TRANSIENT);
}

bool Step(sqlite3_stmt* stmt)
{
    int rc = sqlite3_step(stmt);
    // The reset is needed after success and failure alike, because the statement takes no new
    // binds until then; the step's result is kept in rc for the return.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

} // namespace

CLogStore& CLogStore::Instance()
{
    static CLogStore store;
    return store;
}

CLogStore::~CLogStore()
{
    CloseLocked();
}

bool CLogStore::Open(const char* systemLogPath, const char* abnormalLogPath,
                     unsigned int appNodeType)
{
    std::lock_guard<std::mutex> guard(m_lock);
    CloseLocked();
    m_system = OpenFile(systemLogPath, kSystemSchema);
    m_abnormal = OpenFile(abnormalLogPath, kAbnormalSchema);
    // Open is all or nothing: if either file fails, the statements are still null from
    // CloseLocked, and the check below closes the other file.
    if (m_system != nullptr && m_abnormal != nullptr) {
        m_insertRecord = Prepare(m_system,
            "INSERT INTO log_record(type, time, app_node_type, node_id, success, user_id,"
            " node_type, user_name) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        m_queryRecords = Prepare(m_system, kQueryRecords);
        m_insertAbnormal = Prepare(m_abnormal,
            "INSERT INTO abnormal_record(time, number, source, module, message)"
            " VALUES(?1, ?2, ?3, ?4, ?5)");
        m_queryAbnormal = Prepare(m_abnormal,
            "SELECT time, number, source, module, message FROM abnormal_record"
            " WHERE time BETWEEN ?1 AND ?2 ORDER BY time, id");
    }
    if (m_insertRecord == nullptr || m_queryRecords == nullptr || m_insertAbnormal == nullptr
        || m_queryAbnormal == nullptr) {
        CloseLocked();
        return false;
    }
    m_appNodeType = appNodeType;
    return true;
}

void CLogStore::Close()
{
    std::lock_guard<std::mutex> guard(m_lock);
    CloseLocked();
}

// Open and Close hold m_lock when they call this; the mutex is not recursive, so Open cannot use
// Close() instead. The destructor takes no lock, so no other thread may use the store by then.
void CLogStore::CloseLocked()
{
    for (sqlite3_stmt** stmt : {&m_insertRecord, &m_queryRecords, &m_insertAbnormal,
                                &m_queryAbnormal}) {
        // Statements go first: sqlite3_close refuses a connection that still has some. Both calls
        // accept null, so a half-opened store can be closed too.
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close(m_system);
    sqlite3_close(m_abnormal);
    m_system = nullptr;
    m_abnormal = nullptr;
}

unsigned int CLogStore::AppNodeType()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_appNodeType;
}

bool CLogStore::AddRecord(const ULMO_LOG_DEF::_alarm_log_info& r)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_insertRecord == nullptr)
        return false;
    sqlite3_stmt* s = m_insertRecord;
    // Unsigned 32-bit values are bound as 64-bit: 4294967295 stays positive, whereas
    // sqlite3_bind_int would store -1 and upset the time range and order.
    sqlite3_bind_int64(s, 1, r.dwType);
    sqlite3_bind_int64(s, 2, r.dwTime);
    sqlite3_bind_int64(s, 3, r.dwAppNodeType);
    sqlite3_bind_int64(s, 4, r.dwNodeID);
    sqlite3_bind_int(s, 5, r.bySuccess);
    sqlite3_bind_int64(s, 6, r.dwUserID);
    sqlite3_bind_int64(s, 7, r.dwNodeType);
    BindText(s, 8, r.szUserName);
    return Step(s);
}

bool CLogStore::AddAbnormal(const ULMO_LOG_DEF::_abnormal_log_info& r)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_insertAbnormal == nullptr)
        return false;
    sqlite3_stmt* s = m_insertAbnormal;
    sqlite3_bind_int64(s, 1, r.dwTime);
    sqlite3_bind_int64(s, 2, r.dwNumber);
    BindText(s, 3, r.szSource);
    BindText(s, 4, r.szModule);
    BindText(s, 5, r.szMessage);
    return Step(s);
}

bool CLogStore::Query(unsigned int typeMask, unsigned int start, unsigned int end,
                      unsigned int userID, std::list<ULMO_LOG_DEF::_alarm_log_info>& records)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_queryRecords == nullptr)
        return false;
    sqlite3_stmt* s = m_queryRecords;
    sqlite3_bind_int64(s, 1, start);
    sqlite3_bind_int64(s, 2, end);
    // With typeMask 0x35 the bound value is 0x30, so type 0x12 matches through 0x10, while 0x05
    // does not. A mask without category bits finds nothing.
    sqlite3_bind_int64(s, 3, typeMask & ~0xFu);
    sqlite3_bind_int64(s, 4, userID);
    int rc;
    // Rows are appended as they come; if a later step fails, the earlier ones stay in the list and
    // the result is false.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        ULMO_LOG_DEF::_alarm_log_info r;
        std::memset(&r, 0, sizeof(r));
        r.dwType = static_cast<tuint32>(sqlite3_column_int64(s, 0));
        r.dwTime = static_cast<tuint32>(sqlite3_column_int64(s, 1));
        r.dwAppNodeType = static_cast<tuint32>(sqlite3_column_int64(s, 2));
        r.dwNodeID = static_cast<tuint32>(sqlite3_column_int64(s, 3));
        r.bySuccess = static_cast<tuint8>(sqlite3_column_int(s, 4));
        r.dwUserID = static_cast<tuint32>(sqlite3_column_int64(s, 5));
        r.dwNodeType = static_cast<tuint32>(sqlite3_column_int64(s, 6));
        CopyText(r.szUserName, sizeof(r.szUserName), sqlite3_column_text(s, 7));
        records.push_back(r);
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
}

bool CLogStore::Query(unsigned int start, unsigned int end,
                      std::list<ULMO_LOG_DEF::_abnormal_log_info>& records)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_queryAbnormal == nullptr)
        return false;
    sqlite3_stmt* s = m_queryAbnormal;
    sqlite3_bind_int64(s, 1, start);
    sqlite3_bind_int64(s, 2, end);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        ULMO_LOG_DEF::_abnormal_log_info r;
        // The reserved fields have no column in the table, so this is what sets them to zero.
        std::memset(&r, 0, sizeof(r));
        r.dwTime = static_cast<tuint32>(sqlite3_column_int64(s, 0));
        r.dwNumber = static_cast<tuint32>(sqlite3_column_int64(s, 1));
        CopyText(r.szSource, sizeof(r.szSource), sqlite3_column_text(s, 2));
        CopyText(r.szModule, sizeof(r.szModule), sqlite3_column_text(s, 3));
        CopyText(r.szMessage, sizeof(r.szMessage), sqlite3_column_text(s, 4));
        records.push_back(r);
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
}
