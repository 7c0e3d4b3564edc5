// Device network SDK: logs devices in and keeps them connected, carries their requests and
// streams, and calls the program back through observers.
//
// Lifecycle, from the program's main thread, one call at a time: PYLON_Initial, PYLON_Start,
// PYLON_Stop, PYLON_Quit. Every other function may be called from any thread once the library
// is initialised. Nothing throws: failures come back as false, 0 or null, with the reason as
// the calling thread's last error (PYLON_GetLastError) where there is one.
//
// Threads of the library: the login thread (a pass every 100 ms), the automatic connection
// thread (a pass every second), the transport's reader threads and the socket library's
// accept thread. Observers are called on them.
#pragma once

#include "pylon_global.h"

#include "BaseTypes.h"
#include "CAutoReportDevObserver.h"
#include "CDevChannelNameUpdateObserver.h"
#include "CDevChannelStreamUpdateObserver.h"
#include "CStreamCaptureObserver.h"
#include "CWaitObserver.h"

class CBufferData;

// Last-error codes; any other value is the device's own error code.
enum {
    PYLON_ERR_COMMAND_FAILED = 0x20000002,  // a command failed without a reply
    PYLON_ERR_ITEM_NOT_SERVED = 0x2000000A,
    PYLON_ERR_NODE_NOT_FOUND = 0x2000000B,
    PYLON_ERR_NETWORK = 0x20000013,         // network failure, or a command could not be sent
    PYLON_ERR_NO_CONNECTION = 0x20000017,   // the device is not reachable or not connected
    PYLON_ERR_LOGIN_TIMEOUT = 0x20000034,   // no login reply in time
    PYLON_ERR_TYPE_MISMATCH = 0x20000040,   // the head packet does not fit the device type
};

// Lifecycle. A second PYLON_Initial does nothing and returns true.
PYLON_API bool PYLON_Initial(unsigned int appNodeType, const char* p2pServer,
                             unsigned int p2pPort, unsigned short dvrPort);
// False when not initialised.
PYLON_API bool PYLON_Start();
// Stops the threads and every login and empties the node manager's tree. False when not
// started.
PYLON_API bool PYLON_Stop();
// Stops the outside libraries and deletes the controllers (stopping first when still
// started). False when not initialised.
PYLON_API bool PYLON_Quit();

PYLON_API unsigned int PYLON_GetLastError();
// Starts a prepared request or stream task.
PYLON_API void PYLON_Run(unsigned int taskID);
PYLON_API bool PYLON_AddWaitForResultObserver(CWaitObserver* observer);
PYLON_API bool PYLON_DeleteWaitForResultObserver(CWaitObserver* observer);

// Hands one block of talk audio to the device's connection (command 0x30001) without
// waiting. False when the device has no connection or the transport refused the block.
PYLON_API bool PYLON_SendTalkStreamData(unsigned int nodeID, const void* data,
                                        unsigned int length);
// Login attempts of the automatic connection for the node; 0 for a node never attempted.
PYLON_API int PYLON_GetNodeConnectTimes(unsigned int nodeID);

// Listener for devices that connect by themselves (port 2009 in the program). Starting again
// moves the listener. Stop it before PYLON_Quit.
PYLON_API bool PYLON_StartAutoReport(unsigned short port);
PYLON_API void PYLON_StopAutoReport();
PYLON_API void PYLON_AddAutoReportFirstConnectObserver(CAutoReportDevObserver* observer);
PYLON_API void PYLON_DeleteAutoReportFirstConnectObserver(CAutoReportDevObserver* observer);

