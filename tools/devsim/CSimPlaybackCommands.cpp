/*
 * Answers record searches and turns playback and backup requests into a stream description for the
 * device to run. Both kinds of request go through Parse, told only where an item holds its channel
 * index. A search is answered in full at once, while Start replies and then hands StartTask a
 * schedule that yields the pictures later. The handlers are bound to this object, so it must live
 * as long as the device can call them.
 */
#include "CSimPlaybackCommands.h"

#include "CSimDevice.h"
#include "CSimSession.h"
#include "SimFileTime.h"

#include <cstring>
#include <functional>

namespace devsim {

namespace {
const uint64_t kTicksPerSecond = 10000000ULL;
const size_t kSearchRecordLength = 24;
// Records one search reply holds at most (the transport's packet limit is 16 MiB).
const size_t kMaxSearchRecords = 100000;
} // namespace

bool CSimPlaybackCommands::Parse(const std::vector<unsigned char>& p, int indexOffset,
                                 Request& request)
{
    if (p.size() < static_cast<size_t>(kPlaybackHeadLength))
        return false;
    const size_t count = p[18];
    // The item count comes from the sender, so the size is checked against it before any item is
    // read. With a 20-byte head and 8-byte items, a count of 2 needs at least 36 bytes; extra
    // bytes are ignored.
    if (p.size() < kPlaybackHeadLength + count * kPlaybackItemLength)
        return false;
    request.start = Get64(&p[0]);
    request.end = Get64(&p[8]);
    request.mask = Get16(&p[16]);
    request.channels.clear();
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* item = &p[kPlaybackHeadLength + i * kPlaybackItemLength];
        CSimPlaybackSchedule::Channel channel;
        channel.nodeID = Get32(item);
        channel.index = item[indexOffset];
        request.channels.push_back(channel);
    }
    return true;
}

std::vector<unsigned char> CSimPlaybackCommands::SearchReply(const CSimRecordings& recordings,
                                                             const Request& request)
{
    std::vector<unsigned char> reply;
    for (const CSimPlaybackSchedule::Channel& channel : request.channels) {
        // The limit covers the whole reply, not each channel: after 99,990 records, the next
        // channel is asked for 10 at most.
        const size_t left = kMaxSearchRecords - reply.size() / kSearchRecordLength;
        for (const CSimRecording& r :
             recordings.Find(channel.index, request.start, request.end, request.mask, left)) {
            // Zeroed so that bytes 6 and 7, which no field below writes, go out as 0.
            unsigned char record[kSearchRecordLength] = {};
            Put32(record, channel.nodeID);
            Put16(record + 4, r.type);
            Put64(record + 8, r.start);
            Put64(record + 16, r.end);
            reply.insert(reply.end(), record, record + sizeof(record));
        }
    }
    return reply;
}

CSimPlaybackCommands::CSimPlaybackCommands(CSimDevice& device) : m_Device(device)
{
    using namespace std::placeholders;
    m_Device.SetHandler(CMD_EVENT_SEARCH, std::bind(&CSimPlaybackCommands::Search, this, _1, _2));
    m_Device.SetHandler(CMD_PLAYBACK_START, std::bind(&CSimPlaybackCommands::Start, this, _1, _2));
    // Shares Start with playback; Start tells the two apart by the packet's command.
    m_Device.SetHandler(CMD_BACKUP_START, std::bind(&CSimPlaybackCommands::Start, this, _1, _2));
    m_Device.SetHandler(CMD_FRAME_INDEX,
                        std::bind(&CSimPlaybackCommands::Acknowledge, this, _1, _2));
}

void CSimPlaybackCommands::Search(CSimSession& session, const CSimPacket& packet)
{
    Request request;
    if (!Parse(packet.payload, kSearchIndexOffset, request)) {
        session.ReplyError(packet, ERR_BAD_REQUEST);
        return;
    }
    // When nothing is found the reply is still a success, with an empty payload.
    const std::vector<unsigned char> reply = SearchReply(m_Device.Recordings(), request);
    session.Reply(packet, PACKET_SUCCESS, reply.data(), reply.size());
}

void CSimPlaybackCommands::Start(CSimSession& session, const CSimPacket& packet)
{
    Request request;
    if (!Parse(packet.payload, kPlaybackIndexOffset, request)) {
        session.ReplyError(packet, ERR_BAD_REQUEST);
        return;
    }
    const CSimDeviceConfig config = m_Device.GetConfig();
    // The configured refusal comes after parsing, so a malformed request gets ERR_BAD_REQUEST even
    // on a device set to refuse.
    if (config.playbackRefuseCode != 0) {
        session.ReplyError(packet, config.playbackRefuseCode);
        return;
    }
    const bool backup = packet.command == CMD_BACKUP_START;
    CSimStreamSpec spec;
    // The client picks the task's GUID and sends it in the extension; Acknowledge finds the task
    // by the same bytes.
    std::memcpy(spec.task, packet.extension, kExtGUIDLength);
    for (const CSimPlaybackSchedule::Channel& channel : request.channels)
        spec.channels.push_back(channel.nodeID);
    spec.schedule = std::make_shared<CSimPlaybackSchedule>(
        m_Device.Recordings(), request.channels, request.start, request.end, request.mask);
    spec.dataCommand = CMD_PLAYBACK_DATA;
    spec.streamType = 1;
    spec.clip = m_Device.GetClip(1);
    spec.resizedClip = m_Device.GetResizedClip();
    // A backup goes as fast as the connection takes; a playback as fast as the client shows it.
    spec.frameRate = 0;
    // The acknowledgement window and start delay apply to playback alone; a backup gets 0 for both
    // whatever the configuration holds.
    spec.ackWindow = backup ? 0 : config.playbackAckWindow;
    spec.batched = backup;
    spec.startDelayMs = backup ? 0 : config.playbackStartDelayMs;
    spec.frameLimit = config.playbackFrameLimit;
    spec.endCommand = CMD_PLAYBACK_END;
    spec.endCode = config.playbackEndCode;
    // Unix seconds become 100-ns units since 1601: a start of 10 gives the epoch offset plus
    // 100,000,000.
    spec.startTime = kFileTimeUnixEpoch + request.start * kTicksPerSecond;
    // Replies before StartTask, so the success answer is handed to the session ahead of the first
    // picture. A request with kNoReplySequence gets no success reply, though the errors above are
    // sent regardless.
    if (packet.sequence != kNoReplySequence)
        session.Reply(packet, PACKET_SUCCESS, nullptr, 0);
    m_Device.StartTask(session, spec);
}

void CSimPlaybackCommands::Acknowledge(CSimSession& session, const CSimPacket& packet)
{
    // A payload under four bytes acknowledges nothing, yet the request is still answered with
    // success if it wants a reply.
    if (packet.payload.size() >= 4)
        m_Device.AcknowledgeTask(packet.extension, Get32(packet.payload.data()));
    if (packet.sequence != kNoReplySequence)
        session.Reply(packet, PACKET_SUCCESS, nullptr, 0);
}

} // namespace devsim
