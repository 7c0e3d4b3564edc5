// The read requests of the channel pages, in the two forms devices take: the url form of a
// Corvale recorder (root "request" naming the query command, the channel index as chlno and
// its node id as condition/chlId) and the skeleton form of every other device (the empty
// elements of the wanted settings below channels/channel).
#pragma once

#include <QString>
#include <QStringList>

class ChannelRequest
{
public:
    // The url form; requireField lists empty children of a requireField element, in order.
    static QString Corvale(const char* url, unsigned int channelIndex, unsigned int channelNode,
                           const QStringList& requireField = QStringList());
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
    // The node's full name as the node tree gives it; empty for a node that is gone.
    static QString FullName(unsigned int node);
};
