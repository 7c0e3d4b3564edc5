// The default rights of a user level: the masks of the named right bits a new user (or a user
// whose rights are restored) gets on its own id (system rights), on each device and on each
// channel. An operator never gets the configuration rights nor the system rights beyond
// broadcast and log.
#pragma once

#include <map>
#include <vector>

class CDefaultRights
{
public:
    typedef std::map<unsigned int, unsigned long long> RightMap;

    static const unsigned long long SYSTEM_ADMIN = 0x8DF;    // every system right
    static const unsigned long long SYSTEM_OPERATOR = 0x41;  // broadcast, log
    static const unsigned long long DEVICE_ADMIN = 0x1C0;    // talkback, log, configuration
    static const unsigned long long DEVICE_OPERATOR = 0xC0;  // talkback, log
    static const unsigned long long CHANNEL_ADMIN = 0x3F;    // PTZ .. configuration
    static const unsigned long long CHANNEL_OPERATOR = 0x1F; // PTZ .. record

    // The device and channel masks for a user of the level (administrator or not).
    static unsigned long long DeviceMask(bool administrator);
    static unsigned long long ChannelMask(bool administrator);

    // The whole default set of a user: its system rights and the rights on every device and
    // channel the node tree holds now.
    static RightMap ForUser(unsigned int userID, bool administrator);
    // The rights on one device and its channels.
    static void AddDevice(RightMap& rights, unsigned int deviceID,
                          const std::vector<unsigned int>& channels, bool administrator);
};
