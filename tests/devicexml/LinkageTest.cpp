// Weekly schedule, e-mail linkage and PTZ linkage shapes.
#include "DeviceXmlTestSupport.h"

#include <tuple>

using namespace dxt;
using namespace XML_DEVICE_INFO;

namespace
{
// Exercises reading linkage settings out of a device document and writing them back: the week
// schedule, the e-mail linkage and the PTZ linkage. The reading tests compare the filled records
// with known documents. The writing tests change a record or map, hand it to the setter and then
// look at a fresh document from Reparse, so that they judge what was really stored and not the
// record they passed in. ToSections and DayNames turn schedules and day elements into plain lists
// that one assertion can compare.
typedef std::vector<std::pair<QString, QString>> Sections;

// Flattens the section records into start/end pairs, so that a single EXPECT_EQ checks the number
// of sections, their order and both times.
Sections ToSections(const TIME_SECTION_LIST& list)
{
    Sections sections;
    for (const _TIME_SECTION_INFO_& s : list)
        sections.emplace_back(s.start_time, s.end_time);
    return sections;
}

// Walks nodes of all kinds, not only elements. A comment left inside the week would therefore
// appear as "#comment" and break the comparison with the expected days.
QStringList DayNames(const QDomElement& week)
{
    QStringList names;
    for (QDomNode n = week.firstChild(); !n.isNull(); n = n.nextSibling())
        names << n.nodeName();
    return names;
}

} // namespace

TEST(LinkageTest, ScheduleReadsEveryDayElementByPosition)
{
    auto doc = LoadFixture(QStringLiteral("queryMotion.xml"));
    // The preset "mon" entry shows that reading merges into the caller's map. The fixture has a
    // "mon" of its own, yet the sections already stored under that key win. A caller who wants
    // just the device's schedule must pass an empty map.
    WEEK_SCHEDULE_MAP schedule{{QStringLiteral("mon"), {{QStringLiteral("kept"), QStringLiteral("kept")}}}};
    ASSERT_TRUE(doc->GetSchduleInfo(Family(*doc, 0, "motion_alarm"), schedule));
    // The size is asserted before the lookups below, because operator[] would insert a day that is
    // missing and so change the count.
    ASSERT_EQ(4u, schedule.size());
    EXPECT_EQ((Sections{{QStringLiteral("kept"), QStringLiteral("kept")}}), ToSections(schedule[QStringLiteral("mon")]));
    EXPECT_EQ((Sections{{QStringLiteral("00:00:00"), QStringLiteral("23:59:59")}}), ToSections(schedule[QStringLiteral("sun")]));
    EXPECT_TRUE(schedule[QStringLiteral("wed")].empty());
    // A section without an end time is not dropped: it keeps its start and carries kMarker as its
    // end. The reader also accepts "holiday", which is no weekday.
    EXPECT_EQ((Sections{{QStringLiteral("10:00:00"), kMarker}}), ToSections(schedule[QStringLiteral("holiday")]));

    // Both failing reads share one map, so the last check proves that neither of them left an
    // entry behind.
    WEEK_SCHEDULE_MAP none;
    EXPECT_FALSE(doc->GetSchduleInfo(Family(*doc, 1, "motion_alarm"), none)); // no schedule
    EXPECT_FALSE(doc->GetSchduleInfo(QDomNode(), none));
    EXPECT_TRUE(none.empty());
}

