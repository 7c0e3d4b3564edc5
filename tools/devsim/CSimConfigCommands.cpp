/*
 * Answers configuration, log and PTZ list requests, either from a configuration document built in
 * memory or, when the device has a reply folder, from the files in it. Queries and live starts
 * also reveal the node id a client uses for a channel. That id is remembered and used to address
 * stream notices, which go out when a client first names a channel and again after a save changes
 * its streams. The document and the map of node ids are shared between requests and guarded by one
 * lock.
 */
#include "CSimConfigCommands.h"

#include "CSimConfigDocument.h"
#include "CSimConfigReplies.h"
#include "CSimDeviceLog.h"
#include "CSimPtzLists.h"
#include "CSimSession.h"

namespace devsim {

namespace {

// Does nothing for a request that wants no reply. Refusals don't pass through here but go straight
// to ReplyError.
void Answer(CSimSession& session, const CSimPacket& packet, const void* data, size_t length)
{
    if (packet.sequence != kNoReplySequence)
        session.Reply(packet, PACKET_SUCCESS, data, length);
}

// The PTZ functions a channel without PTZ lacks, as nofunc tokens.
const char kNoPtzTokens[] = "p:pp:z:c:t:w:";

} // namespace

CSimConfigCommands::CSimConfigCommands(CSimDevice& device) : m_Device(device)
{
    using namespace std::placeholders;
    m_Device.SetHandler(CMD_CONFIG_GET, std::bind(&CSimConfigCommands::Query, this, _1, _2));
    m_Device.SetHandler(CMD_CONFIG_SAVE, std::bind(&CSimConfigCommands::Save, this, _1, _2));
    m_Device.SetHandler(CMD_LOG_SEARCH, std::bind(&CSimConfigCommands::LogSearch, this, _1, _2));
    for (uint32_t command : {CMD_PTZ_PRESETS, CMD_PTZ_CRUISES})
        m_Device.SetHandler(command, std::bind(&CSimConfigCommands::PtzList, this, _1, _2));
    // Fetched before the next line replaces it; the other way round, OpenLive would fetch itself
    // and call itself without end. The handler that really opens streams must therefore be
    // installed already.
    m_OpenLive = m_Device.GetHandler(CMD_LIVE_START);
    m_Device.SetHandler(CMD_LIVE_START, std::bind(&CSimConfigCommands::OpenLive, this, _1, _2));
}

CSimConfigCommands::~CSimConfigCommands() = default;

// Builds the document at first use from a copy of the configuration, so later changes to that
// configuration don't reach it. The lock covers the building only, and callers must not hold it,
// since it is not recursive.
CSimConfigDocument& CSimConfigCommands::Document()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_pDocument) {
        const CSimDeviceConfig config = m_Device.GetConfig();
        CSimConfigDocument::Shape shape;
        shape.kind = config.headKind;
        shape.channels = config.channels;
        shape.sensors = config.sensors;
        shape.alarmOutputs = config.alarmOutputs;
        shape.streams = config.streams;
        shape.channelsWithoutAudio = config.channelsWithoutAudio;
        shape.channelsAttributes = config.channelsAttributes;
        shape.frameRate = config.frameRate;
        shape.clipWidth = config.clipWidth;
        shape.clipHeight = config.clipHeight;
        shape.name = config.name;
        shape.userName = config.userName;
        shape.password = config.password;
        shape.userLimit = config.userLimit;
        m_pDocument.reset(new CSimConfigDocument(shape));
    }
    return *m_pDocument;
}

uint32_t CSimConfigCommands::ChannelNode(int channel) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    auto it = m_ChannelNodes.find(channel);
    // Zero means unknown, which is unambiguous because LearnChannel never stores a zero id.
    return it == m_ChannelNodes.end() ? 0 : it->second;
}

std::string CSimConfigCommands::StreamNotice(int channel, uint32_t nodeID)
{
    return "<ID>" + std::to_string(nodeID) + "</ID>" + StreamNoticeBody(channel);
}

