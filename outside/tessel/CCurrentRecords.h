// The current records that a modify starts from: users from the user store (libWarden), nodes
// from the node tree (libGarnet, copied under its lock). Each answers false when the store does
// not hold the id or holds a node of another kind.
#pragma once

#include "DatabaseRecords.h"
#include "NodeConfigStruct.h"

#include <map>
#include <vector>

class CCurrentRecords
{
public:
    static bool User(unsigned int userID, CONFIGPACK_STRUCT::_user_info& record);
    static bool UserRights(unsigned int userID, std::map<unsigned int, unsigned long long>& rights);

    static bool Device(unsigned int nodeID, CONFIGPACK_STRUCT::_ncfg_device_info& record);
    static bool Channel(unsigned int nodeID, CONFIGPACK_STRUCT::_ncfg_device_ch_info& record);
    static bool Sensor(unsigned int nodeID, CONFIGPACK_STRUCT::_ncfg_device_sensor_info& record);
    static bool Area(unsigned int nodeID, CONFIGPACK_STRUCT::_ncfg_area_info& record);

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
