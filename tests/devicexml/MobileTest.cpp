// Wi-Fi settings and access points, central server, power on/off of vehicle recorders.
#include "DeviceXmlTestSupport.h"

using namespace dxt;
using namespace XML_DEVICE_INFO;

namespace
{
// Checks the settings of mobile recorders in both directions: Wi-Fi, the access points found, the
// central server and the timed power on and off. Apart from the access points, which are just
// read, a test reads a record, changes fields, writes it and reads it again from a reparsed
// document. Small inline bodies then cover absent parts, where reading falls back to a marker,
// zero or false and writing must not add what the document lacks. Times shows the raw entries of a
// power list, which the record alone could not reveal.
QStringList Times(const CXmlParse& doc, const char* list)
{
    QStringList times;
    const QDomElement element =
        doc.GetDOMElementPtr(QStringLiteral("on_off_info")).firstChildElement(QString::fromLatin1(list));
    // Nodes of all kinds are listed, with the name put before the text. A comment or an odd tag
    // that outlived a rewrite would therefore show up next to the expected "item 05:00:00".
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling())
        times << node.nodeName() + QLatin1Char(' ') + doc.GetNodeText(node);
    return times;
}
} // namespace

TEST(MobileTest, WifiSettings)
{
    auto doc = LoadFixture(QStringLiteral("mobile.xml"));
    _WIFI_INFO_ info;
    ASSERT_TRUE(doc->GetWifiInfo(info));
    EXPECT_TRUE(info.switch_on);
    EXPECT_EQ(2, info.authmode_sel);
    EXPECT_EQ(3u, info.authmode_list.size());
    EXPECT_EQ(1, info.encryptype_sel);
    EXPECT_EQ(6, info.channel_sel);
    EXPECT_EQ(4u, info.channel_list.size());
    EXPECT_FALSE(info.dhcp);
    EXPECT_EQ(QStringLiteral("10.0.0.20"), info.ipaddr);
    EXPECT_EQ(QStringLiteral("255.255.255.0"), info.submask);
    EXPECT_EQ(QStringLiteral("10.0.0.1"), info.gateway);
    EXPECT_EQ(QStringLiteral("10.0.0.2"), info.dns);
    EXPECT_EQ(QStringLiteral("Depot-WLAN"), info.ssid);
    EXPECT_EQ(QStringLiteral("Wifi&Secret3"), info.password); // plain, as the device sends it
    EXPECT_EQ(64, info.password_max_len);
    EXPECT_EQ(QStringLiteral("00:1a:2b:3c:4d:60"), info.mac);

    info.switch_on = false;
    // The addresses are attributes of the "dhcp" element, and its text is the switch. The writer
    // updates the attributes but leaves the text, so dhcp comes back as false while the new
    // address and mask are kept.
    info.dhcp = true; // the text is the device's
    info.ipaddr = QStringLiteral("10.0.0.21");
    info.submask = QStringLiteral("255.255.0.0");
    info.channel_sel = 11;
    // Contains the characters that XML must escape. Getting the same string back shows that it is
    // stored as text and not taken as markup.
    info.password = QStringLiteral("<neu>&\"pw\"");
    doc->SetWifiInfo(info);
    _WIFI_INFO_ read;
    auto fresh = Reparse(*doc);
    ASSERT_TRUE(fresh->GetWifiInfo(read));
    EXPECT_FALSE(read.switch_on);
    EXPECT_FALSE(read.dhcp);
    EXPECT_EQ(QStringLiteral("10.0.0.21"), read.ipaddr);
    EXPECT_EQ(QStringLiteral("255.255.0.0"), read.submask);
    EXPECT_EQ(11, read.channel_sel);
    EXPECT_EQ(QStringLiteral("<neu>&\"pw\""), read.password);

    auto dnsless = LoadBody("<wifi_info><dhcp ipaddr=\"1.2.3.4\">yes</dhcp></wifi_info>");
    _WIFI_INFO_ partial;
    ASSERT_TRUE(dnsless->GetWifiInfo(partial));
    EXPECT_TRUE(partial.dhcp);
    EXPECT_EQ(kMarker, partial.dns);
    // The record now holds a real value, not the marker, and still no "dns" attribute may appear:
    // what counts for the writer is whether the attribute exists in the document.
    partial.dns = QStringLiteral("9.9.9.9");
    dnsless->SetWifiInfo(partial);
    EXPECT_FALSE(dnsless->GetXml().contains(QLatin1String("dns")));
    EXPECT_FALSE(LoadBody("<other/>")->GetWifiInfo(partial));
}

