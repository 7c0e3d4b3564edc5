/*
 * Holds one XML document and gives the code that uses it tools to load, build, read and change it.
 * Every load passes a size check and then LoadReply, which replaces the document; building starts
 * with CreateDocument and goes on with AddElement and AddAttribute. A missing node or attribute
 * reads as the marker NODE_NOT_EXIST, and the setters drop that marker, so a value that was never
 * there can be passed from a getter to a setter without harm. Channel records are found by their
 * index attribute below "channels", and option lists generated from a min and max are held within
 * limits.
 */
#include "CXmlParse.h"

#include "CXmlReplyLoader.h"
#include "CMarkupSTL.h"

#include <QDebug>
#include <QFile>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QtXml/QDomNamedNodeMap>
#include <QtXml/QDomNodeList>

#include <vector>

namespace XML_DEVICE_INFO
{

CXmlParse::CXmlParse() : m_nCurChannel(-1)
{
}

CXmlParse::~CXmlParse() = default;

bool CXmlParse::CreateDocument(const QString& rootName)
{
    // An existing document is never overwritten; ReleaseDocument has to come first. That also
    // holds after a failed load, which leaves a document that is not null.
    if (!m_ptrDocument.isNull())
        return false;
    // A document built from a document type counts as not null even while empty, unlike the plain
    // QDomDocument() that ReleaseDocument assigns.
    m_ptrDocument = QDomDocument(QDomDocumentType());
    m_ptrDocument.appendChild(m_ptrDocument.createElement(rootName));
    return true;
}

void CXmlParse::ReleaseDocument()
{
    m_ptrDocument = QDomDocument();
}

bool CXmlParse::LoadXml(const QByteArray& text)
{
    if (RefuseOversized(static_cast<std::size_t>(text.size())))
        return false;
    QXmlStreamReader reader(text);
    return LoadReply(reader);
}

bool CXmlParse::LoadXml(const char* text, std::size_t length)
{
    if (RefuseOversized(length))
        return false;
    // The length was checked before it is narrowed to int. fromRawData does not copy, so the
    // caller's buffer must stay valid until the call returns; a null text is parsed as empty
    // input.
    return LoadXml(QByteArray::fromRawData(text ? text : "", text ? static_cast<int>(length) : 0));
}

bool CXmlParse::LoadXml(const QString& text)
{
    // The size is counted in UTF-16 units here, not in bytes as in the other overloads.
    if (RefuseOversized(static_cast<std::size_t>(text.size())))
        return false;
    QXmlStreamReader reader(text);
    return LoadReply(reader);
}

bool CXmlParse::LoadReply(QXmlStreamReader& reader)
{
    // The former document is dropped before parsing, so after a failure the old reply can no
    // longer be read.
    m_ptrDocument = QDomDocument(QDomDocumentType());
    CXmlReplyLoader loader(MAX_ELEMENT_DEPTH);
    if (loader.Load(reader, m_ptrDocument))
        return true;
    qDebug() << "Error String:" << loader.ErrorString() << " Error Line:" << loader.ErrorLine()
             << " Error Column:" << loader.ErrorColumn();
    return false;
}

// Returns true when the text is refused. A length equal to MAX_REPLY_BYTES is still accepted.
bool CXmlParse::RefuseOversized(std::size_t length)
{
    if (length <= static_cast<std::size_t>(MAX_REPLY_BYTES))
        return false;
    // Nothing of an oversized reply is parsed; the document is left empty.
    m_ptrDocument = QDomDocument(QDomDocumentType());
    qDebug() << "Error String:" << QStringLiteral("reply of %1 bytes exceeds %2").arg(length).arg(MAX_REPLY_BYTES)
             << " Error Line:" << 0 << " Error Column:" << 0;
    return true;
}

bool CXmlParse::load(const QString& path)
{
    QFile file(path);
    // A file that can't be opened leaves the current document as it was; one that opens replaces
    // it, even if its content is refused.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // One byte past the limit is enough to refuse; a larger file is never read whole.
    const QByteArray text = file.read(static_cast<qint64>(MAX_REPLY_BYTES) + 1);
    return LoadXml(text);
}

bool CXmlParse::Save(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    // Without this the stream would start with the locale's codec, and the bytes written could
    // differ from one machine to another.
    stream.setCodec("UTF-8");
    m_ptrDocument.save(stream, 4);
    return true;
}

QString CXmlParse::GetXml() const
{
    if (m_ptrDocument.isNull())
        return QString();
    return m_ptrDocument.toString(1);
}

QDomElement CXmlParse::GetRootEment() const
{
    return m_ptrDocument.documentElement();
}

QDomElement CXmlParse::GetDOMElementPtr(const QString& name) const
{
    // Looks only at direct children of the root and takes the first of that name. If there is none
    // the element is null, which GetNodeText turns into the marker.
    return GetRootEment().firstChildElement(name);
}

QString CXmlParse::GetSingleNodeText(const QString& name) const
{
    return GetNodeText(GetDOMElementPtr(name));
}

QDomElement CXmlParse::AddElement(QDomElement parent, const QString& name, const QString& text)
{
    if (parent.isNull() || m_ptrDocument.isNull())
        return QDomElement();
    QDomElement element = m_ptrDocument.createElement(name);
    // A text node is added even for an empty text. The returned element is a handle to the one in
    // the document, so attributes set on it afterwards land there.
    element.appendChild(m_ptrDocument.createTextNode(text));
    parent.appendChild(element);
    return element;
}

bool CXmlParse::AddAttribute(QDomElement element, const QString& name, const QString& value)
{
    // Creates the attribute or overwrites it, whereas SetAttrByNode changes only one that exists.
    if (element.isNull() || value == QLatin1String(NODE_NOT_EXIST))
        return false;
    element.setAttribute(name, value);
    return true;
}

void CXmlParse::SetAttrByNode(QDomElement element, const QString& name, const QString& value)
{
    // A value read as the marker (the attribute was missing where it was read) must not
    // overwrite a real value, e.g. when one channel's record is copied to another.
    if (element.isNull() || !element.hasAttribute(name) || value == QLatin1String(NODE_NOT_EXIST))
        return;
    element.setAttribute(name, value);
}

QString CXmlParse::GetAttrValueByAttrName(const QDomNode& node, const QString& name) const
{
    const QDomElement element = node.toElement();
    // Keeps missing and empty apart: an attribute written as name="" returns an empty string, a
    // missing one the marker.
    if (element.isNull() || !element.hasAttribute(name))
        return QString::fromLatin1(NODE_NOT_EXIST);
    return element.attribute(name);
}

QString CXmlParse::GetAttrValueByAttrNameEx(const QDomNode& node, const QString& name) const
{
    const QString value = GetAttrValueByAttrName(node, name);
    // The marker has to leave before decoding, or callers could no longer recognise it.
    if (value == QLatin1String(NODE_NOT_EXIST))
        return value;
    return Base64CoderToQString(value);
}

void CXmlParse::GetNodeAttributeInfo(const QDomNode& node, std::map<QString, QString>& attributes) const
{
    const QDomNamedNodeMap map = node.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr attribute = map.item(i).toAttr();
        // insert keeps an entry the caller's map already has, and the map is not cleared first.
        attributes.insert(std::make_pair(attribute.name(), attribute.value()));
    }
}

