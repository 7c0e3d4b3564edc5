/*
 * Installs handlers on a device that open, control and close its streams and acknowledge simple
 * control commands. Opening a stream replies with a handle first and then passes a stream
 * description to the device, which runs it as a task. Later requests reach that task through the
 * id in the packet's extension, not through the handle. The handlers keep a plain pointer to this
 * object, so it must live as long as the device may call them.
 */
#include "CSimCommandSet.h"

#include "CSimDevice.h"
#include "CSimSession.h"
#include "SimFileTime.h"

#include <cstring>

namespace devsim {

CSimCommandSet::CSimCommandSet(CSimDevice& device) : m_Device(device)
{
    using namespace std::placeholders;
    auto bind = [this](void (CSimCommandSet::*member)(CSimSession&, const CSimPacket&)) {
        return std::bind(member, this, _1, _2);
    };
    // CSimConfigCommands fetches the live handler in its constructor and wraps it, so this object
    // has to be built before that one.
    for (uint32_t command : {CMD_LIVE_START, CMD_TALK_START, CMD_BROADCAST_START})
        m_Device.SetHandler(command, bind(&CSimCommandSet::OpenStream));
    for (uint32_t command : {CMD_LIVE_STOP, CMD_TALK_STOP, CMD_BROADCAST_STOP})
        m_Device.SetHandler(command, bind(&CSimCommandSet::CloseStream));
    for (uint32_t command :
         {CMD_PLAYBACK_PAUSE, CMD_PLAYBACK_RESUME, CMD_PLAYBACK_STOP, CMD_BACKUP_STOP,
          CMD_KEY_FRAMES_ON, CMD_KEY_FRAMES_OFF})
        m_Device.SetHandler(command, bind(&CSimCommandSet::ControlPlayback));
    m_Device.SetHandler(CMD_DISK_INFO, bind(&CSimCommandSet::DiskInfo));
    // Recorded by the device and acknowledged: talk audio from the client, reboot, restore,
    // PTZ, colour, time and alarm outputs.
    for (uint32_t command :
         {CMD_TALK_DATA, CMD_REBOOT, CMD_RESTORE, CMD_PTZ_MOVE, CMD_PTZ_CONTROL,
          CMD_COLOR, CMD_TIME, CMD_ALARM_OUT_ON, CMD_ALARM_OUT_OFF})
        m_Device.SetHandler(command, &CSimCommandSet::Acknowledge);
}

void CSimCommandSet::Acknowledge(CSimSession& session, const CSimPacket& packet)
{
    // A request carrying this sequence number expects no answer, so it is carried out silently.
    if (packet.sequence != kNoReplySequence)
        session.Reply(packet, PACKET_SUCCESS, nullptr, 0);
}

void CSimCommandSet::Answer(CSimSession& session, const CSimPacket& packet, const std::string& text)
{
    if (packet.sequence != kNoReplySequence)
        session.Reply(packet, PACKET_SUCCESS, text.data(), text.size());
}

void CSimCommandSet::OpenStream(CSimSession& session, const CSimPacket& packet)
{
    // The length must be checked before the value is read: the node id is in bytes 0 to 3 and the
    // stream type in byte 4.
    if (packet.payload.size() < static_cast<size_t>(kStreamValueLength)) {
        session.ReplyError(packet, ERR_BAD_REQUEST);
        return;
    }
    const CSimDeviceConfig config = m_Device.GetConfig();
    const unsigned char* value = packet.payload.data();
    const uint32_t nodeID = Get32(value);
    const uint8_t streamType = value[4];
    unsigned char handle[8];
    // The counter is atomic, so requests handled at the same time on different threads still get
    // different handles.
    Put64(handle, m_NextHandle++);
    // Sent before the task starts, so that the client has its answer before the first frame
    // arrives.
    session.Reply(packet, PACKET_SUCCESS, handle, sizeof(handle));

    CSimStreamSpec spec;
    // CloseStream and ControlPlayback pass this same extension field to the device, so the id
    // stored here is what they find the task by.
    std::memcpy(spec.task, packet.extension, kExtGUIDLength);
    spec.channels.push_back(nodeID);
    spec.frameRate = config.frameRate;
    // A live stream carries the device's clock: its first frame is stamped now.
    spec.startTime = FileTimeNow();
    if (packet.command == CMD_LIVE_START) {
        spec.dataCommand = CMD_LIVE_DATA;
        spec.streamType = streamType;
        spec.clip = m_Device.GetClip(streamType);
        spec.frameLimit = config.liveFrameLimit;
        // Without a frame limit the stream has no end of its own, and the end command stays 0.
        spec.endCommand = config.liveFrameLimit > 0 ? static_cast<uint32_t>(CMD_LIVE_END) : 0u;
        spec.endCode = config.liveEndCode;
    } else if (config.talkAudio) {
        // Talk and broadcast: the device's own audio names its codec to the client.
        spec.dataCommand = CMD_TALK_DATA;
        spec.streamType = kStreamTypeTalk;
        spec.audio = true;
    } else {
        // A device without talk audio still accepts the request: the client has its success reply
        // and may send its own audio, but no task starts.
        return;
    }
    m_Device.StartTask(session, spec);
}

void CSimCommandSet::CloseStream(CSimSession& session, const CSimPacket& packet)
{
    // The id alone selects the task; the session serves only for the reply.
    m_Device.StopTask(packet.extension);
    Acknowledge(session, packet);
}

void CSimCommandSet::ControlPlayback(CSimSession& session, const CSimPacket& packet)
{
    switch (packet.command) {
    case CMD_PLAYBACK_PAUSE:
    case CMD_PLAYBACK_RESUME:
        // One call serves both commands: true for pause, false for resume.
        m_Device.PauseTask(packet.extension, packet.command == CMD_PLAYBACK_PAUSE);
        break;
    case CMD_PLAYBACK_STOP:
    case CMD_BACKUP_STOP:
        m_Device.StopTask(packet.extension);
        break;
    case CMD_KEY_FRAMES_ON:
    case CMD_KEY_FRAMES_OFF:
        m_Device.KeyFramesOnly(packet.extension, packet.command == CMD_KEY_FRAMES_ON);
        break;
    default:
        break;
    }
    // The reply is a success whatever the device did with the id.
    Acknowledge(session, packet);
}

// The answer is fixed text: the same single disk, 400 of 1000 free, whatever the device's
// configuration.
void CSimCommandSet::DiskInfo(CSimSession& session, const CSimPacket& packet)
{
    // A disk reply document; the disk_info items may sit in any container.
    Answer(session, packet,
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<device_disk_info><disks>"
           "<disk_info type=\"sata\" totalspace_m=\"1000\" freespace_m=\"400\" status=\"normal\" "
           "property=\"readwrite\" ownedby=\"this\"/></disks></device_disk_info>");
}

} // namespace devsim
