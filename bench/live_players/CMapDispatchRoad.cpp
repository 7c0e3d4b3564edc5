/*
 * Feeds live frames to play ports by looking up each frame's stream id in a map. Open makes a
 * port, requests a stream, enters the pair and then runs it; StreamCapture passes the stream's
 * data to its port, and OnDisplay counts the pictures that come out. CloseAll must finish before
 * the object goes, since the SDK and the ports are given bare pointers into it.
 */
#include "CMapDispatchRoad.h"

#include "Pylon.h"

#include <climits>
#include <mutex>

CMapDispatchRoad::CMapDispatchRoad() : m_bObserving(false) {}

CMapDispatchRoad::~CMapDispatchRoad()
{
    CloseAll();
}

bool CMapDispatchRoad::Open(unsigned int channel, void* view)
{
    if (!m_bObserving) {
        PYLON_AddLiveStreamObserver(this);
        m_bObserving = true;
    }
    std::unique_ptr<Stream> stream(new Stream);
    if (!VESKO_CreatePort(stream->port))
        return false;
    VESKO_SetStreamOpenMode(stream->port, VESKO_STREAM_REALTIME);
    VESKO_OpenStream(stream->port, 0);
    VESKO_SetDisplayCBFun(stream->port, &CMapDispatchRoad::OnDisplay, stream.get());
    VESKO_Play(stream->port, view);
    stream->id = PYLON_RequestOpenLiveStream(channel, 1, 0, nullptr, this);
    if (!stream->id) {
        VESKO_DestroyPort(stream->port);
        return false;
    }
    {
        // Entered before the run, so the first frame already finds its port.
        std::unique_lock<std::shared_mutex> guard(m_lock);
        m_byId[stream->id] = stream.get();
    }
    PYLON_Run(stream->id);
    m_streams.push_back(std::move(stream));
    return true;
}

void CMapDispatchRoad::CloseAll()
{
    for (auto& stream : m_streams) {
        PYLON_RequestCloseLiveStream(stream->id, 0);
        {
            // Waits for a StreamCapture still holding the shared lock; after the erase no frame
            // can reach the port, so it can be destroyed.
            std::unique_lock<std::shared_mutex> guard(m_lock);
            m_byId.erase(stream->id);
        }
        VESKO_DestroyPort(stream->port);
    }
    // Freed only after the ports, whose display callback points at these objects.
    m_streams.clear();
    if (m_bObserving) {
        PYLON_DelLiveStreamObserver(this);
        m_bObserving = false;
    }
}

std::vector<unsigned long> CMapDispatchRoad::Shown() const
{
    std::vector<unsigned long> shown;
    for (const auto& stream : m_streams)
        shown.push_back(stream->shown);
    return shown;
}

void CMapDispatchRoad::StreamCapture(unsigned int streamId, const char* data, unsigned long len,
                                     unsigned int)
{
    // The port takes an int length, so a larger block is dropped here.
    if (!data || len > static_cast<unsigned long>(INT_MAX))
        return;
    std::shared_lock<std::shared_mutex> guard(m_lock);
    auto it = m_byId.find(streamId);
    if (it != m_byId.end())
        VESKO_InputData(it->second->port, reinterpret_cast<const unsigned char*>(data),
                        static_cast<int>(len));
}

void CMapDispatchRoad::OnDisplay(int, const FRAME_TYPE& frame, const FRAME_INFO&, void* user)
{
    if (!frame.bAudio && frame.pData)
        ++static_cast<Stream*>(user)->shown;
}
