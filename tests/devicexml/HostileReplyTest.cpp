// Replies a faulty or hostile device could send: each is handled without a hang, a crash or
// an allocation that grows with what the device claims.
#include "DeviceXmlTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <climits>

using namespace dxt;
using namespace XML_DEVICE_INFO;

namespace
{

// The truncation test searches each of these for the root's end tag, so a new entry must be a
// complete reply with the same root element.
const char* const kFixtures[] = {
    "queryChlVideoParam.xml", "queryIPChlORChlOSD.xml", "queryNodeEncodeInfo.xml", "queryMotion.xml",
    "queryVideoLossTrigger.xml", "queryRecordScheduleList.xml", "queryPtzProtocol.xml",
    "queryChlPresetList.xml", "queryChlCruiseList.xml", "sensors.xml",
};

// Every getter and setter of the families, on channels and inputs 0 to 3.
void ExerciseAllFamilies(CXmlParse& doc)
{
    // The initial value is -1, no template channel. Choosing channel 0 lets the setters run with
    // one.
    doc.m_nCurChannel = 0;
    // Return values are ignored on purpose, because broken replies may make any of these calls
    // fail. The point is that every call returns, even with structures that were left at their
    // defaults.
    for (int n = 0; n < 4; ++n) {
        QString name;
        doc.GetNameByChNum(n, name);
        _IMG_INFO_ image;
        doc.GetImgInfoByChNum(n, image);
        std::map<int, _STREAM_INFO_> streams;
        doc.GetStreamInfoByChNum(n, streams);
        doc.IsStreamSupportCopyToAll(n);
        doc.GetCHMainMinLimitRate(n, 0);
        doc.GetCurCHUseRate(n);
        // Both stamp readers fill this one object, so the setters below write what the two
        // together left in it.
        _TIME_STAMP_INFO_ time;
        doc.GetOSDStampInfoByChNum(n, time);
        doc.GetTimeStampInfoByChNum(n, time);
        _MOTION_DETECTION_INFO_ grid;
        doc.GetMotionDetectionInfoByChNum(n, grid);
        _MOTION_ALARM_INFO_ motion;
        doc.GetMotionAlarmInfoByChNum(n, motion);
        _VIDEO_LOSS_INFO_ loss;
        doc.GetVideoLossInfoByChNum(n, loss);
        _RECORD_INFO_ record;
        doc.GetRecordInfoByChNum(n, record);
        WEEK_SCHEDULE_MAP schedule;
        doc.GetRecordSchduleInfo(n, schedule);
        _PTZ_PRO_CONFIG_ protocol;
        doc.GetPTZProtocolInfoByChNum(n, protocol);
        _PRESET_INFO_ presets;
        doc.GetPTZPresetInfoByChNum(n, presets);
        _CRUISE_CONFIG_ cruises;
        doc.GetPTZCruiseInfoByChNum(n, cruises);
        _SENSOR_INFO_ sensor;
        doc.GetSensorInfoBySensorNum(n, sensor);

        // Writing one channel further means that the next pass reads what this one wrote: n = 0
        // writes channel 1 and n = 1 reads it. The last pass writes channel 4, which lies outside
        // the range read here.
        const int target = n + 1;
        doc.SetNameByChNum(target, name);
        doc.SetImgCurInfoByChNum(target, 1, 2, 3, 4);
        doc.SetStreamInfoByChNum(target, 0, _STREAM_SAVE_INFO_());
        doc.SetOSDStampInfoByChNum(target, time);
        doc.SetTimeStampInfoByChNum(target, time);
        doc.SetMotionDetectionInfoByChNum(target, grid);
        doc.SetMotionAlarmInfoByChNum(target, motion);
        doc.SetVideoLossInfoByChNum(target, loss);
        doc.SetRecordInfoByChNum(target, record);
        doc.SetRecordSchduleInfo(target, schedule);
        doc.SetPTZProtocolInfoByChNum(target, protocol);
        doc.SetPTZPresetInfoByChNum(target, presets);
        doc.SetPTZCruiseInfoByChNum(target, cruises.cruises);
        doc.SetSensorInfoBySensorNum(target, sensor);
    }
    // These cover the document as a whole and come last, so they see the tree after all the
    // setters have changed it.
    doc.GetCHsTotalRate();
    std::map<int, int> values;
    doc.GetAllCHCurResSel(0, QStringLiteral("rate"), values);
    doc.GetXml();
}

} // namespace

