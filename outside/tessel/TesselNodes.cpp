// The device, area and channel functions of libTessel.
#include "Tessel.h"

#include "CCurrentRecords.h"
#include "CDefaultRights.h"
#include "CPackRecords.h"
#include "CTypeCheck.h"
#include "CUtf8Text.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

using namespace CONFIGPACK_STRUCT;
namespace ID = CONFIGPACK_DATA_ITEM_ID;

namespace {

// Turns requests about devices, channels, alarm inputs and areas into add, modify and delete
// records appended to the caller's pack. Each entry point checks its arguments and reads the
// records it needs through CCurrentRecords before it appends, so a refused call, answered with 0
// or false, leaves the pack as it was. Creating or growing a device fills a NewDevice first,
// drawing ids from TESSEL_GetNodeIDValue, and writes it out in one go at the end. Added records go
// in parent first; deletions take the links and children before the device or area itself.
const int MAX_CHANNELS = 255;
const int MAX_SENSORS = 255;

// Node id to right mask. The map keeps its keys sorted, so the records built from it come out in
// ascending node id.
typedef std::map<unsigned int, unsigned long long> RightMap;

// What a new device brings: its record, channels, alarm inputs, area links and rights, kept
// apart until every id is drawn, so a failure appends nothing.
struct NewDevice
{
    // TESSEL_CreateDev zeroes and fills this record, while TESSEL_UpdateDev loads the existing one
    // into it; either way its nodeID must be set before children are built, because they copy it
    // as their devID.
    _ncfg_device_info device;
    std::list<_ncfg_device_ch_info> channels;
    std::list<_ncfg_ch_stream_info> streams;
    std::list<_ncfg_device_sensor_info> sensors;
    std::list<_ncfg_disptch_device_info> links;
    std::list<_node_access_rights> rights;
};

// The stream list a channel starts with until its device reports its own: one entry per
// stream, named main or sub stream, without sizes, so a cell asks for the main stream when
// shown alone and for the first sub stream in a grid.
_ncfg_ch_stream_info DefaultStreamInfo(tuint64 channelID, int streams)
{
    _ncfg_ch_stream_info record;
    // Clears streamInfo too, so the text stays terminated after the bounded copy below.
    std::memset(&record, 0, sizeof(record));
    record.channelID = channelID;
    std::string text;
    for (int i = 0; i < streams; ++i) {
        // Three streams give one MAINSTREAM entry followed by two SUBSTREAM entries.
        const char* item = i == 0 ? "<ITEM RES=\"MAINSTREAM\"/>" : "<ITEM RES=\"SUBSTREAM\"/>";
        // Only whole entries are added: the loop stops before one that would not fit, and >= keeps
        // a byte for the terminator. A long list is therefore shortened but never cut inside an
        // entry.
        if (text.size() + std::strlen(item) >= sizeof(record.streamInfo))
            break;
        text += item;
    }
    std::strncpy(record.streamInfo, text.c_str(), sizeof(record.streamInfo) - 1);
    return record;
}

// The record that hangs a child node under a parent area; fields other than the two ids are zero.
// The order of the arguments matters, since both are plain unsigned ints and swapping them would
// still compile.
_ncfg_disptch_device_info Link(unsigned int child, unsigned int parent)
{
    _ncfg_disptch_device_info link;
    std::memset(&link, 0, sizeof(link));
    link.nodeID = child;
    link.parentID = parent;
    return link;
}

// The logged-in user's default rights on the device and its channels; none for the super
// administrator or a user the store does not hold.
void AddDefaultRights(NewDevice& made, unsigned int userID)
{
    _user_info user;
    if (!CCurrentRecords::User(nullptr, userID, user) || user.userLevel == USER_LEVEL_SUPER_ADMIN)
        return;
    // Taken from the channels already built in made, so this has to run after the channel loop of
    // AppendNewDevice.
    std::vector<unsigned int> channels;
    for (const _ncfg_device_ch_info& channel : made.channels)
        channels.push_back(static_cast<unsigned int>(channel.nodeID));
    RightMap rights;
    // The last argument is true for user level 4, the value TesselUsers.cpp calls LEVEL_ADMIN.
    CDefaultRights::AddDevice(rights, static_cast<unsigned int>(made.device.nodeID), channels,
                              user.userLevel == 4);
    for (const auto& entry : rights) {
        _node_access_rights record;
        std::memset(&record, 0, sizeof(record));
        record.userID = userID;
        record.nodeID = entry.first;
        record.rightMask = entry.second;
        made.rights.push_back(record);
    }
}

// The sub stream a device's channels start with: the device's choice, at least 1 and at most
// the stream count.
int FirstSubStream(int streams, int streamType)
{
    // With 2 streams, a choice of 0 becomes 1 and a choice of 3 becomes 2. With 0 streams the
    // upper limit is skipped, so a choice of 3 stays 3.
    int subStream = streamType < 1 ? 1 : streamType;
    if (streams >= 1 && subStream > streams)
        subStream = streams;
    return subStream;
}

// Channel `index` of the device with a new id, its stream description and its area link (area
// not 0); false when ids ran out.
bool AddNewChannel(NewDevice& made, int index, int streams, int subStream, unsigned int areaID)
{
    _ncfg_device_ch_info channel;
    std::memset(&channel, 0, sizeof(channel));
    // Drawn before anything is stored in made; on 0 the caller gives up the whole device, and the
    // ids drawn so far simply go unused.
    channel.nodeID = TESSEL_GetNodeIDValue();
    if (channel.nodeID == 0)
        return false;
    channel.devID = made.device.nodeID;
    // The stored number counts from 0 but the name counts from 1: index 0 is called CH1.
    // TESSEL_UpdateDev compares the stored number, not the name, to find missing channels.
    channel.channelNum = static_cast<tuint64>(index);
    CUtf8Text::CopyIn(channel.name, ("CH" + std::to_string(index + 1)).c_str());
    // Both callers have limited streams to 0..255, so the narrowing cast keeps the value.
    channel.streamCount = static_cast<tuint8>(streams);
    channel.mainStream = 1;
    channel.firstSubStream = static_cast<tuint8>(subStream);
    // Recording starts on stream 1 like the main stream, while the mobile stream shares the chosen
    // sub stream. TESSEL_SetRecStream can change the record stream later.
    channel.recordStream = 1;
    channel.mobileStream = static_cast<tuint8>(subStream);
    made.channels.push_back(channel);
    // A channel without known streams gets no stream record at all, rather than an empty one.
    if (streams > 0)
        made.streams.push_back(DefaultStreamInfo(channel.nodeID, streams));
    // Area 0 stands for no area, so no link is made.
    if (areaID != 0)
        made.links.push_back(Link(static_cast<unsigned int>(channel.nodeID), areaID));
    return true;
}

// Alarm input `index` of the device with a new id; false when ids ran out.
bool AddNewSensor(NewDevice& made, int index)
{
    _ncfg_device_sensor_info sensor;
    std::memset(&sensor, 0, sizeof(sensor));
    sensor.nodeID = TESSEL_GetNodeIDValue();
    if (sensor.nodeID == 0)
        return false;
    sensor.devID = made.device.nodeID;
    // Counted from 0, like a channel's number, with a name counted from 1: index 0 becomes
    // Sensor1. Unlike a new channel, a new alarm input gets no area link here.
    sensor.sensorInNum = static_cast<tuint64>(index);
    CUtf8Text::CopyIn(sensor.name, ("Sensor" + std::to_string(index + 1)).c_str());
    made.sensors.push_back(sensor);
    return true;
}

// The children and rights of a device, appended after its record (added or modified).
void AppendChildren(CConfigPack& pack, const NewDevice& made)
{
    // Channels go first because the stream records, links and rights that follow refer to their
    // ids.
    CPackRecords::Append(pack, ID::NCFG_ITEM_DEVICE_CH_INFO, OPERATOR_ADD, made.channels);
    CPackRecords::Append(pack, ID::NCFG_ITEM_CH_STREAM_INFO, OPERATOR_ADD, made.streams);
    CPackRecords::Append(pack, ID::NCFG_ITEM_DEVICE_SENSOR_INFO, OPERATOR_ADD, made.sensors);
    CPackRecords::Append(pack, ID::NCFG_ITEM_AREA_TREE, OPERATOR_ADD, made.links);
    CPackRecords::Append(pack, ID::NCFG_ITEM_NODE_ACCESS_RIGHTS, OPERATOR_ADD, made.rights);
}

// Draws the ids, builds the children and appends everything; 0 when ids ran out.
unsigned int AppendNewDevice(CConfigPack& pack, NewDevice& made, unsigned int areaID,
                             int streamCount, int sensorCount, int streamType,
                             unsigned int userID, signed char defaultRight)
{
    // The device needs its id before the loops below, since each channel and sensor copies it.
    made.device.nodeID = TESSEL_GetNodeIDValue();
    if (made.device.nodeID == 0)
        return 0;
    // Brings the count into 0..255 so that it fits the channel's 8-bit field: -1 becomes 0 and 300
    // becomes 255.
    const int streams = streamCount < 0 ? 0 : (streamCount > 255 ? 255 : streamCount);
    const int subStream = FirstSubStream(streams, streamType);
    // The channel count comes from the device record, not from a parameter, so the caller must
    // have set channelNum. The TESSEL_CreateDev overload that takes a number leaves it at 0 and
    // gets no channels.
    for (int i = 0; i < made.device.channelNum; ++i)
        if (!AddNewChannel(made, i, streams, subStream, areaID))
            return 0;
    for (int i = 0; i < sensorCount; ++i)
        if (!AddNewSensor(made, i))
            return 0;
    // Only the value 1 asks for rights, and the channels must exist by now because the rights
    // cover them as well as the device.
    if (defaultRight == 1)
        AddDefaultRights(made, userID);

    // The first change to the pack. Every return of 0 lies above this line, which is what keeps a
    // failed creation from leaving half a device behind.
    CPackRecords::Append(pack, ID::NCFG_ITEM_DEVICE_INFO, OPERATOR_ADD, made.device);
    AppendChildren(pack, made);
    return static_cast<unsigned int>(made.device.nodeID);
}

// 0 (no area), an area of the tree, or one an earlier call put into the pack.
bool UsableArea(const CConfigPack& pack, unsigned int areaID)
{
    // Filled by the lookup and then dropped; only whether the area was found counts. Area 0 is
    // accepted without a lookup.
    _ncfg_area_info area;
    return areaID == 0 || CCurrentRecords::Area(&pack, areaID, area);
}

// Decimal digits only, at most 4294967295.
bool IsDeviceNumber(const char* text)
{
    // Null is caught here, which lets TESSEL_CreateDev and TESSEL_ModifyDevSN pass their argument
    // on unchecked.
    if (text == nullptr || *text == '\0')
        return false;
    unsigned long long value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        // The limit is tested after each digit, so value is at most 4294967295 before the
        // multiplication and cannot overflow 64 bits however long the text is. 4294967295 passes;
        // 4294967296 is refused at its last digit. Leading zeros are accepted.
        value = value * 10 + static_cast<unsigned long long>(*p - '0');
        if (value > 0xFFFFFFFFULL)
            return false;
    }
    return true;
}

