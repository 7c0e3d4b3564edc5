// Motion alarm, video loss and record settings of a channel, and alarm input settings.
#include "DeviceXmlTestSupport.h"

using namespace dxt;
using namespace XML_DEVICE_INFO;

namespace
{
// Fetches a child's text straight from the XML, so a test can check the exact characters written
// instead of a value already converted by a getter.
QString Text(const CXmlParse& doc, const QDomElement& family, const char* name)
{
    return doc.GetNodeText(family.firstChildElement(QString::fromLatin1(name)));
}

} // namespace

// Channel 0 carries the full set of settings, channel 1 leaves several out, and channel 4 makes
// the getter fail. Together they show which gaps yield a default inside a filled record and which
// yield false.
TEST(AlarmFamiliesTest, MotionAlarmRead)
{
    auto doc = LoadFixture(QStringLiteral("queryMotion.xml"));
    _MOTION_ALARM_INFO_ info;
    ASSERT_TRUE(doc->GetMotionAlarmInfoByChNum(0, info));
    EXPECT_TRUE(info.switch_on);
    EXPECT_EQ(QStringLiteral("off"), info.buzzer);
    EXPECT_EQ(QStringLiteral("5"), info.alarmout_mask);
    // The masks come in two forms: `alarmout_mask` and `big_view_mask` stay as text, while
    // `record_mask` is converted to a number. Here 3 means bits 0 and 1 are set.
    EXPECT_EQ(3u, info.record_mask);
    EXPECT_TRUE(info.singlesel);
    EXPECT_EQ(QStringLiteral("1"), info.big_view_mask);
    EXPECT_EQ(QStringLiteral("30"), info.hold_time);
    EXPECT_EQ((Options{{10, QStringLiteral("10")}, {11, QStringLiteral("11")}, {12, QStringLiteral("12")},
                       {30, QStringLiteral("30")}, {60, QStringLiteral("60")}}),
              ToOptions(info.hold_time_list));
    EXPECT_EQ(4u, info.schedule.size());
    EXPECT_EQ(QStringLiteral("Motion on {ch}"), info.email.title);
    EXPECT_EQ(3u, info.email.receivers.size());
    // ASSERT rather than EXPECT, because the lines below call `at(0)`, which needs the entry to
    // exist.
    ASSERT_EQ(2u, info.ptz_trigger.size());
    EXPECT_EQ(3, info.ptz_trigger.at(0).number);
    EXPECT_EQ(3u, info.ptz_trigger.at(0).types.size());

    _MOTION_ALARM_INFO_ second;
    ASSERT_TRUE(doc->GetMotionAlarmInfoByChNum(1, second));
    // All 64 bits set, 18446744073709551615. A signed or 32-bit field could not hold this value,
    // so `record_mask` has to stay an unsigned 64-bit number.
    EXPECT_EQ(~quint64(0), second.record_mask);
    EXPECT_FALSE(second.singlesel);
    EXPECT_EQ((Options{{5, QStringLiteral("5")}}), ToOptions(second.hold_time_list)); // only `max`
    EXPECT_TRUE(second.schedule.empty());
    EXPECT_FALSE(second.email.enable);
    EXPECT_FALSE(second.email.has_detail);
    WEEK_SCHEDULE_MAP schedule;
    // The channel read above succeeded and merely left its schedule empty. The schedule's own
    // getter instead reports the same gap by returning false, so callers must check its result.
    EXPECT_FALSE(doc->GetMonitonAlarmSchduleInfo(1, schedule));
    EXPECT_TRUE(doc->GetMonitonAlarmSchduleInfo(0, schedule));
    EXPECT_EQ(4u, schedule.size());

    EXPECT_FALSE(doc->GetMotionAlarmInfoByChNum(4, second));

    // A channel without `motion_alarm` reads as "not offered".
    _MOTION_ALARM_INFO_ absent;
    // The getter still returns true here. A true result therefore does not prove that the settings
    // were present: callers have to compare the text fields with `kMarker`, because false, 0 and
    // an empty list also occur as real values.
    ASSERT_TRUE(LoadFixture(QStringLiteral("queryNodeEncodeInfo.xml"))->GetMotionAlarmInfoByChNum(0, absent));
    EXPECT_EQ(kMarker, absent.buzzer);
    EXPECT_EQ(kMarker, absent.hold_time);
    EXPECT_FALSE(absent.switch_on);
    EXPECT_EQ(0u, absent.record_mask);
    EXPECT_TRUE(absent.hold_time_list.empty());
}

