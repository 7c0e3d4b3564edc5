// What a page edited, put into a document read from the device again just before its save: each
// value the page changed, at its place, and the sections a copy wrote. Everything else goes as
// the device has it at the save, so a save undoes nothing another client saved meanwhile.
#include "CXmlParse.h"

#include <QtXml/QDomNamedNodeMap>
#include <QtXml/QDomNodeList>

#include <algorithm>
#include <set>
#include <vector>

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

// An element's own text: its text and CDATA children, joined.
QString OwnText(const QDomElement& element)
{
    QString text;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
        if (child.isText())
            text += child.nodeValue();
    return text;
}

void SetOwnText(QDomDocument& document, QDomElement element, const QString& text)
{
    for (QDomNode child = element.firstChild(); !child.isNull();) {
        const QDomNode next = child.nextSibling();
        if (child.isText())
            element.removeChild(child);
        child = next;
    }
    if (!text.isEmpty())
        element.insertBefore(document.createTextNode(text), element.firstChild());
}

std::vector<QDomElement> ChildrenNamed(const QDomElement& parent, const QString& name)
{
    std::vector<QDomElement> children;
    if (parent.isNull())
        return children;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        children.push_back(e);
    return children;
}

// The attribute that tells apart the siblings of one name in both lists: "index", else "id",
// when every one of them holds it, a value of its own in each list; empty when they are told
// apart by position only.
QString KeyOf(const std::vector<QDomElement>& a, const std::vector<QDomElement>& b)
{
    for (const QString& key : {QStringLiteral("index"), QStringLiteral("id")}) {
        bool all = !a.empty() || !b.empty();
        for (const std::vector<QDomElement>* list : {&a, &b}) {
            std::set<QString> values;
            for (const QDomElement& e : *list)
                all = all && e.hasAttribute(key) && values.insert(e.attribute(key)).second;
        }
        if (all)
            return key;
    }
    return QString();
}

QDomElement Keyed(const std::vector<QDomElement>& list, const QString& key, const QString& value)
{
    for (const QDomElement& e : list)
        if (e.attribute(key) == value)
            return e;
    return QDomElement();
}

bool SameRun(const std::vector<QDomElement>& a, const std::vector<QDomElement>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameContent(a[i], b[i]))
            return false;
    return true;
}

// The values an edited document holds differently from the one it was edited from, put into a
// third document at the same places (CXmlParse::TakeValueEdits).
class CValueMerge
{
public:
    CValueMerge(QDomDocument& document, std::vector<QString>& gone) : m_Document(document), m_Gone(gone) {}

