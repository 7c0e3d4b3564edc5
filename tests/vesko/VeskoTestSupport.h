// Shared pieces of the libVesko tests: outputs that record what the controllers play, decoded
// frames made by hand, clip paths and ffmpeg runs.
#pragma once

#include "CAudioOutput.h"
#include "CDecodeFrame.h"
#include "CVideoOutput.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

struct PlayedFrame {
    int port;
    tuint32 kind;
    tuint32 seq;
    tuint64 recordTime;
    tuint64 displayTime;
    int width;
    int height;
    std::vector<unsigned char> data;
};

// Records every picture handed to the display; WaitFor lets threaded tests wait for a count.
class CRecordingVideoOutput : public CVideoOutput
{
public:
    bool Initial() override
    {
        ++m_iInitials;
        return !m_bFailInitial;
    }
    void Quit() override { ++m_iQuits; }
    bool VideoProc(int port, CDecodeFrame* frame) override;
    bool ReleasePort(int port) override;

    std::vector<PlayedFrame> Frames(int port = -1);
    std::vector<int> Released();
    // True once at least count pictures were shown (any port), within the time limit.
    bool WaitFor(size_t count, int seconds = 60);
    void Clear();

    int m_iInitials = 0;
    int m_iQuits = 0;
    bool m_bFailInitial = false;

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<PlayedFrame> m_frames;
    std::vector<int> m_released;
};

class CRecordingAudioOutput : public CAudioOutput
{
public:
    bool Initial() override { return true; }
    void Quit() override {}
    bool AudioProc(int port, CDecodeFrame* frame) override;
    bool RegisterPort(int port) override;
    bool ReleasePort(int port) override;

    std::vector<PlayedFrame> Frames();
    int SoundPort();
    // "R<port>" and "U<port>" for every register and release of the sound port, in order.
    std::vector<std::string> Events();

private:
    std::mutex m_mutex;
    std::vector<PlayedFrame> m_frames;
    int m_iSoundPort = -1;
    std::vector<std::string> m_events;
};

// A decoded frame of the kind with the given display time (100-ns units); one reference.
CDecodeFrame* MakeFrame(tuint32 kind, tuint64 displayTime, tuint32 seq = 0, int bytes = 16);
PlayedFrame Describe(int port, const CDecodeFrame* frame);

std::string ClipPath(const std::string& name);
std::vector<unsigned char> ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
// A fresh directory under the build tree for this test's files.
std::string ScratchDir(const std::string& name);
// Runs ffmpeg quietly with the arguments; true on success.
bool RunFfmpeg(const std::string& args);

// YV12 (Y, V, U) to the I420 order (Y, U, V) of ffmpeg's reference pictures.
std::vector<unsigned char> ToI420(const std::vector<unsigned char>& yv12, int width, int height);

// 100-ns units per millisecond.
const tuint64 kMs = 10000;
