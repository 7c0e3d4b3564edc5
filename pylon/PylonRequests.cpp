// Exports served by the request controller.
#include "Pylon.h"

#include "CAppCommonCtrl.h"

namespace {

// Looks the controller up on each call, so this file keeps no pointer to it and no state between
// calls.
CAppCommonCtrl* Requests()
{
    return CAppCommonCtrl::GetInstance();
}

// Each mode goes with its own trailing arguments. With kSync an export passes null for user and
// observer and returns only whether the result was nonzero; with kAsync it passes null for the
// reply slot, where there is one, and returns the controller's number unchanged.
const CAppCommonCtrl::NET_CLIENT_WAITMODE kSync = CAppCommonCtrl::NET_CLIENT_SYNC;
const CAppCommonCtrl::NET_CLIENT_WAITMODE kAsync = CAppCommonCtrl::NET_CLIENT_ASYNC;

} // namespace

// The address of the caller's pointer goes to the controller, which may fill it. Nothing here sets
// reply first or frees what it points to, so a caller that wants to recognise an untouched reply
// must set it to null before the call.
bool PYLON_TestLoginDev(unsigned int type, char* address, unsigned short port, char* userName,
                        char* password, CBufferData*& reply)
{
    return Requests()->TestLoginDev(type, address, port, userName, password, kSync, &reply, nullptr,
                                    nullptr)
        != 0;
}

// Told apart from the synchronous overload by its tail, void* and CWaitObserver* in place of
// CBufferData*&. The result that the other form reports as false comes back here as a plain 0.
unsigned int PYLON_TestLoginDev(unsigned int type, char* address, unsigned short port,
                                char* userName, char* password, void* user, CWaitObserver* observer)
{
    return Requests()->TestLoginDev(type, address, port, userName, password, kAsync, nullptr, user,
                                    observer);
}

bool PYLON_RequestDeviceDiskInfo(unsigned int nodeID, CBufferData*& reply)
{
    return Requests()->RequestDeviceDiskInfo(nodeID, kSync, &reply, nullptr, nullptr) != 0;
}

unsigned int PYLON_RequestDeviceDiskInfo(unsigned int nodeID, void* user, CWaitObserver* observer)
{
    return Requests()->RequestDeviceDiskInfo(nodeID, kAsync, nullptr, user, observer);
}

bool PYLON_RequestDeviceLog(unsigned int nodeID, unsigned int start, unsigned int end,
                            CBufferData*& reply)
{
    return Requests()->RequestDeviceLog(nodeID, start, end, kSync, &reply, nullptr, nullptr) != 0;
}

unsigned int PYLON_RequestDeviceLog(unsigned int nodeID, unsigned int start, unsigned int end,
                                    void* user, CWaitObserver* observer)
{
    return Requests()->RequestDeviceLog(nodeID, start, end, kAsync, nullptr, user, observer);
}

// The controller method takes no wait mode, reply slot or observer, so this request has just the
// one form.
bool PYLON_SetDevAlarmOut(unsigned int nodeID, int index, signed char on)
{
    return Requests()->SetDevAlarmOut(nodeID, index, on) != 0;
}

// PTZControl has no reply slot, so even the synchronous form yields only success or failure. A
// move uses one value: command 3 at speed 5 goes on as 3, 5, 0, the last slot being the one
// PYLON_PTZControl fills with value2.
bool PYLON_PTZMove(unsigned int channelID, unsigned int command, unsigned int speed)
{
    return Requests()->PTZControl(0xB01, channelID, command, speed, 0, kSync, nullptr, nullptr)
        != 0;
}

unsigned int PYLON_PTZMove(unsigned int channelID, unsigned int command, unsigned int speed,
                           void* user, CWaitObserver* observer)
{
    return Requests()->PTZControl(0xB01, channelID, command, speed, 0, kAsync, user, observer);
}

bool PYLON_PTZControl(unsigned int channelID, unsigned int command, unsigned int value1,
                      unsigned int value2)
{
    return Requests()->PTZControl(0xB02, channelID, command, value1, value2, kSync, nullptr,
                                  nullptr)
        != 0;
}

unsigned int PYLON_PTZControl(unsigned int channelID, unsigned int command, unsigned int value1,
                              unsigned int value2, void* user, CWaitObserver* observer)
{
    return Requests()->PTZControl(0xB02, channelID, command, value1, value2, kAsync, user,
                                  observer);
}

// Presets and cruises share RequestPTZInfo and the same argument list; 0xB03 here and 0xB04 below
// are what separates the two requests.
bool PYLON_PTZGetPresetInfo(unsigned int channelID, CBufferData*& reply)
{
    return Requests()->RequestPTZInfo(0xB03, channelID, kSync, &reply, nullptr, nullptr) != 0;
}

