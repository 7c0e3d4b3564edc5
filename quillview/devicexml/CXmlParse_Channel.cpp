// Channel name, image values, OSD stamps and the motion detection grid.
#include "CXmlParse.h"

namespace XML_DEVICE_INFO
{

namespace
{
// The position in this table ties a tag name to its row in GetImgInfoByChNum and to its value in
// SetImgCurInfoByChNum. Change the order in all three places together.
const char* const kImageValues[4] = {"brightness", "contrast", "saturation", "hue"};
} // namespace

// Returns the longest name allowed, which the channels element holds once for the whole group, and
// hands the name itself out through the parameter. An unknown channel gives 0 and leaves name
// untouched.
int CXmlParse::GetNameByChNum(int channel, QString& name) const
{
    const QDomElement element = ChannelElement(channel);
    if (element.isNull())
        return 0;
    name = GetNodeTextEx(element.firstChildElement(QStringLiteral("name")));
    return ToInt(GetAttrValueByAttrName(GetDOMElementPtr(QStringLiteral("channels")), QStringLiteral("name_max_len")));
}

// The name goes out through the Base64 writer, the counterpart of the GetNodeTextEx call that
// GetNameByChNum reads it with.
void CXmlParse::SetNameByChNum(int channel, const QString& name)
{
    SetNodeTextBase64(ChannelElement(channel).firstChildElement(QStringLiteral("name")), name);
}

// Fills twelve fields with one loop: the table of pointers says where each value belongs. An
// unknown channel leaves info as the caller passed it.
void CXmlParse::GetImgInfoByChNum(int channel, _IMG_INFO_& info) const
{
    const QDomElement element = ChannelElement(channel);
    if (element.isNull())
        return;
    // The columns are default, maximum and current value, and the loop relies on that order. The
    // rows follow kImageValues, so row 2 is saturation in both tables.
    int* const fields[4][3] = {
        {&info.brightness_default, &info.brightness_max, &info.brightness},
        {&info.contrast_default, &info.contrast_max, &info.contrast},
        {&info.saturation_default, &info.saturation_max, &info.saturation},
        {&info.hue_default, &info.hue_max, &info.hue},
    };
    for (int i = 0; i < 4; ++i) {
        // The default and the maximum are attributes of the value's element, while the current
        // value is its text.
        const QDomElement value = element.firstChildElement(QLatin1String(kImageValues[i]));
        *fields[i][0] = ToInt(GetAttrValueByAttrName(value, QStringLiteral("default")));
        *fields[i][1] = ToInt(GetAttrValueByAttrName(value, QStringLiteral("max")));
        *fields[i][2] = ToInt(GetNodeText(value));
    }
}

// Writes only the current values; the default and max attributes stay as they were read. The
// numbers are not checked against the maximum here, so the caller has to keep them in range.
void CXmlParse::SetImgCurInfoByChNum(int channel, int brightness, int contrast, int saturation, int hue)
{
    const QDomElement element = ChannelElement(channel);
    if (element.isNull())
        return;
    // Same order as kImageValues, since the loop pairs the two by index.
    const int values[4] = {brightness, contrast, saturation, hue};
    for (int i = 0; i < 4; ++i)
        SetNodeText(element.firstChildElement(QLatin1String(kImageValues[i])), QString::number(values[i]));
}

namespace
{

// The fields shared by the name stamp and the time stamp.
void ReadStamp(const CXmlParse& doc, const QDomElement& stamp, _OSD_STAMP_INFO_& info)
{
    // A position is the text of its element and its limits are attributes of the same element. An
    // x_pos with min 0, max 704 and text 16 gives x_min 0, x_max 704 and x_pos 16.
    const QDomElement x = stamp.firstChildElement(QStringLiteral("x_pos"));
    const QDomElement y = stamp.firstChildElement(QStringLiteral("y_pos"));
    info.show = doc.GetAttrValueByAttrName(stamp, QStringLiteral("show")) == QLatin1String("on");
    // toInt gives 0 for text that is not a number, so a malformed position reads as 0.
    info.x_pos = doc.GetNodeText(x).toInt();
    info.y_pos = doc.GetNodeText(y).toInt();
    info.x_max = doc.GetAttrValueByAttrName(x, QStringLiteral("max")).toInt();
    info.x_min = doc.GetAttrValueByAttrName(x, QStringLiteral("min")).toInt();
    info.y_max = doc.GetAttrValueByAttrName(y, QStringLiteral("max")).toInt();
    info.y_min = doc.GetAttrValueByAttrName(y, QStringLiteral("min")).toInt();
}

// The stamp is passed by value, but a QDomElement is a handle to a shared node, so the changes
// land in the document. The limits are not written, because only the switch and the position can
// be edited.
void WriteStamp(CXmlParse& doc, QDomElement stamp, const _OSD_STAMP_INFO_& info)
{
    doc.SetAttrByNode(stamp, QStringLiteral("show"), info.show ? QStringLiteral("on") : QStringLiteral("off"));
    doc.SetNodeText(stamp.firstChildElement(QStringLiteral("x_pos")), QString::number(info.x_pos));
    doc.SetNodeText(stamp.firstChildElement(QStringLiteral("y_pos")), QString::number(info.y_pos));
}

} // namespace

// The result tells whether the channel exists. A channel without a name_stamp still gives true and
// leaves stamp unchanged, so callers should pass a record with sensible starting values.
bool CXmlParse::GetOSDStampInfoByChNum(int channel, _OSD_STAMP_INFO_& stamp) const
{
    const QDomElement element = ChannelElement(channel);
    if (element.isNull())
        return false;
    const QDomElement nameStamp = element.firstChildElement(QStringLiteral("name_stamp"));
    if (!nameStamp.isNull())
        ReadStamp(*this, nameStamp, stamp);
    return true;
}

void CXmlParse::SetOSDStampInfoByChNum(int channel, const _OSD_STAMP_INFO_& stamp)
{
    QDomElement element = ChannelElement(channel);
    // A channel missing from the document is appended first. That can fail too, which is why the
    // element is tested a second time.
    if (element.isNull())
        element = AppendChannel(channel);
    if (element.isNull())
        return;
    const QDomElement nameStamp = element.firstChildElement(QStringLiteral("name_stamp"));
    if (nameStamp.isNull()) {
        CopyFromCurrentChannel(element, QStringLiteral("name_stamp"));
        return;
    }
    WriteStamp(*this, nameStamp, stamp);
}

// Unlike GetOSDStampInfoByChNum, this gives false when the channel exists but has no stamp
// element, and stamp is then untouched.
bool CXmlParse::GetTimeStampInfoByChNum(int channel, _TIME_STAMP_INFO_& stamp) const
{
    // Looking up a child of a null element gives null again, so the one test below covers both a
    // missing channel and a missing stamp.
    const QDomElement timeStamp = ChannelElement(channel).firstChildElement(QStringLiteral("time_stamp"));
    if (timeStamp.isNull())
        return false;
    ReadStamp(*this, timeStamp, stamp);
    // The stamp fields common to both kinds are read by now; sel and the list of positions exist
    // only for the time stamp.
    stamp.sel = GetAttrValueByAttrName(timeStamp, QStringLiteral("sel"));
    GetChildNodeIDValues(timeStamp, stamp.positions);
    return true;
}

// Makes up what is missing before it writes: first the channel, then the time_stamp element copied
// from the current channel. The caller's values go in last, so they replace the copied ones.
void CXmlParse::SetTimeStampInfoByChNum(int channel, const _TIME_STAMP_INFO_& stamp)
{
    QDomElement element = ChannelElement(channel);
    if (element.isNull())
        element = AppendChannel(channel);
    if (element.isNull())
        return;
    if (element.firstChildElement(QStringLiteral("time_stamp")).isNull())
        CopyFromCurrentChannel(element, QStringLiteral("time_stamp"));
    // Looked up again because the copy above may just have created it. If it is still missing,
    // there is nothing to write to.
    const QDomElement timeStamp = element.firstChildElement(QStringLiteral("time_stamp"));
    if (timeStamp.isNull())
        return;
    WriteStamp(*this, timeStamp, stamp);
    SetAttrByNode(timeStamp, QStringLiteral("sel"), stamp.sel);
}

// The sensitivity is read before the area is looked for, so a false result can come with the
// sensitivity fields already set. The grid is valid only when the result is true.
bool CXmlParse::GetMotionDetectionInfoByChNum(int channel, _MOTION_DETECTION_INFO_& info) const
{
    const QDomElement element = ChannelElement(channel);
    if (element.isNull())
        return false;
    const QDomElement motion = element.firstChildElement(QStringLiteral("motion_alarm"));
    const QDomElement sensitivity = motion.firstChildElement(QStringLiteral("sensitivity"));
    info.sensitivity_max = ToInt(GetAttrValueByAttrName(sensitivity, QStringLiteral("max")));
    info.sensitivity_min = ToInt(GetAttrValueByAttrName(sensitivity, QStringLiteral("min")));
    info.sensitivity = ToInt(GetNodeText(sensitivity));

    const QDomElement area = motion.firstChildElement(QStringLiteral("area_info"));
    if (area.isNull())
        return false;
    info.width = ToInt(GetAttrValueByAttrName(area, QStringLiteral("width")));
    info.height = ToInt(GetAttrValueByAttrName(area, QStringLiteral("height")));
    info.bit_width = ToInt(GetAttrValueByAttrName(area, QStringLiteral("bit_width")));
    // Each child element holds one word of the grid, in document order. Words are appended to
    // info.area, so the caller has to pass it in empty; otherwise the old words stay in front.
    for (QDomElement word = area.firstChildElement(); !word.isNull(); word = word.nextSiblingElement())
        info.area.push_back(ToUInt(GetNodeText(word)));
    return true;
}

// Writes the sensitivity and the whole grid. The grid's width, height and bit_width are not
// written, so the words in info.area must still fit the layout that was read.
void CXmlParse::SetMotionDetectionInfoByChNum(int channel, const _MOTION_DETECTION_INFO_& info)
{
    const QDomElement element = ChannelElement(channel);
    if (element.isNull())
        return;
    const QDomElement motion = element.firstChildElement(QStringLiteral("motion_alarm"));
    SetNodeText(motion.firstChildElement(QStringLiteral("sensitivity")), QString::number(info.sensitivity));
    QDomElement area = motion.firstChildElement(QStringLiteral("area_info"));
    // The sensitivity is already written at this point; a missing area_info skips only the grid.
    if (area.isNull())
        return;
    // The old words have to go first, or the new ones would be added behind them and the grid
    // would grow with each save.
    RemoveChildNodes(area);
    for (quint32 word : info.area)
        AddElement(area, QStringLiteral("item"), QString::number(word));
}

// Collects one value per channel for the given stream, keyed by the channel's index attribute.
// With streamIndex 1, a channel of index 3 whose stream 1 has resolution sel 2 adds the pair 3 and
// 2. For any other wanted text the map stays as it was, yet the result is true.
bool CXmlParse::GetAllCHCurResSel(int streamIndex, const QString& wanted, std::map<int, int>& values) const
{
    const QDomElement channels = GetDOMElementPtr(QStringLiteral("channels"));
    if (channels.isNull())
        return false;
    const bool resolution = wanted == QLatin1String("resolution");
    const bool rate = wanted == QLatin1String("rate");
    for (QDomElement channel = channels.firstChildElement(); !channel.isNull();
         channel = channel.nextSiblingElement()) {
        const int index = ToInt(GetAttrValueByAttrName(channel, QStringLiteral("index")));
        const QDomElement streams = channel.firstChildElement(QStringLiteral("streams"));
        for (QDomElement stream = streams.firstChildElement(); !stream.isNull(); stream = stream.nextSiblingElement()) {
            if (ToInt(GetAttrValueByAttrName(stream, QStringLiteral("index"))) != streamIndex)
                continue;
            // The resolution is the chosen id in the sel attribute, while the rate is the
            // element's text. insert keeps an entry that is already there, so the map should come
            // in empty.
            if (resolution)
                values.insert(std::make_pair(index, ToInt(GetAttrValueByAttrName(
                                                        stream.firstChildElement(QStringLiteral("resolution")), QStringLiteral("sel")))));
            else if (rate)
                values.insert(std::make_pair(index, ToInt(GetNodeText(stream.firstChildElement(QStringLiteral("rate"))))));
            // The first stream with the index counts, and the rest of this channel's streams are
            // passed over.
            break;
        }
    }
    return true;
}

} // namespace XML_DEVICE_INFO
