// Vehicle information, messages, vehicle sensors and the speed, acceleration and
// temperature alarms of vehicle recorders.
#include "DeviceXmlTestSupport.h"

using namespace dxt;
using namespace XML_DEVICE_INFO;

namespace
{
// Each child of a message list as "name enable=.. tel_num=.. begin=.. end=.. id=.." (only
// the attributes it has), in document order.
QStringList ListItems(const CXmlParse& doc, const char* list)
{
    // The rows are built from what the written XML really holds, not from what the getter makes of
    // it, so element names, dropped attributes and order can be checked directly.
    QStringList rows;
    const QDomElement element =
        doc.GetDOMElementPtr(QStringLiteral("message_info")).firstChildElement(QString::fromLatin1(list));
    // The walk goes over nodes of every kind, not just elements, so a comment left in a list would
    // give a row "#comment" and fail the comparison. On such a node toElement() is a null element
    // without attributes, which makes the inner loop harmless.
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        QString row = node.nodeName();
        // The fixed name order makes a row independent of the order in which the attributes stand
        // in the element.
        for (const char* name : {"enable", "tel_num", "begin", "end", "id"}) {
            const QString attribute = QString::fromLatin1(name);
            if (node.toElement().hasAttribute(attribute))
                row += QLatin1Char(' ') + attribute + QLatin1Char('=') + node.toElement().attribute(attribute);
        }
        rows << row;
    }
    return rows;
}

QString AlarmText(const CXmlParse& doc, const char* family, const char* alarm, const char* child)
{
    // firstChildElement on a null element gives another null element, so a missing family or alarm
    // reaches GetNodeText as a null node instead of ending the chain early.
    return doc.GetNodeText(doc.GetDOMElementPtr(QString::fromLatin1(family))
                               .firstChildElement(QString::fromLatin1(alarm))
                               .firstChildElement(QString::fromLatin1(child)));
}
} // namespace

// Reads the vehicle record, writes it back and reads it again from reparsed text, then does the
// same with a document that holds just one of the children. A missing child is tolerated by getter
// and setter; a missing `car_info` makes the getter return false.
TEST(VehicleTest, VehicleInformation)
{
    auto doc = LoadFixture(QStringLiteral("vehicle.xml"));
    _CAR_INFO_ info;
    ASSERT_TRUE(doc->GetCarInfo(info));
    EXPECT_EQ(QStringLiteral("J\u00f6rg Brandt"), info.driver);
    EXPECT_EQ(32, info.driver_max_len);
    EXPECT_EQ(QStringLiteral("HH-QV 417"), info.car_number);
    EXPECT_EQ(48, info.company_max_len);
    EXPECT_EQ(QString(), info.property2);

    // The new name has letters outside Latin-1, so it survives the trip through text only if
    // writing and reading agree on a Unicode encoding.
    info.driver = QStringLiteral("\u00c7a\u011fla \u738b");
    info.property2 = QStringLiteral("Nachtlinie");
    doc->SetCarInfo(info);
    _CAR_INFO_ read;
    // Reading from a reparsed document instead of `doc` proves that the values are in the
    // serialised XML and not just in the tree in memory.
    ASSERT_TRUE(Reparse(*doc)->GetCarInfo(read));
    EXPECT_EQ(info.driver, read.driver);
    EXPECT_EQ(QStringLiteral("Nachtlinie"), read.property2);

    auto partial = LoadBody("<car_info><driver max_len=\"8\">QQ==</driver></car_info>");
    _CAR_INFO_ missing;
    // One child is enough for success. The absent company is reported as kMarker with a maximum
    // length of 0, so callers cannot take the return value as proof that all fields were present.
    ASSERT_TRUE(partial->GetCarInfo(missing));
    EXPECT_EQ(kMarker, missing.company);
    EXPECT_EQ(0, missing.company_max_len);
    partial->SetCarInfo(info);
    // The setter fills elements that exist and creates none: `info` carries a company, yet no such
    // element appears in the partial document.
    EXPECT_FALSE(partial->GetXml().contains(QLatin1String("company")));
    EXPECT_FALSE(LoadBody("<other/>")->GetCarInfo(missing));
}

