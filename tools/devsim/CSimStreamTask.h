// One stream a simulated device sends on a connection: live video of a channel, talk audio,
// or the recordings of a playback or backup (one or several channels), as stream-frame blocks
// inside data commands that want no reply. Runs its own thread; paced at the frame rate
// (0 = as fast as the connection takes) or by the client's acknowledged send index; playback
// can pause and skip to key frames only.
#pragma once

#include "CSimClip.h"
#include "CSimPlaybackSchedule.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace devsim {

class CSimSession;

struct CSimStreamSpec
{
    uint32_t dataCommand = 0; // 0x10001, 0x20001 or 0x30001
    unsigned char task[16] = {}; // task GUID of the data packets' extension
    std::vector<uint32_t> channels; // channel id of each block (several: in turn)
    uint8_t streamType = 1;
    bool audio = false; // talk audio instead of video
    std::shared_ptr<const CSimClip> clip; // null: small made-up pictures
    // The pictures of a recording after its size changed (null: the clip's).
    std::shared_ptr<const CSimClip> resizedClip;
    int frameRate = 25;
    long frameLimit = 0; // 0: endless (the clip loops)
    uint32_t endCommand = 0; // sent after the last frame when not 0
    uint32_t endCode = 0;
    uint64_t startTime = 0; // frame time of the first frame, 100-ns units
    // Recorded pictures: channel, time and clip picture of every block come from the schedule
    // instead of the running clock, and the stream ends when it runs out.
    std::shared_ptr<CSimPlaybackSchedule> schedule;
    // Not 0: at most this many blocks are sent and not yet acknowledged (by send index).
    uint32_t ackWindow = 0;
    // Recorded pictures only: the first block goes this long after the start (a slow disk).
    uint32_t startDelayMs = 0;
    // Recorded pictures sent unpaced (a backup): packets are gathered and written in batches.
    bool batched = false;
};

class CSimStreamTask
{
public:
    CSimStreamTask(CSimSession& session, const CSimStreamSpec& spec);
    ~CSimStreamTask();
    CSimStreamTask(const CSimStreamTask&) = delete;
    CSimStreamTask& operator=(const CSimStreamTask&) = delete;

    void Start();
    // Ends the thread without an end notice.
    void Stop();
    void Pause(bool paused);
    void KeyFramesOnly(bool on);
    // The client has shown the block with this send index (0x808).
    void Acknowledge(uint32_t sendIndex);

    CSimSession& Session() const { return m_Session; }
    const CSimStreamSpec& Spec() const { return m_Spec; }
    // Blocks sent so far (one per channel and picture).
    uint64_t FramesSent() const { return m_FramesSent; }
    bool IsFinished() const { return m_bFinished; }

    // A whole stream-frame block (exposed for the tests of the layout).
    static std::vector<unsigned char> VideoBlock(const CSimStreamSpec& spec, uint32_t channel,
                                                 const std::vector<unsigned char>& picture,
                                                 bool key, uint32_t sendIndex, uint64_t time,
                                                 const CSimClip* clip);
    // The same block written in place (BlockLength(picture) bytes at block, zeroed).
    static size_t BlockLength(size_t picture);
    static void PutVideoBlock(unsigned char* block, const CSimStreamSpec& spec, uint32_t channel,
                              const unsigned char* picture, size_t pictureLength, bool key,
                              uint32_t sendIndex, uint64_t time, const CSimClip* clip);
    // Its head only (BlockLength(0) bytes at block, zeroed), for a picture of pictureLength.
    static void PutVideoBlockHead(unsigned char* block, const CSimStreamSpec& spec,
                                  uint32_t channel, size_t pictureLength, bool key,
                                  uint32_t sendIndex, uint64_t time, const CSimClip* clip);
    static std::vector<unsigned char> AudioBlock(uint32_t channel, uint32_t sendIndex,
                                                 uint64_t time);

private:
    void Run();
    void RunRecorded();
    // Waits until a block may go (not paused, inside the acknowledged window, due at `due`
    // when given); false when stopped. keyOnly receives the key-frames-only state.
    bool WaitToSend(uint32_t sendIndex, const std::chrono::steady_clock::time_point* due,
                    bool& keyOnly);
    bool IsKeyUnit(long unit, bool resized = false) const;
    bool SendFrame(uint32_t channel, uint32_t sendIndex, long unit, uint64_t time,
                   bool resized = false);
    const std::shared_ptr<const CSimClip>& ClipOf(bool resized) const;
    // Writes the gathered packets of an unpaced stream; false when the connection is gone.
    bool FlushBatch();
    void SendEnd();

    CSimSession& m_Session;
    CSimStreamSpec m_Spec;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_bStop = false;
    bool m_bPaused = false;
    bool m_bKeyOnly = false;
    uint32_t m_NextUnacknowledged = 0; // the block after the last one acknowledged
    std::atomic<uint64_t> m_FramesSent{0};
    std::atomic<bool> m_bFinished{false};
    // One write, and one wake of the client's reader, per batch instead of per frame.
    bool m_bBatched = false;
    std::vector<unsigned char> m_Batch;
    uint64_t m_BatchFrames = 0;
    std::thread m_Thread;
};

} // namespace devsim
