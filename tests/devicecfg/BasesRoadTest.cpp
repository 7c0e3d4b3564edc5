// The two page bases driven as an operator drives a page, against simulated devices through the
// program's stores and the device SDK: a read fills the page, a save reaches the device and the
// next read shows it; each failure code gives its text; a save the device never answers, or
// whose connection ends first, is not known and keeps the edits, and a late answer is the
// save's answer; a reply that does not load, a device
// deleted meanwhile and a missing right end the page without a save; the channel pages' command
// column; the preview, the 0x915 notices it brings and PTZ control after them; a device that
// reports itself gets its channels.
#include "ChannelPageRig.h"

#include "../widgets/WidgetTestSupport.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CQluXMLParse.h"
#include "CSimConfigCommands.h"
#include "CSimConfigDocument.h"
#include "CSimReporter.h"
#include "CSimScopedHandler.h"
#include "CSimSession.h"
#include "Courier.h"
#include "Tessel.h"
#include "Warden.h"
#include "device/NodeInfoHelper.h"
#include "devicecfg/CAppConfigCtrl.h"
#include "device/CErrorCodeString.h"
#include "devicecfg/DeviceBaseDlg.h"
#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"
#include "funcpage/LinkButton.h"
#include "funcpage/WaitingDlg.h"
#include "live/CAppLiveAndTalkbackStreamCtrl.h"
#include "live/CLiveVideoOPCtrl.h"
#include "live/CPlayerManager.h"
#include "playback/CStreamCtrlConcreteFactory.h"
#include "shell/CHelperBase.h"
#include "config/CAppBasicConfig.h"
#include "user/RIGHT_TYPE_DEF.h"
#include "widgets/QluPushButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

using namespace device_test;

namespace {

const unsigned int kDevicePageCmd = 0x1FEE10;
const unsigned int kChannelPageCmd = 0x1FEE11;
const unsigned int kManagementCmd = DeviceMonitorSpotConfigBaseDlg::MANAGEMENT_PAGE_CMD;

bool IsCorvale(unsigned int node)
{
    COneNodeIterator nodes(node);
    return nodes.GetNode() && nodes.GetNode()->GetNodeType() == 0x109;
}

// The Corvale form of a query: url, and for a channel chlno and condition/chlId.
QString CorvaleRequest(const char* url, int channel = -1, unsigned int channelNode = 0)
{
    CQluXMLParse doc;
    const CQluXMLParse::ItemHandle root = doc.AddValue("request", "");
    doc.SetAttribute(root, "version", "1.0");
    doc.SetAttribute(root, "systemType", "Corvale");
    doc.SetAttribute(root, "clientType", "WEB");
    doc.SetAttribute(root, "url", url);
    if (channel >= 0) {
        doc.SetAttribute(root, "chlno", static_cast<tuint32>(channel));
        doc.AddValue(root, "condition/chlId", static_cast<tuint32>(channelNode));
    }
    return QString::fromUtf8(doc.GetDoc().c_str());
}

// Puts the answer limit and the transport's waits back as the program has them.
struct TransportLimits {
    ~TransportLimits()
    {
        CFuncPageWorkLayerWidget::SetAnswerLimit(CFuncPageWorkLayerWidget::DEFAULT_ANSWER_LIMIT_MS);
        COURIER_SetCommandWaitLimit(60000);
        COURIER_SetSilenceLimits(4000, 10000);
    }
};

// Records the operation log's save records.
class SaveLog : public CHelperBase
{
public:
    void AddLogDeviceCfgSave(unsigned int node, signed char ok) override
    {
        records.emplace_back(node, ok);
    }
    std::vector<std::pair<unsigned int, int>> records;
};

// A device page of the test: the network section, its first DNS server in an edit.
class NetworkTestPage : public DeviceBaseDlg
{
public:
    NetworkTestPage() : DeviceBaseDlg(nullptr)
    {
        m_pDns = new QLineEdit(m_pBodyWidget);
        m_pDns->setObjectName(QStringLiteral("dns"));
    }

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override
    {
        CFuncPageWorkLayerWidget::SetExeParam(node, param);
        m_dwNodeID = node;
        m_nDeviceType = IsCorvale(node) ? 2 : -1;
        QString request;
        if (m_nDeviceType == 2) {
            request = CorvaleRequest("queryNetCfg");
        } else {
            XML_DEVICE_INFO::CXmlParse doc;
            doc.CreateDocument(QStringLiteral("device_config_info"));
            doc.SetCommonParamer();
            QDomElement network = doc.AddElement(doc.GetRootEment(), QStringLiteral("network"), QString());
            for (const char* name : {"http_port", "server_port", "addr_info", "dns1", "dns2"})
                doc.AddElement(network, QString::fromLatin1(name), QString());
            request = doc.GetXml();
        }
        return GetConfig(node, request);
    }

    void GetConfigInfo() override
    {
        XML_DEVICE_INFO::_NETWORK_INFO_ info;
        m_XmlParse.GetNetWorkInfo(info);
        m_pDns->setText(info.dns1);
        ++loads;
    }

    void slot_Enter() override
    {
        XML_DEVICE_INFO::_NETWORK_INFO_ info;
        m_XmlParse.GetNetWorkInfo(info);
        info.dns1 = m_pDns->text();
        m_XmlParse.SetNetWorkInfo(info);
        if (m_nDeviceType == 2)
            m_XmlParse.SetUrl(QStringLiteral("editNetCfg"));
        SaveConfig(m_dwNodeID, m_XmlParse.GetXml());
    }

