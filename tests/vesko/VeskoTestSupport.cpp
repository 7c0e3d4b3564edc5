#include "VeskoTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

bool CRecordingVideoOutput::VideoProc(int port, CDecodeFrame* frame)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.push_back(Describe(port, frame));
    m_cond.notify_all();
    return true;
}

bool CRecordingVideoOutput::ReleasePort(int port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released.push_back(port);
    return true;
}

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
    return m_cond.wait_for(lock, std::chrono::seconds(seconds),
                           [&] { return m_frames.size() >= count; });
}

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
    if (frame->m_pData)
        f.data.assign(frame->m_pData, frame->m_pData + frame->m_iDataLen);
    return f;
}

std::string ClipPath(const std::string& name)
{
    return std::string(VESKO_CLIP_DIR) + "/" + name;
}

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

std::string ScratchDir(const std::string& name)
{
    const std::filesystem::path dir =
        std::filesystem::path(QV_TEST_BINARY_DIR) / "vesko_scratch" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

bool RunFfmpeg(const std::string& args)
{
    const std::string command = "ffmpeg -hide_banner -loglevel error -y " + args;
    return std::system(command.c_str()) == 0;
}

std::vector<unsigned char> ToI420(const std::vector<unsigned char>& yv12, int width, int height)
{
    const size_t luma = static_cast<size_t>(width) * height;
    const size_t chroma = luma / 4;
    std::vector<unsigned char> out(yv12);
    std::copy(yv12.begin() + luma + chroma, yv12.begin() + luma + 2 * chroma, out.begin() + luma);
    std::copy(yv12.begin() + luma, yv12.begin() + luma + chroma, out.begin() + luma + chroma);
    return out;
}
