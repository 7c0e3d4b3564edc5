// A port's play controller: holds decoded frames in a short queue and decides on which tick of
// the play clock each one is played. Frames are played outside the queue lock; callbacks run
// under the callback lock.
#pragma once

#include "CLock.h"
#include "Vesko.h"

#include <deque>

class CAudioOutput;
class CDecodeFrame;
class CVideoOutput;

class CPlayCtrlBase
{
public:
    // Speeds run from 1/32 to 32 times normal, as the playback controls offer them.
    static constexpr int MIN_SPEED_EXPONENT = -5;
    static constexpr int MAX_SPEED_EXPONENT = 5;

    CPlayCtrlBase(CVideoOutput& video, CAudioOutput& audio, int port);
    // Releases every queued frame.
    virtual ~CPlayCtrlBase();
    CPlayCtrlBase(const CPlayCtrlBase&) = delete;
    CPlayCtrlBase& operator=(const CPlayCtrlBase&) = delete;

    // One tick of the play clock (clock thread); period in microseconds.
    virtual void OnTimer(unsigned period) = 0;
    // Clock thread, just before a tick: count periods passed without a tick (the thread was
    // busy). Only a controller that follows real time counts them.
    virtual void OnMissedTicks(unsigned period, unsigned count)
    {
        (void)period;
        (void)count;
    }
    // True when the frame was taken (the controller holds its own reference).
    virtual bool PushFrame(CDecodeFrame* frame) = 0;
    virtual bool Pause() { return false; }
    virtual bool Fast() { return false; }
    virtual bool Slow() { return false; }
    virtual bool Next() { return false; }
    virtual bool AdjustDISFrameNum(unsigned) { return false; }
    virtual void OnDecodeBufFull() {}
    // Holds fewer frames than it needs to play on; only a realtime controller says so.
    virtual bool IsRunningDry() { return false; }
    // The port's stream ended and another may follow: a realtime controller drops what it
    // holds and waits for the next stream's start buffer; other kinds answer false.
    virtual bool ResetStream() { return false; }

    // Hands the frame to its output and the callbacks, then drops the controller's reference.
    bool PlayOneFrame(CDecodeFrame* frame);
    bool VideoProc(CDecodeFrame* frame);
    bool SetDisplayCBFun(VESKO_DISPLAY_CALLBACK fn, void* user);
    bool SetFileEndCBFun(VESKO_FILE_END_CALLBACK fn, void* user);
    void DisplayCallBack(CDecodeFrame* frame);

    int GetPort() const { return m_iPort; }
    int GetQueuedCount();

    // The tick scaled by 2 to the exponent.
    static unsigned ScaleTick(unsigned period, int exponent);

protected:
    // Plays queued samples and markers up to and including the next picture; false when the
    // queue ran empty before a picture.
    bool PlayToNextPicture();
    // Called with a stepped picture just before it is played.
    virtual void OnStepPicture(CDecodeFrame*) {}
    // Takes the head of the queue (queue lock held); null when empty.
    CDecodeFrame* PopFrame();
    // Appends with a reference of the controller's own (queue lock held).
    void AppendFrame(CDecodeFrame* frame);

    CLock m_queueLock;
    std::deque<CDecodeFrame*> m_frames;
    CVideoOutput& m_video;
    CAudioOutput& m_audio;
    int m_iPort;
    CLock m_callbackLock;
    VESKO_DISPLAY_CALLBACK m_pfnDisplay;
    void* m_pDisplayUser;
    VESKO_FILE_END_CALLBACK m_pfnFileEnd;
    void* m_pFileEndUser;
};
