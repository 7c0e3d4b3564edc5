// Helpers of the SDK tests: waiting for a condition, free ports, node trees of simulated
// devices in the node manager.
#pragma once

#include "BaseTypes.h"
#include "CSimDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pylontest {

// Polls the condition until it holds or 20 s have passed (a bound against hanging only).
bool WaitFor(const std::function<bool()>& condition);

// A loopback port nobody listens on at the moment of the call.
unsigned short FreePort();

// A loopback port that refuses every connection until the process ends: it stays bound, so no
// other test process's simulator can take it and be dialled by this process's client.
unsigned short RefusingPort();

struct DeviceSpec {
    tuint32 id = 0;
    tuint16 type = 258;
    std::string address = "127.0.0.1";
    tuint16 port = 0;
    tuint16 channelCount = 2;   // the device record's count
    int channelNodes = -1;      // channel records to create; -1: channelCount of them
    std::string user = "admin";
    std::string password = "123456";
};

// Channel node ids are id + 1 + index.
void AddDevice(const DeviceSpec& device);
void AddChannel(tuint32 deviceID, tuint32 index);
void DeleteDevice(const DeviceSpec& device);
// Stores the spec as the device's new record (same id).
void ModifyDevice(const DeviceSpec& device);
bool NodeInTree(tuint32 id);
// A server record of the node tree: a storage server, a transfer server of the given type
// (7 root, 8 transfer) or an other server (10..13), at 127.0.0.1 on the port.
void AddStorageServer(tuint32 id, tuint16 port);
void AddTransferServer(tuint32 id, tuint16 type, tuint16 port);
void AddOtherServer(tuint32 id, tuint16 type, tuint16 port);
int NodeCount();

// Base of the fixtures that run the SDK: owns the simulators and takes everything down.
class CSdkTest : public ::testing::Test
{
protected:
    void TearDown() override;

    // A simulator owned by the fixture, listening when start is set.
    devsim::CSimDevice* AddSimulator(const devsim::CSimDeviceConfig& config, bool start = true);
    // True once every connection of the simulator has ended.
    static bool SessionsClosed(devsim::CSimDevice* device);

    std::vector<std::unique_ptr<devsim::CSimDevice>> m_devices;
};

} // namespace pylontest
