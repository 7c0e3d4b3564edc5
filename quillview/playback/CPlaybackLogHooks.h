// The operation-log records of device playback and download. The names and arguments are those
// of the application log controller's hooks, so that controller takes this interface on as one
// more base and its hooks answer both. Every hook has an empty default; a controller without
// hooks writes no record.
//
// Hooks are called on the user-interface thread, with the channel node id and whether the
// operation succeeded.
#pragma once

class CPlaybackLogHooks
{
public:
    virtual ~CPlaybackLogHooks() {}

    virtual void AddLogPlaybackDevice(unsigned int, bool) {}
    virtual void AddLogPlaybackDeviceStop(unsigned int, bool) {}
    // A record search on the device.
    virtual void AddLogPlaybackDeviceEvent(unsigned int, bool) {}
    virtual void AddLogRecDataBackupDevice(unsigned int, bool) {}
    // A download stopped by the operator (or with its channel).
    virtual void AddLogRecDataBackupDevStop(unsigned int, bool) {}
    // A download that ended by itself: complete (true), or failed.
    virtual void AddLogRecDataBackupDevEnd(unsigned int, bool) {}
};