TEST(MobileTest, AccessPoints)
{
    auto doc = LoadFixture(QStringLiteral("wifi_list.xml"));
    std::list<_WIFI_ITEM_INFO_> points;
    ASSERT_TRUE(doc->GetWifiItemInfo(points));
    ASSERT_EQ(3u, points.size()); // the comment is no access point; any name is
    const _WIFI_ITEM_INFO_& first = points.front();
    EXPECT_EQ(QStringLiteral("6"), first.channel);
    EXPECT_EQ(QStringLiteral("Depot-WLAN"), first.ssid);
    EXPECT_EQ(2, first.authmode_id);
    EXPECT_EQ(QStringLiteral("WPA2-PSK"), first.authmode);
    EXPECT_EQ(1, first.encryptype_id);
    EXPECT_EQ(QStringLiteral("-48"), first.signal);
    EXPECT_EQ(QStringLiteral("yes"), first.connect);
    EXPECT_EQ(QStringLiteral("Caf\u00e9 Ost"), points.back().ssid);
    // A missing attribute gives the marker, not an empty string, and the access point stays in the
    // list.
    EXPECT_EQ(kMarker, points.back().signal);

    std::list<_WIFI_ITEM_INFO_> none;
    // A loaded document without access points is a success with an empty list, whereas a parser
    // that has loaded nothing fails. Callers can thus tell "none found" from "no reply".
    EXPECT_TRUE(LoadBody("")->GetWifiItemInfo(none));
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(CXmlParse().GetWifiItemInfo(none));
}

TEST(MobileTest, CentralServer)
{
    auto doc = LoadFixture(QStringLiteral("mobile.xml"));
    _SERVER_INFO_ info;
    ASSERT_TRUE(doc->GetServerInfo(info));
    EXPECT_EQ(QStringLiteral("on"), info.switch_text);
    EXPECT_EQ(QStringLiteral("center.example.net"), info.addr);
    EXPECT_EQ(63, info.addr_max_len);
    EXPECT_EQ(7660u, info.port);
    EXPECT_EQ(1, info.port_min);
    EXPECT_EQ(65535, info.port_max);
    EXPECT_EQ(4001729u, info.sn);
    EXPECT_EQ(10, info.sn_max_len);
    EXPECT_TRUE(info.sn_readonly);

    info.port = 7661;
    // The largest unsigned 32-bit number, 2^32 - 1. It would not survive a detour through a signed
    // int. The write succeeds although sn_readonly is true: the flag is only reported, and
    // honouring it is left to the caller.
    info.sn = 4294967295u;
    info.switch_text = QStringLiteral("off");
    doc->SetServerInfo(info);
    _SERVER_INFO_ read;
    ASSERT_TRUE(Reparse(*doc)->GetServerInfo(read));
    EXPECT_EQ(7661u, read.port);
    EXPECT_EQ(4294967295u, read.sn);
    EXPECT_EQ(QStringLiteral("off"), read.switch_text);
    EXPECT_TRUE(read.sn_readonly);

    auto portless = LoadBody("<server_info><switch>on</switch><addr>a</addr></server_info>");
    _SERVER_INFO_ partial;
    ASSERT_TRUE(portless->GetServerInfo(partial));
    // An absent port gives 0 for the port and for its limit, so 0 has to be understood as "not
    // sent".
    EXPECT_EQ(0u, partial.port);
    EXPECT_EQ(0, partial.port_max);
    // The record passed here carries port 7661, yet the document must stay without a port element.
    portless->SetServerInfo(info);
    EXPECT_FALSE(portless->GetXml().contains(QLatin1String("port")));
    EXPECT_FALSE(LoadBody("<other/>")->GetServerInfo(partial));
}

