// The client's live road without widgets: the node tree of the recorders goes into the node
// manager, the device SDK logs them in, every live frame that reaches the stream observer goes to
// the play port of its cell, and the port draws into the cell's window.
//
// Start, Open, Rerun, Close and Shutdown are called from one thread. The observers run on the SDK's
// threads; they find a stream's cell in a map under a lock of their own (shared, so that the
// recorders' connections feed their ports side by side).
#pragma once

#include "CLiveCell.h"
#include "CStreamCaptureObserver.h"
#include "CWaitObserver.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

class CLiveRoad : public CStreamCaptureObserver, public CWaitObserver
{
public:
    // A recorder on loopback; its channels get the node ids nodeID + 1 + index.
    struct Recorder {
        unsigned int nodeID = 0;
        unsigned short port = 0;
        int channels = 0;
        std::string userName = "admin";
        std::string password = "123456";
    };

    static unsigned int ChannelID(const Recorder& recorder, int index)
    {
        return recorder.nodeID + 1 + static_cast<unsigned int>(index);
    }

    CLiveRoad();
    // Takes down whatever is still up.
    ~CLiveRoad() override;
    CLiveRoad(const CLiveRoad&) = delete;
    CLiveRoad& operator=(const CLiveRoad&) = delete;

    // The client's start: the node manager with the recorders and their channels, the media play
    // library, the device SDK and the live stream observer; a connection to the X server for the
    // cells' windows. False when a step failed (what started stays up for Shutdown).
    bool Start(const std::vector<Recorder>& recorders);

    // A cell for the channel's live stream: a window at (x, y) of that size, a realtime play
    // port drawing into it, and the stream requested and run. Without a size the port plays
    // without drawing. Null when the port or the SDK refused (the cell is not kept).
    CLiveCell* Open(unsigned int channelID, unsigned char streamType, int x, int y, int width,
                    int height);
    // Runs an ended stream again (a new task on the device); its frames go to the same port.
    void Rerun(CLiveCell* cell);
    // Waits for the result of the cell's last run and, while the device refuses it (not logged
    // in yet, or gone), runs it again after a short pause, as the client retries. True once a
    // run succeeded within the limit.
    bool WaitRunning(CLiveCell* cell, std::chrono::milliseconds limit);
    // Closes the stream, then the port, then the window.
    void Close(CLiveCell* cell);
    // Closes every cell, then the SDK (observer removed, stopped, quit), the node manager and the
    // media play library, in the order the program quits them.
    void Shutdown();

    const std::vector<std::unique_ptr<CLiveCell>>& Cells() const { return m_cells; }
    bool IsStarted() const { return m_bStarted; }

    void StreamCapture(unsigned int streamID, const char* data, unsigned long length,
                       unsigned int reason) override;
    void OnWaitForResult(unsigned int taskID, unsigned int nodeID, signed char ok,
                         CBufferData* reply, void* user) override;

private:
    bool LoadNodeTree(const std::vector<Recorder>& recorders);

    bool m_bStarted;
    bool m_bGarnet;
    bool m_bVesko;
    bool m_bPylonInitial;
    bool m_bPylonStarted;
    bool m_bObserving;
    void* m_pXDisplay;
    std::vector<std::unique_ptr<CLiveCell>> m_cells;

    std::shared_mutex m_streamLock; // guards m_streams
    std::map<unsigned int, CLiveCell*> m_streams;

    std::mutex m_resultLock;
    std::condition_variable m_resultArrived;
};