QString CXmlParse::GetNodeText(const QDomNode& node) const
{
    if (node.isNull())
        return QString::fromLatin1(NODE_NOT_EXIST);
    if (node.isElement())
        return node.toElement().text();
    return node.nodeValue();
}

QString CXmlParse::GetNodeTextEx(const QDomNode& node) const
{
    if (node.isNull())
        return QString::fromLatin1(NODE_NOT_EXIST);
    return Base64CoderToQString(GetNodeText(node));
}

void CXmlParse::SetNodeText(QDomNode node, const QString& text)
{
    if (node.isNull() || text == QLatin1String(NODE_NOT_EXIST))
        return;
    if (!node.hasChildNodes()) {
        if (!m_ptrDocument.isNull())
            node.appendChild(m_ptrDocument.createTextNode(text));
        return;
    }
    // An element as first child ignores the value; a comment takes it.
    node.firstChild().setNodeValue(text);
}

QString CXmlParse::Base64CoderToQString(const QString& base64)
{
    if (base64.isEmpty())
        return QString();
    const QByteArray input = base64.toUtf8();
    // Base64 turns 4 characters into 3 bytes, so the output is shorter than the input and the
    // zero-filled rest ends the string: "QUJD" decodes to the 3 bytes "ABC" in a buffer of 6.
    std::vector<char> output(static_cast<std::size_t>(input.size()) + 2, '\0');
    CMarkupSTL::CBase64Coder::base64decone(input.constData(), output.data(), static_cast<int>(output.size()));
    return QString::fromUtf8(output.data());
}

