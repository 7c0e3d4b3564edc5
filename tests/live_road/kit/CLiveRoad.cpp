/*
 * Brings up the node manager, play library and device SDK one after the other and keeps a flag for
 * each, so that Shutdown undoes just what came up. Open builds a cell with its port and stream,
 * and m_streams ties the stream id to the cell. From then on the SDK's threads find the cell by
 * that id: StreamCapture passes frames on, and OnWaitForResult records the result of a run and
 * wakes WaitRunning. m_cells owns the cells, while the map and the port callbacks hold plain
 * pointers, so Close takes the stream out of the map before it frees the cell.
 */
#include "CLiveRoad.h"

#include "CConfigPack.h"
#include "CRoadWindow.h"
#include "Garnet.h"
#include "NodeConfigStruct.h"
#include "Pylon.h"
#include "Vesko.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>
#include <thread>

namespace {

// The program's own node type and the device type of a recorder.
const unsigned int kClientNodeType = 4609;
const unsigned short kRecorderType = 0x102;

// N is deduced from the array, so the size cannot be passed wrongly. Text that is too long is cut
// and still ends in a zero: "abcdef" in a field of 4 becomes "abc".
template <size_t N> void SetText(char (&field)[N], const std::string& text)
{
    std::snprintf(field, N, "%s", text.c_str());
}

} // namespace

CLiveRoad::CLiveRoad()
    : m_bStarted(false), m_bGarnet(false), m_bVesko(false), m_bPylonInitial(false),
      m_bPylonStarted(false), m_bObserving(false), m_pXDisplay(nullptr)
{}

CLiveRoad::~CLiveRoad()
{
    Shutdown();
}

bool CLiveRoad::LoadNodeTree(const std::vector<Recorder>& recorders)
{
    using namespace CONFIGPACK_STRUCT;
    std::list<_ncfg_device_info> devices;
    std::list<_ncfg_device_ch_info> channels;
    for (const Recorder& r : recorders) {
        _ncfg_device_info d;
        // The fields not filled in below stay zero.
        std::memset(&d, 0, sizeof(d));
        d.nodeID = r.nodeID;
        SetText(d.name, "recorder " + std::to_string(r.nodeID));
        SetText(d.connectIP, "127.0.0.1");
        d.port = r.port;
        d.channelNum = static_cast<tuint16>(r.channels);
        SetText(d.userName, r.userName);
        SetText(d.password, r.password);
        d.nodeType = kRecorderType;
        devices.push_back(d);
        for (int i = 0; i < r.channels; ++i) {
            _ncfg_device_ch_info c;
            std::memset(&c, 0, sizeof(c));
            c.devID = r.nodeID;
            c.channelNum = static_cast<tuint64>(i);
            // With nodeID 100 the first channel gets node id 101, channelNum 0 and the name
            // "camera 1": numbers count from 0, names from 1.
            c.nodeID = ChannelID(r, i);
            SetText(c.name, "camera " + std::to_string(i + 1));
            c.streamCount = 2;
            c.mainStream = 1;
            c.firstSubStream = 2;
            c.recordStream = 1;
            channels.push_back(c);
        }
    }
    // One pack, as the local database hands the tree over at start.
    CConfigPack pack;
    pack.SetConfigPackAttrib(CONFIG_PACK_ATTRIB_START_LOAD);
    pack.AddListItemInfo(devices, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_INFO, OPERATOR_ADD, 0);
    pack.AddListItemInfo(channels, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_CH_INFO, OPERATOR_ADD,
                         0);
    GARNET_UpdateNodeInfo(&pack);
    // GARNET_UpdateNodeInfo's outcome is judged by its effect: each channel must now be found by
    // its node id. With no channels this passes at once.
    for (const _ncfg_device_ch_info& c : channels) {
        COneNodeIterator it(static_cast<unsigned int>(c.nodeID));
        if (!it.GetNode())
            return false;
    }
    return true;
}

bool CLiveRoad::Start(const std::vector<Recorder>& recorders)
{
    if (m_bStarted)
        return false;
    m_pXDisplay = XOpenDisplay(nullptr);
    if (!m_pXDisplay)
        return false;
    GARNET_Initial(kClientNodeType);
    // Each flag is set right after its step, before the next step can fail, so a partial start is
    // taken down correctly.
    m_bGarnet = true;
    if (!LoadNodeTree(recorders))
        return false;
    if (!VESKO_Initial())
        return false;
    m_bVesko = true;
    if (!PYLON_Initial(kClientNodeType, "", 0, 0))
        return false;
    m_bPylonInitial = true;
    // The observer is registered before PYLON_Start, so it is in place before the SDK starts
    // working.
    PYLON_AddLiveStreamObserver(this);
    m_bObserving = true;
    if (!PYLON_Start())
        return false;
    m_bPylonStarted = true;
    m_bStarted = true;
    return true;
}

