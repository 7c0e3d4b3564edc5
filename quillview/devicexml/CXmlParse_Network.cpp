// Network addressing and ports, DDNS, the e-mail server with its receivers, and 3G.
// User names and passwords travel Base64 in the document and are plain in the records;
// nothing here writes either to a log.
#include "CXmlParse.h"

namespace XML_DEVICE_INFO
{

namespace
{
// Prints the value as a 32-bit unsigned number: 8000 stays "8000", while -1 wraps to "4294967295".
// No minus sign can therefore appear in a port element.
QString Unsigned(int value)
{
    return QString::number(static_cast<quint32>(value));
}
} // namespace

bool CXmlParse::GetNetWorkInfo(_NETWORK_INFO_& info) const
{
    const QDomElement network = GetDOMElementPtr(QStringLiteral("network"));
    // The value is the result, and the two limits come back through the last arguments.
    // SetNetWorkInfo writes the value alone, without checking it against them.
    info.http_port = ReadBoundedNumber(network, QStringLiteral("http_port"), info.http_port_min, info.http_port_max);
    info.server_port =
        ReadBoundedNumber(network, QStringLiteral("server_port"), info.server_port_min, info.server_port_max);
    info.dns1 = ChildText(network, QStringLiteral("dns1"));
    info.dns2 = ChildText(network, QStringLiteral("dns2"));
    // The address settings are attributes of one addr_info element, unlike the ports and DNS
    // servers, which are child elements with text. Here dhcp is an attribute too, whereas the
    // Wi-Fi section keeps it as the text of its dhcp element.
    const QDomElement address = network.firstChildElement(QStringLiteral("addr_info"));
    info.dhcp = GetAttrValueByAttrName(address, QStringLiteral("dhcp")) == QLatin1String("yes");
    info.ipaddr = GetAttrValueByAttrName(address, QStringLiteral("ipaddr"));
    info.submask = GetAttrValueByAttrName(address, QStringLiteral("submask"));
    info.gateway = GetAttrValueByAttrName(address, QStringLiteral("gateway"));
    return true;
}

void CXmlParse::SetNetWorkInfo(const _NETWORK_INFO_& info)
{
    const QDomElement network = GetDOMElementPtr(QStringLiteral("network"));
    SetChildText(network, QStringLiteral("http_port"), Unsigned(info.http_port));
    SetChildText(network, QStringLiteral("server_port"), Unsigned(info.server_port));
    SetChildText(network, QStringLiteral("dns1"), info.dns1);
    SetChildText(network, QStringLiteral("dns2"), info.dns2);
    const QDomElement address = network.firstChildElement(QStringLiteral("addr_info"));
    SetAttrByNode(address, QStringLiteral("dhcp"), YesNo(info.dhcp));
    SetAttrByNode(address, QStringLiteral("ipaddr"), info.ipaddr);
    SetAttrByNode(address, QStringLiteral("submask"), info.submask);
    SetAttrByNode(address, QStringLiteral("gateway"), info.gateway);
}

// Fills the record from the ddns section: first the switch, then the services on offer, then the
// account values. Services are appended to info.protocols, so a reused record keeps its earlier
// entries in front of the new ones.
bool CXmlParse::GetDDNSInfo(_DDNS_INFO_& info) const
{
    const QDomElement ddns = GetDOMElementPtr(QStringLiteral("ddns"));
    if (ddns.isNull())
        return false;
    info.enable = ChildText(ddns, QStringLiteral("enable")) == QLatin1String("on");
    const QDomElement protocol = ddns.firstChildElement(QStringLiteral("protocol"));
    // Without a protocol element the read fails, but info.enable has already been set. On false
    // the caller should not take the record as unchanged.
    if (protocol.isNull())
        return false;

    info.protocol_sel = ToInt(GetAttrValueByAttrName(protocol, QStringLiteral("sel")));
    // Turns an attribute into a bool by an exact match: "yes" is true, and other spellings such as
    // "Yes" or "1" are false.
    const auto flag = [this](const QDomElement& element, const char* name) {
        return GetAttrValueByAttrName(element, QString::fromLatin1(name)) == QLatin1String("yes");
    };
    // The tag of a service is not looked at; each child element of protocol becomes one entry, in
    // document order. Its display name is the element's text, its id and support flags are
    // attributes.
    for (QDomElement service = protocol.firstChildElement(); !service.isNull(); service = service.nextSiblingElement()) {
        _DDNS_PROTOCOL_INFO_ entry;
        entry.id = ToInt(GetAttrValueByAttrName(service, QStringLiteral("id")));
        entry.support_username = flag(service, "support_username");
        entry.support_password = flag(service, "support_password");
        entry.support_serveraddr = flag(service, "support_serveraddr");
        entry.support_domain = flag(service, "support_domain");
        entry.support_serverport = flag(service, "support_serverport");
        entry.name = GetNodeText(service);
        info.protocols.push_back(entry);
    }

    info.server_addr_max_len = ReadLimitedText(ddns, QStringLiteral("server_addr"), false, info.server_addr);
    info.domain_max_len = ReadLimitedText(ddns, QStringLiteral("domain"), false, info.domain);
    // The true goes with values that are Base64 in the document; SetDDNSInfo writes these two with
    // SetNodeTextBase64. Passing false here would put the encoded text in the record, and the next
    // save would encode it a second time.
    info.username_max_len = ReadLimitedText(ddns, QStringLiteral("username"), true, info.username);
    info.password_max_len = ReadLimitedText(ddns, QStringLiteral("password"), true, info.password);

    // The port is optional. When the element is absent, the port and its limits keep the values
    // the caller passed in, so look at has_server_port before using them.
    info.has_server_port = !ddns.firstChildElement(QStringLiteral("server_port")).isNull();
    if (info.has_server_port)
        info.server_port =
            ReadBoundedNumber(ddns, QStringLiteral("server_port"), info.server_port_min, info.server_port_max);
    return true;
}

void CXmlParse::SetDDNSInfo(const _DDNS_INFO_& info)
{
    const QDomElement ddns = GetDOMElementPtr(QStringLiteral("ddns"));
    if (ddns.isNull())
        return;
    SetChildText(ddns, QStringLiteral("enable"), OnOff(info.enable));
    // Only the selection changes; the service entries below protocol stay as they were read, and
    // edits to info.protocols are not written.
    SetChildAttr(ddns, QStringLiteral("protocol"), QStringLiteral("sel"), QString::number(info.protocol_sel));
    SetChildText(ddns, QStringLiteral("server_addr"), info.server_addr);
    SetChildText(ddns, QStringLiteral("server_port"), Unsigned(info.server_port));
    SetChildText(ddns, QStringLiteral("domain"), info.domain);
    SetNodeTextBase64(ddns.firstChildElement(QStringLiteral("username")), info.username);
    SetNodeTextBase64(ddns.firstChildElement(QStringLiteral("password")), info.password);
}

// A missing email_info gives false with the record untouched. A missing receivers element still
// gives true: the loop over a null element runs zero times, and no receiver is added.
bool CXmlParse::GetEmailInfo(_EMAIL_INFO_& info) const
{
    const QDomElement mail = GetDOMElementPtr(QStringLiteral("email_info"));
    if (mail.isNull())
        return false;
    info.smtp_addr_max_len = ReadLimitedText(mail, QStringLiteral("smtp_addr"), false, info.smtp_addr);
    info.smtp_port = ReadBoundedNumber(mail, QStringLiteral("smtp_port"), info.smtp_port_min, info.smtp_port_max);
    info.security_sel = ReadChoice(mail.firstChildElement(QStringLiteral("security")), info.security_list);
    // Both this and authentication stay text instead of becoming flags, and SetEmailInfo writes
    // the text back as it stands.
    info.attachment = ChildText(mail, QStringLiteral("attachment"));
    info.authentication = ChildText(mail, QStringLiteral("authentication"));
    info.username_max_len = ReadLimitedText(mail, QStringLiteral("username"), true, info.username);
    info.password_max_len = ReadLimitedText(mail, QStringLiteral("password"), true, info.password);
    info.from_email_max_len = ReadLimitedText(mail, QStringLiteral("from_email"), false, info.from_email);

    const QDomElement receivers = mail.firstChildElement(QStringLiteral("receivers"));
    // The limits for the receiver list sit as attributes on the receivers element. SetEmailInfo
    // does not apply them, so a caller adding receivers has to respect the count and the lengths.
    info.max_count = ToInt(GetAttrValueByAttrName(receivers, QStringLiteral("max_count")));
    info.name_max_len = ToInt(GetAttrValueByAttrName(receivers, QStringLiteral("name_max_len")));
    info.email_addr_max_len = ToInt(GetAttrValueByAttrName(receivers, QStringLiteral("email_addr_max_len")));
    info.noname = GetAttrValueByAttrName(receivers, QStringLiteral("noname")) == QLatin1String("yes");
    for (QDomElement item = receivers.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        _RECEIVER_INFO_ receiver;
        receiver.id = ToInt(GetAttrValueByAttrName(item, QStringLiteral("id")));
        // The name is encoded and the address plain: SetEmailInfo writes the name through
        // QStringToSBase64Coder and the address unchanged. The two reads differ for that reason.
        receiver.name = GetNodeTextEx(item.firstChildElement(QStringLiteral("name")));
        receiver.email_addr = ChildText(item, QStringLiteral("email_addr"));
        info.receivers.insert(std::make_pair(receiver.id, receiver)); // the first of equal ids stays
    }
    return true;
}

void CXmlParse::SetEmailInfo(const _EMAIL_INFO_& info)
{
    const QDomElement mail = GetDOMElementPtr(QStringLiteral("email_info"));
    if (mail.isNull())
        return;
    SetChildText(mail, QStringLiteral("smtp_addr"), info.smtp_addr);
    SetChildText(mail, QStringLiteral("smtp_port"), Unsigned(info.smtp_port));
    SetChildAttr(mail, QStringLiteral("security"), QStringLiteral("sel"), QString::number(info.security_sel));
    SetChildText(mail, QStringLiteral("attachment"), info.attachment);
    SetChildText(mail, QStringLiteral("authentication"), info.authentication);
    SetNodeTextBase64(mail.firstChildElement(QStringLiteral("username")), info.username);
    SetNodeTextBase64(mail.firstChildElement(QStringLiteral("password")), info.password);
    SetChildText(mail, QStringLiteral("from_email"), info.from_email);

    const QDomElement receivers = mail.firstChildElement(QStringLiteral("receivers"));
    // By now the server and account values above are already in the document; a missing receivers
    // element skips just the list.
    if (receivers.isNull())
        return;
    // The list is rebuilt, not matched by id, so a receiver taken out of the record disappears
    // from the document. Of each entry only id, name and email_addr are written again; other
    // content of an old item is not carried over.
    RemoveChildNodes(receivers);
    // The marker is compared with the plain name, before encoding. Once encoded it would no longer
    // match and would be saved as if it were a real name.
    const QString marker = QString::fromLatin1(NODE_NOT_EXIST);
    for (const auto& entry : info.receivers) {
        const _RECEIVER_INFO_& receiver = entry.second;
        // The reader accepts an item under whatever tag it has, but it is always written as
        // "receiver".
        QDomElement item = AddElement(receivers, QStringLiteral("receiver"), QString());
        // The id comes from the record, not from the key of the container. Keep the two equal when
        // adding a receiver, because GetEmailInfo uses the id as the key and drops a second entry
        // with the same one.
        AddAttribute(item, QStringLiteral("id"), QString::number(receiver.id));
        // A receiver read without a name or address gets an empty one, never the marker.
        AddElement(item, QStringLiteral("name"),
                   receiver.name == marker ? QString() : QStringToSBase64Coder(receiver.name));
        AddElement(item, QStringLiteral("email_addr"), receiver.email_addr == marker ? QString() : receiver.email_addr);
    }
}

bool CXmlParse::Get3GNetInfo(_3GNET_INFO_& info) const
{
    const QDomElement net = GetDOMElementPtr(QStringLiteral("_3Gnet_info"));
    if (net.isNull())
        return false;
    info.switch_on = ChildText(net, QStringLiteral("switch")) == QLatin1String("on");
    info.type_sel = ReadChoice(net.firstChildElement(QStringLiteral("type")), info.type_list);
    info.connectpoint_max_len = ReadLimitedText(net, QStringLiteral("connectpoint"), false, info.connectpoint);
    info.apn_max_len = ReadLimitedText(net, QStringLiteral("apn"), false, info.apn);
    // As in the DDNS and e-mail sections, user name and password are Base64 in the document, hence
    // the true; connectpoint and apn above are plain.
    info.username_max_len = ReadLimitedText(net, QStringLiteral("username"), true, info.username);
    info.password_max_len = ReadLimitedText(net, QStringLiteral("password"), true, info.password);
    return true;
}

// Expects a record filled by Get3GNetInfo: the values go out without a comparison, so fields left
// at their defaults replace what the device had. Without a _3Gnet_info section nothing is written.
void CXmlParse::Set3GNetInfo(const _3GNET_INFO_& info)
{
    const QDomElement net = GetDOMElementPtr(QStringLiteral("_3Gnet_info"));
    if (net.isNull())
        return;
    SetChildText(net, QStringLiteral("switch"), OnOff(info.switch_on));
    SetChildText(net, QStringLiteral("connectpoint"), info.connectpoint);
    SetChildText(net, QStringLiteral("apn"), info.apn);
    SetNodeTextBase64(net.firstChildElement(QStringLiteral("username")), info.username);
    SetNodeTextBase64(net.firstChildElement(QStringLiteral("password")), info.password);
}

} // namespace XML_DEVICE_INFO
