// Plays the audio a device sends on a talk stream. Each open talk stream has a decode entry
// with an engine from the factory; every audio frame that arrives for it is copied and queued,
// and a worker pool of one thread decodes the queued frames one at a time, oldest first, so
// the SDK's delivering thread never waits for audio output.
//
// Threads: the device SDK's thread (StreamCapture), the user-interface thread (OpenEngine,
// CloseEngine, Start, Stop) and the pool's thread (the worker routine). The lock guards the
// pending list, the entries and their frame lists and is never held while an engine decodes;
// an entry's decoding flag keeps its engine alive meanwhile.
//
// The pending list is bounded: when it is full the oldest frame is dropped.
#pragma once

#include "CDecodeFrameData.h"
#include "CSingleton.h"
#include "CStreamCaptureObserver.h"
#include "Observer.h"

#include "CLock.h"

#include <list>
#include <map>
#include <memory>

class CDecodeEngineBase;
class CDecodeFactoryMethod;
class CFrameData;
class CThreadPool;

class CDecodeProc : public CSyncObservable<CDecodeFrameData*>,
                    public CStreamCaptureObserver,
                    public CSingleton<CDecodeProc>
{
    friend class CSingleton<CDecodeProc>;

public:
    // Frames queued for decoding over all streams (about four seconds of talk audio).
    static constexpr size_t MAX_PENDING_FRAMES = 100;

    struct _stream_decode_info {
        CDecodeEngineBase* pDecodeEngine;
        bool bBySoftDecode;          // open (between the first open and the last close)
        unsigned int dwOpenCount;
        bool bDecoding;              // the worker decodes a frame of this stream now
        bool bFrameArrived;
        std::list<CFrameData*>* pFrameBuf; // queued frames, oldest first, one reference each
    };

    ~CDecodeProc() override;

    // The factory is kept, not owned.
    virtual bool InitialDecode(CDecodeFactoryMethod* factory);
    virtual void ReleaseDecode();
    // A frame of a talk stream (copied); the end of a stream does nothing.
    void StreamCapture(unsigned int streamId, const char* data, unsigned long len,
                       unsigned int flag) override;
    // Worker only, lock held: marks the stream as decoding; false when it has no frame or is
    // being decoded already.
    virtual bool SetDecodeStart(unsigned int streamId);
    // Worker only, lock held: ends the decoding and destroys an entry closed meanwhile.
    virtual void SetDecodeFinish(unsigned int streamId);

    bool Start();
    void Stop();
    // False when the factory has no engine for the stream's device.
    bool OpenEngine(unsigned int streamId, unsigned int deviceNodeType);
    // One close per open; the last one destroys the entry (after the decoding under way).
    void CloseEngine(unsigned int streamId);

    // Frames dropped because the pending list was full.
    unsigned long long DroppedFrames();
    size_t PendingFrames();
    bool HasEntry(unsigned int streamId);

private:
    struct DecodeTask {
        CFrameData* pFrame; // one reference
        unsigned int dwStreamID;
    };

    CDecodeProc();

    static void* DecodeRoutine(void* param);
    void DecodeOne();
    // Lock held.
    void DestroyEntry(std::map<unsigned int, _stream_decode_info>::iterator entry);
    void DropOldestPending();
    void QueueRun();

    CLock m_Lock;
    std::list<DecodeTask*> m_PendingList;
    std::unique_ptr<CThreadPool> m_pPool;
    CDecodeFactoryMethod* m_pFactory;
    std::map<unsigned int, _stream_decode_info> m_StreamDecodes;
    // Runs that found every queued frame blocked; a finished decoding queues them again.
    int m_iOwedRuns;
    unsigned long long m_ullDropped;
};
