// Network, DDNS, e-mail server with its receivers, and 3G.
#include "DeviceXmlTestSupport.h"

#include <tuple>

using namespace dxt;
using namespace XML_DEVICE_INFO;

namespace
{
// (id attribute, decoded name, address) of each child of `receivers`, in document order.
typedef std::vector<std::tuple<QString, QString, QString>> ReceiverRows;
// Reads the list straight from the DOM, not through GetEmailInfo. That getter fills a map keyed by
// id, which would hide the document order, repeated ids and the id attribute as it was really
// written.
ReceiverRows Receivers(const CXmlParse& doc)
{
    ReceiverRows rows;
    const QDomElement list = doc.GetDOMElementPtr(QStringLiteral("email_info")).firstChildElement(QStringLiteral("receivers"));
    for (QDomNode node = list.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // Checks the node name inside the helper, so any caller fails if a comment or a
        // differently named child remains in the list.
        EXPECT_EQ(QStringLiteral("receiver"), node.nodeName());
        rows.emplace_back(doc.GetAttrValueByAttrName(node, QStringLiteral("id")),
                          doc.GetNodeTextEx(node.firstChildElement(QStringLiteral("name"))),
                          doc.GetNodeText(node.firstChildElement(QStringLiteral("email_addr"))));
    }
    return rows;
}
} // namespace

TEST(NetworkSettingsTest, NetworkReadWrittenAndMissing)
{
    auto doc = LoadFixture(QStringLiteral("queryNetCfg.xml"));
    _NETWORK_INFO_ info;
    ASSERT_TRUE(doc->GetNetWorkInfo(info));
    EXPECT_EQ(80, info.http_port);
    EXPECT_EQ(1, info.http_port_min);
    EXPECT_EQ(65535, info.http_port_max);
    EXPECT_EQ(6036, info.server_port);
    EXPECT_EQ(1024, info.server_port_min);
    EXPECT_EQ(QStringLiteral("8.8.4.4"), info.dns2);
    EXPECT_FALSE(info.dhcp);
    EXPECT_EQ(QStringLiteral("192.168.1.64"), info.ipaddr);
    EXPECT_EQ(QStringLiteral("255.255.255.0"), info.submask);

    info.http_port = 8080;
    info.server_port = 9000;
    info.dhcp = true;
    info.gateway = QStringLiteral("192.168.1.254");
    info.http_port_max = 1; // limits are never written
    doc->SetNetWorkInfo(info);
    _NETWORK_INFO_ read;
    // Starts from a new record, so values that the setter did not store cannot slip through from
    // the old one.
    Reparse(*doc)->GetNetWorkInfo(read);
    EXPECT_EQ(8080, read.http_port);
    EXPECT_EQ(65535, read.http_port_max);
    EXPECT_EQ(9000, read.server_port);
    EXPECT_TRUE(read.dhcp);
    EXPECT_EQ(QStringLiteral("192.168.1.254"), read.gateway);

    // No `network`: still true, every value absent; an `addr_info` without `dhcp` stays so.
    auto bare = LoadBody("<network><addr_info ipaddr=\"10.0.0.5\"/></network><other/>");
    _NETWORK_INFO_ missing;
    // Unlike the DDNS, e-mail and 3G getters, which return false for the same body, this one
    // reports success. A caller cannot detect a missing "network" by the result and has to look at
    // the values: 0 for ports, false for dhcp, the marker for addresses.
    EXPECT_TRUE(LoadBody("<other/>")->GetNetWorkInfo(missing));
    EXPECT_EQ(0, missing.http_port);
    EXPECT_FALSE(missing.dhcp);
    EXPECT_EQ(kMarker, missing.dns1);
    EXPECT_EQ(kMarker, missing.gateway);
    missing.dhcp = true;
    missing.ipaddr = QStringLiteral("10.0.0.9");
    bare->SetNetWorkInfo(missing);
    const QDomElement address = bare->GetDOMElementPtr(QStringLiteral("network")).firstChildElement(QStringLiteral("addr_info"));
    EXPECT_FALSE(address.hasAttribute(QStringLiteral("dhcp")));
    EXPECT_FALSE(address.hasAttribute(QStringLiteral("gateway")));
    EXPECT_EQ(QStringLiteral("10.0.0.9"), address.attribute(QStringLiteral("ipaddr")));
}