// Reads the device, lets change alter the record and appends it as a modify.
template <class Change>
bool ModifyDevice(CConfigPack& pack, unsigned int deviceID, Change change)
{
    // The whole record is read first, so the fields that change leaves alone go into the modify
    // with their current values.
    _ncfg_device_info record;
    if (!CCurrentRecords::Device(&pack, deviceID, record))
        return false;
    // change has no way to refuse, unlike the one given to ModifyUser in TesselUsers.cpp; a new
    // value must be checked before this helper is called.
    change(record);
    CPackRecords::Append(pack, ID::NCFG_ITEM_DEVICE_INFO, OPERATOR_MODIFY, record);
    return true;
}

// N is deduced from the member pointer, so one helper serves text fields of different lengths and
// the copy still works on an array of known size. Null text is refused, but empty text is accepted
// and clears the field.
template <size_t N>
bool ModifyDeviceText(CConfigPack& pack, unsigned int deviceID, const char* text,
                      char (_ncfg_device_info::*field)[N])
{
    if (text == nullptr)
        return false;
    return ModifyDevice(pack, deviceID,
                        [&](_ncfg_device_info& record) { CUtf8Text::CopyIn(record.*field, text); });
}

} // namespace

unsigned int TESSEL_CreateDev(CConfigPack& pack, unsigned int areaID, unsigned short deviceType,
                              const char* name, const char* address, unsigned short port,
                              const char* userName, const char* password, int streamCount,
                              int channelCount, int sensorCount, int alarmOutCount,
                              ZORM_DEFINE::ULMO_STREAM_TYPE streamType, unsigned int* /*reserved*/,
                              unsigned int userID, signed char defaultRight)
{
    // All checks come before the first id is drawn, so a refused call uses none. The upper limits
    // also keep the counts within the 16-bit fields they are cast to below.
    if (!CTypeCheck::IsPU_s(deviceType) || name == nullptr || address == nullptr ||
        channelCount < 0 || channelCount > MAX_CHANNELS || sensorCount < 0 ||
        sensorCount > MAX_SENSORS || alarmOutCount < 0 || alarmOutCount > 0xFFFF ||
        !UsableArea(pack, areaID))
        return 0;
    NewDevice made;
    // Fields that are not set below go into the pack as zero. Only the device record needs this;
    // the lists in made start out empty.
    std::memset(&made.device, 0, sizeof(made.device));
    CUtf8Text::CopyIn(made.device.name, name);
    CUtf8Text::CopyIn(made.device.connectIP, address);
    CUtf8Text::CopyIn(made.device.userName, userName);
    CUtf8Text::CopyIn(made.device.password, password);
    made.device.port = port;
    made.device.channelNum = static_cast<tuint16>(channelCount);
    made.device.nodeType = deviceType;
    made.device.sensorInNum = static_cast<tuint16>(sensorCount);
    made.device.alarmOutNum = static_cast<tuint16>(alarmOutCount);
    // The channel count travels inside made.device, while the sensor count is passed separately
    // because AppendNewDevice does not read it from the record.
    return AppendNewDevice(pack, made, areaID, streamCount, sensorCount,
                           static_cast<int>(streamType), userID, defaultRight);
}

