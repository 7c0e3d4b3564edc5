// The command menu of a device: which links it shows for a device with a port, one that
// reports itself and one that lacks some functions; the rights it checks itself before a
// remote configuration page opens, and those it leaves to the page registry.
#include "DevicePageRig.h"

#include "../widgets/WidgetTestSupport.h"

#include "Garnet.h"
#include "NodeConfigStruct.h"
#include "Tessel.h"
#include "config/CAppBasicConfig.h"
#include "CSingleton.h"
#include "device/DeviceChangeDlg.h"
#include "funcpage/DescriptionLabel.h"
#include "funcpage/LinkButton.h"
#include "user/RIGHT_TYPE_DEF.h"

#include <QImage>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <list>
#include <map>
#include <memory>

using namespace device_test;

namespace {

// The id under which SetUp registers the menu and with which the tests open it, passing the node
// id of the device to show.
const unsigned int kChangeDevice = 0x102024;

// Pages that links of the menu lead to. SetUp registers them without a widget, so a test sees a
// jump only in the rig's list of executed commands. The mask is the right the registry itself
// demands: with 0 it lets everyone through, so a refusal on the log link must come from the menu.
const struct
{
    unsigned int id;
    const char* name;
    unsigned long long mask;
} kTargets[] = {
    {0x102022, "CMDID_CHANGE_AND_DELETE_DEVICE", 0},
    {0x102026, "CMDID_CHANGE_DEVICE_NAME", RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE},
    {0x102028, "CMDID_CHANGE_DEVICE_ADDRESS", RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE},
    {0x10202D, "CMDID_DEVICE_BASIC_CONFIG", 0},
    {0x102030, "CMDID_DEVICE_LOOKUP_LOG", 0},
};

class DeviceMenuTest : public ::testing::Test
{
protected:
    // The targets are registered before a test clicks a link, and both devices are stored before a
    // test opens the menu.
    void SetUp() override
    {
        m_pMenu.reset(new DeviceChangeDlg(nullptr));
        m_pMenu->resize(1200, 800);
        m_Rig.Register(kChangeDevice, "CMDID_CHANGE_DEVICE", m_pMenu.get());
        for (const auto& target : kTargets)
            m_Rig.Register(target.id, target.name, nullptr, target.mask);
        const unsigned int hall = m_Rig.AddArea("Hall");
        DeviceSpec spec;
        spec.name = "Gate";
        // With no user name the description has to drop its user line, which the first test
        // checks.
        spec.user = "";
        m_dwDevice = m_Rig.AddDevice(spec, hall);
        m_dwReporter = m_Rig.AddReportingDevice("Van", "7001", hall);
    }

    // The visible links from top to bottom.
    QStringList VisibleLinks()
    {
        // isVisible() is also false while the menu itself is hidden, so the list is empty until
        // the menu is shown.
        QList<LinkButton*> links;
        for (LinkButton* link : m_pMenu->findChildren<LinkButton*>())
            if (link->isVisible())
                links << link;
        // findChildren follows the object tree, not the screen, so the links are sorted by their
        // height on the page. The expected lists depend on this order.
        std::sort(links.begin(), links.end(),
                  [](LinkButton* a, LinkButton* b) { return a->y() < b->y(); });
        QStringList names;
        for (LinkButton* link : links)
            names << link->CMDID();
        return names;
    }

    // Clicks the link whose object name is the command and returns the texts of the message boxes
    // this click raised. The watch is made before the click so that earlier boxes don't count.
    QStringList Click(const char* command)
    {
        CBoxesSince watch(m_Rig.Boxes());
        QTest::mouseClick(Child<LinkButton>(m_pMenu.get(), command), Qt::LeftButton);
        QApplication::processEvents();
        return watch.texts();
    }

    QString Description()
    {
        return m_pMenu->findChild<DescriptionLabel*>()->textLabel()->text();
    }

