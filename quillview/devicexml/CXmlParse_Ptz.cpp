// PTZ protocol, presets and cruises of a channel.
#include "CXmlParse.h"

#include <vector>

namespace XML_DEVICE_INFO
{

// Returns false only when the channel itself is missing, and config is then untouched. A channel
// without a ptz element still gives true: in QDom a child lookup on a null element just yields
// another null element, so the fields take what the helpers return for a missing node. True is
// therefore no proof that the channel has PTZ.
bool CXmlParse::GetPTZProtocolInfoByChNum(int channel, _PTZ_PRO_CONFIG_& config) const
{
    const QDomElement element = ChannelElement(channel);
    if (element.isNull())
        return false;
    const QDomElement ptz = element.firstChildElement(QStringLiteral("ptz"));
    config.switch_text = GetNodeText(ptz.firstChildElement(QStringLiteral("switch")));
    const QDomElement address = ptz.firstChildElement(QStringLiteral("address"));
    // The address element carries its allowed range as attributes and the current address as its
    // text, so one element fills three fields.
    config.address_min = ToInt(GetAttrValueByAttrName(address, QStringLiteral("min")));
    config.address_max = ToInt(GetAttrValueByAttrName(address, QStringLiteral("max")));
    config.address = ToInt(GetNodeText(address));
    const QDomElement protocol = ptz.firstChildElement(QStringLiteral("protocol"));
    config.protocol = ToInt(GetAttrValueByAttrName(protocol, QStringLiteral("sel")));
    GetChildNodeIDValues(protocol, config.protocols);
    const QDomElement baudrate = ptz.firstChildElement(QStringLiteral("baudrate"));
    config.baudrate = ToInt(GetAttrValueByAttrName(baudrate, QStringLiteral("sel")));
    GetChildNodeIDValues(baudrate, config.baudrates);
    return true;
}

// Writes just the current choices back; the address range and the offered protocols and baud rates
// stay as loaded. The const elements are no obstacle, since a QDomElement is a handle to a shared
// node and a change through it reaches the document.
void CXmlParse::SetPTZProtocolInfoByChNum(int channel, const _PTZ_PRO_CONFIG_& config)
{
    const QDomElement ptz = ChannelElement(channel).firstChildElement(QStringLiteral("ptz"));
    SetNodeText(ptz.firstChildElement(QStringLiteral("switch")), config.switch_text);
    // The cast makes the address unsigned before it becomes text, so a stored -1 goes out as
    // 4294967295 and no minus sign is sent.
    SetNodeText(ptz.firstChildElement(QStringLiteral("address")), QString::number(static_cast<quint32>(config.address)));
    SetAttrByNode(ptz.firstChildElement(QStringLiteral("protocol")), QStringLiteral("sel"), QString::number(config.protocol));
    SetAttrByNode(ptz.firstChildElement(QStringLiteral("baudrate")), QStringLiteral("sel"), QString::number(config.baudrate));
}

// One null check covers a missing channel, ptz or presets element, because null passes down the
// chain of lookups. Presets are appended to info.presets, so a caller wanting just this channel's
// presets passes an empty list.
bool CXmlParse::GetPTZPresetInfoByChNum(int channel, _PRESET_INFO_& info) const
{
    const QDomElement presets =
        ChannelElement(channel).firstChildElement(QStringLiteral("ptz")).firstChildElement(QStringLiteral("presets"));
    if (presets.isNull())
        return false;
    info.char_encode = GetAttrValueByAttrName(presets, QStringLiteral("char_encode"));
    info.name_max_len = ToInt(GetAttrValueByAttrName(presets, QStringLiteral("name_max_len")));
    info.max_count = ToInt(GetAttrValueByAttrName(presets, QStringLiteral("max_count")));
    info.fixed_count = GetAttrValueByAttrName(presets, QStringLiteral("fixed_count")) == QLatin1String("yes");
    info.namereadonly = GetAttrValueByAttrName(presets, QStringLiteral("namereadonly")) == QLatin1String("yes");
    for (QDomElement item = presets.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        _PRESET_ITEM_ preset;
        preset.index = ToInt(GetAttrValueByAttrName(item, QStringLiteral("index")));
        preset.switch_text = GetAttrValueByAttrName(item, QStringLiteral("switch"));
        // Both the raw text and the derived flag are kept. The match is exact, so "ON" leaves
        // switch_on false, and SetPTZPresetInfoByChNum saves the flag: editing switch_text alone
        // changes nothing in the request.
        preset.switch_on = preset.switch_text == QLatin1String("on");
        preset.name = Base64CoderToQString(item.text());
        info.presets.push_back(preset);
    }
    return true;
}

// Replaces the whole list rather than merging: a preset absent from info.presets is gone from the
// document afterwards. The attributes of the presets element, such as max_count, are left as
// loaded.
void CXmlParse::SetPTZPresetInfoByChNum(int channel, const _PRESET_INFO_& info)
{
    QDomElement presets =
        ChannelElement(channel).firstChildElement(QStringLiteral("ptz")).firstChildElement(QStringLiteral("presets"));
    if (presets.isNull())
        return;
    // The reader takes any element as a preset, whatever its name: every one goes, or a
    // differently named preset of the reply would be sent twice. Comments stay.
    std::vector<QDomNode> old;
    // The nodes are collected first and removed in a second loop, since a removed node no longer
    // has a next sibling and the walk would end after the first removal.
    for (QDomNode item = presets.firstChild(); !item.isNull(); item = item.nextSibling())
        if (!item.isComment())
            old.push_back(item);
    for (QDomNode& item : old)
        presets.removeChild(item);

    for (const _PRESET_ITEM_& preset : info.presets) {
        // A name that holds the marker for a missing node is sent as empty text, so the marker
        // itself never becomes a preset name.
        const QString name = preset.name == QLatin1String(NODE_NOT_EXIST) ? QString() : QStringToSBase64Coder(preset.name);
        QDomElement item = AddElement(presets, QStringLiteral("preset"), name);
        AddAttribute(item, QStringLiteral("index"), QString::number(preset.index));
        AddAttribute(item, QStringLiteral("switch"), OnOff(preset.switch_on));
    }
}

// The dwell times and speed range are read before the check for the cruises element, so a false
// result can still leave those fields filled in. Cruises are appended in document order.
bool CXmlParse::GetPTZCruiseInfoByChNum(int channel, _CRUISE_CONFIG_& config) const
{
    const QDomElement element = ChannelElement(channel);
    if (element.isNull())
        return false;
    const QDomElement ptz = element.firstChildElement(QStringLiteral("ptz"));
    ReadRangeList(ptz.firstChildElement(QStringLiteral("cruise_dwell_time_list")), config.dwell_time_list);
    const QDomElement speed = ptz.firstChildElement(QStringLiteral("cruise_dwell_speed_range"));
    config.speed_min = ToInt(GetAttrValueByAttrName(speed, QStringLiteral("min")));
    config.speed_max = ToInt(GetAttrValueByAttrName(speed, QStringLiteral("max")));

    const QDomElement cruises = ptz.firstChildElement(QStringLiteral("cruises"));
    if (cruises.isNull())
        return false;
    config.char_encode = GetAttrValueByAttrName(cruises, QStringLiteral("char_encode"));
    config.name_max_len = ToInt(GetAttrValueByAttrName(cruises, QStringLiteral("name_max_len")));
    config.cruise_max_count = ToInt(GetAttrValueByAttrName(cruises, QStringLiteral("cruise_max_count")));
    config.cruise_point_max_count = ToInt(GetAttrValueByAttrName(cruises, QStringLiteral("cruise_point_max_count")));
    config.fixed_count = GetAttrValueByAttrName(cruises, QStringLiteral("fixed_count")) == QLatin1String("yes");
    config.namereadonly = GetAttrValueByAttrName(cruises, QStringLiteral("namereadonly")) == QLatin1String("yes");
    for (QDomElement item = cruises.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        _CRUISE_ITEM_ cruise;
        cruise.index = ToInt(GetAttrValueByAttrName(item, QStringLiteral("index")));
        // SetPTZCruiseInfoByChNum writes this attribute as Base64, unlike the numeric ones, so
        // reader and writer have to keep the same encoding.
        cruise.name = GetAttrValueByAttrNameEx(item, QStringLiteral("name"));
        // Any child element counts as a stop, whatever its name, and the order of the children
        // becomes the order of the points. The cruisepointcount attribute is not consulted.
        for (QDomElement stop = item.firstChildElement(); !stop.isNull(); stop = stop.nextSiblingElement()) {
            _CRUISE_POINT_ITEM_ point;
            point.preset_index = ToInt(GetAttrValueByAttrName(stop, QStringLiteral("preset_index")));
            point.dwell_speed = ToInt(GetAttrValueByAttrName(stop, QStringLiteral("dwell_speed")));
            point.dwell_time = ToInt(GetAttrValueByAttrName(stop, QStringLiteral("dwell_time_list_sec")));
            cruise.points.push_back(point);
        }
        config.cruises.push_back(cruise);
    }
    return true;
}

// Takes the presets out of the loaded document, not just out of one request. After this
// GetPTZPresetInfoByChNum returns false for the channel and SetPTZPresetInfoByChNum does nothing,
// so presets must be read or edited beforehand.
void CXmlParse::LeaveOutPTZPresets(int channel)
{
    QDomElement ptz = ChannelElement(channel).firstChildElement(QStringLiteral("ptz"));
    const QDomElement presets = ptz.firstChildElement(QStringLiteral("presets"));
    if (!presets.isNull())
        ptz.removeChild(presets);
}

void CXmlParse::SetPTZCruiseInfoByChNum(int channel, std::list<_CRUISE_ITEM_> cruises)
{
    QDomElement ptz = ChannelElement(channel).firstChildElement(QStringLiteral("ptz"));
    if (ptz.isNull())
        return;
    // This runs before the cruises lookup, so the presets are dropped even when the channel has no
    // cruises element and the method returns without writing any.
    LeaveOutPTZPresets(channel);
    QDomElement list = ptz.firstChildElement(QStringLiteral("cruises"));
    if (list.isNull())
        return;
    RemoveChildNodes(list);
    for (const _CRUISE_ITEM_& cruise : cruises) {
        QDomElement item = AddElement(list, QStringLiteral("cruise"), QString());
        AddAttribute(item, QStringLiteral("index"), QString::number(cruise.index));
        // A name read as missing stays missing rather than becoming the marker's Base64.
        if (cruise.name != QLatin1String(NODE_NOT_EXIST))
            AddAttribute(item, QStringLiteral("name"), QStringToSBase64Coder(cruise.name));
        // The count is derived from the points written below, so the two cannot disagree: three
        // points give "3", and a cruise without points gives "0" and no children.
        AddAttribute(item, QStringLiteral("cruisepointcount"), QString::number(cruise.points.size()));
        for (const _CRUISE_POINT_ITEM_& point : cruise.points) {
            QDomElement stop = AddElement(item, QStringLiteral("cruise_point"), QString());
            AddAttribute(stop, QStringLiteral("preset_index"), QString::number(point.preset_index));
            AddAttribute(stop, QStringLiteral("dwell_speed"), QString::number(point.dwell_speed));
            AddAttribute(stop, QStringLiteral("dwell_time_list_sec"), QString::number(point.dwell_time));
        }
    }
}

} // namespace XML_DEVICE_INFO
