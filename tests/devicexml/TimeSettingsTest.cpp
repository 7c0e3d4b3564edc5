// Date and hour formats, time zone, time server and daylight saving time.
#include "DeviceXmlTestSupport.h"

using namespace dxt;
using namespace XML_DEVICE_INFO;

namespace
{
// Reads a week rule field straight from the XML, by the element name of the rule. A missing step
// in the chain is harmless, since Qt returns a null element when asked for a child of a null one.
QString RuleText(const CXmlParse& doc, const char* rule, const char* field)
{
    return doc.GetNodeText(doc.GetDOMElementPtr(QStringLiteral("daylight_saving_time"))
                               .firstChildElement(QStringLiteral("weekmode"))
                               .firstChildElement(QString::fromLatin1(rule))
                               .firstChildElement(QString::fromLatin1(field)));
}

// Returns the `sel` text of `weekmode` or `daymode` as written, so the tests can see the exact
// "yes" or "no".
QString ModeSel(const CXmlParse& doc, const char* mode)
{
    return doc.GetAttrValueByAttrName(
        doc.GetDOMElementPtr(QStringLiteral("daylight_saving_time")).firstChildElement(QString::fromLatin1(mode)),
        QStringLiteral("sel"));
}
} // namespace

TEST(TimeSettingsTest, FixtureRead)
{
    auto doc = LoadFixture(QStringLiteral("queryTimeCfg.xml"));
    ID_VALUE_LIST dates;
    // The return value is the selected id, while the list receives all the options. It is an id
    // and not the size of the list, which is six here.
    EXPECT_EQ(2, doc->GetDateFormat(dates));
    ASSERT_EQ(6u, dates.size());
    EXPECT_EQ(QStringLiteral("DD MM YY"), dates.back().value);
    ID_VALUE_LIST hours;
    EXPECT_EQ(1, doc->GetTimeFormat(hours));
    EXPECT_EQ((Options{{0, QStringLiteral("12hour")}, {1, QStringLiteral("24hour")}}), ToOptions(hours));
    EXPECT_EQ(21, doc->GetTimeZone());

    _TIME_SERVER_INFO_ server;
    ASSERT_TRUE(doc->GetTimeServerInfo(server));
    EXPECT_TRUE(server.sync);
    EXPECT_EQ(64, server.max_len);
    EXPECT_EQ(QStringLiteral("pool.ntp.example.org"), server.server);
    EXPECT_EQ(QStringLiteral("UTF-8"), server.char_encode);

    _DAYLIGHT_SAVING_TIME_ dst;
    ASSERT_TRUE(doc->GetDaylightSavingTimeInfo(dst));
    EXPECT_TRUE(dst.enable);
    EXPECT_TRUE(dst.week_mode_sel);
    EXPECT_TRUE(dst.has_week_mode);
    EXPECT_TRUE(dst.has_day_mode);
    // Index 0 holds the rule that begins daylight saving time and index 1 the one that ends it.
    EXPECT_EQ(2, dst.week_rules[0].month);
    EXPECT_EQ(5, dst.week_rules[0].week);
    EXPECT_EQ(0, dst.week_rules[0].day);
    EXPECT_TRUE(dst.week_rules[0].hourmode);
    // The hour stays text because its form varies: "02" here together with `hourmode`, but a full
    // time such as "02:00:00" in rules without it.
    EXPECT_EQ(QStringLiteral("02"), dst.week_rules[0].hour);
    EXPECT_EQ(9, dst.week_rules[1].month);
    EXPECT_EQ(QStringLiteral("03"), dst.week_rules[1].hour);
    EXPECT_EQ(QStringLiteral("03-29 02:00:00"), dst.day_begin_time);
    EXPECT_EQ(QStringLiteral("10-25 03:00:00"), dst.day_end_time);
    EXPECT_EQ(5u, dst.week_list.size());
    EXPECT_EQ(60, dst.time_offset_sel);
    EXPECT_EQ(4u, dst.time_offset_list.size());
}

