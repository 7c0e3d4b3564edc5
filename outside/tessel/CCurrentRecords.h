// The current records that a change starts from: users from the user store (libWarden), nodes
// from the node tree (libGarnet, copied under its lock), alarm trigger rules from the trigger
// store (libBelfry). Where a pack is given, what earlier
// calls already put into it counts first (the last add or modify of the id; a delete makes it
// gone), so several calls on one pack accumulate. Each answers false when neither holds the id
// or the store holds a node of another kind.
#pragma once

#include "DatabaseRecords.h"
#include "NodeConfigStruct.h"

#include <map>
#include <vector>

class CConfigPack;

class CCurrentRecords
{
public:
    typedef std::map<unsigned int, unsigned long long> RightMap;

    static bool User(const CConfigPack* pack, unsigned int userID,
                     CONFIGPACK_STRUCT::_user_info& record);
    // The user's rights from the store, with the pack's right records of the user applied.
    static bool UserRights(const CConfigPack* pack, unsigned int userID, RightMap& rights);

    static bool Device(const CConfigPack* pack, unsigned int nodeID,
                       CONFIGPACK_STRUCT::_ncfg_device_info& record);
    static bool Channel(unsigned int nodeID, CONFIGPACK_STRUCT::_ncfg_device_ch_info& record);
    static bool Sensor(unsigned int nodeID, CONFIGPACK_STRUCT::_ncfg_device_sensor_info& record);
    static bool Area(const CConfigPack* pack, unsigned int nodeID,
                     CONFIGPACK_STRUCT::_ncfg_area_info& record);

    // An alarm trigger rule by its id (the index id) from the trigger store (libBelfry), ids
    // as the store keeps them.
    static bool AlarmTrigger(const CConfigPack* pack, unsigned int ruleID,
                             CONFIGPACK_STRUCT::_alarm_trigger_info& record);
    // The node id of the client's alarm server in the node tree; 0 when it holds none.
    static unsigned int AlarmServer();

    // True when the node tree holds an area with that id.
    static bool IsArea(unsigned int nodeID);
    // The area a node is linked under; 0 when it is in none (a channel's fallback to its
    // device does not count).
    static unsigned int AreaOf(unsigned int nodeID);
    // The channels and alarm inputs of a device, in the device's order.
    static std::vector<unsigned int> Channels(unsigned int deviceID);
    static std::vector<unsigned int> Sensors(unsigned int deviceID);
    // The node's stream description is not empty.
    static bool HasStreamInfo(unsigned int nodeID);
};