QString CXmlParse::QStringToSBase64Coder(const QString& text)
{
    // The encoder gets no length, only a pointer to text that ends with a zero. The text is
    // therefore cut at its first zero byte, and an empty rest skips the encoder.
    QByteArray bytes = text.toUtf8();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    if (bytes.isEmpty())
        return QString();
    // The encoder works in place, so the buffer must hold the result as well: 10 bytes need 16
    // characters and a zero, and 10 * 4 / 3 + 8 gives 21.
    std::vector<char> buffer(static_cast<std::size_t>(bytes.size()) * 4 / 3 + 8, '\0');
    std::copy(bytes.constBegin(), bytes.constEnd(), buffer.begin());
    CMarkupSTL::CBase64Coder::b64encode(buffer.data());
    return QString::fromLatin1(buffer.data());
}

// Needs a root element and does nothing without one. Call it once per document: a second call only
// resets the attributes but appends the two elements again.
void CXmlParse::SetCommonParamer()
{
    QDomElement root = GetRootEment();
    if (root.isNull())
        return;
    root.setAttribute(QStringLiteral("dev_type"), QString());
    root.setAttribute(QStringLiteral("product_type"), QString());
    root.setAttribute(QStringLiteral("device_alarmout_num"), QString());
    AddElement(root, QStringLiteral("sensor_num"), QString());
    AddElement(root, QStringLiteral("device_channel_num"), QString());
}

QDomNode CXmlParse::GetChannelNode(int channel, const QString& group, const QString& /*item*/) const
{
    // The item name is not compared: any element below the group counts.
    const QDomElement groupElement = GetDOMElementPtr(group);
    for (QDomElement child = groupElement.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // The first match wins if an index occurs twice. ToInt reads an index that is no number as
        // 0.
        if (ToInt(GetAttrValueByAttrName(child, QStringLiteral("index"))) == channel)
            return child;
    }
    return QDomNode();
}

// Appends in document order and keeps repeated ids; the map overload below sorts by id and keeps
// the first text of a repeated one.
void CXmlParse::GetChildNodeIDValues(const QDomNode& node, ID_VALUE_LIST& list) const
{
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        _ID_VALUE_ option;
        option.id = ToInt(GetAttrValueByAttrName(child, QStringLiteral("id")));
        option.value = GetNodeText(child);
        list.push_back(option);
    }
}

void CXmlParse::GetChildNodeIDValues(const QDomNode& node, std::map<int, QString>& map) const
{
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        map.insert(std::make_pair(ToInt(GetAttrValueByAttrName(child, QStringLiteral("id"))), GetNodeText(child)));
}

