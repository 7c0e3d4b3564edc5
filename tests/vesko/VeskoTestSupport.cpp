/*
 * Gives the tests outputs that record what is played, hand-made frames, file and process helpers,
 * and sound and colour calculations to compare against. The recorders turn each frame into a
 * PlayedFrame through Describe under their own mutex, and their accessors return copies, so a test
 * can look while other threads still play. RunChildTests and ProbeStreams go through RunCommand to
 * capture text, while ReadSoundFile converts with RunFfmpeg and loads the result with ReadFile.
 */
#include "VeskoTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Describe copies the pixel bytes, so the record stays valid whatever becomes of the frame
// afterwards. The push happens under the mutex that WaitFor checks its count with, so a waiter
// cannot miss the wake-up.
bool CRecordingVideoOutput::VideoProc(int port, CDecodeFrame* frame)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.push_back(Describe(port, frame));
    m_cond.notify_all();
    return true;
}

// Accepts any port, even one that never showed a picture, and keeps repeated releases as separate
// entries.
bool CRecordingVideoOutput::ReleasePort(int port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released.push_back(port);
    return true;
}

// A negative port selects the pictures of all ports; the order of play is kept either way.
std::vector<PlayedFrame> CRecordingVideoOutput::Frames(int port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<PlayedFrame> out;
    for (const PlayedFrame& f : m_frames)
        if (port < 0 || f.port == port)
            out.push_back(f);
    return out;
}

std::vector<int> CRecordingVideoOutput::Released()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_released;
}

bool CRecordingVideoOutput::WaitFor(size_t count, int seconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The count is checked before sleeping, so a total already reached returns at once, and again
    // after every wake-up. It is the total since the last Clear, not the number of further
    // pictures. On timeout the result is the last check of the count.
    return m_cond.wait_for(lock, std::chrono::seconds(seconds),
                           [&] { return m_frames.size() >= count; });
}

// Restarts the count that WaitFor looks at; m_iInitials and m_iQuits keep their values.
void CRecordingVideoOutput::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.clear();
    m_released.clear();
}

bool CRecordingAudioOutput::AudioProc(int port, CDecodeFrame* frame)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.push_back(Describe(port, frame));
    return true;
}

// A new port simply replaces the old one without a "U" event. After registering 1 and then 2 the
// events are R1, R2, and releasing 1 is refused.
bool CRecordingAudioOutput::RegisterPort(int port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_iSoundPort = port;
    m_events.push_back("R" + std::to_string(port));
    return true;
}

bool CRecordingAudioOutput::ReleasePort(int port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the port that holds the sound may give it up; a refused release leaves no event.
    if (port != m_iSoundPort)
        return false;
    m_iSoundPort = -1;
    m_events.push_back("U" + std::to_string(port));
    return true;
}

std::vector<PlayedFrame> CRecordingAudioOutput::Frames()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

int CRecordingAudioOutput::SoundPort()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_iSoundPort;
}

std::vector<std::string> CRecordingAudioOutput::Events()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

// The kind decides which header is filled in: 4x2 for the picture kinds, the wave format for the
// audio kinds; other kinds keep what the constructor set. The record time is made equal to the
// display time.
CDecodeFrame* MakeFrame(tuint32 kind, tuint64 displayTime, tuint32 seq, int bytes)
{
    CDecodeFrame* frame = new CDecodeFrame(nullptr, bytes);
    frame->m_dwKind = kind;
    frame->m_ullDisplayTime = displayTime;
    frame->m_ullRecordTime = displayTime;
    frame->m_dwSeqIndex = seq;
    if (kind == DECODE_FRAME_PICTURE || kind == DECODE_FRAME_VIDEO_EMPTY) {
        frame->m_bitmap.biSize = 40;
        frame->m_bitmap.biWidth = 4;
        frame->m_bitmap.biHeight = 2;
        frame->m_bitmap.biCompression = CVideoOutput::SUPPORTED_COMPRESSION;
    } else if (kind == DECODE_FRAME_AUDIO || kind == DECODE_FRAME_AUDIO_EMPTY) {
        frame->m_wave.wFormatTag = 1;
    }
    return frame;
}

