// Exports served by the stream controller: stream observers, live, talk and broadcast streams,
// playback and backup.
#include "Pylon.h"

#include "CAppStreamCtrl.h"

namespace {

CAppStreamCtrl* Streams()
{
    return CAppStreamCtrl::GetInstance();
}

// These modes belong to CAppStreamCtrl's own enum, a different type from the request controller's,
// which is why the pair is defined again for this file.
const CAppStreamCtrl::NET_CLIENT_WAITMODE kSync = CAppStreamCtrl::NET_CLIENT_SYNC;
const CAppStreamCtrl::NET_CLIENT_WAITMODE kAsync = CAppStreamCtrl::NET_CLIENT_ASYNC;

} // namespace

// The observer exports pass the caller's raw pointer on and keep nothing themselves. Use the
// matching delete export with the same pointer: live, playback and talk registrations go to
// separate controller methods.
void PYLON_AddLiveStreamObserver(CStreamCaptureObserver* observer)
{
    Streams()->AddLiveStreamObserver(observer);
}

void PYLON_DelLiveStreamObserver(CStreamCaptureObserver* observer)
{
    Streams()->DeleteLiveStreamObserver(observer);
}

void PYLON_AddPlaybackStreamObserver(CStreamCaptureObserver* observer)
{
    Streams()->AddPlaybackObserver(observer);
}

void PYLON_DelPlaybackStreamObserver(CStreamCaptureObserver* observer)
{
    Streams()->DeletePlaybackObserver(observer);
}

void PYLON_AddTalkbackStreamObserver(CStreamCaptureObserver* observer)
{
    Streams()->AddTalkStreamObserver(observer);
}

void PYLON_DelTalkbackStreamObserver(CStreamCaptureObserver* observer)
{
    Streams()->DeleteTalkStreamObserver(observer);
}

void PYLON_AddChannelNameChangeObserver(CDevChannelNameUpdateObserver* observer)
{
    Streams()->AddChannelNameChangeObserver(observer);
}

void PYLON_DelChannelNameChangeObserver(CDevChannelNameUpdateObserver* observer)
{
    Streams()->DeleteChannelNameChangeObserver(observer);
}

void PYLON_AddChannelStreamChangeObserver(CDevChannelStreamUpdateObserver* observer)
{
    Streams()->AddChannelStreamChangeObserver(observer);
}

void PYLON_DelChannelStreamChangeObserver(CDevChannelStreamUpdateObserver* observer)
{
    Streams()->DeleteChannelStreamChangeObserver(observer);
}

// Live, talk and broadcast opens are one controller call, told apart by the code near the end:
// 0x501, 0x701 or 0x703. In this call user comes before the mode, unlike in the request
// controller's calls.
unsigned int PYLON_RequestOpenLiveStream(unsigned int channelID, unsigned char streamType,
                                         unsigned char extra, void* user, CWaitObserver* observer)
{
    return Streams()->RequestOpenNetStream(channelID, streamType, extra, user, kAsync, 0x501,
                                           observer);
}

// The first slot carries a node ID here, where the live open puts a channel ID; the fixed 8 and 0
// fill the stream type and extra slots.
unsigned int PYLON_RequestOpenTalkStream(unsigned int nodeID, void* user, CWaitObserver* observer)
{
    return Streams()->RequestOpenNetStream(nodeID, 8, 0, user, kAsync, 0x701, observer);
}

unsigned int PYLON_RequestOpenBroadcastStream(unsigned int nodeID, void* user,
                                              CWaitObserver* observer)
{
    return Streams()->RequestOpenNetStream(nodeID, 8, 0, user, kAsync, 0x703, observer);
}

// Closing needs no code: the live, talk and broadcast exports make the same call, and the stream
// ID alone picks the stream. wait goes on unchanged in place of a mode and an observer.
bool PYLON_RequestCloseLiveStream(unsigned int streamID, signed char wait)
{
    return Streams()->RequestCloseNetStream(streamID, wait) != 0;
}

bool PYLON_RequestCloseTalkStream(unsigned int streamID, signed char wait)
{
    return Streams()->RequestCloseNetStream(streamID, wait) != 0;
}

bool PYLON_RequestCloseBroadcastStream(unsigned int streamID, signed char wait)
{
    return Streams()->RequestCloseNetStream(streamID, wait) != 0;
}

