// What a page edited, put into a document read from the device again just before its save:
// whole channels, the sections and list entries that differ from the page's read, and the
// root's attributes. The pages send every channel, sensor or output they read, so a save sends
// the device's own fresh ones where the page changed nothing.
#include "CXmlParse.h"

#include <QtXml/QDomNamedNodeMap>
#include <QtXml/QDomNodeList>

#include <map>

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

// The n-th child element of that name (from 0); null when there are fewer.
QDomElement NthChild(const QDomElement& parent, const QString& name, int n)
{
    QDomElement child = parent.firstChildElement(name);
    for (; !child.isNull() && n > 0; --n)
        child = child.nextSiblingElement(name);
    return child;
}

// The entry of the list whose key attribute holds that value; null for none.
QDomElement EntryOf(const QDomElement& list, const CXmlParse::EntryList& shape, const QString& key)
{
    for (QDomElement e = list.firstChildElement(shape.entry); !e.isNull(); e = e.nextSiblingElement(shape.entry))
        if (e.hasAttribute(shape.key) && e.attribute(shape.key) == key)
            return e;
    return QDomElement();
}

// A deep copy of source in place of mine below parent, appended where mine is null.
void Put(QDomDocument& document, QDomElement parent, const QDomElement& mine, const QDomElement& source)
{
    const QDomNode copy = document.importNode(source, true);
    if (mine.isNull())
        parent.appendChild(copy);
    else
        parent.replaceChild(copy, mine);
}

// Each attribute edited holds and read lacks or holds with another value, set on target.
void TakeChangedAttributes(QDomElement target, const QDomElement& edited, const QDomElement& read)
{
    const QDomNamedNodeMap attributes = edited.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        const QString name = attribute.nodeName();
        if (!read.hasAttribute(name) || read.attribute(name) != attribute.nodeValue())
            target.setAttribute(name, attribute.nodeValue());
    }
}

// The entries of a list (and its other children) that edited holds differently from read, put
// into target's list; the list's changed attributes set on it.
void TakeEntries(QDomDocument& document, QDomElement target, const QDomElement& edited, const QDomElement& read,
                 const CXmlParse::EntryList& shape)
{
    TakeChangedAttributes(target, edited, read);
    std::map<QString, int> seen;
    for (QDomElement e = edited.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == shape.entry && e.hasAttribute(shape.key)) {
            const QString key = e.attribute(shape.key);
            const QDomElement was = EntryOf(read, shape, key);
            if (was.isNull() || !SameContent(e, was))
                Put(document, target, EntryOf(target, shape, key), e);
            continue;
        }
        const int n = seen[e.tagName()]++;
        const QDomElement was = NthChild(read, e.tagName(), n);
        if (was.isNull() || !SameContent(e, was))
            Put(document, target, NthChild(target, e.tagName(), n), e);
    }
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
    if (root.isNull() || editedRoot.isNull())
        return;
    TakeChangedAttributes(root, editedRoot, read.GetRootEment());
}

void CXmlParse::TakeSectionEdits(const CXmlParse& edited, const CXmlParse& read, const std::vector<EntryList>& lists)
{
    QDomElement root = GetRootEment();
    const QDomElement editedRoot = edited.GetRootEment();
    const QDomElement readRoot = read.GetRootEment();
    if (root.isNull() || editedRoot.isNull())
        return;
    std::map<QString, int> seen;
    for (QDomElement e = editedRoot.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const int n = seen[e.tagName()]++;
        const QDomElement was = NthChild(readRoot, e.tagName(), n);
        if (!was.isNull() && SameContent(e, was))
            continue;
        const QDomElement mine = NthChild(root, e.tagName(), n);
        const EntryList* shape = nullptr;
        for (const EntryList& list : lists)
            if (list.list == e.tagName())
                shape = &list;
        if (shape && !was.isNull() && !mine.isNull())
            TakeEntries(m_ptrDocument, mine, e, was, *shape);
        else
            Put(m_ptrDocument, root, mine, e);
    }
    TakeRootEdits(edited, read);
}

} // namespace XML_DEVICE_INFO