// Follows the message settings through read, change, write and reparse. The two lists share one
// record type: `code` holds tel_num for a receiver and begin for a name entry, and `code_end` is
// used by the name entry alone.
TEST(VehicleTest, MessageSettingsAndReceiverLists)
{
    auto doc = LoadBody("<message_info><country_code max_len=\"4\">4294967295</country_code><show_msg>yes</show_msg>"
                    "<type sel=\"1\"><item id=\"0\">SMS</item><item id=\"1\">MMS</item></type>"
                    "<receiver_list max_num=\"4\"><item id=\"3\" enable=\"yes\" tel_num=\"+4930123\"/>"
                    "<!-- comment --><tel id=\"5\" enable=\"no\" tel_num=\"110\"/></receiver_list>"
                    "<name_list max_num=\"8\"><item id=\"1\" enable=\"yes\" begin=\"100\" end=\"199\"/></name_list>"
                    "</message_info>");
    _CAR_MSG_INFO_ info;
    ASSERT_TRUE(doc->GetCarMessageInfo(info));
    // 4294967295 is 2^32 - 1, the largest unsigned 32-bit value; a conversion through a signed int
    // would lose it.
    EXPECT_EQ(4294967295u, info.country_code);
    EXPECT_EQ(4, info.country_code_max_len);
    EXPECT_TRUE(info.show_msg);
    EXPECT_EQ(1, info.type_sel);
    EXPECT_EQ(2u, info.type_list.size());
    EXPECT_EQ(4, info.receiver_list_max_num);
    ASSERT_EQ(2u, info.receiver_list.size()); // another name counts, a comment does not
    EXPECT_EQ(3, info.receiver_list.front().id);
    EXPECT_EQ(QStringLiteral("+4930123"), info.receiver_list.front().code);
    // A receiver has no end attribute, so the second half of the record stays empty.
    EXPECT_EQ(QString(), info.receiver_list.front().code_end);
    EXPECT_FALSE(info.receiver_list.back().enable);
    ASSERT_EQ(1u, info.name_list.size());
    EXPECT_EQ(QStringLiteral("199"), info.name_list.front().code_end);

    // Lists are rebuilt as `item`s in record order, without ids.
    info.receiver_list.reverse();
    // After the reversal the records are 110 (already disabled) and +4930123, so disabling the
    // last one makes both rows read enable=no below.
    info.receiver_list.back().enable = false;
    info.name_list.clear();
    info.show_msg = false;
    info.type_list.clear(); // never written
    doc->SetCarMessageInfo(info);
    auto fresh = Reparse(*doc);
    // The second element was called `tel` before; it comes back as `item`, and neither the old ids
    // nor the comment node are left in the list.
    EXPECT_EQ((QStringList{QStringLiteral("item enable=no tel_num=110"), QStringLiteral("item enable=no tel_num=+4930123")}),
              ListItems(*fresh, "receiver_list"));
    // An empty record list empties the element, but the element itself stays: its max_num of 8 is
    // still read below, and the later write can fill it again.
    EXPECT_TRUE(ListItems(*fresh, "name_list").isEmpty());
    _CAR_MSG_INFO_ read;
    ASSERT_TRUE(fresh->GetCarMessageInfo(read));
    EXPECT_FALSE(read.show_msg);
    EXPECT_EQ(4294967295u, read.country_code);
    // Two types are still there although type_list was cleared before the write, which shows that
    // the setter leaves the device's choices alone.
    EXPECT_EQ(2u, read.type_list.size());
    EXPECT_EQ(8, read.name_list_max_num);

    // The fields are id, enable, code and code_end. The id of 0 does not show up in the row that
    // is written.
    info.name_list.push_back({0, true, QStringLiteral("1"), QStringLiteral("9")});
    doc->SetCarMessageInfo(info);
    EXPECT_EQ((QStringList{QStringLiteral("item enable=yes begin=1 end=9")}), ListItems(*Reparse(*doc), "name_list"));
}

