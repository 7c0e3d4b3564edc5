// The local log's records of a device's configuration saves, as the program keeps them.
#pragma once

#include "Ledger.h"

#include <gtest/gtest.h>

#include <ctime>
#include <list>
#include <vector>

namespace e2e {

// The records of the saves of a device's configuration since a time.
inline std::vector<ULMO_LOG_DEF::_alarm_log_info> DeviceSaveRecords(unsigned int device, unsigned int since)
{
    std::list<ULMO_LOG_DEF::_alarm_log_info> records;
    EXPECT_TRUE(LOG_QueryRecord(0xFFFFFFF0u, since, static_cast<unsigned int>(std::time(nullptr)) + 1, 0,
                                records));
    std::vector<ULMO_LOG_DEF::_alarm_log_info> saves;
    for (const auto& r : records)
        if (r.dwType == 0x4003 && r.dwNodeID == device)
            saves.push_back(r);
    return saves;
}

} // namespace e2e
