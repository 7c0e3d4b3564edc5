// Device identity and basic settings.
#include "DeviceXmlTestSupport.h"

using namespace dxt;
using namespace XML_DEVICE_INFO;

namespace
{
// Tests how device type, name, number limits, versions and choice lists are read from a reply and
// edited in it. Reply wraps a body in the root element; its attribute text must begin with a
// space, since it directly follows the element name. Reads use a fixture or such a small reply,
// while edits are made on a loaded document, passed through Reparse and read again with the
// getters. A value missing from a loaded reply and a parser with no document are separate cases
// with different results.
QByteArray Reply(const QByteArray& rootAttributes, const QByteArray& body)
{
    return "<device_config_info" + rootAttributes + ">" + body + "</device_config_info>";
}
} // namespace

TEST(BasicSettingsTest, DeviceTypeTexts)
{
    // The match is exact: capitals, a trailing blank and an empty value all give -1, and
    // product_type does not stand in for dev_type.
    const struct {
        const char* attributes;
        int type;
    } cases[] = {
        {" dev_type=\"dvr\"", 1}, {" dev_type=\"ipc\"", 0}, {" dev_type=\"nvr\"", 2},  {" dev_type=\"DVR\"", -1},
        {" dev_type=\"nvr \"", -1}, {" dev_type=\"\"", -1},   {" product_type=\"3\"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        CXmlParse doc;
        ASSERT_TRUE(doc.LoadXml(Reply(c.attributes, "")));
        EXPECT_EQ(c.type, doc.GetDeviceType());
    }
    CXmlParse none;
    EXPECT_EQ(-1, none.GetDeviceType());
}

TEST(BasicSettingsTest, FixtureRead)
{
    auto doc = LoadFixture(QStringLiteral("queryBasicCfg.xml"));
    EXPECT_EQ(2, doc->GetDeviceType());
    EXPECT_EQ(12, doc->GetProductType());
    QString name;
    // The return value is the length limit; the decoded name comes back through the argument.
    EXPECT_EQ(32, doc->GetDeviceName(name));
    EXPECT_EQ(QStringLiteral("Lager S\u00fcd \u5317\u95e8"), name);
    // Both start at -1 so that a limit of 0 is seen to have been written.
    int min = -1, max = -1;
    EXPECT_EQ(QStringLiteral("17"), doc->GetDeviceID(min, max));
    EXPECT_EQ(0, min);
    EXPECT_EQ(999, max);
    EXPECT_EQ(4, doc->GetSensorNum());
    EXPECT_EQ(16, doc->GetChannelNum());
    EXPECT_EQ(2, doc->GetAlarmOutNum());
    EXPECT_EQ(QStringLiteral("on"), doc->GetAuthorization());
    EXPECT_EQ(QStringLiteral("off"), doc->GetRecRecycle());
    EXPECT_TRUE(doc->IsAllCHOneResMain());
    EXPECT_FALSE(doc->IsAllCHSubUseSameRate());

    ID_VALUE_LIST formats;
    EXPECT_EQ(QStringLiteral("1"), doc->GetVideoFormat(formats));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Options{{0, QStringLiteral("NTSC")}, {1, QStringLiteral("PAL")}}), ToOptions(formats));
    ID_VALUE_LIST resolutions;
    EXPECT_EQ(QStringLiteral("2"), doc->GetResolution(resolutions));
    EXPECT_EQ((Options{{0, QStringLiteral("800x600")}, {1, QStringLiteral("1024x768")},
                       {2, QStringLiteral("1280x1024")}, {3, QStringLiteral("1920x1080")}}),
              ToOptions(resolutions)); // the comment is no option
    EXPECT_EQ(QStringLiteral("5"), doc->GetUserNumber(min, max));
    EXPECT_EQ(1, min);
    EXPECT_EQ(10, max);

    _VERSION_INFO_ version;
    ASSERT_TRUE(doc->GetVersionInfo(version));
    EXPECT_EQ(QStringLiteral("QV2024A0017"), version.sn);
    EXPECT_EQ(QStringLiteral("HW1.2"), version.hardwarever);
    EXPECT_EQ(QStringLiteral("MCU0.9"), version.mcuver);
    EXPECT_EQ(QStringLiteral("3.10.0"), version.kernelver);
    EXPECT_EQ(QStringLiteral("5.1.4"), version.firmwarever);
    EXPECT_EQ(QStringLiteral("2024-03-18"), version.buildate);
    EXPECT_EQ(QStringLiteral("5.1.4"), doc->GetVersionInfo(QStringLiteral("firmware")));
    // The overload that takes a name answers an empty string here, not kMarker, although the
    // record overload has just filled mcuver.
    EXPECT_EQ(QString(), doc->GetVersionInfo(QStringLiteral("mcu")));
    EXPECT_EQ(QString(), doc->GetVersionInfo(QStringLiteral("uboot")));
}

