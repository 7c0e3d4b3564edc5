// The two SQLite files behind libLedger, behind one mutex: SQLite connections are not shared
// between threads here, every call holds the lock for its statement.
#pragma once

#include <list>
#include <mutex>
#include <string>

#include "LedgerDefine.h"

struct sqlite3;
struct sqlite3_stmt;

class CLogStore
{
public:
    static CLogStore& Instance();

    bool Open(const char* systemLogPath, const char* abnormalLogPath, unsigned int appNodeType);
    void Close();

    bool AddRecord(const ULMO_LOG_DEF::_alarm_log_info& record);
    bool AddAbnormal(const ULMO_LOG_DEF::_abnormal_log_info& record);
    unsigned int AppNodeType();

    bool Query(unsigned int typeMask, unsigned int start, unsigned int end, unsigned int userID,
               std::list<ULMO_LOG_DEF::_alarm_log_info>& records);
    bool Query(unsigned int start, unsigned int end,
               std::list<ULMO_LOG_DEF::_abnormal_log_info>& records);

private:
    CLogStore() = default;
    ~CLogStore();
    void CloseLocked();

    std::mutex m_lock;
    sqlite3* m_system = nullptr;
    sqlite3* m_abnormal = nullptr;
    sqlite3_stmt* m_insertRecord = nullptr;
    sqlite3_stmt* m_queryRecords = nullptr;
    sqlite3_stmt* m_insertAbnormal = nullptr;
    sqlite3_stmt* m_queryAbnormal = nullptr;
    unsigned int m_appNodeType = 0;
};
