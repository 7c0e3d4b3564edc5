// PTZ protocol, presets and cruises of a channel.
#include "DeviceXmlTestSupport.h"

#include <tuple>

using namespace dxt;
using namespace XML_DEVICE_INFO;

namespace
{
// Fetches the raw `ptz` element of a channel, for checks on nodes that the typed getters cannot
// show, such as an element that must stay absent after a save.
QDomElement Ptz(const CXmlParse& doc, int channel)
{
    return Family(doc, channel, "ptz");
}

// Each tuple holds index, switch_on, switch_text and name, in that order. With plain tuples a
// whole list, order included, is compared in one EXPECT_EQ.
typedef std::vector<std::tuple<int, bool, QString, QString>> Presets;

// Copies the items in list order. The limits and flags of the preset list are not part of the
// result, so tests check those separately.
Presets ToPresets(const _PRESET_INFO_& info)
{
    Presets presets;
    for (const _PRESET_ITEM_& p : info.presets)
        presets.emplace_back(p.index, p.switch_on, p.switch_text, p.name);
    return presets;
}

typedef std::vector<std::pair<int, QString>> CruiseHeads;
// Each inner vector is one cruise point: preset index, speed, dwell time.
typedef std::vector<std::vector<int>> Points;

// Covers only the points of a cruise; its index and name need their own checks.
Points ToPoints(const _CRUISE_ITEM_& cruise)
{
    Points points;
    for (const _CRUISE_POINT_ITEM_& p : cruise.points)
        points.push_back({p.preset_index, p.dwell_speed, p.dwell_time});
    return points;
}

} // namespace

TEST(PtzTest, ProtocolReadAndWritten)
{
    auto doc = LoadFixture(QStringLiteral("queryPtzProtocol.xml"));
    _PTZ_PRO_CONFIG_ config;
    ASSERT_TRUE(doc->GetPTZProtocolInfoByChNum(0, config));
    EXPECT_EQ(QStringLiteral("on"), config.switch_text);
    EXPECT_EQ(1, config.protocol);
    EXPECT_EQ(3, config.baudrate);
    EXPECT_EQ(0, config.address_min);
    EXPECT_EQ(255, config.address_max);
    EXPECT_EQ(12, config.address);
    EXPECT_EQ((Options{{0, QStringLiteral("PELCOP")}, {1, QStringLiteral("PELCOD")}}), ToOptions(config.protocols));
    EXPECT_EQ((Options{{1, QStringLiteral("2400")}, {3, QStringLiteral("9600")}}), ToOptions(config.baudrates));
    // A failed read reports false. `config` is used again below, so every field that the save is
    // expected to write is set afresh first.
    EXPECT_FALSE(doc->GetPTZProtocolInfoByChNum(4, config));

    config.switch_text = QStringLiteral("off");
    config.address = 200;
    // Protocol goes from 1 to 0 and baudrate from 3 to 1, both offered options, so a save that
    // kept the old selection would show up.
    config.protocol = 0;
    config.baudrate = 1;
    config.address_max = 1; // limits are not written
    doc->SetPTZProtocolInfoByChNum(0, config);
    doc->SetPTZProtocolInfoByChNum(1, config); // channel 1 has no `protocol`/`baudrate`

    // The checks read a reparsed copy instead of `doc`, so they cover what was really put into the
    // XML.
    auto fresh = Reparse(*doc);
    _PTZ_PRO_CONFIG_ read;
    ASSERT_TRUE(fresh->GetPTZProtocolInfoByChNum(0, read));
    EXPECT_EQ(QStringLiteral("off"), read.switch_text);
    EXPECT_EQ(200, read.address);
    EXPECT_EQ(0, read.protocol);
    EXPECT_EQ(1, read.baudrate);
    // Would be 1 if the save had written the limit.
    EXPECT_EQ(255, read.address_max);
    // A save fills in elements that exist and must not create missing ones. On channel 1 only
    // `address`, which is there, takes the new value 200.
    EXPECT_TRUE(Ptz(*fresh, 1).firstChildElement(QStringLiteral("protocol")).isNull());
    EXPECT_TRUE(Ptz(*fresh, 1).firstChildElement(QStringLiteral("baudrate")).isNull());
    EXPECT_EQ(QStringLiteral("200"), fresh->GetNodeText(Ptz(*fresh, 1).firstChildElement(QStringLiteral("address"))));
}

