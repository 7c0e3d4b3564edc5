// Every device-level and vehicle family read from its fixture reply and written back
// unedited leaves the same tree, as printed and parsed again by the device.
#include "DeviceXmlTestSupport.h"

#include <functional>

using namespace dxt;
using namespace XML_DEVICE_INFO;

namespace
{

// The function is called twice per case, on the loaded document and on its reparsed print, so it
// must keep no state between calls.
struct RoundTrip {
    const char* fixture;
    std::function<void(CXmlParse&)> readAndWrite;
};

// Nothing is asserted here, so a failed read shows up later as a difference in the tree: toInt
// turns unreadable text into 0, and that 0 is written.
void BasicSettings(CXmlParse& doc)
{
    QString name;
    doc.GetDeviceName(name);
    doc.SetDeviceName(name);
    int min = 0, max = 0;
    doc.SetDeviceID(doc.GetDeviceID(min, max).toInt());
    doc.SetAuthorization(doc.GetAuthorization());
    doc.SetRecRecycle(doc.GetRecRecycle());
    ID_VALUE_LIST formats, resolutions;
    doc.SetVideoFormat(doc.GetVideoFormat(formats).toInt());
    doc.SetResolution(doc.GetResolution(resolutions).toInt());
    doc.SetUserNum(doc.GetUserNumber(min, max).toInt());
}

void TimeSettings(CXmlParse& doc)
{
    ID_VALUE_LIST dates, hours;
    doc.SetDateFormat(doc.GetDateFormat(dates));
    doc.SetTimeFormat(doc.GetTimeFormat(hours));
    doc.SetTimeZone(doc.GetTimeZone());
    _TIME_SERVER_INFO_ server;
    ASSERT_TRUE(doc.GetTimeServerInfo(server));
    // The record holds the switch as a flag while the setter takes text, so it is turned back into
    // the reply's words. A fixed yes would alter a reply that says no.
    doc.SetTimeServer(server.sync ? QStringLiteral("yes") : QStringLiteral("no"), server.server);
    _DAYLIGHT_SAVING_TIME_ dst;
    ASSERT_TRUE(doc.GetDaylightSavingTimeInfo(dst));
    doc.SetDaylightSavingTimeInfo(dst);
}

// Record is deduced from both member pointers, so the getter and setter must use the same type. A
// failed assertion returns from this helper alone; the caller carries on with its next family, and
// the test is still marked as failed.
template <class Record>
void GetThenSet(CXmlParse& doc, bool (CXmlParse::*get)(Record&) const, void (CXmlParse::*set)(const Record&))
{
    Record record;
    ASSERT_TRUE((doc.*get)(record));
    (doc.*set)(record);
}

void Exceptions(CXmlParse& doc)
{
    // Every item named here has to be present in the fixture, and a missing one ends the function
    // with its name in the message.
    for (const char* item : {"disk_full", "ip_conflict", "net_disconnect", "disk_lost", "ipc_not_connect"}) {
        _OTHER_ALARM_INFO_ info;
        ASSERT_TRUE(doc.GetAbnormalItemInfo(QString::fromLatin1(item), info)) << item;
        doc.SetAbnormalItemInfo(QString::fromLatin1(item), info);
    }
    ID_VALUE_LIST sizes;
    doc.SetFreeSizeSel(doc.GetFreeSizeInfo(sizes).toInt());
}

void AlarmOutputs(CXmlParse& doc)
{
    for (int index = 0; index < 2; ++index) {
        _ALARM_OUT_INFO_ info;
        ASSERT_TRUE(doc.GetAlarmOutInfo(index, info));
        doc.SetAlarmOutInfo(index, info);
        WEEK_SCHEDULE_MAP schedule;
        // A schedule is optional, unlike the output itself. Writing one that was not read could
        // add elements the reply never had, and the trees would differ.
        if (doc.GetAlarmOutSchduleInfo(index, schedule))
            doc.SetAlarmOutSchduleInfo(index, schedule);
    }
    GetThenSet(doc, &CXmlParse::GetDevBuzzerInfo, &CXmlParse::SetDevBuzzerInfo);
}

void Vehicle(CXmlParse& doc)
{
    GetThenSet(doc, &CXmlParse::GetCarInfo, &CXmlParse::SetCarInfo);
    GetThenSet(doc, &CXmlParse::GetCarMessageInfo, &CXmlParse::SetCarMessageInfo);
    // The count is read from the document again in each pass, so it must not change through the
    // setters. Getter and setter use the same zero-based index.
    for (int index = 0; index < doc.GetCarSensorNum(); ++index) {
        _SENSOR_INFO_ sensor;
        ASSERT_TRUE(doc.GetCarSensorInfoBySensorNum(index, sensor));
        doc.SetCarSensorInfoBySensorNum(index, sensor);
        WEEK_SCHEDULE_MAP schedule;
        if (doc.GetCarSensorSchduleInfo(index, schedule))
            doc.SetCarSensorSchduleInfo(index, schedule);
    }
}

void VehicleAlarms(CXmlParse& doc)
{
    _CAR_SPEED_INFO_ speed;
    ASSERT_TRUE(doc.GetCarSpeedAlarmInfo(speed));
    doc.SetCarSpeedAlarmInfo(speed);
    _CAR_ACCE_INFO_ acce;
    ASSERT_TRUE(doc.GetCarAcceAlarmInfo(acce));
    doc.SetCarAcceAlarmInfo(acce);
    GetThenSet(doc, &CXmlParse::GetCarTempAlarmInfo, &CXmlParse::SetCarTempAlarmInfo);
}

void Mobile(CXmlParse& doc)
{
    GetThenSet(doc, &CXmlParse::GetWifiInfo, &CXmlParse::SetWifiInfo);
    GetThenSet(doc, &CXmlParse::GetServerInfo, &CXmlParse::SetServerInfo);
    GetThenSet(doc, &CXmlParse::GetOffOnInfo, &CXmlParse::SetOffOnInfo);
}

} // namespace

