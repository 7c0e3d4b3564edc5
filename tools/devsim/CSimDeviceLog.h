// The log a simulated device keeps, in the device's binary form: records of 92 bytes, little
// endian, back to back (u32 type, u32 time in seconds since 1970 UTC, 16 bytes unused, the
// client's IPv4 address in text order, 64 bytes of user name). The same bytes answer the log
// search (0x403) and the Corvale form's "queryLog" configuration request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devsim {

class CSimDeviceLog
{
public:
    static const int RECORD_LENGTH = 92;

    // A fixed day of the device's life spread over start..end: boot, logins, a configuration
    // save, playback and a network fault, by the given user from 127.0.0.1. None when end is
    // before start.
    static std::vector<unsigned char> Records(uint32_t start, uint32_t end, const std::string& user);
    // The period of a "queryLog" request (condition/startTime and endTime); false when the
    // body does not name one.
    static bool RequestedPeriod(const std::vector<unsigned char>& body, uint32_t& start,
                                uint32_t& end);
};

} // namespace devsim
