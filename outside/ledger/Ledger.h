// libLedger: the client's local log. Login, system, alarm and operation records go to
// "SystemLog.dat", abnormal records to "AbnormalLog.dat"; both are SQLite files created
// readable by their owner only and indexed by time.
//
// Threads: none of its own. Every function may be called from any thread at once (transport
// callbacks write alarms while the GUI thread writes operations and queries); one lock
// serialises the calls. Writes before LOG_Initial or after LOG_Quit are dropped and return
// false. Nothing throws.
#pragma once

#include <list>

#include "ledger_global.h"

#include "LedgerDefine.h"

// Opens (creating when missing) the two files; appNodeType is kept in every record. False
// when either cannot be opened; the store then stays closed.
LEDGER_API bool LOG_Initial(const char* systemLogPath, const char* abnormalLogPath,
                            unsigned int appNodeType);
// Closes both files. Safe to call when not open.
LEDGER_API void LOG_Quit();

// Time of login and system records: the clock when written.
LEDGER_API bool LOG_AddLoginLogRecord(unsigned int type, unsigned int userID,
                                      const char* userName, unsigned int appNodeType);
LEDGER_API bool LOG_AddSystemLogRecord(unsigned int type);
LEDGER_API bool LOG_AddAlarmLogRecord(unsigned int type, unsigned int nodeID,
                                      unsigned int nodeType);
LEDGER_API bool LOG_AddOperateLogRecord(unsigned int type, unsigned int userID,
                                        const char* userName, unsigned int appNodeType,
                                        unsigned int nodeID, signed char success,
                                        unsigned int time);
// An abnormal record, time = the clock when written.
LEDGER_API bool LOG_AddAbnormalLogRecord(unsigned int number, const char* source,
                                         const char* module, const char* message);

// Appends every record whose category bit (the code without its low four bits) is in
// typeMask and whose time is in [start, end], oldest first (ties in write order). A non-zero
// userID keeps only that user's records.
LEDGER_API bool LOG_QueryRecord(unsigned int typeMask, unsigned int start, unsigned int end,
                                unsigned int userID,
                                std::list<ULMO_LOG_DEF::_alarm_log_info>& records);
// Appends the abnormal records with a time in [start, end], oldest first.
LEDGER_API bool LOG_QueryRecord(unsigned int start, unsigned int end,
                                std::list<ULMO_LOG_DEF::_abnormal_log_info>& records);
