// The audio output of the library: which port is heard, the format the output was started
// with, and the volume. Only the sound port's samples reach the output; the output is
// restarted when their format changes. The sound port and the format change under the
// manager's lock, atomically with respect to AudioProc on the clock thread.
#pragma once

#include "CAudioOutput.h"
#include "CAudioPlay.h"
#include "CLock.h"
#include "Vesko.h"

class CAudioPlayManager : public CAudioOutput
{
public:
    CAudioPlayManager();
    ~CAudioPlayManager() override;

    // True even without an output device (nothing is heard then).
    bool Initial() override;
    void Quit() override;
    bool AudioProc(int port, CDecodeFrame* frame) override;
    bool RegisterPort(int port) override;
    bool ReleasePort(int port) override;

    bool SetVolume(unsigned short volume) { return m_audioPlay.SetVolume(volume); }
    bool GetVolume(unsigned short& volume) { return m_audioPlay.GetVolume(volume); }

    CAudioPlay& GetAudioPlay() { return m_audioPlay; }
    int GetSoundPort();

private:
    void StopOutput();

    CAudioPlay m_audioPlay;
    tWAVEFORMATEX m_format; // all zero: output not started
    int m_iSoundPort;
    CLock m_lock;
};