unsigned int PYLON_PTZGetPresetInfo(unsigned int channelID, void* user, CWaitObserver* observer)
{
    return Requests()->RequestPTZInfo(0xB03, channelID, kAsync, nullptr, user, observer);
}

bool PYLON_PTZGetCruiseInfo(unsigned int channelID, CBufferData*& reply)
{
    return Requests()->RequestPTZInfo(0xB04, channelID, kSync, &reply, nullptr, nullptr) != 0;
}

unsigned int PYLON_PTZGetCruiseInfo(unsigned int channelID, void* user, CWaitObserver* observer)
{
    return Requests()->RequestPTZInfo(0xB04, channelID, kAsync, nullptr, user, observer);
}

// request and length belong together: length is neither computed nor compared with the text here,
// so the caller must give the size that matches its buffer.
bool PYLON_RequestDeviceCfg(unsigned int nodeID, const char* request, int length,
                            CBufferData*& reply)
{
    return Requests()->RequestDeviceCfgSaveOrGet(0x903, nodeID, request, length, kSync, &reply,
                                                 nullptr, nullptr)
        != 0;
}

unsigned int PYLON_RequestDeviceCfg(unsigned int nodeID, const char* request, int length,
                                    void* user, CWaitObserver* observer)
{
    return Requests()->RequestDeviceCfgSaveOrGet(0x903, nodeID, request, length, kAsync, nullptr,
                                                 user, observer);
}

// A save passes null for the reply slot in the synchronous form as well, so the caller learns
// whether it succeeded but gets no answer data.
bool PYLON_RequestSaveDeviceCfg(unsigned int nodeID, const char* request, int length)
{
    return Requests()->RequestDeviceCfgSaveOrGet(0x904, nodeID, request, length, kSync, nullptr,
                                                 nullptr, nullptr)
        != 0;
}

// Matches the asynchronous PYLON_RequestDeviceCfg except for the code, 0x904 against 0x903, so a
// mix-up would compile and turn a read into a save.
unsigned int PYLON_RequestSaveDeviceCfg(unsigned int nodeID, const char* request, int length,
                                        void* user, CWaitObserver* observer)
{
    return Requests()->RequestDeviceCfgSaveOrGet(0x904, nodeID, request, length, kAsync, nullptr,
                                                 user, observer);
}

bool PYLON_RequestRebootDevice(unsigned int nodeID, CBufferData*& reply)
{
    return Requests()->RequestDeviceControl(0x908, nodeID, kSync, &reply, nullptr, nullptr) != 0;
}

unsigned int PYLON_RequestRebootDevice(unsigned int nodeID, void* user, CWaitObserver* observer)
{
    return Requests()->RequestDeviceControl(0x908, nodeID, kAsync, nullptr, user, observer);
}

// Restore and reboot run through the same call and differ in one digit, 0x909 against 0x908; keep
// the codes with their exports.
bool PYLON_RequestDeviceRestoreDefault(unsigned int nodeID, CBufferData*& reply)
{
    return Requests()->RequestDeviceControl(0x909, nodeID, kSync, &reply, nullptr, nullptr) != 0;
}

unsigned int PYLON_RequestDeviceRestoreDefault(unsigned int nodeID, void* user,
                                               CWaitObserver* observer)
{
    return Requests()->RequestDeviceControl(0x909, nodeID, kAsync, nullptr, user, observer);
}

bool PYLON_SetChannelColor(unsigned int channelID, long brightness, long contrast, long hue,
                           long saturation)
{
    return Requests()->SetChannelColor(channelID, brightness, contrast, hue, saturation) != 0;
}

// Six values of one type in a row, largest unit first: 2024, 3, 9, 14, 5, 0 stands for 9 March
// 2024, 14:05:00. No conversion or time zone is applied here.
bool PYLON_SetDevTime(unsigned int nodeID, unsigned short year, unsigned short month,
                      unsigned short day, unsigned short hour, unsigned short minute,
                      unsigned short second)
{
    return Requests()->ChangeDevTime(nodeID, year, month, day, hour, minute, second) != 0;
}

bool PYLON_PlaybackRequestEvent(unsigned int channelID, unsigned int typeMask,
                                unsigned long long start, unsigned long long end,
                                signed char fromDevice, CBufferData*& reply)
{
    return Requests()->PlaybackRequestEvent(channelID, typeMask, start, end, fromDevice, kSync,
                                            &reply, nullptr, nullptr)
        != 0;
}

// user stands before fromDevice here, while the controller takes fromDevice before the mode and
// user after the reply slot, so the arguments are reordered on the way.
unsigned int PYLON_PlaybackRequestEvent(unsigned int channelID, unsigned int typeMask,
                                        unsigned long long start, unsigned long long end,
                                        void* user, signed char fromDevice, CWaitObserver* observer)
{
    return Requests()->PlaybackRequestEvent(channelID, typeMask, start, end, fromDevice, kAsync,
                                            nullptr, user, observer);
}
