/*
 * Sends one stream of video or audio blocks over a session from a thread of its own. Start
 * launches Run, which numbers the units itself or, when the spec has a schedule, hands over to
 * RunRecorded, which takes its blocks from there. Both loops call WaitToSend before a unit, where
 * pausing, stopping, pacing and the acknowledgement window take effect, and then SendFrame to
 * build the packet. Stop, Pause, KeyFramesOnly and Acknowledge change state shared with that
 * thread under m_Lock. An end packet is sent only when the stream ran to its end.
 */
#include "CSimStreamTask.h"

#include "CSimSession.h"

#include <chrono>
#include <cstring>

namespace devsim {

namespace {

const uint64_t kFrameStep = 400000; // 40 ms in 100-ns units
// At 8000 one-byte samples a second this lasts 40 ms, the same as kFrameStep.
const size_t kAudioPayload = 320;
// Enough frames per write that the connection's cost is spread over many, few enough that the
// client gets data while the next batch is gathered.
const size_t kBatchBytes = 512 * 1024;

// A made-up picture when there is no clip: a start code and a few bytes.
std::vector<unsigned char> MadeUpPicture(long unit, bool key)
{
    // The byte after the start code is an H.264 NAL unit header: 0x65 has type 5, an IDR slice,
    // and 0x41 type 1, a non-IDR slice.
    std::vector<unsigned char> bytes = {0, 0, 0, 1, static_cast<unsigned char>(key ? 0x65 : 0x41)};
    for (int i = 0; i < 64; ++i)
        bytes.push_back(static_cast<unsigned char>(unit + i));
    return bytes;
}

void PutStreamHeader(unsigned char* p, uint8_t streamType, bool key, uint32_t channel,
                     uint32_t rest, uint64_t time, uint32_t sendIndex)
{
    // rest is the number of bytes that follow this header. Bytes without a field here are left as
    // they were, so the callers pass zeroed memory.
    Put32(p, kStreamMagic);
    p[kStreamTypeOffset] = streamType;
    p[kKeyFrameOffset] = key ? 1 : 0;
    Put32(p + kChannelIDOffset, channel);
    Put32(p + kBlockLengthOffset, rest);
    Put64(p + kRecordTimeOffset, time);
    Put32(p + kSendIndexOffset, sendIndex);
}

} // namespace

CSimStreamTask::CSimStreamTask(CSimSession& session, const CSimStreamSpec& spec)
    : m_Session(session), m_Spec(spec)
{}

CSimStreamTask::~CSimStreamTask()
{
    Stop();
}

void CSimStreamTask::Start()
{
    m_Thread = std::thread(&CSimStreamTask::Run, this);
}

void CSimStreamTask::Stop()
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_bStop = true;
    }
    m_Wake.notify_all();
    // A thread cannot join itself, so a Stop from the stream's own thread only sets the flag.
    if (m_Thread.joinable() && m_Thread.get_id() != std::this_thread::get_id())
        m_Thread.join();
}

void CSimStreamTask::Pause(bool paused)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_bPaused = paused;
    }
    m_Wake.notify_all();
}

void CSimStreamTask::KeyFramesOnly(bool on)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_bKeyOnly = on;
}

void CSimStreamTask::Acknowledge(uint32_t sendIndex)
{
    {
        // The signed difference orders indexes across the 32-bit wrap. After an acknowledgement of
        // 9 the next expected is 10, so a late one for 7 gives 8 - 10 = -2 and is ignored.
        std::lock_guard<std::mutex> guard(m_Lock);
        // Acknowledgements of several players may come in any order: the newest one counts.
        if (static_cast<int32_t>(sendIndex + 1 - m_NextUnacknowledged) > 0)
            m_NextUnacknowledged = sendIndex + 1;
    }
    m_Wake.notify_all();
}

size_t CSimStreamTask::BlockLength(size_t picture)
{
    // With a picture length of 0 this is the offset of the picture in its block.
    return kStreamHeaderLength + kFrameHeaderLength + kExtensionInfoLength + picture;
}

