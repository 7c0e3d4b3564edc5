// A small node tree and user store that the pack functions read, and readers of what a pack
// holds. Tree: areas 100 > 101; recorder 200 (port 6036, login admin/pw) with channel 201 in
// area 101 (with a stream description), channel 202 in no area, alarm input 210. Users: 10 the
// super administrator, 11 an administrator with rights {11: 0x8DF, 200: 0x1C0}, 12 an operator
// with rights {201: 0x2}. New ids are drawn from a counter file in a temporary directory.
#pragma once

#include "CConfigPack.h"
#include "DatabaseRecords.h"
#include "Garnet.h"
#include "NodeConfigStruct.h"
#include "Tessel.h"
#include "Warden.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace tessel_test
{

using namespace CONFIGPACK_STRUCT;

template <size_t N>
void SetText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

// One block of a pack: item id, operation and its records as bytes.
struct Block
{
    tuint32 item;
    tuint16 operation;
    std::vector<std::string> records;
};

std::vector<Block> Blocks(const CConfigPack& pack);

template <class Record>
std::string Bytes(const Record& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof(record));
}

template <class Record>
Record As(const std::string& bytes)
{
    Record record;
    EXPECT_EQ(bytes.size(), sizeof(record));
    std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof(record)));
    return record;
}

_ncfg_disptch_device_info Link(tuint32 child, tuint32 parent);
_node_access_rights Right(tuint32 user, tuint32 node, tuint64 mask);

class TesselFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The records the fixture put into the stores.
    _user_info m_Admin;
    _user_info m_Operator;
    _ncfg_device_info m_Device;
    _ncfg_device_ch_info m_Channels[2];
    _ncfg_device_sensor_info m_Sensor;
    _ncfg_area_info m_Areas[2];
    std::string m_strDir;
};

} // namespace tessel_test