    const std::string& Reply() const { return m_ReplyDoc.m_strDocText; }

    QLineEdit* m_pDns;
    int loads = 0;
};

// A channel page of the test: the channel's brightness in an edit.
class ImageTestPage : public DeviceMonitorSpotConfigBaseDlg
{
public:
    ImageTestPage() : DeviceMonitorSpotConfigBaseDlg(nullptr)
    {
        m_pBrightness = new QLineEdit(m_pBodyWidget);
        m_pBrightness->setObjectName(QStringLiteral("brightness"));
        m_pBrightness->setGeometry(420, 20, 100, 24);
    }

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override
    {
        DeviceMonitorSpotConfigBaseDlg::SetExeParam(node, param);
        m_nDeviceType = IsCorvale(m_dwDeviceNodeID) ? 2 : 0;
        QString request;
        if (m_nDeviceType == 2) {
            request = CorvaleRequest("queryChlVideoParam", static_cast<int>(m_dwChannelIndex),
                                     m_dwChannelNodeID);
        } else {
            XML_DEVICE_INFO::CXmlParse doc;
            doc.CreateDocument(QStringLiteral("device_config_info"));
            doc.SetCommonParamer();
            QDomElement channels = doc.AddElement(doc.GetRootEment(), QStringLiteral("channels"), QString());
            QDomElement channel = doc.AddElement(channels, QStringLiteral("channel"), QString());
            doc.AddAttribute(channel, QStringLiteral("index"), QString::number(m_dwChannelIndex));
            for (const char* name : {"brightness", "contrast", "saturation", "hue"})
                doc.AddElement(channel, QString::fromLatin1(name), QString());
            request = doc.GetXml();
        }
        ShowWaitWnd(QStringLiteral("wait"));
        if (!GetConfig(m_dwDeviceNodeID, request))
            HiddenWaitWnd();
        return true;
    }

    bool InitialParamer() override
    {
        m_XmlParse.GetImgInfoByChNum(static_cast<int>(m_dwChannelIndex), m_Image);
        m_pBrightness->setText(QString::number(m_Image.brightness));
        ++loads;
        return true;
    }

    void slot_Enter() override
    {
        m_XmlParse.SetImgCurInfoByChNum(static_cast<int>(m_dwChannelIndex),
                                        m_pBrightness->text().toInt(), m_Image.contrast,
                                        m_Image.saturation, m_Image.hue);
        if (m_nDeviceType == 2)
            m_XmlParse.SetUrl(QStringLiteral("editChlVideoParam"));
        ShowWaitWnd(QStringLiteral("wait"));
        if (!SaveConfig(m_dwDeviceNodeID, m_XmlParse.GetXml()))
            HiddenWaitWnd();
    }

    using DeviceMonitorSpotConfigBaseDlg::m_nDeviceType;
    using DeviceMonitorSpotConfigBaseDlg::slot_Cancel;
    using DeviceMonitorSpotConfigBaseDlg::m_nLeaveAfterSave;
    QLineEdit* m_pBrightness;
    XML_DEVICE_INFO::_IMG_INFO_ m_Image;
    int loads = 0;
};

class BasesRoadTest : public devicecfg_test::ChannelPageTest
{
protected:
    void TearDown() override
    {
        m_pDevicePage.reset();
        m_pChannelPage.reset();
        CFuncPageWorkLayerWidget::SetAnswerLimit(CFuncPageWorkLayerWidget::DEFAULT_ANSWER_LIMIT_MS);
        ChannelPageTest::TearDown();
    }

    // A simulated device of that kind in the node tree, logged in.
    unsigned int AddDevice(int kind, int channels = 4, int treeChannels = -1)
    {
        return ChannelPageTest::AddDevice(kind, channels, false, treeChannels, 2);
    }

    NetworkTestPage& DevicePage()
    {
        if (!m_pDevicePage) {
            m_pDevicePage.reset(new NetworkTestPage);
            m_pDevicePage->SetLogHooks(&m_SaveLog);
            m_Rig.Register(kDevicePageCmd, "CMDID_TEST_NETWORK", m_pDevicePage.get());
        }
        return *m_pDevicePage;
    }

    ImageTestPage& ChannelPage()
    {
        if (!m_pChannelPage) {
            m_pChannelPage.reset(new ImageTestPage);
            m_pChannelPage->SetLogHooks(&m_SaveLog);
            m_pChannelPage->resize(1280, 800);
            m_Rig.Register(kChannelPageCmd, "CMDID_TEST_IMAGE", m_pChannelPage.get());
        }
        return *m_pChannelPage;
    }

    void ClickOK(QWidget* page)
    {
        QTest::mouseClick(Child<QluPushButton>(page, "okButton"), Qt::LeftButton);
    }

