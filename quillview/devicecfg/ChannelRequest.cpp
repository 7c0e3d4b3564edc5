#include "ChannelRequest.h"

#include "CDeviceRequest.h"

#include "devicexml/CXmlParse.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CQluXMLParse.h"
#include "CTypeCheck.h"

QString ChannelRequest::Corvale(const char* url, unsigned int channelIndex, unsigned int channelNode,
                                const QStringList& requireField)
{
    CQluXMLParse doc;
    const CQluXMLParse::ItemHandle root = doc.AddValue("request", "");
    doc.SetAttribute(root, "version", "1.0");
    doc.SetAttribute(root, "systemType", "Corvale");
    doc.SetAttribute(root, "clientType", "WEB");
    doc.SetAttribute(root, "url", url);
    doc.SetAttribute(root, "chlno", static_cast<tuint32>(channelIndex));
    doc.AddValue(root, "condition/chlId", static_cast<tuint32>(channelNode));
    if (!requireField.isEmpty()) {
        const CQluXMLParse::ItemHandle fields = doc.AddValue(root, "requireField", "");
        for (const QString& field : requireField)
            doc.AddValue(fields, field.toStdString(), "");
    }
    return QString::fromLatin1(doc.GetDoc().c_str());
}

QString ChannelRequest::Skeleton(unsigned int channelIndex, const QStringList& elements, bool chain,
                                 const QStringList& rootFirst)
{
    XML_DEVICE_INFO::CXmlParse doc;
    doc.CreateDocument(QStringLiteral("device_config_info"));
    doc.SetCommonParamer();
    for (const QString& name : rootFirst)
        doc.AddElement(doc.GetRootEment(), name, QString());
    const QDomElement channels = doc.AddElement(doc.GetRootEment(), QStringLiteral("channels"), QString());
    const QDomElement channel = doc.AddElement(channels, QStringLiteral("channel"), QString());
    doc.AddAttribute(channel, QStringLiteral("index"), QString::number(channelIndex));
    QDomElement parent = channel;
    for (const QString& name : elements) {
        const QDomElement element = doc.AddElement(parent, name, QString());
        if (chain)
            parent = element;
    }
    const QString text = doc.GetXml();
    doc.ReleaseDocument();
    return text;
}

QString ChannelRequest::For(unsigned int device, unsigned int channelIndex, unsigned int channelNode,
                            const char* url, const QStringList& elements, bool chain, int& deviceType)
{
    if (CDeviceRequest::IsCorvale(device)) {
        deviceType = XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR;
        return Corvale(url, channelIndex, channelNode);
    }
    return Skeleton(channelIndex, elements, chain);
}

QString ChannelRequest::FullName(unsigned int node)
{
    COneNodeIterator nodes(node);
    const CLocalNode* found = nodes.GetNode();
    char name[128] = {};
    if (!found || !found->GetNodeFullName(name, sizeof(name)))
        return QString();
    return QString::fromUtf8(name);
}
