// Where play controllers hand the pictures they play: the display implements it, tests record
// it. VideoProc runs on the play clock thread, and on a decode thread for the first picture of
// a synchronised group member; the frame is lent for the call (Increment its m_Ref to keep it,
// Release it later). ReleasePort and GetDisplayFrame run on callers' threads.
#pragma once

class CDecodeFrame;

class CVideoOutput
{
public:
    // The picture format every output shows.
    static constexpr unsigned int SUPPORTED_COMPRESSION = 0x32315659; // "YV12"

    virtual ~CVideoOutput() {}

    virtual bool Initial() = 0;
    virtual void Quit() = 0;
    // Shows a picture of the port; true when drawn.
    virtual bool VideoProc(int port, CDecodeFrame* frame) = 0;
    // The port no longer shows anything (stream closed or port destroyed).
    virtual bool ReleasePort(int port) = 0;
    // Clock thread, after every controller's tick: an output that draws does it here, so that
    // only the clock thread renders.
    virtual void OnClockTick() {}
    // The picture the port shows now with a reference for the caller, or null.
    virtual CDecodeFrame* GetDisplayFrame(int) { return nullptr; }

    // The compression the decoders must deliver for a stream of the given one.
    static unsigned int GetSupportCompression(unsigned int) { return SUPPORTED_COMPRESSION; }
};
