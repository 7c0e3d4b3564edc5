// The area and membership pages on the whole road: OK fills the page's pack, the database
// worker writes it and hands it on to the node manager, and the node tree (and the area page's
// tree) follow. Checks what reached the node tree, and that refused input stores nothing.
#include "BoxAnswerer.h"
#include "DevicePageRig.h"
#include "DeviceTestSupport.h"

#include "../widgets/WidgetTestSupport.h"

#include "device/AddAreaDlg.h"
#include "device/AreaChannelTree.h"
#include "device/DeviceAreaDeleteDlg.h"
#include "device/DeviceModifyAreaNameDlg.h"
#include "device/DeviceMonitorSpotAddDlg.h"
#include "device/DeviceMonitorSpotChangeAreaDlg.h"
#include "device/DeviceMonitorSpotDeleteDlg.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "system/CAppLogCtrl.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluComboBoxTree.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CLocalOtherDataManager.h"
#include "Garnet.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QStandardItem>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

using namespace device_test;

namespace {

// Every pack the database has written goes on to the node manager, as the shell hands it on.
class NodeForwarder : public CSyncObserver<CConfigPack*>
{
public:
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*) override { GARNET_UpdateNodeInfo(pack); }
};

// The area a node hangs under (0: none; a channel out of every area hangs under its device);
// ~0 for a node that does not exist.
unsigned int AreaOf(unsigned int node)
{
    COneNodeIterator it(node);
    if (it.GetNode() == nullptr)
        return ~0u;
    COneNodeIterator parent(it.GetNode()->GetAreaParentNodeID());
    return parent.GetNode() && parent.GetNode()->IsArea() ? parent.GetNode()->GetNodeID() : 0;
}

// The id of the area with the name; 0 when there is none.
unsigned int AreaNamed(const QString& name)
{
    CAreaTreeNLRIterator nodes;
    while (nodes.HasNext()) {
        const CLocalNode* node = nodes.GetNext();
        char text[128] = {};
        node->GetNodeName(text, sizeof(text));
        if (node->IsArea() && QString::fromUtf8(text) == name)
            return node->GetNodeID();
    }
    return 0;
}

QTreeWidgetItem* ItemOf(QTreeWidget* tree, unsigned int node)
{
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it) {
        if ((*it)->data(0, Qt::UserRole + 2).toUInt() == node)
            return *it;
    }
    return nullptr;
}

void Check(QTreeWidget* tree, QTreeWidgetItem* item)
{
    item->setData(0, Qt::CheckStateRole, Qt::Checked);
    emit tree->itemClicked(item, 0);
}

class AreaPagesRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        CAppLogCtrl::GetInstance();
        CFunPageShortcutManager::ReleaseInstance();
        m_strDatabase = m_Tree.Dir() + QStringLiteral("/SystemDb.db3");
        ASSERT_TRUE(QFile::copy(QStringLiteral(QV_APP_DIR "/SystemDb.db3"), m_strDatabase));
        QFile::setPermissions(m_strDatabase, QFile::ReadOwner | QFile::WriteOwner);
        CDatabaseManager* database = CDatabaseManager::GetInstance();
        database->Stop();
        database->Initial(kClientNodeType, m_strDatabase);
        database->SetWorkerPeriod(1);
        database->CSyncObservable<CConfigPack*>::AddObserver(&m_Forwarder);
        database->Start();
        CLocalOtherDataManager* local = CSingleton<CLocalOtherDataManager>::GetInstance();
        local->Stop();
        local->Quit();
        local->Initial(kClientNodeType);
        local->SetPassPeriod(1);
        local->Start();

        // Hall > Office; the recorder's two channels in Hall; the camera's channel in no area.
        m_Hall = Store([](CConfigPack& p) { return TESSEL_CreateArea(p, 0, "Hall"); });
        m_Office = Store([this](CConfigPack& p) { return TESSEL_CreateArea(p, m_Hall, "Office"); });
        m_Recorder = AddDevice("Rec", kObelDVR, "192.168.1.10", 2, m_Hall);
        m_Camera = AddDevice("Cam", kObelIPC, "192.168.1.11", 1, 0);

        // Every message box is answered and its texts kept, for the test to check.
        m_pBoxes.reset(new BoxAnswerer(Vyre_MessageBox::staticMetaObject.className(), [this](QWidget* box) {
            for (QLabel* label : box->findChildren<QLabel*>())
                m_Boxes << label->text();
            static_cast<Vyre_MessageBox*>(box)->done(0);
        }));
    }

    void TearDown() override
    {
        m_pBoxes.reset();
        CDatabaseManager* database = CDatabaseManager::GetInstance();
        database->Stop();
        database->CSyncObservable<CConfigPack*>::DeleteObserver(&m_Forwarder);
        CSingleton<CLocalOtherDataManager>::GetInstance()->Stop();
        CSingleton<CLocalOtherDataManager>::GetInstance()->Quit();
        CFunPageShortcutManager::ReleaseInstance();
    }

    // Writes the pack to the database and hands it to the node manager, as a stored change.
    unsigned int Store(const std::function<unsigned int(CConfigPack&)>& fill)
    {
        CConfigPack pack;
        const unsigned int result = fill(pack);
        EXPECT_TRUE(CDatabaseManager::GetInstance()->UpdateDataToDataBase(&pack));
        ApplyOnWorker(pack);
        return result;
    }

    Device AddDevice(const char* name, unsigned int type, const char* address, int channels, unsigned int area)
    {
        Device device;
        device.id = Store([&](CConfigPack& p) {
            return TESSEL_CreateDev(p, area, type, name, address, 6036, "admin", "123456", 2, channels, 0, 0,
                                    ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, 0, 0);
        });
        CDevCHIterator it(device.id);
        while (it.HasNext())
            device.channels.push_back(it.GetNext()->GetNodeID());
        return device;
    }

    // Shows the page as the registry would after SetExeParam.
    template <typename Page>
    std::unique_ptr<Page> Open(unsigned int node)
    {
        std::unique_ptr<Page> page(new Page(nullptr));
        page->resize(1024, 600);
        page->SetExeParam(node, _tagFunc_Page_Jump_Param());
        page->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return page;
    }

    void PressOk(QWidget* page) { page->findChild<QluPushButton*>("okButton")->click(); }

    CNodeTree m_Tree;
    QString m_strDatabase;
    NodeForwarder m_Forwarder;
    std::unique_ptr<BoxAnswerer> m_pBoxes;
    QStringList m_Boxes;
    unsigned int m_Hall = 0;
    unsigned int m_Office = 0;
    Device m_Recorder;
    Device m_Camera;
};

} // namespace

TEST_F(AreaPagesRoad, ANewAreaGoesUnderThePreselectedParentWithItsNameTrimmed)
{
    AreaChannelTree tree(nullptr, false, false);
    auto page = Open<AddAreaDlg>(m_Office);
    const QStandardItem* chosen = page->parentBox()->currentItem();
    ASSERT_NE(nullptr, chosen);
    EXPECT_EQ("Office", chosen->text());
    EXPECT_EQ("Office", page->parentBox()->currentText());
    page->nameEdit()->setText("  Yard  ");
    PressOk(page.get());
    ASSERT_TRUE(waitFor([] { return AreaNamed("Yard") != 0; }));
    EXPECT_EQ(m_Office, AreaOf(AreaNamed("Yard")));
    EXPECT_TRUE(waitFor([&] { return tree.GetTreeItemByNodeID(AreaNamed("Yard")) != nullptr; }));
    EXPECT_TRUE(m_Boxes.isEmpty()) << m_Boxes.join('|').toStdString();

    // Opened with 0: the empty row, and a top-level area.
    page->hide();
    page = Open<AddAreaDlg>(0);
    EXPECT_EQ(QString(), page->parentBox()->currentText());
    page->nameEdit()->setText("Gate");
    PressOk(page.get());
    ASSERT_TRUE(waitFor([] { return AreaNamed("Gate") != 0; }));
    EXPECT_EQ(0u, AreaOf(AreaNamed("Gate")));
}

