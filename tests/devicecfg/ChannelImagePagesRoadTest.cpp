// The channel image pages (colour, encoding streams, display) as an operator uses them against
// simulated devices: each reads the channel's settings, saves a change that the device keeps
// and the next opening shows; the live colour reaches the device and goes back when the page
// is left unsaved; an encoding save is reported back by the device and reaches the node tree.
#include "ChannelPageRig.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSimConfigCommands.h"
#include "CSimConfigDocument.h"
#include "Courier.h"
#include "devicecfg/CAppConfigCtrl.h"
#include "devicecfg/DeviceMonitorSpotImgDisplayDlg.h"
#include "devicecfg/DeviceMonitorSpotImgQualityDlg.h"
#include "devicecfg/DeviceMonitorSpotImgSetupDlg.h"
#include "device/MonitorSpotWnd.h"
#include "funcpage/CWorkerCall.h"
#include "funcpage/WaitingDlg.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/QluSlider.h"

#include <QDomDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace device_test;

namespace {

const unsigned int kColourCmd = 0x102045;
const unsigned int kQualityCmd = 0x102046;
const unsigned int kDisplayCmd = 0x102047;
const unsigned int kManagementCmd = DeviceMonitorSpotConfigBaseDlg::MANAGEMENT_PAGE_CMD;
const uint32_t kColourCommand = 0x913;
const uint32_t kSaveCommand = 0x904;

class ChannelImagePagesRoadTest : public devicecfg_test::ChannelPageTest
{
protected:
    void TearDown() override
    {
        WaitLong([] { return CWorkerCall::Pending() == 0; });
        m_pColour.reset();
        m_pQuality.reset();
        m_pDisplay.reset();
        ChannelPageTest::TearDown();
    }

    // A simulated device of that kind (0 DVR, 2 IP camera, 3 Corvale recorder), logged in; an
    // IP camera stands in the tree as one, and a Corvale recorder has three streams.
    unsigned int AddDevice(int kind, int channels = 4)
    {
        devsim::CSimDeviceConfig config;
        config.headKind = kind;
        config.channels = channels;
        config.sensors = 1;
        config.streams = kind == 3 ? 3 : 2;
        m_Sims.emplace_back(new devsim::CSimDevice(config));
        EXPECT_TRUE(m_Sims.back()->Start());
        DeviceSpec spec;
        spec.name = "Recorder";
        spec.type = kind == 3 ? kTarnNVR : kind == 2 ? kObelIPC : kObelDVR;
        spec.address = "127.0.0.1";
        spec.port = m_Sims.back()->GetPort();
        spec.channels = channels;
        const unsigned int device = m_Rig.AddDevice(spec, m_dwArea);
        EXPECT_TRUE(WaitLong([&] { return COURIER_GetConnectState(device) != 0; })) << "no login";
        return device;
    }

    unsigned int ChannelOf(unsigned int device, size_t index)
    {
        std::vector<unsigned int> ids;
        CDevCHIterator channels(device);
        while (channels.HasNext())
            ids.push_back(channels.GetNext()->GetNodeID());
        return ids.at(index);
    }

    template <class Page> Page& Make(std::unique_ptr<Page>& page, unsigned int cmd, const char* name)
    {
        if (!page) {
            page.reset(new Page(nullptr));
            page->resize(1280, 800);
            m_Rig.Register(cmd, name, page.get());
        }
        return *page;
    }
    DeviceMonitorSpotImgSetupDlg& Colour() { return Make(m_pColour, kColourCmd, "CMDID_MONITOR_SPOT_IMG_SETUP"); }
    DeviceMonitorSpotImgQualityDlg& Quality()
    {
        return Make(m_pQuality, kQualityCmd, "CMDID_MONITOR_SPOT_IMG_QUALITY");
    }
    DeviceMonitorSpotImgDisplayDlg& Display()
    {
        return Make(m_pDisplay, kDisplayCmd, "CMDID_MONITOR_SPOT_IMG_DISPLAY");
    }