// Creates a device known by its number instead of an address. It starts without channels, alarm
// inputs or streams; TESSEL_UpdateDev can add them once the counts are known.
unsigned int TESSEL_CreateDev(CConfigPack& pack, unsigned int areaID, unsigned short deviceType,
                              const char* name, const char* number, unsigned int userID,
                              signed char defaultRight)
{
    if (!CTypeCheck::IsPU_s(deviceType) || name == nullptr || !IsDeviceNumber(number) ||
        !UsableArea(pack, areaID))
        return 0;
    NewDevice made;
    std::memset(&made.device, 0, sizeof(made.device));
    CUtf8Text::CopyIn(made.device.name, name);
    // The number is kept in the same field as an address, so connectIP holds one or the other
    // depending on how the device was created.
    CUtf8Text::CopyIn(made.device.connectIP, number);
    made.device.nodeType = deviceType;
    return AppendNewDevice(pack, made, areaID, 0, 0, 0, userID, defaultRight);
}

// Brings a device to new counts by adding the channels and alarm inputs whose indexes are missing.
// Existing ones keep their ids and settings, and no child record is deleted or modified here.
bool TESSEL_UpdateDev(CConfigPack& pack, unsigned int deviceID, int streamCount,
                      int channelCount, int sensorCount, int alarmOutCount,
                      ZORM_DEFINE::ULMO_STREAM_TYPE streamType)
{
    NewDevice made;
    // The device lookup comes last, so it runs only for valid counts. It loads the current record,
    // and the three counts are then the only fields changed.
    if (channelCount < 0 || channelCount > MAX_CHANNELS || sensorCount < 0 ||
        sensorCount > MAX_SENSORS || alarmOutCount < 0 || alarmOutCount > 0xFFFF ||
        !CCurrentRecords::Device(&pack, deviceID, made.device))
        return false;
    made.device.channelNum = static_cast<tuint16>(channelCount);
    made.device.sensorInNum = static_cast<tuint16>(sensorCount);
    made.device.alarmOutNum = static_cast<tuint16>(alarmOutCount);

    // New channels join the area the device's channels are in, else the device's own.
    const std::vector<unsigned int> channelIDs = CCurrentRecords::Channels(deviceID);
    std::set<tuint64> channelIndexes;
    // The starting value, used when none of the channels has an area of its own.
    unsigned int areaID = CCurrentRecords::AreaOf(deviceID);
    for (unsigned int id : channelIDs) {
        _ncfg_device_ch_info channel;
        if (!CCurrentRecords::Channel(id, channel))
            continue;
        channelIndexes.insert(channel.channelNum);
        // A channel with no area leaves the choice alone. If the channels are spread over several
        // areas, the last one found decides.
        if (const unsigned int area = CCurrentRecords::AreaOf(id))
            areaID = area;
    }
    std::set<tuint64> sensorIndexes;
    for (unsigned int id : CCurrentRecords::Sensors(deviceID)) {
        _ncfg_device_sensor_info sensor;
        if (CCurrentRecords::Sensor(id, sensor))
            sensorIndexes.insert(sensor.sensorInNum);
    }
    // The same limits as in AppendNewDevice, needed because AddNewChannel is called directly here.
    const int streams = streamCount < 0 ? 0 : (streamCount > 255 ? 255 : streamCount);
    const int subStream = FirstSubStream(streams, static_cast<int>(streamType));
    // With channels 0 and 1 present and a channelCount of 4, only indexes 2 and 3 are created. A
    // gap is filled as well: with 0 and 2 present and a count of 3, index 1 is added.
    for (int i = 0; i < channelCount; ++i)
        if (!channelIndexes.count(static_cast<tuint64>(i)) &&
            !AddNewChannel(made, i, streams, subStream, areaID))
            return false;
    for (int i = 0; i < sensorCount; ++i)
        if (!sensorIndexes.count(static_cast<tuint64>(i)) && !AddNewSensor(made, i))
            return false;

    // Appended only once every id is drawn, as for a new device. made.rights is still empty at
    // this point, because an update grants no rights on the new channels.
    CPackRecords::Append(pack, ID::NCFG_ITEM_DEVICE_INFO, OPERATOR_MODIFY, made.device);
    AppendChildren(pack, made);
    return true;
}

