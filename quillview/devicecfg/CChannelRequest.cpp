#include "CChannelRequest.h"

#include "devicexml/CXmlParse.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CQluXMLParse.h"
#include "CTypeCheck.h"

QString CChannelRequest::Corvale(const char* url, unsigned int channelIndex,
                                 unsigned int channelNode, bool requireField)
{
    CQluXMLParse doc;
    const CQluXMLParse::ItemHandle root = doc.AddValue("request", "");
    doc.SetAttribute(root, "version", "1.0");
    doc.SetAttribute(root, "systemType", "Corvale");
    doc.SetAttribute(root, "clientType", "WEB");
    doc.SetAttribute(root, "url", url);
    doc.SetAttribute(root, "chlno", static_cast<tuint32>(channelIndex));
    doc.AddValue(root, "condition/chlId", static_cast<tuint32>(channelNode));
    if (requireField)
        doc.AddValue(root, "requireField/param", "");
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
        for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            QDomElement existing = parent.firstChildElement(name);
            parent = existing.isNull() ? doc.AddElement(parent, name, QString()) : existing;
        }
    }
    const QString text = doc.GetXml();
    doc.ReleaseDocument();
    return text;
}