    // Opens the page and waits until it shows the reply.
    template <class Page> void OpenAndWait(unsigned int cmd, Page& page, unsigned int channel)
    {
        page.Content()->hide();
        m_Rig.Open(cmd, channel);
        ASSERT_TRUE(WaitLong([&] { return page.Content()->isVisible(); }));
    }

    void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Applies and waits for the device's answer (the wait box goes), staying on the page.
    template <class Page> void ApplyAndWait(Page& page)
    {
        Click(page.ApplyButton());
        ASSERT_TRUE(WaitLong([&] { return !page.GetWaitWnd() || !page.GetWaitWnd()->isVisible(); }));
        EXPECT_TRUE(page.isVisible());
    }

    std::string ChannelStream(unsigned int channel)
    {
        COneNodeIterator node(channel);
        char text[64] = {0};
        if (!node.GetNode() || !node.GetNode()->GetChStreamInfo(0, text, sizeof(text)))
            return std::string();
        return text;
    }

    // Types into the field as a user does: what it holds selected and erased, then the keys.
    static void TypeInto(QLineEdit* field, const char* keys)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromLatin1(keys));
    }

    // What the device keeps at path ("name_stamp/x_pos", "name_stamp@show") of the channel.
    QString OnDevice(int channel, const QString& path)
    {
        QDomDocument doc;
        if (!doc.setContent(QString::fromStdString(Document())))
            return QStringLiteral("<no document>");
        const QDomElement channels = doc.documentElement().firstChildElement(QStringLiteral("channels"));
        QDomElement e = channels.firstChildElement();
        while (!e.isNull() && e.attribute(QStringLiteral("index")) != QString::number(channel))
            e = e.nextSiblingElement();
        const QStringList parts = path.split(QLatin1Char('@'));
        for (const QString& name : parts[0].split(QLatin1Char('/')))
            e = e.firstChildElement(name);
        if (e.isNull())
            return QStringLiteral("<missing>");
        return parts.size() > 1 ? e.attribute(parts[1]) : e.text();
    }

    // Merges a section into the device's document as a save would.
    void DeviceKeeps(unsigned int device, const std::string& section, int channel)
    {
        const std::string save = "<device_config_info><channels><channel index=\"" + std::to_string(channel) +
                                 "\">" + section + "</channel></channels></device_config_info>";
        const unsigned int task = m_pCtrl->SaveConfig(device, save.c_str(), static_cast<int>(save.size() + 1));
        ASSERT_NE(0u, task);
        const size_t saves = Sim().GetRequests(kSaveCommand).size();
        m_pCtrl->ExecuteTask(task);
        ASSERT_TRUE(Sim().WaitForRequests(kSaveCommand, saves + 1, std::chrono::seconds(20)));
        Sim().ClearRequests();
    }

    std::unique_ptr<DeviceMonitorSpotImgSetupDlg> m_pColour;
    std::unique_ptr<DeviceMonitorSpotImgQualityDlg> m_pQuality;
    std::unique_ptr<DeviceMonitorSpotImgDisplayDlg> m_pDisplay;
};

} // namespace