// Getter and setter treat a missing receiver list differently: the getter stops there and returns
// false with the earlier fields filled, while the setter passes over it and still writes the name
// list.
TEST(VehicleTest, MessageSettingsWithoutReceiverList)
{
    auto doc = LoadBody("<message_info><country_code>49</country_code><show_msg>no</show_msg><type sel=\"0\"/>"
                    "<name_list max_num=\"2\"><item enable=\"yes\" begin=\"1\" end=\"2\"/></name_list></message_info>");
    _CAR_MSG_INFO_ info;
    EXPECT_FALSE(doc->GetCarMessageInfo(info));
    EXPECT_EQ(49u, info.country_code);
    EXPECT_TRUE(info.name_list.empty()); // not read after the missing list
    info.country_code = 33;
    info.receiver_list.push_back({0, true, QStringLiteral("112"), QString()});
    info.name_list.push_back({0, false, QStringLiteral("5"), QStringLiteral("6")});
    // The entry 1 to 2 from the document is replaced by 5 to 6 even though the read never
    // delivered it, so writing after a failed read overwrites names the caller has not seen.
    doc->SetCarMessageInfo(info);
    auto fresh = Reparse(*doc);
    EXPECT_EQ(QStringLiteral("33"), fresh->GetNodeText(fresh->GetDOMElementPtr(QStringLiteral("message_info")).firstChildElement(QStringLiteral("country_code"))));
    EXPECT_EQ((QStringList{QStringLiteral("item enable=no begin=5 end=6")}), ListItems(*fresh, "name_list"));
    // The receiver 112 is dropped without notice, since the setter does not create the list it
    // would belong to.
    EXPECT_FALSE(fresh->GetXml().contains(QLatin1String("receiver_list")));
}

// Sensors are addressed by an index from 0. The test reads both, changes the second one and the
// first one's schedule, and uses index 7 to show that a write to a sensor that does not exist
// leaves no trace.
TEST(VehicleTest, VehicleSensors)
{
    auto doc = LoadFixture(QStringLiteral("vehicle.xml"));
    EXPECT_EQ(2, doc->GetCarSensorNum());
    EXPECT_EQ(0, LoadBody("<other/>")->GetCarSensorNum());

    _SENSOR_INFO_ door;
    // A value set beforehand tells "not assigned" from "assigned empty": it is still there after
    // the read, so a reused record can carry an old text along.
    door.sms = QStringLiteral("untouched");
    ASSERT_TRUE(doc->GetCarSensorInfoBySensorNum(0, door));
    EXPECT_EQ(QStringLiteral("T\u00fcr vorn"), door.name);
    EXPECT_EQ(16, door.name_max_len); // from the container
    EXPECT_FALSE(door.name_readonly);
    EXPECT_TRUE(door.sms_on);
    EXPECT_EQ(QStringLiteral("untouched"), door.sms);
    EXPECT_TRUE(door.switch_on);
    EXPECT_EQ(QStringLiteral("on"), door.buzzer);
    // This is 2^63 + 1, the highest and the lowest bit. A signed conversion would fail on the high
    // bit, and a detour through double would round the low one away.
    EXPECT_EQ(9223372036854775809u, door.record_mask);
    EXPECT_TRUE(door.singlesel);
    EXPECT_EQ((Options{{5, "5"}, {6, "6"}, {10, "10"}}), ToOptions(door.hold_time_list));
    EXPECT_EQ(1u, door.schedule.size());
    EXPECT_TRUE(door.email.enable);
    EXPECT_EQ(QStringLiteral("T\u00fcr offen"), door.email.title);
    EXPECT_EQ(3, door.ptz_trigger.at(0).number);

    _SENSOR_INFO_ reverse;
    ASSERT_TRUE(doc->GetCarSensorInfoBySensorNum(1, reverse));
    EXPECT_TRUE(reverse.name_readonly);
    EXPECT_FALSE(reverse.sms_on);
    EXPECT_EQ(1, reverse.type);

    // The name is written even where the device marks it read-only.
    reverse.name = QStringLiteral("R\u00fcckw\u00e4rts");
    reverse.sms_on = true;
    // Just the top bit, 2^63. The document must hold it as the unsigned decimal
    // 9223372036854775808, without a minus sign, which the text check further down confirms.
    reverse.record_mask = 0x8000000000000000u;
    reverse.switch_on = true;
    doc->SetCarSensorInfoBySensorNum(1, reverse);
    // The fixture has two sensors, so index 7 is out of range. The setters return nothing to test
    // here; the checks on `fresh` show that no sensor with that index was made.
    doc->SetCarSensorInfoBySensorNum(7, reverse);
    // A schedule maps a day name to its list of start and end times; this one has a single day
    // with a single span.
    WEEK_SCHEDULE_MAP week{{QStringLiteral("fri"), {{QStringLiteral("07:00:00"), QStringLiteral("09:00:00")}}}};
    doc->SetCarSensorSchduleInfo(0, week);
    doc->SetCarSensorSchduleInfo(7, week);
    auto fresh = Reparse(*doc);
    _SENSOR_INFO_ read;
    ASSERT_TRUE(fresh->GetCarSensorInfoBySensorNum(1, read));
    EXPECT_EQ(reverse.name, read.name);
    EXPECT_TRUE(read.sms_on);
    EXPECT_TRUE(read.switch_on);
    EXPECT_EQ(0x8000000000000000u, read.record_mask);
    EXPECT_EQ(QStringLiteral("9223372036854775808"), fresh->GetNodeText(fresh->GetChannelNode(1, QStringLiteral("car_sensors"), QStringLiteral("car_sensor")).firstChildElement(QStringLiteral("record_mask"))));
    WEEK_SCHEDULE_MAP readWeek;
    ASSERT_TRUE(fresh->GetCarSensorSchduleInfo(0, readWeek));
    // After the write the week has the given day and no `mon`.
    EXPECT_EQ(1u, readWeek.count(QStringLiteral("fri")));
    EXPECT_EQ(0u, readWeek.count(QStringLiteral("mon")));
    // Unlike the silent setters, both getters report an index out of range by returning false.
    EXPECT_FALSE(fresh->GetCarSensorInfoBySensorNum(7, read));
    EXPECT_FALSE(fresh->GetCarSensorSchduleInfo(7, readWeek));
    EXPECT_FALSE(fresh->GetXml().contains(QLatin1String("index=\"7\"")));
}

