// Recording: the files must be read by ffprobe and ffmpeg as the stream that was recorded.
#include "AviWalk.h"
#include "CAVIWriter.h"
#include "CPacketBuilder.h"
#include "CStreamClip.h"
#include "CVeskoManager.h"
#include "CWriteFileEngine.h"
#include "VeskoTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

using namespace ZORM_DEFINE;

namespace {

const tuint64 kBase = 133000000000000000ULL; // a 2022 date, 100-ns units since 1601
const unsigned kTick = 8000;
const size_t kAlawBlock = 320;               // 40 ms of 8 kHz G.711

struct Packet {
    std::vector<unsigned char> bytes;
};

std::vector<unsigned char> VideoUnit(const CStreamClip& clip, size_t i, tuint64 timestamp,
                                     bool ntsc)
{
    const CStreamClip::AccessUnit& unit = clip.Units()[i];
    CPacketBuilder::Frame frame =
        CPacketBuilder::Video(unit.key, CPacketBuilder::FOURCC_H264, 176, 144, timestamp, 0,
                              static_cast<tuint32>(i));
    frame.ext.standardOrChannels = ntsc ? 1 : 0;
    return CPacketBuilder::Build(frame, unit.bytes);
}

std::vector<unsigned char> AlawPacket(tuint64 timestamp, tuint32 seq = 0)
{
    CPacketBuilder::Frame frame = CPacketBuilder::Audio(1, timestamp);
    frame.sendIndex = seq;
    return CPacketBuilder::Build(frame, std::vector<unsigned char>(kAlawBlock, 0xD5));
}

std::vector<std::string> AviFiles(const std::string& dir)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".avi")
            files.push_back(entry.path().string());
    // "name.avi" before "name(001).avi".
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return files;
}

// Feeds one packet to the recorder of an engine, as the decode manager does.
int Write(CWriteFileEngine& engine, const std::vector<unsigned char>& packet)
{
    _stream_header_info sh;
    _frame_header_info fh;
    std::memcpy(&sh, packet.data(), sizeof(sh));
    std::memcpy(&fh, packet.data() + sizeof(sh), sizeof(fh));
    const int headers = NET_STREAM_HEADER_LENGTH + FRAME_HEADER_INFO_LENGTH;
    return engine.WriteFrame(sh, fh, packet.data() + headers,
                             static_cast<int>(packet.size()) - headers);
}

std::vector<unsigned char> FakeVideo(bool key, tuint64 timestamp, int width = 176,
                                     int height = 144, size_t bytes = 101)
{
    return CPacketBuilder::Build(
        CPacketBuilder::Video(key, CPacketBuilder::FOURCC_H264, width, height, timestamp),
        std::vector<unsigned char>(bytes, 0x42));
}

// A library whose decode passes and clock ticks run on the test's thread.
struct HandLibrary {
    CRecordingVideoOutput video;
    CRecordingAudioOutput audio;
    CVeskoManager vesko{&video, &audio, 0, kTick, false};
};

struct Written {
    int results[6] = {};
    int videoWithData = 0;
    int audioWithData = 0;
    int ends = 0;
};

void OnWriteFile(int, const FRAME_TYPE& frame, const std::uint64_t&, void* user)
{
    Written* w = static_cast<Written*>(user);
    if (frame.dwSeqIndex == 0xFFFFFFFF) {
        ++w->ends;
        return;
    }
    if (frame.pData)
        ++(frame.bAudio ? w->audioWithData : w->videoWithData);
}

class AviRecordTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_clip.Load(ClipPath("h264_176x144.264"), false)); }

    // Records the clip with audio through a port of a library whose passes run here.
    std::string RecordThroughPort(const std::string& dir, bool decodeToo, bool ntsc,
                                  Written& written)
    {
        HandLibrary library;
        CVeskoManager& vesko = library.vesko;
        EXPECT_TRUE(vesko.Initial());
        int port = 0;
        EXPECT_TRUE(vesko.CreatePort(port));
        if (decodeToo) {
            EXPECT_TRUE(vesko.SetStreamOpenMode(port, VESKO_STREAM_REALTIME));
            EXPECT_TRUE(vesko.OpenStream(port, 0));
        }
        CDecodeManager& decode = vesko.GetDecodeManager();
        EXPECT_TRUE(decode.StartDataRecord(port, (dir + "/cam").c_str(), 0));
        EXPECT_TRUE(decode.SetWriteFileCBFun(port, &OnWriteFile, &written));
        const tuint64 step = ntsc ? 333667 : 400000;
        for (size_t i = 0; i < m_clip.Units().size(); ++i) {
            Feed(vesko, port, VideoUnit(m_clip, i, kBase + i * step, ntsc));
            Feed(vesko, port, AlawPacket(kBase + i * step, static_cast<tuint32>(i)));
        }
        Feed(vesko, port, CPacketBuilder::Build(CPacketBuilder::End(kBase + 30 * step), {}));
        // Every queued packet reaches the recorder before it stops.
        int buffer, queued, tasks = 1;
        bool pending = true;
        for (int i = 0; i < 10000 && (tasks > 0 || pending); ++i) {
            while (decode.DecodeProc()) {
            }
            vesko.GetPlayCtrlManager().OnTimer(1, kTick);
            EXPECT_TRUE(decode.GetPortState(port, buffer, queued, tasks, pending));
        }
        EXPECT_TRUE(decode.StopDataRecord(port));
        EXPECT_FALSE(decode.StopDataRecord(port));
        EXPECT_TRUE(vesko.DestroyPort(port));
        EXPECT_TRUE(vesko.Quit());
        const std::vector<std::string> files = AviFiles(dir);
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? std::string() : files.front();
    }

    // Offers the packet until it is taken, running decode passes and clock ticks meanwhile.
    static void Feed(CVeskoManager& vesko, int port, const std::vector<unsigned char>& packet)
    {
        for (int tries = 0; tries < 10000; ++tries) {
            const bool taken = vesko.GetDecodeManager().InputData(
                port, packet.data(), static_cast<int>(packet.size()));
            while (vesko.GetDecodeManager().DecodeProc()) {
            }
            vesko.GetPlayCtrlManager().OnTimer(1, kTick);
            if (taken)
                return;
        }
        ADD_FAILURE() << "packet never taken";
    }

    CStreamClip m_clip;
};

} // namespace

TEST_F(AviRecordTest, RecordedClipIsReadByFfprobeAndFfmpeg)
{
    struct Case {
        bool decodeToo;
        bool ntsc;
        const char* rate;
        unsigned microSecPerFrame;
    };
    const Case cases[] = {{false, false, "25/1", 40000}, {true, true, "30000/1001", 33367}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const std::string dir = ScratchDir(std::string("avi_port_") + (c.ntsc ? "ntsc" : "pal"));
        Written written;
        const std::string file = RecordThroughPort(dir, c.decodeToo, c.ntsc, written);
        ASSERT_FALSE(file.empty());
        const size_t frames = m_clip.Units().size();
        const std::string name = std::filesystem::path(file).filename().string();
        EXPECT_TRUE(name.size() == 22 && name.compare(0, 4, "cam_") == 0 &&
                    name.find_first_not_of("0123456789", 4) == 18 &&
                    name.compare(18, 4, ".avi") == 0)
            << name;
        EXPECT_EQ(written.videoWithData, static_cast<int>(frames));
        EXPECT_EQ(written.audioWithData, static_cast<int>(frames));
        EXPECT_EQ(written.ends, 1);

        const AviLayout avi = WalkAvi(ReadFile(file));
        EXPECT_EQ(avi.error, "");
        EXPECT_EQ(avi.microSecPerFrame, c.microSecPerFrame);
        EXPECT_EQ(avi.totalFrames, frames);
        EXPECT_EQ(avi.Count("00db") + avi.Count("00dc"), frames);
        EXPECT_EQ(avi.Bytes("01wb"), frames * kAlawBlock * 2);
        EXPECT_EQ(avi.index.size(), avi.chunks.size());
        for (const AviLayout::Chunk& chunk : avi.chunks)
            EXPECT_EQ(chunk.offset % 2, 0u) << chunk.id;

        const auto streams = ProbeStreams(file, "-count_frames");
        ASSERT_EQ(streams.size(), 2u);
        EXPECT_EQ(streams[0].at("codec_name"), "h264");
        EXPECT_EQ(streams[0].at("r_frame_rate"), c.rate);
        EXPECT_EQ(streams[0].at("nb_frames"), std::to_string(frames));
        EXPECT_EQ(streams[0].at("nb_read_frames"), std::to_string(frames));
        EXPECT_EQ(streams[1].at("codec_name"), "pcm_s16le");
        EXPECT_EQ(streams[1].at("sample_rate"), "8000");
        EXPECT_EQ(streams[1].at("channels"), "1");

        std::string errors;
        EXPECT_EQ(RunCommand("ffmpeg -hide_banner -v error -i '" + file + "' -f null -", errors,
                             true),
                  0);
        EXPECT_EQ(errors, "");
    }
}

