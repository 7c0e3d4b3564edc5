// Where play controllers hand the samples they play: the sound output implements it, tests
// record it. AudioProc runs on the play clock thread for the frames of every port (only the
// registered sound port is heard); the frame is lent for the call. RegisterPort and
// ReleasePort run on callers' threads.
#pragma once

class CDecodeFrame;

class CAudioOutput
{
public:
    virtual ~CAudioOutput() {}

    virtual bool Initial() = 0;
    virtual void Quit() = 0;
    virtual bool AudioProc(int port, CDecodeFrame* frame) = 0;
    // The port becomes the one that is heard.
    virtual bool RegisterPort(int port) = 0;
    // The port stops being heard; false when it was not the sound port.
    virtual bool ReleasePort(int port) = 0;
};
