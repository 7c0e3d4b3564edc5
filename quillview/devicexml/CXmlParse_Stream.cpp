// Channel encoding streams and the device's frame-rate budget.
#include "CXmlParse.h"

#include <QtXml/QDomNodeList>

#include <cstdio>
#include <limits>

namespace XML_DEVICE_INFO
{

QDomElement CXmlParse::FindStream(const QDomElement& streams, int streamIndex)
{
    // Streams are found by name at any depth below `streams`, in document order.
    if (streams.isNull())
        return QDomElement();
    const QDomNodeList found = streams.elementsByTagName(QStringLiteral("stream"));
    for (int i = 0; i < found.count(); ++i) {
        const QDomElement stream = found.item(i).toElement();
        // A stream without an index attribute gets the marker text, which toInt() turns into 0, so
        // it is found as stream 0. When several streams share an index, the first in document
        // order is returned.
        if (stream.attribute(QStringLiteral("index"), QLatin1String(NODE_NOT_EXIST)).toInt() == streamIndex)
            return stream;
    }
    return QDomElement();
}

// Returns false when the channel has no streams element; an element without any stream still gives
// true and adds nothing. The search is by tag name at any depth, the same as in FindStream, so
// readers and setters see the same streams.
bool CXmlParse::GetStreamInfoByChNum(int channel, std::map<int, _STREAM_INFO_>& streams) const
{
    const QDomElement streamsElement = ChannelElement(channel).firstChildElement(QStringLiteral("streams"));
    if (streamsElement.isNull())
        return false;

    // Every resolution item may carry a frame-rate range: one budget bounds them all.
    qint64 budget = MAX_GENERATED_OPTIONS;
    const QDomNodeList found = streamsElement.elementsByTagName(QStringLiteral("stream"));
    for (int i = 0; i < found.count(); ++i) {
        const QDomElement stream = found.item(i).toElement();
        _STREAM_INFO_ info;
        info.index = ToInt(GetAttrValueByAttrName(stream, QStringLiteral("index")));

        const QDomElement resolution = stream.firstChildElement(QStringLiteral("resolution"));
        if (!resolution.isNull()) {
            // The sel attribute holds the id in use, while the child elements list what is
            // offered. Each offered resolution has its own rates and bitrates, so the valid
            // choices for a stream depend on the resolution selected.
            info.resolution_sel = ToInt(GetAttrValueByAttrName(resolution, QStringLiteral("sel")));
            for (QDomElement item = resolution.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
                _RESOLUTION_INFO_ offered;
                offered.id = ToInt(GetAttrValueByAttrName(item, QStringLiteral("id")));
                offered.name = GetAttrValueByAttrName(item, QStringLiteral("name"));
                ReadRangeList(item.firstChildElement(QStringLiteral("rate_list")), offered.rates, budget);
                GetChildNodeIDValues(item.firstChildElement(QStringLiteral("bitrate_list")), offered.bitrates);
                info.resolutions.push_back(offered);
            }
        }

        info.rate = ToInt(GetNodeText(stream.firstChildElement(QStringLiteral("rate"))));

        const QDomElement encodeMode = stream.firstChildElement(QStringLiteral("encode_mode"));
        info.encode_mode_sel = ToInt(GetAttrValueByAttrName(encodeMode, QStringLiteral("sel")));
        info.encode_mode_readonly = GetAttrValueByAttrName(encodeMode, QStringLiteral("readonly")) == QLatin1String("yes");
        GetChildNodeIDValues(encodeMode, info.encode_modes);

        const QDomElement streamType = stream.firstChildElement(QStringLiteral("stream_type"));
        info.stream_type_sel = GetAttrValueByAttrName(streamType, QStringLiteral("sel"));
        GetChildNodeIDValues(streamType, info.stream_types);

        const QDomElement bitrate = stream.firstChildElement(QStringLiteral("bitrate"));
        info.bitrate_sel = ToInt(GetAttrValueByAttrName(bitrate, QStringLiteral("sel")));
        info.bitrate_readonly = GetAttrValueByAttrName(bitrate, QStringLiteral("readonly")) == QLatin1String("yes");

        const QDomElement quality = stream.firstChildElement(QStringLiteral("quality"));
        info.quality_sel = ToInt(GetAttrValueByAttrName(quality, QStringLiteral("sel")));
        GetChildNodeIDValues(quality, info.qualities);

        const QDomElement average = stream.firstChildElement(QStringLiteral("average_bitrate"));
        if (!average.isNull()) {
            info.average_bitrate_min = ToUInt(GetAttrValueByAttrName(average, QStringLiteral("min")));
            info.average_bitrate_max = ToUInt(GetAttrValueByAttrName(average, QStringLiteral("max")));
            info.average_bitrate = ToUInt(GetNodeText(average));
        } else {
            // The largest 32-bit value, 4294967295, marks a stream without an average bitrate, so
            // that a real 0 stays distinguishable. It has the same 32 bits as the -1 for which
            // SetStreamInfoByChNum skips the element.
            info.average_bitrate = std::numeric_limits<quint32>::max();
        }

        const QString audio = GetNodeText(stream.firstChildElement(QStringLiteral("audio")));
        // Just these two spellings switch audio on; "On" or a missing element reads as off. The
        // setter writes the upper-case form.
        info.audio = audio == QLatin1String("ON") || audio == QLatin1String("on");

        // insert() keeps an entry that is already there, so the first of two streams with one
        // index wins, in line with FindStream. It also means a map filled earlier is not
        // refreshed; pass an empty one to get current values.
        streams.insert(std::make_pair(info.index, info));
    }
    return true;
}

// Just the exact text "yes" counts as support, so a device that does not send the attribute is
// treated as not supporting the copy.
bool CXmlParse::IsStreamSupportCopyToAll(int channel) const
{
    const QDomElement streams = ChannelElement(channel).firstChildElement(QStringLiteral("streams"));
    return GetAttrValueByAttrName(streams, QStringLiteral("supportcopytoall")) == QLatin1String("yes");
}

// Reads another attribute of the same streams element by the same rule; the two abilities are
// independent of each other.
bool CXmlParse::IsSupportCustomDefBitrate(int channel) const
{
    const QDomElement streams = ChannelElement(channel).firstChildElement(QStringLiteral("streams"));
    return GetAttrValueByAttrName(streams, QStringLiteral("supportcustomdefbitrate")) == QLatin1String("yes");
}

void CXmlParse::SetStreamInfoByChNum(int channel, int streamIndex, const _STREAM_SAVE_INFO_& values)
{
    QDomElement element = ChannelElement(channel);
    if (element.isNull()) {
        // Copying settings to a channel the reply lacks: the save request gains that channel
        // with the current channel's streams, then carries the new values.
        element = AppendChannel(channel);
        if (element.isNull())
            return;
        CopyFromCurrentChannel(element, QStringLiteral("streams"));
    }
    // The search starts from element, which may be the channel just appended, so the stream to
    // change can be one copied from the current channel. If streamIndex is not among them, nothing
    // is written, but the appended channel stays in the document.
    const QDomElement stream = FindStream(element.firstChildElement(QStringLiteral("streams")), streamIndex);
    if (stream.isNull())
        return;
    // Values chosen from a list go into the sel attribute, while rate, audio and average_bitrate
    // are kept as element text. Each line has to match the place from which GetStreamInfoByChNum
    // reads that value.
    SetAttrByNode(stream.firstChildElement(QStringLiteral("resolution")), QStringLiteral("sel"), QString::number(values.resolution));
    SetNodeText(stream.firstChildElement(QStringLiteral("rate")), QString::number(values.rate));
    SetAttrByNode(stream.firstChildElement(QStringLiteral("encode_mode")), QStringLiteral("sel"), QString::number(values.encode_mode));
    SetAttrByNode(stream.firstChildElement(QStringLiteral("bitrate")), QStringLiteral("sel"), QString::number(values.bitrate));
    SetAttrByNode(stream.firstChildElement(QStringLiteral("quality")), QStringLiteral("sel"), QString::number(values.quality));
    SetAttrByNode(stream.firstChildElement(QStringLiteral("stream_type")), QStringLiteral("sel"), QString::number(values.stream_type));
    SetNodeText(stream.firstChildElement(QStringLiteral("audio")), values.audio ? QStringLiteral("ON") : QStringLiteral("OFF"));
    // -1 means the caller has no average bitrate to set, and the text from the device is then left
    // alone.
    if (values.average_bitrate != -1)
        SetNodeText(stream.firstChildElement(QStringLiteral("average_bitrate")), QString::number(values.average_bitrate));
}

// Changes the loaded document alone, so that GetCurCHUseRate counts with the new rate when
// streamIndex is 0. Unlike SetStreamInfoByChNum it does not append a missing channel.
void CXmlParse::SetCurRateByChNum(int channel, int streamIndex, int rate)
{
    const QDomElement stream = FindStream(ChannelElement(channel).firstChildElement(QStringLiteral("streams")), streamIndex);
    SetNodeText(stream.firstChildElement(QStringLiteral("rate")), QString::number(rate));
}

// The counterpart of SetCurRateByChNum for the resolution: with both set, GetCurCHUseRate gives
// the cost of a choice that is still being edited. The stream is fixed to index 0, the one the
// budget methods look at.
void CXmlParse::SetMainResByChNum(int channel, int resolutionId)
{
    const QDomElement stream = FindStream(ChannelElement(channel).firstChildElement(QStringLiteral("streams")), 0);
    SetAttrByNode(stream.firstChildElement(QStringLiteral("resolution")), QStringLiteral("sel"), QString::number(resolutionId));
}

int CXmlParse::GetCHsTotalRate() const
{
    const QDomElement channels = GetDOMElementPtr(QStringLiteral("channels"));
    QString total = GetAttrValueByAttrName(channels, QStringLiteral("total_rate"));
    // total_rate takes precedence, and total_rate_main is consulted just when the first attribute
    // is absent, which shows as the marker text.
    if (total == QLatin1String(NODE_NOT_EXIST))
        total = GetAttrValueByAttrName(channels, QStringLiteral("total_rate_main"));
    return ToInt(total);
}

// Goes by the presence of total_rate_main, not its value. If a device sends both attributes this
// is true while GetCHsTotalRate still returns total_rate.
bool CXmlParse::IsCalculationByTotalRate() const
{
    const QDomElement channels = GetDOMElementPtr(QStringLiteral("channels"));
    return !channels.isNull() && channels.hasAttribute(QStringLiteral("total_rate_main"));
}

// Gives the max attribute of the rate_list that belongs to the resolution with this id in stream
// 0. The result is 0 when the stream or the id is not found, so callers have to tell that apart
// from a usable limit.
int CXmlParse::GetCHMainMinLimitRate(int channel, int resolutionId) const
{
    const QDomElement stream = FindStream(ChannelElement(channel).firstChildElement(QStringLiteral("streams")), 0);
    const QDomElement resolution = stream.firstChildElement(QStringLiteral("resolution"));
    for (QDomElement item = resolution.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        if (ToInt(GetAttrValueByAttrName(item, QStringLiteral("id"))) == resolutionId)
            return ToInt(GetAttrValueByAttrName(item.firstChildElement(QStringLiteral("rate_list")), QStringLiteral("max")));
    }
    return 0;
}

// Looks up the name behind the selected resolution id and prices it with the current rate. With
// sel "2", an item of id "2" named "1080P" and rate 25, the result is 25 * 8 = 200. A channel
// without stream 0 uses 0.
int CXmlParse::GetCurCHUseRate(int channel) const
{
    const QDomElement stream = FindStream(ChannelElement(channel).firstChildElement(QStringLiteral("streams")), 0);
    if (stream.isNull())
        return 0;
    const QDomElement resolution = stream.firstChildElement(QStringLiteral("resolution"));
    const QString sel = GetAttrValueByAttrName(resolution, QStringLiteral("sel"));
    // If no item has the selected id, sel itself serves as the name. That yields a cost just when
    // sel is one of the names in the weight table, such as "D1"; a bare number ends up as 0.
    QString name = sel;
    for (QDomElement item = resolution.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        // Ids are compared as text here, so "02" does not match "2", whereas GetCHMainMinLimitRate
        // compares them as numbers.
        if (GetAttrValueByAttrName(item, QStringLiteral("id")) == sel) {
            name = GetAttrValueByAttrName(item, QStringLiteral("name"));
            break;
        }
    }
    return GetCurrentUsedRate(ToInt(GetNodeText(stream.firstChildElement(QStringLiteral("rate")))), name);
}

// Cost is frame rate times a weight for the picture size, with CIF as the unit. At rate 25, CIF
// costs 25, D1 100, 1080P 200 and 3M 400.
int CXmlParse::GetCurrentUsedRate(int rate, const QString& resolutionName)
{
    struct Weight {
        const char* name;
        int weight;
    };
    // Names must match exactly, including case. A resolution the device offers under another name
    // costs 0 and so takes nothing from the budget until it is listed here.
    static const Weight kWeights[] = {
        {"3M", 16},   {"16_9_3M", 16},   {"2K", 16},   {"1080P", 8}, {"960P", 8},
        {"720P", 8},  {"WD1", 8},        {"960H", 8},  {"1920*1080", 8},
        {"SXGA", 8},  {"1080PLITE", 8},  {"D1", 4},    {"HD1", 2},   {"CIF", 1},
    };
    // 0 stands for "no entry matched", so no table entry may have the weight 0.
    int weight = 0;
    for (const Weight& entry : kWeights) {
        if (resolutionName == QLatin1String(entry.name)) {
            weight = entry.weight;
            break;
        }
    }
    if (weight == 0) {
        std::fputs(resolutionName.toUtf8().constData(), stdout);
        return 0;
    }
    // The rate comes from the device; saturate rather than overflow.
    const qint64 cost = static_cast<qint64>(rate) * weight;
    // The product is formed in 64 bits, where the largest weight of 16 cannot overflow it. A rate
    // of 300000000 for 1080P gives 2400000000, above the int limit of 2147483647, and is returned
    // as that limit.
    if (cost > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    // A negative rate can fall below the range in the same way; without this check the cast would
    // turn it into an unrelated number.
    if (cost < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(cost);
}

} // namespace XML_DEVICE_INFO
