// Exception alarms, the disk-space threshold, alarm outputs, alarm input schedules, the
// buzzer and the disks of a device.
#include "CXmlParse.h"

#include <QtXml/QDomNodeList>

namespace XML_DEVICE_INFO
{

// The item is the tag name of the exception's element. Its linkage sits in attributes of that
// element, unlike the alarm families that keep theirs in child elements. A missing element gives
// false and leaves info untouched.
bool CXmlParse::GetAbnormalItemInfo(const QString& item, _OTHER_ALARM_INFO_& info) const
{
    const QDomElement element = GetDOMElementPtr(item);
    if (element.isNull())
        return false;
    info.buzzer = GetAttrValueByAttrName(element, QStringLiteral("buzzer"));
    info.alarmout_mask = GetAttrValueByAttrName(element, QStringLiteral("alarmout_mask"));
    info.email = GetAttrValueByAttrName(element, QStringLiteral("email"));
    return true;
}

// Writes the same three attributes that GetAbnormalItemInfo reads. They are kept as text in both
// directions, so a value the user did not edit goes back unchanged.
void CXmlParse::SetAbnormalItemInfo(const QString& item, const _OTHER_ALARM_INFO_& info)
{
    const QDomElement element = GetDOMElementPtr(item);
    SetAttrByNode(element, QStringLiteral("buzzer"), info.buzzer);
    SetAttrByNode(element, QStringLiteral("alarmout_mask"), info.alarmout_mask);
    SetAttrByNode(element, QStringLiteral("email"), info.email);
}

// Fills the list of thresholds and returns the chosen one, or NODE_NOT_EXIST when the device has
// no such setting. GetFreeSizeSel below reads the choice alone.
QString CXmlParse::GetFreeSizeInfo(ID_VALUE_LIST& list) const
{
    return ReadRootChoice(QStringLiteral("disk_alarm_size"), list);
}

QString CXmlParse::GetFreeSizeSel() const
{
    return GetAttrValueByAttrName(GetDOMElementPtr(QStringLiteral("disk_alarm_size")), QStringLiteral("sel"));
}

void CXmlParse::SetFreeSizeSel(int sel)
{
    SetAttrByNode(GetDOMElementPtr(QStringLiteral("disk_alarm_size")), QStringLiteral("sel"), QString::number(sel));
}

// A false result therefore comes with char_encode, name_max_len and count already set, while the
// name and the hold time keep what the caller passed in.
bool CXmlParse::GetAlarmOutInfo(int index, _ALARM_OUT_INFO_& info) const
{
    // The group's limits are reported also for an output the reply lacks.
    const QDomElement outputs = GetDOMElementPtr(QStringLiteral("alarmouts"));
    info.char_encode = GetAttrValueByAttrName(outputs, QStringLiteral("char_encode"));
    info.name_max_len = ToInt(GetAttrValueByAttrName(outputs, QStringLiteral("name_max_len")));
    info.count = ToInt(GetAttrValueByAttrName(outputs, QStringLiteral("count")));

    // The index picks one alarmout within the alarmouts group. The lookup gives a plain node, and
    // toElement turns a missing one into a null element that the test below catches.
    const QDomElement output = GetChannelNode(index, QStringLiteral("alarmouts"), QStringLiteral("alarmout")).toElement();
    if (output.isNull())
        return false;
    info.name = GetNodeTextEx(output.firstChildElement(QStringLiteral("name")));
    const QDomElement holdTime = output.firstChildElement(QStringLiteral("hold_time_list_sec"));
    // The options are read from the hold time element's range and the choice from its sel
    // attribute, so both need the same element.
    ReadRangeList(holdTime, info.hold_time_list);
    info.hold_time_sel = ToInt(GetAttrValueByAttrName(holdTime, QStringLiteral("sel")));
    return true;
}

// Only the name and the chosen hold time go back. The limits, the count and the options belong to
// the device and are not written; an unknown output is skipped.
void CXmlParse::SetAlarmOutInfo(int index, const _ALARM_OUT_INFO_& info)
{
    const QDomElement output = GetChannelNode(index, QStringLiteral("alarmouts"), QStringLiteral("alarmout")).toElement();
    if (output.isNull())
        return;
    SetNodeTextBase64(output.firstChildElement(QStringLiteral("name")), info.name);
    SetChildAttr(output, QStringLiteral("hold_time_list_sec"), QStringLiteral("sel"), QString::number(info.hold_time_sel));
}

// Finds the output's node and leaves the rest to the shared schedule reader. An unknown index
// gives false, because a null node has no schedule child.
bool CXmlParse::GetAlarmOutSchduleInfo(int index, WEEK_SCHEDULE_MAP& schedule) const
{
    return GetSchduleInfo(GetChannelNode(index, QStringLiteral("alarmouts"), QStringLiteral("alarmout")), schedule);
}

// Replaces the output's whole week, so the map must hold all days that are to keep their times,
// not just the edited ones.
void CXmlParse::SetAlarmOutSchduleInfo(int index, const WEEK_SCHEDULE_MAP& schedule)
{
    SetSchduleInfo(GetChannelNode(index, QStringLiteral("alarmouts"), QStringLiteral("alarmout")), schedule);
}

// Same path as for the alarm outputs, with the sensors group in place of alarmouts.
bool CXmlParse::GetSensorSchduleInfo(int index, WEEK_SCHEDULE_MAP& schedule) const
{
    return GetSchduleInfo(GetChannelNode(index, QStringLiteral("sensors"), QStringLiteral("sensor")), schedule);
}

void CXmlParse::SetSensorSchduleInfo(int index, const WEEK_SCHEDULE_MAP& schedule)
{
    SetSchduleInfo(GetChannelNode(index, QStringLiteral("sensors"), QStringLiteral("sensor")), schedule);
}

// This is the buzzer of the device itself, not the buzzer setting inside an alarm's linkage. The
// switch is an attribute kept as text, and the hold time has the same shape as that of an alarm
// output.
bool CXmlParse::GetDevBuzzerInfo(_DEV_BUZZER_INFO_& info) const
{
    const QDomElement buzzer = GetDOMElementPtr(QStringLiteral("buzzer"));
    if (buzzer.isNull())
        return false;
    info.switch_state = GetAttrValueByAttrName(buzzer, QStringLiteral("switch"));
    const QDomElement holdTime = buzzer.firstChildElement(QStringLiteral("hold_time_list_sec"));
    ReadRangeList(holdTime, info.hold_time_list);
    info.hold_time_sel = ToInt(GetAttrValueByAttrName(holdTime, QStringLiteral("sel")));
    return true;
}

// Writes the switch and the chosen hold time; the list of options in info is ignored.
void CXmlParse::SetDevBuzzerInfo(const _DEV_BUZZER_INFO_& info)
{
    const QDomElement buzzer = GetDOMElementPtr(QStringLiteral("buzzer"));
    SetAttrByNode(buzzer, QStringLiteral("switch"), info.switch_state);
    SetChildAttr(buzzer, QStringLiteral("hold_time_list_sec"), QStringLiteral("sel"), QString::number(info.hold_time_sel));
}

// Appends to disks without clearing it, so pass an empty list to avoid double entries on a
// refresh. True means a document is loaded, even when it lists no disk.
bool CXmlParse::GetDiskInfo(std::list<_DISK_INFO_>& disks) const
{
    if (m_ptrDocument.isNull())
        return false;
    // Disks may sit in any container below the root.
    const QDomNodeList found = GetRootEment().elementsByTagName(QStringLiteral("disk_info"));
    // A QDomNodeList follows changes in the tree, so this loop must not add or remove disk_info
    // elements while it runs.
    for (int i = 0; i < found.count(); ++i) {
        const QDomNode disk = found.item(i);
        _DISK_INFO_ info;
        info.type = GetAttrValueByAttrName(disk, QStringLiteral("type"));
        // The sizes stay text as the device sent them; a caller that calculates with them has to
        // convert them first.
        info.totalspace_m = GetAttrValueByAttrName(disk, QStringLiteral("totalspace_m"));
        info.freespace_m = GetAttrValueByAttrName(disk, QStringLiteral("freespace_m"));
        info.status = GetAttrValueByAttrName(disk, QStringLiteral("status"));
        info.property = GetAttrValueByAttrName(disk, QStringLiteral("property"));
        info.ownedby = GetAttrValueByAttrName(disk, QStringLiteral("ownedby"));
        disks.push_back(info);
    }
    return true;
}

} // namespace XML_DEVICE_INFO
