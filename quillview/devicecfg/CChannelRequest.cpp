/*
 * Writes the XML texts that ask a device about one channel, and looks up a node's full name.
 * Corvale uses CQluXMLParse, whose UTF-8 text is converted to a QString; both Skeleton forms use
 * CXmlParse and start from the same channels/channel frame. Nothing is kept between calls: the
 * documents are local, except the one a caller hands to the second Skeleton and may go on filling.
 */
#include "CChannelRequest.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CQluXMLParse.h"
#include "CTypeCheck.h"

#include <vector>

QString CChannelRequest::Corvale(const char* url, unsigned int channelIndex, unsigned int channelNode,
                                 const QStringList& requireFields)
{
    CQluXMLParse doc;
    const CQluXMLParse::ItemHandle root = doc.AddValue("request", "");
    doc.SetAttribute(root, "version", "1.0");
    doc.SetAttribute(root, "systemType", "Corvale");
    doc.SetAttribute(root, "clientType", "WEB");
    doc.SetAttribute(root, "url", url);
    // The index and the node id are both unsigned int, so swapping them still compiles: the index
    // goes to chlno, the node id to condition/chlId.
    doc.SetAttribute(root, "chlno", static_cast<tuint32>(channelIndex));
    doc.AddValue(root, "condition/chlId", static_cast<tuint32>(channelNode));
    for (const QString& field : requireFields)
        doc.AddValue(root, "requireField/" + field.toStdString(), "");
    return QString::fromUtf8(doc.GetDoc().c_str());
}

QString CChannelRequest::Skeleton(unsigned int channelIndex, const QStringList& paths,
                                  bool commonHeader)
{
    XML_DEVICE_INFO::CXmlParse doc;
    doc.CreateDocument(QStringLiteral("device_config_info"));
    if (commonHeader)
        doc.SetCommonParamer();
    QDomElement channels = doc.AddElement(doc.GetRootEment(), QStringLiteral("channels"), QString());
    QDomElement channel = doc.AddElement(channels, QStringLiteral("channel"), QString());
    doc.AddAttribute(channel, QStringLiteral("index"), QString::number(channelIndex));
    for (const QString& path : paths) {
        QDomElement parent = channel;
        // Empty parts are dropped, so "/a//b" reads as "a/b". With the paths "a/b" and "a/c", the
        // second finds the first one's a and adds only c.
        for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            QDomElement existing = parent.firstChildElement(name);
            parent = existing.isNull() ? doc.AddElement(parent, name, QString()) : existing;
        }
    }
    const QString text = doc.GetXml();
    doc.ReleaseDocument();
    return text;
}

QDomElement CChannelRequest::Skeleton(XML_DEVICE_INFO::CXmlParse& doc, unsigned int channelIndex,
                                      const QString& family, const QStringList& elements)
{
    doc.CreateDocument(QStringLiteral("device_config_info"));
    doc.SetCommonParamer();
    QDomElement channels = doc.AddElement(doc.GetRootEment(), QStringLiteral("channels"), QString());
    QDomElement channel = doc.AddElement(channels, QStringLiteral("channel"), QString());
    doc.AddAttribute(channel, QStringLiteral("index"), QString::number(channelIndex));
    QDomElement section = doc.AddElement(channel, family, QString());
    // Names are added as given: no split at slashes and no search for an existing child, unlike
    // the path form above.
    for (const QString& name : elements)
        doc.AddElement(section, name, QString());
    return section;
}

QString CChannelRequest::FullName(unsigned int node, int bytes, bool channelOnly, bool* exists)
{
    COneNodeIterator nodes(node);
    CLocalNode* local = node != 0 ? nodes.GetNode() : nullptr;
    if (local && channelOnly && !CTypeCheck::IsChannel_s(local->GetNodeType()))
        local = nullptr;
    // Set before the size check, so a caller passing 0 bytes still learns whether the node
    // qualifies.
    if (exists)
        *exists = local != nullptr;
    if (!local || bytes <= 0)
        return QString();
    std::vector<char> buffer(static_cast<size_t>(bytes), '\0');
    local->GetNodeFullName(buffer.data(), bytes);
    // Ends the text inside the buffer even when the name fills it: of 64 bytes, at most 63 are
    // name.
    buffer.back() = '\0';
    return QString::fromUtf8(buffer.data());
}