TEST(PtzTest, PresetsRead)
{
    auto doc = LoadFixture(QStringLiteral("queryChlPresetList.xml"));
    _PRESET_INFO_ info;
    // The limit of 255 is separate from the number of presets: four are read. Preset 255 also
    // shows the fallbacks, a marker text for the switch with switch_on false, and a name that is
    // passed through the Base64 decoder.
    ASSERT_TRUE(doc->GetPTZPresetInfoByChNum(0, info));
    EXPECT_EQ(255, info.max_count);
    EXPECT_EQ(32, info.name_max_len);
    EXPECT_EQ(QStringLiteral("UTF-8"), info.char_encode);
    EXPECT_FALSE(info.fixed_count);
    EXPECT_FALSE(info.namereadonly);
    // Every child counts, whatever its name.
    EXPECT_EQ((Presets{{1, true, QStringLiteral("on"), QStringLiteral("Preset 1")},
                       {2, true, QStringLiteral("on"), QStringLiteral("\u95e8\u53e3")},
                       {3, false, QStringLiteral("off"), QString()},
                       {255, false, kMarker, CXmlParse::Base64CoderToQString(QStringLiteral("hidden"))}}),
              ToPresets(info));

    _PRESET_INFO_ fixed;
    // An empty preset list is still a successful read; the flags of this channel are filled in
    // although there are no items.
    ASSERT_TRUE(doc->GetPTZPresetInfoByChNum(1, fixed));
    EXPECT_TRUE(fixed.fixed_count);
    EXPECT_TRUE(fixed.namereadonly);
    EXPECT_TRUE(fixed.presets.empty());
    // Channel 0 of this reply has protocol settings but yields no preset information, so the read
    // must fail instead of returning an empty list.
    EXPECT_FALSE(LoadFixture(QStringLiteral("queryPtzProtocol.xml"))->GetPTZPresetInfoByChNum(0, fixed));
}

TEST(PtzTest, PresetsRebuiltBesideOtherChildren)
{
    auto doc = LoadFixture(QStringLiteral("queryChlPresetList.xml"));
    _PRESET_INFO_ info;
    doc->GetPTZPresetInfoByChNum(0, info);
    // The save replaces the stored list and does not merge with it: indexes 1, 2, 3 and 255 must
    // be gone afterwards, leaving just 4 and 5.
    info.presets.clear();
    _PRESET_ITEM_ gate;
    gate.index = 4;
    gate.switch_on = true;
    // Characters from two scripts show that the name survives encoding on save and decoding on
    // read.
    gate.name = QStringLiteral("Tor S\u00fcd \u95e8");
    info.presets.push_back(gate);
    // Only the index is set, so this item shows what the defaults become: switch "off" and an
    // empty name.
    _PRESET_ITEM_ spare;
    spare.index = 5;
    info.presets.push_back(spare);
    info.max_count = 1; // attributes of `presets` are not written
    doc->SetPTZPresetInfoByChNum(0, info);
    // Saving to another channel must not disturb channel 0, which is checked below.
    doc->SetPTZPresetInfoByChNum(7, info);

    auto fresh = Reparse(*doc);
    _PRESET_INFO_ read;
    ASSERT_TRUE(fresh->GetPTZPresetInfoByChNum(0, read));
    EXPECT_EQ(255, read.max_count);
    // Every preset element goes, whatever its name, so none is read back twice; the comment
    // stays.
    EXPECT_EQ((Presets{{4, true, QStringLiteral("on"), gate.name},
                       {5, false, QStringLiteral("off"), QString()}}),
              ToPresets(read));
    const QDomElement presets = Ptz(*fresh, 0).firstChildElement(QStringLiteral("presets"));
    // Only elements are removed, and the new presets are added behind the comment that was already
    // there.
    EXPECT_TRUE(presets.firstChild().isComment());
    EXPECT_TRUE(presets.firstChildElement(QStringLiteral("reserved")).isNull());
}