// A file that lost its index (cut off, or never closed) is still read by scanning its chunks.
TEST_F(AviRecordTest, FileWithoutIndexIsStillRead)
{
    const std::string dir = ScratchDir("avi_cut");
    const size_t frames = m_clip.Units().size();

    // Written, flushed and copied before the writer closed it, as a crash would leave it.
    tagBITMAPINFOHEADER bih = {};
    bih.biSize = 40;
    bih.biWidth = 176;
    bih.biHeight = 144;
    bih.biPlanes = 1;
    bih.biBitCount = 16;
    bih.biCompression = CPacketBuilder::FOURCC_H264;
    tWAVEFORMATEX wave = {1, 1, 8000, 16000, 2, 16, 18};
    CAVIWriter writer;
    ASSERT_TRUE(writer.Open((dir + "/open.avi").c_str(), &bih, &wave, true, AVI_TYPE_GROWING));
    EXPECT_EQ(writer.FileCheck(), CAVIWriter::STATE_OPEN);
    for (size_t i = 0; i < frames; ++i) {
        const CStreamClip::AccessUnit& unit = m_clip.Units()[i];
        ASSERT_EQ(writer.WriteData(unit.bytes.data(), static_cast<int>(unit.bytes.size()),
                                   static_cast<long long>(i), true, unit.key),
                  0);
    }
    ASSERT_TRUE(writer.Flush());
    WriteFile(dir + "/crashed.avi", ReadFile(dir + "/open.avi"));
    writer.Close();
    EXPECT_EQ(writer.FileCheck(), CAVIWriter::STATE_CLOSED);

    // A closed file cut just before its index.
    std::vector<unsigned char> closed = ReadFile(dir + "/open.avi");
    const AviLayout whole = WalkAvi(closed);
    ASSERT_EQ(whole.error, "");
    ASSERT_TRUE(whole.hasIndex);
    closed.resize(whole.moviFourcc + whole.moviSize);
    WriteFile(dir + "/cut.avi", closed);

    for (const char* name : {"crashed.avi", "cut.avi"}) {
        SCOPED_TRACE(name);
        const std::string file = dir + "/" + name;
        EXPECT_FALSE(WalkAvi(ReadFile(file)).hasIndex);
        const auto streams = ProbeStreams(file, "-count_frames");
        ASSERT_FALSE(streams.empty());
        EXPECT_EQ(streams[0].at("codec_name"), "h264");
        EXPECT_EQ(streams[0].at("nb_read_frames"), std::to_string(frames));
    }
}