    // A page of each base as an operator edits it: opened for its node (true once its reply
    // has been loaded), the edit a value is typed into, and whether it has left after a stored
    // save (given the rig's jumps before the save).
    struct EditedPage {
        const char* name;
        CFuncPageWorkLayerWidget* page;
        std::function<bool()> open;
        QLineEdit* edit;
        QString typed;
        std::function<bool(size_t jumps)> left;
    };
    std::vector<EditedPage> BothPages(unsigned int device, unsigned int channel, const char* dns,
                                      const char* brightness)
    {
        NetworkTestPage& devicePage = DevicePage();
        ImageTestPage& channelPage = ChannelPage();
        return {
            {"device page", &devicePage,
             [this, &devicePage, device] {
                 const int loads = devicePage.loads;
                 m_Rig.Open(kDevicePageCmd, device);
                 return WaitLong([&] { return devicePage.loads == loads + 1; });
             },
             devicePage.m_pDns, QString::fromLatin1(dns),
             [&devicePage](size_t) { return !devicePage.isVisible(); }},
            // A channel page returns to the management page of its channel.
            {"channel page", &channelPage,
             [this, &channelPage, channel] {
                 const int loads = channelPage.loads;
                 m_Rig.Open(kChannelPageCmd, channel);
                 return WaitLong([&] { return channelPage.loads == loads + 1; });
             },
             channelPage.m_pBrightness, QString::fromLatin1(brightness),
             [this](size_t jumps) {
                 return m_Rig.Executed().size() > jumps && m_Rig.Executed().back() == kManagementCmd;
             }},
        };
    }

    // The requests of a command the device has received so far.
    size_t Requests(uint32_t command) { return Sim().GetRequests(command).size(); }

    void SetErrorAnswer(uint32_t command, uint32_t code)
    {
        devsim::CSimDeviceConfig config = Sim().GetConfig();
        config.errorAnswers.clear();
        if (code != 0)
            config.errorAnswers[command] = code;
        Sim().SetConfig(config);
    }

    SaveLog m_SaveLog;
    std::unique_ptr<NetworkTestPage> m_pDevicePage;
    std::unique_ptr<ImageTestPage> m_pChannelPage;
};

// --- Device page base -----------------------------------------------------------------------

TEST_F(BasesRoadTest, ADevicePageReadsSavesAndReadsTheChangeBack)
{
    for (int kind : {0, 3}) {
        SCOPED_TRACE(kind == 3 ? "Corvale recorder, url form" : "recorder, skeleton form");
        const unsigned int device = AddDevice(kind);
        NetworkTestPage& page = DevicePage();
        const int loads = page.loads;
        m_Rig.Open(kDevicePageCmd, device);
        ASSERT_TRUE(WaitLong([&] { return page.loads == loads + 1; }));
        EXPECT_EQ(QStringLiteral("127.0.0.1"), page.m_pDns->text());
        EXPECT_FALSE(page.GetWaitWnd() && page.GetWaitWnd()->isVisible());

        page.m_pDns->setText(QStringLiteral("10.1.2.3"));
        m_SaveLog.records.clear();
        CBoxesSince boxes(m_Rig.Boxes());
        ClickOK(&page);
        // A successful save returns to the page group without a message.
        ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
        EXPECT_EQ(0, boxes.boxes());
        EXPECT_NE(std::string::npos, Sim().ConfigCommands().Document().Text().find("<dns1>10.1.2.3</dns1>"));
        const std::vector<std::pair<unsigned int, int>> logged = {{device, 1}};
        EXPECT_EQ(logged, m_SaveLog.records);
        // A Corvale recorder's save carries the edit command.
        const std::vector<devsim::CSimRequest> saves = Sim().GetRequests(0x904);
        ASSERT_EQ(1u, saves.size());
        const std::string saved(saves[0].payload.begin(), saves[0].payload.end());
        EXPECT_EQ(kind == 3, saved.find("url=\"editNetCfg\"") != std::string::npos);

        m_Rig.Open(kDevicePageCmd, device);
        ASSERT_TRUE(WaitLong([&] { return page.loads == loads + 2; }));
        EXPECT_EQ(QStringLiteral("10.1.2.3"), page.m_pDns->text());
        page.m_pDns->setText(QStringLiteral("127.0.0.1"));
        ClickOK(&page);
        ASSERT_TRUE(WaitLong([&] { return !page.isVisible(); }));
    }
}

TEST_F(BasesRoadTest, ADevicePageSaysWhyARequestFailedAndLeaves)
{
    const unsigned int device = AddDevice(0);
    NetworkTestPage& page = DevicePage();
    const QString network = CErrorCodeString::GetErrorCodeString(0x20000013);
    const struct {
        const char* name;
        uint32_t command;
        uint32_t code;
        QString text;
        int logged; // the save's log record: -1 none
    } cases[] = {
        {"read, not online", 0x903, 0x20000017, Text("IDCS_DEVC_REQUEST_DEVICE_CONFIG_FAIL_NOT_ONLINE"), -1},
        {"read, connection lost", 0x903, 0x20000013, Text("IDCS_DEVC_REQUEST_DEVICE_CONFIG_FAIL_NOT_ONLINE"), -1},
        {"read, another user", 0x903, 0x20000033, Text("IDCS_DEVC_REQUEST_DEVICE_CONFIG_FAIL_OTHER_USER"), -1},
        {"read, not supported", 0x903, 0x2000003F, Text("IDCS_DEVC_NOT_SUPPORTFUNC"), -1},
        {"read, any other code", 0x903, 0x20000016, Text("IDCS_DEVC_REQUEST_DEVICE_CONFIG_FAIL_OTHER_USER"), -1},
        {"save, not online", 0x904, 0x20000017, Text("IDCS_DEVC_SAVE_DEVICE_CONFIG_FAIL_NOT_ONLINE"), 0},
        {"save, another user", 0x904, 0x20000033, Text("IDCS_DEVC_SAVE_DEVICE_CONFIG_FAIL_OTHER_USER"), 0},
        {"save, any other code", 0x904, 0x20000020, Text("IDCS_DEVC_SAVE_DEVICE_CONFIG_FAIL_OTHER_USER"), 0},
        {"save taken, connection lost: said, logged as saved", 0x904, 0x20000013, network, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.text.isEmpty());
        SetErrorAnswer(c.command, c.code);
        const int loads = page.loads;
        CBoxesSince boxes(m_Rig.Boxes());
        m_SaveLog.records.clear();
        m_Rig.Open(kDevicePageCmd, device);
        if (c.command == 0x904) {
            ASSERT_TRUE(WaitLong([&] { return page.loads == loads + 1; }));
            ClickOK(&page);
        }
        ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1 && !page.isVisible(); }));
        EXPECT_EQ(QStringList{c.text}, boxes.texts());
        if (c.logged < 0) {
            EXPECT_TRUE(m_SaveLog.records.empty());
        } else {
            const std::vector<std::pair<unsigned int, int>> logged = {{device, c.logged}};
            EXPECT_EQ(logged, m_SaveLog.records);
        }
    }
}