bool TESSEL_ModifyDevIp(CConfigPack& pack, unsigned int deviceID, const char* address)
{
    return ModifyDeviceText(pack, deviceID, address, &_ncfg_device_info::connectIP);
}

bool TESSEL_ModifyDevName(CConfigPack& pack, unsigned int deviceID, const char* name)
{
    return ModifyDeviceText(pack, deviceID, name, &_ncfg_device_info::name);
}

bool TESSEL_ModifyDevLoginUserpwd(CConfigPack& pack, unsigned int deviceID, const char* password)
{
    return ModifyDeviceText(pack, deviceID, password, &_ncfg_device_info::password);
}

bool TESSEL_ModifyDevPort(CConfigPack& pack, unsigned int deviceID, unsigned short port)
{
    // Every port value is accepted, including 0, so the only failure is an unknown device.
    return ModifyDevice(pack, deviceID, [&](_ncfg_device_info& record) { record.port = port; });
}

bool TESSEL_ModifyDevLoginUsername(CConfigPack& pack, unsigned int deviceID,
                                   const char* userName)
{
    return ModifyDeviceText(pack, deviceID, userName, &_ncfg_device_info::userName);
}

// Writes the same field as TESSEL_ModifyDevIp, so the later of the two calls decides what
// connectIP holds. This one accepts only digits up to 4294967295.
bool TESSEL_ModifyDevSN(CConfigPack& pack, unsigned int deviceID, const char* number)
{
    if (!IsDeviceNumber(number))
        return false;
    return ModifyDeviceText(pack, deviceID, number, &_ncfg_device_info::connectIP);
}

