// Exports served by the request and stream controllers, which are not part of this build yet:
// each reports failure (false, 0) and changes nothing.
#include "Pylon.h"

// The task-returning exports below all return 0, the refused value, so there is no prepared task
// for this call to start. The signatures here must match Pylon.h exactly: a changed parameter
// would define a separate overload and leave the declared one undefined.
void PYLON_Run(unsigned int) {}

// False tells the caller that the pointer was not kept, so its lifetime stays entirely the
// caller's concern.
bool PYLON_AddWaitForResultObserver(CWaitObserver*)
{
    return false;
}

bool PYLON_DeleteWaitForResultObserver(CWaitObserver*)
{
    return false;
}

// These registrations return void, so a caller gets no sign of refusal; the pointer is neither
// stored nor called.
void PYLON_AddLiveStreamObserver(CStreamCaptureObserver*) {}
void PYLON_DelLiveStreamObserver(CStreamCaptureObserver*) {}
void PYLON_AddPlaybackStreamObserver(CStreamCaptureObserver*) {}
void PYLON_DelPlaybackStreamObserver(CStreamCaptureObserver*) {}
void PYLON_AddTalkbackStreamObserver(CStreamCaptureObserver*) {}
void PYLON_DelTalkbackStreamObserver(CStreamCaptureObserver*) {}
void PYLON_AddChannelNameChangeObserver(CDevChannelNameUpdateObserver*) {}
void PYLON_DelChannelNameChangeObserver(CDevChannelNameUpdateObserver*) {}
void PYLON_AddChannelStreamChangeObserver(CDevChannelStreamUpdateObserver*) {}
void PYLON_DelChannelStreamChangeObserver(CDevChannelStreamUpdateObserver*) {}

bool PYLON_TestLoginDev(unsigned int, char*, unsigned short, char*, char*, CBufferData*& reply)
{
    // Cleared so that a caller testing the reply after a failure does not see an old pointer. The
    // old value is overwritten without a Dec, so a caller reusing the variable must release its
    // earlier buffer first.
    reply = nullptr;
    return false;
}

// The user pointer and observer set this overload apart from the synchronous one. With 0 returned
// the observer gets no callback, so the caller must clean up its own context.
unsigned int PYLON_TestLoginDev(unsigned int, char*, unsigned short, char*, char*, void*,
                                CWaitObserver*)
{
    return 0;
}

bool PYLON_RequestDeviceDiskInfo(unsigned int, CBufferData*& reply)
{
    reply = nullptr;
    // The last error is not touched: PYLON_GetLastError still gives whatever an earlier call on
    // this thread left.
    return false;
}

unsigned int PYLON_RequestDeviceDiskInfo(unsigned int, void*, CWaitObserver*)
{
    return 0;
}

// The start and end values are not examined, so a reversed range gets the same answer as a valid
// one.
bool PYLON_RequestDeviceLog(unsigned int, unsigned int, unsigned int, CBufferData*& reply)
{
    reply = nullptr;
    return false;
}

unsigned int PYLON_RequestDeviceLog(unsigned int, unsigned int, unsigned int, void*,
                                    CWaitObserver*)
{
    return 0;
}

// There is no reply parameter, so the return value is the whole result.
bool PYLON_SetDevAlarmOut(unsigned int, int, signed char)
{
    return false;
}

bool PYLON_PTZMove(unsigned int, unsigned int, unsigned int)
{
    return false;
}

// Five arguments select this form and three the synchronous one.
unsigned int PYLON_PTZMove(unsigned int, unsigned int, unsigned int, void*, CWaitObserver*)
{
    return 0;
}

bool PYLON_PTZControl(unsigned int, unsigned int, unsigned int, unsigned int)
{
    return false;
}

unsigned int PYLON_PTZControl(unsigned int, unsigned int, unsigned int, unsigned int, void*,
                              CWaitObserver*)
{
    return 0;
}

bool PYLON_PTZGetPresetInfo(unsigned int, CBufferData*& reply)
{
    reply = nullptr;
    return false;
}

unsigned int PYLON_PTZGetPresetInfo(unsigned int, void*, CWaitObserver*)
{
    return 0;
}

bool PYLON_PTZGetCruiseInfo(unsigned int, CBufferData*& reply)
{
    reply = nullptr;
    return false;
}

unsigned int PYLON_PTZGetCruiseInfo(unsigned int, void*, CWaitObserver*)
{
    return 0;
}

// The request text is not read, so a null pointer or a negative length makes no difference.
bool PYLON_RequestDeviceCfg(unsigned int, const char*, int, CBufferData*& reply)
{
    reply = nullptr;
    return false;
}

unsigned int PYLON_RequestDeviceCfg(unsigned int, const char*, int, void*, CWaitObserver*)
{
    return 0;
}

// Nothing is sent, so the device keeps its present configuration; false must not be taken as a
// partly completed save.
bool PYLON_RequestSaveDeviceCfg(unsigned int, const char*, int)
{
    return false;
}

