// The device list: the rows of a device added through the add-device page show what the
// simulated recorder reported; rows, check boxes, header box and buttons follow the selection;
// devices that report themselves show their number and where they connect from; the buttons
// open the add, command and delete pages with the right node ids.
#include "DevicePageRig.h"

#include "../widgets/WidgetTestSupport.h"

#include "Tessel.h"
#include "device/AddDeviceDlg.h"
#include "device/DeviceBodyDlg.h"
#include "device/DeviceDeleteDlg.h"
#include "widgets/CustomButton.h"
#include "widgets/MyIpAddrEdit.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/VistaTreeWidget.h"

#include <QCoreApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidgetItem>

#include <memory>
#include <thread>

using namespace device_test;

namespace {

const unsigned int kCreateDevice = 0x102021;
const unsigned int kDeviceList = 0x102022;
const unsigned int kChangeDevice = 0x102024;
const unsigned int kDeleteDevice = 0x102025;

class DeviceListTest : public ::testing::Test
{
protected:
    explicit DeviceListTest(bool sdk = false) : m_Rig(sdk) {}

    void SetUp() override
    {
        m_pList.reset(new DeviceBodyDlg(nullptr));
        m_pList->resize(1200, 700);
        m_Rig.Register(kDeviceList, "CMDID_CHANGE_AND_DELETE_DEVICE", m_pList.get());
    }

    VistaTreeWidget* List() { return Child<VistaTreeWidget>(m_pList.get(), "deviceList"); }
    QTreeWidgetItem* Row(int i) { return List()->topLevelItem(i); }
    // A click on the row's box, as the operator ticks it (the list's current row stays).
    void Tick(int i)
    {
        QStyleOptionViewItem option;
        option.initFrom(List()->viewport());
        option.rect = List()->visualItemRect(Row(i));
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box =
            List()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, List());
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, box.center());
    }
    // A click on the row's name (it becomes the current row and the only one selected).
    void Click(int i)
    {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                          List()->visualItemRect(Row(i)).center());
    }
    QStringList RowTexts(int i)
    {
        QStringList texts;
        for (int c = 0; c < DeviceBodyDlg::COLUMN_COUNT; ++c)
            texts << Row(i)->text(c);
        return texts;
    }
    // Enabled state of change and delete, and the header box.
    QString Controls()
    {
        return QStringLiteral("change %1 delete %2 header %3")
            .arg(Child<CustomButton>(m_pList.get(), "changeButton")->isEnabled())
            .arg(Child<CustomButton>(m_pList.get(), "deleteButton")->isEnabled())
            .arg(Child<QluCheckBox>(m_pList.get(), "headerCheckBox")->isChecked());
    }

    CPageRig m_Rig;
    std::unique_ptr<DeviceBodyDlg> m_pList;
};

class DeviceListRoadTest : public DeviceListTest
{
protected:
    DeviceListRoadTest() : DeviceListTest(true) {}
};

} // namespace

TEST_F(DeviceListRoadTest, ADeviceAddedThroughThePageShowsTheCountsTheRecorderReported)
{
    std::unique_ptr<devsim::CSimDevice> sim = CPageRig::StartSim(4, 2, 1, 2);
    ASSERT_TRUE(sim);
    m_Rig.AddArea("Hall");
    AddDeviceDlg add(nullptr);
    add.resize(1024, 640);
    m_Rig.Register(kCreateDevice, "CMDID_CREATE_DEVICE", &add);
    m_Rig.Open(kDeviceList, 0);
    QTest::mouseClick(Child<CustomButton>(m_pList.get(), "createButton"), Qt::LeftButton);
    ASSERT_TRUE(add.isVisible());
    Child<QluLineEdit>(&add, "nameEdit")->setText(QStringLiteral("Lobby"));
    QluComboBox* type = Child<QluComboBox>(&add, "deviceTypeBox");
    type->setCurrentIndex(type->findData(kObelDVR));
    Child<MyIpAddrEdit>(&add, "ipEdit")->setText(QStringLiteral("127.0.0.1"));
    Child<QluLineEdit>(&add, "portEdit")->setText(QString::number(sim->GetPort()));
    Child<QluLineEdit>(&add, "userEdit")->setText(QStringLiteral("admin"));
    Child<QluLineEdit>(&add, "passwordEdit")->setText(QStringLiteral("123456"));
    QTest::mouseClick(Child<QluPushButton>(&add, "okButton"), Qt::LeftButton);
    // Stored, the add page rolls back to the list, which shows the new device.
    ASSERT_TRUE(WaitLong([&] { return m_pList->isVisible() && List()->topLevelItemCount() == 1; }));
    EXPECT_EQ((QStringList{QStringLiteral("Lobby"), Text("IDCS_QLU_DVR"), QStringLiteral("4"),
                           QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("127.0.0.1"),
                           QString::number(sim->GetPort()), QString()}),
              RowTexts(0));
    EXPECT_GT(Shot(m_pList.get(), "device_list"), 20);
}

