// Vehicle recorder: speed, acceleration and temperature alarms. Their flags use fixed texts:
// `switch` and `buzzer` "on"/"off", `email` and `sms` "yes"/"no".
#include "CXmlParse.h"

namespace XML_DEVICE_INFO
{

namespace
{

// One row ties a key of _CAR_SPEED_INFO_::alarms to the alarm's element and to the child that
// holds its number. Getter and setter both loop over these rows, which keeps reading and writing
// in step.
struct SpeedKind {
    int key;
    const char* name;
    const char* limit; // element holding the speed or the overtime minutes
};
// Key 0 takes its value from `speed` inside `highspeed_alarm`, key 1 from `overtime_minute` inside
// `lowspeed_alarm`. The keys are what callers look up in the record, so they must not be
// renumbered.
const SpeedKind kSpeedKinds[2] = {{0, "highspeed_alarm", "speed"}, {1, "lowspeed_alarm", "overtime_minute"}};
// The subscript is also the slot in _CAR_ACCE_INFO_::axes; reordering the names would file an axis
// under the wrong slot.
const char* const kAxes[3] = {"x", "y", "z"};

// An absent child gives a null element, and looking up a child of a null element gives null again,
// so lookups can be chained without a test at each step.
QDomElement Child(const QDomElement& parent, const char* name)
{
    return parent.firstChildElement(QString::fromLatin1(name));
}

// Flags, outputs and hold time that every vehicle alarm has.
template <class Item>
void ReadAlarmFlags(const CXmlParse& doc, const QDomElement& alarm, Item& item)
{
    // The comparisons are exact: "ON" or "1" reads as off. Being a template, this serves any
    // record that has fields with these names.
    item.switch_on = doc.GetNodeText(Child(alarm, "switch")) == QLatin1String("on");
    item.buzzer_on = doc.GetNodeText(Child(alarm, "buzzer")) == QLatin1String("on");
    item.email_on = doc.GetNodeText(Child(alarm, "email")) == QLatin1String("yes");
    item.sms_on = doc.GetNodeText(Child(alarm, "sms")) == QLatin1String("yes");
    // The mask stays text and is written back as it was read, without being turned into a number.
    item.alarmout_mask = doc.GetNodeText(Child(alarm, "alarmout_mask"));
    // The chosen hold time is an attribute, not the element's text. An empty or non-numeric `sel`
    // gives 0.
    item.hold_time = doc.GetAttrValueByAttrName(Child(alarm, "hold_time_sec"), QStringLiteral("sel")).toInt();
}

// Counterpart of ReadAlarmFlags for the same six fields; a field added to one needs adding to the
// other.
template <class Item>
void WriteAlarmFlags(CXmlParse& doc, const QDomElement& alarm, const Item& item)
{
    // The two word pairs must not be mixed: ReadAlarmFlags compares `switch` with "on", so a "yes"
    // written there would read back as off.
    const auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    const auto yesNo = [](bool yes) { return yes ? QStringLiteral("yes") : QStringLiteral("no"); };
    doc.SetNodeText(Child(alarm, "switch"), onOff(item.switch_on));
    doc.SetNodeText(Child(alarm, "buzzer"), onOff(item.buzzer_on));
    doc.SetNodeText(Child(alarm, "email"), yesNo(item.email_on));
    doc.SetNodeText(Child(alarm, "sms"), yesNo(item.sms_on));
    doc.SetNodeText(Child(alarm, "alarmout_mask"), item.alarmout_mask);
    // Only the selection changes; the choices listed below `hold_time_sec` are not touched by this
    // line.
    doc.SetAttrByNode(Child(alarm, "hold_time_sec"), QStringLiteral("sel"), QString::number(item.hold_time));
}

// Recording and big-view channels and the PTZ linkage of the speed and acceleration alarms.
template <class Item>
void ReadRecordTargets(const CXmlParse& doc, const QDomElement& alarm, Item& item)
{
    // The text is parsed as a decimal 64-bit number: "5" gives a mask with bits 0 and 2 set. Text
    // that is not a number, or does not fit, gives 0.
    item.record_mask = doc.GetNodeText(Child(alarm, "record_mask")).toULongLong();
    // This one element supplies two fields, the mask as its text and the single-selection flag as
    // its attribute.
    const QDomElement bigView = Child(alarm, "big_view_mask");
    item.big_view_mask = doc.GetNodeText(bigView);
    item.singlesel = doc.GetAttrValueByAttrName(bigView, QStringLiteral("singlesel")) == QLatin1String("yes");
    doc.GetPTZTriggerInfo(Child(alarm, "ptz_trigger"), item.ptz_trigger);
}

// Writes the two masks only. The PTZ linkage that ReadRecordTargets also reads is left to the
// callers, since SetPTZTriggerInfo may add defaults to the map it gets and the item is const here.
// The singlesel flag is not written back.
template <class Item>
void WriteRecordTargets(CXmlParse& doc, const QDomElement& alarm, const Item& item)
{
    doc.SetNodeText(Child(alarm, "record_mask"), QString::number(item.record_mask));
    doc.SetNodeText(Child(alarm, "big_view_mask"), item.big_view_mask);
}

// Hold-time choices: the alarm element's own min..max range, then what `hold_time_sec` lists.
void ReadHoldTimes(const CXmlParse& doc, const QDomElement& alarm, ID_VALUE_LIST& list)
{
    // Neither this function nor its callers' loops empty the list: GetCarTempAlarmInfo clears it
    // beforehand, and GetCarSpeedAlarmInfo passes the list of a newly made item.
    doc.InitialTimeListByMinMax(doc.GetAttrValueByAttrName(alarm, QStringLiteral("min")),
                                doc.GetAttrValueByAttrName(alarm, QStringLiteral("max")), list);
    doc.GetChildNodeIDValues(Child(alarm, "hold_time_sec"), list);
}

} // namespace

// Builds a new item for each alarm the document contains and files it under the row's key. An
// absent alarm gets no entry, so callers must expect a key to be missing even when the result is
// true; true only says that `speed_alarm` exists.
bool CXmlParse::GetCarSpeedAlarmInfo(_CAR_SPEED_INFO_& info) const
{
    const QDomElement speed = GetDOMElementPtr(QStringLiteral("speed_alarm"));
    if (speed.isNull())
        return false;
    info.source_sel = ReadChoice(Child(speed, "source"), info.source_list);
    info.unit_sel = ReadChoice(Child(speed, "unit"), info.unit_list);
    for (const SpeedKind& kind : kSpeedKinds) {
        const QDomElement alarm = Child(speed, kind.name);
        if (alarm.isNull())
            continue;
        _CAR_SPEED_TYPE_ITEM_ item;
        item.name = QString::fromLatin1(kind.name);
        ReadAlarmFlags(*this, alarm, item);
        ReadRecordTargets(*this, alarm, item);
        ReadHoldTimes(*this, alarm, item.hold_time_list);
        // The call returns the current value and also delivers its permitted range in item.min and
        // item.max.
        item.value = ReadBoundedNumber(alarm, QString::fromLatin1(kind.limit), item.min, item.max);
        // When a record is reused, the selections above are refreshed but old alarms are kept;
        // pass an empty map to get current values.
        info.alarms.insert(std::make_pair(kind.key, item)); // an entry already there stays
    }
    return true;
}

// The record is not const because looking up a missing key in `alarms` inserts it. Choice lists
// and the min and max of an alarm are not written.
void CXmlParse::SetCarSpeedAlarmInfo(_CAR_SPEED_INFO_& info)
{
    const QDomElement speed = GetDOMElementPtr(QStringLiteral("speed_alarm"));
    if (speed.isNull())
        return;
    SetChildAttr(speed, QStringLiteral("source"), QStringLiteral("sel"), QString::number(info.source_sel));
    SetChildAttr(speed, QStringLiteral("unit"), QStringLiteral("sel"), QString::number(info.unit_sel));
    for (const SpeedKind& kind : kSpeedKinds) {
        const QDomElement alarm = Child(speed, kind.name);
        // This test comes before the map lookup, so an alarm the document lacks does not add an
        // entry to the record.
        if (alarm.isNull())
            continue;
        // An alarm the record lacks is written from a default item, which the record keeps.
        const _CAR_SPEED_TYPE_ITEM_& item = info.alarms[kind.key];
        WriteAlarmFlags(*this, alarm, item);
        WriteRecordTargets(*this, alarm, item);
        // The value has to be non-negative, since the conversion to unsigned would turn -1 into
        // 4294967295.
        SetChildText(alarm, QString::fromLatin1(kind.limit), QString::number(static_cast<quint32>(item.value)));
        PTZ_TRIGGER_MAP triggers = item.ptz_trigger; // defaults it adds stay out of the record
        SetPTZTriggerInfo(Child(alarm, "ptz_trigger"), triggers);
    }
}

// Fills the fixed axis slots in place. An axis missing from the document leaves its slot as the
// caller passed it, so in a new record its name stays empty and its index 0.
bool CXmlParse::GetCarAcceAlarmInfo(_CAR_ACCE_INFO_& info) const
{
    const QDomElement acce = GetDOMElementPtr(QStringLiteral("acce_alarm"));
    if (acce.isNull())
        return false;
    info.vertical_direction_sel = ReadChoice(Child(acce, "vertical_direction"), info.vertical_direction_list);
    for (int position = 0; position < 3; ++position) {
        const QDomElement axis = Child(acce, kAxes[position]);
        if (axis.isNull())
            continue;
        _CAR_ACCE_AXIS_ITEM_& item = info.axes[position];
        item.index = position;
        item.name = QString::fromLatin1(kAxes[position]);
        ReadAlarmFlags(*this, axis, item);
        ReadRecordTargets(*this, axis, item);
        // An axis offers only the listed hold times; no min..max range is read for it, unlike the
        // alarms that go through ReadHoldTimes.
        GetChildNodeIDValues(Child(axis, "hold_time_sec"), item.hold_time_list);
        item.detect_level_sel = ReadChoice(Child(axis, "detect_level"), item.detect_level_list);
    }
    return true;
}

// Writes the vertical direction and then each axis the document has, taking slot 0 for `x`, 1 for
// `y` and 2 for `z`.
void CXmlParse::SetCarAcceAlarmInfo(_CAR_ACCE_INFO_& info)
{
    const QDomElement acce = GetDOMElementPtr(QStringLiteral("acce_alarm"));
    if (acce.isNull())
        return;
    SetChildAttr(acce, QStringLiteral("vertical_direction"), QStringLiteral("sel"),
                 QString::number(info.vertical_direction_sel));
    for (int position = 0; position < 3; ++position) {
        const QDomElement axis = Child(acce, kAxes[position]);
        if (axis.isNull())
            continue;
        _CAR_ACCE_AXIS_ITEM_& item = info.axes[position];
        WriteAlarmFlags(*this, axis, item);
        SetChildAttr(axis, QStringLiteral("detect_level"), QStringLiteral("sel"), QString::number(item.detect_level_sel));
        WriteRecordTargets(*this, axis, item);
        // The record's own map is passed, so defaults added during the call remain in it, whereas
        // the speed setter passes a copy.
        SetPTZTriggerInfo(Child(axis, "ptz_trigger"), item.ptz_trigger);
    }
}

// Reads the units with their threshold ranges, then the high and low alarms. An alarm missing from
// the document keeps its previous fields, apart from its emptied hold-time list.
bool CXmlParse::GetCarTempAlarmInfo(_CAR_TEMP_INFO_& info) const
{
    const QDomElement temperature = GetDOMElementPtr(QStringLiteral("temperature_alarm"));
    if (temperature.isNull())
        return false;
    // The lists are emptied because units are appended below, so a second read into the same
    // record would otherwise double them. This happens after the section is found, so a failed
    // call leaves the record unchanged.
    info.unit_list.clear();
    info.high.hold_time_list.clear();
    info.low.hold_time_list.clear();

    // The units are read by hand, as each option carries four range attributes beside its id and
    // name. An option with l_min="-20" and l_max="10" gives a low threshold range of -20 to 10.
    const QDomElement units = Child(temperature, "unit");
    info.unit_sel = ToInt(GetAttrValueByAttrName(units, QStringLiteral("sel")));
    for (QDomElement element = units.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        _TEMP_UNIT_INFO_ unit;
        unit.id = ToInt(GetAttrValueByAttrName(element, QStringLiteral("id")));
        unit.l_min = ToInt(GetAttrValueByAttrName(element, QStringLiteral("l_min")));
        unit.l_max = ToInt(GetAttrValueByAttrName(element, QStringLiteral("l_max")));
        unit.h_min = ToInt(GetAttrValueByAttrName(element, QStringLiteral("h_min")));
        unit.h_max = ToInt(GetAttrValueByAttrName(element, QStringLiteral("h_max")));
        unit.name = GetNodeText(element);
        info.unit_list.push_back(unit);
    }

    // Each pair joins an element name to the part of the record it fills, so one loop body serves
    // both alarms; the pointers lead into the caller's record.
    const std::pair<const char*, _CAR_TEMP_ALARM_ITEM_*> alarms[2] = {{"hightemp_alarm", &info.high},
                                                                       {"lowtemp_alarm", &info.low}};
    for (const auto& entry : alarms) {
        const QDomElement alarm = Child(temperature, entry.first);
        if (alarm.isNull())
            continue;
        ReadAlarmFlags(*this, alarm, *entry.second);
        // The threshold remains text and is not checked against the range of the selected unit.
        entry.second->temperature = ChildText(alarm, QStringLiteral("temperature"));
        ReadHoldTimes(*this, alarm, entry.second->hold_time_list);
    }
    return true;
}

// The record can be const here because both alarms are plain members and nothing is inserted. The
// unit list, the threshold ranges and the hold-time choices are not written.
void CXmlParse::SetCarTempAlarmInfo(const _CAR_TEMP_INFO_& info)
{
    const QDomElement temperature = GetDOMElementPtr(QStringLiteral("temperature_alarm"));
    if (temperature.isNull())
        return;
    SetChildAttr(temperature, QStringLiteral("unit"), QStringLiteral("sel"), QString::number(info.unit_sel));
    const std::pair<const char*, const _CAR_TEMP_ALARM_ITEM_*> alarms[2] = {{"hightemp_alarm", &info.high},
                                                                             {"lowtemp_alarm", &info.low}};
    for (const auto& entry : alarms) {
        const QDomElement alarm = Child(temperature, entry.first);
        if (alarm.isNull())
            continue;
        WriteAlarmFlags(*this, alarm, *entry.second);
        SetChildText(alarm, QStringLiteral("temperature"), entry.second->temperature);
    }
}

} // namespace XML_DEVICE_INFO
