/*
 * Collects who did what to which node and hands it to the LOG_ functions. The operation hooks only
 * add a fixed code and call AddOperate, which looks up the user and writes one record per node;
 * AddLogin does the same for login and logout. Initial opens the store the others write to, so it
 * comes first, and Ready and UnReady enclose the time in which the transport calls the two
 * UpdateState overloads.
 */
#include "CAppLogCtrl.h"

#include <cstring>
#include <ctime>

#include "config/CAppBasicConfig.h"
#include "config/CAppHelper.h"

#include "CIteratorBase.h"
#include "CTypeCheck.h"
#include "Courier.h"
#include "Ledger.h"
#include "Warden.h"

namespace {

const unsigned int kNameBufferSize = 128;
const unsigned int kPathBufferSize = 256;
// The node type the store keeps for this client; the shell sets the same type after login.
const unsigned int kClientNodeType = 4609;

// Read from the configuration at each call, unlike kClientNodeType, which is handed over once when
// the store is opened.
unsigned int AppNodeType()
{
    return static_cast<unsigned int>(CSingleton<CAppBasicConfig>::GetInstance()->GetCurrAppNodeType());
}

} // namespace

bool CAppLogCtrl::Initial()
{
    char systemLog[kPathBufferSize] = {0};
    char abnormalLog[kPathBufferSize] = {0};
    CAppHelper::GetExePath(systemLog, sizeof(systemLog), "SystemLog.dat");
    CAppHelper::GetExePath(abnormalLog, sizeof(abnormalLog), "AbnormalLog.dat");
    LOG_Initial(systemLog, abnormalLog, kClientNodeType);
    return true;
}

void CAppLogCtrl::Quit()
{
    LOG_Quit();
}

// Belongs after Initial: from the first registration on, a callback may arrive on a transport
// thread and write at once.
bool CAppLogCtrl::Ready()
{
    COURIER_AddAlarmStateObserver(this);
    COURIER_AddConnectStateObserver(this);
    return true;
}

// Belongs before Quit, because the callbacks write straight to the store.
void CAppLogCtrl::UnReady()
{
    COURIER_DelAlarmStateObserver(this);
    COURIER_DelConnectStateObserver(this);
}

void CAppLogCtrl::AddLogSysStart()
{
    LOG_AddSystemLogRecord(LOG_SYS_START);
}

void CAppLogCtrl::AddLogSysShutdown()
{
    LOG_AddSystemLogRecord(LOG_SYS_SHUTDOWN);
}

void CAppLogCtrl::AddLogLogin()
{
    AddLogin(LOG_LOGIN);
}

void CAppLogCtrl::AddLogLogout()
{
    AddLogin(LOG_LOGOUT);
}

// Takes the user who is current at the moment of the call, so a logout has to be recorded while
// CAppBasicConfig still holds that user's id.
void CAppLogCtrl::AddLogin(unsigned int code)
{
    char name[kNameBufferSize] = {0};
    unsigned int nodeType = AppNodeType();
    unsigned int userID = 0;
    GetCurUserInfo(userID, name, sizeof(name));
    LOG_AddLoginLogRecord(code, userID, name, nodeType);
}

void CAppLogCtrl::UpdateState(signed char, unsigned int, ALARM_INDEX index, signed char on)
{
    // Only the start of an alarm is recorded; its end arrives with on == 0 and leaves nothing.
    if (on == 0)
        return;
    // The last argument is the node type, as in the connection records below. It is fixed for each
    // alarm type here, because ALARM_INDEX is used only for the alarm type and the node id. Alarm
    // types other than 1 to 3 leave no record.
    switch (index.byAlarmType) {
    case 1:
        LOG_AddAlarmLogRecord(LOG_ALARM_MOTION, index.dwNodeID, 129);
        break;
    case 2:
        LOG_AddAlarmLogRecord(LOG_ALARM_SENSOR, index.dwNodeID, 770);
        break;
    case 3:
        LOG_AddAlarmLogRecord(LOG_ALARM_VIDEO_LOSS, index.dwNodeID, 129);
        break;
    default:
        break;
    }
}

void CAppLogCtrl::UpdateState(signed char, unsigned int nodeType, unsigned int nodeID,
                              signed char state)
{
    // Connections of nodes that are not devices by their type leave no record.
    if (!CTypeCheck::IsPU_s(nodeType))
        return;
    // A record names its device: a node the tree does not hold (the add-device page's trial
    // login connects under one of its own) would show none. The snapshot takes the node
    // manager's lock for a moment, inside the transport's observer lock.
    if (!COneNodeIterator(nodeID).GetNode())
        return;
    // Any state other than 0 counts as online.
    LOG_AddAlarmLogRecord(state != 0 ? LOG_DEVICE_ONLINE : LOG_DEVICE_OFFLINE, nodeID, nodeType);
}

int CAppLogCtrl::GetCurUserInfo(unsigned int& userID, char* name, int size)
{
    // Set before the lookup, so a record still carries the id when the user is not found.
    userID = CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
    CUserIterator it(userID);
    if (it.HasUser()) {
        if (CUserNode* user = it.GetNext())
            user->GetAccountName(name, size);
    }
    return 1;
}

// Wraps the id in a list of one, so single and multiple operations share one path. Id 0 is an
// entry like any other and gets its record.
void CAppLogCtrl::AddOperate(unsigned int code, unsigned int nodeID, signed char success)
{
    AddOperate(code, std::list<unsigned int>{nodeID}, success);
}