std::vector<unsigned char> CSimStreamTask::VideoBlock(const CSimStreamSpec& spec, uint32_t channel,
                                                      const std::vector<unsigned char>& picture,
                                                      bool key, uint32_t sendIndex, uint64_t time,
                                                      const CSimClip* clip)
{
    std::vector<unsigned char> block(BlockLength(picture.size()), 0);
    PutVideoBlock(block.data(), spec, channel, picture.data(), picture.size(), key, sendIndex, time,
                  clip);
    return block;
}

void CSimStreamTask::PutVideoBlock(unsigned char* p, const CSimStreamSpec& spec, uint32_t channel,
                                   const unsigned char* picture, size_t pictureLength, bool key,
                                   uint32_t sendIndex, uint64_t time, const CSimClip* clip)
{
    PutVideoBlockHead(p, spec, channel, pictureLength, key, sendIndex, time, clip);
    if (pictureLength)
        std::memcpy(p + BlockLength(0), picture, pictureLength);
}

void CSimStreamTask::PutVideoBlockHead(unsigned char* p, const CSimStreamSpec& spec,
                                       uint32_t channel, size_t pictureLength, bool key,
                                       uint32_t sendIndex, uint64_t time, const CSimClip* clip)
{
    // The lengths written here already count the picture, which the caller adds after the head;
    // SendFrame relies on this to append it straight to a batch.
    const size_t head = BlockLength(0);
    PutStreamHeader(p, spec.streamType, key, channel,
                    static_cast<uint32_t>(head + pictureLength - kStreamHeaderLength), time, sendIndex);
    unsigned char* frame = p + kStreamHeaderLength;
    frame[kFrameTypeOffset] = kFrameVideo;
    frame[kExLengthOffset] = kExtensionInfoLength;
    Put32(frame + kDataLengthOffset, static_cast<uint32_t>(pictureLength));
    Put64(frame + kFrameTimeOffset, time);
    // Recorders stamp frames with their absolute time too: a recording's file names carry it.
    Put64(frame + kTimeStampOffset, time);
    unsigned char* ext = frame + kFrameHeaderLength;
    ext[1] = 0; // 25 frames a second
    const bool hevc = clip && clip->IsHevc();
    std::memcpy(ext + 4, hevc ? "HEVC" : "H264", 4);
    // The size comes from the clip actually sent, so a switch to the resized clip shows in the
    // block itself.
    Put16(ext + 8, static_cast<uint16_t>(clip ? clip->Width() : 352));
    Put16(ext + 10, static_cast<uint16_t>(clip ? clip->Height() : 288));
}

std::vector<unsigned char> CSimStreamTask::AudioBlock(uint32_t channel, uint32_t sendIndex,
                                                      uint64_t time)
{
    const size_t head = kStreamHeaderLength + kFrameHeaderLength + kExtensionInfoLength;
    std::vector<unsigned char> block(head + kAudioPayload, 0xD5); // A-law silence
    unsigned char* p = block.data();
    std::memset(p, 0, head);
    PutStreamHeader(p, kStreamTypeTalk, true, channel,
                    static_cast<uint32_t>(block.size() - kStreamHeaderLength), time, sendIndex);
    unsigned char* frame = p + kStreamHeaderLength;
    frame[kFrameTypeOffset] = kFrameAudio;
    frame[kExLengthOffset] = kExtensionInfoLength;
    Put32(frame + kDataLengthOffset, static_cast<uint32_t>(kAudioPayload));
    Put64(frame + kFrameTimeOffset, time);
    unsigned char* ext = frame + kFrameHeaderLength;
    ext[1] = 1; // mono
    Put16(ext + 2, 1); // G.711 A-law
    Put16(ext + 4, 16); // bits per sample
    Put16(ext + 6, 8000);
    Put32(ext + 8, 8000);
    return block;
}

const std::shared_ptr<const CSimClip>& CSimStreamTask::ClipOf(bool resized) const
{
    // Without a resized clip the normal one is used; the result is null when there is no clip at
    // all.
    return resized && m_Spec.resizedClip ? m_Spec.resizedClip : m_Spec.clip;
}