TEST_F(BasesRoadTest, AReplyIsLoadedWholeWithoutItsEndTagAndNeverSavedWhenItDoesNotLoad)
{
    const unsigned int device = AddDevice(0);
    NetworkTestPage& page = DevicePage();
    std::string reply;
    devsim::CSimScopedHandler answer(
        Sim(), 0x903, [&](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
            session.Reply(packet, devsim::PACKET_SUCCESS, reply.data(), reply.size());
        });
    const struct {
        const char* name;
        std::string reply;
        bool loads;
    } cases[] = {
        {"bytes after the end tag are dropped",
         std::string("<device_config_info><network><dns1>1.2.3.4</dns1></network></device_config_info>") +
             '\0' + "<junk",
         true},
        {"no end tag: an empty root, loaded whole", "<device_config_info dev_type=\"dvr\"/>", true},
        {"no end tag, terminated", std::string("<device_config_info/>") + '\0', true},
        {"cut short", "<device_config_info><network><dns1>1.2", false},
        {"not a document", "\x01\x02\x03", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reply = c.reply;
        const int loads = page.loads;
        const size_t saves = Requests(0x904);
        CBoxesSince boxes(m_Rig.Boxes());
        m_Rig.Open(kDevicePageCmd, device);
        if (c.loads) {
            ASSERT_TRUE(WaitLong([&] { return page.loads == loads + 1; }));
            EXPECT_EQ(0, boxes.boxes());
            continue;
        }
        ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1 && !page.isVisible(); }));
        EXPECT_EQ(QStringList{Text("IDCS_DEVC_REQUEST_CONFIG_FAIL_S").arg(Text("IDCS_DEVC_INVALID_REPLY"))},
                  boxes.texts());
        EXPECT_EQ(loads, page.loads);
        // Pressing OK once more (the page is gone, but a late click) sends nothing.
        page.slot_Enter();
        QApplication::processEvents();
        EXPECT_EQ(saves, Requests(0x904));
    }
}

TEST_F(BasesRoadTest, ADevicePageForADeviceDeletedMeanwhileSaysSoAndSavesNothing)
{
    const unsigned int device = AddDevice(0);
    NetworkTestPage& page = DevicePage();
    m_Rig.Open(kDevicePageCmd, device);
    ASSERT_TRUE(WaitLong([&] { return page.loads == 1; }));
    ASSERT_TRUE(m_Rig.Store([&](CConfigPack& pack) { return TESSEL_DelDev(pack, device); }));
    CBoxesSince boxes(m_Rig.Boxes());
    ClickOK(&page);
    ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1 && !page.isVisible(); }));
    EXPECT_EQ(QStringList{CErrorCodeString::GetErrorCodeString(0x2000000B)}, boxes.texts());
    EXPECT_EQ(Text("IDCS_NODE_NOT_EXIST"), boxes.texts().value(0));
    EXPECT_EQ(0u, Requests(0x904));
}