// Goes through the speed alarms in three stages: a full read, a write with the high-speed item
// missing from the record, and a document that has a low-speed alarm alone. In `alarms`, key 0 is
// the high-speed item and key 1 the low-speed one, whichever of them exist.
TEST(VehicleTest, SpeedAlarm)
{
    auto doc = LoadFixture(QStringLiteral("vehicle_alarms.xml"));
    _CAR_SPEED_INFO_ info;
    ASSERT_TRUE(doc->GetCarSpeedAlarmInfo(info));
    EXPECT_EQ(2u, info.source_list.size());
    EXPECT_EQ(2u, info.unit_list.size());
    ASSERT_EQ(2u, info.alarms.size());
    const _CAR_SPEED_TYPE_ITEM_& high = info.alarms.at(0);
    EXPECT_EQ(QStringLiteral("highspeed_alarm"), high.name);
    EXPECT_TRUE(high.switch_on);
    EXPECT_TRUE(high.buzzer_on);
    EXPECT_TRUE(high.email_on);
    EXPECT_FALSE(high.sms_on);
    // All 64 bits set, so any narrowing of the mask on the way in would show.
    EXPECT_EQ(~quint64(0), high.record_mask);
    EXPECT_EQ(120, high.value);
    EXPECT_EQ(250, high.max);
    EXPECT_EQ(30, high.hold_time);
    // The alarm element's range first, then the listed choices.
    EXPECT_EQ((Options{{5, "5"}, {6, "6"}, {7, "7"}, {30, "30"}, {0, "always"}}), ToOptions(high.hold_time_list));
    EXPECT_EQ(5, high.ptz_trigger.at(0).number);
    const _CAR_SPEED_TYPE_ITEM_& low = info.alarms.at(1);
    // For the low-speed item `value` is the number in `overtime_minute`, not a speed; the write of
    // 20 below lands in that element.
    EXPECT_EQ(15, low.value);
    EXPECT_TRUE(low.sms_on);
    EXPECT_EQ((Options{{1, "1"}, {2, "2"}}), ToOptions(low.hold_time_list));

    // A second read appends the lists and keeps the first alarm items.
    info.alarms.at(0).value = 99;
    // The unit list grows from 2 to 4 entries and the 99 set by the caller stays. A caller who
    // wants the device's state must therefore start from a fresh record.
    doc->GetCarSpeedAlarmInfo(info);
    EXPECT_EQ(4u, info.unit_list.size());
    EXPECT_EQ(99, info.alarms.at(0).value);

    // Writing without a high-speed item: a default one is added and written.
    info.alarms.erase(0);
    info.alarms.at(1).value = 20;
    info.alarms.at(1).record_mask = ~quint64(0);
    doc->SetCarSpeedAlarmInfo(info);
    // The setter changes the record it is given: key 0 was erased above and is back after the
    // call.
    EXPECT_EQ(1u, info.alarms.count(0));
    auto fresh = Reparse(*doc);
    EXPECT_EQ(QStringLiteral("off"), AlarmText(*fresh, "speed_alarm", "highspeed_alarm", "switch"));
    // The default item overwrites what the device had: 120 becomes 0 and the switch goes off.
    // Leaving an item out of the record is thus no way to keep its settings.
    EXPECT_EQ(QStringLiteral("0"), AlarmText(*fresh, "speed_alarm", "highspeed_alarm", "speed"));
    EXPECT_EQ(QStringLiteral("no"), AlarmText(*fresh, "speed_alarm", "highspeed_alarm", "email"));
    EXPECT_EQ(QStringLiteral("0"), AlarmText(*fresh, "speed_alarm", "highspeed_alarm", "record_mask"));
    // The two masks differ in the default item: record_mask is written as "0", while alarmout_mask
    // reads as empty text.
    EXPECT_EQ(QString(), AlarmText(*fresh, "speed_alarm", "highspeed_alarm", "alarmout_mask"));
    EXPECT_EQ(QStringLiteral("20"), AlarmText(*fresh, "speed_alarm", "lowspeed_alarm", "overtime_minute"));
    // 2^64 - 1 in unsigned decimal, the text form of the full mask set above.
    EXPECT_EQ(QStringLiteral("18446744073709551615"), AlarmText(*fresh, "speed_alarm", "lowspeed_alarm", "record_mask"));

    // Only a low-speed alarm: one entry, and writing leaves the rest alone.
    auto lowOnly = LoadBody("<speed_alarm><lowspeed_alarm><switch>on</switch><buzzer>yes</buzzer><email>on</email>"
                        "<overtime_minute>3</overtime_minute></lowspeed_alarm></speed_alarm>");
    _CAR_SPEED_INFO_ one;
    ASSERT_TRUE(lowOnly->GetCarSpeedAlarmInfo(one));
    // The single item sits under key 1, not 0, because keys stand for the kind of alarm and not
    // for a position.
    ASSERT_EQ(1u, one.alarms.size());
    EXPECT_FALSE(one.alarms.at(1).buzzer_on); // the flag is "on", not "yes"
    EXPECT_FALSE(one.alarms.at(1).email_on);  // the flag is "yes", not "on"
    // Writing back a record nobody changed still alters the document: the buzzer text "yes" was
    // read as false and so becomes "off".
    lowOnly->SetCarSpeedAlarmInfo(one);
    // No default high-speed item is added this time, as the document has no element for it.
    EXPECT_EQ(1u, one.alarms.size());
    EXPECT_EQ(QStringLiteral("off"), AlarmText(*lowOnly, "speed_alarm", "lowspeed_alarm", "buzzer"));
    EXPECT_FALSE(LoadBody("<other/>")->GetCarSpeedAlarmInfo(one));
}