bool CSimStreamTask::SendFrame(uint32_t channel, uint32_t sendIndex, long unit, uint64_t time,
                               bool resized)
{
    CSimPacket packet;
    packet.command = m_Spec.dataCommand;
    packet.sequence = kNoReplySequence;
    packet.hasExtension = true;
    std::memcpy(packet.extension, m_Spec.task, kExtGUIDLength);
    const CSimClip* clip = m_Spec.audio ? nullptr : ClipOf(resized).get();
    if (clip && m_bBatched) {
        // The heads, then the picture, added straight to the batch: the picture is copied once
        // and the room it takes is not cleared first.
        const CSimClip::AccessUnit& au = clip->Units()[static_cast<size_t>(unit) % clip->Units().size()];
        unsigned char head[kPacketHeadLength + kExtensionLength + kStreamHeaderLength +
                           kFrameHeaderLength + kExtensionInfoLength] = {};
        const size_t packetHead = packet.PutHead(head, BlockLength(au.bytes.size()));
        PutVideoBlockHead(head + packetHead, m_Spec, channel, au.bytes.size(), au.key, sendIndex,
                          time, clip);
        m_Batch.insert(m_Batch.end(), head, head + packetHead + BlockLength(0));
        m_Batch.insert(m_Batch.end(), au.bytes.begin(), au.bytes.end());
        ++m_BatchFrames;
        // Below the batch size nothing is written yet, so true here does not mean that the frame
        // was sent.
        return m_Batch.size() < kBatchBytes || FlushBatch();
    }
    if (m_Spec.audio) {
        packet.payload = AudioBlock(channel, sendIndex, time);
    } else if (clip) {
        // The unit number runs on past the clip's end and wraps by the remainder: unit 260 of a
        // 250-picture clip is picture 10. The time does not wrap with it.
        const CSimClip::AccessUnit& au = clip->Units()[static_cast<size_t>(unit) % clip->Units().size()];
        packet.payload = VideoBlock(m_Spec, channel, au.bytes, au.key, sendIndex, time, clip);
    } else {
        const bool key = unit % 25 == 0;
        packet.payload
            = VideoBlock(m_Spec, channel, MadeUpPicture(unit, key), key, sendIndex, time, nullptr);
    }
    if (!m_bBatched)
        return m_Session.Send(packet);
    packet.AppendTo(m_Batch);
    ++m_BatchFrames;
    return m_Batch.size() < kBatchBytes || FlushBatch();
}

bool CSimStreamTask::FlushBatch()
{
    if (m_Batch.empty())
        return true;
    const bool sent = m_Session.SendPackets(m_Batch);
    // Gathered frames count as sent only once their batch is written; after a failure they are
    // dropped uncounted.
    if (sent)
        m_FramesSent += m_BatchFrames;
    m_Batch.clear();
    m_BatchFrames = 0;
    return sent;
}

bool CSimStreamTask::WaitToSend(uint32_t sendIndex,
                                const std::chrono::steady_clock::time_point* due, bool& keyOnly)
{
    std::unique_lock<std::mutex> guard(m_Lock);
    // With a window of 4 and 10 as the next unacknowledged index, index 13 may go (3 < 4) and 14
    // waits. A window of 0 means no limit. A stop ends the wait even while paused.
    m_Wake.wait(guard, [&] {
        return m_bStop ||
               (!m_bPaused &&
                (m_Spec.ackWindow == 0 || static_cast<int32_t>(sendIndex - m_NextUnacknowledged) <
                                              static_cast<int32_t>(m_Spec.ackWindow)));
    });
    // Only a stop cuts this wait short. A time already past ends it at once, so a paced stream
    // that was paused sends its overdue units without waiting until it has caught up.
    if (due)
        m_Wake.wait_until(guard, *due, [this] { return m_bStop; });
    // Read after the waits, so a change made meanwhile applies to this very unit.
    keyOnly = m_bKeyOnly;
    return !m_bStop;
}

bool CSimStreamTask::IsKeyUnit(long unit, bool resized) const
{
    const CSimClip* clip = ClipOf(resized).get();
    // The same rule as for the made-up pictures in SendFrame: units 0, 25 and 50 are key.
    if (!clip)
        return unit % 25 == 0;
    return clip->Units()[static_cast<size_t>(unit) % clip->Units().size()].key;
}