TEST_F(DeviceListTest, RowsCheckBoxesHeaderAndButtonsFollowTheSelection)
{
    m_Rig.Open(kDeviceList, 0);
    EXPECT_EQ(0, List()->topLevelItemCount());
    EXPECT_EQ(QStringLiteral("change 0 delete 0 header 0"), Controls()) << "empty tree";

    m_pList->hide();
    const unsigned int hall = m_Rig.AddArea("Hall");
    DeviceSpec spec;
    for (const char* name : {"A", "B", "C"}) {
        spec.name = name;
        spec.address = std::string("10.0.0.") + name[0];
        m_Rig.AddDevice(spec, hall);
    }
    m_Rig.Open(kDeviceList, 0);
    ASSERT_EQ(3, List()->topLevelItemCount());
    EXPECT_EQ(QStringLiteral("A"), Row(0)->text(0)) << "in the order of the device snapshot";

    Row(0)->setSelected(true);
    EXPECT_EQ(QStringLiteral("change 1 delete 1 header 0"), Controls());
    EXPECT_EQ(Qt::Checked, Row(0)->checkState(0));
    Row(1)->setSelected(true);
    EXPECT_EQ(QStringLiteral("change 0 delete 1 header 0"), Controls());
    Row(2)->setSelected(true);
    EXPECT_EQ(QStringLiteral("change 0 delete 1 header 1"), Controls()) << "all by hand";
    Row(1)->setSelected(false);
    EXPECT_EQ(QStringLiteral("change 0 delete 1 header 0"), Controls());
    EXPECT_EQ(Qt::Unchecked, Row(1)->checkState(0));

    // A row's box selects it; the header box selects every row.
    Row(1)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(Row(1)->isSelected());
    Child<QluCheckBox>(m_pList.get(), "headerCheckBox")->setChecked(false);
    EXPECT_EQ(QStringLiteral("change 0 delete 0 header 0"), Controls());
    EXPECT_TRUE(m_pList->selectedIds().isEmpty());
    Child<QluCheckBox>(m_pList.get(), "headerCheckBox")->setChecked(true);
    EXPECT_EQ(3, m_pList->selectedIds().size());

    // The selection survives a rebuild, minus devices that are gone.
    const unsigned int first = m_pList->selectedIds().front();
    m_pList->hide();
    ASSERT_TRUE(m_Rig.Store([&](CConfigPack& p) { return TESSEL_DelDev(p, first); }));
    m_Rig.Open(kDeviceList, 0);
    EXPECT_EQ(2, List()->topLevelItemCount());
    EXPECT_EQ(2, m_pList->selectedIds().size());
    EXPECT_EQ(QStringLiteral("change 0 delete 1 header 1"), Controls());
}

TEST_F(DeviceListTest, ADeviceThatReportsItselfShowsItsNumberAndWhereItConnectsFrom)
{
    const unsigned int hall = m_Rig.AddArea("Hall");
    const unsigned int reporter = m_Rig.AddReportingDevice("Van", "7001", hall);
    DeviceSpec spec;
    const unsigned int recorder = m_Rig.AddDevice(spec, hall);
    m_Rig.Open(kDeviceList, 0);
    ASSERT_EQ(2, List()->topLevelItemCount());
    const QString offline = QStringLiteral("0.0.0.0(%1)").arg(Text("IDCS_AUTO_GET"));
    QTreeWidgetItem* van = m_pList->GetTreeItemByItemData(reporter);
    ASSERT_NE(nullptr, van);
    EXPECT_EQ(offline, van->text(DeviceBodyDlg::COL_ADDRESS));
    EXPECT_EQ(QString(), van->text(DeviceBodyDlg::COL_PORT));
    EXPECT_EQ(QStringLiteral("7001"), van->text(DeviceBodyDlg::COL_NUMBER));

    // Notices come on the transport's thread; rows of devices with a port never change.
    std::thread transport([&] {
        m_pList->UpdateState(1, kObelDVR, recorder, 0);
        m_pList->UpdateState(1, 0x81, reporter, 0);
        m_pList->UpdateState(1, kObelDVR, 999999, 0);
        m_pList->UpdateState(1, kObelDVR, reporter, 1); // no connection to show yet
    });
    transport.join();
    // The notices were posted to the list's thread before the join: all of them are handled now.
    QCoreApplication::sendPostedEvents();
    QTreeWidgetItem* other = m_pList->GetTreeItemByItemData(recorder);
    EXPECT_EQ(QString::fromStdString(spec.address), other->text(DeviceBodyDlg::COL_ADDRESS));
    EXPECT_EQ(offline, van->text(DeviceBodyDlg::COL_ADDRESS));
}

