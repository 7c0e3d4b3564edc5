// The image pages' read requests: the skeleton form with elements chained or side by side,
// and the choice between it and CChannelRequest's url form by the device.
#pragma once

#include <QString>
#include <QStringList>

class ChannelRequest
{
public:
    // The skeleton form: below channel, a chain of elements (the last one empty), e.g.
    // {"streams", "stream"}, or several empty elements when chain is false; rootFirst names
    // empty elements put before channels.
    static QString Skeleton(unsigned int channelIndex, const QStringList& elements, bool chain,
                            const QStringList& rootFirst = QStringList());
    // The request a channel page sends for its channel: the url form with the query command
    // for a Corvale recorder (deviceType becomes 2), else the skeleton naming the elements
    // below the channel (chained or side by side).
    static QString For(unsigned int device, unsigned int channelIndex, unsigned int channelNode,
                       const char* url, const QStringList& elements, bool chain, int& deviceType);
};
