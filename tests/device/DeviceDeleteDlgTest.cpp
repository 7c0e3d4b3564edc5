// Deleting devices: the page lists the names in its title; OK removes the devices from
// "SystemDb.db3" and the node tree and drops their connections; a jump replayed from the
// history deletes nothing; a manual alarm-output trigger on a deleted device is reset once the
// deletion is stored, and only then.
#include "DevicePageRig.h"

#include "../widgets/WidgetTestSupport.h"

#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "Courier.h"
#include "config/CCfgItemIterator.h"
#include "config/CConfigItemBase.h"
#include "config/CLocalConfigManager.h"
#include "config/LocalCfgStruct.h"
#include "device/DeviceBodyDlg.h"
#include "device/DeviceDeleteDlg.h"
#include "widgets/CustomButton.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluPushButton.h"
#include "widgets/VistaTreeWidget.h"

#include <QDomDocument>
#include <QLabel>
#include <QTest>

#include <cstring>
#include <list>
#include <memory>

using namespace device_test;

namespace {

const unsigned int kDeviceList = 0x102022;
const unsigned int kDeleteDevice = 0x102025;

// Sets the trigger directly in the local configuration, without any page, so that a test can
// choose the device it points at.
void SetManualTrigger(unsigned int deviceId)
{
    _tagAlarm_Manual_Trigger_Param trigger;
    // Clears the whole structure first, so that the fields not set below hold zero rather than
    // leftovers of the stack.
    std::memset(&trigger, 0, sizeof(trigger));
    trigger.dwDeviceID = deviceId;
    trigger.nAlarmOutIndex = 0;
    std::strcpy(trigger.szAlarmName, "Siren");
    trigger.nEnable = 1;
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_tagAlarm_Manual_Trigger_Param>{trigger}, 0x2000E,
                         CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0u);
    CSingleton<CLocalConfigManager>::GetInstance()->Update(&pack);
}

// device_id / alarm_out_index / alarm_name / alarm_enable of the setting.
QString ManualTrigger()
{
    // Reads the setting back through its XML form and joins four values: a trigger on device 7
    // gives "7/0/Siren/1". A missing element adds an empty part, so the number of parts stays the
    // same.
    CCfgItemIterator items(268);
    QDomDocument doc;
    items.GetNext()->GetItemInfo(doc);
    QStringList values;
    for (const char* name : {"device_id", "alarm_out_index", "alarm_name", "alarm_enable"})
        values << doc.elementsByTagName(QString::fromLatin1(name)).at(0).nodeValue();
    return values.join(QLatin1Char('/'));
}

// Provides the registered page and one area. Each test adds its own devices, opens the page with
// OpenWith() and confirms with ClickOk().
class DeviceDeleteTest : public ::testing::Test
{
protected:
    explicit DeviceDeleteTest(bool sdk = false) : m_Rig(sdk) {}

    void SetUp() override
    {
        m_pPage.reset(new DeviceDeleteDlg(nullptr));
        m_pPage->resize(1024, 400);
        m_Rig.Register(kDeleteDevice, "CMDID_DELETE_DEVICE", m_pPage.get());
        m_dwHall = m_Rig.AddArea("Hall");
    }

    unsigned int Add(const char* name, unsigned short port = 6036)
    {
        DeviceSpec spec;
        spec.name = name;
        spec.address = std::string("10.0.0.") + std::to_string(++m_nDevices);
        spec.port = port;
        return m_Rig.AddDevice(spec, m_dwHall);
    }

    // The page receives the address of the list, not the list itself, so the list has to live
    // until Open() returns. A temporary in the call does.
    void OpenWith(const QList<unsigned int>& ids)
    {
        _tagFunc_Page_Jump_Param jump;
        jump.dwCallerValue = reinterpret_cast<tuint64>(&ids);
        m_Rig.Open(kDeleteDevice, 0, jump);
    }

    // Returns the boxes raised by the click and the events right after it. A save may still be
    // running then, so callers wait for IsSaving() to end before they look at the result.
    QStringList ClickOk()
    {
        CBoxesSince watch(m_Rig.Boxes());
        QTest::mouseClick(Child<QluPushButton>(m_pPage.get(), "okButton"), Qt::LeftButton);
        QApplication::processEvents();
        return watch.texts();
    }

    // Finds the title by the part of its text before the first placeholder, whatever names follow.
    // Without such a label the result is empty and the comparison in the test fails.
    QString Title()
    {
        for (QLabel* label : m_pPage->findChildren<QLabel*>()) {
            // The title wraps at the page's width.
            const QString text = label->text().remove(QLatin1Char('\n')).trimmed();
            if (text.startsWith(Text("IDCS_DELETE_ENCODE_DEVICE_S").section('%', 0, 0)))
                return text;
        }
        return QString();
    }

