// Motion alarm, video loss and record settings of a channel, and alarm input settings.
#include "CXmlParse.h"
#include "CXmlParse_AlarmLinkage.h"

namespace XML_DEVICE_INFO
{

// False means the document has no such channel, and info is then left as the caller passed it. A
// channel without a motion_alarm element still gives true, because only the channel itself is
// tested.
bool CXmlParse::GetMotionAlarmInfoByChNum(int channel, _MOTION_ALARM_INFO_& info) const
{
    const QDomElement element = ChannelElement(channel);
    if (element.isNull())
        return false;
    ReadAlarmLinkage(*this, element.firstChildElement(QStringLiteral("motion_alarm")), info);
    return true;
}

// Works in two ways: an existing channel has info written into its motion_alarm element, while a
// missing one is appended and filled by copying, with info ignored. With m_nCurChannel at 2 and
// channel 5 missing, the new channel 5 receives whatever channel 2's motion_alarm holds at that
// moment, so edits to channel 2 must be written first if the copy is to carry them.
void CXmlParse::SetMotionAlarmInfoByChNum(int channel, _MOTION_ALARM_INFO_& info)
{
    const QDomElement element = ChannelElement(channel);
    if (element.isNull()) {
        // A channel the reply lacks gets the current channel's settings as they stand.
        CopyFromCurrentChannel(AppendChannel(channel), QStringLiteral("motion_alarm"));
        return;
    }
    WriteAlarmLinkage(*this, element.firstChildElement(QStringLiteral("motion_alarm")), info);
}

// Fills info from the channel's video_loss element; only a missing channel gives false. Qt returns
// a null element when a child is looked up below a null one, so an absent video_loss needs no test
// of its own and its text fields receive the NODE_NOT_EXIST text.
bool CXmlParse::GetVideoLossInfoByChNum(int channel, _VIDEO_LOSS_INFO_& info) const
{
    const QDomElement element = ChannelElement(channel);
    if (element.isNull())
        return false;
    const QDomElement loss = element.firstChildElement(QStringLiteral("video_loss"));
    info.switch_text = GetNodeText(loss.firstChildElement(QStringLiteral("switch")));
    info.buzzer = GetNodeText(loss.firstChildElement(QStringLiteral("buzzer")));
    info.alarmout_mask = GetNodeText(loss.firstChildElement(QStringLiteral("alarmout_mask")));
    const QDomElement bigView = loss.firstChildElement(QStringLiteral("big_view_mask"));
    info.big_view_mask = GetNodeText(bigView);
    info.singlesel = GetAttrValueByAttrName(bigView, QStringLiteral("singlesel")) == QLatin1String("yes");
    // Only the exact text "yes" counts as enabled; "no", "on" and the text returned for a missing
    // attribute all read as false.
    info.email_enable = GetAttrValueByAttrName(loss.firstChildElement(QStringLiteral("email")), QStringLiteral("enable")) == QLatin1String("yes");
    info.sms = GetNodeText(loss.firstChildElement(QStringLiteral("sms")));
    info.pop_msg_switch = GetNodeText(loss.firstChildElement(QStringLiteral("popMsgSwitch")));
    // The result is dropped on purpose of the return rule above: a channel without PTZ triggers
    // still counts as read.
    GetPTZTriggerInfo(loss.firstChildElement(QStringLiteral("ptz_trigger")), info.ptz_trigger);
    return true;
}

// For a missing channel info is not used; the new channel gets the template channel's video_loss,
// or no such element when m_nCurChannel is -1.
void CXmlParse::SetVideoLossInfoByChNum(int channel, _VIDEO_LOSS_INFO_& info)
{
    const QDomElement element = ChannelElement(channel);
    if (element.isNull()) {
        CopyFromCurrentChannel(AppendChannel(channel), QStringLiteral("video_loss"));
        return;
    }
    // QDomElement copies refer to the same underlying node, so writes through this const handle
    // and its children change the document itself.
    const QDomElement loss = element.firstChildElement(QStringLiteral("video_loss"));
    SetNodeText(loss.firstChildElement(QStringLiteral("switch")), info.switch_text);
    SetNodeText(loss.firstChildElement(QStringLiteral("buzzer")), info.buzzer);
    SetNodeText(loss.firstChildElement(QStringLiteral("alarmout_mask")), info.alarmout_mask);
    // Only the mask text is written; the singlesel attribute that the getter reads is not set from
    // info.
    SetNodeText(loss.firstChildElement(QStringLiteral("big_view_mask")), info.big_view_mask);
    SetAttrByNode(loss.firstChildElement(QStringLiteral("email")), QStringLiteral("enable"), YesNo(info.email_enable));
    SetNodeText(loss.firstChildElement(QStringLiteral("sms")), info.sms);
    SetNodeText(loss.firstChildElement(QStringLiteral("popMsgSwitch")), info.pop_msg_switch);
    SetPTZTriggerInfo(loss.firstChildElement(QStringLiteral("ptz_trigger")), info.ptz_trigger);
}

// A missing channel or family reaches GetSchduleInfo as a null node, so its result is the only
// sign of absence.
bool CXmlParse::GetMonitonAlarmSchduleInfo(int channel, WEEK_SCHEDULE_MAP& schedule) const
{
    return GetSchduleInfo(ChannelElement(channel).firstChildElement(QStringLiteral("motion_alarm")), schedule);
}

// Appends no channel, unlike SetMotionAlarmInfoByChNum. For a channel the document lacks, that
// setter has to run first, or the element passed on here is null.
void CXmlParse::SetMonitonAlarmSchduleInfo(int channel, const WEEK_SCHEDULE_MAP& schedule)
{
    SetSchduleInfo(ChannelElement(channel).firstChildElement(QStringLiteral("motion_alarm")), schedule);
}

// Reads the two switches, then three choice lists, each as its current sel plus the options
// offered. False is returned only for a missing channel.
bool CXmlParse::GetRecordInfoByChNum(int channel, _RECORD_INFO_& info) const
{
    const QDomElement element = ChannelElement(channel);
    if (element.isNull())
        return false;
    const QDomElement record = element.firstChildElement(QStringLiteral("record"));
    info.switch_text = GetNodeText(record.firstChildElement(QStringLiteral("switch")));
    info.audio = GetNodeText(record.firstChildElement(QStringLiteral("audio")));

    const QDomElement pre = record.firstChildElement(QStringLiteral("pre_time_list_sec"));
    // The pre-record time is kept as a number, so a missing sel becomes 0; the post-record and
    // save times below stay text and keep the NODE_NOT_EXIST text instead.
    info.pre_time = ToInt(GetAttrValueByAttrName(pre, QStringLiteral("sel")));
    ReadRangeList(pre, info.pre_time_list);
    const QDomElement post = record.firstChildElement(QStringLiteral("post_time_list_sec"));
    info.post_time = GetAttrValueByAttrName(post, QStringLiteral("sel"));
    ReadRangeList(post, info.post_time_list);
    const QDomElement save = record.firstChildElement(QStringLiteral("save_time_list_day"));
    info.save_time = GetAttrValueByAttrName(save, QStringLiteral("sel"));
    ReadRangeList(save, info.save_time_list);
    return true;
}

// Writes back the selections only; the option lists in info are not written. A missing channel is
// appended with the template channel's record element and info is ignored.
void CXmlParse::SetRecordInfoByChNum(int channel, const _RECORD_INFO_& info)
{
    const QDomElement element = ChannelElement(channel);
    if (element.isNull()) {
        CopyFromCurrentChannel(AppendChannel(channel), QStringLiteral("record"));
        return;
    }
    const QDomElement record = element.firstChildElement(QStringLiteral("record"));
    SetNodeText(record.firstChildElement(QStringLiteral("switch")), info.switch_text);
    SetNodeText(record.firstChildElement(QStringLiteral("audio")), info.audio);
    SetAttrByNode(record.firstChildElement(QStringLiteral("pre_time_list_sec")), QStringLiteral("sel"), QString::number(info.pre_time));
    SetAttrByNode(record.firstChildElement(QStringLiteral("post_time_list_sec")), QStringLiteral("sel"), info.post_time);
    SetAttrByNode(record.firstChildElement(QStringLiteral("save_time_list_day")), QStringLiteral("sel"), info.save_time);
}

bool CXmlParse::GetRecordSchduleInfo(int channel, WEEK_SCHEDULE_MAP& schedule) const
{
    return GetSchduleInfo(ChannelElement(channel).firstChildElement(QStringLiteral("record")), schedule);
}

// Needs the channel and its record element to exist already, since nothing is appended here.
void CXmlParse::SetRecordSchduleInfo(int channel, const WEEK_SCHEDULE_MAP& schedule)
{
    SetSchduleInfo(ChannelElement(channel).firstChildElement(QStringLiteral("record")), schedule);
}

// Sensors sit in their own sensors group, not below a channel, hence the lookup through
// GetChannelNode. A null node stays null through toElement, so one test covers a missing sensor.
bool CXmlParse::GetSensorInfoBySensorNum(int sensor, _SENSOR_INFO_& info) const
{
    const QDomElement element =
        GetChannelNode(sensor, QStringLiteral("sensors"), QStringLiteral("sensor")).toElement();
    if (element.isNull())
        return false;
    info.index = ToInt(GetAttrValueByAttrName(element, QStringLiteral("index")));
    const QDomElement name = element.firstChildElement(QStringLiteral("name"));
    info.name_max_len = ToInt(GetAttrValueByAttrName(name, QStringLiteral("max_len")));
    info.name = GetNodeTextEx(name);
    info.sms = GetNodeText(element.firstChildElement(QStringLiteral("sms")));
    const QDomElement type = element.firstChildElement(QStringLiteral("type"));
    info.type = ToInt(GetAttrValueByAttrName(type, QStringLiteral("sel")));
    GetChildNodeIDValues(type, info.types);
    // The linkage elements are direct children of the sensor, so the sensor itself is passed,
    // where the motion alarm passes its motion_alarm child.
    ReadAlarmLinkage(*this, element, info);
    return true;
}

// A missing sensor is skipped without a copy from a template and without any signal to the caller.
// The element is chosen by the sensor argument, not by info.index, and the name and type options
// that the getter reads are not written by the lines here.
void CXmlParse::SetSensorInfoBySensorNum(int sensor, _SENSOR_INFO_& info)
{
    const QDomElement element =
        GetChannelNode(sensor, QStringLiteral("sensors"), QStringLiteral("sensor")).toElement();
    if (element.isNull())
        return;
    SetNodeText(element.firstChildElement(QStringLiteral("sms")), info.sms);
    SetAttrByNode(element.firstChildElement(QStringLiteral("type")), QStringLiteral("sel"), QString::number(info.type));
    WriteAlarmLinkage(*this, element, info);
}

} // namespace XML_DEVICE_INFO
