// Audio output of a library without a sound device: the sound port is remembered, samples are
// played (paced, reported to the display callback) and not heard.
#pragma once

#include "CAudioOutput.h"

class CNullAudioOutput : public CAudioOutput
{
public:
    CNullAudioOutput() : m_iSoundPort(-1) {}

    bool Initial() override { return true; }
    void Quit() override { m_iSoundPort = -1; }
    bool AudioProc(int, CDecodeFrame*) override { return true; }
    bool RegisterPort(int port) override
    {
        m_iSoundPort = port;
        return true;
    }
    bool ReleasePort(int port) override
    {
        if (port != m_iSoundPort)
            return false;
        m_iSoundPort = -1;
        return true;
    }

private:
    int m_iSoundPort;
};