TEST(NetworkSettingsTest, DdnsReadAndWritten)
{
    auto doc = LoadFixture(QStringLiteral("queryDDNSCfg.xml"));
    _DDNS_INFO_ info;
    ASSERT_TRUE(doc->GetDDNSInfo(info));
    EXPECT_TRUE(info.enable);
    EXPECT_EQ(2, info.protocol_sel);
    ASSERT_EQ(3u, info.protocols.size());
    // The support flags belong to the single protocol: the first one needs no server port, the
    // last one does. They have to be looked up for the protocol in question, not once for the
    // whole list.
    const _DDNS_PROTOCOL_INFO_& first = info.protocols.front();
    EXPECT_EQ(QStringLiteral("DynDNS"), first.name);
    EXPECT_TRUE(first.support_username);
    EXPECT_TRUE(first.support_password);
    EXPECT_FALSE(first.support_serveraddr);
    EXPECT_TRUE(first.support_domain);
    EXPECT_FALSE(first.support_serverport);
    EXPECT_TRUE(info.protocols.back().support_serverport);
    EXPECT_EQ(QStringLiteral("ddns.example.net"), info.server_addr);
    EXPECT_EQ(QStringLiteral("lager-sued.example.net"), info.domain);
    EXPECT_EQ(QStringLiteral("ddnsuser"), info.username);
    EXPECT_EQ(QStringLiteral("Ddns!Secret9"), info.password);
    EXPECT_EQ(32, info.password_max_len);
    EXPECT_TRUE(info.has_server_port);
    EXPECT_EQ(8245, info.server_port);

    info.enable = false;
    info.protocol_sel = 0;
    info.password = QStringLiteral("n\u00e9u!");
    info.server_port = 8246;
    doc->SetDDNSInfo(info);
    auto fresh = Reparse(*doc);
    _DDNS_INFO_ read;
    ASSERT_TRUE(fresh->GetDDNSInfo(read));
    EXPECT_FALSE(read.enable);
    EXPECT_EQ(0, read.protocol_sel);
    EXPECT_EQ(QStringLiteral("n\u00e9u!"), read.password);
    // Looks at the stored text as well as the value read. The document must hold the Base64 form
    // while the record holds plain text. The round trip alone would also pass if both setter and
    // getter left out the coding.
    EXPECT_EQ(CXmlParse::QStringToSBase64Coder(read.password),
              fresh->GetNodeText(fresh->GetDOMElementPtr(QStringLiteral("ddns")).firstChildElement(QStringLiteral("password"))));
    EXPECT_EQ(8246, read.server_port);
    EXPECT_EQ(3u, read.protocols.size());
}

TEST(NetworkSettingsTest, DdnsWithoutProtocolOrPort)
{
    _DDNS_INFO_ info;
    info.username = QStringLiteral("kept");
    // Without "protocol" the read fails, but not without effect: "enable" has already been taken
    // over, while the username after it keeps the caller's value. A record is therefore partly
    // changed after a false result.
    EXPECT_FALSE(LoadBody("<ddns><enable>on</enable><username>eA==</username></ddns>")->GetDDNSInfo(info));
    EXPECT_TRUE(info.enable);
    EXPECT_EQ(QStringLiteral("kept"), info.username);
    EXPECT_FALSE(LoadBody("<other/>")->GetDDNSInfo(info));

    auto doc = LoadBody("<ddns><enable>off</enable><protocol sel=\"0\"/><domain>a.example</domain></ddns>");
    _DDNS_INFO_ portless;
    // A missing port leaves the caller's number alone, here 77. Only has_server_port tells whether
    // the number came from the device, so it must be checked before server_port is used.
    portless.server_port = 77;
    ASSERT_TRUE(doc->GetDDNSInfo(portless));
    EXPECT_FALSE(portless.has_server_port);
    EXPECT_EQ(77, portless.server_port);
    EXPECT_EQ(kMarker, portless.password); // the device sent none
    portless.domain = QStringLiteral("b.example");
    // Writes back a record that holds the marker as password and 77 as port. Neither may create an
    // element, while the domain, which exists, is replaced.
    doc->SetDDNSInfo(portless);
    auto fresh = Reparse(*doc);
    EXPECT_EQ(QStringLiteral("b.example"), fresh->GetNodeText(fresh->GetDOMElementPtr(QStringLiteral("ddns")).firstChildElement(QStringLiteral("domain"))));
    EXPECT_FALSE(fresh->GetXml().contains(QLatin1String("server_port")));
    EXPECT_FALSE(fresh->GetXml().contains(QLatin1String("password")));
}