TEST_F(BasesRoadTest, PagesOpenOnlyForTheConfigurationRightOnTheirNode)
{
    DeviceSpec spec;
    spec.channels = 2;
    const unsigned int device = m_Rig.AddDevice(spec, m_dwArea);
    const unsigned int channel = Channels(device).front();
    NetworkTestPage& devicePage = DevicePage();
    ImageTestPage& channelPage = ChannelPage();
    const struct {
        const char* name;
        unsigned long long deviceRights;
        unsigned long long channelRights;
        bool deviceOpens;
        bool channelOpens;
    } cases[] = {
        {"live rights only", RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE,
         RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE, false, false},
        {"the device's configuration right", RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG, 0, true, false},
        {"the channel's configuration right", 0, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG, false, true},
        {"both", RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<unsigned int, unsigned long long>> rights;
        if (c.deviceRights)
            rights.emplace_back(device, c.deviceRights);
        if (c.channelRights)
            rights.emplace_back(channel, c.channelRights);
        // The operator of the case alone: the rights of the cases before are cleared.
        m_Rig.LogInOperator(0, {});
        CConfigPack clear;
        if (TESSEL_ClearUserRight(clear, CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID()))
            WARDEN_UpdateNodeInfo(&clear);
        m_Rig.LogInOperator(0, rights);
        // What the page registry asks before it opens a page for a node.
        EXPECT_EQ(c.deviceOpens, devicePage.HasOpenRight(device));
        EXPECT_EQ(c.channelOpens, channelPage.HasOpenRight(channel));
        // Each right is the one of its own node.
        EXPECT_FALSE(devicePage.HasOpenRight(channel) && !c.channelRights);
    }
    m_Rig.LogInAdmin();
    EXPECT_TRUE(devicePage.HasOpenRight(device));
    EXPECT_TRUE(channelPage.HasOpenRight(channel));
}

TEST_F(BasesRoadTest, TheDeviceLogArrivesAsWholeRecords)
{
    const unsigned int device = AddDevice(0);
    NetworkTestPage& page = DevicePage();
    std::string records;
    bool arrived = false;
    // The log page takes the reply's bytes from the base on the GUI thread.
    QObject::connect(&page, &DeviceBaseDlg::sig_searchLogInfo, &page,
                     [&] {
                         records = page.Reply();
                         arrived = true;
                     },
                     Qt::QueuedConnection);
    page.SearchLogInfo(device, 1700000000, 1700086400);
    ASSERT_TRUE(WaitLong([&] { return arrived; }));
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(0u, records.size() % 92);
    EXPECT_EQ(0x21, static_cast<unsigned char>(records[0]));
    EXPECT_EQ(std::string("admin"), std::string(records.data() + 28));
    EXPECT_FALSE(page.GetWaitWnd()->isVisible());
}

// --- Channel page base ----------------------------------------------------------------------

TEST_F(BasesRoadTest, TheCommandColumnShowsTheChannelsFunctionsInItsOrder)
{
    DeviceSpec spec;
    spec.channels = 1;
    const unsigned int device = m_Rig.AddDevice(spec, m_dwArea);
    const unsigned int channel = Channels(device).front();
    typedef DeviceMonitorSpotConfigBaseDlg D;
    const struct {
        const char* name;
        const char* nofunc; // null: no element
        std::vector<int> shown;
    } cases[] = {
        {"everything offered", nullptr,
         {D::LINK_IMAGE_PARAM, D::LINK_IMAGE_QUALITY, D::LINK_IMAGE_DISPLAY, D::LINK_RECORD_DEVICE,
          D::LINK_MOTION_AREA, D::LINK_MOTION_ALARM, D::LINK_MOTION_CLIENT, D::LINK_VIDEO_LOSS,
          D::LINK_VIDEO_LOSS_CLIENT, D::LINK_PTZ_PROTOCOL, D::LINK_PTZ_PRESET, D::LINK_PTZ_CRUISE,
          D::LINK_PTZ_TRACK, D::LINK_DEVICE}},
        {"no colour, encoding, record, video loss or PTZ", "s:e:r:l:p:",
         {D::LINK_IMAGE_DISPLAY, D::LINK_MOTION_AREA, D::LINK_MOTION_ALARM, D::LINK_MOTION_CLIENT,
          D::LINK_DEVICE}},
        {"PTZ without cruises", "s:e:r:l:c:",
         {D::LINK_IMAGE_DISPLAY, D::LINK_MOTION_AREA, D::LINK_MOTION_ALARM, D::LINK_MOTION_CLIENT,
          D::LINK_PTZ_PROTOCOL, D::LINK_PTZ_PRESET, D::LINK_PTZ_TRACK, D::LINK_DEVICE}},
        {"no PTZ hides all its links", "p:s:e:r:l:",
         {D::LINK_IMAGE_DISPLAY, D::LINK_MOTION_AREA, D::LINK_MOTION_ALARM, D::LINK_MOTION_CLIENT,
          D::LINK_DEVICE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Rig.Store([&](CConfigPack& pack) {
            CONFIGPACK_STRUCT::_ncfg_ch_stream_info record;
            std::memset(&record, 0, sizeof(record));
            record.channelID = channel;
            const std::string text = std::string("<ITEM RES=\"D1\" RATE=\"25\"/>") +
                                     (c.nofunc ? std::string("<nofunc>") + c.nofunc + "</nofunc>" : "");
            std::strncpy(record.streamInfo, text.c_str(), sizeof(record.streamInfo) - 1);
            pack.AddListItemInfo(std::list<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>{record}, 527,
                                 CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0u);
            return true;
        });
        // A fresh page per case: opening the same channel again keeps the column.
        ImageTestPage page;
        page.SetExeParam(channel, _tagFunc_Page_Jump_Param());
        ASSERT_EQ(c.shown.size(), static_cast<size_t>(page.GetShownLinks().size()));
        for (size_t i = 0; i < c.shown.size(); ++i) {
            SCOPED_TRACE(i);
            LinkButton* link = page.GetShownLinks()[static_cast<int>(i)];
            EXPECT_EQ(page.GetLink(c.shown[i]), link);
            EXPECT_FALSE(link->isHidden());
            EXPECT_EQ(QRect(60, 300 + 25 * static_cast<int>(i), link->width(), 20), link->geometry());
            EXPECT_GE(link->width(), link->fontMetrics().horizontalAdvance(link->text()));
        }
        for (int link = 0; link < D::LINK_COUNT; ++link) {
            if (std::find(c.shown.begin(), c.shown.end(), link) == c.shown.end()) {
                EXPECT_TRUE(page.GetLink(link)->isHidden()) << link;
            }
        }
        EXPECT_EQ(QRect(55, 5, 335, 275), page.GetCameraLabel()->geometry());
        const QWidget* body = page.GetCameraLabel()->parentWidget();
        EXPECT_EQ(QSize(1220, 300 + 25 * static_cast<int>(c.shown.size())), body->minimumSize());
        // The links carry their pages' command names and open them for the channel.
        EXPECT_EQ(QStringLiteral("CMDID_CHANGE_AND_DELETE_DEVICE"), page.GetLink(D::LINK_DEVICE)->CMDID());
    }
}

TEST_F(BasesRoadTest, AChannelPageReadsSavesReturnsAndReadsTheChangeBack)
{
    for (int kind : {0, 3}) {
        SCOPED_TRACE(kind == 3 ? "Corvale recorder, url form" : "recorder, skeleton form");
        const unsigned int device = AddDevice(kind);
        const unsigned int channel = Channels(device).at(1);
        ImageTestPage& page = ChannelPage();
        const int loads = page.loads;
        m_Rig.Open(kChannelPageCmd, channel);
        ASSERT_TRUE(WaitLong([&] { return page.loads == loads + 1; }));
        EXPECT_EQ(QStringLiteral("128"), page.m_pBrightness->text());
        EXPECT_EQ(kind == 3 ? 2 : 1, page.m_nDeviceType);

        page.m_pBrightness->setText(QStringLiteral("77"));
        const size_t jumps = m_Rig.Executed().size();
        m_SaveLog.records.clear();
        ClickOK(&page);
        // Back to the management page, opened for the channel.
        ASSERT_TRUE(WaitLong([&] { return m_Rig.Executed().size() > jumps; }));
        EXPECT_EQ(kManagementCmd, m_Rig.Executed().back());
        EXPECT_EQ(channel, m_Rig.ExecutedNodes().back());
        const std::vector<std::pair<unsigned int, int>> logged = {{device, 1}};
        EXPECT_EQ(logged, m_SaveLog.records);

        m_Rig.Open(kChannelPageCmd, channel);
        ASSERT_TRUE(WaitLong([&] { return page.loads == loads + 2; }));
        EXPECT_EQ(QStringLiteral("77"), page.m_pBrightness->text());
        page.hide();
    }
}

TEST_F(BasesRoadTest, AChannelPageSaysWhyARequestFailed)
{
    for (int kind : {0, 3}) {
        SCOPED_TRACE(kind == 3 ? "recorder of the NVR kind" : "DVR");
        const unsigned int device = AddDevice(kind, 2);
        const unsigned int channel = Channels(device).at(0);
        ImageTestPage& page = ChannelPage();
        const struct {
            const char* name;
            uint32_t command;
            uint32_t code;
            const char* id;
            bool leaves;
        } cases[] = {
            {"read, not online", 0x903, 0x20000017, "IDCS_DEVC_REQUEST_CONFIG_FAIL_S", true},
            {"read, busy", 0x903, 0x20000021, "IDCS_DEVC_REQUEST_CONFIG_FAIL_S", true},
            {"save refused by a DVR leaves, by an NVR stays", 0x904, 0x20000020,
             "IDCS_DEVC_SAVE_CONFIG_FAIL_S", kind == 0},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            SetErrorAnswer(c.command, c.code);
            const int loads = page.loads;
            const size_t jumps = m_Rig.Executed().size();
            CBoxesSince boxes(m_Rig.Boxes());
            m_Rig.Open(kChannelPageCmd, channel);
            if (c.command == 0x904) {
                ASSERT_TRUE(WaitLong([&] { return page.loads == loads + 1; }));
                ClickOK(&page);
            }
            ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1; }));
            const QString expected = Text(c.id).arg(CErrorCodeString::GetErrorCodeString(c.code));
            EXPECT_EQ(QStringList{expected}, boxes.texts());
            QApplication::processEvents();
            const bool left = m_Rig.Executed().size() > jumps + 1 &&
                              m_Rig.Executed().back() == kManagementCmd;
            EXPECT_EQ(c.leaves, left);
            page.hide();
        }
        SetErrorAnswer(0, 0);
    }
}