bool TESSEL_DelDev(CConfigPack& pack, unsigned int deviceID)
{
    _ncfg_device_info device;
    if (!CCurrentRecords::Device(&pack, deviceID, device))
        return false;
    std::list<_ncfg_disptch_device_info> links;
    std::list<_ncfg_ch_stream_info> streams;
    std::list<_ncfg_device_ch_info> channels;
    std::list<_ncfg_device_sensor_info> sensors;
    // Gathers what refers to a node besides its own record: its area link and its stream
    // description. It is used for each channel and then for the device itself.
    auto hangingOn = [&](unsigned int nodeID) {
        if (const unsigned int area = CCurrentRecords::AreaOf(nodeID))
            links.push_back(Link(nodeID, area));
        if (CCurrentRecords::HasStreamInfo(nodeID)) {
            _ncfg_ch_stream_info stream;
            // The stream record to delete carries only the channel id; its text stays empty.
            std::memset(&stream, 0, sizeof(stream));
            stream.channelID = nodeID;
            streams.push_back(stream);
        }
    };
    for (unsigned int id : CCurrentRecords::Channels(deviceID)) {
        _ncfg_device_ch_info channel;
        // A channel whose record cannot be read is skipped along with its link and streams.
        if (!CCurrentRecords::Channel(id, channel))
            continue;
        hangingOn(id);
        channels.push_back(channel);
    }
    for (unsigned int id : CCurrentRecords::Sensors(deviceID)) {
        _ncfg_device_sensor_info sensor;
        if (CCurrentRecords::Sensor(id, sensor))
            sensors.push_back(sensor);
    }
    // The device can have an area link of its own, apart from those of its channels.
    hangingOn(deviceID);
    // Links first, so that views showing a channel hear it leave its area while it exists.
    CPackRecords::Append(pack, ID::NCFG_ITEM_AREA_TREE, OPERATOR_DELETE, links);
    // Stream records go before the channels they describe, and the device comes last, after
    // everything that names it.
    CPackRecords::Append(pack, ID::NCFG_ITEM_CH_STREAM_INFO, OPERATOR_DELETE, streams);
    CPackRecords::Append(pack, ID::NCFG_ITEM_DEVICE_CH_INFO, OPERATOR_DELETE, channels);
    CPackRecords::Append(pack, ID::NCFG_ITEM_DEVICE_SENSOR_INFO, OPERATOR_DELETE, sensors);
    CPackRecords::Append(pack, ID::NCFG_ITEM_DEVICE_INFO, OPERATOR_DELETE, device);
    return true;
}

