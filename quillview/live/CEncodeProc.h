// Turns the microphone into talk frames for devices. Each talk or broadcast device has an
// encode entry (an encoder id with its microphone output stream id, device and device type);
// its engine is made once the device's audio codec is known. Every microphone block the audio
// device manager hands out is encoded by the engine of the block's output stream id, and the
// frame goes to the observers (the talk and broadcast windows), who send it to the device.
//
// Threads: the audio device manager's fan-out thread (Update), the user-interface thread
// (OpenEngine, CloseEngine) and the device SDK's thread that delivers the device's audio
// (SetAudioEncodeType). This lock guards the entries and is held while a block is encoded, not
// while its frames are handed out: the observers send them to devices, and a user-interface
// call must not wait for that. So no block is encoded for a closed encoder after CloseEngine
// returns, but a frame encoded just before may still reach the observers; they drop frames of
// encoders they no longer hold. The observers are called under the observer lock only.
// Observers must not call back into the encode processing or the audio device manager.
#pragma once

#include "CDecodeFrameData.h"
#include "CEncodeFrameData.h"
#include "CSingleton.h"
#include "Observer.h"

#include "CLock.h"

#include <map>

class CEncodeEngineBase;

class CEncodeProc : public CSyncObservable<CEncodeFrameData*>,
                   public CSyncObserver<CDecodeFrameData*>,
                   public CSingleton<CEncodeProc>
{
    friend class CSingleton<CEncodeProc>;

public:
    static constexpr unsigned int FIRST_ENCODER_ID = 90;

    struct _tag_Encode_Info {
        CEncodeEngineBase* pEngine; // owned; null until the codec is known
        unsigned int dwOutStreamID;
        unsigned int dwDeviceNodeID;
        unsigned int dwDeviceNodeType;
    };

    ~CEncodeProc() override;

    bool InitialEncode() { return true; }
    void ReleaseEncode() {}

    // A new encode entry without an engine; returns its encoder id.
    unsigned int OpenEngine(unsigned int outStreamId, unsigned int deviceNodeId,
                            unsigned int deviceNodeType);
    // The entry and its engine go; unknown ids do nothing. Waits for a block being encoded,
    // not for its frames being sent.
    void CloseEngine(unsigned int encoderId);
    // Makes the entry's engine for the codec; only the first call for an entry has effect, and
    // only the maker's device types (258, 259, 260, 265) get one.
    bool SetAudioEncodeType(unsigned int encoderId, unsigned short codec);

    // A microphone block from the audio device manager.
    void Update(CDecodeFrameData* block, CSyncObservable<CDecodeFrameData*>* source) override;

    // The codec number of a device's audio frame, read only when the frame is long enough to
    // hold the stream header, an audio frame header and its 12-byte extension.
    static bool GetTalkFrameCodec(const void* data, unsigned long len, unsigned short& codec);

private:
    CEncodeProc();

    CLock m_Lock;
    std::map<unsigned int, _tag_Encode_Info> m_EncodeMap;
    unsigned int m_dwLastEncoderID;
};