TEST(HostileReplyTest, RepliesCutAnywhereAreReadAsFarAsTheyGo)
{
    for (const char* name : kFixtures) {
        const QByteArray full = ReadFixture(QString::fromLatin1(name));
        // Offset just past the root's end tag. sizeof counts the terminating zero, hence the - 1.
        const int complete = full.lastIndexOf("</device_config_info>") + int(sizeof("</device_config_info>")) - 1;
        // Steps of 23 bytes keep the number of parses low while the cuts still fall inside tags,
        // names and values. The full size is left out and handled after the loop.
        for (int cut = 0; cut < full.size(); cut += 23) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            CXmlParse doc;
            // Once the root is closed, a cut can take away just what trails it, so the reply still
            // loads. Any shorter piece must report failure.
            EXPECT_EQ(cut >= complete, doc.LoadXml(full.left(cut)));
            ExerciseAllFamilies(doc);
        }
        CXmlParse doc;
        ASSERT_TRUE(doc.LoadXml(full)) << name;
        ExerciseAllFamilies(doc);
        // The setters were given structures holding whatever the getters found. A marker read for
        // a missing value must not end up as real content in the XML.
        EXPECT_FALSE(doc.GetXml().contains(QLatin1String(CXmlParse::NODE_NOT_EXIST))) << name;
    }
}

TEST(HostileReplyTest, DocumentTypeDeclarationsAreRefused)
{
    // In the first case each entity repeats the one before ten times: a has 10 characters, b 100,
    // c 1,000, and so on up to g with 10,000,000, from a few hundred bytes of reply.
    const char* const cases[] = {
        // Entity expansion that would grow to gigabytes.
        "<?xml version=\"1.0\"?><!DOCTYPE device_config_info [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
        "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>"
        "<device_config_info><name>&g;</name></device_config_info>",
        // An external file pulled in by an entity.
        "<!DOCTYPE device_config_info [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
        "<device_config_info><name>&secret;</name></device_config_info>",
        // An external subset.
        "<!DOCTYPE device_config_info SYSTEM \"http://127.0.0.1:1/x.dtd\"><device_config_info/>",
        // Entities without any declaration are errors, not expansions.
        "<device_config_info><name>&undeclared;</name></device_config_info>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        CXmlParse doc;
        EXPECT_FALSE(doc.LoadXml(QByteArray(text)));
        const QString printed = doc.GetXml();
        // A run of a's would show that an entity was expanded, and "root:" that the password
        // file's content had been pulled in.
        EXPECT_FALSE(printed.contains(QLatin1String("aaaa")));
        EXPECT_FALSE(printed.contains(QLatin1String("root:")));
        // Holds both when the name element is missing and when it was kept without content, since
        // a null element has a null first child.
        EXPECT_TRUE(doc.GetDOMElementPtr(QStringLiteral("name")).firstChild().isNull());
        ExerciseAllFamilies(doc);
    }
}

TEST(HostileReplyTest, OversizedRepliesAreRefusedBeforeParsing)
{
    const int cap = CXmlParse::MAX_REPLY_BYTES;
    // Reply adds the root's end tag right after the opened comment, so that tag becomes comment
    // text. The root is really closed by the tag appended after the filler.
    QByteArray atCap = Reply("<channels><channel index=\"0\"><name>SG9m</name></channel></channels><!--");
    // The filler is what remains of the cap after the text so far and the 24-byte ending; the + 1
    // takes back the terminating zero that sizeof counts.
    atCap += QByteArray(cap - atCap.size() - int(sizeof("--></device_config_info>")) + 1, 'x');
    atCap += "--></device_config_info>";
    ASSERT_EQ(cap, atCap.size());

    CXmlParse doc;
    // The limit is inclusive, and reading the name afterwards shows that the content was parsed,
    // not just accepted.
    ASSERT_TRUE(doc.LoadXml(atCap));
    QString name;
    doc.GetNameByChNum(0, name);
    EXPECT_EQ(QStringLiteral("Hof"), name);

    // One byte over the cap, and ten megabytes of channels, through every way in.
    QByteArray over = atCap;
    // A space between elements keeps the reply well-formed, so its size is the one reason left to
    // refuse it.
    over.insert(over.indexOf("<!--"), ' ');
    QByteArray huge = Reply("<channels>");
    while (huge.size() < 10 * 1024 * 1024)
        huge += "<channel index=\"0\"><name>SG9m</name></channel>";
    huge += "</channels></device_config_info>";
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/huge.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(huge);
    file.close();

    for (const QByteArray* reply : {&over, &huge}) {
        SCOPED_TRACE(reply->size());
        CXmlParse refused;
        EXPECT_FALSE(refused.LoadXml(*reply));
        // A null root tells this refusal apart from a parse error, which would leave the elements
        // read up to that point.
        EXPECT_TRUE(refused.GetRootEment().isNull());
        EXPECT_FALSE(refused.LoadXml(reply->constData(), static_cast<std::size_t>(reply->size())));
        EXPECT_TRUE(refused.GetRootEment().isNull());
        // The replies are plain ASCII, so the text overload sees as many characters as there were
        // bytes and the limit applies either way.
        EXPECT_FALSE(refused.LoadXml(QString::fromUtf8(*reply)));
        EXPECT_TRUE(refused.GetRootEment().isNull());
    }
    CXmlParse fromFile;
    EXPECT_FALSE(fromFile.load(path));
    EXPECT_TRUE(fromFile.GetRootEment().isNull());
}