// Fixed: a save the device never answered kept the wait box up for good, and left no record.
// The transport's own wait ends it: the outcome is not known, so the page keeps its edits.
TEST_F(BasesRoadTest, ASaveTheDeviceNeverAnswersIsSaidAndThePageKeepsItsEdits)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = Channels(device).at(0);
    Sim().SetHandler(0x904, [](devsim::CSimSession&, const devsim::CSimPacket&) {});
    TransportLimits limits;
    for (const EditedPage& p : BothPages(device, channel, "10.9.9.9", "99")) {
        SCOPED_TRACE(p.name);
        // The page loads under the usual limits, which a loaded machine may need.
        CFuncPageWorkLayerWidget::SetAnswerLimit(CFuncPageWorkLayerWidget::DEFAULT_ANSWER_LIMIT_MS);
        COURIER_SetCommandWaitLimit(60000);
        ASSERT_TRUE(p.open());
        p.edit->setText(p.typed);
        const size_t jumps = m_Rig.Executed().size();
        m_SaveLog.records.clear();
        CBoxesSince boxes(m_Rig.Boxes());
        COURIER_SetCommandWaitLimit(500);
        CFuncPageWorkLayerWidget::SetAnswerLimit(500);
        ClickOK(p.page);
        ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1 && !p.page->IsSaving(); }));
        EXPECT_EQ(QStringList{Text("IDCS_DEVC_SAVE_OUTCOME_UNKNOWN")}, boxes.texts());
        EXPECT_FALSE(p.page->GetWaitWnd() && p.page->GetWaitWnd()->isVisible());
        QApplication::processEvents();
        EXPECT_TRUE(p.page->isVisible());
        EXPECT_EQ(jumps, m_Rig.Executed().size()) << "the page stays";
        EXPECT_EQ(p.typed, p.edit->text());
        // Recorded as not known, not as failed.
        const std::vector<std::pair<unsigned int, int>> logged = {{device, CHelperBase::LOG_OUTCOME_NOT_KNOWN}};
        EXPECT_EQ(logged, m_SaveLog.records);
        p.page->hide();
    }
}