TEST_F(ChannelImagePagesRoadTest, AnEncodingSaveReachesTheDeviceAndItsStreamNoticeTheNodeTree)
{
    const struct {
        const char* name;
        int kind;
        DeviceMonitorSpotImgQualityDlg::LAYOUT layout;
        bool url;
    } cases[] = {{"DVR", 0, DeviceMonitorSpotImgQualityDlg::LAYOUT_DVR, false},
                 {"Corvale recorder", 3, DeviceMonitorSpotImgQualityDlg::LAYOUT_NVR, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned int device = AddDevice(c.kind);
        const unsigned int channel = ChannelOf(device, 1);
        DeviceMonitorSpotImgQualityDlg& page = Quality();
        OpenAndWait(kQualityCmd, page, channel);
        EXPECT_EQ(c.layout, page.GetLayout());
        const DeviceMonitorSpotImgQualityDlg::StreamColumn& main = page.Column(0);
        // The simulator's streams start at the size of the pictures it sends (CIF).
        EXPECT_EQ(QStringLiteral("CIF"), main.resolution->currentText());
        EXPECT_EQ(QStringLiteral("1024kbps"), main.bitrate->currentText());
        EXPECT_EQ(25, main.rate->currentData().toInt());
        EXPECT_EQ(c.kind == 3, page.Column(2).resolution->isVisible());
        // Drawn with the skin: text, lists and the preview's frame, not a blank page.
        EXPECT_GT(Shot(&page, c.kind == 3 ? "encoding_recorder" : "encoding_dvr"), 20);
        // The preview made the device learn the channel: its streams are in the node tree.
        ASSERT_TRUE(WaitLong([&] { return ChannelStream(channel) == "1 352x288 25fps"; })) << ChannelStream(channel);

        // The bitrate list keeps its place among the new resolution's bitrates.
        main.resolution->setCurrentIndex(main.resolution->findText(QStringLiteral("D1")));
        EXPECT_EQ(QStringLiteral("2048kbps"), main.bitrate->currentText());
        ApplyAndWait(page);
        ASSERT_TRUE(WaitLong([&] { return ChannelStream(channel) == "1 704x576 25fps"; })) << ChannelStream(channel);
        ASSERT_EQ(1u, Saves().size());
        EXPECT_EQ(c.url, Saves()[0].find("url=\"editNodeEncodeInfo\"") != std::string::npos);

        OpenAndWait(kQualityCmd, page, channel);
        EXPECT_EQ(QStringLiteral("D1"), main.resolution->currentText());
        const size_t jumps = m_Rig.Executed().size();
        Click(Child<QluPushButton>(&page, "okButton"));
        ASSERT_TRUE(WaitLong([&] { return m_Rig.Executed().size() > jumps; }));
        EXPECT_EQ(kManagementCmd, m_Rig.Executed().back());
        Sim().ClearRequests();
    }
}

// Fixed: once an Apply was stored, the next one of the page went without the url that names
// its command on a Corvale recorder.
TEST_F(ChannelImagePagesRoadTest, OnACorvaleRecorderEveryApplyNamesItsCommand)
{
    const unsigned int channel = ChannelOf(AddDevice(3), 1);
    auto url = [](const std::string& save) {
        QDomDocument doc;
        doc.setContent(QByteArray::fromStdString(save));
        return doc.documentElement().attribute(QStringLiteral("url"), QStringLiteral("<missing>"));
    };
    DeviceMonitorSpotImgQualityDlg& quality = Quality();
    OpenAndWait(kQualityCmd, quality, channel);
    const DeviceMonitorSpotImgQualityDlg::StreamColumn& main = quality.Column(0);
    main.resolution->setCurrentIndex(main.resolution->findText(QStringLiteral("D1")));
    ApplyAndWait(quality);
    main.resolution->setCurrentIndex(main.resolution->findText(QStringLiteral("CIF")));
    ApplyAndWait(quality);
    DeviceMonitorSpotImgDisplayDlg& display = Display();
    OpenAndWait(kDisplayCmd, display, channel);
    display.NameEdit()->setText(QStringLiteral("Gate"));
    ApplyAndWait(display);
    display.NameEdit()->setText(QStringLiteral("Dock"));
    ApplyAndWait(display);

    const std::vector<std::string> saves = Saves();
    ASSERT_EQ(4u, saves.size());
    EXPECT_EQ(QStringLiteral("editNodeEncodeInfo"), url(saves[0]));
    EXPECT_EQ(QStringLiteral("editNodeEncodeInfo"), url(saves[1]));
    EXPECT_EQ(QStringLiteral("editIPChlORChlOSD"), url(saves[2]));
    EXPECT_EQ(QStringLiteral("editIPChlORChlOSD"), url(saves[3]));
}

TEST_F(ChannelImagePagesRoadTest, TheIpcTableSavesItsRowsToTheCamera)
{
    const unsigned int device = AddDevice(2, 1);
    const unsigned int channel = ChannelOf(device, 0);
    DeviceMonitorSpotImgQualityDlg& page = Quality();
    OpenAndWait(kQualityCmd, page, channel);
    ASSERT_EQ(DeviceMonitorSpotImgQualityDlg::LAYOUT_IPC, page.GetLayout());
    ASSERT_EQ(2, page.IpcRowCount());
    EXPECT_GT(Shot(&page, "encoding_camera"), 20);
    const DeviceMonitorSpotImgQualityDlg::IpcRow& sub = page.GetIpcRow(1);
    EXPECT_EQ(QStringLiteral("CIF"), sub.resolution->currentText());
    EXPECT_EQ(QStringLiteral("1024kbps"), sub.quality->currentText());
    // A custom bitrate within CIF's range (512 to 1024 kbps) that its list lacks.
    sub.quality->setCurrentIndex(sub.quality->count() - 1);
    sub.custom->setText(QStringLiteral("900"));
    ApplyAndWait(page);
    OpenAndWait(kQualityCmd, page, channel);
    const DeviceMonitorSpotImgQualityDlg::IpcRow& again = page.GetIpcRow(1);
    EXPECT_EQ(Text("IDCS_DEVC_CUSTOM"), again.quality->currentText());
    EXPECT_EQ(QStringLiteral("900"), again.custom->text());
}

TEST_F(ChannelImagePagesRoadTest, TheLiveColourFollowsTheSlidersAndGoesBackUnlessSaved)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = ChannelOf(device, 2);
    DeviceMonitorSpotImgSetupDlg& page = Colour();
    OpenAndWait(kColourCmd, page, channel);
    EXPECT_GT(Shot(&page, "colour"), 20);
    for (int colour = 0; colour < DeviceMonitorSpotImgSetupDlg::COLOUR_COUNT; ++colour) {
        EXPECT_EQ(255, page.Slider(colour)->maximum());
        EXPECT_EQ(128, page.Slider(colour)->value());
        EXPECT_TRUE(page.Slider(colour)->isEnabled());
    }
    ASSERT_TRUE(WaitLong([] { return CWorkerCall::Pending() == 0; }));
    Sim().ClearRequests();

    // A move reaches the device; leaving by Cancel puts the colour at load back.
    page.Slider(DeviceMonitorSpotImgSetupDlg::HUE)->setValue(200);
    EXPECT_EQ(QStringLiteral("200"), page.ValueLabel(DeviceMonitorSpotImgSetupDlg::HUE)->text());
    ASSERT_TRUE(Sim().WaitForRequests(kColourCommand, 1, std::chrono::seconds(20)));
    ASSERT_TRUE(WaitLong([] { return CWorkerCall::Pending() == 0; }));
    const size_t moved = Sim().GetRequests(kColourCommand).size();
    Click(Child<QluPushButton>(&page, "cancelButton"));
    ASSERT_TRUE(Sim().WaitForRequests(kColourCommand, moved + 1, std::chrono::seconds(20)));
    ASSERT_TRUE(WaitLong([] { return CWorkerCall::Pending() == 0; }));
    EXPECT_EQ(moved + 1, Sim().GetRequests(kColourCommand).size());
    EXPECT_TRUE(Saves().empty());

    // Saved: the device keeps it, and leaving sends nothing back.
    OpenAndWait(kColourCmd, page, channel);
    ASSERT_TRUE(WaitLong([] { return CWorkerCall::Pending() == 0; }));
    page.Slider(DeviceMonitorSpotImgSetupDlg::BRIGHTNESS)->setValue(90);
    ASSERT_TRUE(WaitLong([] { return CWorkerCall::Pending() == 0; }));
    const size_t sent = Sim().GetRequests(kColourCommand).size();
    Click(Child<QluPushButton>(&page, "okButton"));
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    ASSERT_TRUE(WaitLong([] { return CWorkerCall::Pending() == 0; }));
    EXPECT_EQ(sent, Sim().GetRequests(kColourCommand).size());
    OpenAndWait(kColourCmd, page, channel);
    EXPECT_EQ(90, page.Slider(DeviceMonitorSpotImgSetupDlg::BRIGHTNESS)->value());
}

