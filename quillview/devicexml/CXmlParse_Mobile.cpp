// Vehicle recorder: Wi-Fi settings and the access points seen, the central server and the
// power on/off settings. Every text here is plain; the Wi-Fi password is never logged.
#include "CXmlParse.h"

namespace XML_DEVICE_INFO
{

namespace
{
// The additional power times, in the order the writer visits them.
const char* const kAdvanceNames[2] = {"advance_off_time", "advance_on_time"};
} // namespace

// Returns false before touching info when wifi_info is absent, so the record keeps what it held.
// Once the section is found the result is true, even if some of its children are missing.
bool CXmlParse::GetWifiInfo(_WIFI_INFO_& info) const
{
    const QDomElement wifi = GetDOMElementPtr(QStringLiteral("wifi_info"));
    if (wifi.isNull())
        return false;
    // The comparison is exact and case-sensitive: "on" gives true, while "ON" or "1" gives false.
    // SetWifiInfo writes the flag through OnOff, so reader and writer must agree on the spelling.
    info.switch_on = ChildText(wifi, QStringLiteral("switch")) == QLatin1String("on");
    // For these three the selection is the return value and the options go to the list argument.
    // SetWifiInfo writes back only the sel attribute, so a change to one of the lists does not
    // reach the document.
    info.authmode_sel = ReadChoice(wifi.firstChildElement(QStringLiteral("authmode")), info.authmode_list);
    info.encryptype_sel = ReadChoice(wifi.firstChildElement(QStringLiteral("encryptype")), info.encryptype_list);
    info.channel_sel = ReadChoice(wifi.firstChildElement(QStringLiteral("channel")), info.channel_list);

    // One dhcp element carries both kinds of value: the addresses are its attributes, the yes/no
    // flag is its own text.
    const QDomElement dhcp = wifi.firstChildElement(QStringLiteral("dhcp"));
    info.ipaddr = GetAttrValueByAttrName(dhcp, QStringLiteral("ipaddr"));
    info.submask = GetAttrValueByAttrName(dhcp, QStringLiteral("submask"));
    info.gateway = GetAttrValueByAttrName(dhcp, QStringLiteral("gateway"));
    info.dns = GetAttrValueByAttrName(dhcp, QStringLiteral("dns"));
    info.dhcp = GetNodeText(dhcp) == QLatin1String("yes");

    // The false marks a value stored as plain text, matching the SetChildText calls in
    // SetWifiInfo. The Base64 fields of the network sections pass true and are written with
    // SetNodeTextBase64; change both sides together.
    info.ssid_max_len = ReadLimitedText(wifi, QStringLiteral("ssid"), false, info.ssid);
    info.password_max_len = ReadLimitedText(wifi, QStringLiteral("password"), false, info.password);
    info.mac = ChildText(wifi, QStringLiteral("mac"));
    return true;
}

// The fields written here go out without being compared with the document, so fill the record with
// GetWifiInfo first and then change it. A fresh record would put its defaults over the device's
// values.
void CXmlParse::SetWifiInfo(const _WIFI_INFO_& info)
{
    // A QDomElement is a handle to a node shared with the document, so the edits below change the
    // document itself although this local is const. A missing section is not created; the call
    // then does nothing.
    const QDomElement wifi = GetDOMElementPtr(QStringLiteral("wifi_info"));
    if (wifi.isNull())
        return;
    SetChildText(wifi, QStringLiteral("switch"), OnOff(info.switch_on));
    const QDomElement dhcp = wifi.firstChildElement(QStringLiteral("dhcp"));
    SetAttrByNode(dhcp, QStringLiteral("ipaddr"), info.ipaddr);
    SetAttrByNode(dhcp, QStringLiteral("submask"), info.submask);
    SetAttrByNode(dhcp, QStringLiteral("gateway"), info.gateway);
    SetAttrByNode(dhcp, QStringLiteral("dns"), info.dns);
    SetChildAttr(wifi, QStringLiteral("authmode"), QStringLiteral("sel"), QString::number(info.authmode_sel));
    SetChildAttr(wifi, QStringLiteral("encryptype"), QStringLiteral("sel"), QString::number(info.encryptype_sel));
    SetChildAttr(wifi, QStringLiteral("channel"), QStringLiteral("sel"), QString::number(info.channel_sel));
    SetChildText(wifi, QStringLiteral("ssid"), info.ssid);
    SetChildText(wifi, QStringLiteral("password"), info.password);
    SetChildText(wifi, QStringLiteral("mac"), info.mac);
}

// Reads a document whose root is itself the list, so there is no section to look up. A root
// without children gives true and adds nothing; false means there is no root. Entries are
// appended, so pass an empty list unless the old ones should stay.
bool CXmlParse::GetWifiItemInfo(std::list<_WIFI_ITEM_INFO_>& items) const
{
    const QDomElement root = GetRootEment();
    if (root.isNull())
        return false;
    // Every child of the root is an access point, whatever its name.
    for (QDomElement point = root.firstChildElement(); !point.isNull(); point = point.nextSiblingElement()) {
        _WIFI_ITEM_INFO_ item;
        item.channel = ChildText(point, QStringLiteral("channel"));
        item.ssid = ChildText(point, QStringLiteral("ssid"));
        // The element holds a pair: its text goes to authmode and its id attribute to authmode_id,
        // so text "X" with id "2" gives "X" and 2. The encryptype element below is split the same
        // way.
        const QDomElement authmode = point.firstChildElement(QStringLiteral("authmode"));
        item.authmode = GetNodeText(authmode);
        item.authmode_id = ToInt(GetAttrValueByAttrName(authmode, QStringLiteral("id")));
        const QDomElement encryptype = point.firstChildElement(QStringLiteral("encryptype"));
        item.encryptype = GetNodeText(encryptype);
        item.encryptype_id = ToInt(GetAttrValueByAttrName(encryptype, QStringLiteral("id")));
        item.signal = ChildText(point, QStringLiteral("signal"));
        item.connect = ChildText(point, QStringLiteral("connect"));
        items.push_back(item);
    }
    return true;
}

bool CXmlParse::GetServerInfo(_SERVER_INFO_& info) const
{
    const QDomElement server = GetDOMElementPtr(QStringLiteral("server_info"));
    if (server.isNull())
        return false;
    // Kept as the document's text, not turned into a bool as in the Wi-Fi section. SetServerInfo
    // writes the same text back, so a value other than on or off survives a read and a save.
    info.switch_text = ChildText(server, QStringLiteral("switch"));
    info.addr_max_len = ReadLimitedText(server, QStringLiteral("addr"), false, info.addr);
    // The port's limits are attributes and its value is the text. SetServerInfo neither writes the
    // limits nor checks the port against them, so the range is for the caller to keep.
    const QDomElement port = server.firstChildElement(QStringLiteral("port"));
    info.port_min = ToInt(GetAttrValueByAttrName(port, QStringLiteral("min")));
    info.port_max = ToInt(GetAttrValueByAttrName(port, QStringLiteral("max")));
    info.port = ToUInt(GetNodeText(port));
    const QDomElement sn = server.firstChildElement(QStringLiteral("sn"));
    info.sn_max_len = ToInt(GetAttrValueByAttrName(sn, QStringLiteral("max_len")));
    info.sn = ToUInt(GetNodeText(sn));
    info.sn_readonly = GetAttrValueByAttrName(sn, QStringLiteral("readonly")) == QLatin1String("yes");
    return true;
}

void CXmlParse::SetServerInfo(const _SERVER_INFO_& info)
{
    const QDomElement server = GetDOMElementPtr(QStringLiteral("server_info"));
    if (server.isNull())
        return;
    SetChildText(server, QStringLiteral("switch"), info.switch_text);
    SetChildText(server, QStringLiteral("addr"), info.addr);
    SetChildText(server, QStringLiteral("port"), QString::number(info.port));
    SetChildText(server, QStringLiteral("sn"), QString::number(info.sn));
}

bool CXmlParse::GetOffOnInfo(_OFF_ON_INFO_& info) const
{
    const QDomElement power = GetDOMElementPtr(QStringLiteral("on_off_info"));
    if (power.isNull())
        return false;
    // The time is the element's text and its switch an attribute of the same element, so a time
    // can stay stored while it is switched off. on_time has the same layout.
    const QDomElement off = power.firstChildElement(QStringLiteral("off_time"));
    info.off_time = GetNodeText(off);
    info.off_time_switch = GetAttrValueByAttrName(off, QStringLiteral("switch")) == QLatin1String("on");
    const QDomElement on = power.firstChildElement(QStringLiteral("on_time"));
    info.on_time = GetNodeText(on);
    info.on_time_switch = GetAttrValueByAttrName(on, QStringLiteral("switch")) == QLatin1String("on");
    info.acc_off_delay_sel = ReadChoice(power.firstChildElement(QStringLiteral("acc_off_delay_min")), info.acc_off_delay_list);
    info.acc_on_delay_sel = ReadChoice(power.firstChildElement(QStringLiteral("acc_on_delay_sec")), info.acc_on_delay_list);
    info.enable_press_enter_off = ChildText(power, QStringLiteral("enable_press_enter_off")) == QLatin1String("yes");

    // Both lists carry their own switch and limit; reading only one of each would let an
    // unedited save switch the other list off.
    _ADVANCED_INFO_* const targets[2] = {&info.advance_off, &info.advance_on};
    // Index 0 pairs advance_off_time with advance_off, index 1 advance_on_time with advance_on.
    // SetOffOnInfo relies on the same order; swapping one array alone would exchange the off and
    // on times.
    for (int i = 0; i < 2; ++i) {
        const QDomElement element = power.firstChildElement(QString::fromLatin1(kAdvanceNames[i]));
        // A recorder without this list leaves its part of the record as the caller passed it, and
        // the other list is still read.
        if (element.isNull())
            continue;
        targets[i]->switch_on = GetAttrValueByAttrName(element, QStringLiteral("switch")) == QLatin1String("on");
        targets[i]->max_num = ToInt(GetAttrValueByAttrName(element, QStringLiteral("max_num")));
        // Children are taken in document order whatever their tag, and appended, so a record used
        // for a second read would hold the times twice.
        for (QDomElement time = element.firstChildElement(); !time.isNull(); time = time.nextSiblingElement())
            targets[i]->times.push_back(GetNodeText(time));
    }
    return true;
}

void CXmlParse::SetOffOnInfo(const _OFF_ON_INFO_& info)
{
    const QDomElement power = GetDOMElementPtr(QStringLiteral("on_off_info"));
    if (power.isNull())
        return;
    SetChildText(power, QStringLiteral("off_time"), info.off_time);
    SetChildAttr(power, QStringLiteral("off_time"), QStringLiteral("switch"), OnOff(info.off_time_switch));
    SetChildText(power, QStringLiteral("on_time"), info.on_time);
    SetChildAttr(power, QStringLiteral("on_time"), QStringLiteral("switch"), OnOff(info.on_time_switch));
    SetChildAttr(power, QStringLiteral("acc_off_delay_min"), QStringLiteral("sel"), QString::number(info.acc_off_delay_sel));
    SetChildAttr(power, QStringLiteral("acc_on_delay_sec"), QStringLiteral("sel"), QString::number(info.acc_on_delay_sel));
    // This flag is spelled yes/no while the switches around it are on/off. Written with OnOff it
    // would become "on", which GetOffOnInfo compares with "yes" and reads as false.
    SetChildText(power, QStringLiteral("enable_press_enter_off"), YesNo(info.enable_press_enter_off));

    const _ADVANCED_INFO_* const sources[2] = {&info.advance_off, &info.advance_on};
    for (int i = 0; i < 2; ++i) {
        const QDomElement element = power.firstChildElement(QString::fromLatin1(kAdvanceNames[i]));
        SetAttrByNode(element, QStringLiteral("switch"), OnOff(sources[i]->switch_on));
        // The record's list is passed whole, in its order. Its length is not checked here against
        // max_num, so the caller has to keep to that limit.
        RewriteTextItems(element, sources[i]->times);
    }
}

} // namespace XML_DEVICE_INFO