// Fixed: a save sent to a device that then stopped was said to have failed because the device
// was not online once its silent connection had been given up, and the page left with the
// edits, although the device applied the save when it went on.
TEST_F(BasesRoadTest, ASaveWhoseConnectionEndsBeforeTheAnswerIsNotKnownAndKeepsTheEdits)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = Channels(device).at(0);
    TransportLimits limits;
    // The device stops as it reads the save, before it answers: the save has reached it
    // however slowly the client sent it, and it applies the save once it goes on.
    devsim::CSimDevice& sim = Sim();
    const devsim::CSimDevice::Handler apply = sim.GetHandler(0x904);
    devsim::CSimScopedHandler stopOnSave(
        sim, 0x904, [&sim, apply](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
            sim.Suspend();
            sim.WaitWhileSuspended();
            apply(session, packet);
        });
    // Whatever ends the test, the device goes on before the handler is put back.
    struct GoingOn {
        devsim::CSimDevice& sim;
        ~GoingOn() { sim.Continue(); }
    } goingOn{sim};
    for (const EditedPage& p : BothPages(device, channel, "10.9.8.7", "42")) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(WaitLong([&] { return COURIER_GetConnectState(device) != 0; }));
        ASSERT_TRUE(p.open());
        p.edit->setText(p.typed);
        const size_t jumps = m_Rig.Executed().size();
        const size_t saves = Requests(0x904);
        m_SaveLog.records.clear();
        CBoxesSince boxes(m_Rig.Boxes());
        ClickOK(p.page);
        ASSERT_TRUE(WaitLong([&] { return sim.IsSuspended(); })) << "the save did not reach the device";
        // Only while the device is stopped: the client gives its silent connection up after a
        // second, not ten.
        COURIER_SetSilenceLimits(100, 1000);
        ASSERT_TRUE(WaitLong([&] { return boxes.boxes() == 1 && !p.page->IsSaving(); }));
        COURIER_SetSilenceLimits(4000, 10000);
        EXPECT_EQ(QStringList{Text("IDCS_DEVC_SAVE_OUTCOME_UNKNOWN")}, boxes.texts());
        QApplication::processEvents();
        EXPECT_TRUE(p.page->isVisible());
        EXPECT_EQ(jumps, m_Rig.Executed().size()) << "the page stays";
        EXPECT_EQ(p.typed, p.edit->text());
        // Recorded as not known, not as failed.
        const std::vector<std::pair<unsigned int, int>> logged = {{device, CHelperBase::LOG_OUTCOME_NOT_KNOWN}};
        EXPECT_EQ(logged, m_SaveLog.records);
        // Going on, the device applies the save it had read.
        sim.Continue();
        ASSERT_TRUE(WaitLong([&] { return Requests(0x904) == saves + 1; }));
        ASSERT_TRUE(WaitLong([&] {
            return Sim().ConfigCommands().Document().Text().find(p.typed.toStdString()) != std::string::npos;
        }));
        p.page->hide();
    }
}

// Fixed: a device that answered after the save's answer limit had stored the change, but the
// page said it had not answered, kept the page and recorded a failure.
TEST_F(BasesRoadTest, ADeviceAnsweringAfterTheAnswerLimitHasItsAnswerShownAndRecorded)
{
    const unsigned int device = AddDevice(0);
    const unsigned int channel = Channels(device).at(0);
    TransportLimits limits;
    CFuncPageWorkLayerWidget::SetAnswerLimit(50);
    for (const EditedPage& p : BothPages(device, channel, "10.7.7.7", "43")) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(p.open());
        p.edit->setText(p.typed);
        const size_t jumps = m_Rig.Executed().size();
        m_SaveLog.records.clear();
        CBoxesSince boxes(m_Rig.Boxes());
        Sim().Suspend();
        ClickOK(p.page);
        // Past the answer limit: a timer started after the save's, and longer, has run out.
        bool past = false;
        QTimer::singleShot(200, [&past] { past = true; });
        ASSERT_TRUE(WaitLong([&] { return past; }));
        Sim().Continue();
        ASSERT_TRUE(WaitLong([&] { return !p.page->IsSaving(); }));
        EXPECT_EQ(0, boxes.boxes()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(WaitLong([&] { return p.left(jumps); })) << "the stored save leaves";
        const std::vector<std::pair<unsigned int, int>> logged = {{device, 1}};
        EXPECT_EQ(logged, m_SaveLog.records);
        EXPECT_NE(std::string::npos, Sim().ConfigCommands().Document().Text().find(p.typed.toStdString()));
        p.page->hide();
    }
}