TEST(TimeSettingsTest, FormatsAndServerWhenMissing)
{
    auto bare = LoadBody("<time_server max_len=\"8\"></time_server><hour_format><item id=\"0\">12hour</item></hour_format>");
    ID_VALUE_LIST dates, hours;
    // A missing element gives -1, whereas an element without `sel` gives 0, as the hour format
    // below shows. Callers can tell the two apart.
    EXPECT_EQ(-1, bare->GetDateFormat(dates));
    EXPECT_TRUE(dates.empty());
    EXPECT_EQ(0, bare->GetTimeFormat(hours)); // no `sel`
    EXPECT_EQ(1u, hours.size());
    // The time zone has no such distinction: a missing one reads as 0.
    EXPECT_EQ(0, bare->GetTimeZone());
    _TIME_SERVER_INFO_ server;
    ASSERT_TRUE(bare->GetTimeServerInfo(server));
    EXPECT_FALSE(server.sync);
    // An element that exists but is empty gives an empty string; the encoding, which is missing
    // altogether, gives the marker.
    EXPECT_EQ(QString(), server.server);
    EXPECT_EQ(kMarker, server.char_encode);

    // The page passes "yes" as it reads it; a `sync` the reply lacks is not added.
    bare->SetTimeServer(QStringLiteral("yes"), QStringLiteral("zeit.\u00e9xample.org"));
    // There is no date format element in this reply, so the call must change nothing, and the read
    // below still returns -1.
    bare->SetDateFormat(3);
    auto fresh = Reparse(*bare);
    _TIME_SERVER_INFO_ read;
    fresh->GetTimeServerInfo(read);
    EXPECT_EQ(QStringLiteral("zeit.\u00e9xample.org"), read.server);
    // The server name is stored in Base64 and decoded by the getter. Comparing the raw text makes
    // sure that the setter encoded it.
    EXPECT_EQ(CXmlParse::QStringToSBase64Coder(read.server), fresh->GetSingleNodeText(QStringLiteral("time_server")));
    EXPECT_FALSE(read.sync);
    EXPECT_EQ(-1, fresh->GetDateFormat(dates));

    // Nothing was loaded into this document; the getters must report failure and not rely on a
    // root element.
    CXmlParse none;
    EXPECT_EQ(-1, none.GetDateFormat(dates));
    EXPECT_FALSE(none.GetTimeServerInfo(server));
    _DAYLIGHT_SAVING_TIME_ dst;
    EXPECT_FALSE(none.GetDaylightSavingTimeInfo(dst));
}

TEST(TimeSettingsTest, WeekRulesAreReadByPositionAndWrittenByName)
{
    // The rules are called `start` and `stop` here, so only their position can identify them. The
    // comment in front does not count as a position, and the third element is ignored: its month 1
    // appears in neither rule.
    auto doc = LoadBody("<daylight_saving_time><enable>off</enable><weekmode sel=\"no\">"
                    "<!-- rules by position -->"
                    "<start><month>3</month><week>2</week><day>0</day><hour>02:00:00</hour></start>"
                    "<stop><month>10</month><week>5</week><day>6</day><hour hourmode=\"yes\">03</hour></stop>"
                    "<spare><month>1</month></spare>"
                    "</weekmode></daylight_saving_time>");
    _DAYLIGHT_SAVING_TIME_ dst;
    ASSERT_TRUE(doc->GetDaylightSavingTimeInfo(dst));
    EXPECT_EQ(3, dst.week_rules[0].month);
    EXPECT_EQ(2, dst.week_rules[0].week);
    EXPECT_FALSE(dst.week_rules[0].hourmode);
    EXPECT_EQ(10, dst.week_rules[1].month);
    EXPECT_EQ(6, dst.week_rules[1].day);
    EXPECT_TRUE(dst.week_rules[1].hourmode);
    EXPECT_FALSE(dst.has_day_mode);
    // Without `daymode` the struct keeps its default dates, so has_day_mode must be consulted
    // before they are taken for device settings.
    EXPECT_EQ(QStringLiteral("01-01 00:00:00"), dst.day_begin_time);

    // Only children named begin_time and end_time are written.
    dst.week_rules[0].month = 4;
    dst.enable = true;
    // The save is partial and silent: `enable` is written, but month 4 is not, because no child
    // has the expected name. The old 3 is read back.
    doc->SetDaylightSavingTimeInfo(dst);
    auto fresh = Reparse(*doc);
    _DAYLIGHT_SAVING_TIME_ read;
    fresh->GetDaylightSavingTimeInfo(read);
    EXPECT_TRUE(read.enable);
    EXPECT_EQ(3, read.week_rules[0].month);

    // This fixture uses the names begin_time and end_time, so here the rules do get written.
    auto named = LoadFixture(QStringLiteral("queryTimeCfg.xml"));
    _DAYLIGHT_SAVING_TIME_ rules;
    named->GetDaylightSavingTimeInfo(rules);
    // The fields are month, week, day, hourmode and hour. hourmode is set to false on purpose, to
    // show below that the attribute in the document keeps its "yes".
    rules.week_rules[0] = {3, 2, 0, false, QStringLiteral("02:30:00")};
    rules.week_rules[1].day = 6;
    named->SetDaylightSavingTimeInfo(rules);
    auto written = Reparse(*named);
    EXPECT_EQ(QStringLiteral("3"), RuleText(*written, "begin_time", "month"));
    EXPECT_EQ(QStringLiteral("2"), RuleText(*written, "begin_time", "week"));
    EXPECT_EQ(QStringLiteral("02:30:00"), RuleText(*written, "begin_time", "hour"));
    EXPECT_EQ(QStringLiteral("6"), RuleText(*written, "end_time", "day"));
    // `hourmode` is the device's, never written.
    EXPECT_EQ(QStringLiteral("yes"),
              written->GetAttrValueByAttrName(written->GetDOMElementPtr(QStringLiteral("daylight_saving_time"))
                                                  .firstChildElement(QStringLiteral("weekmode"))
                                                  .firstChildElement(QStringLiteral("begin_time"))
                                                  .firstChildElement(QStringLiteral("hour")),
                                              QStringLiteral("hourmode")));
}

