/*
 * Turns a device's binary log reply into records and makes the texts that show them. Parse walks
 * the reply in steps of RECORD_BYTES and reads fields at fixed offsets: type at 0, time at 4,
 * address at 24, user name at 28. The text functions each take a value from such a record and keep
 * no state.
 */
#include "CDeviceLogRecords.h"

#include "widgets/UiText.h"

#include <QDateTime>

#include <cstring>

using UiText::Text;

namespace {

// Reads the lowest byte first, one byte at a time, so neither the host's byte order nor the
// alignment of the record matters: 02 40 00 00 gives 0x4002.
quint32 ReadU32(const unsigned char* bytes)
{
    return static_cast<quint32>(bytes[0]) | (static_cast<quint32>(bytes[1]) << 8) |
           (static_cast<quint32>(bytes[2]) << 16) | (static_cast<quint32>(bytes[3]) << 24);
}

const struct {
    quint32 code;
    const char* id;
} kTypes[] = {
    {0x11, "IDCS_DEVC_LOGIN"},
    {0x12, "IDCS_DEVC_QUIT"},
    {0x13, "IDCS_LOGIN_LOGOUT"},
    {0x21, "IDCS_DEVC_SYSTEM_BOOT"},
    {0x22, "IDCS_DEVC_SYSTEM_SHUTDOWN"},
    {0x24, "IDCS_DEVC_SYSTEM_REBOOT"},
    {0x401, "IDCS_DEVC_SEARCH_LOG"},
    {0x1004, "IDCS_DEVC_START_PLAYBACK"},
    {0x1005, "IDCS_DEVC_STOP_PLAYBACK"},
    {0x2009, "IDCS_DEVC_PTZ_CTRL"},
    {0x4000, "IDCS_BASIC_CONFIG"},
    {0x4002, "IDCS_DEVC_RESTORE_DEFAULT_CONFIG"},
    {0x4003, "IDCS_DEVC_SAVE_DEVICE_CONFIG"},
    {0x4004, "IDCS_DEVC_IMPORT_CONFIG"},
    {0x4005, "IDCS_DEVC_EXPORT_CONFIG"},
    {0x4006, "IDCS_OPERATE_SYSTEM_MAINTENANCE"},
    {0x20000, "IDCS_EXCEPTION_BASE"},
    {0x20001, "IDCS_DEVC_NET_ADDRESS_CONFLICT"},
    {0x20002, "IDCS_DEVC_NET_ABNOMAL"},
    {0x20003, "IDCS_DEVC_DDNS_ERROR"},
    {0x20004, "IDCS_DEVC_DISK_RW_ERROR"},
    {0x20005, "IDCS_DEVC_ABNORMAL_POWER_OFF"},
    {0x20006, "IDCS_DEVC_DISK_ATTENUATE"},
    {0x20007, "IDCS_DEVC_DISK_DROP"},
    {0x20008, "IDCS_DEVC_UNKNOWN_ERROR"},
};

} // namespace

std::list<DeviceLogRecord> CDeviceLogRecords::Parse(const std::string& reply, quint32 mask)
{
    std::list<DeviceLogRecord> records;
    // The division drops a cut-off last record: 200 bytes give 2 records, and the remaining 16
    // bytes are not read.
    const size_t count = reply.size() / RECORD_BYTES;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(reply.data());
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* record = bytes + i * RECORD_BYTES;
        DeviceLogRecord log;
        log.type = ReadU32(record);
        // One shared bit above the low four is enough. Type 0x11 passes mask 0x12 through bit
        // 0x10, while type 0x401 fails mask 0x1, since their only common bit is cleared.
        if ((log.type & mask & ~0xFu) == 0)
            continue;
        log.time = ReadU32(record + 4);
        std::memcpy(log.address, record + 24, 4);
        const char* name = reinterpret_cast<const char*>(record + 28);
        // The name field takes the record's last 64 bytes (28 to 91). The bound keeps a name
        // without a terminating zero from running into the next record.
        log.user = QString::fromUtf8(name, static_cast<int>(strnlen(name, 64)));
        records.push_back(log);
    }
    return records;
}

QString CDeviceLogRecords::TypeText(quint32 code)
{
    for (const auto& type : kTypes) {
        if (type.code == code)
            return Text(type.id);
    }
    // Only the digits are made upper case, the prefix stays as it is: code 0xab shows as 0xAB.
    return QStringLiteral("0x") + QString::number(code, 16).toUpper();
}

QString CDeviceLogRecords::TimeText(quint32 time)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(time).toLocalTime();
    return QStringLiteral("%1/%2/%3 %4:%5:%6")
        .arg(local.date().year())
        .arg(local.date().month())
        .arg(local.date().day())
        .arg(local.time().hour())
        .arg(local.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(local.time().second(), 2, 10, QLatin1Char('0'));
}

QString CDeviceLogRecords::AddressText(const DeviceLogRecord& record)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(record.address[0])
        .arg(record.address[1])
        .arg(record.address[2])
        .arg(record.address[3]);
}
