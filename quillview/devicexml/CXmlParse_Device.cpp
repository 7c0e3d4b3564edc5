// Device identity and basic settings, and the small readers and writers that the device-level
// families share.
#include "CXmlParse.h"

namespace XML_DEVICE_INFO
{

namespace
{
// Takes a setting out of the save request, so the device does not apply it again.
void RemoveSetting(const CXmlParse& doc, const char* name)
{
    // A const document is enough here because QDom elements are handles to shared nodes.
    // removeChild works only on a direct child of the root.
    const QDomElement element = doc.GetDOMElementPtr(QString::fromLatin1(name));
    if (!element.isNull())
        doc.GetRootEment().removeChild(element);
}
} // namespace

// Gives 0 for text that is not a number or does not fit into 64 bits, so callers cannot tell such
// text from a real 0.
qint64 CXmlParse::ToInt64(const QString& text)
{
    return text.toLongLong();
}

// Reads a choice element found by name: the options go to list and the chosen id is returned as
// text. NODE_NOT_EXIST lets the caller tell a setting the device lacks from one with an empty
// choice; list is untouched then.
QString CXmlParse::ReadRootChoice(const QString& name, ID_VALUE_LIST& list) const
{
    const QDomElement element = GetDOMElementPtr(name);
    if (element.isNull())
        return QString::fromLatin1(NODE_NOT_EXIST);
    GetChildNodeIDValues(element, list);
    return GetAttrValueByAttrName(element, QStringLiteral("sel"));
}

// Like ReadRootChoice, but for an element the caller has already found. It returns the choice as a
// number and has no marker for a missing element.
int CXmlParse::ReadChoice(const QDomElement& list, ID_VALUE_LIST& options) const
{
    GetChildNodeIDValues(list, options);
    return ToInt(GetAttrValueByAttrName(list, QStringLiteral("sel")));
}

// Hands out the text through the parameter and returns its longest allowed length from max_len.
// The base64 flag has to match the way the element is written: set it for texts saved with
// SetNodeTextBase64.
int CXmlParse::ReadLimitedText(const QDomElement& parent, const QString& name, bool base64, QString& text) const
{
    const QDomElement element = parent.firstChildElement(name);
    text = base64 ? GetNodeTextEx(element) : GetNodeText(element);
    return ToInt(GetAttrValueByAttrName(element, QStringLiteral("max_len")));
}

// The bounds are attributes and the value is the text of the same element. An element with min 0,
// max 99 and text 7 sets min to 0 and max to 99 and returns 7. The value is not forced into the
// bounds.
int CXmlParse::ReadBoundedNumber(const QDomElement& parent, const QString& name, int& min, int& max) const
{
    const QDomElement element = parent.firstChildElement(name);
    min = ToInt(GetAttrValueByAttrName(element, QStringLiteral("min")));
    max = ToInt(GetAttrValueByAttrName(element, QStringLiteral("max")));
    return ToInt(GetNodeText(element));
}

QString CXmlParse::ChildText(const QDomElement& parent, const QString& name) const
{
    return GetNodeText(parent.firstChildElement(name));
}

void CXmlParse::SetChildText(const QDomElement& parent, const QString& name, const QString& text)
{
    SetNodeText(parent.firstChildElement(name), text);
}

void CXmlParse::SetChildAttr(const QDomElement& parent, const QString& name, const QString& attribute,
                             const QString& value)
{
    SetAttrByNode(parent.firstChildElement(name), attribute, value);
}

// Replaces the whole list, so an empty texts leaves the element in place without items. The list
// is passed by value but still refers to the node in the document.
void CXmlParse::RewriteTextItems(QDomElement list, const std::list<QString>& texts)
{
    if (list.isNull())
        return;
    RemoveChildNodes(list);
    // The item is created empty and its text is then set through SetNodeText, the same path other
    // plain texts take.
    for (const QString& text : texts)
        SetNodeText(AddElement(list, QStringLiteral("item"), QString()), text);
}

// Maps the root's dev_type to a number: ipc is 0, dvr is 1 and nvr is 2. The comparison is
// case-sensitive, and -1 stands for any other value, so test for it before using the number as an
// index.
int CXmlParse::GetDeviceType() const
{
    const QString type = GetAttrValueByAttrName(GetRootEment(), QStringLiteral("dev_type"));
    if (type == QLatin1String("dvr"))
        return 1;
    if (type == QLatin1String("ipc"))
        return 0;
    if (type == QLatin1String("nvr"))
        return 2;
    return -1;
}

int CXmlParse::GetProductType() const
{
    return ToInt(GetAttrValueByAttrName(GetRootEment(), QStringLiteral("product_type")));
}

// Returns the longest name allowed, not a success flag. Without a document it returns 0 and leaves
// name untouched.
int CXmlParse::GetDeviceName(QString& name) const
{
    if (m_ptrDocument.isNull())
        return 0;
    return ReadLimitedText(GetRootEment(), QStringLiteral("name"), true, name);
}

// Returns the id as it stands in the document, so "007" keeps its zeros, which the number from
// ReadBoundedNumber would lose. That call is made for the bounds alone. Without a document the
// bounds are not set.
QString CXmlParse::GetDeviceID(int& min, int& max) const
{
    if (m_ptrDocument.isNull())
        return QString();
    const QString text = ChildText(GetRootEment(), QStringLiteral("id"));
    ReadBoundedNumber(GetRootEment(), QStringLiteral("id"), min, max);
    return text;
}

// This and the two counts below come from elements of their own, not from counting the sensor,
// channel or output entries in the document.
int CXmlParse::GetSensorNum() const
{
    return ToInt(GetSingleNodeText(QStringLiteral("device_sensor_num")));
}

int CXmlParse::GetChannelNum() const
{
    return ToInt(GetSingleNodeText(QStringLiteral("device_channel_num")));
}

int CXmlParse::GetAlarmOutNum() const
{
    return ToInt(GetSingleNodeText(QStringLiteral("device_alarmout_num")));
}

QString CXmlParse::GetAuthorization() const
{
    return GetSingleNodeText(QStringLiteral("authorization"));
}

QString CXmlParse::GetRecRecycle() const
{
    return GetSingleNodeText(QStringLiteral("rec_recycle"));
}

// A flag on the channels group, not on one channel. Only the exact text "yes" counts as true.
bool CXmlParse::IsAllCHOneResMain() const
{
    return GetAttrValueByAttrName(GetDOMElementPtr(QStringLiteral("channels")), QStringLiteral("one_size_allch")) ==
           QLatin1String("yes");
}

bool CXmlParse::IsAllCHSubUseSameRate() const
{
    return GetAttrValueByAttrName(GetDOMElementPtr(QStringLiteral("channels")), QStringLiteral("one_rate_allch_sub")) ==
           QLatin1String("yes");
}

QString CXmlParse::GetVideoFormat(ID_VALUE_LIST& list) const
{
    return ReadRootChoice(QStringLiteral("video_format"), list);
}

QString CXmlParse::GetResolution(ID_VALUE_LIST& list) const
{
    return ReadRootChoice(QStringLiteral("vga_resolution"), list);
}

// Works like GetDeviceID, but a missing document gives NODE_NOT_EXIST here and an empty string
// there, so callers must not test both results the same way.
QString CXmlParse::GetUserNumber(int& min, int& max) const
{
    if (m_ptrDocument.isNull())
        return QString::fromLatin1(NODE_NOT_EXIST);
    const QString text = ChildText(GetRootEment(), QStringLiteral("max_client_num"));
    ReadBoundedNumber(GetRootEment(), QStringLiteral("max_client_num"), min, max);
    return text;
}

// Reads the version data from attributes of the root element. True means only that a document is
// loaded; a single attribute may still be missing.
bool CXmlParse::GetVersionInfo(_VERSION_INFO_& version) const
{
    if (m_ptrDocument.isNull())
        return false;
    const QDomElement root = GetRootEment();
    version.sn = GetAttrValueByAttrName(root, QStringLiteral("sn"));
    version.hardwarever = GetAttrValueByAttrName(root, QStringLiteral("hardwarever"));
    version.mcuver = GetAttrValueByAttrName(root, QStringLiteral("mcuver"));
    version.kernelver = GetAttrValueByAttrName(root, QStringLiteral("kernelver"));
    version.firmwarever = GetAttrValueByAttrName(root, QStringLiteral("firmwarever"));
    version.buildate = GetAttrValueByAttrName(root, QStringLiteral("buildate"));
    return true;
}

// This overload looks elsewhere: item names a child of the version element, not an attribute of
// the root. A missing child gives a null string.
QString CXmlParse::GetVersionInfo(const QString& item) const
{
    const QDomElement child = GetDOMElementPtr(QStringLiteral("version")).firstChildElement(item);
    return child.isNull() ? QString() : GetNodeText(child);
}

// Written through the Base64 writer because GetDeviceName reads the text with the base64 flag set.
void CXmlParse::SetDeviceName(const QString& name)
{
    SetNodeTextBase64(GetDOMElementPtr(QStringLiteral("name")), name);
}

void CXmlParse::SetDeviceID(int id)
{
    SetNodeText(GetDOMElementPtr(QStringLiteral("id")), QString::number(id));
}

void CXmlParse::SetAuthorization(const QString& value)
{
    SetNodeText(GetDOMElementPtr(QStringLiteral("authorization")), value);
}

void CXmlParse::SetRecRecycle(const QString& value)
{
    SetNodeText(GetDOMElementPtr(QStringLiteral("rec_recycle")), value);
}

void CXmlParse::SetVideoFormat(int sel)
{
    // Unlike the resolution, the format's choice is added when the reply lacks it.
    AddAttribute(GetDOMElementPtr(QStringLiteral("video_format")), QStringLiteral("sel"), QString::number(sel));
}

void CXmlParse::RemoveVideoFormat()
{
    RemoveSetting(*this, "video_format");
}

void CXmlParse::SetResolution(int sel)
{
    SetAttrByNode(GetDOMElementPtr(QStringLiteral("vga_resolution")), QStringLiteral("sel"), QString::number(sel));
}

void CXmlParse::RemoveResolution()
{
    RemoveSetting(*this, "vga_resolution");
}

// The number is not checked against the bounds that GetUserNumber reports, so the caller has to
// keep to them.
void CXmlParse::SetUserNum(int number)
{
    SetNodeText(GetDOMElementPtr(QStringLiteral("max_client_num")), QString::number(number));
}

// Puts the command on the root element itself, so the request document carries it along with the
// settings.
void CXmlParse::SetUrl(const QString& command)
{
    AddAttribute(GetRootEment(), QStringLiteral("url"), command);
}

} // namespace XML_DEVICE_INFO
