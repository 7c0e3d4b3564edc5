/*
 * Checks the general document layer of CXmlParse: its empty, loaded and failed states, byte
 * decoding, channel lookup, list reading, text and attribute access, and files. Most inputs are
 * small inline replies, built so that each rule shows in a distinct value. Writers are checked on
 * a second document parsed from the printed text, so a change has to survive serialisation to
 * count. Two rules recur: kMarker means missing when read and leave alone when written, and null
 * nodes are accepted without effect.
 */
#include "DeviceXmlTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <climits>

using namespace dxt;
using XML_DEVICE_INFO::ID_VALUE_LIST;

TEST(DocumentTest, NewObjectHasNoDocumentAndNoTemplateChannel)
{
    CXmlParse doc;
    EXPECT_EQ(-1, doc.m_nCurChannel);
    EXPECT_TRUE(doc.GetXml().isEmpty());
    EXPECT_TRUE(doc.GetRootEment().isNull());
    // Reading without any document gives the marker, so callers need no separate check for a
    // loaded reply.
    EXPECT_EQ(kMarker, doc.GetSingleNodeText(QStringLiteral("channels")));
}

TEST(DocumentTest, CreateDocumentOnlyFromEmptyState)
{
    CXmlParse doc;
    ASSERT_TRUE(doc.CreateDocument(QStringLiteral("device_config_info")));
    // The refused call must leave the existing tree alone, which the old root name on the next
    // line confirms.
    EXPECT_FALSE(doc.CreateDocument(QStringLiteral("other")));
    EXPECT_EQ(QStringLiteral("device_config_info"), doc.GetRootEment().tagName());

    // A failed load leaves a document without root: still not empty.
    EXPECT_FALSE(doc.LoadXml(QByteArray()));
    EXPECT_TRUE(doc.GetRootEment().isNull());
    EXPECT_TRUE(doc.GetDOMElementPtr(QStringLiteral("channels")).isNull());
    EXPECT_EQ(kMarker, doc.GetSingleNodeText(QStringLiteral("channels")));
    EXPECT_FALSE(doc.CreateDocument(QStringLiteral("device_config_info")));

    // Releasing drops the tree but not the channel number. Code that reuses the object for another
    // reply keeps the old value until it sets a new one.
    doc.m_nCurChannel = 4;
    doc.ReleaseDocument();
    EXPECT_TRUE(doc.GetXml().isEmpty());
    EXPECT_EQ(4, doc.m_nCurChannel);
    EXPECT_TRUE(doc.CreateDocument(QStringLiteral("device_config_info")));
}

TEST(DocumentTest, TruncatedReplyKeepsCompletedElements)
{
    const QByteArray full = ReadFixture(QStringLiteral("queryIPChlORChlOSD.xml"));
    // The opening tag is 19 bytes long, so the text ends 11 bytes after it, before channel 1 is
    // closed.
    const int cut = full.indexOf("<channel index=\"1\">") + 30; // inside channel 1's name
    CXmlParse doc;
    // The result is false although the tree is kept. A caller that goes on after a failure works
    // with whatever was read up to the cut.
    EXPECT_FALSE(doc.LoadXml(full.left(cut)));
    QString name;
    EXPECT_EQ(20, doc.GetNameByChNum(0, name));
    EXPECT_EQ(QStringLiteral("CAM1"), name);
    XML_DEVICE_INFO::_TIME_STAMP_INFO_ stamp;
    // Channel 0 was complete before the cut and still has its time stamp. Channel 1 broke off
    // before its own, and channel 3 was not reached, so its node is null.
    EXPECT_TRUE(doc.GetTimeStampInfoByChNum(0, stamp));
    EXPECT_FALSE(doc.GetTimeStampInfoByChNum(1, stamp));
    EXPECT_TRUE(doc.GetChannelNode(3, QStringLiteral("channels"), QStringLiteral("channel")).isNull());
}

