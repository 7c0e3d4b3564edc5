// Linkage shapes shared by the alarm families: weekly schedule, e-mail and PTZ linkage.
#include "CXmlParse.h"

namespace XML_DEVICE_INFO
{

// Fills the map with one list of time sections per day, keyed by the day's tag name. False means
// the family has no schedule or no week in it; a null family ends there too.
bool CXmlParse::GetSchduleInfo(const QDomNode& family, WEEK_SCHEDULE_MAP& schedule) const
{
    const QDomElement week = family.firstChildElement(QStringLiteral("schedule")).firstChildElement(QStringLiteral("week"));
    if (week.isNull())
        return false;
    for (QDomElement day = week.firstChildElement(); !day.isNull(); day = day.nextSiblingElement()) {
        // A new list for each day. A day element without items still gets an entry with an empty
        // list, which differs from a day that is absent from the map.
        TIME_SECTION_LIST sections;
        for (QDomElement item = day.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
            _TIME_SECTION_INFO_ section;
            section.start_time = GetAttrValueByAttrName(item, QStringLiteral("start_time"));
            section.end_time = GetAttrValueByAttrName(item, QStringLiteral("end_time"));
            sections.push_back(section);
        }
        // insert does not replace an existing key: the first element of a day wins, and old
        // entries in a map that was not empty stay. Pass in an empty map.
        schedule.insert(std::make_pair(day.tagName(), sections));
    }
    return true;
}

// Rebuilds the week from the map. A day without an entry gets no element, and a day with an empty
// list gets an element without items, which GetSchduleInfo reads back the same way.
void CXmlParse::SetSchduleInfo(const QDomNode& family, const WEEK_SCHEDULE_MAP& schedule)
{
    QDomElement week = family.firstChildElement(QStringLiteral("schedule")).firstChildElement(QStringLiteral("week"));
    if (week.isNull())
        return;
    RemoveChildNodes(week);
    // WeekVec sets the order of the days in the document, whatever order the map has. It also acts
    // as a filter: a key that is not in WeekVec is not written.
    for (const char* key : WeekVec) {
        const auto found = schedule.find(QString::fromLatin1(key));
        if (found == schedule.end())
            continue;
        QDomElement day = AddElement(week, found->first, QString());
        for (const _TIME_SECTION_INFO_& section : found->second) {
            QDomElement item = AddElement(day, QStringLiteral("item"), QString());
            AddAttribute(item, QStringLiteral("start_time"), section.start_time);
            AddAttribute(item, QStringLiteral("end_time"), section.end_time);
        }
    }
}

// Fills the switch, the mail texts, the ids of the chosen receivers and the device's full list of
// receivers. Both lists are appended to, so email should be a fresh record.
bool CXmlParse::GetEmailTriggerInfo(const QDomNode& family, _EMAIL_TRIGGER_INFO_& email) const
{
    const QDomElement element = family.firstChildElement(QStringLiteral("email"));
    if (element.isNull())
        return false;
    email.enable = GetAttrValueByAttrName(element, QStringLiteral("enable")) == QLatin1String("yes");
    // An email element without children carries only the enable switch. has_detail tells the
    // caller that the remaining fields were not read.
    if (!element.hasChildNodes()) {
        email.has_detail = false;
        return true;
    }
    email.has_detail = true;

    const QDomElement title = element.firstChildElement(QStringLiteral("title"));
    email.title_max_len = ToInt(GetAttrValueByAttrName(title, QStringLiteral("max_len")));
    email.title = GetNodeTextEx(title);
    const QDomElement context = element.firstChildElement(QStringLiteral("context"));
    email.context_max_len = ToInt(GetAttrValueByAttrName(context, QStringLiteral("max_len")));
    email.context = GetNodeTextEx(context);
    email.attachment = GetNodeText(element.firstChildElement(QStringLiteral("attachment"))) == QLatin1String("yes");

    const QDomElement chosen = element.firstChildElement(QStringLiteral("email_list"));
    // Only the ids are stored with the alarm. If the device has receivers 1, 2 and 3 and this list
    // names 1 and 3, the caller matches the ids against receivers to find the two addresses.
    for (QDomElement item = chosen.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
        email.email_list.push_back(ToInt(GetAttrValueByAttrName(item, QStringLiteral("id"))));

    // The receivers are the device's, kept once at the top level of the document.
    const QDomElement receivers = GetDOMElementPtr(QStringLiteral("email_info")).firstChildElement(QStringLiteral("receivers"));
    for (QDomElement item = receivers.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        _RECEIVER_INFO_ receiver;
        receiver.id = ToInt(GetAttrValueByAttrName(item, QStringLiteral("id")));
        receiver.email_addr = GetNodeText(item.firstChildElement(QStringLiteral("email_addr")));
        email.receivers.push_back(receiver);
    }
    return true;
}

// Writes the alarm's own part: the switch, the texts and the chosen ids. The receivers are left
// out because they belong to the device and not to one alarm.
void CXmlParse::SetEmailTriggerInfo(const QDomNode& family, const _EMAIL_TRIGGER_INFO_& email)
{
    QDomElement element = family.firstChildElement(QStringLiteral("email"));
    if (element.isNull())
        return;
    SetAttrByNode(element, QStringLiteral("enable"), YesNo(email.enable));
    SetNodeText(element.firstChildElement(QStringLiteral("attachment")), YesNo(email.attachment));
    SetNodeTextBase64(element.firstChildElement(QStringLiteral("title")), email.title);
    SetNodeTextBase64(element.firstChildElement(QStringLiteral("context")), email.context);

    QDomElement chosen = element.firstChildElement(QStringLiteral("email_list"));
    // An element that has only the switch ends here, before any items would be added to a list
    // that does not exist.
    if (chosen.isNull())
        return;
    // Cleared first so that a receiver the user has deselected does not stay in the list. An empty
    // email_list leaves it without items.
    RemoveChildNodes(chosen);
    for (int id : email.email_list)
        AddAttribute(AddElement(chosen, QStringLiteral("item"), QString()), QStringLiteral("id"), QString::number(id));
}

// Builds a map from channel index to its trigger, each with a map of the kinds it offers keyed by
// their id. A null node gives false, while a ptz_trigger without channels gives true and adds
// nothing.
bool CXmlParse::GetPTZTriggerInfo(const QDomNode& ptzTrigger, PTZ_TRIGGER_MAP& triggers) const
{
    if (ptzTrigger.isNull())
        return false;
    for (QDomElement channel = ptzTrigger.firstChildElement(); !channel.isNull();
         channel = channel.nextSiblingElement()) {
        _PTZ_TRIGGER_INFO_ trigger;
        trigger.index = ToInt(GetAttrValueByAttrName(channel, QStringLiteral("index")));
        trigger.sel = ToInt(GetAttrValueByAttrName(channel, QStringLiteral("sel")));
        trigger.number = ToInt(GetAttrValueByAttrName(channel, QStringLiteral("number")));
        trigger.enable = GetAttrValueByAttrName(channel, QStringLiteral("enable")) == QLatin1String("yes");
        for (QDomElement kind = channel.firstChildElement(); !kind.isNull(); kind = kind.nextSiblingElement()) {
            _PTZ_TRIGGER_TYPE_ type;
            type.count = ToInt(GetAttrValueByAttrName(kind, QStringLiteral("count")));
            type.id = ToInt(GetAttrValueByAttrName(kind, QStringLiteral("id")));
            // The kind's text is its name. A kind with id 2 and text "preset" becomes entry 2 in
            // types with that name.
            type.name = GetNodeText(kind);
            trigger.types.insert(std::make_pair(type.id, type));
        }
        // insert keeps the first entry for an index, so a map that already holds the channel is
        // not refreshed. Start with an empty map.
        triggers.insert(std::make_pair(trigger.index, trigger));
    }
    return true;
}

// Walks the channels in the document and not those in the map, so an entry whose channel the
// document lacks is not written. The map cannot be const, because operator[] inserts a record for
// an index it does not hold.
void CXmlParse::SetPTZTriggerInfo(const QDomNode& ptzTrigger, PTZ_TRIGGER_MAP& triggers)
{
    for (QDomElement channel = ptzTrigger.firstChildElement(); !channel.isNull();
         channel = channel.nextSiblingElement()) {
        const int index = ToInt(GetAttrValueByAttrName(channel, QStringLiteral("index")));
        // A channel the caller did not edit takes the default record, which the map keeps.
        const _PTZ_TRIGGER_INFO_& trigger = triggers[index];
        SetAttrByNode(channel, QStringLiteral("sel"), QString::number(trigger.sel));
        SetAttrByNode(channel, QStringLiteral("number"), QString::number(trigger.number));
    }
}

} // namespace XML_DEVICE_INFO
