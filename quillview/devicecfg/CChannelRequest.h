// The request documents of the channel pages: the url form a Corvale recorder (device node type
// 0x109) answers, and the skeleton form of the other devices, which names the wanted sections
// of one channel as empty elements. Which form a device takes: CDeviceRequest::IsCorvale.
#pragma once

#include <QString>
#include <QStringList>

class CChannelRequest
{
public:
    // request version/systemType/clientType/url/chlno, condition/chlId; with requireField an
    // empty requireField/param as well.
    static QString Corvale(const char* url, unsigned int channelIndex, unsigned int channelNode,
                           bool requireField);
    // device_config_info (with the common header when asked) holding channels/channel index=
    // channelIndex and, below the channel, each slash-separated path of empty elements; paths
    // that share a start share its elements.
    static QString Skeleton(unsigned int channelIndex, const QStringList& paths,
                            bool commonHeader = true);
};