// The axes are a fixed array with x, y and z at 0, 1 and 2, and each item also carries its own
// name and index.
TEST(VehicleTest, AccelerationAlarm)
{
    auto doc = LoadFixture(QStringLiteral("vehicle_alarms.xml"));
    _CAR_ACCE_INFO_ info;
    ASSERT_TRUE(doc->GetCarAcceAlarmInfo(info));
    EXPECT_EQ(1, info.vertical_direction_sel);
    const _CAR_ACCE_AXIS_ITEM_& x = info.axes[0];
    EXPECT_EQ(QStringLiteral("x"), x.name);
    EXPECT_EQ(0, x.index);
    EXPECT_EQ(3, x.detect_level_sel);
    EXPECT_EQ(5u, x.detect_level_list.size());
    // Only the listed choices: the range on `hold_time_sec` is not offered here.
    EXPECT_EQ((Options{{10, "10"}, {20, "20"}}), ToOptions(x.hold_time_list));
    EXPECT_EQ(1, info.axes[1].index);
    EXPECT_EQ(QStringLiteral("y"), info.axes[1].name);
    // 4294967296 is 2^32, the first value that needs more than 32 bits; cut to 32 bits it would
    // read as 0.
    EXPECT_EQ(4294967296u, info.axes[2].record_mask);
    EXPECT_EQ(2, info.axes[2].ptz_trigger.at(1).number);
}