TEST(HostileReplyTest, DeepNestingIsCutAtTheDepthLimit)
{
    struct Case {
        int depth;
        bool loads;
    };
    // The limit itself still loads and one level more does not. At 200,000 levels, code that
    // recursed once per level could exhaust the stack.
    const Case cases[] = {{CXmlParse::MAX_ELEMENT_DEPTH, true}, {CXmlParse::MAX_ELEMENT_DEPTH + 1, false}, {200000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        QByteArray text;
        // One level takes seven bytes, three to open and four to close, so eight per level avoids
        // regrowing the buffer.
        text.reserve(c.depth * 8);
        for (int i = 0; i < c.depth; ++i)
            text += "<a>";
        for (int i = 0; i < c.depth; ++i)
            text += "</a>";
        CXmlParse doc;
        EXPECT_EQ(c.loads, doc.LoadXml(text));
        // A root is present even when loading fails: the tree is cut at the limit and not thrown
        // away. Printing and walking it below must work on that remainder.
        EXPECT_FALSE(doc.GetRootEment().isNull());
        EXPECT_FALSE(doc.GetXml().isEmpty());
        ExerciseAllFamilies(doc);
    }
}

TEST(HostileReplyTest, HugeAndMalformedNumbers)
{
    CXmlParse doc;
    // The channel's index does not fit an int and therefore reads as 0, which is why the checks
    // below find it as channel 0.
    ASSERT_TRUE(doc.LoadXml(Reply(
        "<channels total_rate=\"99999999999999999999\">"
        "<channel index=\"99999999999\"><motion_alarm>"
        "<record_mask>99999999999999999999999</record_mask>"
        "<hold_time_list_sec sel=\"1\" min=\"-2147483648\" max=\"2147483647\"><item id=\"9\">9</item></hold_time_list_sec>"
        "</motion_alarm><streams><stream index=\"0\">"
        "<resolution sel=\"0\"><item id=\"0\" name=\"3M\"><rate_list min=\"0\" max=\"99999999\"/></item></resolution>"
        "<rate>2147483647</rate><average_bitrate min=\"-1\" max=\"4294967296\">1e9</average_bitrate>"
        "</stream></streams></channel></channels>")));
    // An index that is not a number reads as 0.
    _MOTION_ALARM_INFO_ motion;
    ASSERT_TRUE(doc.GetMotionAlarmInfoByChNum(0, motion));
    // A mask with too many digits becomes 0, not a wrapped or clamped value.
    EXPECT_EQ(0u, motion.record_mask);
    // The claimed range spans 4294967296 values and is dropped whole, while the item that the
    // reply spells out stays.
    EXPECT_EQ((Options{{9, QStringLiteral("9")}}), ToOptions(motion.hold_time_list)); // range not offered
    std::map<int, _STREAM_INFO_> streams;
    ASSERT_TRUE(doc.GetStreamInfoByChNum(0, streams));
    // 0 to 99999999 would be 100,000,000 options. With no items listed either, the result is
    // empty.
    EXPECT_TRUE(streams.at(0).resolutions.front().rates.empty());
    // "1e9" is not accepted as an integer and reads as 0. The maximum, 4294967296, is one more
    // than 32 unsigned bits can hold and also gives 0.
    EXPECT_EQ(0u, streams.at(0).average_bitrate);
    EXPECT_EQ(0u, streams.at(0).average_bitrate_max);
    // The largest int is still a valid rate and must come through unchanged, in contrast to
    // total_rate below, which overflows and reads as 0.
    EXPECT_EQ(INT_MAX, doc.GetCurCHUseRate(0));
    EXPECT_EQ(0, doc.GetCHsTotalRate());
}

TEST(HostileReplyTest, BrokenBytesAndManyItems)
{
    static const char zero[] = "<device_config_info><name>a\0b</name></device_config_info>";
    // The length is passed explicitly because the one-argument constructor would stop at the zero
    // inside the name. The - 1 drops the literal's own terminator.
    const QByteArray withZero(zero, int(sizeof(zero)) - 1);
    // 0xff and 0xfe do not occur in UTF-8, and 0xc3 starts a two-byte character that the following
    // < cannot complete.
    const QByteArray badUtf8("<device_config_info><name>\xff\xfe\xc3</name></device_config_info>");
    for (const QByteArray* text : {&withZero, &badUtf8}) {
        CXmlParse doc;
        EXPECT_FALSE(doc.LoadXml(*text));
        ExerciseAllFamilies(doc);
    }
    CXmlParse none;
    EXPECT_FALSE(none.LoadXml(nullptr, 0));

    QByteArray many = "<channels><channel index=\"0\"><ptz><protocol sel=\"0\">";
    // Listed items are all kept, unlike generated ranges: each one takes up bytes in the reply, so
    // the size limit already bounds them.
    const int count = 60000;
    for (int i = 0; i < count; ++i)
        many += "<item id=\"" + QByteArray::number(i) + "\">p</item>";
    many += "</protocol></ptz></channel></channels>";
    CXmlParse doc;
    ASSERT_TRUE(doc.LoadXml(Reply(many)));
    _PTZ_PRO_CONFIG_ config;
    ASSERT_TRUE(doc.GetPTZProtocolInfoByChNum(0, config));
    EXPECT_EQ(static_cast<std::size_t>(count), config.protocols.size());
}

// One range per resolution item is allowed its full size, but a reply repeating it cannot
// multiply the options one reader call builds; the items a list names are still read.
TEST(HostileReplyTest, RangesOfManyResolutionItemsShareOneBudget)
{
    const int perRange = CXmlParse::MAX_RANGE_OPTIONS;
    // Enough items to ask for about four times the shared budget, although each range alone stays
    // exactly within its own limit.
    const int items = 4 * CXmlParse::MAX_GENERATED_OPTIONS / perRange;
    QByteArray body = "<channels><channel index=\"0\"><streams><stream index=\"0\"><resolution sel=\"0\">";
    for (int i = 0; i < items; ++i)
        body += "<item id=\"" + QByteArray::number(i) + "\" name=\"CIF\"><rate_list min=\"1\" max=\"" +
                QByteArray::number(perRange) + "\"><item id=\"99\">x</item></rate_list></item>";
    body += "</resolution></stream></streams></channel></channels>";
    auto doc = LoadBody(body);

    std::map<int, _STREAM_INFO_> streams;
    ASSERT_TRUE(doc->GetStreamInfoByChNum(0, streams));
    const std::list<_RESOLUTION_INFO_>& resolutions = streams.at(0).resolutions;
    ASSERT_EQ(static_cast<std::size_t>(items), resolutions.size());
    std::size_t generated = 0;
    for (const _RESOLUTION_INFO_& resolution : resolutions) {
        // Has to be fatal, since calling back() on an empty list is undefined.
        ASSERT_FALSE(resolution.rates.empty());
        // The listed item follows the generated options, so it is last whether or not the range
        // was built. Subtracting it leaves the generated count.
        EXPECT_EQ(99, resolution.rates.back().id);
        generated += resolution.rates.size() - 1;
    }
    // The first item still gets its full range plus the listed option. By the last one the budget
    // is used up, and just the listed option is left.
    EXPECT_EQ(static_cast<std::size_t>(perRange) + 1, resolutions.front().rates.size());
    EXPECT_EQ(1u, resolutions.back().rates.size());
    EXPECT_LE(generated, static_cast<std::size_t>(CXmlParse::MAX_GENERATED_OPTIONS));
}