TEST(BasicSettingsTest, MissingValuesAndNoDocument)
{
    // A reply that offers none of the settings.
    CXmlParse empty;
    ASSERT_TRUE(empty.LoadXml(Reply("", "<channels/><video_format><item id=\"3\">SECAM</item></video_format>")));
    QString name = QStringLiteral("kept");
    // With a document loaded, a missing name overwrites the old text with kMarker and reports a
    // limit of 0.
    EXPECT_EQ(0, empty.GetDeviceName(name));
    EXPECT_EQ(kMarker, name);
    int min = -1, max = -1;
    EXPECT_EQ(kMarker, empty.GetDeviceID(min, max));
    // Missing limits are set to 0, in contrast to the case without a document below, where both
    // keep their 7.
    EXPECT_EQ(0, min);
    EXPECT_EQ(0, max);
    EXPECT_EQ(kMarker, empty.GetUserNumber(min, max));
    EXPECT_EQ(0, empty.GetProductType());
    EXPECT_EQ(0, empty.GetChannelNum());
    EXPECT_EQ(kMarker, empty.GetAuthorization());
    EXPECT_FALSE(empty.IsAllCHOneResMain());
    ID_VALUE_LIST list;
    EXPECT_EQ(kMarker, empty.GetVideoFormat(list)); // no `sel`, options still listed
    EXPECT_EQ((Options{{3, QStringLiteral("SECAM")}}), ToOptions(list));
    EXPECT_EQ(kMarker, empty.GetResolution(list));
    // The one entry is SECAM from the call before: a missing resolution element leaves the
    // caller's list alone.
    EXPECT_EQ(1u, list.size());
    _VERSION_INFO_ version;
    // True even though the reply has no version elements; the field checked next holds kMarker
    // instead.
    ASSERT_TRUE(empty.GetVersionInfo(version));
    EXPECT_EQ(kMarker, version.firmwarever);

    // Nothing loaded: the out values stay as they were.
    CXmlParse none;
    name = QStringLiteral("kept");
    min = max = 7;
    EXPECT_EQ(0, none.GetDeviceName(name));
    EXPECT_EQ(QStringLiteral("kept"), name);
    // Without a document the two getters differ: the device ID is an empty string, the user number
    // is kMarker.
    EXPECT_EQ(QString(), none.GetDeviceID(min, max));
    EXPECT_EQ(kMarker, none.GetUserNumber(min, max));
    EXPECT_EQ(7, min);
    EXPECT_EQ(7, max);
    EXPECT_FALSE(none.GetVersionInfo(version));
    // Setters on a parser without a document do nothing, and in particular create no root element.
    none.SetDeviceName(QStringLiteral("x"));
    none.SetUrl(QStringLiteral("editBasicCfg"));
    EXPECT_TRUE(none.GetXml().isEmpty());
}

TEST(BasicSettingsTest, EditsWrittenIntoTheReply)
{
    auto doc = LoadFixture(QStringLiteral("queryBasicCfg.xml"));
    doc->SetDeviceName(QStringLiteral("Halle \u00c4 \u6771"));
    doc->SetDeviceID(-5); // the limits are the page's business
    doc->SetAuthorization(QStringLiteral("off"));
    doc->SetRecRecycle(QStringLiteral("on"));
    doc->SetUserNum(8);
    doc->SetVideoFormat(0);
    doc->SetResolution(3);
    // Two calls in a row show that the second url replaces the first.
    doc->SetUrl(QStringLiteral("queryBasicCfg"));
    doc->SetUrl(QStringLiteral("editBasicCfg"));

    auto fresh = Reparse(*doc);
    QString name;
    fresh->GetDeviceName(name);
    EXPECT_EQ(QStringLiteral("Halle \u00c4 \u6771"), name);
    // The node holds the Base64 form, so reading it raw shows that the setter encoded the name; a
    // matching getter alone would not prove that.
    EXPECT_EQ(CXmlParse::QStringToSBase64Coder(name), fresh->GetSingleNodeText(QStringLiteral("name")));
    int min = 0, max = 0;
    EXPECT_EQ(QStringLiteral("-5"), fresh->GetDeviceID(min, max));
    EXPECT_EQ(QStringLiteral("off"), fresh->GetAuthorization());
    EXPECT_EQ(QStringLiteral("on"), fresh->GetRecRecycle());
    EXPECT_EQ(QStringLiteral("8"), fresh->GetUserNumber(min, max));
    ID_VALUE_LIST list;
    EXPECT_EQ(QStringLiteral("0"), fresh->GetVideoFormat(list));
    EXPECT_EQ(QStringLiteral("3"), fresh->GetResolution(list));
    // The url is an attribute of the root element, not a node of its own.
    EXPECT_EQ(QStringLiteral("editBasicCfg"), fresh->GetAttrValueByAttrName(fresh->GetRootEment(), QStringLiteral("url")));
}

TEST(BasicSettingsTest, ChoiceWithoutSelAndRemovedSettings)
{
    CXmlParse doc;
    ASSERT_TRUE(doc.LoadXml(Reply(" dev_type=\"dvr\"",
                                  "<video_format><item id=\"0\">NTSC</item></video_format>"
                                  "<vga_resolution><item id=\"1\">1024x768</item></vga_resolution>")));
    // The reply offers only id 0, so this also shows that the setter does not check the number
    // against the options.
    doc.SetVideoFormat(2);    // added
    doc.SetResolution(1);     // only an existing choice is changed
    ID_VALUE_LIST list;
    EXPECT_EQ(QStringLiteral("2"), doc.GetVideoFormat(list));
    EXPECT_EQ(kMarker, doc.GetResolution(list));

    // Removal takes the whole element with its options, which is why no item is left in the text
    // further down.
    doc.RemoveVideoFormat();
    doc.RemoveResolution();
    doc.RemoveVideoFormat(); // nothing left to remove
    auto fresh = Reparse(doc);
    EXPECT_EQ(kMarker, fresh->GetVideoFormat(list));
    EXPECT_EQ(kMarker, fresh->GetResolution(list));
    EXPECT_FALSE(fresh->GetXml().contains(QLatin1String("item")));
    // The root attributes survive the removals, so dvr still reads as 1.
    EXPECT_EQ(1, fresh->GetDeviceType());
}