void CSimStreamTask::SendEnd()
{
    CSimPacket end;
    end.command = m_Spec.endCommand;
    end.sequence = kNoReplySequence;
    end.hasExtension = true;
    std::memcpy(end.extension, m_Spec.task, kExtGUIDLength);
    end.payload.resize(4);
    Put32(end.payload.data(), m_Spec.endCode);
    m_Session.Send(end);
}

void CSimStreamTask::Run()
{
    if (m_Spec.schedule) {
        RunRecorded();
        return;
    }
    using Clock = std::chrono::steady_clock;
    // A rate of 25 gives 40000 microseconds; a rate of 0 gives a zero period, which sends as fast
    // as the connection takes the data.
    const auto period = m_Spec.frameRate > 0 ? std::chrono::microseconds(1000000 / m_Spec.frameRate)
                                             : std::chrono::microseconds(0);
    auto due = Clock::now();
    uint32_t sendIndex = 0;
    bool completed = false;
    for (long unit = 0;; ++unit) {
        // The limit counts units, including those skipped in key-only mode. Only this way out sets
        // completed; a stop or a failed write ends the stream without an end packet.
        if (m_Spec.frameLimit > 0 && unit >= m_Spec.frameLimit) {
            completed = true;
            break;
        }
        bool keyOnly = false;
        if (!WaitToSend(sendIndex, period.count() > 0 ? &due : nullptr, keyOnly))
            break;
        // Moves on for skipped units too: at 25 a second with a key every 25 units, key-only mode
        // sends one picture a second instead of rushing from key to key.
        due += period;
        if (keyOnly && !m_Spec.audio && !IsKeyUnit(unit))
            continue;
        const uint64_t time = m_Spec.startTime + static_cast<uint64_t>(unit) * kFrameStep;
        bool sent = true;
        for (uint32_t channel : m_Spec.channels)
            sent = sent && SendFrame(channel, sendIndex++, unit, time);
        if (!sent)
            break;
        m_FramesSent += m_Spec.channels.size();
    }
    if (completed && m_Spec.endCommand)
        SendEnd();
    m_bFinished = true;
}

void CSimStreamTask::RunRecorded()
{
    using Clock = std::chrono::steady_clock;
    const auto period = m_Spec.frameRate > 0 ? std::chrono::microseconds(1000000 / m_Spec.frameRate)
                                             : std::chrono::microseconds(0);
    if (m_Spec.startDelayMs > 0) {
        std::unique_lock<std::mutex> guard(m_Lock);
        if (m_Wake.wait_for(guard, std::chrono::milliseconds(m_Spec.startDelayMs),
                            [this] { return m_bStop; })) {
            m_bFinished = true;
            return;
        }
    }
    // Batching is ruled out with a window, since WaitToSend would wait for acknowledgements of
    // frames still sitting in the batch, and with a frame rate, since paced frames have to leave
    // at their time.
    m_bBatched = m_Spec.batched && period.count() == 0 && m_Spec.ackWindow == 0;
    auto due = Clock::now();
    uint32_t sendIndex = 0;
    bool completed = false;
    for (long blocks = 0;; ++blocks) {
        CSimPlaybackSchedule::Block block;
        // The limit is tested first, so no block is taken from the schedule once no more may be
        // sent.
        if ((m_Spec.frameLimit > 0 && blocks >= m_Spec.frameLimit) ||
            !m_Spec.schedule->Next(block)) {
            completed = true;
            break;
        }
        bool keyOnly = false;
        if (!WaitToSend(sendIndex, period.count() > 0 ? &due : nullptr, keyOnly))
            break;
        due += period;
        if (keyOnly && !IsKeyUnit(block.unit, block.resized))
            continue;
        if (!SendFrame(block.nodeID, sendIndex++, block.unit, block.time, block.resized))
            break;
        if (!m_bBatched)
            ++m_FramesSent;
    }
    // A stopped stream's gathered frames are dropped with it.
    if (completed && !FlushBatch())
        completed = false;
    // The last batch has been written by now, so the end packet comes after the stream's frames.
    if (completed && m_Spec.endCommand)
        SendEnd();
    m_bFinished = true;
}

} // namespace devsim