// The frame index follows the timestamps: gaps are kept with empty fillers (up to 3 s),
// repeated or backward times advance by none or one frame.
TEST_F(AviRecordTest, FrameIndexFollowsTimestamps)
{
    struct Case {
        const char* name;
        std::vector<tuint64> ms;
        size_t fillers;
    };
    const Case cases[] = {
        {"3.5 s gap", {0, 40, 3540}, 74},
        {"same time", {0, 40, 40}, 0},
        {"backwards", {0, 40, 20}, 0},
        {"one missing", {0, 40, 120}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = ScratchDir("avi_index");
        {
            CWriteFileEngine engine((dir + "/x").c_str());
            for (size_t i = 0; i < c.ms.size(); ++i)
                EXPECT_EQ(Write(engine, FakeVideo(i == 0, kBase + c.ms[i] * kMs)),
                          CWriteFileEngine::WRITE_OK);
        }
        const std::vector<std::string> files = AviFiles(dir);
        ASSERT_EQ(files.size(), 1u);
        const AviLayout avi = WalkAvi(ReadFile(files[0]));
        EXPECT_EQ(avi.error, "");
        size_t empty = 0;
        for (const AviLayout::Chunk& chunk : avi.chunks)
            empty += chunk.size == 0;
        EXPECT_EQ(empty, c.fillers);
        EXPECT_EQ(avi.totalFrames, c.ms.size() + c.fillers);
        ASSERT_FALSE(avi.streams.empty());
        EXPECT_EQ(avi.streams[0].length, c.ms.size() + c.fillers);
    }
}

// Audio is placed by time after the key frame that started the file: late audio is preceded
// by silence, at most 3 s of it; audio from before the file is dropped.
TEST_F(AviRecordTest, SilenceBeforeLateAudioIsBounded)
{
    struct Case {
        const char* name;
        long long audioMs; // after the key frame
        long long silence; // bytes of the first audio chunk, -1 = no audio chunk
    };
    const Case cases[] = {
        {"2 s late", 2000, 32000},
        {"an hour late", 3600 * 1000, 48000},
        {"on time", 0, static_cast<long long>(kAlawBlock * 2)},
        {"before the file", -500, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = ScratchDir("avi_silence");
        const tuint64 start = kBase + 1000 * kMs;
        {
            CWriteFileEngine engine((dir + "/x").c_str());
            EXPECT_EQ(Write(engine, FakeVideo(true, start)), CWriteFileEngine::WRITE_OK);
            EXPECT_EQ(Write(engine, AlawPacket(start + c.audioMs * static_cast<long long>(kMs))),
                      CWriteFileEngine::WRITE_OK);
        }
        const AviLayout avi = WalkAvi(ReadFile(AviFiles(dir).at(0)));
        EXPECT_EQ(avi.error, "");
        long long first = -1;
        for (const AviLayout::Chunk& chunk : avi.chunks)
            if (chunk.id == "01wb") {
                first = chunk.size;
                break;
            }
        EXPECT_EQ(first, c.silence);
    }
}

TEST_F(AviRecordTest, FilesAreCutAtFormatChangesAndNamedApart)
{
    const std::string dir = ScratchDir("avi_names");
    Written written;
    {
        CWriteFileEngine engine((dir + "/cam").c_str());
        // Audio before any key frame has no file to go to.
        EXPECT_EQ(Write(engine, AlawPacket(kBase)), CWriteFileEngine::WRITE_OK);
        EXPECT_EQ(Write(engine, FakeVideo(false, kBase)), CWriteFileEngine::WRITE_FAILED);
        // Three formats within one second: three files, the later ones numbered.
        EXPECT_EQ(Write(engine, FakeVideo(true, kBase)), CWriteFileEngine::WRITE_OK);
        EXPECT_EQ(Write(engine, FakeVideo(false, kBase + 40 * kMs)), CWriteFileEngine::WRITE_OK);
        EXPECT_EQ(Write(engine, FakeVideo(true, kBase + 80 * kMs, 320, 240)),
                  CWriteFileEngine::WRITE_OK);
        EXPECT_EQ(Write(engine, FakeVideo(true, kBase + 120 * kMs)), CWriteFileEngine::WRITE_OK);
        // The same format again does not start a file.
        EXPECT_EQ(Write(engine, FakeVideo(true, kBase + 160 * kMs)), CWriteFileEngine::WRITE_OK);
        // Audio of a codec without decoder, and the end marker.
        EXPECT_EQ(Write(engine, CPacketBuilder::Build(CPacketBuilder::Audio(4, kBase), {1, 2})),
                  CWriteFileEngine::WRITE_NO_DECODER);
        EXPECT_EQ(Write(engine, CPacketBuilder::Build(CPacketBuilder::End(kBase), {})),
                  CWriteFileEngine::WRITE_END);
    }
    const std::vector<std::string> files = AviFiles(dir);
    ASSERT_EQ(files.size(), 3u);
    const std::string stem = files[0].substr(0, files[0].size() - 4);
    EXPECT_EQ(files[1], stem + "(001).avi");
    EXPECT_EQ(files[2], stem + "(002).avi");
    const size_t frames[] = {2, 1, 2};
    const std::uint32_t widths[] = {176, 320, 176};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(files[i]);
        const AviLayout avi = WalkAvi(ReadFile(files[i]));
        EXPECT_EQ(avi.error, "");
        EXPECT_EQ(avi.totalFrames, frames[i]);
        EXPECT_EQ(avi.width, widths[i]);
    }
}

// File names are built in 256 bytes: a prefix with which they would not fit is refused, not
// cut (a cut prefix would write somewhere else).
TEST_F(AviRecordTest, OverLongPrefixIsRefused)
{
    HandLibrary library;
    CVeskoManager& vesko = library.vesko;
    ASSERT_TRUE(vesko.Initial());
    int port = 0;
    ASSERT_TRUE(vesko.CreatePort(port));
    CDecodeManager& decode = vesko.GetDecodeManager();
    const std::string dir = ScratchDir("avi_prefix");
    struct Case {
        size_t length;
        bool accepted;
    };
    for (const Case& c : {Case{300, false}, Case{232, false}, Case{231, true}}) {
        SCOPED_TRACE(c.length);
        std::string prefix = dir + "/";
        prefix.append(c.length - prefix.size(), 'p');
        EXPECT_EQ(decode.StartDataRecord(port, prefix.c_str(), 0), c.accepted);
        if (c.accepted) {
            EXPECT_FALSE(decode.StartDataRecord(port, prefix.c_str(), 0)) << "records already";
            EXPECT_TRUE(decode.StopDataRecord(port));
        }
    }
    EXPECT_FALSE(decode.StartDataRecord(port, nullptr, 0));
    EXPECT_FALSE(decode.SetWriteFileCBFun(port, &OnWriteFile, nullptr));
    EXPECT_TRUE(vesko.Quit());
}

// A recorder outlives the port's decode state, and goes (finishing its file) with the port.
TEST_F(AviRecordTest, RecordingFollowsThePortsLife)
{
    HandLibrary library;
    CVeskoManager& vesko = library.vesko;
    ASSERT_TRUE(vesko.Initial());
    CDecodeManager& decode = vesko.GetDecodeManager();
    const size_t n = m_clip.Units().size();
    const std::string dirs[] = {ScratchDir("avi_life_close"), ScratchDir("avi_life_destroy")};
    int ports[2] = {};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(vesko.CreatePort(ports[i]));
        ASSERT_TRUE(vesko.SetStreamOpenMode(ports[i], VESKO_STREAM_FILE));
        ASSERT_TRUE(vesko.OpenStream(ports[i], 0));
        ASSERT_TRUE(decode.StartDataRecord(ports[i], (dirs[i] + "/cam").c_str(), 0));
    }
    for (size_t i = 0; i < n / 2; ++i)
        for (int port : ports)
            Feed(vesko, port, VideoUnit(m_clip, i, kBase + i * 400000, false));
    while (decode.DecodeProc()) {
    }
    // Decoding ends; recording goes on with the packets that follow.
    ASSERT_TRUE(decode.ClosePort(ports[0]));
    EXPECT_FALSE(decode.ClosePort(ports[0]));
    int buffer, queued, tasks;
    bool pending;
    EXPECT_TRUE(decode.GetPortState(ports[0], buffer, queued, tasks, pending));
    for (size_t i = n / 2; i < n; ++i)
        Feed(vesko, ports[0], VideoUnit(m_clip, i, kBase + i * 400000, false));
    EXPECT_TRUE(decode.StopDataRecord(ports[0]));
    EXPECT_FALSE(decode.GetPortState(ports[0], buffer, queued, tasks, pending))
        << "neither decoded nor recorded: the port's record is gone";
    // Destroying a recorded port finishes its file.
    EXPECT_TRUE(vesko.DestroyPort(ports[1]));
    EXPECT_FALSE(decode.StopDataRecord(ports[1]));

    const size_t frames[] = {n, n / 2};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(dirs[i]);
        const std::vector<std::string> files = AviFiles(dirs[i]);
        ASSERT_EQ(files.size(), 1u);
        const AviLayout avi = WalkAvi(ReadFile(files[0]));
        EXPECT_EQ(avi.error, "");
        EXPECT_TRUE(avi.hasIndex);
        EXPECT_EQ(avi.totalFrames, frames[i]);
    }
    EXPECT_TRUE(vesko.Quit());
}

