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

// The document model's part of a copy: the section the copy wrote goes whole into the channel of
// the fresh document, whatever it held, and the channel's other sections stay as they are there.
TEST(ChannelEditsMerge, ACopiedSectionGoesWholeIntoTheFreshChannel)
{
    XML_DEVICE_INFO::CXmlParse edited, fresh;
    ASSERT_TRUE(edited.LoadXml(QStringLiteral("<device_config_info><channels>"
                                              "<channel index=\"1\"><a x=\"1\">t</a><b>1</b></channel>"
                                              "</channels></device_config_info>")));
    ASSERT_TRUE(fresh.LoadXml(QStringLiteral("<device_config_info><channels>"
                                             "<channel index=\"1\"><a x=\"2\" y=\"3\">u</a><b>2</b></channel>"
                                             "<channel index=\"2\"><b>2</b></channel>"
                                             "</channels></device_config_info>")));
    EXPECT_TRUE(fresh.TakeChannelSection(1, edited, QStringLiteral("a")));
    EXPECT_TRUE(fresh.TakeChannelSection(1, edited, QStringLiteral("c"))) << "nothing to copy is no fault";
    EXPECT_FALSE(fresh.TakeChannelSection(7, edited, QStringLiteral("a"))) << "a channel the device lacks";
    const std::vector<std::string> expected{"channels/channel[0]@index=1",    "channels/channel[0]/a[0]@x=1",
                                            "channels/channel[0]/a[0]=t",     "channels/channel[0]/b[1]=2",
                                            "channels/channel[1]@index=2",    "channels/channel[1]/b[0]=2"};
    EXPECT_EQ(expected, devsim::CSimConfigDocument::SectionLeaves(fresh.GetXml().toStdString(), {"channels"}));
}
