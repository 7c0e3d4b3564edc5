// The only writer of the client's local log (libLedger): system start and shutdown, login and
// logout, device alarms and connection changes from the transport, and the operations other
// parts report through its hooks; a hook's success flag (CHelperBase's) is kept as given in the
// record's success byte.
//
// Threads: the two UpdateState callbacks run on the transport's threads and write straight
// to the store, which takes concurrent calls; every other record is written on its caller's
// thread. The controller keeps no state of its own: each record is built from the call's
// arguments, the current login (read atomically from CAppBasicConfig) and the clock.
#pragma once

#include <list>

#include "shell/CHelperBase.h"
#include "live/CLiveLogHooks.h"
#include "playback/CPlaybackLogHooks.h"

#include "CAlarmStateObserver.h"
#include "CConnectStateObserver.h"
#include "CSingleton.h"

class CAppLogCtrl : public CAlarmStateObserver,
                    public CConnectStateObserver,
                    public CHelperBase,
                    public CLiveLogHooks,
                    public CPlaybackLogHooks,
                    public CSingleton<CAppLogCtrl>
{
public:
    // Record codes: a category bit plus an index in the low four bits.
    enum : unsigned int
    {
        LOG_LOGIN = 0x11,
        LOG_LOGOUT = 0x12,
        LOG_SYS_START = 0x21,
        LOG_SYS_SHUTDOWN = 0x22,
        LOG_ALARM_MOTION = 0x40,
        LOG_ALARM_SENSOR = 0x80,
        LOG_ALARM_VIDEO_LOSS = 0x100,
        LOG_DEVICE_ONLINE = 0x40001,
        LOG_DEVICE_OFFLINE = 0x40002,
    };

    // Opens the store over "SystemLog.dat" and "AbnormalLog.dat" beside the executable.
    bool Initial();
    void Quit();
    // Starts and stops listening to the transport's alarm and connection states.
    bool Ready();
    void UnReady();

    void AddLogSysStart();
    void AddLogSysShutdown();
    void AddLogLogin();
    void AddLogLogout();

    // Transport callbacks.
    void UpdateState(signed char flag, unsigned int value, ALARM_INDEX index,
                     signed char on) override;
    void UpdateState(signed char flag, unsigned int nodeType, unsigned int nodeID,
                     signed char state) override;

    void AddLogPlaybackMSU(unsigned int nodeID, signed char success) override;
    void AddLogPLaybackMSUStop(unsigned int nodeID, signed char success) override;
    void AddLogLiveChannelStart(unsigned int nodeID, signed char success) override;
    void AddLogLiveChannelClose(unsigned int nodeID, signed char success) override;
    void AddLogLiveDwellGroupStart(const std::list<unsigned int>& nodes,
                                   signed char success) override;
    void AddLogLiveDwellGroupClose(const std::list<unsigned int>& nodes,
                                   signed char success) override;
    void AddLogLiveDwellChannelStart(const std::list<unsigned int>& nodes,
                                     signed char success) override;
    void AddLogLiveDwellChannelClose(const std::list<unsigned int>& nodes,
                                     signed char success) override;
    void AddLogPTZCruiseStart(unsigned int nodeID, signed char success) override;
    void AddLogPTZCruiseStop(unsigned int nodeID, signed char success) override;
    void AddLogPTZPreset(unsigned int nodeID, signed char success) override;
    void AddLogPTZCtrlDirect(unsigned int nodeID, signed char success) override;
    void AddLogDeviceReboot(unsigned int nodeID, signed char success) override;
    void AddLogDeviceCfgRestore(unsigned int nodeID, signed char success) override;
    void AddLogDeviceCfgSave(unsigned int nodeID, signed char success) override;
    void AddLogDeviceCfgImport(unsigned int nodeID, signed char success) override;
    void AddLogDeviceCfgExport(unsigned int nodeID, signed char success) override;
    void AddLogSearchDevLog(unsigned int nodeID, signed char success) override;
    void AddLogSaveConfigOther(signed char success) override;

    void AddLogSearchLog(signed char success);
    void AddLogPlaybackDevice(unsigned int nodeID, bool success) override;
    void AddLogPlaybackDeviceStop(unsigned int nodeID, bool success) override;
    void AddLogPlaybackDeviceEvent(unsigned int nodeID, bool success) override;
    void AddLogRecDataBackupDevice(unsigned int nodeID, bool success) override;
    void AddLogRecDataBackupDevStop(unsigned int nodeID, bool success) override;
    void AddLogRecDataBackupDevEnd(unsigned int nodeID, bool success) override;
    void AddLogTalkbackStart(unsigned int nodeID, signed char success) override;
    void AddLogTalkbackStop(unsigned int nodeID, signed char success) override;
    void AddLogBroadcastStart(const std::list<unsigned int>& nodes,
                              signed char success) override;
    void AddLogBroadcastStop(const std::list<unsigned int>& nodes, signed char success) override;

    // The current login user id, and that user's account name in name (size bytes, which the
    // caller has zeroed; left empty for an id the user store does not know). Returns 1.
    int GetCurUserInfo(unsigned int& userID, char* name, int size);

private:
    void AddOperate(unsigned int code, unsigned int nodeID, signed char success);
    // One record per entry, all with one user and time, so the log page can show them as one.
    void AddOperate(unsigned int code, const std::list<unsigned int>& nodes, signed char success);
    void AddLogin(unsigned int code);
};
