/*
 * Computes a simulated device's log on request and reads the period such a request asks for. No
 * log is stored: the bytes depend on the period and user name passed in alone, so asking twice
 * gives the same records. RequestedPeriod supplies the start and end that Records takes.
 */
#include "CSimDeviceLog.h"

#include "DevSimProtocol.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace devsim {

std::vector<unsigned char> CSimDeviceLog::Records(uint32_t start, uint32_t end,
                                                  const std::string& user)
{
    std::vector<unsigned char> bytes;
    if (end < start)
        return bytes;
    // Type codes of the device's log: boot, login, configuration saved, playback started and
    // stopped, network fault, logout.
    const uint32_t types[] = {0x21, 0x11, 0x4003, 0x1004, 0x1005, 0x20002, 0x12};
    const size_t count = sizeof(types) / sizeof(types[0]);
    const uint64_t span = static_cast<uint64_t>(end) - start;
    bytes.resize(count * RECORD_LENGTH, 0);
    for (size_t i = 0; i < count; ++i) {
        unsigned char* record = &bytes[i * RECORD_LENGTH];
        Put32(record, types[i]);
        // The seven times are evenly spaced from start and stop short of end: over 700 seconds
        // they fall at 0, 100 and so on up to 600. The product is taken in 64 bits because a long
        // span times i does not fit in 32.
        Put32(record + 4, static_cast<uint32_t>(start + span * i / count));
        const unsigned char loopback[] = {127, 0, 0, 1};
        std::memcpy(record + 24, loopback, sizeof(loopback));
        // Copies at most 63 of the field's 64 bytes, so the zero fill from resize leaves a
        // terminator after the longest name.
        std::memcpy(record + 28, user.data(), std::min<size_t>(user.size(), 63));
    }
    return bytes;
}

bool CSimDeviceLog::RequestedPeriod(const std::vector<unsigned char>& body, uint32_t& start,
                                    uint32_t& end)
{
    // The XML ends at the first zero byte, or at the body's end when there is none, as the body
    // need not be terminated.
    const size_t length =
        std::find(body.begin(), body.end(), static_cast<unsigned char>(0)) - body.begin();
    tinyxml2::XMLDocument document;
    if (length == 0 ||
        document.Parse(reinterpret_cast<const char*>(body.data()), length) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* condition = root ? root->FirstChildElement("condition") : nullptr;
    if (!condition)
        return false;
    const tinyxml2::XMLElement* from = condition->FirstChildElement("startTime");
    const tinyxml2::XMLElement* to = condition->FirstChildElement("endTime");
    if (!from || !to || !from->GetText() || !to->GetText())
        return false;
    // Both outputs are written only after every check has passed; on false they keep the caller's
    // values.
    start = static_cast<uint32_t>(std::strtoul(from->GetText(), nullptr, 10));
    end = static_cast<uint32_t>(std::strtoul(to->GetText(), nullptr, 10));
    return true;
}

} // namespace devsim
