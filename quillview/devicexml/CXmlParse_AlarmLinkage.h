// The linkage block that the motion alarm of a channel and the alarm inputs (also those of a
// vehicle recorder) share: switch, buzzer, outputs, recording, big view, hold time, schedule,
// e-mail and PTZ. Internal to the model.
#pragma once

#include "CXmlParse.h"

namespace XML_DEVICE_INFO
{

// Works with a Record that has the fields named below, so one reader serves each kind of alarm
// record. The family element is the direct parent of the linkage elements.
template <class Record>
inline void ReadAlarmLinkage(const CXmlParse& doc, const QDomElement& family, Record& info)
{
    // Only the exact text "on" switches the alarm on; any other text reads as off.
    info.switch_on = doc.GetNodeText(family.firstChildElement(QStringLiteral("switch"))) == QLatin1String("on");
    info.buzzer = doc.GetNodeText(family.firstChildElement(QStringLiteral("buzzer")));
    info.alarmout_mask = doc.GetNodeText(family.firstChildElement(QStringLiteral("alarmout_mask")));
    // This mask becomes a number while the other two masks stay text. Text that is not a decimal
    // number gives 0.
    info.record_mask = doc.GetNodeText(family.firstChildElement(QStringLiteral("record_mask"))).toULongLong();
    const QDomElement bigView = family.firstChildElement(QStringLiteral("big_view_mask"));
    info.big_view_mask = doc.GetNodeText(bigView);
    info.singlesel = doc.GetAttrValueByAttrName(bigView, QStringLiteral("singlesel")) == QLatin1String("yes");
    const QDomElement holdTime = family.firstChildElement(QStringLiteral("hold_time_list_sec"));
    info.hold_time = doc.GetAttrValueByAttrName(holdTime, QStringLiteral("sel"));
    // Both calls receive the same list: this one works from the min and max attributes, the next
    // from the element's child nodes. Keep their order.
    doc.InitialTimeListByMinMax(doc.GetAttrValueByAttrName(holdTime, QStringLiteral("min")),
                                doc.GetAttrValueByAttrName(holdTime, QStringLiteral("max")), info.hold_time_list);
    doc.GetChildNodeIDValues(holdTime, info.hold_time_list);
    doc.GetSchduleInfo(family, info.schedule);
    doc.GetEmailTriggerInfo(family, info.email);
    doc.GetPTZTriggerInfo(family.firstChildElement(QStringLiteral("ptz_trigger")), info.ptz_trigger);
}

// Writes back the values a user can edit; the schedule, singlesel and the hold time options are
// not written here. Record is not const because SetPTZTriggerInfo may add default entries to its
// trigger map.
template <class Record>
inline void WriteAlarmLinkage(CXmlParse& doc, const QDomElement& family, Record& info)
{
    doc.SetNodeText(family.firstChildElement(QStringLiteral("switch")), info.switch_on ? QStringLiteral("on") : QStringLiteral("off"));
    doc.SetNodeText(family.firstChildElement(QStringLiteral("buzzer")), info.buzzer);
    doc.SetNodeText(family.firstChildElement(QStringLiteral("alarmout_mask")), info.alarmout_mask);
    doc.SetNodeText(family.firstChildElement(QStringLiteral("record_mask")), QString::number(info.record_mask));
    doc.SetNodeText(family.firstChildElement(QStringLiteral("big_view_mask")), info.big_view_mask);
    doc.SetAttrByNode(family.firstChildElement(QStringLiteral("hold_time_list_sec")), QStringLiteral("sel"), info.hold_time);
    doc.SetEmailTriggerInfo(family, info.email);
    doc.SetPTZTriggerInfo(family.firstChildElement(QStringLiteral("ptz_trigger")), info.ptz_trigger);
}

} // namespace XML_DEVICE_INFO