// Stream observers.
PYLON_API void PYLON_AddLiveStreamObserver(CStreamCaptureObserver* observer);
PYLON_API void PYLON_DelLiveStreamObserver(CStreamCaptureObserver* observer);
PYLON_API void PYLON_AddPlaybackStreamObserver(CStreamCaptureObserver* observer);
PYLON_API void PYLON_DelPlaybackStreamObserver(CStreamCaptureObserver* observer);
PYLON_API void PYLON_AddTalkbackStreamObserver(CStreamCaptureObserver* observer);
PYLON_API void PYLON_DelTalkbackStreamObserver(CStreamCaptureObserver* observer);
PYLON_API void PYLON_AddChannelNameChangeObserver(CDevChannelNameUpdateObserver* observer);
PYLON_API void PYLON_DelChannelNameChangeObserver(CDevChannelNameUpdateObserver* observer);
PYLON_API void PYLON_AddChannelStreamChangeObserver(CDevChannelStreamUpdateObserver* observer);
PYLON_API void PYLON_DelChannelStreamChangeObserver(CDevChannelStreamUpdateObserver* observer);

// Requests. The synchronous forms return true or false and hand the reply out with one
// reference for the caller (release it with Dec); the asynchronous forms return a task id
// (0 = refused) that PYLON_Run starts, and the result arrives through OnWaitForResult.
PYLON_API bool PYLON_TestLoginDev(unsigned int type, char* address, unsigned short port,
                                  char* userName, char* password, CBufferData*& reply);
PYLON_API unsigned int PYLON_TestLoginDev(unsigned int type, char* address, unsigned short port,
                                          char* userName, char* password, void* user,
                                          CWaitObserver* observer);
PYLON_API bool PYLON_RequestDeviceDiskInfo(unsigned int nodeID, CBufferData*& reply);
PYLON_API unsigned int PYLON_RequestDeviceDiskInfo(unsigned int nodeID, void* user,
                                                   CWaitObserver* observer);
PYLON_API bool PYLON_RequestDeviceLog(unsigned int nodeID, unsigned int start, unsigned int end,
                                      CBufferData*& reply);
PYLON_API unsigned int PYLON_RequestDeviceLog(unsigned int nodeID, unsigned int start,
                                              unsigned int end, void* user,
                                              CWaitObserver* observer);
PYLON_API bool PYLON_SetDevAlarmOut(unsigned int nodeID, int index, signed char on);
PYLON_API bool PYLON_PTZMove(unsigned int channelID, unsigned int command, unsigned int speed);
PYLON_API unsigned int PYLON_PTZMove(unsigned int channelID, unsigned int command,
                                     unsigned int speed, void* user, CWaitObserver* observer);
PYLON_API bool PYLON_PTZControl(unsigned int channelID, unsigned int command,
                                unsigned int value1, unsigned int value2);
PYLON_API unsigned int PYLON_PTZControl(unsigned int channelID, unsigned int command,
                                        unsigned int value1, unsigned int value2, void* user,
                                        CWaitObserver* observer);
PYLON_API bool PYLON_PTZGetPresetInfo(unsigned int channelID, CBufferData*& reply);
PYLON_API unsigned int PYLON_PTZGetPresetInfo(unsigned int channelID, void* user,
                                              CWaitObserver* observer);
PYLON_API bool PYLON_PTZGetCruiseInfo(unsigned int channelID, CBufferData*& reply);
PYLON_API unsigned int PYLON_PTZGetCruiseInfo(unsigned int channelID, void* user,
                                              CWaitObserver* observer);
PYLON_API bool PYLON_RequestDeviceCfg(unsigned int nodeID, const char* request, int length,
                                      CBufferData*& reply);
PYLON_API unsigned int PYLON_RequestDeviceCfg(unsigned int nodeID, const char* request,
                                              int length, void* user, CWaitObserver* observer);
PYLON_API bool PYLON_RequestSaveDeviceCfg(unsigned int nodeID, const char* request, int length);
PYLON_API unsigned int PYLON_RequestSaveDeviceCfg(unsigned int nodeID, const char* request,
                                                  int length, void* user,
                                                  CWaitObserver* observer);
PYLON_API bool PYLON_RequestRebootDevice(unsigned int nodeID, CBufferData*& reply);
PYLON_API unsigned int PYLON_RequestRebootDevice(unsigned int nodeID, void* user,
                                                 CWaitObserver* observer);
PYLON_API bool PYLON_RequestDeviceRestoreDefault(unsigned int nodeID, CBufferData*& reply);
PYLON_API unsigned int PYLON_RequestDeviceRestoreDefault(unsigned int nodeID, void* user,
                                                         CWaitObserver* observer);
