// The commands a simulated device serves besides the login, the recorded-video commands
// (CSimPlaybackCommands) and those answered from the configuration (CSimConfigCommands): streams
// (live, talk, broadcast), the controls of playback and backup, PTZ commands, device control,
// colour, time, alarm outputs and disk information. Installs one handler per command id on its device;
// every request is answered when it wants a reply.
#pragma once

#include "CSimPacket.h"

#include <atomic>
#include <string>

namespace devsim {

class CSimDevice;
class CSimSession;

class CSimCommandSet
{
public:
    explicit CSimCommandSet(CSimDevice& device);

private:
    void OpenStream(CSimSession& session, const CSimPacket& packet);
    void CloseStream(CSimSession& session, const CSimPacket& packet);
    void ControlPlayback(CSimSession& session, const CSimPacket& packet);
    void DiskInfo(CSimSession& session, const CSimPacket& packet);
    // An empty success reply, when the request wants one.
    static void Acknowledge(CSimSession& session, const CSimPacket& packet);
    static void Answer(CSimSession& session, const CSimPacket& packet, const std::string& text);

    CSimDevice& m_Device;
    std::atomic<uint32_t> m_NextHandle{1};
};

} // namespace devsim