    void Merge(QDomElement target, const QDomElement& edited, const QDomElement& base, const QString& path)
    {
        TakeChangedAttributes(target, edited, base);
        const QDomNamedNodeMap dropped = base.attributes();
        for (int i = 0; i < dropped.count(); ++i)
            if (!edited.hasAttribute(dropped.item(i).nodeName()))
                target.removeAttribute(dropped.item(i).nodeName());
        const QString text = OwnText(edited);
        if (text != OwnText(base))
            SetOwnText(m_Document, target, text);

        std::vector<QString> names;
        for (const QDomElement* parent : {&edited, &base})
            for (QDomElement e = parent->firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                if (std::find(names.begin(), names.end(), e.tagName()) == names.end())
                    names.push_back(e.tagName());
        for (const QString& name : names)
            MergeRun(target, ChildrenNamed(edited, name), ChildrenNamed(base, name), ChildrenNamed(target, name),
                     path.isEmpty() ? name : path + QLatin1Char('/') + name);
    }

private:
    void MergeRun(QDomElement target, const std::vector<QDomElement>& edited, const std::vector<QDomElement>& base,
                  const std::vector<QDomElement>& mine, const QString& path)
    {
        const QString key = KeyOf(edited, base);
        if (!key.isEmpty()) {
            MergeEntries(target, edited, base, mine, key, path);
            return;
        }
        // A section of its own is merged value by value; an "item" is an entry of a list.
        if (edited.size() == 1 && base.size() == 1 && mine.size() == 1 && edited[0].tagName() != QLatin1String("item")) {
            if (!SameContent(edited[0], base[0]))
                Merge(mine[0], edited[0], base[0], path);
            return;
        }
        // A run told apart by position only (a day's times), or one whose length changed: whole.
        if (SameRun(edited, base))
            return;
        const QDomNode anchor = mine.empty() ? QDomNode() : QDomNode(mine.front());
        for (const QDomElement& e : edited) {
            const QDomNode copy = m_Document.importNode(e, true);
            if (anchor.isNull())
                target.appendChild(copy);
            else
                target.insertBefore(copy, anchor);
        }
        for (const QDomElement& old : mine)
            target.removeChild(old);
    }

    void MergeEntries(QDomElement target, const std::vector<QDomElement>& edited, const std::vector<QDomElement>& base,
                      const std::vector<QDomElement>& mine, const QString& key, const QString& path)
    {
        // New entries go after the run, in the page's order.
        QDomNode last = mine.empty() ? QDomNode() : QDomNode(mine.back());
        for (const QDomElement& e : edited) {
            const QString value = e.attribute(key);
            const QDomElement was = Keyed(base, key, value);
            const QDomElement now = Keyed(mine, key, value);
            if (!was.isNull() && SameContent(e, was))
                continue;
            if (was.isNull()) {
                // The page's new entry, or one it made from another: as the page holds it.
                const QDomNode copy = m_Document.importNode(e, true);
                if (!now.isNull()) {
                    target.replaceChild(copy, now);
                    // The run's last entry swapped out: the next new one goes after its copy.
                    if (now == last)
                        last = copy;
                } else if (!last.isNull()) {
                    last = target.insertAfter(copy, last);
                } else {
                    last = target.appendChild(copy);
                }
            } else if (now.isNull()) {
                // Edited, but no longer on the device: nothing of it goes.
                m_Gone.push_back(path + QLatin1Char('[') + key + QLatin1Char('=') + value + QLatin1Char(']'));
            } else {
                Merge(now, e, was, path + QLatin1Char('[') + key + QLatin1Char('=') + value + QLatin1Char(']'));
            }
        }
        for (const QDomElement& b : base) {
            if (!Keyed(edited, key, b.attribute(key)).isNull())
                continue;
            const QDomElement now = Keyed(mine, key, b.attribute(key));
            if (!now.isNull())
                target.removeChild(now);
        }
    }

    QDomDocument& m_Document;
    std::vector<QString>& m_Gone;
};

} // namespace

void CXmlParse::CopyDocument(const CXmlParse& other)
{
    m_ptrDocument = other.m_ptrDocument.isNull() ? QDomDocument()
                                                 : other.m_ptrDocument.cloneNode(true).toDocument();
    m_nCurChannel = other.m_nCurChannel;
}

bool CXmlParse::TakeChannelSection(int channel, const CXmlParse& edited, const QString& section)
{
    QDomElement mine = ChannelElement(channel);
    const QDomElement source = edited.ChannelElement(channel).firstChildElement(section);
    if (mine.isNull())
        return false;
    if (source.isNull())
        return true;
    const QDomNode copy = m_ptrDocument.importNode(source, true);
    const QDomElement old = mine.firstChildElement(section);
    if (old.isNull())
        mine.appendChild(copy);
    else
        mine.replaceChild(copy, old);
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

std::vector<QString> CXmlParse::TakeValueEdits(const CXmlParse& edited, const CXmlParse& base)
{
    std::vector<QString> gone;
    QDomElement root = GetRootEment();
    const QDomElement editedRoot = edited.GetRootEment();
    if (root.isNull() || editedRoot.isNull())
        return gone;
    CValueMerge(m_ptrDocument, gone).Merge(root, editedRoot, base.GetRootEment(), QString());
    return gone;
}

} // namespace XML_DEVICE_INFO
