// A channel page's save against the simulator, for every channel page that reads the channels of
// its device and sends them back: another channel changed on the device after the page's read
// keeps that change, a channel the page copies to is sent as the page holds it, and the read the
// save makes first runs behind the wait box without holding the page's thread, its failure said
// with nothing sent. The document the merge of the edits stands on is checked on its own too.
#include "ChannelPageRig.h"

#include "CSimConfigCommands.h"
#include "CSimConfigDocument.h"
#include "CSimHeldCommand.h"
#include "CSimSession.h"
#include "device/CErrorCodeString.h"
#include "device/MonitorSpotWnd.h"
#include "devicecfg/DeviceMonitorSpotImgDisplayDlg.h"
#include "devicecfg/DeviceMonitorSpotImgQualityDlg.h"
#include "devicecfg/DeviceMonitorSpotImgSetupDlg.h"
#include "devicecfg/DeviceMonitorSpotMotionAlarmDlg.h"
#include "devicecfg/DeviceMonitorSpotMotionDetectionDlg.h"
#include "devicecfg/DeviceMonitorSpotPTZCruiseSetupDlg.h"
#include "devicecfg/DeviceMonitorSpotPTZPresetSetupDlg.h"
#include "devicecfg/DeviceMonitorSpotPTZProtocolSetupDlg.h"
#include "devicecfg/DeviceMonitorSpotRecordSetupDlg.h"
#include "devicecfg/DeviceMonitorSpotVideoLossDlg.h"
#include "devicexml/CXmlParse.h"
#include "funcpage/WaitingDlg.h"
#include "widgets/QluPushButton.h"

#include <QAbstractButton>
#include <QDomDocument>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace devicecfg_test;
using namespace device_test;

namespace {

const unsigned int kPageCmd = 0x1FEE30;

// One element of a channel's section on the device: the section below `channel`, the path below
// it, the attribute (none: the text) and the value another client saves there.
struct Leaf {
    const char* section;
    const char* path;
    const char* attribute;
    std::string value;
};

class ChannelPageSavesTest : public ChannelPageTest
{
protected:
    // The page of that command opened for the channel, once its reply is shown.
    void OpenAndWait(unsigned int cmd, DeviceMonitorSpotConfigBaseDlg& page, unsigned int channel)
    {
        m_Rig.Open(cmd, channel);
        ASSERT_TRUE(WaitLong([&] { return page.isVisible() && page.GetWaitWnd() && !page.GetWaitWnd()->isVisible(); }))
            << "the page shows no reply";
    }

    // Another client's save of one value of a channel: the section as the device has it, with
    // that value, merged as a save is.
    void SavedElsewhere(int channel, const Leaf& leaf)
    {
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(QString::fromStdString(Document())));
        QDomElement section;
        const QDomNodeList all = doc.elementsByTagName(QStringLiteral("channel"));
        for (int i = 0; i < all.count() && section.isNull(); ++i)
            if (all.item(i).toElement().attribute(QStringLiteral("index")) == QString::number(channel))
                section = all.item(i).firstChildElement(QLatin1String(leaf.section));
        ASSERT_FALSE(section.isNull()) << leaf.section;
        QDomElement e = section;
        for (const QString& name : QString::fromLatin1(leaf.path).split(QLatin1Char('/'), Qt::SkipEmptyParts))
            e = e.firstChildElement(name);
        ASSERT_FALSE(e.isNull()) << leaf.path;
        const QString value = QString::fromStdString(leaf.value);
        if (leaf.attribute) {
            e.setAttribute(QLatin1String(leaf.attribute), value);
        } else {
            while (e.hasChildNodes())
                e.removeChild(e.firstChild());
            e.appendChild(doc.createTextNode(value));
        }
        QString text;
        QTextStream out(&text);
        section.save(out, 0);
        Merge(QStringLiteral("<device_config_info><channels><channel index=\"%1\">%2</channel></channels>"
                             "</device_config_info>")
                  .arg(channel)
                  .arg(text)
                  .toStdString());
    }

    // Every setting of every channel but the page's (index 0), leaf by leaf.
    std::vector<std::string> OtherChannels()
    {
        std::vector<std::string> lines;
        for (const std::string& line : devsim::CSimConfigDocument::SectionLeaves(Document(), {"channels"}))
            if (line.compare(0, 19, "channels/channel[0]") != 0)
                lines.push_back(line);
        return lines;
    }

