// Vehicle recorder: vehicle information, message settings and vehicle sensors.
#include "CXmlParse.h"
#include "CXmlParse_AlarmLinkage.h"

namespace XML_DEVICE_INFO
{

namespace
{
// Texts of the vehicle information, all Base64.
const char* const kCarTexts[5] = {"driver", "car_number", "company", "property1", "property2"};
} // namespace

// Three parallel five-entry arrays drive the read: subscript i ties an element name in kCarTexts
// to the field for its text and the field for its length limit. For i = 1 the element "car_number"
// fills info.car_number and info.car_number_max_len. A new text needs an entry at the same
// position in each array here and in SetCarInfo. If the section is absent, the result is false and
// the record is untouched.
bool CXmlParse::GetCarInfo(_CAR_INFO_& info) const
{
    const QDomElement car = GetDOMElementPtr(QStringLiteral("car_info"));
    if (car.isNull())
        return false;
    int* const limits[5] = {&info.driver_max_len, &info.car_number_max_len, &info.company_max_len,
                            &info.property1_max_len, &info.property2_max_len};
    QString* const texts[5] = {&info.driver, &info.car_number, &info.company, &info.property1, &info.property2};
    for (int i = 0; i < 5; ++i)
        *limits[i] = ReadLimitedText(car, QString::fromLatin1(kCarTexts[i]), true, *texts[i]);
    return true;
}

// Writes back the five texts only; the length limits in the record are neither written nor checked
// here. A document without the section is left as it is, and the caller gets no sign of it.
void CXmlParse::SetCarInfo(const _CAR_INFO_& info)
{
    const QDomElement car = GetDOMElementPtr(QStringLiteral("car_info"));
    if (car.isNull())
        return;
    const QString* const texts[5] = {&info.driver, &info.car_number, &info.company, &info.property1, &info.property2};
    // The pointer order has to follow kCarTexts, otherwise a text would end up in another text's
    // element.
    for (int i = 0; i < 5; ++i)
        SetNodeTextBase64(car.firstChildElement(QString::fromLatin1(kCarTexts[i])), *texts[i]);
}

// A false result does not mean an untouched record. Without `message_info` nothing is filled, but
// without `receiver_list` the country code, show flag and type are already set, and without
// `name_list` the receivers are as well.
bool CXmlParse::GetCarMessageInfo(_CAR_MSG_INFO_& info) const
{
    const QDomElement message = GetDOMElementPtr(QStringLiteral("message_info"));
    if (message.isNull())
        return false;
    QString countryCode;
    info.country_code_max_len = ReadLimitedText(message, QStringLiteral("country_code"), false, countryCode);
    // The code is held as a number, so SetCarMessageInfo writes it back as plain decimal digits
    // without leading zeros.
    info.country_code = ToUInt(countryCode);
    // Only the exact text "yes" turns the flag on; any other text reads as off.
    info.show_msg = ChildText(message, QStringLiteral("show_msg")) == QLatin1String("yes");
    info.type_sel = ReadChoice(message.firstChildElement(QStringLiteral("type")), info.type_list);

    // Entries are read by position, whatever their element names.
    const auto readEntry = [this](const QDomElement& item, const char* code, const char* codeEnd) {
        _CAR_MSG_CODE_INFO_ entry;
        entry.id = ToInt(GetAttrValueByAttrName(item, QStringLiteral("id")));
        entry.enable = GetAttrValueByAttrName(item, QStringLiteral("enable")) == QLatin1String("yes");
        entry.code = GetAttrValueByAttrName(item, QString::fromLatin1(code));
        // Receivers pass a null codeEnd because they have a single number, so their code_end stays
        // empty.
        if (codeEnd)
            entry.code_end = GetAttrValueByAttrName(item, QString::fromLatin1(codeEnd));
        return entry;
    };
    const QDomElement receivers = message.firstChildElement(QStringLiteral("receiver_list"));
    if (receivers.isNull())
        return false;
    info.receiver_list_max_num = ToInt(GetAttrValueByAttrName(receivers, QStringLiteral("max_num")));
    // Entries are appended to what the list already holds, so a caller that reuses a record has to
    // empty both lists first.
    for (QDomElement item = receivers.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
        info.receiver_list.push_back(readEntry(item, "tel_num", nullptr));

    const QDomElement names = message.firstChildElement(QStringLiteral("name_list"));
    if (names.isNull())
        return false;
    info.name_list_max_num = ToInt(GetAttrValueByAttrName(names, QStringLiteral("max_num")));
    for (QDomElement item = names.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
        info.name_list.push_back(readEntry(item, "begin", "end"));
    return true;
}

// Writes the chosen values and both lists. The type choices, the country code limit and the
// max_num limits are not written, and the number of entries is not compared with max_num here.
void CXmlParse::SetCarMessageInfo(const _CAR_MSG_INFO_& info)
{
    const QDomElement message = GetDOMElementPtr(QStringLiteral("message_info"));
    if (message.isNull())
        return;
    SetChildText(message, QStringLiteral("country_code"), QString::number(info.country_code));
    SetChildText(message, QStringLiteral("show_msg"), YesNo(info.show_msg));
    SetChildAttr(message, QStringLiteral("type"), QStringLiteral("sel"), QString::number(info.type_sel));

    // The lists are rebuilt from the record, in its order; the device numbers them itself.
    const auto rewrite = [this, &message](const char* name, const std::list<_CAR_MSG_CODE_INFO_>& entries,
                                          const char* code, const char* codeEnd) {
        // A QDomElement is a handle to a shared node, so edits made through this local variable
        // change the document itself.
        QDomElement list = message.firstChildElement(QString::fromLatin1(name));
        // This leaves only the lambda: when one list is absent, the other is still rewritten.
        if (list.isNull())
            return;
        // The old entries have to go first, otherwise the list would hold both old and new ones.
        RemoveChildNodes(list);
        for (const _CAR_MSG_CODE_INFO_& entry : entries) {
            // An enabled name_list entry with code "100" and code_end "199" becomes an `item` with
            // enable="yes", begin="100" and end="199".
            QDomElement item = AddElement(list, QStringLiteral("item"), QString());
            AddAttribute(item, QStringLiteral("enable"), YesNo(entry.enable));
            AddAttribute(item, QString::fromLatin1(code), entry.code);
            if (codeEnd)
                AddAttribute(item, QString::fromLatin1(codeEnd), entry.code_end);
        }
    };
    // The attribute names must match those GetCarMessageInfo passes to readEntry, or the entries
    // would read back with empty codes.
    rewrite("receiver_list", info.receiver_list, "tel_num", nullptr);
    rewrite("name_list", info.name_list, "begin", "end");
}

// The number is the one the device declares in the `count` attribute; the `car_sensor` elements
// themselves are not counted.
int CXmlParse::GetCarSensorNum() const
{
    return ToInt(GetAttrValueByAttrName(GetDOMElementPtr(QStringLiteral("car_sensors")), QStringLiteral("count")));
}

// Finds the sensor's element through GetChannelNode and fills the record from it. If there is no
// such sensor the record stays untouched and the result is false.
bool CXmlParse::GetCarSensorInfoBySensorNum(int sensor, _SENSOR_INFO_& info) const
{
    const QDomElement element =
        GetChannelNode(sensor, QStringLiteral("car_sensors"), QStringLiteral("car_sensor")).toElement();
    if (element.isNull())
        return false;
    // The name limit is stated once on the `car_sensors` parent and holds for each sensor, so it
    // does not come from the sensor's own element.
    info.name_max_len =
        ToInt(GetAttrValueByAttrName(GetDOMElementPtr(QStringLiteral("car_sensors")), QStringLiteral("name_max_len")));
    info.index = ToInt(GetAttrValueByAttrName(element, QStringLiteral("index")));
    const QDomElement name = element.firstChildElement(QStringLiteral("name"));
    info.name = GetNodeTextEx(name);
    info.name_readonly = GetAttrValueByAttrName(name, QStringLiteral("readonly")) == QLatin1String("yes");
    info.sms_on = ChildText(element, QStringLiteral("sms")) == QLatin1String("yes");
    info.type = ReadChoice(element.firstChildElement(QStringLiteral("type")), info.types);
    ReadAlarmLinkage(*this, element, info);
    return true;
}

// The record is passed on to WriteAlarmLinkage as a non-const reference, so callers should not
// count on it being unchanged afterwards. The index, the type choices and the name limit are not
// written by this method itself.
void CXmlParse::SetCarSensorInfoBySensorNum(int sensor, _SENSOR_INFO_& info)
{
    const QDomElement element =
        GetChannelNode(sensor, QStringLiteral("car_sensors"), QStringLiteral("car_sensor")).toElement();
    if (element.isNull())
        return;
    // The name is written whatever name_readonly says; respecting that flag is up to the caller.
    SetNodeTextBase64(element.firstChildElement(QStringLiteral("name")), info.name);
    SetChildText(element, QStringLiteral("sms"), YesNo(info.sms_on));
    SetChildAttr(element, QStringLiteral("type"), QStringLiteral("sel"), QString::number(info.type));
    WriteAlarmLinkage(*this, element, info);
}

// The node is not tested here, so for a sensor that is not found the result is whatever
// GetSchduleInfo reports.
bool CXmlParse::GetCarSensorSchduleInfo(int sensor, WEEK_SCHEDULE_MAP& schedule) const
{
    return GetSchduleInfo(GetChannelNode(sensor, QStringLiteral("car_sensors"), QStringLiteral("car_sensor")), schedule);
}

// Uses the same node lookup as the getter, so a schedule goes back to the sensor it was read from.
// Unlike the getter, it reports no result.
void CXmlParse::SetCarSensorSchduleInfo(int sensor, const WEEK_SCHEDULE_MAP& schedule)
{
    SetSchduleInfo(GetChannelNode(sensor, QStringLiteral("car_sensors"), QStringLiteral("car_sensor")), schedule);
}

} // namespace XML_DEVICE_INFO