PlayedFrame Describe(int port, const CDecodeFrame* frame)
{
    PlayedFrame f;
    f.port = port;
    f.kind = frame->m_dwKind;
    f.seq = frame->m_dwSeqIndex;
    f.recordTime = frame->m_ullRecordTime;
    f.displayTime = frame->m_ullDisplayTime;
    f.width = frame->m_bitmap.biWidth;
    f.height = frame->m_bitmap.biHeight;
    // A frame without a buffer gives empty data, whatever its length field says.
    if (frame->m_pData)
        f.data.assign(frame->m_pData, frame->m_pData + frame->m_iDataLen);
    return f;
}

std::string ClipPath(const std::string& name)
{
    return std::string(VESKO_CLIP_DIR) + "/" + name;
}

// The stream buffer iterators take the bytes unchanged, without skipping white space. A file that
// cannot be opened gives an empty vector, just like an empty file.
std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Deletes what an earlier call with the same name left behind, so tests that may run at the same
// time need different names.
std::string ScratchDir(const std::string& name)
{
    const std::filesystem::path dir =
        std::filesystem::path(QV_TEST_BINARY_DIR) / "vesko_scratch" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The arguments pass through the shell, so callers quote their paths. The -y option lets ffmpeg
// replace an existing output instead of asking.
bool RunFfmpeg(const std::string& args)
{
    const std::string command = "ffmpeg -hide_banner -loglevel error -y " + args;
    return std::system(command.c_str()) == 0;
}

// Swaps the two chroma planes. For 176x144 the luma takes 25344 bytes and each chroma plane 6336,
// so V moves from offset 25344 to 31680 and U the other way. Both copies read from the input, so
// the first cannot spoil the second. Width and height must be even.
std::vector<unsigned char> ToI420(const std::vector<unsigned char>& yv12, int width, int height)
{
    const size_t luma = static_cast<size_t>(width) * height;
    const size_t chroma = luma / 4;
    std::vector<unsigned char> out(yv12);
    std::copy(yv12.begin() + luma + chroma, yv12.begin() + luma + 2 * chroma, out.begin() + luma);
    std::copy(yv12.begin() + luma, yv12.begin() + luma + chroma, out.begin() + luma + chroma);
    return out;
}

// Returns the wait status of pclose, not a plain exit code: RunChildTests unpacks it with
// WEXITSTATUS. The result is -1 when the pipe cannot be opened.
int RunCommand(const std::string& command, std::string& output, bool withErrors)
{
    output.clear();
    const std::string full = command + (withErrors ? " 2>&1" : "");
    std::FILE* pipe = popen(full.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    size_t n;
    // Reads until end of file before closing, so the command can finish writing.
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, n);
    return pclose(pipe);
}

std::vector<std::map<std::string, std::string>> ProbeStreams(const std::string& path,
                                                             const std::string& extra)
{
    std::string text;
    RunCommand("ffprobe -v error " + extra + " -show_streams '" + path + "'", text);
    std::vector<std::map<std::string, std::string>> streams;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "[STREAM]") {
            streams.emplace_back();
            continue;
        }
        // Splits at the first '=', so a value may itself contain one. Lines before the first
        // section and lines without '=', such as the closing tag, are dropped.
        const size_t eq = line.find('=');
        if (eq != std::string::npos && !streams.empty())
            streams.back()[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return streams;
}

const char* const kChildVariable = "QV_VESKO_CHILD";

int RunChildTests(const std::string& filter, const std::vector<std::string>& environment,
                  std::string& output)
{
    char self[4096] = {};
    // Resolved here because inside the shell /proc/self would name the shell. readlink writes no
    // terminator, so n gives the length.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0)
        return -1;
    // Builds a line such as A=1 QV_VESKO_CHILD=1 '/path/test' --gtest_filter='X'. The shell reads
    // the assignments, so a value with spaces must arrive quoted.
    std::string command;
    for (const std::string& variable : environment)
        command += variable + " ";
    command += std::string(kChildVariable) + "=1 '" + std::string(self, static_cast<size_t>(n)) +
               "' --gtest_filter='" + filter + "'";
    const int status = RunCommand(command, output, true);
    // A shell ended by a signal and a pipe that failed to open both give -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string WriteOpenALConfig(const std::string& dir, const std::string& wavePath)
{
    const std::string path = dir + "/alsoft.conf";
    const std::string text = wavePath.empty()
                                 ? std::string("[general]\ndrivers=none-at-all\n")
                                 : "[general]\ndrivers=wave\n[wave]\nfile=" + wavePath + "\n";
    WriteFile(path, std::vector<unsigned char>(text.begin(), text.end()));
    return path;
}

bool ReadSoundFile(const std::string& path, std::vector<float>& stereo)
{
    const std::string raw = path + ".f32";
    if (!RunFfmpeg("-i '" + path + "' -f f32le -acodec pcm_f32le -ac 2 -ar 44100 '" + raw + "'"))
        return false;
    const std::vector<unsigned char> bytes = ReadFile(raw);
    // Four bytes make one float, left and right in turn, so a second of sound is 88200 values.
    stereo.resize(bytes.size() / sizeof(float));
    std::memcpy(stereo.data(), bytes.data(), stereo.size() * sizeof(float));
    return !stereo.empty();
}

// Peak and channel difference cover the whole sound, but only the left channel decides what is
// loud and where the tone crosses zero.
ToneStats AnalyseTone(const std::vector<float>& stereo, double threshold)
{
    ToneStats stats;
    const size_t frames = stereo.size() / 2;
    size_t first = frames, last = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double l = stereo[2 * i], r = stereo[2 * i + 1];
        stats.peak = std::max(stats.peak, std::max(std::fabs(l), std::fabs(r)));
        stats.channelDiff = std::max(stats.channelDiff, std::fabs(l - r));
        if (std::fabs(l) > threshold) {
            first = std::min(first, i);
            last = i;
        }
    }
    // With no loud sample, or just one, length and frequency stay 0.
    if (first >= last)
        return stats;
    stats.seconds = static_cast<double>(last - first) / 44100.0;
    // The typical distance between upward zero crossings of the tone: pauses in the sound (a
    // late clock under load) make a few long ones, which do not count.
    std::vector<size_t> periods;
    // Zero means no crossing yet; a real one is at least first + 1, so the two cannot be confused.
    size_t previous = 0;
    for (size_t i = first + 1; i <= last; ++i)
        if (stereo[2 * (i - 1)] < 0 && stereo[2 * i] >= 0) {
            if (previous)
                periods.push_back(i - previous);
            previous = i;
        }
    if (periods.size() > 2) {
        std::sort(periods.begin(), periods.end());
        // Averages the periods within 20% of the median. A 441 Hz tone has periods of 100 samples,
        // so 80 to 120 count, a gap of 5000 is left out, and 44100 / 100 gives 441.
        const double median = static_cast<double>(periods[periods.size() / 2]);
        double sum = 0;
        size_t n = 0;
        for (size_t p : periods)
            if (std::fabs(p - median) <= median * 0.2) {
                sum += static_cast<double>(p);
                ++n;
            }
        stats.frequency = 44100.0 * static_cast<double>(n) / sum;
    }
    return stats;
}

// The phase counts samples, so a tone made in blocks continues without a click: after 1000 samples
// the next block passes 1000. An amplitude above 1.0 would not fit a short.
std::vector<short> Sine(double frequency, int rate, double amplitude, size_t samples,
                        size_t phase)
{
    std::vector<short> out(samples);
    for (size_t i = 0; i < samples; ++i)
        out[i] = static_cast<short>(amplitude * 32767.0 *
                                    std::sin(2.0 * M_PI * frequency * (i + phase) / rate));
    return out;
}

// Luma is used as it stands, without an offset for black. For 128, 128, 255 red comes to 302 and
// is limited to 255, green 38.7 is cut to 38, and blue stays 128.
Rgb8 SnapshotColour(int y, int u, int v)
{
    auto clamp = [](double x) {
        const int i = static_cast<int>(x);
        return i < 0 ? 0 : (i > 255 ? 255 : i);
    };
    return {clamp(y + 1.370705 * (v - 128)),
            clamp(y - 0.698001 * (u - 128) - 0.703125 * (v - 128)),
            clamp(y + 1.732446 * (u - 128))};
}

// Expands limited-range luma, so 16 is about black and 235 about white. Chroma 128 lies slightly
// above the middle (128/255 - 0.5 is about 0.002), so 16, 128, 128 gives 1, 0, 1 and not pure
// black.
Rgb8 DisplayColour(int y, int u, int v)
{
    const double Y = 1.1643 * (y / 255.0 - 0.0625);
    const double U = u / 255.0 - 0.5;
    const double V = v / 255.0 - 0.5;
    auto to8 = [](double c) {
        const double x = c < 0 ? 0 : (c > 1 ? 1 : c);
        return static_cast<int>(x * 255.0 + 0.5);
    };
    return {to8(Y + 1.5958 * V), to8(Y - 0.39173 * U - 0.81290 * V), to8(Y + 2.017 * U)};
}