// End markers written, by port: counted on the decode threads.
void CountEnds(int, const FRAME_TYPE& frame, const std::uint64_t&, void* user)
{
    if (frame.dwSeqIndex == 0xFFFFFFFF)
        static_cast<std::atomic<int>*>(user)->fetch_add(1);
}

TEST_F(AviRecordTest, BurstsOnSeveralPortsAreAllRecordedByTheDecodeThreads)
{
    // Packets come in bursts of different lengths on four recording ports, two ports to a
    // feeding thread, and the decode threads go idle between bursts: every packet must reach
    // its file and every port's end must be reported (a lost wake-up leaves packets queued).
    CRecordingVideoOutput video;
    CRecordingAudioOutput audio;
    CVeskoManager vesko(&video, &audio, 3, kTick, false);
    ASSERT_TRUE(vesko.Initial());
    CDecodeManager& decode = vesko.GetDecodeManager();
    const int kPorts = 4;
    const size_t units = m_clip.Units().size();
    const size_t frames = 3 * units;
    int ports[kPorts] = {};
    std::string dirs[kPorts];
    std::atomic<int> ends[kPorts];
    for (int i = 0; i < kPorts; ++i) {
        ends[i] = 0;
        dirs[i] = ScratchDir("avi_bursts_" + std::to_string(i));
        ASSERT_TRUE(vesko.CreatePort(ports[i]));
        ASSERT_TRUE(decode.StartDataRecord(ports[i], (dirs[i] + "/cam").c_str(), 0));
        ASSERT_TRUE(decode.SetWriteFileCBFun(ports[i], &CountEnds, &ends[i]));
    }
    const auto offer = [&decode](int port, const std::vector<unsigned char>& packet) {
        while (!decode.InputData(port, packet.data(), static_cast<int>(packet.size())))
            std::this_thread::yield(); // the ring is full: the decode threads free it
    };
    const auto feed = [&](int first) {
        size_t next[2] = {0, 0};
        for (int burst = 1; next[0] < frames || next[1] < frames; ++burst) {
            const int k = burst % 2;
            for (int n = 0; n < burst % 7 + 1 && next[k] < frames; ++n, ++next[k]) {
                const size_t i = next[k];
                offer(ports[first + k], VideoUnit(m_clip, i % units, kBase + i * 400000, false));
            }
            if (burst % 3 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int k = 0; k < 2; ++k)
            offer(ports[first + k],
                  CPacketBuilder::Build(CPacketBuilder::End(kBase + frames * 400000), {}));
    };
    std::thread a(feed, 0), b(feed, 2);
    a.join();
    b.join();
    const auto allEnded = [&ends] {
        return std::all_of(ends, ends + kPorts, [](const std::atomic<int>& e) { return e > 0; });
    };
    for (int i = 0; i < 30000 && !allEnded(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (int i = 0; i < kPorts; ++i) {
        SCOPED_TRACE(dirs[i]);
        EXPECT_EQ(1, ends[i].load());
        EXPECT_TRUE(decode.StopDataRecord(ports[i]));
        EXPECT_TRUE(vesko.DestroyPort(ports[i]));
        const std::vector<std::string> files = AviFiles(dirs[i]);
        ASSERT_EQ(files.size(), 1u);
        const AviLayout avi = WalkAvi(ReadFile(files[0]));
        EXPECT_EQ(avi.error, "");
        EXPECT_EQ(avi.totalFrames, frames);
    }
    EXPECT_TRUE(vesko.Quit());
}

namespace {

// The end marker's write callback holds its pass until the test lets it go.
struct EndGate {
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
};

void HoldAtEnd(int, const FRAME_TYPE& frame, const std::uint64_t&, void* user)
{
    if (frame.dwSeqIndex != 0xFFFFFFFF)
        return;
    EndGate* gate = static_cast<EndGate*>(user);
    std::unique_lock<std::mutex> guard(gate->lock);
    gate->entered = true;
    gate->changed.notify_all();
    gate->changed.wait(guard, [gate] { return gate->released; });
}

} // namespace

TEST_F(AviRecordTest, AStopDuringTheEndsWriteReturnsWithTheFileFinished)
{
    // The program stops a download's recorder as soon as it hears of the end marker, while the
    // pass that wrote it may still hold the recorder: the stop must return with the file
    // finished (index and header), since the program then reports it written.
    HandLibrary library;
    CVeskoManager& vesko = library.vesko;
    ASSERT_TRUE(vesko.Initial());
    int port = 0;
    ASSERT_TRUE(vesko.CreatePort(port));
    CDecodeManager& decode = vesko.GetDecodeManager();
    const std::string dir = ScratchDir("avi_stop_in_write");
    ASSERT_TRUE(decode.StartDataRecord(port, (dir + "/cam").c_str(), 0));
    EndGate gate;
    ASSERT_TRUE(decode.SetWriteFileCBFun(port, &HoldAtEnd, &gate));
    const size_t n = m_clip.Units().size();
    for (size_t i = 0; i < n; ++i)
        Feed(vesko, port, VideoUnit(m_clip, i, kBase + i * 400000, false));
    const std::vector<unsigned char> end = CPacketBuilder::Build(CPacketBuilder::End(kBase + n * 400000), {});
    ASSERT_TRUE(decode.InputData(port, end.data(), static_cast<int>(end.size())));

    std::thread pass([&decode] { decode.DecodeProc(); });
    {
        std::unique_lock<std::mutex> guard(gate.lock);
        gate.changed.wait(guard, [&gate] { return gate.entered; });
    }
    bool stopped = false;
    std::thread stopper([&] { stopped = decode.StopDataRecord(port); });
    // Gives the stop time to reach the recorder while the pass still holds it (the outcome
    // checked does not depend on it).
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        std::lock_guard<std::mutex> guard(gate.lock);
        gate.released = true;
    }
    gate.changed.notify_all();
    stopper.join();
    EXPECT_TRUE(stopped);
    const std::vector<std::string> files = AviFiles(dir);
    ASSERT_EQ(files.size(), 1u);
    const AviLayout avi = WalkAvi(ReadFile(files[0]));
    EXPECT_EQ(avi.error, "");
    EXPECT_TRUE(avi.hasIndex);
    EXPECT_EQ(avi.totalFrames, n);
    pass.join();
    EXPECT_TRUE(vesko.DestroyPort(port));
    EXPECT_TRUE(vesko.Quit());
}

namespace {

// Stops the recording from the write callback of one packet (by its send index), as the
// recorder's own thread may.
struct StopAtPacket {
    CDecodeManager* decode = nullptr;
    int port = 0;
    tuint32 index = 0;
    int stops = 0;
    bool stopped = false;
};

void StopInCallback(int, const FRAME_TYPE& frame, const std::uint64_t&, void* user)
{
    StopAtPacket* at = static_cast<StopAtPacket*>(user);
    if (!frame.pData || frame.dwSeqIndex != at->index)
        return;
    ++at->stops;
    at->stopped = at->decode->StopDataRecord(at->port);
}

} // namespace

TEST_F(AviRecordTest, APassOverQueuedPacketsEndsWithTheRecording)
{
    // A pass writes the packets queued for a port that is only recorded one after another (in
    // runs, over several passes when many are queued); a recording stopped during one of them
    // ends with that packet, whole, and nothing after it is written or reported.
    const tuint32 kNever = 0xFFFFFFFF;
    struct Case {
        const char* name;
        const char* dir;
        tuint32 stopAt;
    };
    const Case cases[] = {
        {"at the pass's first packet", "avi_pass_stop_first", 0},
        {"at a later packet", "avi_pass_stop_later", 5},
        {"in a later run of the pass", "avi_pass_stop_later_run",
         static_cast<tuint32>(CDecodeManager::RECORD_RUN_LENGTH + 3)},
        {"in the pass after the first", "avi_pass_stop_next_pass",
         static_cast<tuint32>(CDecodeManager::RECORD_CHAIN_LIMIT + 6)},
        {"never", "avi_pass_no_stop", kNever},
    };
    const size_t n = m_clip.Units().size();
    ASSERT_GT(n, 6u);
    // The clip over and over, each packet with a send index of its own.
    const size_t packets = static_cast<size_t>(CDecodeManager::RECORD_CHAIN_LIMIT) + 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandLibrary library;
        CVeskoManager& vesko = library.vesko;
        ASSERT_TRUE(vesko.Initial());
        int port = 0;
        ASSERT_TRUE(vesko.CreatePort(port));
        CDecodeManager& decode = vesko.GetDecodeManager();
        const std::string dir = ScratchDir(c.dir);
        ASSERT_TRUE(decode.StartDataRecord(port, (dir + "/cam").c_str(), 0));
        StopAtPacket at;
        at.decode = &decode;
        at.port = port;
        at.index = c.stopAt;
        ASSERT_TRUE(decode.SetWriteFileCBFun(port, &StopInCallback, &at));
        // Room for all of them at once, as a download's port has.
        ASSERT_TRUE(decode.AdjustBufPoolSize(port, 4 * 1024 * 1024));
        for (size_t i = 0; i < packets; ++i) {
            const CStreamClip::AccessUnit& unit = m_clip.Units()[i % n];
            const std::vector<unsigned char> packet = CPacketBuilder::Build(
                CPacketBuilder::Video(unit.key, CPacketBuilder::FOURCC_H264, 176, 144,
                                      kBase + i * 400000, 0, static_cast<tuint32>(i)),
                unit.bytes);
            ASSERT_TRUE(decode.InputData(port, packet.data(), static_cast<int>(packet.size())));
        }
        while (decode.DecodeProc()) {
        }
        const bool stops = c.stopAt != kNever;
        EXPECT_EQ(at.stops, stops ? 1 : 0);
        EXPECT_EQ(at.stopped, stops);
        if (!stops) {
            // Every packet written and its ring bytes given back.
            int buffer = 0, queued = -1, tasks = -1;
            bool pending = true;
            EXPECT_TRUE(decode.GetPortState(port, buffer, queued, tasks, pending));
            EXPECT_EQ(queued, 0);
            EXPECT_EQ(tasks, 0);
        }
        EXPECT_EQ(decode.StopDataRecord(port), !stops);
        const std::vector<std::string> files = AviFiles(dir);
        ASSERT_EQ(files.size(), 1u);
        const AviLayout avi = WalkAvi(ReadFile(files[0]));
        EXPECT_EQ(avi.error, "");
        EXPECT_TRUE(avi.hasIndex);
        EXPECT_EQ(avi.totalFrames, stops ? c.stopAt + 1 : packets);
        EXPECT_TRUE(vesko.DestroyPort(port));
        EXPECT_TRUE(vesko.Quit());
    }
}