TEST_F(ChannelImagePagesRoadTest, AColourWithoutARangeCannotBeMovedAndIsNeverSentAsZero)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = ChannelOf(device, 0);
    DeviceKeeps(device, "<saturation default=\"128\">140</saturation>", 0);
    DeviceMonitorSpotImgSetupDlg& page = Colour();
    OpenAndWait(kColourCmd, page, channel);
    EXPECT_FALSE(page.Slider(DeviceMonitorSpotImgSetupDlg::SATURATION)->isEnabled());
    EXPECT_EQ(QStringLiteral("140"), page.ValueLabel(DeviceMonitorSpotImgSetupDlg::SATURATION)->text());
    Click(page.RestoreButton());
    Click(Child<QluPushButton>(&page, "okButton"));
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    ASSERT_EQ(1u, Saves().size());
    EXPECT_NE(std::string::npos, Saves()[0].find(">140</saturation>"));
}

TEST_F(ChannelImagePagesRoadTest, TheDisplayPageSavesNameAndStampsAndCopiesStampsOnly)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = ChannelOf(device, 1);
    DeviceMonitorSpotImgDisplayDlg& page = Display();
    OpenAndWait(kDisplayCmd, page, channel);
    EXPECT_EQ(QStringLiteral("CH2"), page.NameEdit()->text());
    EXPECT_EQ(20, page.NameEdit()->maxLength());
    EXPECT_TRUE(page.NameStampSwitch()->isChecked());
    EXPECT_EQ(QStringLiteral("10"), page.NameX()->text());
    EXPECT_EQ(QStringLiteral("540"), page.TimeY()->text());
    EXPECT_FALSE(page.PositionBox()->isVisible());
    EXPECT_TRUE(page.CopyButton()->isVisible());
    EXPECT_GT(Shot(&page, "display_dvr"), 20);

    page.NameStampSwitch()->setChecked(false);
    EXPECT_FALSE(page.NameX()->isEnabled());
    EXPECT_FALSE(page.NameY()->isEnabled());
    page.NameEdit()->setText(QStringLiteral("Gate"));
    page.TimeX()->setText(QStringLiteral("123"));
    ApplyAndWait(page);

    // Copied to channels 1 and 4 of 4, not 3: stamps travel, names do not.
    page.ChannelChooser()->AddAlarmOut({{0, true, QString()}, {2, false, QString()}, {3, true, QString()}});
    emit page.ChannelChooser()->sig_sendAlarmOut();
    page.NameEdit()->clear(); // an emptied name is never sent
    Click(Child<QluPushButton>(&page, "okButton"));
    // The save goes once the device's document has been read again: the page's loop runs.
    ASSERT_TRUE(WaitLong([&] { return Sim().GetRequests(kSaveCommand).size() >= 2; }));
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));

    const struct {
        size_t index;
        const char* name;
        const char* nameShown;
        const char* timeX;
    } expected[] = {{0, "CH1", "off", "123"}, {1, "Gate", "off", "123"}, {2, "CH3", "on", "400"}, {3, "CH4", "off", "123"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.index);
        OpenAndWait(kDisplayCmd, page, ChannelOf(device, e.index));
        EXPECT_EQ(QLatin1String(e.name), page.NameEdit()->text());
        EXPECT_EQ(QLatin1String(e.nameShown) == QLatin1String("on"), page.NameStampSwitch()->isChecked());
        EXPECT_EQ(QLatin1String(e.timeX), page.TimeX()->text());
    }
}