    // Sorted by id, so that the order doesn't depend on how the database returns its rows.
    QStringList StoredNames()
    {
        return m_Rig.Sql(QStringLiteral("SELECT DEVICE_NAME FROM T_DEVICE_NODE ORDER BY DEVICE_ID"));
    }

    CPageRig m_Rig;
    // Declared after the rig and therefore destroyed before it, while the rig still exists.
    std::unique_ptr<DeviceDeleteDlg> m_pPage;
    unsigned int m_dwHall = 0;
    int m_nDevices = 0;
};

class DeviceDeleteRoadTest : public DeviceDeleteTest
{
protected:
    DeviceDeleteRoadTest() : DeviceDeleteTest(true) {}
};

} // namespace

TEST_F(DeviceDeleteRoadTest, DevicesSelectedOnTheListAreDeletedAndTheirConnectionsDropped)
{
    std::unique_ptr<devsim::CSimDevice> sim = CPageRig::StartSim();
    ASSERT_TRUE(sim);
    DeviceSpec spec;
    spec.name = "Live";
    spec.address = "127.0.0.1";
    spec.port = sim->GetPort();
    const unsigned int live = m_Rig.AddDevice(spec, m_dwHall);
    // Only "Live" has a simulator behind it. "Spare" shows that a device without a connection is
    // deleted along with it, and "Kept" that an unselected one stays.
    const unsigned int spare = Add("Spare");
    Add("Kept");
    ASSERT_TRUE(WaitLong([&] { return COURIER_GetConnectState(live) != 0; }));

    DeviceBodyDlg list(nullptr);
    list.resize(1200, 700);
    // The list has to be registered as well, because the delete page returns to it after the save.
    m_Rig.Register(kDeviceList, "CMDID_CHANGE_AND_DELETE_DEVICE", &list);
    m_Rig.Open(kDeviceList, 0);
    VistaTreeWidget* rows = Child<VistaTreeWidget>(&list, "deviceList");
    ASSERT_EQ(3, rows->topLevelItemCount());
    list.GetTreeItemByItemData(live)->setSelected(true);
    list.GetTreeItemByItemData(spare)->setSelected(true);
    // The list's own button opens the delete page here, so the way the list hands over its
    // selection is tested too.
    QTest::mouseClick(Child<CustomButton>(&list, "deleteButton"), Qt::LeftButton);
    ASSERT_TRUE(m_pPage->isVisible());
    EXPECT_EQ(Text("IDCS_DELETE_ENCODE_DEVICE_S").arg(QStringLiteral("Live;Spare")), Title());
    EXPECT_GT(Shot(m_pPage.get(), "delete_device"), 20);

    EXPECT_EQ(QStringList(), ClickOk());
    // Waits for both: the save has ended and the list is shown again. Only then are the database
    // and the rows compared.
    ASSERT_TRUE(WaitLong([&] { return !m_pPage->IsSaving() && list.isVisible(); }))
        << "back to the list";
    EXPECT_EQ(QStringList{QStringLiteral("Kept")}, StoredNames());
    // The channels of the deleted devices must go too, not just the rows of the devices
    // themselves.
    EXPECT_EQ(QStringList{QStringLiteral("0")},
              m_Rig.Sql(QStringLiteral("SELECT COUNT(*) FROM T_DEVICE_CHLS_INFO WHERE "
                                       "NODE_PARENT_ID IN (%1,%2)").arg(live).arg(spare)));
    EXPECT_EQ(1, rows->topLevelItemCount());
    COneNodeIterator gone(live);
    EXPECT_EQ(nullptr, gone.GetNode());
    EXPECT_TRUE(WaitLong([&] { return sim->GetStats().openSessions == 0; }))
        << "the deleted device's connection is dropped";
    // Leaves time for an automatic reconnect, which would raise the count of accepted logins to 2.
    QTest::qWait(100);
    EXPECT_EQ(1, sim->GetStats().loginsAccepted) << "and not logged in again";
}