TEST(NetworkSettingsTest, EmailServerReadAndWritten)
{
    auto doc = LoadFixture(QStringLiteral("queryEmailCfg.xml"));
    _EMAIL_INFO_ info;
    ASSERT_TRUE(doc->GetEmailInfo(info));
    EXPECT_EQ(QStringLiteral("smtp.example.org"), info.smtp_addr);
    EXPECT_EQ(465, info.smtp_port);
    EXPECT_EQ(1, info.security_sel);
    EXPECT_EQ(3u, info.security_list.size());
    EXPECT_EQ(QStringLiteral("yes"), info.attachment);
    EXPECT_EQ(QStringLiteral("alarm@example.org"), info.username);
    EXPECT_EQ(QStringLiteral("Mail#Secret7"), info.password);
    EXPECT_EQ(8, info.max_count);
    EXPECT_EQ(32, info.name_max_len);
    EXPECT_FALSE(info.noname);
    ASSERT_EQ(2u, info.receivers.size());
    EXPECT_EQ(QStringLiteral("Zo\u00eb \u015c"), info.receivers.at(4).name);

    info.smtp_port = 587;
    info.security_sel = 2;
    // Attachment and authentication are kept as the document's words, not as bool, so a caller has
    // to supply the exact text such as "yes" or "no".
    info.authentication = QStringLiteral("no");
    info.password = QStringLiteral("Neu#Mail1");
    // The fixture has receivers 1 and 4. Dropping 1 and adding 9 must leave 4 and 9, which shows
    // that the list is rebuilt from the map: removed receivers vanish and new ones get their own
    // element.
    info.receivers.erase(1);
    info.receivers[9] = {9, QStringLiteral("Leitstelle \u00d6st"), QStringLiteral("leit@example.org")};
    doc->SetEmailInfo(info);
    auto fresh = Reparse(*doc);
    _EMAIL_INFO_ read;
    ASSERT_TRUE(fresh->GetEmailInfo(read));
    EXPECT_EQ(587, read.smtp_port);
    EXPECT_EQ(2, read.security_sel);
    EXPECT_EQ(QStringLiteral("no"), read.authentication);
    EXPECT_EQ(QStringLiteral("Neu#Mail1"), read.password);
    EXPECT_EQ((ReceiverRows{{QStringLiteral("4"), QStringLiteral("Zo\u00eb \u015c"), QStringLiteral("zoe@example.org")},
                            {QStringLiteral("9"), QStringLiteral("Leitstelle \u00d6st"), QStringLiteral("leit@example.org")}}),
              Receivers(*fresh));
    EXPECT_EQ(8, read.max_count); // the list's attributes stay
    EXPECT_FALSE(LoadBody("<other/>")->GetEmailInfo(read));
}