// Edits channel 1 through a record that was read first, so fields the test leaves alone go back
// with the values they came with. Results are checked on a reparsed document, which shows what
// ended up in the XML and not just in memory.
TEST(AlarmFamiliesTest, MotionAlarmWritten)
{
    auto doc = LoadFixture(QStringLiteral("queryMotion.xml"));
    _MOTION_ALARM_INFO_ info;
    doc->GetMotionAlarmInfoByChNum(1, info);
    info.switch_on = true;
    info.buzzer = QStringLiteral("off");
    // The largest unsigned 64-bit value, 2^64 - 1. The field is text, so it must come back digit
    // for digit.
    info.alarmout_mask = QStringLiteral("18446744073709551615");
    info.big_view_mask = QStringLiteral("4");
    info.singlesel = true; // not written
    info.hold_time = QStringLiteral("20");
    info.email.enable = true;
    info.schedule[QStringLiteral("sun")] = {{QStringLiteral("a"), QStringLiteral("b")}}; // not written here
    doc->SetMotionAlarmInfoByChNum(1, info);

    auto fresh = Reparse(*doc);
    _MOTION_ALARM_INFO_ read;
    ASSERT_TRUE(fresh->GetMotionAlarmInfoByChNum(1, read));
    EXPECT_TRUE(read.switch_on);
    EXPECT_EQ(QStringLiteral("off"), read.buzzer);
    EXPECT_EQ(info.alarmout_mask, read.alarmout_mask);
    // `record_mask` was not changed after reading, so this checks the number-to-text direction.
    // All bits set must be written as unsigned decimal; a signed conversion would give -1.
    EXPECT_EQ(QStringLiteral("18446744073709551615"), Text(*fresh, Family(*fresh, 1, "motion_alarm"), "record_mask"));
    EXPECT_EQ(QStringLiteral("4"), read.big_view_mask);
    EXPECT_FALSE(read.singlesel);
    EXPECT_EQ(QStringLiteral("20"), read.hold_time);
    EXPECT_TRUE(read.email.enable);
    EXPECT_TRUE(read.schedule.empty());

    // The schedule has its own pair; the motion grid children stay as they were.
    WEEK_SCHEDULE_MAP week{{QStringLiteral("fri"), {{QStringLiteral("01:00:00"), QStringLiteral("02:00:00")}}}};
    doc->SetMonitonAlarmSchduleInfo(0, week);
    doc->SetMonitonAlarmSchduleInfo(1, week); // no `schedule`: unchanged
    auto again = Reparse(*doc);
    WEEK_SCHEDULE_MAP readWeek;
    ASSERT_TRUE(again->GetMonitonAlarmSchduleInfo(0, readWeek));
    // The fixture has four days for this channel and the new map has one. A size of 1 shows that
    // writing replaces the whole week and does not merge days into it.
    ASSERT_EQ(1u, readWeek.size());
    EXPECT_EQ(QStringLiteral("02:00:00"), readWeek[QStringLiteral("fri")].front().end_time);
    EXPECT_FALSE(again->GetMonitonAlarmSchduleInfo(1, readWeek));
    _MOTION_DETECTION_INFO_ grid;
    EXPECT_TRUE(again->GetMotionDetectionInfoByChNum(0, grid));
    EXPECT_EQ(36u, grid.area.size());
}