TEST_F(DeviceListTest, TheButtonsOpenTheirPagesForTheSelectedDevices)
{
    const unsigned int hall = m_Rig.AddArea("Hall");
    DeviceSpec spec;
    spec.name = "A";
    const unsigned int a = m_Rig.AddDevice(spec, hall);
    spec.name = "B";
    spec.address = "10.9.9.9";
    const unsigned int b = m_Rig.AddDevice(spec, hall);
    DeviceDeleteDlg deletePage(nullptr);
    m_Rig.Register(kChangeDevice, "CMDID_CHANGE_DEVICE", nullptr);
    m_Rig.Register(kDeleteDevice, "CMDID_DELETE_DEVICE", &deletePage);
    m_Rig.Open(kDeviceList, 0);

    List()->setCurrentItem(Row(1));
    QTest::mouseClick(Child<CustomButton>(m_pList.get(), "changeButton"), Qt::LeftButton);
    EXPECT_EQ(kChangeDevice, m_Rig.Executed().back());
    EXPECT_EQ(b, m_Rig.ExecutedNodes().back());

    m_Rig.Open(kDeviceList, 0);
    emit List()->itemDoubleClicked(Row(0), 0);
    EXPECT_EQ(kChangeDevice, m_Rig.Executed().back());
    EXPECT_EQ(a, m_Rig.ExecutedNodes().back());

    m_Rig.Open(kDeviceList, 0);
    Child<QluCheckBox>(m_pList.get(), "headerCheckBox")->setChecked(true);
    QTest::mouseClick(Child<CustomButton>(m_pList.get(), "deleteButton"), Qt::LeftButton);
    EXPECT_EQ(kDeleteDevice, m_Rig.Executed().back());
    EXPECT_EQ((QList<unsigned int>{a, b}), deletePage.ids());
}

TEST_F(DeviceListTest, ChangeOpensTheOneSelectedRowHoweverItWasSelected)
{
    const unsigned int hall = m_Rig.AddArea("Hall");
    DeviceSpec spec;
    std::vector<unsigned int> ids;
    for (const char* name : {"A", "B", "C"}) {
        spec.name = name;
        spec.address = std::string("10.0.1.") + name[0];
        ids.push_back(m_Rig.AddDevice(spec, hall));
    }
    m_Rig.Register(kChangeDevice, "CMDID_CHANGE_DEVICE", nullptr);

    // 'c' clicks a row's name, 't' a row's box; the rows are 0, 1 and 2 (A, B, C). The page
    // is left and opened again between the cases, as the Change button does, and its rows
    // are cleared with the header box: the list's current row stays what the last case left.
    const struct
    {
        const char* steps;
        int opened;
    } cases[] = {
        {"t0", 0},     // a tick on a fresh visit
        {"c1t0t1", 0}, // clicked, then another ticked and the clicked one unticked
        {"c2", 2},     // a click alone
        {"t1t1t0", 0}, // ticked and unticked first
        {"t0c1", 1},   // a click after a tick selects only the clicked row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        m_pList->hide();
        m_Rig.Open(kDeviceList, 0);
        ASSERT_EQ(3, List()->topLevelItemCount());
        QluCheckBox* all = Child<QluCheckBox>(m_pList.get(), "headerCheckBox");
        all->setChecked(true);
        all->setChecked(false);
        for (const char* step = c.steps; step[0] && step[1]; step += 2) {
            const int row = step[1] - '0';
            if (step[0] == 't')
                Tick(row);
            else
                Click(row);
        }
        ASSERT_EQ(QList<unsigned int>{ids[c.opened]}, m_pList->selectedIds());
        ASSERT_EQ(QStringLiteral("change 1 delete 1 header 0"), Controls());
        const size_t before = m_Rig.Executed().size();
        QTest::mouseClick(Child<CustomButton>(m_pList.get(), "changeButton"), Qt::LeftButton);
        ASSERT_EQ(before + 1, m_Rig.Executed().size());
        EXPECT_EQ(kChangeDevice, m_Rig.Executed().back());
        EXPECT_EQ(ids[c.opened], m_Rig.ExecutedNodes().back());
    }
}
