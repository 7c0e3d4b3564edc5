/*
 * Feeds node records to the node manager and gives the tests loopback ports, polling and a common
 * teardown. The helpers that add, modify or delete a node fill a zeroed fixed-size record and pass
 * it through Apply, which wraps it in a configuration pack for GARNET_UpdateNodeInfo. NodeInTree
 * and NodeCount read the resulting tree back through iterators. The teardown ends the SDK first,
 * then the node manager, and stops the simulators last.
 */
#include "PylonTestSupport.h"

#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Garnet.h"
#include "Pylon.h"
#include "PylonTiming.h"
#include "NodeConfigStruct.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace pylontest {

namespace {

// The record arrives as raw bytes, so the compiler cannot check that the item id and the structure
// belong together; the caller must pair them. With one record per pack, the length of an item and
// the length of the whole block are the same.
void Apply(tuint32 itemID, CONFIGPACK_STRUCT::OPERATOR_TYPE operation, const void* record,
           tuint64 size)
{
    CONFIGPACK_STRUCT::NCFG_ITEM_HEAD head;
    std::memset(&head, 0, sizeof(head));
    head.itemID = itemID;
    head.num = 1;
    head.operatorType = static_cast<tuint16>(operation);
    head.subLen = size;
    head.len = size;
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, static_cast<const char*>(record));
    GARNET_UpdateNodeInfo(&pack);
}

// Add, modify and delete all build their record here, so the same spec names the same node each
// time. Text too long for its field is cut and still terminated by snprintf.
CONFIGPACK_STRUCT::_ncfg_device_info DeviceRecord(const DeviceSpec& device)
{
    CONFIGPACK_STRUCT::_ncfg_device_info record;
    // The structure is handed on as raw bytes, so fields not set below must hold zeros and not
    // stack contents.
    std::memset(&record, 0, sizeof(record));
    record.nodeID = device.id;
    std::snprintf(record.name, sizeof(record.name), "device %u", device.id);
    std::snprintf(record.connectIP, sizeof(record.connectIP), "%s", device.address.c_str());
    record.port = device.port;
    record.channelNum = device.channelCount;
    std::snprintf(record.userName, sizeof(record.userName), "%s", device.user.c_str());
    std::snprintf(record.password, sizeof(record.password), "%s", device.password.c_str());
    record.nodeType = device.type;
    return record;
}

} // namespace

// The condition runs on the calling thread and is tested before the clock, so one that already
// holds returns without sleeping. A condition that blocks is not interrupted by the deadline.
bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

unsigned short FreePort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which asks the kernel to choose a free one; getsockname then reads back
    // the choice.
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

unsigned short RefusingPort()
{
    // Bound and never listening: the kernel answers connects with a reset, and the port is never
    // given to another socket that asks for any port. The socket is left open on purpose (the
    // process's end closes it).
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    const int one = 1;
    if (fd >= 0)
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    // The tests run left to right, so a failed socket call reaches neither bind nor getsockname. A
    // failure gives 0, which the kernel does not hand out as a port.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        if (fd >= 0)
            close(fd);
        return 0;
    }
    return ntohs(a.sin_port);
}

void AddDevice(const DeviceSpec& device)
{
    const CONFIGPACK_STRUCT::_ncfg_device_info record = DeviceRecord(device);
    Apply(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, &record,
          sizeof(record));
    // With the defaults, channelCount 2 and channelNodes -1, two channel records follow the
    // device. channelNodes 0 creates none, and 4 creates four although the device record still
    // says 2.
    const int channels = device.channelNodes < 0 ? device.channelCount : device.channelNodes;
    for (int i = 0; i < channels; ++i)
        AddChannel(device.id, static_cast<tuint32>(i));
}

