// Exception alarms, disk-space threshold, alarm outputs, input schedules, buzzer and disks.
#include "DeviceXmlTestSupport.h"

using namespace dxt;
using namespace XML_DEVICE_INFO;

// Tests the alarm side of the device: exception items, the free-space choice, alarm outputs with
// their weekly schedules, sensor schedules, the buzzer and the disk list. Most tests read a
// fixture, change the record or map, write it back and compare what a parser reads after Reparse;
// short bodies given to LoadBody supply the cases a fixture lacks. Two rules recur: readers tell
// an absent element, by returning false, from an absent attribute, which reads as kMarker, and
// writers change what exists without adding elements or attributes.
TEST(DeviceAlarmTest, ExceptionItems)
{
    auto doc = LoadFixture(QStringLiteral("queryAbnormalTrigger.xml"));
    const struct {
        const char* item;
        bool present;
        const char* buzzer;
        const char* mask;
        const char* email;
    } cases[] = {
        {"disk_full", true, "on", "1", "on"},
        {"net_disconnect", true, "on", "18446744073709551615", "off"},
        {"ipc_not_connect", true, "off", "4", CXmlParse::NODE_NOT_EXIST},
        {"ddns_error", false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        _OTHER_ALARM_INFO_ info;
        // The preset text shows whether a failed lookup leaves the record alone.
        info.buzzer = QStringLiteral("untouched");
        ASSERT_EQ(c.present, doc->GetAbnormalItemInfo(QString::fromLatin1(c.item), info));
        if (!c.present) {
            EXPECT_EQ(QStringLiteral("untouched"), info.buzzer);
            continue;
        }
        EXPECT_EQ(QString::fromLatin1(c.buzzer), info.buzzer);
        // Masks are compared as text because they can use all 64 bits: 18446744073709551615 is
        // 2^64 - 1 and would not fit a signed number.
        EXPECT_EQ(QString::fromLatin1(c.mask), info.alarmout_mask);
        EXPECT_EQ(QString::fromLatin1(c.email), info.email);
    }

    // Each item is written by its own name; an attribute the item lacks is not added.
    _OTHER_ALARM_INFO_ edit{QStringLiteral("off"), QStringLiteral("9223372036854775808"), QStringLiteral("on")};
    doc->SetAbnormalItemInfo(QStringLiteral("ipc_not_connect"), edit);
    doc->SetAbnormalItemInfo(QStringLiteral("ddns_error"), edit);
    auto fresh = Reparse(*doc);
    _OTHER_ALARM_INFO_ read;
    ASSERT_TRUE(fresh->GetAbnormalItemInfo(QStringLiteral("ipc_not_connect"), read));
    EXPECT_EQ(QStringLiteral("9223372036854775808"), read.alarmout_mask);
    EXPECT_EQ(kMarker, read.email);
    EXPECT_FALSE(fresh->GetAbnormalItemInfo(QStringLiteral("ddns_error"), read));
    ASSERT_TRUE(fresh->GetAbnormalItemInfo(QStringLiteral("disk_full"), read));
    // The mask of disk_full is still 1, so the edit reached only the item that was named.
    EXPECT_EQ(QStringLiteral("1"), read.alarmout_mask);

    ID_VALUE_LIST sizes;
    EXPECT_EQ(QStringLiteral("2"), fresh->GetFreeSizeInfo(sizes));
    EXPECT_EQ(3u, sizes.size());
    fresh->SetFreeSizeSel(3);
    EXPECT_EQ(QStringLiteral("3"), fresh->GetFreeSizeSel());
    auto bare = LoadBody("<disk_alarm_size><item id=\"1\">1G</item></disk_alarm_size>");
    // The list has no selection, and the setter adds none even though id 1 is offered.
    bare->SetFreeSizeSel(1);
    EXPECT_EQ(kMarker, bare->GetFreeSizeSel());
    // A missing list leaves the caller's options in place, so the three sizes read earlier remain.
    EXPECT_EQ(kMarker, LoadBody("<other/>")->GetFreeSizeInfo(sizes));
    EXPECT_EQ(3u, sizes.size());
}

TEST(DeviceAlarmTest, HoldTimeOptions)
{
    // A range is expanded into one option per second and the listed items follow it: 5 to 7 gives
    // 5, 6, 7 and then always. With one limit missing, or the minimum above the maximum, only the
    // listed items remain. The last case shows that equal ids are not merged, as 0 comes from the
    // range and from the item.
    const struct {
        const char* attributes;
        Options options;
    } cases[] = {
        {" min=\"5\" max=\"7\"", {{5, "5"}, {6, "6"}, {7, "7"}, {0, "always"}}},
        {" min=\"5\"", {{0, "always"}}},
        {" min=\"9\" max=\"7\"", {{0, "always"}}},
        {" min=\"-1\" max=\"0\"", {{-1, "-1"}, {0, "0"}, {0, "always"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const QByteArray list = QByteArray("<hold_time_list_sec sel=\"6\"") + c.attributes +
                                "><item id=\"0\">always</item></hold_time_list_sec>";
        // The same list goes into an output and the buzzer, as both readers must expand it alike.
        auto doc = LoadBody("<alarmouts><alarmout index=\"0\">" + list + "</alarmout></alarmouts><buzzer switch=\"off\">" +
                        list + "</buzzer>");
        _ALARM_OUT_INFO_ output;
        ASSERT_TRUE(doc->GetAlarmOutInfo(0, output));
        EXPECT_EQ(c.options, ToOptions(output.hold_time_list));
        // The selection is reported as stored, even in the cases where 6 is not among the options.
        EXPECT_EQ(6, output.hold_time_sel);
        _DEV_BUZZER_INFO_ buzzer;
        ASSERT_TRUE(doc->GetDevBuzzerInfo(buzzer));
        EXPECT_EQ(c.options, ToOptions(buzzer.hold_time_list));
        EXPECT_EQ(QStringLiteral("off"), buzzer.switch_state);
    }
}

TEST(DeviceAlarmTest, AlarmOutputsAndTheirSchedules)
{
    auto doc = LoadFixture(QStringLiteral("queryAlarmOutParam.xml"));
    _ALARM_OUT_INFO_ first;
    ASSERT_TRUE(doc->GetAlarmOutInfo(0, first));
    EXPECT_EQ(QStringLiteral("Sirene Tor"), first.name);
    EXPECT_EQ(QStringLiteral("UTF-8"), first.char_encode);
    EXPECT_EQ(16, first.name_max_len);
    EXPECT_EQ(2, first.count);
    EXPECT_EQ(10, first.hold_time_sel);

    _ALARM_OUT_INFO_ absent;
    EXPECT_FALSE(doc->GetAlarmOutInfo(5, absent));
    EXPECT_EQ(16, absent.name_max_len); // the group's limits are still reported
    EXPECT_EQ(2, absent.count);
    EXPECT_EQ(QStringLiteral("UTF-8"), absent.char_encode);
    EXPECT_TRUE(absent.name.isEmpty());

    // A name over the limit is written whole; the limit is the page's to enforce.
    first.name = QStringLiteral("Sirene am Haupttor \u00d6stlich");
    first.hold_time_sel = 0;
    doc->SetAlarmOutInfo(0, first);
    // Output 5 does not exist, and the search for its index below shows that none is created.
    doc->SetAlarmOutInfo(5, first);
    WEEK_SCHEDULE_MAP schedule;
    ASSERT_TRUE(doc->GetAlarmOutSchduleInfo(0, schedule));
    EXPECT_EQ(2u, schedule.size());
    EXPECT_EQ(2u, schedule[QStringLiteral("mon")].size());
    // The map stands for the whole week: a day taken out of it must be gone after writing, and a
    // new one must appear.
    schedule.erase(QStringLiteral("sun"));
    schedule[QStringLiteral("sat")] = {{QStringLiteral("20:00:00"), QStringLiteral("23:00:00")}};
    doc->SetAlarmOutSchduleInfo(0, schedule);
    doc->SetAlarmOutSchduleInfo(1, schedule); // no `schedule`: unchanged

    auto fresh = Reparse(*doc);
    _ALARM_OUT_INFO_ read;
    ASSERT_TRUE(fresh->GetAlarmOutInfo(0, read));
    EXPECT_EQ(first.name, read.name);
    EXPECT_EQ(0, read.hold_time_sel);
    EXPECT_FALSE(fresh->GetXml().contains(QLatin1String("index=\"5\"")));
    WEEK_SCHEDULE_MAP readBack;
    ASSERT_TRUE(fresh->GetAlarmOutSchduleInfo(0, readBack));
    // Uses count, because the index operator would insert the missing day.
    EXPECT_EQ(0u, readBack.count(QStringLiteral("sun")));
    EXPECT_EQ(QStringLiteral("23:00:00"), readBack[QStringLiteral("sat")].front().end_time);
    // Writing a schedule to output 1 did not create one, so reading it still fails.
    EXPECT_FALSE(fresh->GetAlarmOutSchduleInfo(1, readBack));
    EXPECT_FALSE(fresh->GetAlarmOutSchduleInfo(7, readBack));
}

TEST(DeviceAlarmTest, SensorSchedules)
{
    auto doc = LoadFixture(QStringLiteral("sensors.xml"));
    WEEK_SCHEDULE_MAP schedule;
    ASSERT_TRUE(doc->GetSensorSchduleInfo(0, schedule));
    ASSERT_EQ(1u, schedule.size());
    EXPECT_EQ(QStringLiteral("06:00:00"), schedule[QStringLiteral("tue")].front().start_time);
    EXPECT_FALSE(doc->GetSensorSchduleInfo(1, schedule)); // no schedule
    EXPECT_FALSE(doc->GetSensorSchduleInfo(9, schedule));

    // The map still holds tue after the two failed reads, which is why two days are expected after
    // writing.
    schedule[QStringLiteral("wed")] = {{QStringLiteral("00:00:00"), QStringLiteral("12:00:00")}};
    doc->SetSensorSchduleInfo(0, schedule);
    doc->SetSensorSchduleInfo(9, schedule);
    WEEK_SCHEDULE_MAP read;
    ASSERT_TRUE(Reparse(*doc)->GetSensorSchduleInfo(0, read));
    EXPECT_EQ(2u, read.size());
    EXPECT_EQ(QStringLiteral("12:00:00"), read[QStringLiteral("wed")].front().end_time);
}

TEST(DeviceAlarmTest, Buzzer)
{
    auto doc = LoadFixture(QStringLiteral("queryAlarmOutParam.xml"));
    _DEV_BUZZER_INFO_ info;
    ASSERT_TRUE(doc->GetDevBuzzerInfo(info));
    EXPECT_EQ(QStringLiteral("on"), info.switch_state);
    EXPECT_EQ(20, info.hold_time_sel);
    EXPECT_EQ((Options{{10, "10"}, {11, "11"}, {12, "12"}, {20, "20"}, {0, "always"}}), ToOptions(info.hold_time_list));
    info.switch_state = QStringLiteral("off");
    info.hold_time_sel = 11;
    doc->SetDevBuzzerInfo(info);
    _DEV_BUZZER_INFO_ read;
    ASSERT_TRUE(Reparse(*doc)->GetDevBuzzerInfo(read));
    EXPECT_EQ(QStringLiteral("off"), read.switch_state);
    EXPECT_EQ(11, read.hold_time_sel);

    auto bare = LoadBody("<buzzer/>");
    // An empty buzzer element counts as present, and kMarker replaces the off left in the record
    // by the read before.
    ASSERT_TRUE(bare->GetDevBuzzerInfo(read));
    EXPECT_EQ(kMarker, read.switch_state);
    // The record says off, but the element has no switch attribute to change, so it stays without
    // one.
    bare->SetDevBuzzerInfo(info);
    EXPECT_FALSE(bare->GetDOMElementPtr(QStringLiteral("buzzer")).hasAttribute(QStringLiteral("switch")));
    EXPECT_FALSE(LoadBody("<other/>")->GetDevBuzzerInfo(read));
}

TEST(DeviceAlarmTest, DisksAnywhereBelowTheRoot)
{
    auto doc = LoadFixture(QStringLiteral("disks.xml"));
    std::list<_DISK_INFO_> disks;
    ASSERT_TRUE(doc->GetDiskInfo(disks));
    ASSERT_EQ(3u, disks.size());
    // The disks come in document order, whatever their depth.
    auto disk = disks.begin();
    EXPECT_EQ(QStringLiteral("sata"), disk->type);
    EXPECT_EQ(QStringLiteral("1907729"), disk->totalspace_m);
    EXPECT_EQ(QStringLiteral("readwrite"), disk->property);
    ++disk;
    EXPECT_EQ(QStringLiteral("esata"), disk->type); // nested in a container
    EXPECT_EQ(QStringLiteral("unformat"), disk->status);
    EXPECT_EQ(QStringLiteral("other"), disk->ownedby);
    ++disk;
    EXPECT_EQ(QStringLiteral("nousing"), disk->status);
    EXPECT_EQ(kMarker, disk->freespace_m);

    // A disk reply as the disk view cuts it: after the first end of the disk list.
    QByteArray text = ReadFixture(QStringLiteral("disks.xml"));
    // With this tail the text has a second root element and would not parse as a whole.
    text += "<device_disk_info><disk_info type=\"later\"/></device_disk_info>";
    const QByteArray end = "</device_disk_info>";
    CXmlParse cut;
    // The search finds the first end tag, and adding its length keeps that tag, without which the
    // root would stay open. The disk of type later is cut off, so three remain.
    EXPECT_TRUE(cut.LoadXml(text.left(text.indexOf(end) + end.size())));
    std::list<_DISK_INFO_> again;
    ASSERT_TRUE(cut.GetDiskInfo(again));
    EXPECT_EQ(3u, again.size());

    std::list<_DISK_INFO_> none;
    // No disks in a loaded reply is a valid, empty result; only a parser without a document gives
    // false.
    EXPECT_TRUE(LoadBody("<other/>")->GetDiskInfo(none));
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(CXmlParse().GetDiskInfo(none));
}
