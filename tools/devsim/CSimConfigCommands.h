// The configuration side of a simulated device: answers configuration queries (0x903) from the
// device's own document, merges saves (0x904) into it, answers the live view's preset and cruise
// list requests (0xB03, 0xB04) with binary records of the names the document keeps, answers log
// searches (0x403 and the "queryLog" query) with binary log records, and tells each connection
// a channel's streams (notice 0x915) once the connection names the channel's node id (a live
// open of the channel or a query whose chlId names it), whatever other connections named
// before; a save that changes the channel's streams tells each connection that named the
// channel, under the node id it named.
//
// With a reply folder configured (configDir) queries get its files and saves change nothing,
// as before there was a document; the preset and cruise lists then come from its
// queryChlPresetList and queryChlCruiseList files. Sections the document does not keep (vehicle recorders,
// disks) are answered from the replies installed with the simulator.
//
// Handlers run on session threads; the document and the channel table have their own locks.
// What a connection was told is kept by its session (CSimSession::NoteChannelTold), so it
// ends with the connection; a save reads it for every connection under the device's lock.
#pragma once

#include "CSimDevice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace devsim {

class CSimConfigDocument;

class CSimConfigCommands
{
public:
    // Installs its handlers on the device, wrapping the live open handler already there.
    explicit CSimConfigCommands(CSimDevice& device);
    ~CSimConfigCommands();
    CSimConfigCommands(const CSimConfigCommands&) = delete;
    CSimConfigCommands& operator=(const CSimConfigCommands&) = delete;

    // The device's document, made from its configuration on first use.
    CSimConfigDocument& Document();
    // The node id a client last gave the channel, 0 while unknown.
    uint32_t ChannelNode(int channel) const;
    // The stream notice text of a channel: its node id, one ITEM per stream with the picture
    // size of its resolution (the clips' for one the device has no size for) and its frame
    // rate, AUDIO, PTZEnable and nofunc.
    std::string StreamNotice(int channel, uint32_t nodeID);

private:
    void Query(CSimSession& session, const CSimPacket& packet);
    void Save(CSimSession& session, const CSimPacket& packet);
    void PtzList(CSimSession& session, const CSimPacket& packet);
    void LogSearch(CSimSession& session, const CSimPacket& packet);
    void OpenLive(CSimSession& session, const CSimPacket& packet);
    // Notes the channel's node id; a connection that has not been told the channel's streams
    // under that id gets the stream notice, it alone.
    void LearnChannel(CSimSession& session, int channel, uint32_t nodeID);
    // Tells each connection that named the channel its streams, under the id it named.
    void NotifyStreams(int channel);
    // The stream notice without its ID element.
    std::string StreamNoticeBody(int channel);

    CSimDevice& m_Device;
    CSimDevice::Handler m_OpenLive;
    mutable std::mutex m_Lock;
    std::unique_ptr<CSimConfigDocument> m_pDocument;
    std::map<int, uint32_t> m_ChannelNodes;
};

} // namespace devsim