TEST(TimeSettingsTest, OneRuleOnlyKeepsTheSecondsDefaults)
{
    auto doc = LoadBody("<daylight_saving_time><weekmode sel=\"yes\"><begin_time><month>2</month></begin_time>"
                    "</weekmode></daylight_saving_time>");
    _DAYLIGHT_SAVING_TIME_ dst;
    ASSERT_TRUE(doc->GetDaylightSavingTimeInfo(dst));
    EXPECT_EQ(2, dst.week_rules[0].month);
    EXPECT_EQ(kMarker, dst.week_rules[0].hour); // missing inside a present rule
    // A rule that is absent altogether leaves the defaults of the struct untouched, "01:00:00" and
    // month 0, in contrast to the marker for a field missing from a rule that exists.
    EXPECT_EQ(QStringLiteral("01:00:00"), dst.week_rules[1].hour);
    EXPECT_EQ(0, dst.week_rules[1].month);
}

TEST(TimeSettingsTest, ExactlyOneModeIsMarkedInUse)
{
    // Both directions are tried, since a save that only ever set "yes" would leave two modes
    // marked after a switch.
    for (bool weekMode : {true, false}) {
        SCOPED_TRACE(weekMode);
        auto doc = LoadFixture(QStringLiteral("queryTimeCfg.xml"));
        _DAYLIGHT_SAVING_TIME_ dst;
        doc->GetDaylightSavingTimeInfo(dst);
        dst.week_mode_sel = weekMode;
        // The day dates are saved in both passes, so the settings of the mode not in use are kept
        // up to date as well.
        dst.day_begin_time = QStringLiteral("04-01 01:00:00");
        dst.time_offset_sel = 30;
        doc->SetDaylightSavingTimeInfo(dst);
        auto fresh = Reparse(*doc);
        // Exactly one of the two elements says "yes": with week mode chosen, `weekmode` is "yes"
        // and `daymode` is "no", and the reverse otherwise.
        EXPECT_EQ(weekMode ? QStringLiteral("yes") : QStringLiteral("no"), ModeSel(*fresh, "weekmode"));
        EXPECT_EQ(weekMode ? QStringLiteral("no") : QStringLiteral("yes"), ModeSel(*fresh, "daymode"));
        _DAYLIGHT_SAVING_TIME_ read;
        fresh->GetDaylightSavingTimeInfo(read);
        EXPECT_EQ(QStringLiteral("04-01 01:00:00"), read.day_begin_time);
        EXPECT_EQ(30, read.time_offset_sel);
    }
}

TEST(TimeSettingsTest, NoRuleModesOffered)
{
    auto doc = LoadBody("<daylight_saving_time><enable>on</enable><time_offset_minute sel=\"60\"/></daylight_saving_time>");
    _DAYLIGHT_SAVING_TIME_ dst;
    ASSERT_TRUE(doc->GetDaylightSavingTimeInfo(dst));
    EXPECT_FALSE(dst.has_week_mode);
    EXPECT_FALSE(dst.has_day_mode);
    dst.enable = false;
    // Asks for a mode that the device does not offer; the save must not create the element for it.
    dst.week_mode_sel = true;
    dst.time_offset_sel = 120;
    doc->SetDaylightSavingTimeInfo(dst);
    auto fresh = Reparse(*doc);
    _DAYLIGHT_SAVING_TIME_ read;
    fresh->GetDaylightSavingTimeInfo(read);
    // The settings outside the two modes are still saved when neither mode exists.
    EXPECT_FALSE(read.enable);
    EXPECT_EQ(120, read.time_offset_sel);
    EXPECT_FALSE(read.has_week_mode);
    // The input contains no "mode" anywhere, so this one search would catch an added `weekmode`,
    // `daymode` or `hourmode`.
    EXPECT_FALSE(fresh->GetXml().contains(QLatin1String("mode")));
}