    std::string Leaves(int channel, const char* section)
    {
        std::string all;
        for (const std::string& line : devsim::CSimConfigDocument::SectionLeaves(Document(), {"channels"}))
            if (line.compare(0, 19, "channels/channel[" + std::to_string(channel) + "]") == 0 &&
                line.find(std::string("/") + section + "[") != std::string::npos)
                all += line + "\n";
        return all;
    }
};

// The lines one side has and the other lacks: "wanted: ..." and "device: ...".
std::vector<std::string> Differences(const std::vector<std::string>& wanted, const std::vector<std::string>& device)
{
    std::vector<std::string> out;
    for (const std::string& line : wanted)
        if (std::find(device.begin(), device.end(), line) == device.end())
            out.push_back("wanted: " + line);
    for (const std::string& line : device)
        if (std::find(wanted.begin(), wanted.end(), line) == wanted.end())
            out.push_back("device: " + line);
    return out;
}

template <class Page> std::unique_ptr<DeviceMonitorSpotConfigBaseDlg> Make()
{
    return std::unique_ptr<DeviceMonitorSpotConfigBaseDlg>(new Page(nullptr));
}

} // namespace

// Fixed: each page sent back the whole document it had read, every channel as it was then, so a
// save undid what another client had saved on another channel meanwhile.
TEST_F(ChannelPageSavesTest, ASaveSendsEveryChannelThePageDidNotChangeAsTheDeviceHasItThen)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<DeviceMonitorSpotConfigBaseDlg>()> make;
        Leaf leaf;
    } pages[] = {
        {"display", Make<DeviceMonitorSpotImgDisplayDlg>, {"name_stamp", "x_pos", nullptr, "77"}},
        {"colour", Make<DeviceMonitorSpotImgSetupDlg>, {"brightness", "", nullptr, "99"}},
        {"encoding", Make<DeviceMonitorSpotImgQualityDlg>, {"streams", "stream/rate", nullptr, "12"}},
        {"motion alarm", Make<DeviceMonitorSpotMotionAlarmDlg>, {"motion_alarm", "buzzer", nullptr, "on"}},
        {"motion area", Make<DeviceMonitorSpotMotionDetectionDlg>, {"motion_alarm", "sensitivity", nullptr, "7"}},
        {"video loss", Make<DeviceMonitorSpotVideoLossDlg>, {"video_loss", "buzzer", nullptr, "on"}},
        {"record", Make<DeviceMonitorSpotRecordSetupDlg>, {"record", "audio", nullptr, "on"}},
        {"PTZ protocol", Make<DeviceMonitorSpotPTZProtocolSetupDlg>, {"ptz", "address", nullptr, "9"}},
        {"presets", Make<DeviceMonitorSpotPTZPresetSetupDlg>,
         {"ptz", "presets/preset", nullptr, devsim::CSimConfigDocument::Base64("Gate")}},
        {"cruises", Make<DeviceMonitorSpotPTZCruiseSetupDlg>,
         {"ptz", "cruises/cruise", "name", devsim::CSimConfigDocument::Base64("Fence")}},
    };
    const unsigned int device = AddDevice(0, 4);
    const std::vector<unsigned int> channels = Channels(device);
    ASSERT_EQ(4u, channels.size());
    std::vector<std::unique_ptr<DeviceMonitorSpotConfigBaseDlg>> made;
    unsigned int cmd = kPageCmd;
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        made.push_back(p.make());
        DeviceMonitorSpotConfigBaseDlg* page = made.back().get();
        Register(++cmd, "CMDID_TEST_CHANNEL_PAGE", page);
        ASSERT_NO_FATAL_FAILURE(OpenAndWait(cmd, *page, channels[0]));
        // CH3, as another client saves it after this page's read.
        ASSERT_NO_FATAL_FAILURE(SavedElsewhere(2, p.leaf));
        const std::vector<std::string> expected = OtherChannels();
        const size_t saves = Saves().size();
        Click(page, "okButton");
        ASSERT_TRUE(WaitLong([&] { return Saves().size() > saves && !page->isVisible(); })) << "no save";
        EXPECT_EQ(std::vector<std::string>(), Differences(expected, OtherChannels()));
    }
}