// A coordinate field takes the device's range: typing stops at its top, and one under its bottom
// (or none) is refused at OK with the range named and nothing sent; one within it is saved.
TEST_F(ChannelImagePagesRoadTest, TheDisplayPageSendsNoCoordinateOutsideTheDevicesRange)
{
    const unsigned int device = AddDevice(0);
    DeviceKeeps(device,
                "<name_stamp show=\"on\"><x_pos min=\"16\" max=\"704\">100</x_pos>"
                "<y_pos min=\"16\" max=\"576\">20</y_pos></name_stamp>",
                0);
    DeviceMonitorSpotImgDisplayDlg& page = Display();
    OpenAndWait(kDisplayCmd, page, ChannelOf(device, 0));
    PortLineEdit* x = page.NameX();
    auto type = [x](const char* keys) {
        x->selectAll();
        QTest::keyClick(x, Qt::Key_Backspace);
        QTest::keyClicks(x, QString::fromLatin1(keys));
    };
    type("705");
    EXPECT_EQ(QStringLiteral("70"), x->text()) << "typing stops at the top";
    for (const char* under : {"15", ""}) {
        SCOPED_TRACE(under);
        type(under);
        CBoxesSince boxes(m_Rig.Boxes());
        Click(Child<QluPushButton>(&page, "okButton"));
        ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1; }));
        EXPECT_EQ(QStringList{Text("IDCS_PROMPT_NUMBER_OUT_OF_RANGE_S_D_D")
                                  .arg(Text("IDCS_DEVC_HORIZONTAL_POSITION"), QStringLiteral("16"),
                                       QStringLiteral("704"))},
                  boxes.texts());
        EXPECT_TRUE(page.isVisible());
        EXPECT_TRUE(Saves().empty()) << "nothing reached the device";
    }
    type("16");
    Click(Child<QluPushButton>(&page, "okButton"));
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    ASSERT_EQ(1u, Saves().size());
    EXPECT_NE(std::string::npos, Saves()[0].find(">16</x_pos>")) << Saves()[0];
}