TEST(NetworkSettingsTest, ReceiverLists)
{
    // Combines the awkward cases in one list: a repeated id, a comment, a receiver without a name
    // and a child with another tag. The ids are 3, 1 and 3, so two receivers remain after reading.
    const QByteArray reply =
        "<email_info><smtp_addr>s</smtp_addr><receivers max_count=\"4\" noname=\"yes\">"
        "<receiver id=\"3\"><name>Zmlyc3Q=</name><email_addr>first@example.org</email_addr></receiver>"
        "<!-- a comment is no receiver -->"
        "<receiver id=\"1\"><email_addr>one@example.org</email_addr></receiver>"
        "<entry id=\"3\"><name>c2Vjb25k</name><email_addr>second@example.org</email_addr></entry>"
        "</receivers></email_info>";
    auto doc = LoadBody(reply);
    _EMAIL_INFO_ info;
    ASSERT_TRUE(doc->GetEmailInfo(info));
    EXPECT_TRUE(info.noname);
    ASSERT_EQ(2u, info.receivers.size());
    EXPECT_EQ(QStringLiteral("first"), info.receivers.at(3).name); // the first of equal ids stays
    // The absent name is reported as the marker. When this record is written below, the marker has
    // to be left out, so that the name then reads as empty.
    EXPECT_EQ(kMarker, info.receivers.at(1).name);

    // Written in ascending id order, the comment and the odd child gone, and no receiver
    // named after the marker.
    doc->SetEmailInfo(info);
    auto fresh = Reparse(*doc);
    EXPECT_EQ((ReceiverRows{{QStringLiteral("1"), QString(), QStringLiteral("one@example.org")},
                            {QStringLiteral("3"), QStringLiteral("first"), QStringLiteral("first@example.org")}}),
              Receivers(*fresh));
    EXPECT_FALSE(fresh->GetXml().contains(QLatin1String(CXmlParse::NODE_NOT_EXIST)));

    // The receiver's own id is written, whatever key the map holds it under.
    info.receivers.clear();
    // Key 0 and id 12 differ on purpose. A writer that used the key would give the receiver the
    // wrong id.
    info.receivers[0] = {12, QStringLiteral("\u00c5sa"), QStringLiteral("asa@example.org")};
    doc->SetEmailInfo(info);
    EXPECT_EQ((ReceiverRows{{QStringLiteral("12"), QStringLiteral("\u00c5sa"), QStringLiteral("asa@example.org")}}),
              Receivers(*Reparse(*doc)));

    // An empty map leaves an empty list that keeps its attributes.
    info.receivers.clear();
    // Clearing the receivers must not remove the "receivers" element, because it also carries
    // max_count and noname, which are read again below.
    doc->SetEmailInfo(info);
    auto empty = Reparse(*doc);
    EXPECT_TRUE(Receivers(*empty).empty());
    _EMAIL_INFO_ read;
    empty->GetEmailInfo(read);
    EXPECT_EQ(4, read.max_count);
    EXPECT_TRUE(read.noname);

    // No `receivers`: the rest is still written.
    auto listless = LoadBody("<email_info><smtp_addr>old</smtp_addr></email_info>");
    info.smtp_addr = QStringLiteral("new");
    // A missing list must not end the write early: the address is still replaced, and no list is
    // created.
    listless->SetEmailInfo(info);
    EXPECT_EQ(QStringLiteral("new"), listless->GetNodeText(listless->GetDOMElementPtr(QStringLiteral("email_info")).firstChildElement(QStringLiteral("smtp_addr"))));
    EXPECT_FALSE(listless->GetXml().contains(QLatin1String("receiver")));
}

TEST(NetworkSettingsTest, ThreeGReadAndWritten)
{
    auto doc = LoadFixture(QStringLiteral("3gnet.xml"));
    _3GNET_INFO_ info;
    ASSERT_TRUE(doc->Get3GNetInfo(info));
    EXPECT_TRUE(info.switch_on);
    EXPECT_EQ(1, info.type_sel);
    EXPECT_EQ(3u, info.type_list.size());
    EXPECT_EQ(QStringLiteral("*99#"), info.connectpoint);
    EXPECT_EQ(QStringLiteral("internet.example"), info.apn);
    EXPECT_EQ(QStringLiteral("mobil"), info.username);
    EXPECT_EQ(QStringLiteral("3G-Secret5"), info.password);

    info.switch_on = false;
    info.type_sel = 2; // never written
    info.apn = QStringLiteral("web.example");
    // The non-ASCII letter makes sure that the password is coded and decoded with the same
    // character set on both ways.
    info.password = QStringLiteral("\u00fcber");
    doc->Set3GNetInfo(info);
    _3GNET_INFO_ read;
    ASSERT_TRUE(Reparse(*doc)->Get3GNetInfo(read));
    EXPECT_FALSE(read.switch_on);
    // The record asked for type 2, but the device's selection of 1 is what comes back.
    EXPECT_EQ(1, read.type_sel);
    EXPECT_EQ(QStringLiteral("web.example"), read.apn);
    EXPECT_EQ(QStringLiteral("\u00fcber"), read.password);

    _3GNET_INFO_ typeless;
    // A missing type is tolerated here, in contrast to the missing protocol of DDNS: the read
    // succeeds, the selection is 0, the list is empty and the fields after it are still filled. An
    // empty type_list is thus the sign that 0 selects nothing.
    ASSERT_TRUE(LoadBody("<_3Gnet_info><switch>on</switch><apn>a</apn></_3Gnet_info>")->Get3GNetInfo(typeless));
    EXPECT_EQ(0, typeless.type_sel);
    EXPECT_TRUE(typeless.type_list.empty());
    EXPECT_EQ(QStringLiteral("a"), typeless.apn);
    EXPECT_FALSE(LoadBody("<other/>")->Get3GNetInfo(typeless));
}