// A channel the settings are copied to goes as the page holds it, even where that equals what
// the page read and another client changed it after the read; the channels not copied to keep
// their own.
TEST_F(ChannelPageSavesTest, AChannelCopiedToIsSentAsThePageHoldsIt)
{
    const unsigned int device = AddDevice(0, 4);
    DeviceMonitorSpotImgDisplayDlg page(nullptr);
    Register(kPageCmd, "CMDID_TEST_CHANNEL_PAGE", &page);
    ASSERT_NO_FATAL_FAILURE(OpenAndWait(kPageCmd, page, Channels(device).at(0)));
    for (int other : {1, 3})
        ASSERT_NO_FATAL_FAILURE(SavedElsewhere(other, {"name_stamp", "x_pos", nullptr, "77"}));
    const std::string kept = Leaves(3, "name_stamp");

    QTest::mouseClick(page.CopyButton(), Qt::LeftButton);
    DEVICE::MonitorSpotWnd* popup = page.ChannelChooser();
    DEVICE::ALARM_OUT_LIST offered;
    popup->GetAlarmOut(offered);
    for (DEVICE::_ALARM_OUT_ITEM_& entry : offered)
        entry.selected = entry.id == 1;
    popup->AddAlarmOut(offered);
    popup->slot_Enter();
    const size_t saves = Saves().size();
    Click(&page, "okButton");
    ASSERT_TRUE(WaitLong([&] { return Saves().size() > saves && !page.isVisible(); })) << "no save";

    auto asChannel = [](std::string leaves, int channel) {
        const std::string from = "channels/channel[0]", to = "channels/channel[" + std::to_string(channel) + "]";
        for (size_t at = leaves.find(from); at != std::string::npos; at = leaves.find(from, at + to.size()))
            leaves.replace(at, from.size(), to);
        return leaves;
    };
    EXPECT_EQ(asChannel(Leaves(0, "name_stamp"), 1), Leaves(1, "name_stamp"));
    EXPECT_NE(std::string::npos, Leaves(1, "name_stamp").find("/x_pos[0]=10\n")) << Leaves(1, "name_stamp");
    EXPECT_EQ(kept, Leaves(3, "name_stamp"));
}

// The read a save makes first is a request like any other: the page's thread runs on while the
// device answers, the wait box is up; a read the device refuses is a save that failed: said,
// nothing sent, and the page stays with what was typed.
TEST_F(ChannelPageSavesTest, TheReadBeforeASaveRunsBehindTheWaitBoxAndItsFailureSendsNothing)
{
    const unsigned int device = AddDevice(0, 2);
    DeviceMonitorSpotRecordSetupDlg page(nullptr);
    Register(kPageCmd, "CMDID_TEST_CHANNEL_PAGE", &page);
    ASSERT_NO_FATAL_FAILURE(OpenAndWait(kPageCmd, page, Channels(device).at(0)));
    auto* audio = Child<QAbstractButton>(&page, "recordAudio");
    ASSERT_NE(nullptr, audio);
    audio->setChecked(!audio->isChecked());
    const bool typed = audio->isChecked();

    devsim::CSimHeldCommand held(Sim(), 0x903, [](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
        session.ReplyError(packet, 0x20000016);
    });
    CBoxesSince boxes(m_Rig.Boxes());
    Click(&page, "okButton");
    bool ticked = false;
    QTimer::singleShot(0, &page, [&] { ticked = true; });
    ASSERT_TRUE(WaitLong([&] { return held.Asked() && ticked && page.GetWaitWnd()->isVisible(); }))
        << "the page's thread waited for the device";
    held.LetGo();
    ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1 && !page.GetWaitWnd()->isVisible(); }));
    EXPECT_EQ(QStringList{Text("IDCS_DEVC_SAVE_CONFIG_FAIL_S").arg(CErrorCodeString::GetErrorCodeString(0x20000016))},
              boxes.texts());
    EXPECT_TRUE(Saves().empty());
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(typed, audio->isChecked());
    held.Restore();

    // Read again, the device answers: the same edit goes.
    Click(&page, "okButton");
    ASSERT_TRUE(WaitLong([&] { return Saves().size() == 1 && !page.isVisible(); }));
    EXPECT_NE(std::string::npos, Leaves(0, "record").find(std::string("/audio[1]=") + (typed ? "on" : "off")))
        << Leaves(0, "record");
}

