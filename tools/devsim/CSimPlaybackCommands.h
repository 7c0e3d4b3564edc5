// The recorded-video commands of a simulated device: record search (0x801) over the device's
// recordings, playback (0x803) and backup (0x809) of the recorded pictures of a range, and the
// client's frame acknowledgements (0x808) that pace a playback. Installs its handlers on the
// device in place of any earlier ones for these ids.
#pragma once

#include "CSimPacket.h"
#include "CSimPlaybackSchedule.h"

#include <vector>

namespace devsim {

class CSimDevice;
class CSimSession;

class CSimPlaybackCommands
{
public:
    // A record search, playback or backup request: u64 start, u64 end (Unix seconds), u16
    // record-type mask, u8 item count, u8 0, then 8-byte items: u32 channel node id and the
    // channel index, at byte 4 of a search item (3 zero bytes follow) and at byte 5 of a
    // playback item (u8 7, u8 index, u8 1, u8 flag).
    struct Request {
        uint64_t start = 0;
        uint64_t end = 0;
        uint16_t mask = 0;
        std::vector<CSimPlaybackSchedule::Channel> channels;
    };
    static constexpr int kSearchIndexOffset = 4;
    static constexpr int kPlaybackIndexOffset = 5;
    // False when the payload is shorter than its head and items.
    static bool Parse(const std::vector<unsigned char>& payload, int indexOffset,
                      Request& request);
    // The search reply: 24 bytes per recording (u32 channel node id, u16 type, 2 bytes 0, u64
    // start, u64 end), channels in the order asked, each by start.
    static std::vector<unsigned char> SearchReply(const CSimRecordings& recordings,
                                                  const Request& request);

    explicit CSimPlaybackCommands(CSimDevice& device);

private:
    void Search(CSimSession& session, const CSimPacket& packet);
    void Start(CSimSession& session, const CSimPacket& packet);
    void Acknowledge(CSimSession& session, const CSimPacket& packet);

    CSimDevice& m_Device;
};

} // namespace devsim
