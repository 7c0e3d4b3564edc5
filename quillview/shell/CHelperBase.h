// The operation-log hooks that controllers call after an operation, with its success flag.
// This base writes nothing; the application log controller overrides every hook. Controllers
// call the hooks only when they were given a helper.
#pragma once

#include <list>

class CHelperBase
{
public:
    // The success flag a hook is given. A device configuration save that no answer told the
    // outcome of (the device may have stored it) gives LOG_OUTCOME_NOT_KNOWN. The local log
    // keeps the flag as its record's success byte; a reader that takes only 1 for success reads
    // it as failed.
    enum : signed char
    {
        LOG_FAILED = 0,
        LOG_SUCCEEDED = 1,
        LOG_OUTCOME_NOT_KNOWN = 2,
    };

    virtual ~CHelperBase() {}

    virtual void AddLogPlaybackMSU(unsigned int, signed char) {}
    virtual void AddLogPLaybackMSUStop(unsigned int, signed char) {}
    virtual void AddLogLiveChannelStart(unsigned int, signed char) {}
    virtual void AddLogLiveChannelClose(unsigned int, signed char) {}
    virtual void AddLogLiveDwellGroupStart(const std::list<unsigned int>&, signed char) {}
    virtual void AddLogLiveDwellGroupClose(const std::list<unsigned int>&, signed char) {}
    virtual void AddLogLiveDwellChannelStart(const std::list<unsigned int>&, signed char) {}
    virtual void AddLogLiveDwellChannelClose(const std::list<unsigned int>&, signed char) {}
    virtual void AddLogPTZCruiseStart(unsigned int, signed char) {}
    virtual void AddLogPTZCruiseStop(unsigned int, signed char) {}
    virtual void AddLogPTZPreset(unsigned int, signed char) {}
    virtual void AddLogPTZCtrlDirect(unsigned int, signed char) {}
    virtual void AddLogDeviceReboot(unsigned int, signed char) {}
    virtual void AddLogDeviceCfgRestore(unsigned int, signed char) {}
    virtual void AddLogDeviceCfgSave(unsigned int, signed char) {}
    virtual void AddLogDeviceCfgImport(unsigned int, signed char) {}
    virtual void AddLogDeviceCfgExport(unsigned int, signed char) {}
    virtual void AddLogSearchDevLog(unsigned int, signed char) {}
    // A client-side configuration was saved (node 0); called on the database worker's thread too.
    virtual void AddLogSaveConfigOther(signed char) {}
};