PYLON_API bool PYLON_SetChannelColor(unsigned int channelID, long brightness, long contrast,
                                     long hue, long saturation);
PYLON_API bool PYLON_SetDevTime(unsigned int nodeID, unsigned short year, unsigned short month,
                                unsigned short day, unsigned short hour, unsigned short minute,
                                unsigned short second);
PYLON_API bool PYLON_PlaybackRequestEvent(unsigned int channelID, unsigned int typeMask,
                                          unsigned long long start, unsigned long long end,
                                          signed char fromDevice, CBufferData*& reply);
PYLON_API unsigned int PYLON_PlaybackRequestEvent(unsigned int channelID, unsigned int typeMask,
                                                  unsigned long long start,
                                                  unsigned long long end, void* user,
                                                  signed char fromDevice,
                                                  CWaitObserver* observer);

// Streams (asynchronous: a stream id, 0 = refused).
PYLON_API unsigned int PYLON_RequestOpenLiveStream(unsigned int channelID,
                                                   unsigned char streamType,
                                                   unsigned char extra, void* user,
                                                   CWaitObserver* observer);
PYLON_API unsigned int PYLON_RequestOpenTalkStream(unsigned int nodeID, void* user,
                                                   CWaitObserver* observer);
PYLON_API unsigned int PYLON_RequestOpenBroadcastStream(unsigned int nodeID, void* user,
                                                        CWaitObserver* observer);
PYLON_API bool PYLON_RequestCloseLiveStream(unsigned int streamID, signed char wait);
PYLON_API bool PYLON_RequestCloseTalkStream(unsigned int streamID, signed char wait);
PYLON_API bool PYLON_RequestCloseBroadcastStream(unsigned int streamID, signed char wait);

// Playback and backup.
PYLON_API bool PYLON_PlaybackControlPlay(unsigned int channelID, unsigned int typeMask,
                                         unsigned long long start, unsigned long long end,
                                         unsigned char extra, signed char fromDevice);
PYLON_API unsigned int PYLON_PlaybackControlPlay(unsigned int channelID, unsigned int typeMask,
                                                 unsigned long long start,
                                                 unsigned long long end, unsigned char extra,
                                                 void* user, signed char fromDevice,
                                                 CWaitObserver* observer);
PYLON_API bool PYLON_PlaybackControlPlayMultiCh(int count, unsigned int* channels,
                                                unsigned int typeMask, unsigned long long start,
                                                unsigned long long end, unsigned char extra);
PYLON_API unsigned int PYLON_PlaybackControlPlayMultiCh(int count, unsigned int* channels,
                                                        unsigned int typeMask,
                                                        unsigned long long start,
                                                        unsigned long long end,
                                                        unsigned char extra, void* user,
                                                        CWaitObserver* observer);
PYLON_API bool PYLON_PlaybackControlStop(unsigned int streamID, signed char wait);
PYLON_API bool PYLON_PlaybackControlPause(unsigned int streamID, signed char wait);
PYLON_API bool PYLON_PlaybackControlResume(unsigned int streamID, signed char wait);
PYLON_API bool PYLON_PlaybackControlSendFrameIndex(unsigned int streamID, unsigned int index);
PYLON_API bool PYLON_OpenOnlyKeyFrame(unsigned int streamID, _file_time& time);
PYLON_API bool PYLON_CloseOnlyKeyFrame(unsigned int streamID, _file_time& time);
PYLON_API bool PYLON_RecDataBackupStart(unsigned int channelID, unsigned int typeMask,
                                        unsigned long long start, unsigned long long end,
                                        unsigned char extra, signed char fromDevice);
PYLON_API unsigned int PYLON_RecDataBackupStart(unsigned int channelID, unsigned int typeMask,
                                                unsigned long long start,
                                                unsigned long long end, unsigned char extra,
                                                void* user, signed char fromDevice,
                                                CWaitObserver* observer);
PYLON_API bool PYLONRecDataBackupStop(unsigned int streamID, signed char wait);