TEST(DeviceRoundTripTest, UneditedFamiliesWriteBackTheReplyTheyRead)
{
    const RoundTrip cases[] = {
        {"queryBasicCfg.xml", BasicSettings},
        {"queryTimeCfg.xml", TimeSettings},
        {"queryNetCfg.xml", [](CXmlParse& doc) { GetThenSet(doc, &CXmlParse::GetNetWorkInfo, &CXmlParse::SetNetWorkInfo); }},
        {"queryDDNSCfg.xml", [](CXmlParse& doc) { GetThenSet(doc, &CXmlParse::GetDDNSInfo, &CXmlParse::SetDDNSInfo); }},
        {"queryEmailCfg.xml", [](CXmlParse& doc) { GetThenSet(doc, &CXmlParse::GetEmailInfo, &CXmlParse::SetEmailInfo); }},
        {"3gnet.xml", [](CXmlParse& doc) { GetThenSet(doc, &CXmlParse::Get3GNetInfo, &CXmlParse::Set3GNetInfo); }},
        {"queryAbnormalTrigger.xml", Exceptions},
        {"queryAlarmOutParam.xml", AlarmOutputs},
        {"vehicle.xml", Vehicle},
        {"vehicle_alarms.xml", VehicleAlarms},
        {"mobile.xml", Mobile},
    };
    // Collects two prints per case with the fixture each must equal, so that all trees are
    // compared in one call at the end.
    std::vector<std::pair<QString, QString>> printed;
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString fixture = QString::fromLatin1(c.fixture);
        auto doc = LoadFixture(fixture);
        c.readAndWrite(*doc);
        // Parsing the print again brings out losses in escaping or encoding that the tree in
        // memory would hide.
        auto fresh = Reparse(*doc);
        // This print has to be taken before the second write, which changes the same document. A
        // setter that appends instead of replacing would show in one of the two prints.
        printed.emplace_back(fresh->GetXml(), fixture);
        // Read and written again from the printed form, the reply is still the same.
        c.readAndWrite(*fresh);
        printed.emplace_back(fresh->GetXml(), fixture);
    }
    // The traces of the loop have ended by now, so the fixture name stored in each pair is what
    // ties a difference to its case.
    EXPECT_TRUE(SameTrees(printed));
}
