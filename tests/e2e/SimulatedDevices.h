// Simulated devices added to the client as an operator's configuration would add them: the
// kinds the end-to-end saves use, and the step that puts started simulators into an area of the
// client and waits for their logins.
#pragma once

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSimDevice.h"
#include "Courier.h"
#include "Tessel.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace e2e {

// A kind of simulated device, as the client adds it.
struct DeviceKind {
    const char* name;
    int kind;            // the simulator's: 0 DVR, 2 IP camera, 3 network video recorder
    unsigned short type; // the client's device type
    int channels;
    int streams;
    int sensors = 1;
    int outputs = 1;
};
const DeviceKind kDvr{"DVR", 0, 0x102, 4, 2};
const DeviceKind kRecorder{"network video recorder", 3, 0x109, 4, 3};
const DeviceKind kCamera{"IP camera", 2, 0x103, 4, 2};

inline std::vector<devsim::CSimDevice*> Raw(const std::vector<std::unique_ptr<devsim::CSimDevice>>& sims)
{
    std::vector<devsim::CSimDevice*> raw;
    for (const auto& sim : sims)
        raw.push_back(sim.get());
    return raw;
}

// Adds each started device to an area "Hall" of the client and waits for its login; channels
// receives each device's channel node ids in order, devices (when given) the devices' node ids.
inline void AddDevices(const std::vector<DeviceKind>& kinds, const std::vector<devsim::CSimDevice*>& sims,
                       std::vector<std::vector<unsigned int>>& channels, std::vector<unsigned int>* devices = nullptr)
{
    CConfigPack areas;
    const unsigned int area = TESSEL_CreateArea(areas, 0, "Hall");
    ASSERT_NE(0u, area);
    CDatabaseManager::GetInstance()->UpdateCfgData(&areas, nullptr);
    ASSERT_TRUE(waitFor([&] { return COneNodeIterator(area).GetNode() != nullptr; }));
    for (size_t i = 0; i < kinds.size(); ++i) {
        const DeviceKind& k = kinds[i];
        CConfigPack pack;
        const unsigned int device = TESSEL_CreateDev(
            pack, area, k.type, k.name, "127.0.0.1", static_cast<unsigned short>(sims[i]->GetPort()), "admin",
            "123456", k.streams, k.channels, k.sensors, k.outputs, ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, 0, 0);
        ASSERT_NE(0u, device) << k.name;
        CDatabaseManager::GetInstance()->UpdateCfgData(&pack, nullptr);
        ASSERT_TRUE(waitFor([&] { return COURIER_GetConnectState(device) != 0; })) << k.name << ": no login";
        std::vector<unsigned int> own;
        for (CDevCHIterator it(device); it.HasNext();)
            own.push_back(it.GetNext()->GetNodeID());
        ASSERT_EQ(static_cast<size_t>(k.channels), own.size()) << k.name;
        channels.push_back(own);
        if (devices)
            devices->push_back(device);
    }
}

} // namespace e2e