// Holds everything in the notice except the node id, so that NotifyStreams can build it once and
// put a different id in front for each connection.
std::string CSimConfigCommands::StreamNoticeBody(int channel)
{
    const CSimDeviceConfig config = m_Device.GetConfig();
    std::vector<int> rates;
    std::vector<std::string> sizes;
    bool audio = false;
    Document().StreamSummary(channel, rates, sizes, audio);
    const std::string clip = std::to_string(config.clipWidth) + "x" + std::to_string(config.clipHeight);
    std::string text;
    for (size_t i = 0; i < rates.size(); ++i) {
        // A stream without a size of its own reports that of the clip: with a 1280x720 clip and
        // rate 25 the item reads RES="1280x720" RATE="25".
        const std::string& size = sizes[i].empty() ? clip : sizes[i];
        text += "<ITEM RES=\"" + size + "\" RATE=\"" + std::to_string(rates[i]) + "\"/>";
    }
    text += std::string("<AUDIO>") + (audio ? "1" : "0") + "</AUDIO>";
    text += std::string("<PTZEnable>") + (config.ptz ? "1" : "0") + "</PTZEnable>";
    // The two lists are joined without adding a separator, so noFunctions has to end with its own
    // colon when it isn't empty.
    text += "<nofunc>" + config.noFunctions + (config.ptz ? "" : kNoPtzTokens) + "</nofunc>";
    return text;
}

void CSimConfigCommands::LearnChannel(CSimSession& session, int channel, uint32_t nodeID)
{
    // The index comes from the client, so it is checked against the channel count before it
    // becomes a key in the map.
    if (channel < 0 || channel >= m_Device.GetConfig().channels || nodeID == 0 ||
        !session.IsLoggedIn())
        return;
    {
        // The inner block releases the lock before StreamNotice, which reaches Document and takes
        // the same lock; holding it any longer would deadlock.
        std::lock_guard<std::mutex> guard(m_Lock);
        m_ChannelNodes[channel] = nodeID;
    }
    // What earlier connections were told does not reach this one; and another client may know
    // the channel under another node id, so the notice goes to this connection only.
    if (!session.NoteChannelTold(channel, nodeID))
        return;
    const std::string text = StreamNotice(channel, nodeID);
    CSimPacket notice;
    notice.command = CMD_STREAM_CHANGE;
    // Marks the packet as a notice, which expects no reply and answers no request.
    notice.sequence = kNoReplySequence;
    notice.payload.assign(text.begin(), text.end());
    session.Send(notice);
}

void CSimConfigCommands::NotifyStreams(int channel)
{
    // Clients with databases of their own may know the channel under different node ids: each
    // connection hears of it under the id it named, and one that never named it hears nothing.
    const std::string body = StreamNoticeBody(channel);
    m_Device.SendNoticeEach(CMD_STREAM_CHANGE,
                            [&](const CSimSession& session, std::vector<unsigned char>& payload) {
                                const uint32_t nodeID = session.ChannelToldAs(channel);
                                // Returning false leaves this connection out of the notice.
                                if (nodeID == 0)
                                    return false;
                                const std::string text = "<ID>" + std::to_string(nodeID) + "</ID>" + body;
                                payload.assign(text.begin(), text.end());
                                return true;
                            });
}

