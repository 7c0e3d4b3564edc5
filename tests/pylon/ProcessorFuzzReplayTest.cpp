// Replays the fuzz target's inputs in every build: well-formed device packets cut at every
// length, and a fixed set of random packets. A read past a packet's end fails under ASan.
#include "PylonTestSupport.h"
#include "fuzz/ProcessorPacketFuzz.h"

#include "Pylon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace pylontest;

std::string U32(tuint32 value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// A live frame of channel 501, stream type 1: stream header then some payload.
std::string LiveFrame()
{
    std::string frame(32, '\0');
    std::memcpy(&frame[0], "SHFL", 4);
    frame[6] = 1;
    const tuint32 channel = 501;
    std::memcpy(&frame[8], &channel, 4);
    const tuint32 rest = 24;
    std::memcpy(&frame[12], &rest, 4);
    return frame + std::string(rest, 'v');
}

std::string TaskEndNotice()
{
    std::string notice(32, '\0');
    std::memcpy(&notice[0], "SHFL", 4);
    notice[6] = 9;
    notice[12] = 8;
    return notice + U32(0x20002) + U32(0x20000013);
}

class ProcessorFuzzReplay : public CSdkTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
        DeviceSpec device;
        device.id = 500;
        device.channelCount = 3;
        AddDevice(device); // channels 501..503
        // Open (never run) streams give the frame routing records to match against.
        ASSERT_NE(0u, PYLON_RequestOpenLiveStream(501, 1, 0, nullptr, nullptr));
        ASSERT_NE(0u, PYLON_RequestOpenTalkStream(500, nullptr, nullptr));
    }

    static void Feed(unsigned char parser, const std::string& packet)
    {
        std::vector<uint8_t> input(1, parser);
        input.insert(input.end(), packet.begin(), packet.end());
        FuzzProcessorPacket(input.data(), input.size());
    }
};

TEST_F(ProcessorFuzzReplay, PacketsCutAtEveryLength)
{
    std::string names;
    for (unsigned char index = 0; index < 3; ++index) {
        std::string record = U32(500) + std::string(1, static_cast<char>(index))
                             + std::string(3, '\0') + std::string(36, 'n');
        names += record;
    }
    const std::vector<std::pair<unsigned char, std::string>> seeds = {
        {0, names},
        {1, "<stream><channel><ID>502</ID><RES>1080</RES></channel></stream>"},
        {2, U32(0x55)},
        {3, U32(0x99) + "\x01\x02\x01" + U32(501) + "\x01"},
        {4, U32(7) + U32(9)},
        {5, LiveFrame()},
        {5, TaskEndNotice()},
        {6, "<DEVICE><CHANNEL_COUNT>4</CHANNEL_COUNT><SENSOR_COUNT>2</SENSOR_COUNT></DEVICE>"},
    };
    for (const auto& seed : seeds) {
        SCOPED_TRACE(static_cast<int>(seed.first));
        for (size_t length = 0; length <= seed.second.size(); ++length)
            Feed(seed.first, seed.second.substr(0, length));
    }
}

TEST_F(ProcessorFuzzReplay, RandomPackets)
{
    std::mt19937 random(20261213); // fixed: the same packets every run
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<size_t> length(0, 200);
    for (int i = 0; i < 3000; ++i) {
        std::vector<uint8_t> input(1 + length(random));
        for (uint8_t& b : input)
            b = static_cast<uint8_t>(byte(random));
        FuzzProcessorPacket(input.data(), input.size());
    }
}

} // namespace