// Writing to a channel number that is not in the document adds a channel cloned from the one
// `m_nCurChannel` selects. The record passed in is not applied to the clone.
TEST(AlarmFamiliesTest, MotionAlarmForAChannelTheReplyLacksCopiesTheCurrentChannel)
{
    auto doc = LoadFixture(QStringLiteral("queryMotion.xml"));
    // Has to be set before the setter runs, since it picks the channel that is cloned.
    doc->m_nCurChannel = 0;
    _MOTION_ALARM_INFO_ info;
    doc->GetMotionAlarmInfoByChNum(0, info);
    // The fixture has "off" here. Changing channel 0 first makes the source recognisable: "on" in
    // the copy can only come from the document's current state, and "never written" would mean the
    // record had been used.
    info.buzzer = QStringLiteral("on");
    doc->SetMotionAlarmInfoByChNum(0, info);
    info.buzzer = QStringLiteral("never written");
    doc->SetMotionAlarmInfoByChNum(6, info);

    auto fresh = Reparse(*doc);
    // The clone must get its own number. If it kept the source's index, a lookup of channel 6
    // would not find it.
    EXPECT_EQ(QStringLiteral("6"), fresh->GetAttrValueByAttrName(
                                       fresh->GetChannelNode(6, QStringLiteral("channels"), QStringLiteral("channel")),
                                       QStringLiteral("index")));
    _MOTION_ALARM_INFO_ copy;
    ASSERT_TRUE(fresh->GetMotionAlarmInfoByChNum(6, copy));
    EXPECT_EQ(QStringLiteral("on"), copy.buzzer);
    // The schedule and the motion grid are not written by the motion alarm setter, so finding both
    // on channel 6 shows that the whole channel element was cloned.
    EXPECT_EQ(4u, copy.schedule.size());
    _MOTION_DETECTION_INFO_ grid;
    EXPECT_TRUE(fresh->GetMotionDetectionInfoByChNum(6, grid));
}

TEST(AlarmFamiliesTest, VideoLossReadAndWritten)
{
    auto doc = LoadFixture(QStringLiteral("queryVideoLossTrigger.xml"));
    _VIDEO_LOSS_INFO_ first;
    ASSERT_TRUE(doc->GetVideoLossInfoByChNum(0, first));
    EXPECT_EQ(QStringLiteral("on"), first.switch_text);
    EXPECT_EQ(QStringLiteral("on"), first.buzzer);
    // This is 2^32, one more than 32 bits can hold, so it would be lost if the mask passed through
    // a 32-bit integer.
    EXPECT_EQ(QStringLiteral("4294967296"), first.alarmout_mask);
    EXPECT_EQ(QStringLiteral("8"), first.big_view_mask);
    EXPECT_TRUE(first.singlesel);
    EXPECT_TRUE(first.email_enable);
    EXPECT_EQ(QStringLiteral("off"), first.sms);
    EXPECT_EQ(QStringLiteral("on"), first.pop_msg_switch);
    ASSERT_EQ(1u, first.ptz_trigger.size());
    // The container has one entry, yet it is reached with 1. Entries are looked up by key and not
    // by position.
    EXPECT_EQ(2, first.ptz_trigger.at(1).sel);

    _VIDEO_LOSS_INFO_ second;
    ASSERT_TRUE(doc->GetVideoLossInfoByChNum(1, second));
    EXPECT_EQ(kMarker, second.switch_text);
    EXPECT_EQ(kMarker, second.sms);
    EXPECT_FALSE(second.email_enable);
    EXPECT_FALSE(doc->GetVideoLossInfoByChNum(2, second));

    // Channel 1's settings copied onto channel 0: what channel 1 lacks keeps channel 0's value
    // (bug: the marker text was written into channel 0's `switch` and `sms`).
    second.email_enable = false;
    doc->SetVideoLossInfoByChNum(0, second);
    auto fresh = Reparse(*doc);
    _VIDEO_LOSS_INFO_ read;
    ASSERT_TRUE(fresh->GetVideoLossInfoByChNum(0, read));
    EXPECT_EQ(QStringLiteral("on"), read.switch_text);
    EXPECT_EQ(QStringLiteral("off"), read.sms);
    // From here on, values that channel 1 does have replace those of channel 0: the buzzer goes
    // from "on" to "off" and the output mask from 4294967296 to 0.
    EXPECT_EQ(QStringLiteral("off"), read.buzzer);
    EXPECT_EQ(QStringLiteral("0"), read.alarmout_mask);
    EXPECT_EQ(QStringLiteral("0"), read.big_view_mask);
    EXPECT_TRUE(read.singlesel); // not written
    EXPECT_FALSE(read.email_enable);
    EXPECT_EQ(QStringLiteral("off"), read.pop_msg_switch);
    // Trigger entries behave differently from the text fields. A missing text keeps the old value,
    // but an entry missing from the record is overwritten with defaults, so `sel` goes from 2 to
    // -1.
    EXPECT_EQ(-1, read.ptz_trigger.at(1).sel); // not in the record: default
    EXPECT_EQ(0, read.ptz_trigger.at(1).number);
    // Searches the whole serialised document, so the marker text is caught in any element,
    // including ones the record does not cover.
    EXPECT_FALSE(fresh->GetXml().contains(QLatin1String(CXmlParse::NODE_NOT_EXIST)));
}