    // Declared before the menu and so destroyed after it, since the rig was given a plain pointer
    // to the menu.
    CPageRig m_Rig{false};
    std::unique_ptr<DeviceChangeDlg> m_pMenu;
    unsigned int m_dwDevice = 0;
    unsigned int m_dwReporter = 0;
};

// The configuration links in their order from top to bottom, the same for both kinds of device.
// QStringList compares position by position, so a link that moves on the page must move here too.
const QStringList kConfigLinks = {
    "CMDID_DEVICE_BASIC_CONFIG",   "CMDID_DEVICE_TIME_CONFIG",       "CMDID_DEVICE_LOOKUP_LOG",
    "CMDID_DEVICE_DISK_MANAGE",    "CMDID_DEVICE_NETWORK_CONFIG",    "CMDID_DEVICE_ALARM_IN_CONFIG",
    "CMDID_DEVICE_ALARM_OUT_CONFIG", "CMDID_DEVICE_OTHER_ALARM_CONFIG", "CMDID_DEVICE_USERS_MANAGE",
    "CMDID_DEVICE_EMAIL_CONFIG",   "CMDID_DEVICE_DDNS_CONFIG"};

} // namespace

TEST_F(DeviceMenuTest, TheLinksFollowTheKindOfDeviceAndWhatItOffers)
{
    m_Rig.Open(kChangeDevice, m_dwDevice);
    ASSERT_TRUE(m_pMenu->isVisible());
    EXPECT_EQ(QStringList({"CMDID_CHANGE_DEVICE_NAME", "CMDID_CHANGE_DEVICE_ADDRESS",
                           "CMDID_CHANGE_DEVICE_PORT", "CMDID_CHANGE_DEVICE_USERNAME",
                           "CMDID_CHANGE_DEVICE_PASS", "CMDID_CHANGE_DEVICE_STREAM"}) +
                  kConfigLinks + QStringList{"CMDID_CHANGE_AND_DELETE_DEVICE"},
              VisibleLinks());
    // The address and port are the defaults of DeviceSpec, as SetUp sets only the name and the
    // user.
    EXPECT_EQ(QStringLiteral("Gate\n192.168.1.10\n6036"), Description())
        << "no user line for an empty user name";
    EXPECT_GT(Shot(m_pMenu.get(), "device_menu"), 20);

    // For a device that reports itself, one number link stands in place of address, port, user
    // name and password.
    m_Rig.Open(kChangeDevice, m_dwReporter);
    EXPECT_EQ(QStringList({"CMDID_CHANGE_DEVICE_NAME", "CMDID_CHANGE_DEVICE_SN",
                           "CMDID_CHANGE_DEVICE_STREAM"}) +
                  kConfigLinks + QStringList{"CMDID_CHANGE_AND_DELETE_DEVICE"},
              VisibleLinks());
    EXPECT_EQ(QStringLiteral("Van\n%1\nSN:7001").arg(Text("IDCS_AUTO_REPORT")), Description());

    // A device without disks and alarm outputs: the links below move up.
    {
        CONFIGPACK_STRUCT::_ncfg_ch_stream_info record;
        // Zeroing the record leaves no stray values in the fields that are not set below.
        std::memset(&record, 0, sizeof(record));
        record.channelID = m_dwDevice;
        std::strcpy(record.streamInfo, "<nofunc>d:o:</nofunc>");
        CConfigPack pack;
        pack.AddListItemInfo(std::list<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>{record},
                             CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_CH_STREAM_INFO,
                             CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0u);
        GARNET_UpdateNodeInfo(&pack);
    }
    // The menu is opened again so that it lays out its links from the updated node information.
    m_Rig.Open(kChangeDevice, m_dwDevice);
    QStringList expected = kConfigLinks;
    expected.removeAll(QStringLiteral("CMDID_DEVICE_DISK_MANAGE"));
    expected.removeAll(QStringLiteral("CMDID_DEVICE_ALARM_OUT_CONFIG"));
    // Six change links come first (positions 0 to 5). Of the eleven configuration links nine
    // remain, so mid(6, 9) takes just these and leaves out the way back.
    EXPECT_EQ(expected, VisibleLinks().mid(6, expected.size()));
    // With the disk link gone, the network link sits one row of 30 pixels below the log link; a
    // gap left open would make the distance larger.
    EXPECT_EQ(Child<LinkButton>(m_pMenu.get(), "CMDID_DEVICE_LOOKUP_LOG")->y() + 30,
              Child<LinkButton>(m_pMenu.get(), "CMDID_DEVICE_NETWORK_CONFIG")->y());

    // A device deleted meanwhile leaves only the way back.
    ASSERT_TRUE(m_Rig.Store([&](CConfigPack& p) { return TESSEL_DelDev(p, m_dwReporter); }));
    m_Rig.Open(kChangeDevice, m_dwReporter);
    EXPECT_EQ(QStringList{"CMDID_CHANGE_AND_DELETE_DEVICE"}, VisibleLinks());
}