// Reply bytes are decoded as their declaration says, and the printed document, sent as
// UTF-8, carries the same characters (no second encoding on the next save).
TEST(DocumentTest, ReplyBytesDecodedByDeclaration)
{
    const QString expected = QStringLiteral("T\u00fcr Nord \u5317\u95e8");
    // Latin-1 has no Chinese characters, so the ISO-8859-1 case needs a text of its own.
    const QString latinExpected = QStringLiteral("T\u00fcr S\u00fcd");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    // The Latin-1 literal is split before its last letter because d is a hex digit: written
    // together, \xfcd would be read as one escape that does not fit a char.
    const Case cases[] = {
        {"utf8 without declaration", QByteArray("<device_config_info><addr>") + expected.toUtf8() + "</addr></device_config_info>", expected},
        {"utf8 declared", QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<device_config_info><addr>") + expected.toUtf8() + "</addr></device_config_info>", expected},
        {"declaration without encoding", QByteArray("<?xml version=\"1.0\"?><device_config_info><addr>") + expected.toUtf8() + "</addr></device_config_info>", expected},
        {"latin1 declared", QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><device_config_info><addr>T\xfcr S\xfc" "d</addr></device_config_info>"), latinExpected},
        {"character references", QByteArray("<device_config_info><addr>T&#252;r S&#xFC;d</addr></device_config_info>"), latinExpected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXmlParse doc;
        ASSERT_TRUE(doc.LoadXml(c.bytes));
        EXPECT_EQ(c.text, doc.GetSingleNodeText(QStringLiteral("addr")));
        const QString printed = doc.GetXml();
        EXPECT_FALSE(printed.contains(QLatin1String("ISO-8859-1")));
        EXPECT_EQ(c.text, Reparse(doc)->GetSingleNodeText(QStringLiteral("addr")));
        // The text overload takes characters as they are.
        CXmlParse fromText;
        ASSERT_TRUE(fromText.LoadXml(printed));
        EXPECT_EQ(c.text, fromText.GetSingleNodeText(QStringLiteral("addr")));
    }
}

TEST(DocumentTest, GetChannelNodeMatchesIndexOfAnyGroupChild)
{
    CXmlParse doc;
    // The inner texts and child nodes differ so that the checks can tell which element was picked.
    // The first channel has no index, and the last has one that is not a number.
    ASSERT_TRUE(doc.LoadXml(QByteArray(
        "<device_config_info><channels>"
        "<!-- comment --> text between <other index=\"5\"/>"
        "<channel><name>first</name></channel>"
        "<channel index=\"1\"/><channel index=\"1\"><name>second one</name></channel>"
        "<channel index=\"x\"/>"
        "</channels><sensors><sensor index=\"2\"/></sensors></device_config_info>")));
    const QString channels = QStringLiteral("channels");
    const QString channel = QStringLiteral("channel");
    // The group's children are matched by index alone; the tag name passed in does not exclude the
    // element called other.
    EXPECT_EQ(QStringLiteral("other"), doc.GetChannelNode(5, channels, channel).nodeName());
    // A missing index counts as 0. The channel with index x reads as 0 too, but it comes later and
    // the first match wins.
    EXPECT_EQ(QStringLiteral("first"), doc.GetNodeText(doc.GetChannelNode(0, channels, channel)));
    // The first channel with index 1 is empty and the second has a name, so having no children
    // identifies the first.
    EXPECT_FALSE(doc.GetChannelNode(1, channels, channel).hasChildNodes()); // first of equal indexes
    EXPECT_TRUE(doc.GetChannelNode(7, channels, channel).isNull());
    EXPECT_FALSE(doc.GetChannelNode(2, QStringLiteral("sensors"), QStringLiteral("sensor")).isNull());
    // A group that is absent from the reply gives a null node, just like an unknown index.
    EXPECT_TRUE(doc.GetChannelNode(0, QStringLiteral("alarmouts"), QStringLiteral("alarmout")).isNull());
}

TEST(DocumentTest, ChildNodeIdValuesInDocumentOrder)
{
    CXmlParse doc;
    ASSERT_TRUE(doc.LoadXml(QByteArray(
        "<device_config_info><list><item id=\"4\">four</item><!-- skipped --><item>no id</item>"
        "<anything id=\"4\">again</anything><item id=\"-2\"></item></list></device_config_info>")));
    const QDomElement list = doc.GetDOMElementPtr(QStringLiteral("list"));
    ID_VALUE_LIST options;
    // Put in beforehand to show that the list overload appends and does not clear what the caller
    // holds.
    options.push_back({9, QStringLiteral("kept")});
    doc.GetChildNodeIDValues(list, options);
    // The list keeps document order and repeated ids: 4 appears twice. An item without an id gets
    // 0, an empty item gives empty text, and the comment adds nothing.
    EXPECT_EQ((Options{{9, QStringLiteral("kept")}, {4, QStringLiteral("four")}, {0, QStringLiteral("no id")},
                       {4, QStringLiteral("again")}, {-2, QString()}}),
              ToOptions(options));

    // The map overload keeps the entry that is there first. Key 0 stays with the caller although
    // an item without id also maps to 0, and key 4 keeps "four" over the later "again".
    std::map<int, QString> map{{0, QStringLiteral("caller's")}};
    doc.GetChildNodeIDValues(list, map);
    EXPECT_EQ((std::map<int, QString>{{-2, QString()}, {0, QStringLiteral("caller's")}, {4, QStringLiteral("four")}}), map);

    doc.GetChildNodeIDValues(QDomNode(), options);
    // A null node adds nothing: one option from the caller plus four items are still five.
    EXPECT_EQ(5u, options.size());
}

TEST(DocumentTest, RangeListsAreBoundedAndTerminate)
{
    const int cap = CXmlParse::MAX_RANGE_OPTIONS;
    struct Case {
        const char* name;
        QString min, max;
        Options expected;
    };
    // The marker on either side means no range at all, while other text that does not convert
    // counts as 0: "abc" to "2" gives 0, 1, 2, and "99999999999" as maximum gives just 0. A range
    // over the cap is dropped whole, not shortened: 1 to cap has cap entries and is built, 0 to
    // cap has one more and yields nothing. From INT_MIN to INT_MAX the difference is 4294967295,
    // which an int cannot hold.
    const Case cases[] = {
        {"ascending", QStringLiteral("1"), QStringLiteral("3"), Range(1, 3)},
        {"single", QStringLiteral("7"), QStringLiteral("7"), Range(7, 7)},
        {"min above max", QStringLiteral("5"), QStringLiteral("3"), {}},
        {"missing max", QStringLiteral("1"), kMarker, {}},
        {"missing min", kMarker, QStringLiteral("3"), {}},
        {"not a number counts as 0", QStringLiteral("abc"), QStringLiteral("2"), Range(0, 2)},
        {"negative", QStringLiteral("-2"), QStringLiteral("1"), Range(-2, 1)},
        {"ends at the largest int (bug: endless loop)", QString::number(INT_MAX - 2), QString::number(INT_MAX), Range(INT_MAX - 2, INT_MAX)},
        {"whole int range is not offered", QString::number(INT_MIN), QString::number(INT_MAX), {}},
        {"too large for an int", QStringLiteral("0"), QStringLiteral("99999999999"), Range(0, 0)},
        {"exactly the cap", QStringLiteral("1"), QString::number(cap), Range(1, cap)},
        {"one beyond the cap", QStringLiteral("0"), QString::number(cap), {}},
    };
    CXmlParse doc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case, so that options of an earlier range cannot hide an empty
        // result.
        ID_VALUE_LIST list;
        doc.InitialTimeListByMinMax(c.min, c.max, list);
        EXPECT_EQ(c.expected, ToOptions(list));
    }
}

TEST(DocumentTest, SetNodeTextCases)
{
    CXmlParse doc;
    ASSERT_TRUE(doc.LoadXml(QByteArray(
        "<device_config_info><bare/><holder><inner>x</inner>tail</holder>"
        "<commented><!--note-->text</commented><kept>old</kept></device_config_info>")));
    QDomElement root = doc.GetRootEment();
    // An element added with empty text must still accept text later, like the bare element from
    // the reply.
    QDomElement added = doc.AddElement(root, QStringLiteral("added"), QString());

    // What happens depends on the element's first child. With no text yet, the text is created; a
    // leading element makes the call do nothing; a leading comment has its own content replaced,
    // and the text after it stays.
    doc.SetNodeText(added, QStringLiteral("new"));
    doc.SetNodeText(doc.GetDOMElementPtr(QStringLiteral("bare")), QStringLiteral("given"));
    doc.SetNodeText(doc.GetDOMElementPtr(QStringLiteral("holder")), QStringLiteral("ignored"));
    doc.SetNodeText(doc.GetDOMElementPtr(QStringLiteral("commented")), QStringLiteral("into comment"));
    // Writing the marker leaves the old text, so a value that was missing when read can be passed
    // back unchanged.
    doc.SetNodeText(doc.GetDOMElementPtr(QStringLiteral("kept")), kMarker);
    doc.SetNodeText(QDomNode(), QStringLiteral("nothing"));

    auto fresh = Reparse(doc);
    EXPECT_EQ(QStringLiteral("new"), fresh->GetSingleNodeText(QStringLiteral("added")));
    EXPECT_EQ(QStringLiteral("given"), fresh->GetSingleNodeText(QStringLiteral("bare")));
    // The holder was not touched: its text is "x" from the inner element followed by "tail".
    EXPECT_EQ(QStringLiteral("xtail"), fresh->GetSingleNodeText(QStringLiteral("holder")));
    EXPECT_EQ(QStringLiteral("text"), fresh->GetSingleNodeText(QStringLiteral("commented")));
    // Looks at the raw XML because element text leaves comments out, so the text readers cannot
    // show this change.
    EXPECT_TRUE(doc.GetXml().contains(QLatin1String("<!--into comment-->")));
    EXPECT_EQ(QStringLiteral("old"), fresh->GetSingleNodeText(QStringLiteral("kept")));
}

TEST(DocumentTest, AttributeWritersAndReaders)
{
    CXmlParse doc;
    ASSERT_TRUE(doc.LoadXml(QByteArray("<device_config_info a=\"1\" b=\"2\"><e name=\"SG9m\" empty=\"\"/></device_config_info>")));
    QDomElement root = doc.GetRootEment();
    QDomElement e = doc.GetDOMElementPtr(QStringLiteral("e"));

    // SetAttrByNode changes attributes that exist, and AddAttribute creates new ones. Neither
    // stores the marker, and null elements are ignored or answered with false.
    doc.SetAttrByNode(root, QStringLiteral("c"), QStringLiteral("3")); // missing: unchanged
    doc.SetAttrByNode(root, QStringLiteral("a"), QStringLiteral("10"));
    doc.SetAttrByNode(root, QStringLiteral("b"), kMarker);
    doc.SetAttrByNode(QDomElement(), QStringLiteral("a"), QStringLiteral("x"));
    EXPECT_TRUE(doc.AddAttribute(e, QStringLiteral("added"), QStringLiteral("v")));
    EXPECT_FALSE(doc.AddAttribute(e, QStringLiteral("marker"), kMarker));
    EXPECT_FALSE(doc.AddAttribute(QDomElement(), QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_TRUE(doc.AddElement(QDomElement(), QStringLiteral("x"), QString()).isNull());

    auto fresh = Reparse(doc);
    const QDomElement r = fresh->GetRootEment();
    const QDomElement fe = fresh->GetDOMElementPtr(QStringLiteral("e"));
    EXPECT_EQ(QStringLiteral("10"), fresh->GetAttrValueByAttrName(r, QStringLiteral("a")));
    EXPECT_EQ(QStringLiteral("2"), fresh->GetAttrValueByAttrName(r, QStringLiteral("b")));
    // Attribute c did not exist, so the earlier set must not have created it.
    EXPECT_EQ(kMarker, fresh->GetAttrValueByAttrName(r, QStringLiteral("c")));
    EXPECT_EQ(QStringLiteral("v"), fresh->GetAttrValueByAttrName(fe, QStringLiteral("added")));
    EXPECT_EQ(kMarker, fresh->GetAttrValueByAttrName(fe, QStringLiteral("marker")));
    EXPECT_EQ(kMarker, fresh->GetAttrValueByAttrName(QDomNode(), QStringLiteral("a")));
    // The Ex readers return the decoded form of the stored value: "SG9m" is read as "Hof". Empty
    // stays empty and missing stays the marker.
    EXPECT_EQ(QStringLiteral("Hof"), fresh->GetAttrValueByAttrNameEx(fe, QStringLiteral("name")));
    EXPECT_EQ(QString(), fresh->GetAttrValueByAttrNameEx(fe, QStringLiteral("empty")));
    EXPECT_EQ(kMarker, fresh->GetAttrValueByAttrNameEx(fe, QStringLiteral("nothing")));

    // Entries already in the map win over the document: a is 10 in the XML, yet the caller's value
    // stays, while b is added.
    std::map<QString, QString> attributes{{QStringLiteral("a"), QStringLiteral("caller")}};
    fresh->GetNodeAttributeInfo(r, attributes);
    EXPECT_EQ((std::map<QString, QString>{{QStringLiteral("a"), QStringLiteral("caller")}, {QStringLiteral("b"), QStringLiteral("2")}}),
              attributes);
}

TEST(DocumentTest, TextReadersDistinguishEmptyFromMissing)
{
    CXmlParse doc;
    ASSERT_TRUE(doc.LoadXml(QByteArray(
        "<device_config_info><empty></empty><name>SG9m</name><mixed>a<b>b</b><![CDATA[<c>]]></mixed></device_config_info>")));
    // Present but empty must not turn into the marker, otherwise a caller could not tell a blank
    // value from an absent one. QString() compares equal to any empty string.
    EXPECT_EQ(QString(), doc.GetNodeTextEx(doc.GetDOMElementPtr(QStringLiteral("empty"))));
    EXPECT_EQ(QString(), doc.GetSingleNodeText(QStringLiteral("empty")));
    EXPECT_EQ(QStringLiteral("Hof"), doc.GetNodeTextEx(doc.GetDOMElementPtr(QStringLiteral("name"))));
    EXPECT_EQ(kMarker, doc.GetNodeTextEx(QDomNode()));
    EXPECT_EQ(kMarker, doc.GetSingleNodeText(QStringLiteral("missing")));
    // Text is gathered through child elements and CDATA in order: "a", then "b", then "<c>" taken
    // literally.
    EXPECT_EQ(QStringLiteral("ab<c>"), doc.GetSingleNodeText(QStringLiteral("mixed")));
}

TEST(DocumentTest, SaveAndLoadFiles)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/reply.xml");
    auto doc = LoadFixture(QStringLiteral("queryMotion.xml"));
    ASSERT_TRUE(doc->Save(path));

    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    // Eight spaces, since a channel lies two levels below the root.
    EXPECT_TRUE(text.contains("\n        <channel index=\"0\">")); // four spaces per level
    // The fixture serves as its own golden file, so loading and saving must not lose or add an
    // element.
    EXPECT_TRUE(SameTree(QString::fromUtf8(text), QStringLiteral("queryMotion.xml")));

    CXmlParse loaded;
    ASSERT_TRUE(loaded.load(path));
    // Equal output after a round trip means that the indentation was not taken in as text, which
    // would grow with each save.
    EXPECT_EQ(doc->GetXml(), loaded.GetXml());

    EXPECT_FALSE(loaded.load(dir.path() + QStringLiteral("/missing.xml")));
    EXPECT_FALSE(loaded.Save(dir.path())); // a folder cannot be opened for writing
}