TEST(PtzTest, CruisesRead)
{
    auto doc = LoadFixture(QStringLiteral("queryChlCruiseList.xml"));
    _CRUISE_CONFIG_ config;
    ASSERT_TRUE(doc->GetPTZCruiseInfoByChNum(0, config));
    EXPECT_EQ(QStringLiteral("UTF-8"), config.char_encode);
    EXPECT_EQ(24, config.name_max_len);
    EXPECT_EQ(8, config.cruise_max_count);
    EXPECT_EQ(16, config.cruise_point_max_count);
    EXPECT_FALSE(config.fixed_count);
    EXPECT_EQ(1, config.speed_min);
    EXPECT_EQ(8, config.speed_max);
    // The dwell times combine a range with a single value: 1 to 5, then 60, which makes six
    // options in that order.
    Options dwell = Range(1, 5);
    dwell.emplace_back(60, QStringLiteral("60"));
    EXPECT_EQ(dwell, ToOptions(config.dwell_time_list));
    ASSERT_EQ(2u, config.cruises.size());
    const _CRUISE_ITEM_& first = config.cruises.front();
    EXPECT_EQ(0, first.index);
    EXPECT_EQ(QStringLiteral("Runde A"), first.name);
    // Three points although `cruisepointcount` says two.
    EXPECT_EQ((Points{{1, 5, 10}, {2, 7, 20}, {1, 1, 60}}), ToPoints(first));
    EXPECT_EQ(kMarker, config.cruises.back().name);
    // A cruise without a name or points is still listed, so callers have to cope with the marker
    // as a name and with an empty point list.
    EXPECT_TRUE(config.cruises.back().points.empty());

    _CRUISE_CONFIG_ noCruises;
    // False does not mean that the output was left alone: the speed limits are already filled in
    // when the missing `cruises` ends the read.
    EXPECT_FALSE(doc->GetPTZCruiseInfoByChNum(1, noCruises));
    EXPECT_EQ(2, noCruises.speed_min); // read before `cruises` was missed
    EXPECT_EQ(4, noCruises.speed_max);
    EXPECT_FALSE(doc->GetPTZCruiseInfoByChNum(3, noCruises));
}

TEST(PtzTest, CruisesWrittenWithoutPresets)
{
    auto doc = LoadFixture(QStringLiteral("queryChlCruiseList.xml"));
    _CRUISE_CONFIG_ config;
    doc->GetPTZCruiseInfoByChNum(0, config);
    _CRUISE_ITEM_ added;
    added.index = 2;
    added.name = QStringLiteral("Rundgang Nord \u5317");
    added.points = {{2, 3, 4}, {1, 5, 6}, {2, 7, 8}};
    // The setter takes the full list, so the new cruise is appended to those just read. Passing it
    // alone would drop the others.
    config.cruises.push_back(added);
    doc->SetPTZCruiseInfoByChNum(0, config.cruises);

    auto fresh = Reparse(*doc);
    // Saving cruises must not bring a `presets` element into a channel that has none.
    EXPECT_TRUE(Ptz(*fresh, 0).firstChildElement(QStringLiteral("presets")).isNull());
    _CRUISE_CONFIG_ read;
    ASSERT_TRUE(fresh->GetPTZCruiseInfoByChNum(0, read));
    // The limits are not passed to the setter, so they can only have survived in the document
    // itself.
    EXPECT_EQ(16, read.cruise_point_max_count);
    ASSERT_EQ(3u, read.cruises.size());
    EXPECT_EQ(ToPoints(config.cruises.front()), ToPoints(read.cruises.front()));
    EXPECT_EQ(kMarker, (++read.cruises.begin())->name); // a missing name stays missing
    EXPECT_EQ(added.name, read.cruises.back().name);
    EXPECT_EQ(ToPoints(added), ToPoints(read.cruises.back()));
    const QDomElement last = Ptz(*fresh, 0).firstChildElement(QStringLiteral("cruises")).lastChildElement();
    // The count is taken from the points written, three here, and not from anything the caller
    // supplies.
    EXPECT_EQ(QStringLiteral("3"), last.attribute(QStringLiteral("cruisepointcount")));
    EXPECT_EQ(QStringLiteral("cruise_point"), last.firstChildElement().tagName());

    // An empty list is a valid save that deletes every cruise. The `cruises` element and its
    // attributes stay, so the limit of 8 can still be read.
    doc->SetPTZCruiseInfoByChNum(0, {});
    auto empty = Reparse(*doc);
    const QDomElement cruises = Ptz(*empty, 0).firstChildElement(QStringLiteral("cruises"));
    EXPECT_FALSE(cruises.hasChildNodes());
    EXPECT_EQ(QStringLiteral("8"), cruises.attribute(QStringLiteral("cruise_max_count")));
}