// The document model's part: what is the same, what a channel taken whole and the root's edits
// change in a fresh document, and nothing else.
TEST(ChannelEditsMerge, AFreshDocumentTakesTheChannelsAndRootEditsItIsGivenAndKeepsTheRest)
{
    const QString read = QStringLiteral("<device_config_info dev_type=\"dvr\" sn=\"A\"><channels total_rate=\"9\">"
                                        "<channel index=\"0\"><a x=\"1\" y=\"2\">t</a></channel>"
                                        "<channel index=\"1\"><a x=\"1\">t</a></channel>"
                                        "</channels></device_config_info>");
    XML_DEVICE_INFO::CXmlParse before, edited, fresh;
    ASSERT_TRUE(before.LoadXml(read));
    edited.CopyDocument(before);
    EXPECT_EQ((std::vector<int>{0, 1}), edited.GetChannelIndexes());
    for (int c : {0, 1, 5})
        EXPECT_TRUE(edited.IsSameChannel(c, before)) << c;
    // The same content with its attributes in another order is the same.
    XML_DEVICE_INFO::CXmlParse reordered;
    ASSERT_TRUE(reordered.LoadXml(QString(read).replace(QStringLiteral("x=\"1\" y=\"2\""), QStringLiteral("y=\"2\" x=\"1\""))));
    EXPECT_TRUE(reordered.IsSameChannel(0, before));

    // The page: channel 0 edited, channel 3 made by a copy, an edit command's url.
    edited.SetNodeText(edited.GetChannelNode(0, QStringLiteral("channels"), QString()).firstChildElement(), QStringLiteral("u"));
    QDomElement made = edited.AddElement(edited.GetDOMElementPtr(QStringLiteral("channels")), QStringLiteral("channel"), QString());
    edited.AddAttribute(made, QStringLiteral("index"), QStringLiteral("3"));
    edited.SetUrl(QStringLiteral("editThing"));
    EXPECT_FALSE(edited.IsSameChannel(0, before));
    EXPECT_FALSE(edited.IsSameChannel(3, before));
    EXPECT_TRUE(edited.IsSameChannel(1, before));

    // The device meanwhile: channel 1 changed by another client, the total rate too.
    ASSERT_TRUE(fresh.LoadXml(QString(read).replace(QStringLiteral("<a x=\"1\">t</a>"), QStringLiteral("<a x=\"4\">t</a>"))
                                  .replace(QStringLiteral("total_rate=\"9\""), QStringLiteral("total_rate=\"8\""))));
    EXPECT_TRUE(fresh.TakeChannel(0, edited));
    EXPECT_TRUE(fresh.TakeChannel(3, edited));
    EXPECT_FALSE(fresh.TakeChannel(7, edited));
    fresh.TakeRootEdits(edited, before);
    XML_DEVICE_INFO::CXmlParse expected;
    ASSERT_TRUE(expected.LoadXml(QStringLiteral(
        "<device_config_info><channels>"
        "<channel index=\"0\"><a x=\"1\" y=\"2\">u</a></channel>"
        "<channel index=\"1\"><a x=\"4\">t</a></channel>"
        "</channels></device_config_info>")));
    EXPECT_EQ((std::vector<int>{0, 1, 3}), fresh.GetChannelIndexes());
    for (int c : {0, 1})
        EXPECT_TRUE(fresh.IsSameChannel(c, expected)) << c;
    EXPECT_TRUE(fresh.IsSameChannel(3, edited));
    const QDomElement root = fresh.GetRootEment();
    EXPECT_EQ(QStringLiteral("dvr|A|editThing"), QStringList({root.attribute(QStringLiteral("dev_type")),
                                                               root.attribute(QStringLiteral("sn")),
                                                               root.attribute(QStringLiteral("url"))})
                                                     .join(QLatin1Char('|')));
    EXPECT_EQ(3, root.attributes().count());
    EXPECT_EQ(QStringLiteral("8"), fresh.GetDOMElementPtr(QStringLiteral("channels")).attribute(QStringLiteral("total_rate")));
}