unsigned int PYLON_RequestSaveDeviceCfg(unsigned int, const char*, int, void*, CWaitObserver*)
{
    return 0;
}

// No command goes out, so a caller should not start waiting for the device to drop and reconnect.
bool PYLON_RequestRebootDevice(unsigned int, CBufferData*& reply)
{
    reply = nullptr;
    return false;
}

unsigned int PYLON_RequestRebootDevice(unsigned int, void*, CWaitObserver*)
{
    return 0;
}

bool PYLON_RequestDeviceRestoreDefault(unsigned int, CBufferData*& reply)
{
    reply = nullptr;
    return false;
}

unsigned int PYLON_RequestDeviceRestoreDefault(unsigned int, void*, CWaitObserver*)
{
    return 0;
}

bool PYLON_SetChannelColor(unsigned int, long, long, long, long)
{
    return false;
}

// The fields are not range checked: month 13 is refused exactly as month 12 is.
bool PYLON_SetDevTime(unsigned int, unsigned short, unsigned short, unsigned short,
                      unsigned short, unsigned short, unsigned short)
{
    return false;
}

bool PYLON_PlaybackRequestEvent(unsigned int, unsigned int, unsigned long long,
                                unsigned long long, signed char, CBufferData*& reply)
{
    reply = nullptr;
    return false;
}

// Here the user pointer comes before the fromDevice flag, whereas the synchronous form has the
// flag directly after the end time. Keep that order when changing either one.
unsigned int PYLON_PlaybackRequestEvent(unsigned int, unsigned int, unsigned long long,
                                        unsigned long long, void*, signed char, CWaitObserver*)
{
    return 0;
}

// Opening a stream has only this asynchronous form. The 0 means refused and must not be passed on
// to the close call as a stream id.
unsigned int PYLON_RequestOpenLiveStream(unsigned int, unsigned char, unsigned char, void*,
                                         CWaitObserver*)
{
    return 0;
}

unsigned int PYLON_RequestOpenTalkStream(unsigned int, void*, CWaitObserver*)
{
    return 0;
}

unsigned int PYLON_RequestOpenBroadcastStream(unsigned int, void*, CWaitObserver*)
{
    return 0;
}

// Returns at once even when the wait argument is set, since there is no closing to wait for.
bool PYLON_RequestCloseLiveStream(unsigned int, signed char)
{
    return false;
}

bool PYLON_RequestCloseTalkStream(unsigned int, signed char)
{
    return false;
}

bool PYLON_RequestCloseBroadcastStream(unsigned int, signed char)
{
    return false;
}

bool PYLON_PlaybackControlPlay(unsigned int, unsigned int, unsigned long long, unsigned long long,
                               unsigned char, signed char)
{
    return false;
}

unsigned int PYLON_PlaybackControlPlay(unsigned int, unsigned int, unsigned long long,
                                       unsigned long long, unsigned char, void*, signed char,
                                       CWaitObserver*)
{
    return 0;
}

// The channel array is not dereferenced, so neither a null pointer nor a count that disagrees with
// it matters.
bool PYLON_PlaybackControlPlayMultiCh(int, unsigned int*, unsigned int, unsigned long long,
                                      unsigned long long, unsigned char)
{
    return false;
}

// One id stands for the whole set of channels, so 0 refuses all of them together.
unsigned int PYLON_PlaybackControlPlayMultiCh(int, unsigned int*, unsigned int,
                                              unsigned long long, unsigned long long,
                                              unsigned char, void*, CWaitObserver*)
{
    return 0;
}

bool PYLON_PlaybackControlStop(unsigned int, signed char)
{
    return false;
}

bool PYLON_PlaybackControlPause(unsigned int, signed char)
{
    return false;
}

bool PYLON_PlaybackControlResume(unsigned int, signed char)
{
    return false;
}

// Unlike stop, pause and resume, this control has no wait argument.
bool PYLON_PlaybackControlSendFrameIndex(unsigned int, unsigned int)
{
    return false;
}

// The time is a non-const reference, but it is left as the caller passed it.
bool PYLON_OpenOnlyKeyFrame(unsigned int, _file_time&)
{
    return false;
}

bool PYLON_CloseOnlyKeyFrame(unsigned int, _file_time&)
{
    return false;
}

bool PYLON_RecDataBackupStart(unsigned int, unsigned int, unsigned long long, unsigned long long,
                              unsigned char, signed char)
{
    return false;
}

// As in the asynchronous playback start, the user pointer precedes the fromDevice flag.
unsigned int PYLON_RecDataBackupStart(unsigned int, unsigned int, unsigned long long,
                                      unsigned long long, unsigned char, void*, signed char,
                                      CWaitObserver*)
{
    return 0;
}

// The name has no underscore after PYLON. Pylon.h declares it the same way, so both must change
// together or callers fail to link.
bool PYLONRecDataBackupStop(unsigned int, signed char)
{
    return false;
}