TEST_F(AreaPagesRoad, RefusedNamesStoreNothingAndKeepTheInput)
{
    const struct
    {
        const char* name;
        bool rename;
        QString input;
        const char* message;
    } cases[] = {
        {"new area, empty", false, "  ", "IDCS_PROMPT_NAME_EMPTY"},
        {"new area, a name in use in another case", false, "OFFICE", "IDCS_PROMPT_NAME_EXIST"},
        {"rename to its own name", true, "hall", "IDCS_PROMPT_NAME_EXIST"},
        {"rename to an empty name", true, "", "IDCS_PROMPT_NAME_EMPTY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Boxes.clear();
        std::unique_ptr<TitleLineViewBase> page;
        QluLineEdit* edit = nullptr;
        if (c.rename) {
            auto rename = Open<DeviceModifyAreaNameDlg>(m_Hall);
            EXPECT_EQ("Hall", rename->nameEdit()->text());
            edit = rename->nameEdit();
            page = std::move(rename);
        } else {
            auto add = Open<AddAreaDlg>(0);
            edit = add->nameEdit();
            page = std::move(add);
        }
        edit->setText(c.input);
        PressOk(page.get());
        EXPECT_TRUE(waitFor([&] { return m_Boxes.contains(Text(c.message)); }))
            << m_Boxes.join('|').toStdString();
        EXPECT_EQ(c.input, edit->text());
        EXPECT_FALSE(page->IsSaving());
    }
    EXPECT_EQ(m_Hall, AreaNamed("Hall"));
}

// Fixed: with the node id file damaged, OK went back to the function panel without a word and
// no area was stored. An area that gets no id is said, as the other pages that make a node say
// it, and the page keeps the name; a parent deleted while the page was open still sends the
// page back without a message.
TEST_F(AreaPagesRoad, AnAreaThatGetsNoIdIsSaidAndItsNameKept)
{
    const QString ids = m_Tree.Dir() + QStringLiteral("/NodeIDValue.dat");
    QFile counter(ids);
    ASSERT_TRUE(counter.open(QIODevice::ReadOnly));
    const QByteArray kept = counter.readAll();
    counter.close();
    const struct
    {
        const char* name;
        bool damageIds;
        bool deleteParent;
        const char* box; // null: none
    } cases[] = {
        {"the id file damaged", true, false, "IDCS_DEVC_SAVE_DATA_FAIL"},
        {"the parent deleted meanwhile", false, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = Open<AddAreaDlg>(m_Office);
        page->nameEdit()->setText("Yard");
        if (c.damageIds) {
            ASSERT_TRUE(counter.open(QIODevice::WriteOnly | QIODevice::Truncate));
            counter.write("\x01garbage\xff");
            counter.close();
        }
        if (c.deleteParent)
            Store([this](CConfigPack& p) { return TESSEL_DeleteArea(p, m_Office) ? 1u : 0u; });
        m_Boxes.clear();
        PressOk(page.get());
        if (c.box)
            EXPECT_TRUE(m_Boxes.contains(Text(c.box))) << m_Boxes.join('|').toStdString();
        else
            EXPECT_TRUE(m_Boxes.isEmpty()) << m_Boxes.join('|').toStdString();
        EXPECT_EQ("Yard", page->nameEdit()->text());
        EXPECT_FALSE(page->IsSaving());
        EXPECT_EQ(0u, AreaNamed("Yard"));
        ASSERT_TRUE(counter.open(QIODevice::WriteOnly | QIODevice::Truncate));
        counter.write(kept);
        counter.close();
    }
}

TEST_F(AreaPagesRoad, RenamingStoresTheNameCutToSixtyBytes)
{
    auto page = Open<DeviceModifyAreaNameDlg>(m_Office);
    const QString long_ = QString(19, QChar(0x4E00)) + "abcd"; // 57 + 4 bytes
    page->nameEdit()->setText(long_);
    PressOk(page.get());
    const QString stored = QString(19, QChar(0x4E00)) + "abc";
    ASSERT_TRUE(waitFor([&] { return AreaNamed(stored) == m_Office; }));
}

TEST_F(AreaPagesRoad, DeletingAnAreaChecksAgainThatItIsEmpty)
{
    auto page = Open<DeviceAreaDeleteDlg>(m_Office);
    // A channel joins the area while the page is open.
    Store([this](CConfigPack& p) { return TESSEL_ChangeAreaOfChannel(p, m_Camera.channels[0], m_Office); });
    PressOk(page.get());
    EXPECT_TRUE(waitFor([this] { return m_Boxes.contains(Text("IDCS_PROMPT_ONLY_DELETE_EMPTY_AREA")); }))
        << m_Boxes.join('|').toStdString();
    EXPECT_EQ(m_Hall, AreaOf(m_Office));
    EXPECT_FALSE(page->IsSaving());

    Store([this](CConfigPack& p) { return TESSEL_ChangeAreaOfChannel(p, m_Camera.channels[0], 0); });
    m_Boxes.clear();
    PressOk(page.get());
    EXPECT_TRUE(waitFor([this] { return AreaOf(m_Office) == ~0u; }));
    EXPECT_TRUE(m_Boxes.isEmpty()) << m_Boxes.join('|').toStdString();
}

TEST_F(AreaPagesRoad, MovingChannelsBetweenTheTreesStoresTheDifference)
{
    auto page = Open<DeviceMonitorSpotAddDlg>(m_Hall);
    auto* left = page->findChild<CheckBoxTreeWidget*>("leftTree");
    auto* right = page->findChild<CheckBoxTreeWidget*>("rightTree");
    auto* toRight = page->findChild<QluPushButton*>("moveRightButton");
    auto* toLeft = page->findChild<QluPushButton*>("moveLeftButton");
    ASSERT_EQ(1, left->topLevelItemCount());
    EXPECT_EQ("Cam", left->topLevelItem(0)->text(0));
    ASSERT_EQ(1, right->topLevelItemCount());
    EXPECT_EQ(2, right->topLevelItem(0)->childCount());
    EXPECT_EQ("Rec_CH1", right->topLevelItem(0)->child(0)->text(0));

    // OK without a move: nothing stored.
    PressOk(page.get());
    EXPECT_FALSE(page->IsSaving());

    page = Open<DeviceMonitorSpotAddDlg>(m_Hall);
    left = page->findChild<CheckBoxTreeWidget*>("leftTree");
    right = page->findChild<CheckBoxTreeWidget*>("rightTree");
    toRight = page->findChild<QluPushButton*>("moveRightButton");
    toLeft = page->findChild<QluPushButton*>("moveLeftButton");
    EXPECT_FALSE(toRight->isEnabled());
    ASSERT_NE(nullptr, ItemOf(left, m_Camera.channels[0]));
    Check(left, ItemOf(left, m_Camera.channels[0]));
    ASSERT_TRUE(toRight->isEnabled());
    toRight->click();
    // The camera had no other free channel: its device item is gone.
    EXPECT_EQ(0, left->topLevelItemCount());
    ASSERT_NE(nullptr, ItemOf(right, m_Camera.channels[0]));
    EXPECT_EQ("Cam_CH1", ItemOf(right, m_Camera.channels[0])->text(0));
    ASSERT_NE(nullptr, ItemOf(right, m_Recorder.channels[1]));
    Check(right, ItemOf(right, m_Recorder.channels[1]));
    ASSERT_TRUE(toLeft->isEnabled());
    toLeft->click();
    ASSERT_EQ(1, left->topLevelItemCount());
    EXPECT_EQ("Rec", left->topLevelItem(0)->text(0));
    EXPECT_EQ("CH2", left->topLevelItem(0)->child(0)->text(0));

    PressOk(page.get());
    waitFor([this] { return AreaOf(m_Camera.channels[0]) == m_Hall && AreaOf(m_Recorder.channels[1]) == 0; });
    EXPECT_EQ(m_Hall, AreaOf(m_Camera.channels[0]));
    EXPECT_EQ(0u, AreaOf(m_Recorder.channels[1]));
    EXPECT_EQ(m_Hall, AreaOf(m_Recorder.channels[0]));
    EXPECT_TRUE(m_Boxes.isEmpty()) << m_Boxes.join('|').toStdString();
}

TEST_F(AreaPagesRoad, AChannelMovesToTheChosenAreaOrLeavesItsArea)
{
    const unsigned int channel = m_Recorder.channels[0];
    auto page = Open<DeviceMonitorSpotChangeAreaDlg>(channel);
    EXPECT_EQ("Hall", page->areaBox()->currentText());
    // The same area again: nothing stored.
    PressOk(page.get());
    EXPECT_FALSE(page->IsSaving());

    page = Open<DeviceMonitorSpotChangeAreaDlg>(channel);
    QAbstractItemView* view = page->areaBox()->treeView();
    const QModelIndex office = view->model()->index(0, 0, view->model()->index(0, 0));
    ASSERT_EQ("Office", office.data().toString());
    view->setCurrentIndex(office);
    PressOk(page.get());
    ASSERT_TRUE(waitFor([&] { return AreaOf(channel) == m_Office; }));

    auto out = Open<DeviceMonitorSpotDeleteDlg>(channel);
    PressOk(out.get());
    ASSERT_TRUE(waitFor([&] { return AreaOf(channel) == 0; }));
    EXPECT_TRUE(m_Boxes.isEmpty()) << m_Boxes.join('|').toStdString();
}


// Fixed: opened without an area (the function pane's jump carries none), the page's title
// showed the bare placeholder for the area's name. Opened for an area it names the area, and
// opened without one afterwards it names none again.
TEST(AreaChannelsPage, TheTitleNamesTheAreaOpenedForAndNoneWithout)
{
    struct EnglishAfterwards {
        ~EnglishAfterwards() { LANGUAGE_SRC_Initial(QV_APP_DIR, 1033); }
    } english;
    CPageRig rig(false);
    const unsigned int hall = rig.AddArea("Hall");
    // Built in the first language of the table.
    LANGUAGE_SRC_Initial(QV_APP_DIR, 2052);
    DeviceMonitorSpotAddDlg page(nullptr);
    page.resize(1024, 600);
    const unsigned int cmd = FUNC_PAGE_CMD_ID::CMDID_ADD_MONITOR_SPOT_TO_AREA;
    rig.Register(cmd, "CMDID_ADD_MONITOR_SPOT_TO_AREA", &page, 0x8);
    auto* title = page.findChild<QLabel*>("mainTitle");
    ASSERT_NE(nullptr, title);
    const struct {
        unsigned int language;
        const char* none;
        const char* hall;
    } cases[] = {
        {2052, "添加或移除区域中的通道", "区域 Hall 的监控点"},
        {1033, "Add or Remove Channels of an Area", "Cameras of the Area Hall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LANGUAGE_SRC_Initial(QV_APP_DIR, c.language);
        for (unsigned int area : {0u, hall, 0u}) {
            SCOPED_TRACE(area);
            rig.Open(cmd, area);
            ASSERT_TRUE(page.isVisible());
            EXPECT_EQ(QString::fromUtf8(area ? c.hall : c.none), title->text().simplified());
            if (c.language == 2052)
                Shot(&page, area ? "area_channels_zh_hall" : "area_channels_zh");
        }
    }
}
