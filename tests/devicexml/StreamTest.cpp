// Channel encoding streams and the frame-rate budget.
#include "DeviceXmlTestSupport.h"

#include <climits>

using namespace dxt;
using namespace XML_DEVICE_INFO;

namespace
{
// Starts from an empty map keyed by stream index. EXPECT is used because ASSERT cannot be used in
// a function that returns a value, so after a failed read the test goes on with whatever was
// filled in.
std::map<int, _STREAM_INFO_> Streams(const CXmlParse& doc, int channel)
{
    std::map<int, _STREAM_INFO_> streams;
    EXPECT_TRUE(doc.GetStreamInfoByChNum(channel, streams));
    return streams;
}

// The fields a save writes, as read back.
std::vector<int> Saved(const _STREAM_INFO_& s)
{
    // The order is the one used by the expected vectors in the save tests. The average bitrate is
    // unsigned, and its missing value 0xFFFFFFFF becomes -1 through the cast.
    return {s.resolution_sel, s.rate, s.encode_mode_sel, s.bitrate_sel, s.quality_sel, s.stream_type_sel.toInt(),
            static_cast<int>(s.average_bitrate), s.audio ? 1 : 0};
}

// Builds a document from literal XML, for cases that the fixtures do not contain.
std::unique_ptr<CXmlParse> Parse(const char* text)
{
    std::unique_ptr<CXmlParse> doc(new CXmlParse);
    EXPECT_TRUE(doc->LoadXml(QByteArray(text)));
    return doc;
}

} // namespace

TEST(StreamTest, StreamsOfAChannelRead)
{
    auto doc = LoadFixture(QStringLiteral("queryNodeEncodeInfo.xml"));
    const auto streams = Streams(*doc, 0);
    ASSERT_EQ(2u, streams.size());

    const _STREAM_INFO_& main = streams.at(0);
    EXPECT_EQ(0, main.index);
    EXPECT_EQ(1, main.resolution_sel);
    ASSERT_EQ(3u, main.resolutions.size());
    const _RESOLUTION_INFO_& r1080 = main.resolutions.front();
    EXPECT_EQ(0, r1080.id);
    EXPECT_EQ(QStringLiteral("1080P"), r1080.name);
    Options rates = Range(1, 25);
    rates.emplace_back(30, QStringLiteral("30"));
    rates.emplace_back(60, QStringLiteral("60"));
    EXPECT_EQ(rates, ToOptions(r1080.rates)); // 27 options: the range, then the items
    // Rates and bitrates belong to a resolution, not to the stream, so the options differ with the
    // chosen resolution.
    EXPECT_EQ((Options{{2048, QStringLiteral("2048")}, {4096, QStringLiteral("4096")}}), ToOptions(r1080.bitrates));
    EXPECT_EQ(QStringLiteral("D1"), main.resolutions.back().name);
    EXPECT_EQ(Range(1, 25), ToOptions(main.resolutions.back().rates));
    EXPECT_EQ(25, main.rate);
    EXPECT_EQ(1, main.encode_mode_sel);
    EXPECT_TRUE(main.encode_mode_readonly);
    EXPECT_EQ((Options{{0, QStringLiteral("CBR")}, {1, QStringLiteral("VBR")}}), ToOptions(main.encode_modes));
    EXPECT_EQ(QStringLiteral("2"), main.stream_type_sel);
    EXPECT_EQ(2u, main.stream_types.size());
    EXPECT_EQ(2048, main.bitrate_sel);
    EXPECT_FALSE(main.bitrate_readonly);
    EXPECT_EQ(3, main.quality_sel);
    EXPECT_EQ(3u, main.qualities.size());
    EXPECT_EQ(256u, main.average_bitrate_min);
    EXPECT_EQ(8192u, main.average_bitrate_max);
    EXPECT_EQ(3000u, main.average_bitrate);
    EXPECT_TRUE(main.audio);

    const _STREAM_INFO_& sub = streams.at(1);
    EXPECT_EQ(0xFFFFFFFFu, sub.average_bitrate); // no `average_bitrate`
    EXPECT_FALSE(sub.audio);                      // "off"
    // A resolution that offers no bitrates gives an empty list; the read as a whole still
    // succeeds.
    EXPECT_TRUE(sub.resolutions.front().bitrates.empty());

    // Copied on purpose: the map is a temporary, and a reference obtained through at() would
    // dangle after this statement.
    const _STREAM_INFO_ other = Streams(*doc, 1).at(0);
    EXPECT_EQ(kMarker, other.stream_type_sel);
    // Fallbacks differ by type: a text selection falls back to the marker, a numeric one to 0,
    // which looks the same as a real selection of 0.
    EXPECT_EQ(0, other.encode_mode_sel);
    EXPECT_FALSE(other.audio); // "OFF"

    std::map<int, _STREAM_INFO_> none;
    EXPECT_FALSE(doc->GetStreamInfoByChNum(7, none));
    EXPECT_FALSE(LoadFixture(QStringLiteral("queryMotion.xml"))->GetStreamInfoByChNum(0, none));
}

