/*
 * Turns the LOG_ calls into fixed-size records and passes them to the one CLogStore, which does
 * the locking and the SQLite work. Each add function starts from a zeroed record, so what it does
 * not set is stored as 0 or empty text. LOG_Initial must succeed first; until then adds and
 * queries return false.
 */
#include "Ledger.h"

#include <cstring>
#include <ctime>

#include "CLogStore.h"

namespace {

tuint32 Now()
{
    return static_cast<tuint32>(std::time(nullptr));
}

void CopyName(char* dst, size_t size, const char* src)
{
    // The destination must already be zeroed: strncpy writes no NUL when src has size - 1 bytes or
    // more, and the untouched last byte ends the text.
    if (src != nullptr)
        std::strncpy(dst, src, size - 1);
}

ULMO_LOG_DEF::_alarm_log_info Record(unsigned int type, tuint32 time)
{
    ULMO_LOG_DEF::_alarm_log_info r;
    std::memset(&r, 0, sizeof(r));
    r.dwType = type;
    r.dwTime = time;
    // This takes and releases the store's lock, and AddRecord takes it again later. A Close in
    // between makes AddRecord return false.
    r.dwAppNodeType = CLogStore::Instance().AppNodeType();
    return r;
}

} // namespace

bool LOG_Initial(const char* systemLogPath, const char* abnormalLogPath,
                 unsigned int appNodeType)
{
    return CLogStore::Instance().Open(systemLogPath, abnormalLogPath, appNodeType);
}

void LOG_Quit()
{
    CLogStore::Instance().Close();
}

bool LOG_AddLoginLogRecord(unsigned int type, unsigned int userID, const char* userName,
                           unsigned int appNodeType)
{
    ULMO_LOG_DEF::_alarm_log_info r = Record(type, Now());
    // Replaces the type given to LOG_Initial, which Record filled in.
    r.dwAppNodeType = appNodeType;
    r.dwUserID = userID;
    r.bySuccess = 1;
    CopyName(r.szUserName, sizeof(r.szUserName), userName);
    return CLogStore::Instance().AddRecord(r);
}

bool LOG_AddSystemLogRecord(unsigned int type)
{
    ULMO_LOG_DEF::_alarm_log_info r = Record(type, Now());
    r.bySuccess = 1;
    return CLogStore::Instance().AddRecord(r);
}

bool LOG_AddAlarmLogRecord(unsigned int type, unsigned int nodeID, unsigned int nodeType)
{
    // The user ID stays 0, so a query for a non-zero user ID does not return alarms.
    ULMO_LOG_DEF::_alarm_log_info r = Record(type, Now());
    r.dwNodeID = nodeID;
    r.dwNodeType = nodeType;
    r.bySuccess = 1;
    return CLogStore::Instance().AddRecord(r);
}

bool LOG_AddOperateLogRecord(unsigned int type, unsigned int userID, const char* userName,
                             unsigned int appNodeType, unsigned int nodeID, signed char success,
                             unsigned int time)
{
    // The time comes from the caller, not the clock, so records may be written out of time order;
    // the query sorts them.
    ULMO_LOG_DEF::_alarm_log_info r = Record(type, time);
    r.dwAppNodeType = appNodeType;
    r.dwUserID = userID;
    r.dwNodeID = nodeID;
    r.bySuccess = static_cast<tuint8>(success);
    CopyName(r.szUserName, sizeof(r.szUserName), userName);
    return CLogStore::Instance().AddRecord(r);
}

bool LOG_AddAbnormalLogRecord(unsigned int number, const char* source, const char* module,
                              const char* message)
{
    ULMO_LOG_DEF::_abnormal_log_info r;
    std::memset(&r, 0, sizeof(r));
    r.dwTime = Now();
    r.dwNumber = number;
    CopyName(r.szSource, sizeof(r.szSource), source);
    CopyName(r.szModule, sizeof(r.szModule), module);
    CopyName(r.szMessage, sizeof(r.szMessage), message);
    return CLogStore::Instance().AddAbnormal(r);
}

bool LOG_QueryRecord(unsigned int typeMask, unsigned int start, unsigned int end,
                     unsigned int userID, std::list<ULMO_LOG_DEF::_alarm_log_info>& records)
{
    return CLogStore::Instance().Query(typeMask, start, end, userID, records);
}

bool LOG_QueryRecord(unsigned int start, unsigned int end,
                     std::list<ULMO_LOG_DEF::_abnormal_log_info>& records)
{
    return CLogStore::Instance().Query(start, end, records);
}
