// The read requests of the channel pages: the Corvale url form for a Corvale recorder, the
// skeleton of one channel's section for every other device; and what opening a channel page
// needs to know of the tree.
#pragma once

#include "devicexml/CXmlParse.h"

#include <QString>
#include <QStringList>

class CChannelRequest
{
public:
    // Whether the device node is a Corvale recorder, which answers the url form only.
    static bool IsCorvale(unsigned int deviceNode);
    // <request version systemType clientType url chlno><condition><chlId/></condition> and an
    // empty element under requireField for each name given.
    static QString Corvale(const char* url, unsigned int channelIndex, unsigned int channelNode,
                           const QStringList& requireFields = QStringList());
    // A device_config_info skeleton with channels/channel[index]/family holding the empty
    // elements named; the family element is returned for further elements.
    static QDomElement Skeleton(XML_DEVICE_INFO::CXmlParse& doc, unsigned int channelIndex,
                                const QString& family, const QStringList& elements);
    // The full name of a node, read into a buffer of that many bytes (UTF-8); empty when the
    // node is not in the tree or is no channel and channelOnly is set.
    static QString FullName(unsigned int node, int bytes, bool channelOnly, bool* exists = nullptr);
};
