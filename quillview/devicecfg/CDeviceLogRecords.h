// The device log as the device sends it: fixed 92-byte records back to back (type code, time,
// the client's address, the user name), kept when their type is among the groups asked for.
#pragma once

#include <QString>
#include <QtGlobal>

#include <list>
#include <string>

struct DeviceLogRecord {
    quint32 type = 0;
    quint32 time = 0; // seconds since 1970-01-01 UTC
    unsigned char address[4] = {0, 0, 0, 0};
    QString user;
};

class CDeviceLogRecords
{
public:
    static constexpr int RECORD_BYTES = 92;
    static constexpr int PAGE_ROWS = 64;

    // The whole records of a reply whose type shares a bit of the mask above the low four
    // (those never select); a shorter remainder is ignored.
    static std::list<DeviceLogRecord> Parse(const std::string& reply, quint32 mask);
    // The text of a type code; a code the page does not know shows as its hex value.
    static QString TypeText(quint32 code);
    // "y/m/d h:mm:ss" in local time.
    static QString TimeText(quint32 time);
    static QString AddressText(const DeviceLogRecord& record);
};