TEST(LinkageTest, ScheduleWriterRebuildsTheWeekInWeekdayOrder)
{
    auto doc = LoadFixture(QStringLiteral("queryMotion.xml"));
    WEEK_SCHEDULE_MAP schedule;
    doc->GetSchduleInfo(Family(*doc, 0, "motion_alarm"), schedule);
    // Erasing a day and emptying it are different things to the writer. The erased "wed" loses its
    // element, while "fri" with an empty list is still written as an element without sections.
    // "sat" gets a new element.
    schedule.erase(QStringLiteral("wed"));
    schedule[QStringLiteral("sat")] = {{QStringLiteral("01:00:00"), QStringLiteral("02:00:00")}};
    schedule[QStringLiteral("fri")] = {};
    doc->SetSchduleInfo(Family(*doc, 0, "motion_alarm"), schedule);

    auto fresh = Reparse(*doc);
    const QDomElement week = Family(*fresh, 0, "motion_alarm").firstChildElement(QStringLiteral("schedule")).firstChildElement(QStringLiteral("week"));
    // Comments, the unknown day and the dropped "wed" are gone; days follow sun..sat.
    EXPECT_EQ((QStringList{QStringLiteral("sun"), QStringLiteral("mon"), QStringLiteral("fri"), QStringLiteral("sat")}), DayNames(week));
    // Reads into an empty map on purpose: since existing keys win, a prefilled one would hide what
    // was written for those days.
    WEEK_SCHEDULE_MAP read;
    ASSERT_TRUE(fresh->GetSchduleInfo(Family(*fresh, 0, "motion_alarm"), read));
    EXPECT_EQ(ToSections(schedule[QStringLiteral("mon")]), ToSections(read[QStringLiteral("mon")]));
    EXPECT_EQ((Sections{{QStringLiteral("01:00:00"), QStringLiteral("02:00:00")}}), ToSections(read[QStringLiteral("sat")]));
    EXPECT_TRUE(read[QStringLiteral("fri")].empty());

    // A family without `schedule`/`week` is left alone.
    const QString before = doc->GetXml();
    doc->SetSchduleInfo(Family(*doc, 1, "motion_alarm"), schedule);
    EXPECT_EQ(before, doc->GetXml());
}

TEST(LinkageTest, ScheduleSectionWithMissingEndStaysWithoutEnd)
{
    auto doc = LoadFixture(QStringLiteral("queryMotion.xml"));
    // kMarker is what the reader reports for an absent end time. The writer has to turn it back
    // into an absent attribute, otherwise the marker text would end up in the schedule as if it
    // were a time.
    WEEK_SCHEDULE_MAP schedule{{QStringLiteral("thu"), {{QStringLiteral("10:00:00"), kMarker}}}};
    doc->SetSchduleInfo(Family(*doc, 0, "motion_alarm"), schedule);
    auto fresh = Reparse(*doc);
    // The last step asks for the first child element without a name, so the check does not depend
    // on the tag used for a section.
    const QDomElement item = Family(*fresh, 0, "motion_alarm").firstChildElement(QStringLiteral("schedule"))
                                 .firstChildElement(QStringLiteral("week")).firstChildElement(QStringLiteral("thu")).firstChildElement();
    EXPECT_EQ(QStringLiteral("10:00:00"), item.attribute(QStringLiteral("start_time")));
    EXPECT_FALSE(item.hasAttribute(QStringLiteral("end_time")));
}

TEST(LinkageTest, EmailLinkageReadsDetailsAndTheDeviceReceivers)
{
    auto doc = LoadFixture(QStringLiteral("queryMotion.xml"));
    _EMAIL_TRIGGER_INFO_ email;
    ASSERT_TRUE(doc->GetEmailTriggerInfo(Family(*doc, 0, "motion_alarm"), email));
    EXPECT_TRUE(email.enable);
    EXPECT_TRUE(email.has_detail);
    EXPECT_TRUE(email.attachment);
    EXPECT_EQ(64, email.title_max_len);
    EXPECT_EQ(QStringLiteral("Motion on {ch}"), email.title);
    EXPECT_EQ(128, email.context_max_len);
    EXPECT_EQ(QStringLiteral("Bewegung in Halle 3 \u2013 bitte pr\u00fcfen"), email.context);
    // The linkage's own selection and the receivers are separate lists. Here the selection is 2
    // and 0, while the receivers below have the ids 0, 2 and 5, so they are not filtered by it.
    EXPECT_EQ((std::list<int>{2, 0}), email.email_list);
    ASSERT_EQ(3u, email.receivers.size());
    // Tuples allow the whole list to be compared at once. The names are expected to be empty, and
    // a receiver without an address stays in the list with kMarker in its place.
    std::vector<std::tuple<int, QString, QString>> receivers;
    for (const _RECEIVER_INFO_& r : email.receivers)
        receivers.emplace_back(r.id, r.name, r.email_addr);
    EXPECT_EQ((std::vector<std::tuple<int, QString, QString>>{
                  {0, QString(), QStringLiteral("lager@example.org")},
                  {2, QString(), QStringLiteral("wache@example.org")},
                  {5, QString(), kMarker}}),
              receivers);
}

