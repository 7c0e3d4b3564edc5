// Node tree growth: applies packs building 1k, 10k and 64k nodes (devices with their channels),
// iterates and lists them, and prints the time per node of each phase so that growth shows.
// Reference: copying the same records into an ordered map by id, the least any tree must do.
// Usage: garnet_bench [largest node count], e.g. garnet_bench 1024 for the smallest size only.
#include "CConfigPack.h"
#include "Garnet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <vector>

using namespace CONFIGPACK_STRUCT;

namespace
{

// A device and its channels make 16 nodes, so 64 devices give 1,024 nodes, 640 give 10,240 and
// 4,096 give 65,536.
const tuint32 CHANNELS_PER_DEVICE = 15;
const int ROUNDS = 5;

struct Workload
{
    std::list<_ncfg_device_info> devices;
    std::list<_ncfg_device_ch_info> channels;
    size_t Nodes() const { return devices.size() + channels.size(); }
};

// IDs run on without gaps from 1000, each device directly followed by its channels: device 0 is
// 1000 with channels 1001 to 1015, and device 1 is 1016. Channels find their parent through devID,
// and no ID repeats, which the node count check in Measure and the reference maps rely on.
Workload MakeWorkload(tuint32 deviceCount)
{
    Workload w;
    tuint32 nextID = 1000;
    for (tuint32 d = 0; d < deviceCount; ++d) {
        _ncfg_device_info dev;
        std::memset(&dev, 0, sizeof(dev));
        const tuint32 devID = nextID++;
        dev.nodeID = devID;
        std::snprintf(dev.name, sizeof(dev.name), "Device %u", d);
        // The device index is spread over two octets, so each stays below 256: index 4095 gives
        // 10.15.255.1.
        std::snprintf(dev.connectIP, sizeof(dev.connectIP), "10.%u.%u.1", d / 256, d % 256);
        dev.port = 6036;
        dev.channelNum = CHANNELS_PER_DEVICE;
        dev.nodeType = 0x102;
        w.devices.push_back(dev);
        for (tuint32 c = 0; c < CHANNELS_PER_DEVICE; ++c) {
            _ncfg_device_ch_info ch;
            std::memset(&ch, 0, sizeof(ch));
            ch.devID = devID;
            ch.channelNum = c;
            ch.nodeID = nextID++;
            std::snprintf(ch.name, sizeof(ch.name), "Camera %u", c + 1);
            w.channels.push_back(ch);
        }
    }
    return w;
}

double Seconds(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Figures
{
    // Starting values far above a real phase time, so the first round replaces them through
    // std::min.
    double apply = 1e9, iterate = 1e9, list = 1e9, clear = 1e9, reference = 1e9;
};

// Keeps the fastest of the rounds for each phase separately, so one line of figures may mix
// rounds. Phases depend on their order: iterate and list need the tree that apply built, and clear
// comes after them because the next round applies the same IDs again.
Figures Measure(const Workload& w)
{
    Figures best;
    for (int round = 0; round < ROUNDS; ++round) {
        CConfigPack pack;
        // The pack is filled outside the timed part; only handing it to the tree counts as apply.
        pack.AddListItemInfo(w.devices, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_INFO,
                             OPERATOR_ADD, 0);
        pack.AddListItemInfo(w.channels, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_CH_INFO,
                             OPERATOR_ADD, 0);
        best.apply = std::min(best.apply, Seconds([&] { GARNET_UpdateNodeInfo(&pack); }));

        size_t seen = 0;
        // Walks devices and, for each, its channels, fetching a name per node so that the figure
        // covers reading a node as well as reaching it.
        best.iterate = std::min(best.iterate, Seconds([&] {
            CPUIterator devices;
            char name[64];
            while (devices.HasNext()) {
                CLocalNode* device = devices.GetNext();
                device->GetNodeName(name, sizeof(name));
                ++seen;
                CDevCHIterator channels(device->GetNodeID());
                while (channels.HasNext()) {
                    channels.GetNext()->GetNodeFullName(name, sizeof(name));
                    ++seen;
                }
            }
        }));
        if (seen != w.Nodes())
            std::fprintf(stderr, "iterated %zu of %zu nodes\n", seen, w.Nodes());

        // The output pack lives inside the lambda, so its destruction is part of the list time.
        best.list = std::min(best.list, Seconds([&] {
            CConfigPack out;
            GARNET_GetAllNodeInfo(out);
        }));
        best.clear = std::min(best.clear, Seconds([] { GARNET_ClearNodeInfo(); }));

        // Both maps are built and destroyed within the timed call, so the reference includes
        // freeing its entries.
        best.reference = std::min(best.reference, Seconds([&] {
            std::map<tuint32, _ncfg_device_info> devices;
            std::map<tuint32, _ncfg_device_ch_info> channels;
            for (const _ncfg_device_info& d : w.devices)
                devices.emplace(static_cast<tuint32>(d.nodeID), d);
            for (const _ncfg_device_ch_info& c : w.channels)
                channels.emplace(static_cast<tuint32>(c.nodeID), c);
        }));
    }
    return best;
}

} // namespace

// Optional argument: the largest node count to run (all sizes by default).
int main(int argc, char** argv)
{
    // Zero means no limit, which is also what strtoul returns for text that is not a number.
    const unsigned long maxNodes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 0;
    GARNET_Initial(4609);
    std::printf("garnet_bench: %u channels per device, best of %d rounds, ns per node\n",
                CHANNELS_PER_DEVICE, ROUNDS);
    std::printf("%8s %8s %10s %10s %10s %10s %12s\n", "nodes", "devices", "apply", "iterate",
                "list", "clear", "reference");
    const tuint32 deviceCounts[] = {64, 640, 4096};  // 1k, 10k and 64k nodes
    for (tuint32 devices : deviceCounts) {
        // The sizes ascend, so the first one over the limit ends the run. A limit of 5000 runs
        // only 1,024 nodes; one below 1024 prints just the headings.
        if (maxNodes != 0 && devices * (CHANNELS_PER_DEVICE + 1) > maxNodes)
            break;
        const Workload w = MakeWorkload(devices);
        const Figures f = Measure(w);
        // Turns seconds per phase into nanoseconds per node: 0.001024 s over 1,024 nodes prints as
        // 1000.0.
        const double perNode = 1e9 / static_cast<double>(w.Nodes());
        std::printf("%8zu %8u %10.1f %10.1f %10.1f %10.1f %12.1f\n", w.Nodes(), devices,
                    f.apply * perNode, f.iterate * perNode, f.list * perNode, f.clear * perNode,
                    f.reference * perNode);
    }
    GARNET_Quit();
    return 0;
}