TEST_F(BasesRoadTest, AReplyWithoutThePagesChannelReturnsWithoutFillingThePage)
{
    // The node tree knows four channels; the device answers with two.
    const unsigned int device = AddDevice(0, 2, 4);
    const unsigned int channel = Channels(device).at(3);
    ImageTestPage& page = ChannelPage();
    const size_t jumps = m_Rig.Executed().size();
    CBoxesSince boxes(m_Rig.Boxes());
    m_Rig.Open(kChannelPageCmd, channel);
    ASSERT_TRUE(WaitLong([&] { return m_Rig.Executed().size() > jumps + 1; }));
    EXPECT_EQ(kManagementCmd, m_Rig.Executed().back());
    EXPECT_EQ(0, page.loads);
    EXPECT_EQ(0, boxes.boxes());
}

TEST_F(BasesRoadTest, ThePreviewBringsTheStreamNoticeAndPtzControlAndClosesOnLeaving)
{
    const unsigned int device = AddDevice(0, 2);
    const unsigned int channel = Channels(device).at(1);
    // As added by hand: no PTZ known yet.
    EXPECT_EQ(0, CNodeInfoHelper(channel).SupportPTZCtrl());
    ImageTestPage& page = ChannelPage();
    m_Rig.Open(kChannelPageCmd, channel);
    ASSERT_TRUE(WaitLong([&] { return page.loads == 1; }));
    // The preview opened the channel's live stream; the device, knowing the channel's node id
    // now, reported its streams, which reached the node tree through the database.
    ASSERT_TRUE(Sim().WaitForRequests(0x501, 1, std::chrono::seconds(20)));
    // The simulator logs a request before it handles it.
    EXPECT_TRUE(WaitLong([&] { return Sim().ConfigCommands().ChannelNode(1) == channel; }));
    ASSERT_TRUE(WaitLong([&] { return CNodeInfoHelper(channel).SupportPTZCtrl() == 1; }));
    {
        COneNodeIterator node(channel);
        EXPECT_EQ(2, node.GetNode()->GetChStreamCount());
        char text[64] = {0};
        ASSERT_TRUE(node.GetNode()->GetChStreamInfo(0, text, sizeof(text)));
        // The size of the pictures the device sends.
        EXPECT_STREQ("1 352x288 25fps", text);
    }
    const QStringList stored = m_Rig.Sql(QStringLiteral("SELECT count(*) FROM T_CHL_STREAM_INFO WHERE STREAMINFO LIKE '%PTZEnable>1<%'"));
    EXPECT_EQ(QStringList{QStringLiteral("1")}, stored);

    // A save that changes the channel's streams is reported again (the saved stream names no
    // resolution, so the device reports its clips' size).
    const std::string save =
        "<device_config_info><channels><channel index=\"1\"><streams><stream index=\"0\">"
        "<rate>12</rate></stream></streams></channel></channels></device_config_info>";
    const unsigned int task = m_pCtrl->SaveConfig(device, save.c_str(), static_cast<int>(save.size() + 1));
    ASSERT_NE(0u, task);
    m_pCtrl->ExecuteTask(task);
    ASSERT_TRUE(WaitLong([&] {
        COneNodeIterator node(channel);
        char text[64] = {0};
        return node.GetNode()->GetChStreamInfo(0, text, sizeof(text)) &&
               std::string(text) == "1 352x288 12fps";
    }));

    // Leaving closes the preview.
    CLiveVideoOPCtrl::_Preview_Image_info_ info;
    ASSERT_TRUE(page.GetLiveVideoCtrl()->GetImageInfo(0, info));
    EXPECT_EQ(channel, info.dwNodeID);
    page.slot_Cancel();
    ASSERT_TRUE(page.GetLiveVideoCtrl()->GetImageInfo(0, info));
    EXPECT_EQ(0u, info.dwNodeID);
    EXPECT_EQ(0u, page.GetLiveVideoCtrl()->GetVideoDisplayWndManager()->GetItemData(0));
    EXPECT_TRUE(Sim().WaitForRequests(0x502, 1, std::chrono::seconds(20)));
}

TEST_F(BasesRoadTest, ADeviceReportingItselfGetsItsChannels)
{
    // The listener on a free port of this machine.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const unsigned short port = probe.serverPort();
    probe.close();
    m_pCtrl->SetAutoReportPort(port);
    m_pCtrl->Start();
    ASSERT_TRUE(m_pCtrl->IsListening());

    const unsigned int device = m_Rig.AddReportingDevice("Van", "4242", m_dwArea);
    EXPECT_TRUE(Channels(device).empty());
    devsim::CSimDeviceConfig config;
    config.channels = 3;
    config.sensors = 2;
    config.streams = 3;
    config.reportID = 4242;
    m_Sims.emplace_back(new devsim::CSimDevice(config));
    ASSERT_TRUE(Sim().Start());
    {
        devsim::CSimReporter reporter(Sim(), "127.0.0.1", port, std::chrono::milliseconds(50));
        ASSERT_TRUE(WaitLong([&] { return Channels(device).size() == 3; }));
    }
    COneNodeIterator node(device);
    EXPECT_EQ(2u, node.GetNode()->GetSensorInNum());
    m_pCtrl->Stop();
    EXPECT_FALSE(m_pCtrl->IsListening());
}

} // namespace