// Playback and backup start through the same controller method: 0x803 plays, 0x809 in
// PYLON_RecDataBackupStart backs up. This form cuts the result to a bool, so a caller that needs
// the number itself must use the asynchronous one.
bool PYLON_PlaybackControlPlay(unsigned int channelID, unsigned int typeMask,
                               unsigned long long start, unsigned long long end,
                               unsigned char extra, signed char fromDevice)
{
    return Streams()->PlaybackControlPlay(channelID, typeMask, start, end, extra, kSync, nullptr,
                                          fromDevice, 0x803, nullptr)
        != 0;
}

unsigned int PYLON_PlaybackControlPlay(unsigned int channelID, unsigned int typeMask,
                                       unsigned long long start, unsigned long long end,
                                       unsigned char extra, void* user, signed char fromDevice,
                                       CWaitObserver* observer)
{
    return Streams()->PlaybackControlPlay(channelID, typeMask, start, end, extra, kAsync, user,
                                          fromDevice, 0x803, observer);
}

// Picks another overload of PlaybackControlPlay, one with a count and an array and without
// fromDevice or a code. count must match the array: channels 3 and 7 are passed as 2 and a pointer
// to the two IDs.
bool PYLON_PlaybackControlPlayMultiCh(int count, unsigned int* channels, unsigned int typeMask,
                                      unsigned long long start, unsigned long long end,
                                      unsigned char extra)
{
    return Streams()->PlaybackControlPlay(count, channels, typeMask, start, end, extra, kSync,
                                          nullptr, nullptr)
        != 0;
}

unsigned int PYLON_PlaybackControlPlayMultiCh(int count, unsigned int* channels,
                                              unsigned int typeMask, unsigned long long start,
                                              unsigned long long end, unsigned char extra,
                                              void* user, CWaitObserver* observer)
{
    return Streams()->PlaybackControlPlay(count, channels, typeMask, start, end, extra, kAsync,
                                          user, observer);
}

// Stop, pause and resume are commands without data, hence the null pointer and size 0. Their codes
// are 0x807, 0x804 and 0x805, so do not derive one from another.
bool PYLON_PlaybackControlStop(unsigned int streamID, signed char wait)
{
    return Streams()->PlaybackControl(streamID, nullptr, 0, 0x807, wait) != 0;
}

bool PYLON_PlaybackControlPause(unsigned int streamID, signed char wait)
{
    return Streams()->PlaybackControl(streamID, nullptr, 0, 0x804, wait) != 0;
}

bool PYLON_PlaybackControlResume(unsigned int streamID, signed char wait)
{
    return Streams()->PlaybackControl(streamID, nullptr, 0, 0x805, wait) != 0;
}

// The payload is this function's own parameter, sent as raw bytes, so its address is valid only
// until the call returns. wait is fixed at 0.
bool PYLON_PlaybackControlSendFrameIndex(unsigned int streamID, unsigned int index)
{
    return Streams()->PlaybackControl(streamID, &index, sizeof(index), 0x808, 0) != 0;
}

// Sends the caller's time structure byte for byte, with its own size as the length. Turning the
// mode off again with 0x80C takes a time as well.
bool PYLON_OpenOnlyKeyFrame(unsigned int streamID, _file_time& time)
{
    return Streams()->PlaybackControl(streamID, &time, sizeof(time), 0x80B, 0) != 0;
}

bool PYLON_CloseOnlyKeyFrame(unsigned int streamID, _file_time& time)
{
    return Streams()->PlaybackControl(streamID, &time, sizeof(time), 0x80C, 0) != 0;
}

bool PYLON_RecDataBackupStart(unsigned int channelID, unsigned int typeMask,
                              unsigned long long start, unsigned long long end, unsigned char extra,
                              signed char fromDevice)
{
    return Streams()->PlaybackControlPlay(channelID, typeMask, start, end, extra, kSync, nullptr,
                                          fromDevice, 0x809, nullptr)
        != 0;
}

// Same argument order as the asynchronous PYLON_PlaybackControlPlay, with user ahead of
// fromDevice.
unsigned int PYLON_RecDataBackupStart(unsigned int channelID, unsigned int typeMask,
                                      unsigned long long start, unsigned long long end,
                                      unsigned char extra, void* user, signed char fromDevice,
                                      CWaitObserver* observer)
{
    return Streams()->PlaybackControlPlay(channelID, typeMask, start, end, extra, kAsync, user,
                                          fromDevice, 0x809, observer);
}

// The exported name has no underscore after PYLON, and callers must spell it so. 0x80A ends what
// 0x809 began, while playback is stopped with 0x807.
bool PYLONRecDataBackupStop(unsigned int streamID, signed char wait)
{
    return Streams()->PlaybackControl(streamID, nullptr, 0, 0x80A, wait) != 0;
}