TEST(AlarmFamiliesTest, VideoLossForAChannelTheReplyLacks)
{
    auto doc = LoadFixture(QStringLiteral("queryVideoLossTrigger.xml"));
    doc->m_nCurChannel = 1;
    _VIDEO_LOSS_INFO_ info;
    // The record comes from channel 0, whose switch is "on", while the current channel is 1, which
    // has no switch. The two sources differ on purpose, so the copy shows which one was used.
    doc->GetVideoLossInfoByChNum(0, info);
    doc->SetVideoLossInfoByChNum(3, info);
    auto fresh = Reparse(*doc);
    _VIDEO_LOSS_INFO_ copy;
    ASSERT_TRUE(fresh->GetVideoLossInfoByChNum(3, copy));
    EXPECT_EQ(kMarker, copy.switch_text); // channel 1's element, not the record
    EXPECT_EQ(QStringLiteral("off"), copy.buzzer);
}

TEST(AlarmFamiliesTest, RecordSettingsRead)
{
    auto doc = LoadFixture(QStringLiteral("queryRecordScheduleList.xml"));
    _RECORD_INFO_ info;
    ASSERT_TRUE(doc->GetRecordInfoByChNum(0, info));
    EXPECT_EQ(QStringLiteral("on"), info.switch_text);
    EXPECT_EQ(QStringLiteral("off"), info.audio);
    EXPECT_EQ(5, info.pre_time); // the choice need not be offered
    EXPECT_EQ(Range(0, 3), ToOptions(info.pre_time_list));
    // The current choice and the offered choices are read independently: the choice is missing
    // here, yet the list below is still filled.
    EXPECT_EQ(kMarker, info.post_time);
    EXPECT_EQ((Options{{10, QStringLiteral("10")}, {30, QStringLiteral("30")}, {60, QStringLiteral("60")}}),
              ToOptions(info.post_time_list));
    EXPECT_EQ(QStringLiteral("7"), info.save_time);
    Options keep = Range(1, 4);
    keep.emplace_back(30, QStringLiteral("30"));
    EXPECT_EQ(keep, ToOptions(info.save_time_list));
    EXPECT_FALSE(doc->GetRecordInfoByChNum(5, info));

    WEEK_SCHEDULE_MAP schedule;
    ASSERT_TRUE(doc->GetRecordSchduleInfo(0, schedule));
    EXPECT_EQ(2u, schedule.size());
    EXPECT_FALSE(doc->GetRecordSchduleInfo(1, schedule));
}