TEST_F(DeviceMenuTest, RightsAreCheckedOnTheDeviceBeforeAPageOpens)
{
    // The menu's own refusal names the function in the user's language, while the registry's names
    // the registered command. The text of the box thus shows which of the two checks refused.
    const QString refusedLog =
        Text("IDCS_NO_PERMISSION_S").arg(Text("IDCS_VIEW_DEVICE_LOG"));
    // Rights are given separately for the system and for the device; the refusal is compared only
    // where the page must not open.
    const struct
    {
        const char* name;
        unsigned long long system;
        unsigned long long onDevice;
        const char* link;
        bool opens;
        QString refusal;
    } cases[] = {
        {"configuration right opens a configuration page", 0, RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG,
         "CMDID_DEVICE_BASIC_CONFIG", true, QString()},
        {"but not the log without the log right", 0, RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG,
         "CMDID_DEVICE_LOOKUP_LOG", false, refusedLog},
        {"the log right opens the log", 0, RIGHT_TYPE_DEF::DEVICE_RIGHT_LOG,
         "CMDID_DEVICE_LOOKUP_LOG", true, QString()},
        {"a change page needs the device management right, checked by the registry", 0,
         RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG, "CMDID_CHANGE_DEVICE_NAME", false,
         Text("IDCS_NO_PERMISSION_S").arg(QStringLiteral("CMDID_CHANGE_DEVICE_NAME"))},
        {"which it then opens", RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE, 0,
         "CMDID_CHANGE_DEVICE_NAME", true, QString()},
        {"the way back needs no right", 0, 0, "CMDID_CHANGE_AND_DELETE_DEVICE", true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case logs in its own operator before the menu opens, with device rights on this one
        // device only.
        m_Rig.LogInOperator(c.system, {{m_dwDevice, c.onDevice}});
        m_Rig.Open(kChangeDevice, m_dwDevice);
        ASSERT_TRUE(m_pMenu->isVisible());
        // Counted after the menu is open, so that only what the click executes is measured.
        const size_t jumps = m_Rig.Executed().size();
        const QStringList boxes = Click(c.link);
        EXPECT_EQ(c.opens, m_Rig.Executed().size() > jumps);
        if (c.opens) {
            // The way back passes the device's node id as well, so this holds for every link that
            // opens.
            EXPECT_EQ(m_dwDevice, m_Rig.ExecutedNodes().back());
            EXPECT_EQ(QStringList(), boxes);
        } else {
            EXPECT_EQ(QStringList{c.refusal}, boxes);
        }
    }
}

TEST_F(DeviceMenuTest, AnUnknownUserIsRefusedWithoutStoppingTheProgram)
{
    m_Rig.Open(kChangeDevice, m_dwDevice);
    // The user changes after the menu is open, so the refusal shows that rights are looked up at
    // the click. No user is stored under this id.
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(0x7FFFFFF0);
    const size_t jumps = m_Rig.Executed().size();
    EXPECT_EQ(QStringList{Text("IDCS_NO_PERMISSION_S").arg(Text("IDCS_CHANGE_DEVICE_BASE_CONFIG"))},
              Click("CMDID_DEVICE_BASIC_CONFIG"));
    EXPECT_EQ(jumps, m_Rig.Executed().size());
}

TEST_F(DeviceMenuTest, AMenuShownWithoutADeviceStaysEmpty)
{
    // Shown directly instead of through the rig, so the menu never receives a node id.
    m_pMenu->show();
    EXPECT_EQ(QStringList{"CMDID_CHANGE_AND_DELETE_DEVICE"}, VisibleLinks());
}

TEST(DevicePagePictures, ThePicturesTheDevicePagesNameAreInTheSkin)
{
    widgetTestApp();
    for (const char* name : {"ecoder_des.ico", "btn_create_dev.png", "btn_change.png",
                             "btn_delete.png", "MenuMiddle.png", "home.png"}) {
        SCOPED_TRACE(name);
        // QImage reports no error for a missing or unreadable picture, it is merely null; on a
        // page that would show only as an empty spot.
        EXPECT_FALSE(QImage(QStringLiteral(":/skin/") + QLatin1String(name)).isNull());
    }
}
