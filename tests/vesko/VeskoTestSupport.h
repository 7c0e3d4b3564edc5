// Shared pieces of the libVesko tests: outputs that record what the controllers play, decoded
// frames made by hand, clip paths and ffmpeg runs.
#pragma once

#include "CAudioOutput.h"
#include "CDecodeFrame.h"
#include "CVideoOutput.h"

#include <condition_variable>
#include <map>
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
// Runs a shell command; its standard output (and error when withErrors) in output; the exit
// status.
int RunCommand(const std::string& command, std::string& output, bool withErrors = false);
// Runs the tests of this executable that match filter in a child process with the extra
// environment ("NAME=value" each); the child's exit status, its output in output.
int RunChildTests(const std::string& filter, const std::vector<std::string>& environment,
                  std::string& output);
// Set in such a child: the name of the environment variable and its value.
extern const char* const kChildVariable;
// An OpenAL configuration file in dir: the wave-file output into wavePath, or (empty path) no
// output driver at all. Its path.
std::string WriteOpenALConfig(const std::string& dir, const std::string& wavePath);

// A tone found in sound: where it is loud, its frequency and level.
struct ToneStats {
    double seconds = 0;     // from the first to the last loud sample
    double frequency = 0;   // from the zero crossings of the loud part
    double peak = 0;        // largest magnitude, full scale 1.0
    double channelDiff = 0; // largest difference between left and right
};
// Reads any sound file with ffmpeg as 44.1 kHz stereo float; false when it cannot.
bool ReadSoundFile(const std::string& path, std::vector<float>& stereo);
ToneStats AnalyseTone(const std::vector<float>& stereo, double threshold = 0.02);
// 16-bit mono samples of a sine: frequency in Hz, amplitude of full scale 32767.
std::vector<short> Sine(double frequency, int rate, double amplitude, size_t samples,
                        size_t phase = 0);

// "key=value" lines of ffprobe's default output, one map per "[STREAM]" section.
std::vector<std::map<std::string, std::string>> ProbeStreams(const std::string& path,
                                                             const std::string& extra = "");

// YV12 (Y, V, U) to the I420 order (Y, U, V) of ffmpeg's reference pictures.
std::vector<unsigned char> ToI420(const std::vector<unsigned char>& yv12, int width, int height);

// Colours of one Y, U, V sample (8-bit), as the formulas of the two outputs give them.
struct Rgb8 {
    int r, g, b;
};
// Snapshots: computed in double precision, truncated and limited to 0..255.
Rgb8 SnapshotColour(int y, int u, int v);
// The display: the GPU's conversion, rounded to 8 bits.
Rgb8 DisplayColour(int y, int u, int v);

// 100-ns units per millisecond.
const tuint64 kMs = 10000;