void CAppLogCtrl::AddOperate(unsigned int code, const std::list<unsigned int>& nodes,
                             signed char success)
{
    if (nodes.empty())
        return;
    // The loop walks its own copy, so it does not depend on the caller's list staying unchanged
    // during the writes.
    const std::list<unsigned int> copy = nodes;
    char name[kNameBufferSize] = {0};
    unsigned int userID = 0;
    GetCurUserInfo(userID, name, sizeof(name));
    unsigned int nodeType = AppNodeType();
    // Read once before the loop: nodes 5, 6 and 7 give three records with the same second even if
    // the clock moves on between the writes.
    unsigned int now = static_cast<unsigned int>(std::time(nullptr));
    for (unsigned int nodeID : copy)
        LOG_AddOperateLogRecord(code, userID, name, nodeType, nodeID, success, now);
}

// The hook codes follow the scheme of the enum in the header: 0x1001 is the bit 0x1000 with index
// 1. Records keep the number, so a changed code would no longer match those already stored.
void CAppLogCtrl::AddLogPlaybackMSU(unsigned int id, signed char ok)
{
    AddOperate(0x1001, id, ok);
}

void CAppLogCtrl::AddLogPLaybackMSUStop(unsigned int id, signed char ok)
{
    AddOperate(0x1002, id, ok);
}

void CAppLogCtrl::AddLogLiveChannelStart(unsigned int id, signed char ok)
{
    AddOperate(0x801, id, ok);
}

void CAppLogCtrl::AddLogLiveChannelClose(unsigned int id, signed char ok)
{
    AddOperate(0x802, id, ok);
}

// The one flag goes into the record of each id in the list; an empty list leaves no record.
void CAppLogCtrl::AddLogLiveDwellGroupStart(const std::list<unsigned int>& ids, signed char ok)
{
    AddOperate(0x805, ids, ok);
}

void CAppLogCtrl::AddLogLiveDwellGroupClose(const std::list<unsigned int>& ids, signed char ok)
{
    AddOperate(0x806, ids, ok);
}

void CAppLogCtrl::AddLogLiveDwellChannelStart(const std::list<unsigned int>& ids, signed char ok)
{
    AddOperate(0x807, ids, ok);
}

void CAppLogCtrl::AddLogLiveDwellChannelClose(const std::list<unsigned int>& ids, signed char ok)
{
    AddOperate(0x808, ids, ok);
}

void CAppLogCtrl::AddLogPTZCruiseStart(unsigned int id, signed char ok)
{
    AddOperate(0x2001, id, ok);
}

void CAppLogCtrl::AddLogPTZCruiseStop(unsigned int id, signed char ok)
{
    AddOperate(0x2002, id, ok);
}

void CAppLogCtrl::AddLogPTZPreset(unsigned int id, signed char ok)
{
    AddOperate(0x2003, id, ok);
}

void CAppLogCtrl::AddLogPTZCtrlDirect(unsigned int id, signed char ok)
{
    AddOperate(0x2004, id, ok);
}

void CAppLogCtrl::AddLogDeviceReboot(unsigned int id, signed char ok)
{
    AddOperate(0x4001, id, ok);
}

void CAppLogCtrl::AddLogDeviceCfgRestore(unsigned int id, signed char ok)
{
    AddOperate(0x4002, id, ok);
}

void CAppLogCtrl::AddLogDeviceCfgSave(unsigned int id, signed char ok)
{
    AddOperate(0x4003, id, ok);
}

void CAppLogCtrl::AddLogDeviceCfgImport(unsigned int id, signed char ok)
{
    AddOperate(0x4004, id, ok);
}

void CAppLogCtrl::AddLogDeviceCfgExport(unsigned int id, signed char ok)
{
    AddOperate(0x4005, id, ok);
}

void CAppLogCtrl::AddLogSearchDevLog(unsigned int id, signed char ok)
{
    AddOperate(0x402, id, ok);
}

// Saving settings concerns no single device, so the record carries node id 0, as AddLogSearchLog's
// does.
void CAppLogCtrl::AddLogSaveConfigOther(signed char ok)
{
    AddOperate(0x8001, 0u, ok);
}

void CAppLogCtrl::AddLogSearchLog(signed char ok)
{
    AddOperate(0x401, 0u, ok);
}

// The bool hooks store 1 or 0, since the flag is converted to signed char on the way to
// AddOperate.
void CAppLogCtrl::AddLogPlaybackDevice(unsigned int id, bool ok)
{
    AddOperate(0x1004, id, ok);
}

void CAppLogCtrl::AddLogPlaybackDeviceStop(unsigned int id, bool ok)
{
    AddOperate(0x1005, id, ok);
}

void CAppLogCtrl::AddLogPlaybackDeviceEvent(unsigned int id, bool ok)
{
    AddOperate(0x1006, id, ok);
}

void CAppLogCtrl::AddLogRecDataBackupDevice(unsigned int id, bool ok)
{
    AddOperate(0x1007, id, ok);
}

void CAppLogCtrl::AddLogRecDataBackupDevStop(unsigned int id, bool ok)
{
    AddOperate(0x1008, id, ok);
}

void CAppLogCtrl::AddLogRecDataBackupDevEnd(unsigned int id, bool ok)
{
    AddOperate(0x1009, id, ok);
}

void CAppLogCtrl::AddLogTalkbackStart(unsigned int id, signed char ok)
{
    AddOperate(0x10001, id, ok);
}

void CAppLogCtrl::AddLogTalkbackStop(unsigned int id, signed char ok)
{
    AddOperate(0x10002, id, ok);
}

void CAppLogCtrl::AddLogBroadcastStart(const std::list<unsigned int>& ids, signed char ok)
{
    AddOperate(0x10005, ids, ok);
}

void CAppLogCtrl::AddLogBroadcastStop(const std::list<unsigned int>& ids, signed char ok)
{
    AddOperate(0x10006, ids, ok);
}