// With the y axis absent the read still succeeds and the write adds nothing for it. Array
// positions do not shift: z stays at 2.
TEST(VehicleTest, AccelerationAxisMissing)
{
    auto doc = LoadBody("<acce_alarm><vertical_direction sel=\"0\"/><x><switch>on</switch><buzzer>on</buzzer>"
                    "<ptz_trigger><item index=\"3\" sel=\"1\" number=\"2\"/></ptz_trigger></x>"
                    "<z><switch>off</switch></z></acce_alarm>");
    _CAR_ACCE_INFO_ info;
    info.axes[1].name = QStringLiteral("caller's");
    ASSERT_TRUE(doc->GetCarAcceAlarmInfo(info));
    // The caller's text is kept, so a reader of the record cannot tell from the return value that
    // this axis was not filled.
    EXPECT_EQ(QStringLiteral("caller's"), info.axes[1].name);
    EXPECT_EQ(QStringLiteral("z"), info.axes[2].name);
    info.axes[0].switch_on = false;
    info.axes[0].ptz_trigger.clear(); // the writer adds what the element names
    info.axes[2].switch_on = true;
    doc->SetCarAcceAlarmInfo(info);
    // Key 3 comes from the item's index attribute. As with the speed alarm, the setter has added
    // to the caller's record.
    EXPECT_EQ(1u, info.axes[0].ptz_trigger.count(3));
    EXPECT_EQ(QStringLiteral("off"), AlarmText(*doc, "acce_alarm", "x", "switch"));
    EXPECT_EQ(QStringLiteral("on"), AlarmText(*doc, "acce_alarm", "z", "switch"));
    EXPECT_FALSE(doc->GetXml().contains(QLatin1String("<y")));
}

// Reads units and both limits, reads again into the same record, then changes the low limit and
// checks it after a reparse. The limits are kept as text, while the ranges of the units are
// numbers.
TEST(VehicleTest, TemperatureAlarm)
{
    auto doc = LoadFixture(QStringLiteral("vehicle_alarms.xml"));
    _CAR_TEMP_INFO_ info;
    ASSERT_TRUE(doc->GetCarTempAlarmInfo(info));
    ASSERT_EQ(2u, info.unit_list.size()); // the comment is no unit
    const _TEMP_UNIT_INFO_& celsius = info.unit_list.front();
    EXPECT_EQ(QStringLiteral("C"), celsius.name);
    // A unit has separate ranges for the two limits: the low one may go from -40 to 20 and the
    // high one from 20 to 85.
    EXPECT_EQ(-40, celsius.l_min);
    EXPECT_EQ(20, celsius.l_max);
    EXPECT_EQ(20, celsius.h_min);
    EXPECT_EQ(85, celsius.h_max);
    EXPECT_EQ(QStringLiteral("60"), info.high.temperature);
    EXPECT_TRUE(info.high.sms_on);
    // The alarm element's range counts, not the one on `hold_time_sec`.
    EXPECT_EQ((Options{{5, "5"}, {6, "6"}, {0, "always"}}), ToOptions(info.high.hold_time_list));
    EXPECT_EQ(QStringLiteral("-10"), info.low.temperature);

    // A second read gives the same lists.
    ASSERT_TRUE(doc->GetCarTempAlarmInfo(info));
    // Still 2 and not 4: this getter replaces its lists, whereas the speed alarm's getter appends
    // to them.
    EXPECT_EQ(2u, info.unit_list.size());
    EXPECT_EQ(3u, info.high.hold_time_list.size());

    info.unit_sel = 1;
    info.low.temperature = QStringLiteral("14");
    info.low.switch_on = true;
    info.low.email_on = true;
    info.low.hold_time = 60;
    // `celsius` refers to an entry of this list and is invalid once the list is cleared.
    info.unit_list.clear(); // never written
    doc->SetCarTempAlarmInfo(info);
    _CAR_TEMP_INFO_ read;
    ASSERT_TRUE(Reparse(*doc)->GetCarTempAlarmInfo(read));
    EXPECT_EQ(1, read.unit_sel);
    // The document keeps its two units although the written record had none.
    EXPECT_EQ(2u, read.unit_list.size());
    EXPECT_EQ(QStringLiteral("14"), read.low.temperature);
    EXPECT_TRUE(read.low.switch_on);
    EXPECT_TRUE(read.low.email_on);
    EXPECT_EQ(60, read.low.hold_time);
    EXPECT_EQ(QStringLiteral("60"), read.high.temperature);

    _CAR_TEMP_INFO_ untouched;
    untouched.unit_sel = 7;
    EXPECT_FALSE(LoadBody("<other/>")->GetCarTempAlarmInfo(untouched));
    // The record is left as it was when the whole `temp` family is missing, so the preset 7 is
    // still there.
    EXPECT_EQ(7, untouched.unit_sel);
}