// One record from channel 0 is written to both channels. It has no post-record choice, so the
// marker in `post_time` must leave each channel as it was: channel 0 still without a choice,
// channel 1 still with "30".
TEST(AlarmFamiliesTest, RecordSettingsWritten)
{
    auto doc = LoadFixture(QStringLiteral("queryRecordScheduleList.xml"));
    _RECORD_INFO_ info;
    doc->GetRecordInfoByChNum(0, info);
    info.switch_text = QStringLiteral("off");
    info.audio = QStringLiteral("on");
    info.pre_time = 2;
    info.save_time = QStringLiteral("30");
    doc->SetRecordInfoByChNum(0, info);
    // Copied onto channel 1: its post-record choice is kept (the record holds the marker).
    doc->SetRecordInfoByChNum(1, info);
    WEEK_SCHEDULE_MAP week{{QStringLiteral("mon"), {{QStringLiteral("00:00:00"), QStringLiteral("23:59:59")}}}};
    doc->SetRecordSchduleInfo(0, week);

    auto fresh = Reparse(*doc);
    _RECORD_INFO_ first;
    ASSERT_TRUE(fresh->GetRecordInfoByChNum(0, first));
    EXPECT_EQ(QStringLiteral("off"), first.switch_text);
    EXPECT_EQ(QStringLiteral("on"), first.audio);
    EXPECT_EQ(2, first.pre_time);
    EXPECT_EQ(QStringLiteral("30"), first.save_time);
    EXPECT_EQ(kMarker, first.post_time); // no `sel` created
    _RECORD_INFO_ second;
    ASSERT_TRUE(fresh->GetRecordInfoByChNum(1, second));
    EXPECT_EQ(QStringLiteral("30"), second.post_time);
    EXPECT_EQ(2, second.pre_time);
    WEEK_SCHEDULE_MAP readWeek;
    ASSERT_TRUE(fresh->GetRecordSchduleInfo(0, readWeek));
    EXPECT_EQ(1u, readWeek.size());
    EXPECT_EQ(1u, readWeek.count(QStringLiteral("mon")));
}

TEST(AlarmFamiliesTest, RecordSettingsForAChannelTheReplyLacks)
{
    auto doc = LoadFixture(QStringLiteral("queryRecordScheduleList.xml"));
    doc->m_nCurChannel = 0;
    _RECORD_INFO_ info;
    // The rest of the record keeps its defaults. That does no harm, because the new channel is
    // cloned from channel 0 and the record is ignored.
    info.switch_text = QStringLiteral("never written");
    doc->SetRecordInfoByChNum(2, info);
    auto fresh = Reparse(*doc);
    _RECORD_INFO_ copy;
    ASSERT_TRUE(fresh->GetRecordInfoByChNum(2, copy));
    EXPECT_EQ(QStringLiteral("on"), copy.switch_text);
    WEEK_SCHEDULE_MAP schedule;
    EXPECT_TRUE(fresh->GetRecordSchduleInfo(2, schedule)); // schedule included
    EXPECT_EQ(2u, schedule.size());
}