void AddChannel(tuint32 deviceID, tuint32 index)
{
    CONFIGPACK_STRUCT::_ncfg_device_ch_info record;
    std::memset(&record, 0, sizeof(record));
    record.devID = deviceID;
    record.channelNum = index;
    // Device 42 with index 1 gives node 44, named "camera 2". Device ids in one tree must
    // therefore lie far enough apart to leave room for their channels.
    record.nodeID = deviceID + 1 + index;
    std::snprintf(record.name, sizeof(record.name), "camera %u", index + 1);
    Apply(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_CH_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD,
          &record, sizeof(record));
}

void DeleteDevice(const DeviceSpec& device)
{
    const CONFIGPACK_STRUCT::_ncfg_device_info record = DeviceRecord(device);
    Apply(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_INFO, CONFIGPACK_STRUCT::OPERATOR_DELETE,
          &record, sizeof(record));
}

// Sends the device record alone: a changed channelCount adds or removes no channel records here.
void ModifyDevice(const DeviceSpec& device)
{
    const CONFIGPACK_STRUCT::_ncfg_device_info record = DeviceRecord(device);
    Apply(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_INFO, CONFIGPACK_STRUCT::OPERATOR_MODIFY,
          &record, sizeof(record));
}

namespace {

// A template because the server structures are separate types that share these field names. The
// record must come in zeroed and with its node type already set, since it is applied before this
// returns.
template <typename Record>
void AddServerRecord(tuint32 itemID, Record& record, tuint32 id, tuint16 port)
{
    record.nodeID = id;
    std::snprintf(record.name, sizeof(record.name), "server %u", id);
    std::snprintf(record.addressList[0], sizeof(record.addressList[0]), "127.0.0.1");
    record.addressCount = 1;
    record.port = port;
    Apply(itemID, CONFIGPACK_STRUCT::OPERATOR_ADD, &record, sizeof(record));
}

} // namespace

void AddStorageServer(tuint32 id, tuint16 port)
{
    CONFIGPACK_STRUCT::_ncfg_storage_info record;
    std::memset(&record, 0, sizeof(record));
    AddServerRecord(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_STORAGE_INFO, record, id, port);
}

void AddTransferServer(tuint32 id, tuint16 type, tuint16 port)
{
    CONFIGPACK_STRUCT::_ncfg_transfer_info record;
    std::memset(&record, 0, sizeof(record));
    record.nodeType = type;
    AddServerRecord(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_TRANSFER_INFO, record, id, port);
}

void AddOtherServer(tuint32 id, tuint16 type, tuint16 port)
{
    CONFIGPACK_STRUCT::_ncfg_other_server_info record;
    std::memset(&record, 0, sizeof(record));
    record.nodeType = type;
    AddServerRecord(CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_OTHER_SERVER_INFO, record, id, port);
}

bool NodeInTree(tuint32 id)
{
    COneNodeIterator it(id);
    return it.GetNode() != nullptr;
}

int NodeCount()
{
    int count = 0;
    // GetNext serves only to advance; the node it yields is not needed for the count.
    for (CAllNodeIterator it; it.HasNext(); it.GetNext())
        ++count;
    return count;
}

void CSdkTest::TearDown()
{
    // Results are ignored because a test may have stopped or quit the SDK itself.
    PYLON_Stop();
    PYLON_Quit();
    GARNET_Quit();
    // The periods outlast a single test, so they are put back to fixed values whatever the test
    // chose.
    PYLON_SetPeriods(100, 1000, 120000, 5000);
    for (auto& device : m_devices)
        device->Stop();
}

devsim::CSimDevice* CSdkTest::AddSimulator(const devsim::CSimDeviceConfig& config, bool start)
{
    m_devices.emplace_back(new devsim::CSimDevice(config));
    if (start) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a pointer. After a failed start the caller still gets the device,
        // which stays owned by m_devices.
        EXPECT_TRUE(m_devices.back()->Start());
    }
    return m_devices.back().get();
}

bool CSdkTest::SessionsClosed(devsim::CSimDevice* device)
{
    return device->WaitUntil([](const devsim::CSimStats& s) { return s.openSessions == 0; },
                             std::chrono::seconds(60));
}

} // namespace pylontest
