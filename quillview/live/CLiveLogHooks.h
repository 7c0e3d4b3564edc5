// The operation-log records that PTZ commands, talks and broadcasts write. The names and
// arguments are those of the application log controller's hooks, so that controller takes
// this interface on as one more base and its hooks answer both. Every hook has an empty
// default; a window or controller without hooks writes no record.
//
// Hooks are called on the thread of the operation: the user-interface thread, and for
// go-to-preset commands also a setup page's preview thread.
#pragma once

#include <list>

class CLiveLogHooks
{
public:
    virtual ~CLiveLogHooks() {}

    // PTZ: the channel node id and whether the device SDK took the command.
    virtual void AddLogPTZCruiseStart(unsigned int, signed char) {}
    virtual void AddLogPTZCruiseStop(unsigned int, signed char) {}
    virtual void AddLogPTZPreset(unsigned int, signed char) {}
    virtual void AddLogPTZCtrlDirect(unsigned int, signed char) {}

    // Talk with one device, by its node id.
    virtual void AddLogTalkbackStart(unsigned int, signed char) {}
    virtual void AddLogTalkbackStop(unsigned int, signed char) {}
    // Broadcast: one record for each device of the list.
    virtual void AddLogBroadcastStart(const std::list<unsigned int>&, signed char) {}
    virtual void AddLogBroadcastStop(const std::list<unsigned int>&, signed char) {}
};