TEST(MobileTest, PowerOnOff)
{
    auto doc = LoadFixture(QStringLiteral("mobile.xml"));
    _OFF_ON_INFO_ info;
    ASSERT_TRUE(doc->GetOffOnInfo(info));
    EXPECT_TRUE(info.off_time_switch);
    EXPECT_EQ(QStringLiteral("23:30:00"), info.off_time);
    EXPECT_FALSE(info.on_time_switch);
    EXPECT_EQ(QStringLiteral("06:00:00"), info.on_time);
    EXPECT_EQ(5, info.acc_off_delay_sel);
    EXPECT_EQ(3u, info.acc_off_delay_list.size());
    EXPECT_EQ(10, info.acc_on_delay_sel);
    EXPECT_FALSE(info.enable_press_enter_off);
    // Each list's own switch and limit are read.
    EXPECT_FALSE(info.advance_on.switch_on);
    EXPECT_EQ(4, info.advance_on.max_num);
    EXPECT_EQ((std::list<QString>{QStringLiteral("07:00:00"), QStringLiteral("13:00:00")}), info.advance_on.times);
    EXPECT_TRUE(info.advance_off.switch_on);
    EXPECT_EQ(3, info.advance_off.max_num);
    EXPECT_EQ(1u, info.advance_off.times.size());

    info.off_time = QStringLiteral("22:00:00");
    info.on_time_switch = true;
    info.acc_on_delay_sel = 60;
    info.enable_press_enter_off = true;
    info.advance_on.switch_on = true;
    // One list shrinks from two times to one and the other grows from one to three, which is its
    // max_num. Together they show that the old entries are replaced, neither appended to nor
    // overwritten one by one.
    info.advance_on.times = {QStringLiteral("05:00:00")};
    info.advance_off.times = {QStringLiteral("11:00:00"), QStringLiteral("19:00:00"), QStringLiteral("21:00:00")};
    doc->SetOffOnInfo(info);
    auto fresh = Reparse(*doc);
    EXPECT_EQ((QStringList{QStringLiteral("item 05:00:00")}), Times(*fresh, "advance_on_time"));
    EXPECT_EQ((QStringList{QStringLiteral("item 11:00:00"), QStringLiteral("item 19:00:00"), QStringLiteral("item 21:00:00")}),
              Times(*fresh, "advance_off_time"));
    _OFF_ON_INFO_ read;
    ASSERT_TRUE(fresh->GetOffOnInfo(read));
    EXPECT_EQ(QStringLiteral("22:00:00"), read.off_time);
    EXPECT_TRUE(read.off_time_switch);
    EXPECT_TRUE(read.on_time_switch);
    EXPECT_EQ(60, read.acc_on_delay_sel);
    EXPECT_TRUE(read.enable_press_enter_off);
    EXPECT_TRUE(read.advance_on.switch_on);
    EXPECT_TRUE(read.advance_off.switch_on);
    EXPECT_EQ(3, read.advance_off.max_num); // never written

    // Odd children and comments are times, respectively not; all are replaced.
    auto odd = LoadBody("<on_off_info><advance_on_time switch=\"on\"><t>1</t><!-- c --><u>2</u><item>3</item></advance_on_time>"
                    "<advance_off_time><item>4</item></advance_off_time></on_off_info>");
    _OFF_ON_INFO_ some;
    ASSERT_TRUE(odd->GetOffOnInfo(some));
    // The tags "t", "u" and "item" all count as times, which makes three; the comment between them
    // does not.
    EXPECT_EQ(3u, some.advance_on.times.size());
    EXPECT_FALSE(some.advance_off.switch_on);
    some.advance_on.times = {QStringLiteral("a"), QStringLiteral("b")};
    some.advance_off.switch_on = true; // the element has no `switch`: not added
    odd->SetOffOnInfo(some);
    auto oddFresh = Reparse(*odd);
    // However the old children were named, the new ones are all written as "item".
    EXPECT_EQ((QStringList{QStringLiteral("item a"), QStringLiteral("item b")}), Times(*oddFresh, "advance_on_time"));
    EXPECT_FALSE(oddFresh->GetDOMElementPtr(QStringLiteral("on_off_info"))
                     .firstChildElement(QStringLiteral("advance_off_time"))
                     .hasAttribute(QStringLiteral("switch")));

    auto other = LoadBody("<other/>");
    const QString before = other->GetXml();
    EXPECT_FALSE(other->GetOffOnInfo(some));
    // Writes a fully filled record and compares the complete XML text, so that even a newly
    // created empty element would be noticed.
    other->SetOffOnInfo(info);
    EXPECT_EQ(before, other->GetXml());
}