TEST(LinkageTest, EmailLinkageWithoutDetailOrWithoutParts)
{
    auto doc = LoadFixture(QStringLiteral("queryVideoLossTrigger.xml"));
    // Only `title` below `email`: the body reads as missing.
    _EMAIL_TRIGGER_INFO_ titled;
    ASSERT_TRUE(doc->GetEmailTriggerInfo(Family(*doc, 0, "video_loss"), titled));
    EXPECT_EQ(QStringLiteral("Tor"), titled.title);
    EXPECT_EQ(kMarker, titled.context);
    EXPECT_EQ(0, titled.context_max_len);
    EXPECT_FALSE(titled.attachment);

    // `<email/>`: no `enable`, no detail; the caller's values stay.
    _EMAIL_TRIGGER_INFO_ bare;
    // The presets differ from what the element could supply, which separates the two outcomes: the
    // missing "enable" overwrites true with false, while title and list are untouched because
    // there is no detail to read. The result is still true, as the linkage itself exists.
    bare.enable = true;
    bare.title = QStringLiteral("caller");
    bare.email_list = {9};
    ASSERT_TRUE(doc->GetEmailTriggerInfo(Family(*doc, 1, "video_loss"), bare));
    EXPECT_FALSE(bare.enable);
    EXPECT_FALSE(bare.has_detail);
    EXPECT_EQ(QStringLiteral("caller"), bare.title);
    EXPECT_EQ(std::list<int>{9}, bare.email_list);

    EXPECT_FALSE(doc->GetEmailTriggerInfo(Family(*doc, 0, "record"), bare));
    // Writing a filled record into the bare element must not create the "enable" attribute it
    // lacks.
    doc->SetEmailTriggerInfo(Family(*doc, 1, "video_loss"), titled);
    auto fresh = Reparse(*doc);
    EXPECT_FALSE(Family(*fresh, 1, "video_loss").firstChildElement(QStringLiteral("email")).hasAttribute(QStringLiteral("enable")));
}

TEST(LinkageTest, EmailWriterChangesOnlyExistingParts)
{
    auto doc = LoadFixture(QStringLiteral("queryMotion.xml"));
    _EMAIL_TRIGGER_INFO_ email;
    doc->GetEmailTriggerInfo(Family(*doc, 0, "motion_alarm"), email);
    email.enable = false;
    email.attachment = false;
    email.title = QStringLiteral("Alarm \u5317\u95e8");
    email.context = kMarker; // as read from a linkage without body: keeps the device's body
    // Id 7 belongs to none of the three receivers (0, 2 and 5) but is stored all the same: the
    // writer does not check the selection against them, and the receivers stay at three.
    email.email_list = {5, 7};
    // The limit belongs to the device. The changed value is not written, so 64 is read back, and
    // it does not shorten the title either: all eight characters return although the record says
    // 1.
    email.title_max_len = 1;
    doc->SetEmailTriggerInfo(Family(*doc, 0, "motion_alarm"), email);

    auto fresh = Reparse(*doc);
    _EMAIL_TRIGGER_INFO_ read;
    ASSERT_TRUE(fresh->GetEmailTriggerInfo(Family(*fresh, 0, "motion_alarm"), read));
    EXPECT_FALSE(read.enable);
    EXPECT_FALSE(read.attachment);
    EXPECT_EQ(email.title, read.title);
    EXPECT_EQ(QStringLiteral("Bewegung in Halle 3 \u2013 bitte pr\u00fcfen"), read.context);
    EXPECT_EQ(64, read.title_max_len);
    EXPECT_EQ((std::list<int>{5, 7}), read.email_list);
    EXPECT_EQ(3u, read.receivers.size());

    // An empty selection removes the entries but must leave the "email_list" element itself in
    // place.
    email.email_list.clear();
    doc->SetEmailTriggerInfo(Family(*doc, 0, "motion_alarm"), email);
    const QDomElement list = Family(*Reparse(*doc), 0, "motion_alarm").firstChildElement(QStringLiteral("email")).firstChildElement(QStringLiteral("email_list"));
    EXPECT_FALSE(list.isNull());
    EXPECT_TRUE(list.firstChildElement().isNull());
}

