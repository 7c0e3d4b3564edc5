#include "CChannelRequest.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CQluXMLParse.h"
#include "CTypeCheck.h"

#include <vector>

bool CChannelRequest::IsCorvale(unsigned int deviceNode)
{
    COneNodeIterator device(deviceNode);
    return device.GetNode() &&
           device.GetNode()->GetNodeType() == CTypeCheck::CPUTypeCheck::GetTarnNVRTypeValue();
}

QString CChannelRequest::Corvale(const char* url, unsigned int channelIndex, unsigned int channelNode,
                                 const QStringList& requireFields)
{
    CQluXMLParse doc;
    const CQluXMLParse::ItemHandle root = doc.AddValue("request", "");
    doc.SetAttribute(root, "version", "1.0");
    doc.SetAttribute(root, "systemType", "Corvale");
    doc.SetAttribute(root, "clientType", "WEB");
    doc.SetAttribute(root, "url", url);
    doc.SetAttribute(root, "chlno", static_cast<tuint32>(channelIndex));
    doc.AddValue(root, "condition/chlId", static_cast<tuint32>(channelNode));
    for (const QString& field : requireFields)
        doc.AddValue(root, "requireField/" + field.toStdString(), "");
    return QString::fromUtf8(doc.GetDoc().c_str());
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
    if (exists)
        *exists = local != nullptr;
    if (!local || bytes <= 0)
        return QString();
    std::vector<char> buffer(static_cast<size_t>(bytes), '\0');
    local->GetNodeFullName(buffer.data(), bytes);
    buffer.back() = '\0';
    return QString::fromUtf8(buffer.data());
}