TEST(StreamTest, StreamsFoundAtAnyDepthFirstIndexWins)
{
    // Index 0 occurs twice. The nested one comes first in document order, so its rate 5 is kept
    // and the later 7 is ignored.
    auto doc = Parse("<device_config_info><channels><channel index=\"0\"><streams>"
                     "<group><stream index=\"0\"><rate>5</rate></stream></group>"
                     "<!-- c --><stream index=\"0\"><rate>7</rate></stream>"
                     "<stream index=\"2\"><rate>9</rate><audio>on</audio></stream>"
                     "</streams></channel></channels></device_config_info>");
    // Entries already in the map win over the document: the rate for index 2 stays 100 although
    // the XML says 9. Pass an empty map to get a fresh read.
    std::map<int, _STREAM_INFO_> streams;
    streams[2].rate = 100; // kept: the map is not cleared
    ASSERT_TRUE(doc->GetStreamInfoByChNum(0, streams));
    EXPECT_EQ(5, streams.at(0).rate);
    EXPECT_EQ(100, streams.at(2).rate);
}

TEST(StreamTest, StreamFlags)
{
    auto doc = LoadFixture(QStringLiteral("queryNodeEncodeInfo.xml"));
    struct Case {
        int channel;
        bool copyToAll, customBitrate;
    };
    // Channel 9 stands for an unknown channel, which must answer false to both questions.
    const Case cases[] = {{0, true, false}, {1, false, false}, {9, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(c.copyToAll, doc->IsStreamSupportCopyToAll(c.channel));
        EXPECT_EQ(c.customBitrate, doc->IsSupportCustomDefBitrate(c.channel));
    }
    // The fixture has no channel with this flag set, so the positive case comes from a small
    // document. Its root tag is `r`, so the lookup does not depend on the name of the root.
    EXPECT_TRUE(Parse("<r><channels><channel index=\"0\"><streams supportcustomdefbitrate=\"yes\"/></channel></channels></r>")
                    ->IsSupportCustomDefBitrate(0));
}

TEST(StreamTest, OneStreamWritten)
{
    auto doc = LoadFixture(QStringLiteral("queryNodeEncodeInfo.xml"));
    // Taken before the first save, for the comparison of the resolution lists further down.
    const auto before = Streams(*doc, 0);
    _STREAM_SAVE_INFO_ values;
    values.resolution = 5;
    values.rate = 4;
    values.encode_mode = 0;
    values.bitrate = 128;
    values.quality = 1;
    values.stream_type = 1;
    values.audio = true;
    doc->SetStreamInfoByChNum(0, 1, values); // average bitrate -1: not written

    // The same struct is used again with only two fields changed, so stream 0 also receives rate
    // 4, bitrate 128 and the rest.
    values.average_bitrate = 5000;
    values.resolution = 2;
    doc->SetStreamInfoByChNum(0, 0, values);
    doc->SetStreamInfoByChNum(0, 3, values); // no such stream
    doc->SetStreamInfoByChNum(1, 0, values); // stream without most elements: only what exists

    auto fresh = Reparse(*doc);
    const auto after = Streams(*fresh, 0);
    EXPECT_EQ((std::vector<int>{5, 4, 0, 128, 1, 1, -1, 1}), Saved(after.at(1)));
    EXPECT_EQ((std::vector<int>{2, 4, 0, 128, 1, 1, 5000, 1}), Saved(after.at(0)));
    // A save changes the selection only; the resolutions on offer must remain in the document.
    EXPECT_EQ(before.at(0).resolutions.size(), after.at(0).resolutions.size());
    // Looks at the raw element, because the getter returns a fallback for a missing field and so
    // does not show directly whether the element was added.
    const QDomElement other = fresh->GetChannelNode(1, QStringLiteral("channels"), QStringLiteral("channel"))
                                  .firstChildElement(QStringLiteral("streams")).firstChildElement(QStringLiteral("stream"));
    EXPECT_TRUE(other.firstChildElement(QStringLiteral("bitrate")).isNull());
    EXPECT_TRUE(other.firstChildElement(QStringLiteral("average_bitrate")).isNull());
    // Resolution 2, rate 4 and audio were written. Bitrate, quality, stream type and average
    // bitrate read as 0, 0, 0 and -1, although the caller passed 128, 1, 1 and 5000.
    EXPECT_EQ((std::vector<int>{2, 4, 0, 0, 0, 0, -1, 1}), Saved(Streams(*fresh, 1).at(0)));
}

TEST(StreamTest, StreamWrittenForAChannelTheReplyLacks)
{
    auto doc = LoadFixture(QStringLiteral("queryNodeEncodeInfo.xml"));
    // Selects the template: when the target channel does not exist, the save copies this channel
    // and then applies the values to the copy.
    doc->m_nCurChannel = 0;
    _STREAM_SAVE_INFO_ values;
    values.resolution = 5;
    values.rate = 3;
    doc->SetStreamInfoByChNum(4, 1, values);

    auto fresh = Reparse(*doc);
    const auto copied = Streams(*fresh, 4);
    const auto current = Streams(*fresh, 0);
    ASSERT_EQ(2u, copied.size());
    // Only stream 1 was saved, so stream 0 of the new channel must equal the one it was copied
    // from.
    EXPECT_EQ(Saved(current.at(0)), Saved(copied.at(0)));
    EXPECT_EQ(3, copied.at(1).rate);
    // The values go into the copy; the template keeps its own rate of 6.
    EXPECT_EQ(6, current.at(1).rate);
    EXPECT_TRUE(fresh->IsStreamSupportCopyToAll(4)); // the copy keeps the attributes

    // Without a template channel the new channel stays empty.
    CXmlParse noTemplate;
    ASSERT_TRUE(noTemplate.LoadXml(ReadFixture(QStringLiteral("queryNodeEncodeInfo.xml"))));
    // The save still adds a `channel` element with index 4, but there is nothing to copy streams
    // from, so the values are lost.
    noTemplate.SetStreamInfoByChNum(4, 0, values);
    const QDomNode created = noTemplate.GetChannelNode(4, QStringLiteral("channels"), QStringLiteral("channel"));
    ASSERT_FALSE(created.isNull());
    EXPECT_TRUE(created.firstChildElement().isNull());
}

TEST(StreamTest, RateAndMainResolutionAlone)
{
    auto doc = LoadFixture(QStringLiteral("queryNodeEncodeInfo.xml"));
    // The arguments are channel, stream, rate: stream 1 gets rate 2. The next call always concerns
    // stream 0 and changes its resolution from 1 to 0.
    doc->SetCurRateByChNum(0, 1, 2);
    doc->SetMainResByChNum(0, 0);
    doc->SetCurRateByChNum(9, 0, 1);
    auto fresh = Reparse(*doc);
    const auto streams = Streams(*fresh, 0);
    // The neighbouring values are checked as well: stream 0 keeps rate 25, and stream 1 keeps
    // resolution 5.
    EXPECT_EQ(25, streams.at(0).rate);
    EXPECT_EQ(2, streams.at(1).rate);
    EXPECT_EQ(0, streams.at(0).resolution_sel);
    EXPECT_EQ(5, streams.at(1).resolution_sel);
}

TEST(StreamTest, TotalRateBudget)
{
    struct Case {
        const char* name;
        const char* text;
        int total;
        bool enforced;
    };
    // The two answers come from different attributes. The total prefers `total_rate` and falls
    // back to `total_rate_main`, while the budget is enforced only if `total_rate_main` is
    // present: 400 alone gives a total but no enforcement.
    const Case cases[] = {
        {"both", "<r><channels total_rate=\"400\" total_rate_main=\"200\"/></r>", 400, true},
        {"only total_rate", "<r><channels total_rate=\"400\"/></r>", 400, false},
        {"only total_rate_main", "<r><channels total_rate_main=\"200\"/></r>", 200, true},
        {"neither", "<r><channels/></r>", 0, false},
        {"no channels", "<r/>", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = Parse(c.text);
        EXPECT_EQ(c.total, doc->GetCHsTotalRate());
        EXPECT_EQ(c.enforced, doc->IsCalculationByTotalRate());
    }
}

TEST(StreamTest, RateLimitAndUseOfAChannel)
{
    auto doc = LoadFixture(QStringLiteral("queryNodeEncodeInfo.xml"));
    EXPECT_EQ(25, doc->GetCHMainMinLimitRate(0, 0));
    EXPECT_EQ(30, doc->GetCHMainMinLimitRate(0, 1));
    // Zero means that no limit was found, whether the second argument or the channel is unknown.
    EXPECT_EQ(0, doc->GetCHMainMinLimitRate(0, 9));
    EXPECT_EQ(0, doc->GetCHMainMinLimitRate(9, 0));

    // Use is the rate of the main stream times a weight for its resolution name: 25 * 8 = 200
    // here, and 10 * 2 = 20 on the next line.
    EXPECT_EQ(25 * 8, doc->GetCurCHUseRate(0)); // sel 1 = 720P
    EXPECT_EQ(10 * 2, doc->GetCurCHUseRate(1)); // HD1
    EXPECT_EQ(0, doc->GetCurCHUseRate(9));

    // A name without a known weight is printed to stdout, so the output is captured. Selection 3
    // matches no item, the text "3" itself serves as the name, and the cost is 0.
    testing::internal::CaptureStdout();
    auto unmatched = Parse("<r><channels><channel index=\"0\"><streams><stream index=\"0\">"
                           "<resolution sel=\"3\"><item id=\"1\" name=\"CIF\"/></resolution><rate>25</rate>"
                           "</stream></streams></channel></channels></r>");
    EXPECT_EQ(0, unmatched->GetCurCHUseRate(0)); // looked up by the name "3"
    EXPECT_EQ("3", testing::internal::GetCapturedStdout());
}

TEST(StreamTest, FrameRateCostByResolutionName)
{
    struct Case {
        int rate;
        const char* name;
        int cost;
    };
    // The cost is rate times weight: 16 for 3M and 2K (25 * 16 = 400), 8 for 1080P and its peers,
    // 4 for D1, 2 for HD1 and 1 for CIF. Unknown names cost 0, and case matters, so "1080p" is
    // unknown. Negative rates are multiplied too: -3 * 4 = -12.
    const Case cases[] = {
        {25, "3M", 400},       {25, "16_9_3M", 400}, {25, "2K", 400},    {25, "1080P", 200},
        {25, "960P", 200},     {30, "720P", 240},    {25, "WD1", 200},   {25, "960H", 200},
        {25, "1920*1080", 200}, {25, "SXGA", 200},   {25, "1080PLITE", 200}, {25, "D1", 100},
        {25, "HD1", 50},       {25, "CIF", 25},      {25, "1080p", 0},   {25, "QCIF", 0},
        {0, "1080P", 0},       {-3, "D1", -12},
        {INT_MAX, "3M", INT_MAX}, {INT_MIN, "2K", INT_MIN}, // saturated, not overflowed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cost, CXmlParse::GetCurrentUsedRate(c.rate, QString::fromLatin1(c.name)));
    }
    // Capturing starts after the loop, so nothing printed there gets in. The unknown name appears
    // once, with no line break, and the known D1 adds nothing.
    testing::internal::CaptureStdout();
    CXmlParse::GetCurrentUsedRate(25, kMarker);
    CXmlParse::GetCurrentUsedRate(25, QStringLiteral("D1"));
    EXPECT_EQ(std::string(CXmlParse::NODE_NOT_EXIST), testing::internal::GetCapturedStdout());
}
