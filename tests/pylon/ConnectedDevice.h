// Fixture of the request and stream tests: the SDK running with short periods, one simulated
// recorder in the node tree and logged in, recorders of the observers' calls, and the clips
// the simulator streams (made once per build tree with ffmpeg).
#pragma once

#include "PylonTestSupport.h"

#include "CBufferData.h"
#include "CStreamCaptureObserver.h"
#include "CWaitObserver.h"

#include <mutex>
#include <string>
#include <vector>

namespace pylontest {

// Annex B clip of two seconds of test pattern at 352x288 and 25 frames a second; empty when
// ffmpeg could not make it.
std::string TestClip(bool hevc);

struct WaitResult
{
    unsigned int taskID = 0;
    unsigned int nodeID = 0;
    signed char ok = 0;
    std::string reply;
    void* user = nullptr;
};

class WaitRecorder : public CWaitObserver
{
public:
    void OnWaitForResult(unsigned int taskID, unsigned int nodeID, signed char ok,
                         CBufferData* reply, void* user) override;
    // The result of the task, waiting for it (false when none came).
    bool Take(unsigned int taskID, WaitResult& out);
    size_t Count();

private:
    std::mutex m_lock;
    std::vector<WaitResult> m_results;
};

struct Capture
{
    unsigned int streamID;
    std::string data;
    unsigned int reason;
};

class CaptureRecorder : public CStreamCaptureObserver
{
public:
    void StreamCapture(unsigned int streamID, const char* data, unsigned long length,
                       unsigned int reason) override;
    std::vector<Capture> Of(unsigned int streamID);
    // Waits until the stream has at least count frames (end notices not counted).
    bool WaitFrames(unsigned int streamID, size_t count);
    // Waits for the stream's end notice; its reason.
    bool WaitEnd(unsigned int streamID, unsigned int& reason);

private:
    std::mutex m_lock;
    std::vector<Capture> m_captures;
};

tuint32 Word(const std::string& bytes, size_t offset);

class CConnectedDeviceTest : public CSdkTest
{
protected:
    static constexpr tuint32 kDevice = 1000; // channels 1001..1004

    void SetUp() override;
    // Adjusts the simulator before the device logs in.
    virtual void Configure(devsim::CSimDeviceConfig&) {}
    // The device in the tree with the simulator's port, logged in.
    ::testing::AssertionResult ConnectDevice();

    devsim::CSimDevice* m_sim = nullptr;
    DeviceSpec m_spec;
};

} // namespace pylontest
