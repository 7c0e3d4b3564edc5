// The reference road: the same live streams requested straight from the device SDK, one
// stream observer that finds each frame's port in a map (read under a shared lock), and ports
// made straight in the media play library, drawing into the same windows.
#pragma once

#include "CStreamCaptureObserver.h"
#include "CWaitObserver.h"
#include "Vesko.h"

#include <atomic>
#include <map>
#include <memory>
#include <shared_mutex>
#include <vector>

class CMapDispatchRoad : public CStreamCaptureObserver, public CWaitObserver
{
public:
    CMapDispatchRoad();
    ~CMapDispatchRoad() override;
    CMapDispatchRoad(const CMapDispatchRoad&) = delete;
    CMapDispatchRoad& operator=(const CMapDispatchRoad&) = delete;

    // A port drawing into the view and the channel's main stream requested and run. False
    // when the library or the SDK refused.
    bool Open(unsigned int channel, void* view);
    void CloseAll();

    // Pictures shown by each opened stream, in opening order.
    std::vector<unsigned long> Shown() const;

    void StreamCapture(unsigned int streamId, const char* data, unsigned long len,
                       unsigned int flag) override;
    void OnWaitForResult(unsigned int, unsigned int, signed char, CBufferData*, void*) override {}

private:
    struct Stream {
        unsigned int id = 0;
        int port = 0;
        std::atomic<unsigned long> shown{0};
    };
    static void OnDisplay(int port, const FRAME_TYPE& frame, const FRAME_INFO& info, void* user);

    std::vector<std::unique_ptr<Stream>> m_streams;
    mutable std::shared_mutex m_lock; // guards m_byId
    std::map<unsigned int, Stream*> m_byId;
    bool m_bObserving;
};