void CXmlParse::InitialTimeListByMinMax(const QString& min, const QString& max, ID_VALUE_LIST& list) const
{
    // 64-bit bounds: a range ending at the largest int still terminates, and a range the
    // device inflates beyond any real choice list is treated as not offered.
    if (RangeOptionCount(min, max) == 0)
        return;
    const qint64 first = ToInt(min);
    const qint64 last = ToInt(max);
    // Id and text are the same number: "1" to "5" gives five options, 1 to 5.
    for (qint64 n = first; n <= last; ++n) {
        _ID_VALUE_ option;
        option.id = static_cast<int>(n);
        option.value = QString::number(n);
        list.push_back(option);
    }
}

int CXmlParse::ToInt(const QString& text)
{
    // Text that is not entirely a number, or does not fit, gives 0: "12a" becomes 0, not 12.
    return text.toInt();
}

quint32 CXmlParse::ToUInt(const QString& text)
{
    // A negative text such as "-1" also gives 0.
    return text.toUInt();
}

quint64 CXmlParse::ToUInt64(const QString& text)
{
    return text.toULongLong();
}

QDomElement CXmlParse::ChannelElement(int channel) const
{
    return GetChannelNode(channel, QStringLiteral("channels"), QStringLiteral("channel")).toElement();
}

// Does not look for an existing record with this index. Without a "channels" element the result is
// null, and AddAttribute ignores it.
QDomElement CXmlParse::AppendChannel(int channel)
{
    QDomElement element = AddElement(GetDOMElementPtr(QStringLiteral("channels")), QStringLiteral("channel"), QString());
    AddAttribute(element, QStringLiteral("index"), QString::number(channel));
    return element;
}

void CXmlParse::CopyFromCurrentChannel(QDomElement target, const QString& family)
{
    const QDomElement source = ChannelElement(m_nCurChannel).firstChildElement(family);
    if (target.isNull() || source.isNull())
        return;
    // The deep clone is needed because appending the source itself would move it out of its own
    // channel.
    target.appendChild(source.cloneNode(true));
}

qint64 CXmlParse::RangeOptionCount(const QString& min, const QString& max)
{
    if (min == QLatin1String(NODE_NOT_EXIST) || max == QLatin1String(NODE_NOT_EXIST))
        return 0;
    const qint64 first = ToInt(min);
    const qint64 last = ToInt(max);
    // The count is taken in 64 bits: the full int range has 4294967296 values, which an int can't
    // hold. A result of 0 means that no range is offered.
    if (first > last || last - first + 1 > MAX_RANGE_OPTIONS)
        return 0;
    return last - first + 1;
}

void CXmlParse::ReadRangeList(const QDomElement& list, ID_VALUE_LIST& options) const
{
    qint64 budget = MAX_GENERATED_OPTIONS;
    ReadRangeList(list, options, budget);
}

// The budget is shared by the lists a caller reads with it. With 10 left, a range of 8 leaves 2; a
// following range of 5 is left out whole and costs nothing, and a range of 2 still fits.
void CXmlParse::ReadRangeList(const QDomElement& list, ID_VALUE_LIST& options, qint64& budget) const
{
    const QString min = GetAttrValueByAttrName(list, QStringLiteral("min"));
    const QString max = GetAttrValueByAttrName(list, QStringLiteral("max"));
    const qint64 count = RangeOptionCount(min, max);
    if (count <= budget) {
        budget -= count;
        InitialTimeListByMinMax(min, max, options);
    }
    // Options written out as child elements are always read, and don't count against the budget.
    GetChildNodeIDValues(list, options);
}

void CXmlParse::SetNodeTextBase64(QDomNode node, const QString& text)
{
    // Tested before encoding, because SetNodeText would not recognise the marker in its base64
    // form.
    if (text == QLatin1String(NODE_NOT_EXIST))
        return;
    SetNodeText(node, QStringToSBase64Coder(text));
}

void CXmlParse::RemoveChildNodes(QDomNode node)
{
    // Takes the first child anew each time, since a removed node no longer leads to its sibling.
    // Attributes stay.
    while (!node.firstChild().isNull())
        node.removeChild(node.firstChild());
}

} // namespace XML_DEVICE_INFO