unsigned int TESSEL_CreateArea(CConfigPack& pack, unsigned int parentAreaID, const char* name)
{
    // Checked before an id is drawn. Parent 0 passes and makes a top-level area; an empty name is
    // accepted.
    if (name == nullptr || !UsableArea(pack, parentAreaID))
        return 0;
    _ncfg_area_info area;
    std::memset(&area, 0, sizeof(area));
    area.nodeID = TESSEL_GetNodeIDValue();
    if (area.nodeID == 0)
        return 0;
    CUtf8Text::CopyIn(area.name, name);
    // The area goes in before the link that names it.
    CPackRecords::Append(pack, ID::NCFG_ITEM_AREA_INFO, OPERATOR_ADD, area);
    // Every area has its link; a top-level area's names parent 0 (the database loads the area
    // tree from those roots down).
    CPackRecords::Append(pack, ID::NCFG_ITEM_AREA_TREE, OPERATOR_ADD,
                         Link(static_cast<unsigned int>(area.nodeID), parentAreaID));
    return static_cast<unsigned int>(area.nodeID);
}

bool TESSEL_ModifyAreaName(CConfigPack& pack, unsigned int areaID, const char* name)
{
    _ncfg_area_info area;
    if (name == nullptr || !CCurrentRecords::Area(&pack, areaID, area))
        return false;
    CUtf8Text::CopyIn(area.name, name);
    CPackRecords::Append(pack, ID::NCFG_ITEM_AREA_INFO, OPERATOR_MODIFY, area);
    return true;
}

