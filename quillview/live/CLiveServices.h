// What the talk, broadcast and PTZ windows ask of parts of the program that live outside the
// live view: the logged-in user and the rights check, a channel's PTZ functions, the text of a
// device SDK error and of a device type, and where their operation-log records go. The program
// hands each window one implementation; the defaults below are what a window answers without
// one.
//
// Called on the user-interface thread.
#pragma once

#include <QString>

class CLiveLogHooks;

class CLiveServices
{
public:
    // Bits of the right masks the windows check: a channel's PTZ, a device's talkback and the
    // user's own broadcast right.
    static constexpr unsigned long long RIGHT_MONITOR_SPOT_PTZ = 0x1;
    static constexpr unsigned long long RIGHT_DEVICE_TALKBACK = 0x40;
    static constexpr unsigned long long RIGHT_SYSTEM_BROADCAST = 0x1;

    virtual ~CLiveServices() {}

    // The logged-in user; 0 when none is.
    virtual unsigned int GetCurrLoginUserID() { return 0; }
    // Whether the logged-in user holds the right on the node (the user store's check); false
    // when nobody is logged in or the store does not know the user.
    virtual bool CheckLoginUserRight(unsigned int nodeId, unsigned long long mask);

    // The channel offers running a recorded track; the other PTZ functions (auto scan, light,
    // wiper).
    virtual bool SupportFunPTZTrajectory(unsigned int) { return false; }
    virtual bool SupportFunPTZOther(unsigned int) { return false; }

    // The text of a device SDK error code (0x200000xx); the code itself in hexadecimal.
    virtual QString GetErrorCodeString(unsigned int code);
    // The display text of a device type; empty for an unknown type.
    virtual QString GetStringByNodeType(unsigned int) { return QString(); }
    // Where a window's operation-log records go (asked at each record); null: nowhere.
    virtual CLiveLogHooks* GetLogHooks() { return nullptr; }

    // The answers of a window that was given no implementation.
    static CLiveServices* Defaults();
};
