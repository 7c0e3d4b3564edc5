// What a page edited, put into a document read from the device again just before its save:
// whole channels and the root's attributes. The channel pages send every channel they read, so
// a save sends the device's own fresh channels where the page changed nothing.
#include "CXmlParse.h"

#include <QtXml/QDomNamedNodeMap>
#include <QtXml/QDomNodeList>

namespace XML_DEVICE_INFO
{

namespace {

// Element names, attributes (any order), texts and children in order; comments and processing
// instructions do not count.
bool SameContent(const QDomNode& a, const QDomNode& b)
{
    if (a.nodeType() != b.nodeType())
        return false;
    if (a.isCharacterData())
        return a.nodeValue() == b.nodeValue();
    if (a.isElement()) {
        if (a.nodeName() != b.nodeName())
            return false;
        const QDomNamedNodeMap left = a.attributes();
        const QDomNamedNodeMap right = b.attributes();
        if (left.count() != right.count())
            return false;
        for (int i = 0; i < left.count(); ++i) {
            const QDomNode attribute = left.item(i);
            const QDomNode other = right.namedItem(attribute.nodeName());
            if (other.isNull() || other.nodeValue() != attribute.nodeValue())
                return false;
        }
    }
    auto counted = [](QDomNode child) {
        while (!child.isNull() && (child.isComment() || child.isProcessingInstruction()))
            child = child.nextSibling();
        return child;
    };
    QDomNode left = counted(a.firstChild());
    QDomNode right = counted(b.firstChild());
    while (!left.isNull() && !right.isNull()) {
        if (!SameContent(left, right))
            return false;
        left = counted(left.nextSibling());
        right = counted(right.nextSibling());
    }
    return left.isNull() && right.isNull();
}

} // namespace

void CXmlParse::CopyDocument(const CXmlParse& other)
{
    m_ptrDocument = other.m_ptrDocument.isNull() ? QDomDocument()
                                                 : other.m_ptrDocument.cloneNode(true).toDocument();
    m_nCurChannel = other.m_nCurChannel;
}

std::vector<int> CXmlParse::GetChannelIndexes() const
{
    std::vector<int> indexes;
    const QDomElement channels = GetDOMElementPtr(QStringLiteral("channels"));
    for (QDomElement child = channels.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        indexes.push_back(ToInt(GetAttrValueByAttrName(child, QStringLiteral("index"))));
    return indexes;
}

bool CXmlParse::IsSameChannel(int channel, const CXmlParse& other) const
{
    const QDomElement mine = ChannelElement(channel);
    const QDomElement theirs = other.ChannelElement(channel);
    if (mine.isNull() || theirs.isNull())
        return mine.isNull() == theirs.isNull();
    return SameContent(mine, theirs);
}

bool CXmlParse::TakeChannel(int channel, const CXmlParse& other)
{
    const QDomElement source = other.ChannelElement(channel);
    QDomElement channels = GetDOMElementPtr(QStringLiteral("channels"));
    if (source.isNull() || channels.isNull())
        return false;
    const QDomNode copy = m_ptrDocument.importNode(source, true);
    const QDomElement mine = ChannelElement(channel);
    if (mine.isNull())
        channels.appendChild(copy);
    else
        channels.replaceChild(copy, mine);
    return true;
}

void CXmlParse::TakeRootEdits(const CXmlParse& edited, const CXmlParse& read)
{
    QDomElement root = GetRootEment();
    const QDomElement editedRoot = edited.GetRootEment();
    const QDomElement readRoot = read.GetRootEment();
    if (root.isNull() || editedRoot.isNull())
        return;
    const QDomNamedNodeMap attributes = editedRoot.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        const QString name = attribute.nodeName();
        if (!readRoot.hasAttribute(name) || readRoot.attribute(name) != attribute.nodeValue())
            root.setAttribute(name, attribute.nodeValue());
    }
}

} // namespace XML_DEVICE_INFO