TEST_F(DeviceDeleteTest, AJumpReplayedFromTheHistoryDeletesNothing)
{
    const unsigned int a = Add("A");
    OpenWith({a});
    EXPECT_EQ(QList<unsigned int>{a}, m_pPage->ids());
    _tagFunc_Page_Jump_Param replay;
    // No list lies at this address. With dwReplay set the page must not read it, and reading it
    // would most likely crash the test.
    replay.dwCallerValue = 0x10; // the address the history kept, long gone
    replay.dwReplay = 1;
    m_pPage->hide();
    m_Rig.Open(kDeleteDevice, 0, replay);
    EXPECT_TRUE(m_pPage->ids().isEmpty());
    // With no ids left, OK neither raises a box nor starts a save.
    EXPECT_EQ(QStringList(), ClickOk());
    EXPECT_FALSE(m_pPage->IsSaving());
    // Whatever reached the database worker is written before the names are read: its stop
    // writes its queue.
    CDatabaseManager* database = CDatabaseManager::GetInstance();
    database->Stop();
    database->Start();
    EXPECT_EQ(QStringList{QStringLiteral("A")}, StoredNames());
}

TEST_F(DeviceDeleteTest, TheTitleNamesTheDevicesAsFarAsTheyFit)
{
    QList<unsigned int> ids;
    ids << Add("") << Add("Alpha") << Add("Beta") << Add("Gamma");
    OpenWith(ids);
    EXPECT_EQ(Text("IDCS_DELETE_ENCODE_DEVICE_S").arg(QStringLiteral("Alpha;Beta;Gamma")), Title())
        << "an empty name adds no separator";
    m_pPage->hide();
    // Room for the title with "Alpha" (20 pixels a character) but not with "Beta" too.
    const QString alone = Text("IDCS_DELETE_ENCODE_DEVICE_S").arg(QStringLiteral("Alpha"));
    m_pPage->resize(20 * alone.size() + 50, 400);
    OpenWith(ids);
    EXPECT_EQ(Text("IDCS_DELETE_ENCODE_DEVICE_S").arg(QStringLiteral("Alpha;......")), Title());
    m_pPage->hide();
    // Too narrow for even one name, so the dots stand alone, without a separator before them.
    m_pPage->resize(100, 400);
    OpenWith(ids);
    EXPECT_EQ(Text("IDCS_DELETE_ENCODE_DEVICE_S").arg(QStringLiteral("......")), Title());
}

TEST_F(DeviceDeleteTest, TheManualTriggerIsResetOnlyWhenItsDeviceWasDeletedAndStored)
{
    const unsigned int a = Add("A");
    const unsigned int b = Add("B");
    const unsigned int c = Add("C");
    SetManualTrigger(b);
    const QString onB = QStringLiteral("%1/0/Siren/1").arg(b);
    ASSERT_EQ(onB, ManualTrigger());

    OpenWith({a});
    EXPECT_EQ(QStringList(), ClickOk());
    ASSERT_TRUE(WaitLong([&] { return !m_pPage->IsSaving(); }));
    // The reset follows the save, so a wrong one could come a little late. The short wait gives it
    // the chance to show.
    QTest::qWait(20);
    EXPECT_EQ(onB, ManualTrigger()) << "another device's trigger stays";

    // A save that fails leaves the trigger as it was.
    CDatabaseManager* database = CDatabaseManager::GetInstance();
    database->Stop();
    // The folder doesn't exist, so the database can't be opened there and the save has to fail.
    // The worker is stopped while its path changes.
    database->Initial(kClientNodeType, m_Rig.Dir() + QStringLiteral("/no such folder/SystemDb.db3"));
    database->Start();
    OpenWith({b});
    // ClickOk() would stop watching before the worker answers, so this watch stays alive until the
    // failure box has come.
    CBoxesSince watch(m_Rig.Boxes());
    QTest::mouseClick(Child<QluPushButton>(m_pPage.get(), "okButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitLong([&] { return watch.boxes() > 0 && !m_pPage->IsSaving(); }));
    EXPECT_EQ(QStringList{Text("IDCS_DEVC_SAVE_DATA_FAIL")}, watch.texts());
    QTest::qWait(20);
    EXPECT_EQ(onB, ManualTrigger());

    database->Stop();
    // Back to the real file, in which B still exists because its deletion was never stored.
    database->Initial(kClientNodeType, m_Rig.DatabasePath());
    database->Start();
    m_pPage->hide();
    // B is deleted together with C, so the trigger's device has to be found among several.
    OpenWith({b, c});
    EXPECT_EQ(QStringList(), ClickOk());
    ASSERT_TRUE(WaitLong([&] { return !m_pPage->IsSaving(); }));
    // The reset value: no device, output -1, an empty name and disabled. It is waited for because
    // it may come after the save has ended.
    ASSERT_TRUE(WaitLong([&] { return ManualTrigger() == QStringLiteral("0/-1//0"); }));
}
