// libFuzzer target: a device's configuration reply of any bytes is refused or loaded, and
// every family reads what it can from it without a crash, a hang or an unbounded allocation.
#include "CXmlParse.h"
#include "XML_DEVICE_INFO.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>

using namespace XML_DEVICE_INFO;

// Loads the bytes into a CXmlParse and, if they are accepted, runs the getters one after another
// on that same document. What they return is thrown away, so a run fails through a crash, a hang
// or a sanitizer report and not through a wrong value. Device-wide getters come first, then those
// that take a channel, sensor or output number, and the document is written out last.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The shift binds tighter than the comparison, so the bound is 1048576 bytes: an input of
    // exactly that size still runs, one byte more is skipped.
    if (size > 1 << 20)
        return 0;
    CXmlParse doc;
    if (!doc.LoadXml(reinterpret_cast<const char*>(data), size))
        return 0;
    QString text;
    ID_VALUE_LIST list;
    int min = 0, max = 0;
    doc.GetDeviceName(text);
    doc.GetDeviceID(min, max);
    doc.GetVideoFormat(list);
    doc.GetChannelNum();
    doc.GetSensorNum();
    doc.GetAlarmOutNum();
    _VERSION_INFO_ version;
    doc.GetVersionInfo(version);
    _TIME_SERVER_INFO_ timeServer;
    doc.GetTimeServerInfo(timeServer);
    _DAYLIGHT_SAVING_TIME_ dst;
    doc.GetDaylightSavingTimeInfo(dst);
    _NETWORK_INFO_ network;
    doc.GetNetWorkInfo(network);
    _DDNS_INFO_ ddns;
    doc.GetDDNSInfo(ddns);
    _EMAIL_INFO_ email;
    doc.GetEmailInfo(email);
    _DEV_BUZZER_INFO_ buzzer;
    doc.GetDevBuzzerInfo(buzzer);
    std::list<_DISK_INFO_> disks;
    doc.GetDiskInfo(disks);
    _USER_INFO_ users;
    doc.GetUserInfo(users);
    _CAR_INFO_ car;
    doc.GetCarInfo(car);
    _WIFI_INFO_ wifi;
    doc.GetWifiInfo(wifi);
    std::list<_WIFI_ITEM_INFO_> points;
    doc.GetWifiItemInfo(points);
    // Two numbers are tried, 0 and 1. The results are declared inside the loop so that the second
    // pass starts from new objects and not from what the first one filled in.
    for (int n = 0; n < 2; ++n) {
        std::map<int, _STREAM_INFO_> streams;
        doc.GetStreamInfoByChNum(n, streams);
        _MOTION_DETECTION_INFO_ motion;
        doc.GetMotionDetectionInfoByChNum(n, motion);
        _RECORD_INFO_ record;
        doc.GetRecordInfoByChNum(n, record);
        WEEK_SCHEDULE_MAP schedule;
        doc.GetRecordSchduleInfo(n, schedule);
        _PTZ_PRO_CONFIG_ ptz;
        doc.GetPTZProtocolInfoByChNum(n, ptz);
        _PRESET_INFO_ presets;
        doc.GetPTZPresetInfoByChNum(n, presets);
        _CRUISE_CONFIG_ cruises;
        doc.GetPTZCruiseInfoByChNum(n, cruises);
        _SENSOR_INFO_ sensor;
        doc.GetSensorInfoBySensorNum(n, sensor);
        _ALARM_OUT_INFO_ output;
        doc.GetAlarmOutInfo(n, output);
    }
    // Comes after the getters so that it also covers whatever state they left in the document.
    doc.GetXml();
    return 0;
}