TEST(LinkageTest, PtzLinkageReadsEachChannelAndItsTypes)
{
    CXmlParse doc;
    ASSERT_TRUE(doc.LoadXml(QByteArray(
        "<device_config_info><ptz_trigger>"
        "<c index=\"0\" sel=\"1\" number=\"3\" enable=\"yes\"><t id=\"0\" count=\"0\">no trigger</t>"
        "<!-- c --><t id=\"1\" count=\"16\">preset</t><t id=\"1\" count=\"99\">dup</t></c>"
        "<c index=\"2\" enable=\"no\"/>"
        "<c index=\"0\" sel=\"9\"/>"
        "</ptz_trigger></device_config_info>")));
    PTZ_TRIGGER_MAP map;
    // An entry for a channel the document does not have survives the read, which makes the
    // expected size three: 7 from here, 0 and 2 from the document.
    map[7].sel = 4;
    ASSERT_TRUE(doc.GetPTZTriggerInfo(doc.GetDOMElementPtr(QStringLiteral("ptz_trigger")), map));
    ASSERT_EQ(3u, map.size());
    EXPECT_EQ(4, map[7].sel);
    // The first of two equal indexes wins: the later element for channel 0 has sel 9, but 1 is
    // kept. The same holds for the types, where ids 0, 1 and 1 give two entries and id 1 keeps
    // count 16, not 99.
    const _PTZ_TRIGGER_INFO_& first = map[0];
    EXPECT_EQ(1, first.sel);
    EXPECT_EQ(3, first.number);
    EXPECT_TRUE(first.enable);
    ASSERT_EQ(2u, first.types.size());
    EXPECT_EQ(16, first.types.at(1).count);
    EXPECT_EQ(QStringLiteral("preset"), first.types.at(1).name);
    // Missing attributes read as 0, not as the record's defaults.
    EXPECT_EQ(2, map[2].index);
    EXPECT_EQ(0, map[2].sel);
    EXPECT_FALSE(map[2].enable);

    PTZ_TRIGGER_MAP none;
    EXPECT_FALSE(doc.GetPTZTriggerInfo(QDomNode(), none));
}

TEST(LinkageTest, PtzWriterFillsEveryChannelFromTheMap)
{
    CXmlParse doc;
    ASSERT_TRUE(doc.LoadXml(QByteArray(
        "<device_config_info><ptz_trigger>"
        "<c index=\"0\" sel=\"1\" number=\"3\" enable=\"yes\"/>"
        "<c index=\"2\" sel=\"1\" number=\"1\"/>"
        "<c index=\"0\" number=\"8\"/>"
        "</ptz_trigger></device_config_info>")));
    PTZ_TRIGGER_MAP map;
    map[0].sel = 2;
    map[0].number = 5;
    map[0].enable = false;
    map[9].sel = 1; // not in the document: not added
    doc.SetPTZTriggerInfo(doc.GetDOMElementPtr(QStringLiteral("ptz_trigger")), map);
    // The writer takes the map by reference and adds a default record for a channel it does not
    // find. Keys 0 and 9 thus become 0, 2 and 9, and the default sel of -1 goes into the document
    // for channel 2.
    EXPECT_EQ(3u, map.size());
    EXPECT_EQ(-1, map[2].sel);

    auto fresh = Reparse(doc);
    std::vector<std::map<QString, QString>> channels;
    const QDomElement trigger = fresh->GetDOMElementPtr(QStringLiteral("ptz_trigger"));
    for (QDomElement c = trigger.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        channels.emplace_back();
        fresh->GetNodeAttributeInfo(c, channels.back());
    }
    const QString i = QStringLiteral("index"), s = QStringLiteral("sel"), n = QStringLiteral("number"), e = QStringLiteral("enable");
    // Whole attribute sets are compared, so an added attribute fails as well as a wrong value.
    // Both elements with index 0 take number 5, but the second gains no "sel". "enable" keeps the
    // document's "yes" although the map says false.
    EXPECT_EQ((std::vector<std::map<QString, QString>>{
                  {{i, QStringLiteral("0")}, {s, QStringLiteral("2")}, {n, QStringLiteral("5")}, {e, QStringLiteral("yes")}},
                  {{i, QStringLiteral("2")}, {s, QStringLiteral("-1")}, {n, QStringLiteral("0")}},
                  {{i, QStringLiteral("0")}, {n, QStringLiteral("5")}}}),
              channels);
}