bool TESSEL_DeleteArea(CConfigPack& pack, unsigned int areaID)
{
    _ncfg_area_info area;
    if (!CCurrentRecords::Area(&pack, areaID, area))
        return false;
    // The link is deleted with the parent the area has now, so it names both ends; it goes before
    // the area record it refers to.
    CPackRecords::Append(pack, ID::NCFG_ITEM_AREA_TREE, OPERATOR_DELETE,
                         Link(areaID, CCurrentRecords::AreaOf(areaID)));
    CPackRecords::Append(pack, ID::NCFG_ITEM_AREA_INFO, OPERATOR_DELETE, area);
    return true;
}

namespace {

// The area link change of a channel or a sensor the caller has found in the tree.
bool ChangeAreaOfNode(CConfigPack& pack, unsigned int nodeID, unsigned int areaID)
{
    if (!UsableArea(pack, areaID))
        return false;
    const unsigned int current = CCurrentRecords::AreaOf(nodeID);
    // Asking for the area the node is already in counts as no change and returns false, which
    // includes asking for 0 when it has none.
    if (current == areaID)
        return false;
    // Moving from area 5 to 0 deletes the link to 5, from 0 to 7 adds a link, and from 5 to 7
    // modifies the link so that it names 7.
    if (areaID == 0)
        CPackRecords::Append(pack, ID::NCFG_ITEM_AREA_TREE, OPERATOR_DELETE, Link(nodeID, current));
    else
        CPackRecords::Append(pack, ID::NCFG_ITEM_AREA_TREE,
                             current == 0 ? OPERATOR_ADD : OPERATOR_MODIFY, Link(nodeID, areaID));
    return true;
}

} // namespace

bool TESSEL_ChangeAreaOfChannel(CConfigPack& pack, unsigned int channelID, unsigned int areaID)
{
    _ncfg_device_ch_info channel;
    // The lookup makes sure the id belongs to a channel, since ChangeAreaOfNode itself takes any
    // node id. The record that was read is not used.
    return CCurrentRecords::Channel(channelID, channel) && ChangeAreaOfNode(pack, channelID, areaID);
}

bool TESSEL_ChangeAreaOfSensor(CConfigPack& pack, unsigned int sensorID, unsigned int areaID)
{
    _ncfg_device_sensor_info sensor;
    // As for a channel, the lookup only proves that the id is a sensor's.
    return CCurrentRecords::Sensor(sensorID, sensor) && ChangeAreaOfNode(pack, sensorID, areaID);
}

bool TESSEL_ModifySensorName(CConfigPack& pack, unsigned int sensorID, const char* name)
{
    _ncfg_device_sensor_info sensor;
    if (name == nullptr || !CCurrentRecords::Sensor(sensorID, sensor))
        return false;
    // Only the name differs from the record just read, so the modify repeats the other fields
    // unchanged.
    CUtf8Text::CopyIn(sensor.name, name);
    CPackRecords::Append(pack, ID::NCFG_ITEM_DEVICE_SENSOR_INFO, OPERATOR_MODIFY, sensor);
    return true;
}
