// Request skeletons for devices that take `device_config_info` queries, built the way the
// configuration pages build them and compared with golden trees.
#include "DeviceXmlTestSupport.h"

using namespace dxt;

namespace
{

// Describes an element tree by value, so that a request can be written as nested initializers and
// turned into XML by Append.
struct Node {
    QString name;
    QString indexAttribute; // empty: no `index`
    std::vector<Node> children;
};

// An element without `index` and without children. The name is read as Latin-1, which is enough
// for these ASCII tag names.
Node Leaf(const char* name)
{
    return Node{QString::fromLatin1(name), QString(), {}};
}

// Keeps the order of the names, which becomes the order of the sibling elements.
std::vector<Node> Leaves(std::initializer_list<const char*> names)
{
    std::vector<Node> nodes;
    for (const char* name : names)
        nodes.push_back(Leaf(name));
    return nodes;
}

// Wraps the sections twice: Channels(2, ...) gives `channels`, in it one `channel` with index 2,
// and in that the sections.
Node Channels(int index, std::vector<Node> sections)
{
    return Node{QStringLiteral("channels"), QString(), {Node{QStringLiteral("channel"), QString::number(index), sections}}};
}

// Works depth first. The element has to be added to its parent before its children, because the
// recursive calls attach to it.
void Append(CXmlParse& doc, const QDomElement& parent, const Node& node)
{
    QDomElement element = doc.AddElement(parent, node.name, QString());
    if (!node.indexAttribute.isEmpty())
        doc.AddAttribute(element, QStringLiteral("index"), node.indexAttribute);
    for (const Node& child : node.children)
        Append(doc, element, child);
}

QString BuildRequest(const std::vector<Node>& sections)
{
    CXmlParse doc;
    EXPECT_TRUE(doc.CreateDocument(QStringLiteral("device_config_info")));
    doc.SetCommonParamer();
    for (const Node& section : sections)
        Append(doc, doc.GetRootEment(), section);
    // The text is taken before the release, since afterwards GetXml returns an empty string.
    const QString text = doc.GetXml();
    doc.ReleaseDocument();
    EXPECT_TRUE(doc.GetXml().isEmpty());
    return text;
}

// Numbers the sensors from 0 to count - 1 and gives each eleven leaves plus a `schedule` holding
// `week`. `email_info` follows once, beside `sensors` and not inside it.
std::vector<Node> SensorSections(int count)
{
    Node sensors{QStringLiteral("sensors"), QString(), {}};
    for (int i = 0; i < count; ++i) {
        Node sensor{QStringLiteral("sensor"), QString::number(i),
                    Leaves({"name", "switch", "buzzer", "type", "hold_time_list_sec", "alarmout_mask",
                            "record_mask", "big_view_mask", "email", "sms", "ptz_trigger"})};
        sensor.children.push_back(Node{QStringLiteral("schedule"), QString(), {Leaf("week")}});
        sensors.children.push_back(sensor);
    }
    return {sensors, Leaf("email_info")};
}

} // namespace

TEST(RequestTest, SkeletonsMatchGoldenTrees)
{
    struct Case {
        const char* golden;
        std::vector<Node> sections;
    };
    const Case cases[] = {
        {"requests/skeleton_image_ch2.xml", {Channels(2, Leaves({"brightness", "contrast", "saturation", "hue"}))}},
        {"requests/skeleton_display_ch0.xml", {Channels(0, Leaves({"name", "name_stamp", "time_stamp"}))}},
        {"requests/skeleton_encoding_ch1.xml",
         {Leaf("video_format"), Channels(1, {Node{QStringLiteral("streams"), QString(), {Leaf("stream")}}})}},
        {"requests/skeleton_network.xml",
         {Node{QStringLiteral("network"), QString(), Leaves({"http_port", "server_port", "addr_info", "dns1", "dns2"})}}},
        {"requests/skeleton_sensors_2.xml", SensorSections(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const QString text = BuildRequest(c.sections);
        EXPECT_TRUE(SameTree(text, QString::fromLatin1(c.golden)));
        // Every added element holds a text child, so none prints as an empty-element tag.
        EXPECT_TRUE(text.contains(QLatin1String("\n <sensor_num></sensor_num>\n")));
        // XML treats both forms of an empty element as the same thing, so this can only be checked
        // on the raw text.
        EXPECT_FALSE(text.contains(QLatin1String("/>")));
    }
}

TEST(RequestTest, CommonHeaderNeedsARoot)
{
    CXmlParse doc;
    // Without a document the call has to do nothing, neither crash nor create one.
    doc.SetCommonParamer();
    EXPECT_TRUE(doc.GetXml().isEmpty());
    // A comment alone is not a well-formed document, so loading fails, and the header must still
    // not be added afterwards.
    EXPECT_FALSE(doc.LoadXml(QByteArray("<!-- no root -->")));
    doc.SetCommonParamer();
    EXPECT_FALSE(doc.GetXml().contains(QLatin1String("sensor_num")));
}