void CSimConfigCommands::Query(CSimSession& session, const CSimPacket& packet)
{
    const CSimDeviceConfig config = m_Device.GetConfig();
    std::string reply;
    // A reply folder replaces the document entirely: a request it can't answer is refused without
    // trying the document, and no channel is learnt from the query.
    if (!config.configDir.empty()) {
        if (CSimConfigReplies::Read(config.configDir, CSimConfigReplies::ChooseReply(packet.payload), reply))
            Answer(session, packet, reply.data(), reply.size());
        else
            session.ReplyError(packet, ERR_UNSUPPORTED);
        return;
    }
    // Tested before the document is asked, because a log query is answered with binary records for
    // a period, not with configuration text.
    if (CSimConfigReplies::RequestedCommand(packet.payload) == "queryLog") {
        uint32_t start = 0, end = 0;
        if (!CSimDeviceLog::RequestedPeriod(packet.payload, start, end)) {
            session.ReplyError(packet, ERR_BAD_REQUEST);
            return;
        }
        const std::vector<unsigned char> records = CSimDeviceLog::Records(start, end, config.userName);
        Answer(session, packet, records.data(), records.size());
        return;
    }
    int channel = 0;
    uint32_t nodeID = 0;
    const bool namesChannel = CSimConfigDocument::RequestedChannel(packet.payload, channel, nodeID);
    // The document has the first say; the default folder is read only when the document has no
    // answer. If both fail, the request is refused as unsupported.
    if (Document().Answer(packet.payload, reply) ||
        CSimConfigReplies::Read(CSimConfigReplies::DefaultFolder(),
                                CSimConfigReplies::ChooseReply(packet.payload), reply))
        Answer(session, packet, reply.data(), reply.size());
    else
        session.ReplyError(packet, ERR_UNSUPPORTED);
    // After the reply: the notice follows the answer the client waits for.
    if (namesChannel)
        LearnChannel(session, channel, nodeID);
}

void CSimConfigCommands::Save(CSimSession& session, const CSimPacket& packet)
{
    std::vector<int> changedStreams;
    // With a reply folder the test stops at its first half: nothing is merged, the list of changed
    // streams stays empty and the save is simply acknowledged. Otherwise a failed merge is refused
    // and no notice goes out.
    if (m_Device.GetConfig().configDir.empty() && !Document().Merge(packet.payload, changedStreams)) {
        session.ReplyError(packet, ERR_BAD_REQUEST);
        return;
    }
    Answer(session, packet, nullptr, 0);
    // Comes after the reply, so the client that saved sees its answer before any notice about the
    // change.
    for (int channel : changedStreams)
        NotifyStreams(channel);
}

void CSimConfigCommands::PtzList(CSimSession& session, const CSimPacket& packet)
{
    // u32 the channel's node id, 8-bit its index on the device, 3 zero bytes.
    if (packet.payload.size() < 8) {
        session.ReplyError(packet, ERR_BAD_REQUEST);
        return;
    }
    const bool presets = packet.command == CMD_PTZ_PRESETS;
    const std::string folder = m_Device.GetConfig().configDir;
    std::string text;
    // Presets and cruises are both taken from the text of the whole document, while a reply folder
    // keeps a separate file for each; the presets flag tells ListRecords which kind to extract.
    if (folder.empty())
        text = Document().Text();
    else
        CSimConfigReplies::Read(folder, presets ? "queryChlPresetList" : "queryChlCruiseList", text);
    // Byte 4 is the channel's index and the first four bytes are its node id; the length check
    // above covers both reads.
    const std::vector<unsigned char> records = CSimPtzLists::ListRecords(
        text, packet.payload[4], Get32(packet.payload.data()), presets);
    Answer(session, packet, records.data(), records.size());
}

void CSimConfigCommands::LogSearch(CSimSession& session, const CSimPacket& packet)
{
    // u32 0, u32 start, u32 end, ...
    if (packet.payload.size() < 12) {
        session.ReplyError(packet, ERR_BAD_REQUEST);
        return;
    }
    // The start is at offset 4 and the end at offset 8, so the 12 bytes required above are just
    // enough. The queryLog branch of Query gets its records from the same function.
    const std::vector<unsigned char> records = CSimDeviceLog::Records(
        Get32(&packet.payload[4]), Get32(&packet.payload[8]), m_Device.GetConfig().userName);
    Answer(session, packet, records.data(), records.size());
}

void CSimConfigCommands::OpenLive(CSimSession& session, const CSimPacket& packet)
{
    // Opens the stream first, so its reply precedes any notice from LearnChannel. The test is
    // needed because calling an empty std::function throws.
    if (m_OpenLive)
        m_OpenLive(session, packet);
    // The stream value names the channel's node id and its index on the device.
    if (packet.payload.size() >= static_cast<size_t>(kStreamValueLength))
        LearnChannel(session, packet.payload[5], Get32(packet.payload.data()));
}

} // namespace devsim
