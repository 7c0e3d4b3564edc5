// The read requests of the channel pages: the Corvale url form for a Corvale recorder, the
// skeleton of one channel's sections for every other device (which form a device takes:
// CDeviceRequest::IsCorvale); and what opening a channel page needs to know of the tree.
#pragma once

#include "devicexml/CXmlParse.h"

#include <QString>
#include <QStringList>

class CChannelRequest
{
public:
    // <request version systemType clientType url chlno><condition><chlId/></condition> and an
    // empty element under requireField for each name given.
    static QString Corvale(const char* url, unsigned int channelIndex, unsigned int channelNode,
                           const QStringList& requireFields = QStringList());
    // device_config_info (with the common header when asked) holding channels/channel
    // index=channelIndex and, below the channel, each slash-separated path of empty elements;
    // paths that share a start share its elements.
    static QString Skeleton(unsigned int channelIndex, const QStringList& paths,
                            bool commonHeader = true);
    // The same skeleton built into doc with channels/channel[index]/family holding the empty
    // elements named; the family element is returned for further elements.
    static QDomElement Skeleton(XML_DEVICE_INFO::CXmlParse& doc, unsigned int channelIndex,
                                const QString& family, const QStringList& elements);
    // The full name of a node, read into a buffer of that many bytes (UTF-8); empty when the
    // node is not in the tree or is no channel and channelOnly is set.
    static QString FullName(unsigned int node, int bytes, bool channelOnly, bool* exists = nullptr);
};