// Fixed: a coordinate emptied and then locked by unticking its stamp passed the check and reached
// the device as 0, and the device's own value was lost. A locked field sends the value the device
// holds: the one it gave, or the one applied since.
TEST_F(ChannelImagePagesRoadTest, ACoordinateEmptiedAndThenLockedKeepsTheDevicesValue)
{
    const unsigned int device = AddDevice(0);
    DeviceKeeps(device, "<name_stamp show=\"on\"><x_pos min=\"0\" max=\"704\">80</x_pos></name_stamp>", 0);
    DeviceMonitorSpotImgDisplayDlg& page = Display();
    const struct {
        const char* name;
        const char* applied; // applied before, or nothing
        const char* kept;
    } cases[] = {{"as loaded", nullptr, "80"}, {"applied before", "123", "123"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAndWait(kDisplayCmd, page, ChannelOf(device, 0));
        if (!page.NameStampSwitch()->isChecked())
            page.NameStampSwitch()->click();
        ASSERT_TRUE(page.NameX()->isEnabled());
        if (c.applied) {
            TypeInto(page.NameX(), c.applied);
            ApplyAndWait(page);
            ASSERT_EQ(QString::fromLatin1(c.applied), OnDevice(0, QStringLiteral("name_stamp/x_pos")));
        }
        TypeInto(page.NameX(), "");
        page.NameStampSwitch()->click();
        ASSERT_FALSE(page.NameX()->isEnabled());
        const size_t saves = Saves().size();
        Click(Child<QluPushButton>(&page, "okButton"));
        ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
        EXPECT_EQ(saves + 1, Saves().size());
        EXPECT_EQ(QString::fromLatin1(c.kept), OnDevice(0, QStringLiteral("name_stamp/x_pos")));
        EXPECT_EQ(QStringLiteral("off"), OnDevice(0, QStringLiteral("name_stamp@show")));
    }
}

// Fixed: the copy to other channels wrote the coordinates as typed, unchecked, so an emptied one
// reached them as 0, also when the save that followed was refused and corrected. The copy sends
// what a save sends: a locked field's device value; an editable one out of range is refused with
// the range, and nothing is copied.
TEST_F(ChannelImagePagesRoadTest, TheDisplayPageCopiesNoCoordinateOutsideTheRange)
{
    const unsigned int device = AddDevice(0);
    DeviceKeeps(device, "<name_stamp show=\"on\"><x_pos min=\"0\" max=\"704\">80</x_pos></name_stamp>", 0);
    DeviceMonitorSpotImgDisplayDlg& page = Display();
    auto copyTo = [&page](std::initializer_list<int> channels) {
        DEVICE::ALARM_OUT_LIST entries;
        for (int channel : {1, 2, 3}) {
            const bool chosen = std::find(channels.begin(), channels.end(), channel) != channels.end();
            entries.append({channel, chosen, QString()});
        }
        page.ChannelChooser()->AddAlarmOut(entries);
        emit page.ChannelChooser()->sig_sendAlarmOut();
    };
    const QString x = QStringLiteral("name_stamp/x_pos");

    // Locked: the copies take the device's 80.
    OpenAndWait(kDisplayCmd, page, ChannelOf(device, 0));
    TypeInto(page.NameX(), "");
    page.NameStampSwitch()->click();
    ASSERT_FALSE(page.NameX()->isEnabled());
    copyTo({1, 2});
    Click(Child<QluPushButton>(&page, "okButton"));
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    const struct {
        int channel;
        const char* x;
        const char* shown;
    } locked[] = {{0, "80", "off"}, {1, "80", "off"}, {2, "80", "off"}, {3, "10", "on"}};
    for (const auto& l : locked) {
        SCOPED_TRACE(l.channel);
        EXPECT_EQ(QString::fromLatin1(l.x), OnDevice(l.channel, x));
        EXPECT_EQ(QString::fromLatin1(l.shown), OnDevice(l.channel, QStringLiteral("name_stamp@show")));
    }

    // Editable and emptied: the copy is refused, and the save after the correction copies nothing.
    OpenAndWait(kDisplayCmd, page, ChannelOf(device, 0));
    page.NameStampSwitch()->click();
    ASSERT_TRUE(page.NameX()->isEnabled());
    TypeInto(page.NameX(), "");
    {
        CBoxesSince boxes(m_Rig.Boxes());
        copyTo({3});
        EXPECT_TRUE(WaitLong([&] { return boxes.boxes() == 1; }));
        EXPECT_EQ(QStringList{Text("IDCS_PROMPT_NUMBER_OUT_OF_RANGE_S_D_D")
                                  .arg(Text("IDCS_DEVC_HORIZONTAL_POSITION"), QStringLiteral("0"),
                                       QStringLiteral("704"))},
                  boxes.texts());
    }
    TypeInto(page.NameX(), "50");
    Click(Child<QluPushButton>(&page, "okButton"));
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    EXPECT_EQ(QStringLiteral("50"), OnDevice(0, x));
    EXPECT_EQ(QStringLiteral("10"), OnDevice(3, x));
}

TEST_F(ChannelImagePagesRoadTest, ACameraPlacesItsTimeStampInACornerAndKeepsTheRest)
{
    const unsigned int device = AddDevice(2, 1);
    const unsigned int channel = ChannelOf(device, 0);
    DeviceKeeps(device,
                "<time_stamp show=\"on\" sel=\"2\"><x_pos min=\"0\" max=\"704\">400</x_pos>"
                "<y_pos min=\"0\" max=\"576\">540</y_pos><item id=\"0\">top_left</item><item id=\"1\">top_right</item>"
                "<item id=\"2\">bottom_left</item><item id=\"3\">bottom_right</item><item id=\"4\">middle</item>"
                "</time_stamp>",
                0);
    DeviceMonitorSpotImgDisplayDlg& page = Display();
    OpenAndWait(kDisplayCmd, page, channel);
    ASSERT_EQ(4, page.PositionBox()->count());
    EXPECT_EQ(2, page.PositionBox()->currentIndex());
    EXPECT_EQ(Text("IDCS_DEVC_LEFT_DOWN"), page.PositionBox()->currentText());
    EXPECT_TRUE(page.PositionBox()->isVisible());
    EXPECT_FALSE(page.NameX()->isVisible());
    EXPECT_FALSE(page.CopyButton()->isVisible());

    page.PositionBox()->setCurrentIndex(3);
    page.NameX()->setText(QStringLiteral("77"));
    Click(Child<QluPushButton>(&page, "okButton"));
    ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    ASSERT_EQ(1u, Saves().size());
    const std::string saved = Saves()[0];
    EXPECT_NE(std::string::npos, saved.find("sel=\"3\"")) << saved;
    // The name stamp and the coordinates stay as the camera sent them.
    EXPECT_NE(std::string::npos, saved.find(">10</x_pos>")) << saved;
    EXPECT_NE(std::string::npos, saved.find(">400</x_pos>")) << saved;
    EXPECT_EQ(std::string::npos, saved.find(">77<")) << saved;
}