CLiveCell* CLiveRoad::Open(unsigned int channelID, unsigned char streamType, int x, int y,
                           int width, int height)
{
    if (!m_bStarted)
        return nullptr;
    std::unique_ptr<CRoadWindow> window;
    // If either side is zero or negative the cell has no window, and the two drawing calls below
    // are skipped.
    if (width > 0 && height > 0)
        window.reset(new CRoadWindow(m_pXDisplay, x, y, width, height));
    std::unique_ptr<CLiveCell> cell(new CLiveCell(channelID, streamType, std::move(window)));
    int port = 0;
    if (!VESKO_CreatePort(port))
        return nullptr;
    cell->SetPort(port);
    const bool drawn = cell->Window() != nullptr;
    // The chain stops at the first refusal. The callbacks get the bare cell pointer, so the cell
    // must outlive the port.
    if (!VESKO_SetStreamOpenMode(port, VESKO_STREAM_REALTIME) || !VESKO_OpenStream(port, 0) ||
        !VESKO_SetDisplayCBFun(port, &CLiveCell::OnDisplay, cell.get()) ||
        (drawn && (!VESKO_Play(port, cell->Window()->View()) ||
                   !VESKO_SetDrawFun(port, &CLiveCell::OnDraw, cell.get())))) {
        // Destroyed here while the cell still exists; the cell and its window go when the function
        // returns.
        VESKO_DestroyPort(port);
        return nullptr;
    }
    const unsigned int id = PYLON_RequestOpenLiveStream(channelID, streamType, 0, cell.get(), this);
    if (!id) {
        VESKO_DestroyPort(port);
        return nullptr;
    }
    cell->SetStreamID(id);
    {
        std::unique_lock<std::shared_mutex> guard(m_streamLock);
        // Entered before the first run: OnWaitForResult drops results of ids it does not find, and
        // WaitRunning would then wait in vain.
        m_streams[id] = cell.get();
    }
    // Moving the unique_ptr leaves the cell at its address, so the pointers in the map and the
    // callbacks stay valid, also when the vector grows.
    m_cells.push_back(std::move(cell));
    Rerun(m_cells.back().get());
    return m_cells.back().get();
}

void CLiveRoad::Rerun(CLiveCell* cell)
{
    // The run is counted before it is requested, because its result may arrive on another thread
    // before PYLON_Run returns.
    cell->OnRun();
    PYLON_Run(cell->StreamID());
}

bool CLiveRoad::WaitRunning(CLiveCell* cell, std::chrono::milliseconds limit)
{
    // One deadline covers all the retries, not each run by itself.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        {
            // Every run gives one result.
            std::unique_lock<std::mutex> guard(m_resultLock);
            // False here means that the time ran out with a result still owed.
            if (!m_resultArrived.wait_until(guard, deadline,
                                            [&] { return cell->RunResults() >= cell->Runs(); }))
                return false;
            if (cell->LastRunOk())
                return true;
        }
        const auto pause = std::chrono::milliseconds(20);
        // Gives up early when the pause would use up the rest. With a limit of 100 ms and a
        // refusal after 85 ms, 85 + 20 passes 100, so no further run is made.
        if (std::chrono::steady_clock::now() + pause >= deadline)
            return false;
        std::this_thread::sleep_for(pause);
        Rerun(cell);
    }
}

// The pointer is dangling after this call, as the cell is freed with its entry in m_cells.
void CLiveRoad::Close(CLiveCell* cell)
{
    const unsigned int id = cell->StreamID();
    PYLON_RequestCloseLiveStream(id, 0);
    {
        // Once out of the map, no frame reaches the port any more.
        std::unique_lock<std::shared_mutex> guard(m_streamLock);
        // The exclusive lock waits until observers already inside a cell have left it, so the port
        // and the cell can go afterwards.
        m_streams.erase(id);
    }
    VESKO_CloseStream(cell->Port());
    VESKO_DestroyPort(cell->Port());
    // The window goes with the cell, after the port that drew into it.
    m_cells.erase(
        std::remove_if(m_cells.begin(), m_cells.end(),
                       [cell](const std::unique_ptr<CLiveCell>& c) { return c.get() == cell; }),
        m_cells.end());
}

void CLiveRoad::Shutdown()
{
    // Close removes the cell from m_cells, which is what ends this loop. It needs the SDK and the
    // play library, so it comes before they quit.
    while (!m_cells.empty())
        Close(m_cells.back().get());
    if (m_bObserving)
        PYLON_DelLiveStreamObserver(this);
    if (m_bPylonStarted)
        PYLON_Stop();
    if (m_bPylonInitial)
        PYLON_Quit();
    if (m_bGarnet)
        GARNET_Quit();
    if (m_bVesko)
        VESKO_Quit();
    if (m_pXDisplay)
        XCloseDisplay(static_cast<Display*>(m_pXDisplay));
    // With all the flags cleared a second call does nothing, as when the destructor follows an
    // explicit Shutdown.
    m_bObserving = m_bPylonStarted = m_bPylonInitial = m_bGarnet = m_bVesko = false;
    m_pXDisplay = nullptr;
    m_bStarted = false;
}

void CLiveRoad::StreamCapture(unsigned int streamID, const char* data, unsigned long length,
                              unsigned int reason)
{
    // Shared: the recorders' threads feed their ports side by side.
    std::shared_lock<std::shared_mutex> guard(m_streamLock);
    auto it = m_streams.find(streamID);
    // Frames of a stream that is not in the map, not yet entered or already closed, are dropped.
    if (it != m_streams.end())
        it->second->OnCapture(data, length, reason);
}

void CLiveRoad::OnWaitForResult(unsigned int taskID, unsigned int, signed char ok, CBufferData*,
                                void*)
{
    {
        // Held until the result is recorded, so Close cannot free the cell meanwhile. Where both
        // locks are needed, m_streamLock is taken first.
        std::shared_lock<std::shared_mutex> streams(m_streamLock);
        auto it = m_streams.find(taskID);
        if (it == m_streams.end())
            return;
        // WaitRunning checks its condition under this lock, so a result cannot slip in between its
        // check and its sleep.
        std::lock_guard<std::mutex> guard(m_resultLock);
        it->second->OnRunResult(ok != 0);
    }
    m_resultArrived.notify_all();
}