TEST(AlarmFamiliesTest, SensorRead)
{
    auto doc = LoadFixture(QStringLiteral("sensors.xml"));
    _SENSOR_INFO_ info;
    ASSERT_TRUE(doc->GetSensorInfoBySensorNum(0, info));
    EXPECT_EQ(0, info.index);
    EXPECT_EQ(QStringLiteral("Sensor T\u00fcr"), info.name);
    EXPECT_EQ(32, info.name_max_len);
    EXPECT_TRUE(info.switch_on);
    EXPECT_EQ(QStringLiteral("off"), info.buzzer);
    EXPECT_EQ(QStringLiteral("on"), info.sms);
    EXPECT_EQ(1, info.type);
    EXPECT_EQ((Options{{0, QStringLiteral("NO")}, {1, QStringLiteral("NC")}}), ToOptions(info.types));
    EXPECT_EQ(QStringLiteral("20"), info.hold_time);
    Options hold = Range(5, 7);
    hold.emplace_back(20, QStringLiteral("20"));
    EXPECT_EQ(hold, ToOptions(info.hold_time_list));
    EXPECT_EQ(QStringLiteral("1"), info.alarmout_mask);
    // The 1 is widened before the shift. Shifting a plain int by 31 would reach its sign bit and
    // could turn the expected 2147483648 into a negative number.
    EXPECT_EQ(quint64(1) << 31, info.record_mask);
    EXPECT_TRUE(info.singlesel);
    EXPECT_EQ(QStringLiteral("4"), info.big_view_mask);
    EXPECT_EQ(1u, info.schedule.count(QStringLiteral("tue")));
    EXPECT_FALSE(info.email.enable);
    EXPECT_EQ(QStringLiteral("T\u00fcr 2"), info.email.title);
    EXPECT_EQ(kMarker, info.email.context);
    // The receiver list and `email_list` are separate: a receiver with id 7 is listed below
    // although no id is selected.
    EXPECT_TRUE(info.email.email_list.empty());
    ASSERT_EQ(1u, info.email.receivers.size());
    EXPECT_EQ(7, info.email.receivers.front().id);
    EXPECT_EQ(2, info.ptz_trigger.at(0).number);

    _SENSOR_INFO_ second;
    ASSERT_TRUE(doc->GetSensorInfoBySensorNum(1, second));
    EXPECT_EQ(kMarker, second.name);
    EXPECT_EQ(0, second.name_max_len);
    // Text that cannot be converted gives 0, the same as a mask with no bits set, and the read
    // still succeeds.
    EXPECT_EQ(0u, second.record_mask); // "not a number"
    EXPECT_EQ(3u, second.types.size());
    EXPECT_FALSE(doc->GetSensorInfoBySensorNum(2, second));
}

TEST(AlarmFamiliesTest, SensorWritten)
{
    auto doc = LoadFixture(QStringLiteral("sensors.xml"));
    _SENSOR_INFO_ info;
    doc->GetSensorInfoBySensorNum(0, info);
    info.switch_on = false;
    info.sms = QStringLiteral("off");
    info.type = 0;
    info.hold_time = QStringLiteral("6");
    // Adds bit 0 to the bit 31 already set: 2147483648 + 1 = 2147483649, the text expected after
    // the write.
    info.record_mask |= 1;
    info.name = QStringLiteral("renamed"); // names are not written by this family
    info.email.enable = true;
    // Refers to the receiver by its id, 7, not by its place in the list.
    info.email.email_list = {7};
    info.ptz_trigger[0].sel = 0;
    doc->SetSensorInfoBySensorNum(0, info);
    // Taken after the valid write, so the comparison covers only the next call. Unlike the channel
    // setters, this one does not clone an element for an unknown number.
    const QString before = doc->GetXml();
    doc->SetSensorInfoBySensorNum(2, info); // no such input: nothing changes
    EXPECT_EQ(before, doc->GetXml());

    auto fresh = Reparse(*doc);
    _SENSOR_INFO_ read;
    ASSERT_TRUE(fresh->GetSensorInfoBySensorNum(0, read));
    EXPECT_FALSE(read.switch_on);
    EXPECT_EQ(QStringLiteral("off"), read.sms);
    EXPECT_EQ(0, read.type);
    EXPECT_EQ(QStringLiteral("6"), read.hold_time);
    EXPECT_EQ(QStringLiteral("2147483649"),
              fresh->GetNodeText(fresh->GetChannelNode(0, QStringLiteral("sensors"), QStringLiteral("sensor"))
                                     .firstChildElement(QStringLiteral("record_mask"))));
    EXPECT_EQ(QStringLiteral("Sensor T\u00fcr"), read.name);
    EXPECT_TRUE(read.email.enable);
    EXPECT_EQ(std::list<int>{7}, read.email.email_list);
    EXPECT_EQ(0, read.ptz_trigger.at(0).sel);
}
