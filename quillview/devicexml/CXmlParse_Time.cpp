// Date and hour formats, time zone, time server and daylight saving time of a device.
#include "CXmlParse.h"

namespace XML_DEVICE_INFO
{

namespace
{
// Element names of the two changes of a week rule, as the writer finds them.
const char* const kRuleNames[2] = {"begin_time", "end_time"};

// `sel` of a format list below the root (0 without it), its options appended; -1 when the
// device offers no such list.
int ReadFormat(const CXmlParse& doc, const char* name, ID_VALUE_LIST& list)
{
    // The null check comes before the list is touched, so with -1 the caller's list is unchanged.
    // A result of 0 means that the element exists.
    const QDomElement element = doc.GetDOMElementPtr(QString::fromLatin1(name));
    if (element.isNull())
        return -1;
    doc.GetChildNodeIDValues(element, list);
    return doc.GetAttrValueByAttrName(element, QStringLiteral("sel")).toInt();
}
} // namespace

// The options are added to whatever the list already holds, so pass an empty one to avoid
// duplicates after a second call.
int CXmlParse::GetDateFormat(ID_VALUE_LIST& list) const
{
    return ReadFormat(*this, "date_format", list);
}

// The value is written without a check against the offered options; the caller should pass an id
// it got from GetDateFormat.
void CXmlParse::SetDateFormat(int sel)
{
    SetAttrByNode(GetDOMElementPtr(QStringLiteral("date_format")), QStringLiteral("sel"), QString::number(sel));
}

// The time format lives in the hour_format element; SetTimeFormat has to use the same name.
int CXmlParse::GetTimeFormat(ID_VALUE_LIST& list) const
{
    return ReadFormat(*this, "hour_format", list);
}

void CXmlParse::SetTimeFormat(int sel)
{
    SetAttrByNode(GetDOMElementPtr(QStringLiteral("hour_format")), QStringLiteral("sel"), QString::number(sel));
}

int CXmlParse::GetTimeZone() const
{
    return ToInt(GetSingleNodeText(QStringLiteral("time_zone")));
}

// Writes the plain number as element text, the form GetTimeZone reads back.
void CXmlParse::SetTimeZone(int zone)
{
    SetNodeText(GetDOMElementPtr(QStringLiteral("time_zone")), QString::number(zone));
}

// False means just that no document is loaded. A document without a time_server element gives true
// and leaves info as it was, so the caller should hand in a structure with usable defaults.
bool CXmlParse::GetTimeServerInfo(_TIME_SERVER_INFO_& info) const
{
    if (m_ptrDocument.isNull())
        return false;
    const QDomElement server = GetDOMElementPtr(QStringLiteral("time_server"));
    if (server.isNull())
        return true;
    info.server = GetNodeTextEx(server);
    info.sync = GetAttrValueByAttrName(server, QStringLiteral("sync")) == QLatin1String("yes");
    info.char_encode = GetAttrValueByAttrName(server, QStringLiteral("char_encode"));
    info.max_len = ToInt(GetAttrValueByAttrName(server, QStringLiteral("max_len")));
    return true;
}

// The sync text goes out unchanged, and GetTimeServerInfo reads just "yes" as enabled, so callers
// should pass "yes" or "no" rather than "on".
void CXmlParse::SetTimeServer(const QString& sync, const QString& server)
{
    const QDomElement element = GetDOMElementPtr(QStringLiteral("time_server"));
    if (element.isNull())
        return;
    // The server name is stored as Base64, which is why the reader uses GetNodeTextEx for it
    // instead of the plain text helper.
    SetNodeTextBase64(element, server);
    SetAttrByNode(element, QStringLiteral("sync"), sync);
}

// Flags such as has_week_mode are set to true when their element exists but not cleared otherwise,
// so info should be freshly constructed for each call. Devices may send either mode, both or
// neither, and the result is true in each case.
bool CXmlParse::GetDaylightSavingTimeInfo(_DAYLIGHT_SAVING_TIME_& info) const
{
    const QDomElement dst = GetDOMElementPtr(QStringLiteral("daylight_saving_time"));
    if (dst.isNull())
        return false;
    info.enable = ChildText(dst, QStringLiteral("enable")) == QLatin1String("on");

    const QDomElement week = dst.firstChildElement(QStringLiteral("weekmode"));
    if (!week.isNull()) {
        info.has_week_mode = true;
        info.week_mode_sel = GetAttrValueByAttrName(week, QStringLiteral("sel")) == QLatin1String("yes");
        // The two rules are read by position, whatever the children are named.
        int position = 0;
        // The bound on position protects the two-entry week_rules array: a third child is ignored,
        // and with a single child the second rule keeps its initial values.
        for (QDomElement change = week.firstChildElement(); !change.isNull() && position < 2;
             change = change.nextSiblingElement(), ++position) {
            _DST_WEEK_RULE_& rule = info.week_rules[position];
            rule.month = ToInt(ChildText(change, QStringLiteral("month")));
            rule.week = ToInt(ChildText(change, QStringLiteral("week")));
            rule.day = ToInt(ChildText(change, QStringLiteral("day")));
            const QDomElement hour = change.firstChildElement(QStringLiteral("hour"));
            rule.hourmode = GetAttrValueByAttrName(hour, QStringLiteral("hourmode")) == QLatin1String("yes");
            // The hour stays text, unlike month, week and day, and SetDaylightSavingTimeInfo
            // writes it back unchanged. That preserves whatever form the device uses for it.
            rule.hour = GetNodeText(hour);
        }
    }

    const QDomElement day = dst.firstChildElement(QStringLiteral("daymode"));
    if (!day.isNull()) {
        info.has_day_mode = true;
        info.day_begin_time = ChildText(day, QStringLiteral("begin_time"));
        info.day_end_time = ChildText(day, QStringLiteral("end_time"));
    }

    GetChildNodeIDValues(dst.firstChildElement(QStringLiteral("week_list")), info.week_list);
    // The selected offset is returned while the offered ones go into the list, and the setter
    // writes just the selection.
    info.time_offset_sel = ReadChoice(dst.firstChildElement(QStringLiteral("time_offset_minute")), info.time_offset_list);
    return true;
}

// Fills in the elements the device sent and returns early if it has no daylight saving section.
// The flags has_week_mode and has_day_mode are not consulted here; what is present in the document
// decides.
void CXmlParse::SetDaylightSavingTimeInfo(const _DAYLIGHT_SAVING_TIME_& info)
{
    const QDomElement dst = GetDOMElementPtr(QStringLiteral("daylight_saving_time"));
    if (dst.isNull())
        return;
    SetChildText(dst, QStringLiteral("enable"), OnOff(info.enable));

    const QDomElement week = dst.firstChildElement(QStringLiteral("weekmode"));
    SetAttrByNode(week, QStringLiteral("sel"), YesNo(info.week_mode_sel));
    // Written by name: a rule the device names differently is left as it is.
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the begin_time rule and index 1 the end_time rule, matching the order in
        // which the reader fills week_rules when the device sends the beginning first.
        const QDomElement change = week.firstChildElement(QString::fromLatin1(kRuleNames[i]));
        const _DST_WEEK_RULE_& rule = info.week_rules[i];
        SetChildText(change, QStringLiteral("month"), QString::number(rule.month));
        SetChildText(change, QStringLiteral("week"), QString::number(rule.week));
        SetChildText(change, QStringLiteral("day"), QString::number(rule.day));
        SetChildText(change, QStringLiteral("hour"), rule.hour);
    }

    // Exactly one of the two modes is marked as in use.
    const QDomElement day = dst.firstChildElement(QStringLiteral("daymode"));
    // The day mode flag is derived from the week mode flag: with week_mode_sel true, weekmode gets
    // "yes" and daymode "no". The day times are written in either case, so switching modes does
    // not lose them.
    SetAttrByNode(day, QStringLiteral("sel"), YesNo(!info.week_mode_sel));
    SetChildText(day, QStringLiteral("begin_time"), info.day_begin_time);
    SetChildText(day, QStringLiteral("end_time"), info.day_end_time);

    SetChildAttr(dst, QStringLiteral("time_offset_minute"), QStringLiteral("sel"), QString::number(info.time_offset_sel));
}

} // namespace XML_DEVICE_INFO
