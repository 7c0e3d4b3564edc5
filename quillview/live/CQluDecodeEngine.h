// Plays a device's talk audio: every audio frame goes whole to an audio-only media play port,
// made with the first audio frame, which then becomes the program's sound output.
#pragma once

#include "CDecodeEngineBase.h"

class CQluDecodeEngine : public CDecodeEngineBase
{
public:
    CQluDecodeEngine();
    ~CQluDecodeEngine() override;
    CQluDecodeEngine(const CQluDecodeEngine&) = delete;
    CQluDecodeEngine& operator=(const CQluDecodeEngine&) = delete;

    // 1 for a frame that is no audio frame (or too short to say), or while no port can be
    // made; never hands back a decoded frame.
    int StreamDecode(CFrameData* frame, CDecodeFrameData*& out) override;

    int GetPort() const { return m_iPort; }

private:
    int m_iPort; // 0 until the first audio frame
};
