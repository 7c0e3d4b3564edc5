/*
 * Builds the text that asks a device for one channel's settings, in the skeleton form with empty
 * elements naming the wanted values. For takes the url form when IsCorvale holds and otherwise
 * Skeleton, where channelNode and url play no part.
 */
#include "ChannelRequest.h"

#include "CChannelRequest.h"
#include "CDeviceRequest.h"

#include "devicexml/CXmlParse.h"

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
        // With {"streams", "stream"} a chain puts stream inside streams; without chain both sit
        // directly below channel.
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
        // Set in this branch alone; on the skeleton path the caller's deviceType stays as it was.
        deviceType = XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR;
        return CChannelRequest::Corvale(url, channelIndex, channelNode);
    }
    return Skeleton(channelIndex, elements, chain);
}
