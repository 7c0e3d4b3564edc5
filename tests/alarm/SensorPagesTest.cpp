// The sensor pages driven as the operator works them, against the stored database: OK fills the
// page's pack, the database worker writes it and hands it to the node tree and the trigger
// store, and the sensor list page follows. Checks what reached the stores (and the database
// file), and that refused input stores nothing.
#include "../device/DevicePageRig.h"

#include "../widgets/WidgetTestSupport.h"

#include "Alarm/AMMAddRemoveAlarmInSpotDlg.h"
#include "Alarm/AMMAlarmInConfigDlg.h"
#include "Alarm/AMMChangeAreaOfSensorDlg.h"
#include "Alarm/AMMRenameSensorDlg.h"
#include "Alarm/AMMSetAlarmInRelateActionDlg.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "system/CAppLogCtrl.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/CustomButton.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBoxTree.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/VistaTreeWidget.h"

#include "Belfry.h"
#include "CAlarmTriggerIterator.h"
#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "ConfigPackItemID.h"
#include "CTriggerNode.h"
#include "Garnet.h"
#include "Lexa.h"
#include "NodeConfigStruct.h"
#include "Tessel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QStandardItem>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <cstring>
#include <list>
#include <set>
#include <string>

using namespace device_test;
using namespace FUNC_PAGE_CMD_ID;

namespace {

typedef AMMSetAlarmInRelateActionDlg::RuleChange Change;

QString NodeName(unsigned int id, bool full = false)
{
    COneNodeIterator it(id);
    if (it.GetNode() == nullptr)
        return QStringLiteral("<none>");
    char text[128] = {};
    if (full)
        it.GetNode()->GetNodeFullName(text, sizeof(text));
    else
        it.GetNode()->GetNodeName(text, sizeof(text));
    return QString::fromUtf8(text);
}

// The area a node lies in; 0 for none.
unsigned int AreaOf(unsigned int id)
{
    COneNodeIterator it(id);
    // A node that does not exist gives the largest unsigned value, which keeps it apart from a
    // node that exists but lies in no area, for which the result is 0.
    if (it.GetNode() == nullptr)
        return ~0u;
    COneNodeIterator parent(it.GetNode()->GetAreaParentNodeID());
    return parent.GetNode() && parent.GetNode()->IsArea() ? parent.GetNode()->GetNodeID() : 0;
}

// The sensor's rules as "kind/node", in the store's order.
std::vector<std::string> Rules(unsigned int sensor)
{
    std::vector<std::string> rules;
    // GetNext gives null after the last rule, which ends the loop. A sound rule reads "3/0" since
    // it has no target node; a preview rule for channel 12 would read "2/12".
    CAlarmTriggerIterator it(sensor, ULMO_ALARM_SENSOR);
    while (CTriggerNode* rule = it.GetNext())
        rules.push_back(std::to_string(rule->GetTriggerType()) + "/" + std::to_string(rule->GetTriggerNodeID()));
    return rules;
}

// For checks where the store's order does not matter. Equal rules fall together in a set, so a
// test that must rule out a doubled rule also counts the table's rows.
std::set<std::string> RuleSet(unsigned int sensor)
{
    const std::vector<std::string> rules = Rules(sensor);
    return std::set<std::string>(rules.begin(), rules.end());
}

// Reads the top-level rows only, in the order shown, which is enough for the flat channel lists of
// the linkage pages.
QStringList Column(QTreeWidget* list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

// Setting the state from code does not send itemClicked, so the signal is emitted by hand. The
// state is set first, so that the page's handler finds the row checked as it would after a real
// click.
void Check(QTreeWidget* tree, QTreeWidgetItem* item)
{
    item->setData(0, Qt::CheckStateRole, Qt::Checked);
    emit tree->itemClicked(item, 0);
}

// Searches all levels of the tree and gives the first match, or null. A row without an id under
// the role reads as 0, so 0 is no useful id to search for.
QTreeWidgetItem* ItemOf(QTreeWidget* tree, unsigned int node, int role)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, role).toUInt() == node)
            return *it;
    }
    return nullptr;
}

// The linkage page with the channel dialog replaced: it hands out the ids it is given.
class ScriptedLinkagePage : public AMMSetAlarmInRelateActionDlg
{
public:
    explicit ScriptedLinkagePage(QWidget* parent) : AMMSetAlarmInRelateActionDlg(parent) {}
    // The channels the next click on an add button picks. Left empty, ChooseChannels returns false
    // and picks nothing.
    std::set<unsigned int> next;
    // What the page passed as already listed at the last call, kept so that a test can check it.
    std::set<unsigned int> offeredBeside;

protected:
    bool ChooseChannels(int, std::set<unsigned int>& listed, std::set<unsigned int>& picked) override
    {
        offeredBeside = listed;
        picked = next;
        return !next.empty();
    }
};

// Ground for all page tests: a rig with a database, the node tree and the trigger store, filled
// with two nested areas and one recorder. A test brings data in either through Store, which skips
// the pages, or by working a page and pressing Ok. What it then checks is read back from the
// stores or by SQL, so a page that only looks right does not pass.
class SensorPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        CAppLogCtrl::GetInstance();
        // The shortcut manager is a singleton and would live on from the test before. It is
        // dropped before the rig is made and pages are registered.
        CFunPageShortcutManager::ReleaseInstance();
        m_pRig.reset(new CPageRig(false));
        BELFRY_Initial(kClientNodeType);
        m_pRig->LogInAdmin();
        // The alarm server the rules are filed under.
        ASSERT_TRUE(m_pRig->AddAlarmServer());

        // Hall > Office; a recorder with two channels in Hall and two sensors in no area.
        m_Hall = m_pRig->AddArea("Hall");
        m_Office = m_pRig->AddArea("Office", m_Hall);
        // TESSEL_CreateDev gives the new node's id, or 0 when it fails. Returning the comparison
        // makes Store stop before anything is written.
        ASSERT_TRUE(Store([this](CConfigPack& p) {
            m_Recorder = TESSEL_CreateDev(p, m_Hall, 0x102, "Rec", "192.168.1.10", 6036, "admin", "123456", 2,
                                          2, 2, 1, ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, 0, 0);
            return m_Recorder != 0;
        }));
        {
            // The ids are read from the node tree after Store has applied the pack, so finding
            // them also shows that the device arrived there. The sizes are asserted below because
            // the tests index both lists with 0 and 1.
            CDevCHIterator channels(m_Recorder);
            while (channels.HasNext())
                m_Channels.push_back(channels.GetNext()->GetNodeID());
            CDevSensorIterator sensors(m_Recorder);
            while (sensors.HasNext())
                m_Sensors.push_back(sensors.GetNext()->GetNodeID());
        }
        ASSERT_EQ(m_Channels.size(), 2u);
        ASSERT_EQ(m_Sensors.size(), 2u);
    }

    void TearDown() override
    {
        // The pages go first, while the rig they are registered with and the stores they read
        // still exist. The trigger store, started after the rig was made, is ended last.
        m_Pages.clear();
        m_pRig.reset();
        BELFRY_Quit();
    }

    // Stored and applied to the node tree and the trigger store, as a saved page's pack is.
    bool Store(const std::function<bool(CConfigPack&)>& fill)
    {
        CConfigPack pack;
        // The conditions run in this order: a pack that could not be filled is never written, and
        // one that could not be written never reaches the stores. Database and stores therefore
        // stay in step when a step fails.
        if (!fill(pack) || !CDatabaseManager::GetInstance()->UpdateDataToDataBase(&pack))
            return false;
        GARNET_UpdateNodeInfo(&pack);
        BELFRY_UpdateInfo(&pack);
        // Lets queued notices reach the open pages, so that a test may check a page straight after
        // Store returns.
        QApplication::processEvents();
        return true;
    }

    // Makes a page without a parent, sizes it and registers it under its command, so that the
    // rig's Open can find it. m_Pages owns the page until TearDown; the pointer returned is only
    // for use within the test.
    template <class Page> Page* Make(unsigned int cmdId, const char* name)
    {
        auto* page = new Page(nullptr);
        page->resize(1024, 700);
        m_Pages.emplace_back(page);
        m_pRig->Register(cmdId, name, page);
        return page;
    }

    // Clicks OK and waits until a save it started has ended; true when the page went back.
    bool Ok(TitleViewBase* page)
    {
        QTest::mouseClick(page->findChild<QluPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        QApplication::processEvents();
        // Saving goes through the database worker, so the click returns before the result is
        // known. A page that refuses the input, or has nothing to save, starts no save and passes
        // this wait at once.
        EXPECT_TRUE(WaitLong([&] { return !page->IsSaving(); }));
        QApplication::processEvents();
        // Events are processed once more before this, so that a page told of its finished save can
        // hide. Staying visible is how a refusal shows, and the result is then false.
        return !page->isVisible();
    }

    std::unique_ptr<CPageRig> m_pRig;
    std::vector<std::unique_ptr<QWidget>> m_Pages;
    unsigned int m_Hall = 0;
    unsigned int m_Office = 0;
    unsigned int m_Recorder = 0;
    std::vector<unsigned int> m_Channels;
    std::vector<unsigned int> m_Sensors;
};

TEST_F(SensorPages, RenameStoresTheTrimmedNameCutToSixtyBytes)
{
    auto* page = Make<AMMRenameSensorDlg>(CMDID_CHANGE_ALARM_IN_SPOT_NAME, "CMDID_CHANGE_ALARM_IN_SPOT_NAME");
    const unsigned int sensor = m_Sensors[0];
    // The edit box limits characters while the store limits bytes, so a name that fits the box may
    // still be cut on saving.
    EXPECT_EQ(page->nameEdit()->maxLength(), 60);
    struct Case
    {
        const char* name;
        QString typed;
        QString stored;
    };
    // U+00E9 takes two bytes in UTF-8. Sixty of them make 120 bytes, and a limit of 60 bytes
    // leaves 30 whole characters.
    const QString twoByte(60, QChar(0x00E9));
    const Case cases[] = {
        {"blanks at both ends go, inner ones stay", QStringLiteral("  back  door "), QStringLiteral("back  door")},
        {"sixty ASCII characters whole", QString(60, QLatin1Char('a')), QString(60, QLatin1Char('a'))},
        {"sixty two-byte characters cut to thirty", twoByte, twoByte.left(30)},
        {"the unchanged name is saved again", QString(60, QLatin1Char('a')), QString(60, QLatin1Char('a'))},
    };
    // The cases build on each other: all rename the same sensor, and the fourth types again what
    // the second stored, after the third has changed it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pRig->Open(CMDID_CHANGE_ALARM_IN_SPOT_NAME, sensor);
        page->nameEdit()->setText(c.typed);
        ASSERT_TRUE(Ok(page));
        EXPECT_EQ(NodeName(sensor), c.stored);
    }
    // The node tree was checked in the loop; this reads the last case's name from the database
    // itself.
    EXPECT_EQ(m_pRig->Sql(QStringLiteral("SELECT SENSOR_NAME FROM T_DEVICE_SENSOR_INFO WHERE NODE_ID=%1;").arg(sensor)),
              QStringList{QString(60, QLatin1Char('a'))});

    // A blank name is refused and nothing is stored; the page keeps the text.
    m_pRig->Open(CMDID_CHANGE_ALARM_IN_SPOT_NAME, sensor);
    EXPECT_EQ(page->nameEdit()->text(), QString(60, QLatin1Char('a')));
    page->nameEdit()->setText(QStringLiteral("   "));
    // Made before the click, so that only message boxes shown from here on are compared.
    const CBoxesSince boxes(m_pRig->Boxes());
    EXPECT_FALSE(Ok(page));
    EXPECT_EQ(boxes.texts(), QStringList{LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_NAME_EMPTY")});
    EXPECT_EQ(page->nameEdit()->text(), QStringLiteral("   "));
    EXPECT_EQ(NodeName(sensor), QString(60, QLatin1Char('a')));
}

TEST_F(SensorPages, AreaChangePreselectsTheSensorsAreaAndSavesOnlyAMove)
{
    auto* page = Make<AMMChangeAreaOfSensorDlg>(CMDID_CHANGE_AREA_OF_SENSOR, "CMDID_CHANGE_AREA_OF_SENSOR");
    const unsigned int sensor = m_Sensors[0];
    // Reads the area from the tree's current item by its id. The text is checked separately, since
    // the box could show one area and hold another.
    auto current = [&] {
        const QModelIndex index = page->areaBox()->treeView()->currentIndex();
        return index.data(AMMChangeAreaOfSensorDlg::AREA_ID_ROLE).toUInt();
    };
    auto choose = [&](unsigned int area) {
        QStandardItemModel* model = page->areaBox()->model();
        // The search goes down through all levels, because Office lies under Hall and is no
        // top-level row. It stops at the first hit, so a size of 1 means found and 0 means not
        // offered.
        const QModelIndexList found =
            model->match(model->index(0, 0), AMMChangeAreaOfSensorDlg::AREA_ID_ROLE, area, 1,
                         Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        page->areaBox()->selectIndex(found.front());
    };

    // Outside every area: the first area is offered, and OK with it moves the sensor there.
    m_pRig->Open(CMDID_CHANGE_AREA_OF_SENSOR, sensor);
    EXPECT_EQ(current(), m_Hall);
    EXPECT_EQ(page->areaBox()->currentText(), QStringLiteral("Hall"));
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(AreaOf(sensor), m_Hall);

    // A nested area is taken directly as the current item, text included.
    m_pRig->Open(CMDID_CHANGE_AREA_OF_SENSOR, sensor);
    EXPECT_EQ(current(), m_Hall);
    choose(m_Office);
    EXPECT_EQ(page->areaBox()->currentText(), QStringLiteral("Office"));
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(AreaOf(sensor), m_Office);
    m_pRig->Open(CMDID_CHANGE_AREA_OF_SENSOR, sensor);
    EXPECT_EQ(current(), m_Office);
    EXPECT_EQ(page->areaBox()->currentText(), QStringLiteral("Office"));

    // Its own area again: back to the group, nothing written.
    const QStringList links = m_pRig->Sql(QStringLiteral("SELECT * FROM T_AREA_TREE ORDER BY 1, 2;"));
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(m_pRig->Sql(QStringLiteral("SELECT * FROM T_AREA_TREE ORDER BY 1, 2;")), links);
    EXPECT_EQ(m_pRig->Sql(QStringLiteral("SELECT DISPTCH_PARENT_ID FROM T_AREA_TREE WHERE DISPTCH_CHILD_ID=%1;")
                              .arg(sensor)),
              QStringList{QString::number(m_Office)});

    // An area made meanwhile is offered when the page shows again.
    const unsigned int yard = m_pRig->AddArea("Yard");
    // Hiding and showing again, without a new Open, has to be enough for the page to read the
    // areas anew.
    page->hide();
    page->show();
    choose(yard);
    EXPECT_EQ(current(), yard);

    // Not a sensor: the error, then back to the group.
    const CBoxesSince boxes(m_pRig->Boxes());
    // A channel's id stands for a node that exists but is no sensor. The page closes after a while
    // and not within Open, hence the wait.
    m_pRig->Open(CMDID_CHANGE_AREA_OF_SENSOR, m_Channels[0]);
    EXPECT_EQ(boxes.texts(), QStringList{LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_SENSOR_NOT_EXIST")});
    EXPECT_TRUE(WaitLong([&] { return !page->isVisible(); }));
}

TEST_F(SensorPages, MembershipShowsDirectMembersAndStoresTheMoves)
{
    auto* page = Make<AMMAddRemoveAlarmInSpotDlg>(CMDID_ADD_REMOVE_ALARM_IN_SPOT, "CMDID_ADD_REMOVE_ALARM_IN_SPOT");
    auto* left = page->findChild<CheckBoxTreeWidget*>(QStringLiteral("leftTree"));
    auto* right = page->findChild<CheckBoxTreeWidget*>(QStringLiteral("rightTree"));
    ASSERT_TRUE(left && right);
    // This page's trees keep the node id under this role, while the sensor list page keeps it
    // under Qt::UserRole itself. ItemOf takes the role for that reason.
    const int idRole = Qt::UserRole + 2;

    m_pRig->Open(CMDID_ADD_REMOVE_ALARM_IN_SPOT, m_Hall);
    // The right tree has the area as its one top row with the members under it; the left one has a
    // row for each device with its free sensors under it.
    ASSERT_EQ(right->topLevelItemCount(), 1);
    EXPECT_EQ(right->topLevelItem(0)->childCount(), 0);
    ASSERT_EQ(left->topLevelItemCount(), 1);
    EXPECT_EQ(left->topLevelItem(0)->text(0), QStringLiteral("Rec"));
    ASSERT_EQ(left->topLevelItem(0)->childCount(), 2);

    // Both sensors in; the device row goes with its last free sensor.
    Check(left, ItemOf(left, m_Sensors[1], idRole));
    // The second sensor is checked before the first, yet the first must head the members below:
    // the rows do not follow the order of the clicks.
    Check(left, ItemOf(left, m_Sensors[0], idRole));
    page->findChild<QluPushButton*>(QStringLiteral("moveRightButton"))->click();
    EXPECT_EQ(left->topLevelItemCount(), 0);
    ASSERT_EQ(right->topLevelItem(0)->childCount(), 2);
    // On the right a sensor stands under the area, so it carries its full name with the device. On
    // the left the device is the parent row and the plain name is enough.
    EXPECT_EQ(right->topLevelItem(0)->child(0)->text(0), NodeName(m_Sensors[0], true));
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(AreaOf(m_Sensors[0]), m_Hall);
    EXPECT_EQ(AreaOf(m_Sensors[1]), m_Hall);

    // Sensors of a sub-area are on neither side of its parent's page.
    ASSERT_TRUE(Store([&](CConfigPack& p) { return TESSEL_ChangeAreaOfSensor(p, m_Sensors[1], m_Office); }));
    m_pRig->Open(CMDID_ADD_REMOVE_ALARM_IN_SPOT, m_Hall);
    ASSERT_EQ(right->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(ItemOf(right, m_Sensors[0], idRole)->parent(), right->topLevelItem(0));
    EXPECT_EQ(ItemOf(left, m_Sensors[1], idRole), nullptr);
    EXPECT_EQ(left->topLevelItemCount(), 0);

    // Out and in again before OK: no change, the page only goes back.
    Check(right, ItemOf(right, m_Sensors[0], idRole));
    page->findChild<QluPushButton*>(QStringLiteral("moveLeftButton"))->click();
    ASSERT_EQ(left->topLevelItemCount(), 1);
    EXPECT_EQ(ItemOf(left, m_Sensors[0], idRole)->text(0), NodeName(m_Sensors[0]));
    Check(left, ItemOf(left, m_Sensors[0], idRole));
    page->findChild<QluPushButton*>(QStringLiteral("moveRightButton"))->click();
    const QStringList links = m_pRig->Sql(QStringLiteral("SELECT * FROM T_AREA_TREE ORDER BY 1, 2;"));
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(m_pRig->Sql(QStringLiteral("SELECT * FROM T_AREA_TREE ORDER BY 1, 2;")), links);

    // Checking the area row moves all its members out.
    m_pRig->Open(CMDID_ADD_REMOVE_ALARM_IN_SPOT, m_Office);
    // Only the area row is checked here; the page itself has to carry the check down to the
    // members.
    Check(right, right->topLevelItem(0));
    page->findChild<QluPushButton*>(QStringLiteral("moveLeftButton"))->click();
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(AreaOf(m_Sensors[1]), 0u);
    // Hall is the parent of Office, but emptying Office leaves the members of Hall alone.
    EXPECT_EQ(AreaOf(m_Sensors[0]), m_Hall);
}

// Fixed: opened without an area (from the function pane), the title showed the bare
// placeholder for the area's name.
TEST_F(SensorPages, MembershipTitleNamesTheAreaOrNone)
{
    auto* page = Make<AMMAddRemoveAlarmInSpotDlg>(CMDID_ADD_REMOVE_ALARM_IN_SPOT, "CMDID_ADD_REMOVE_ALARM_IN_SPOT");
    auto* title = page->findChild<QLabel*>(QStringLiteral("mainTitle"));
    ASSERT_NE(title, nullptr);
    // Opening without an area a second time shows that the name from the visit before does not
    // stay in the title.
    for (unsigned int area : {0u, m_Hall, 0u}) {
        SCOPED_TRACE(area);
        m_pRig->Open(CMDID_ADD_REMOVE_ALARM_IN_SPOT, area);
        // simplified() folds line breaks and repeated blanks, so the check depends on the words
        // and not on how the title is laid out.
        EXPECT_EQ(title->text().simplified(), area ? QStringLiteral("Sensors of Area Hall")
                                                   : QStringLiteral("Add or Remove Sensors of an Area"));
    }
}

TEST_F(SensorPages, MembershipRefusesToSaveIntoAnAreaThatIsGone)
{
    auto* page = Make<AMMAddRemoveAlarmInSpotDlg>(CMDID_ADD_REMOVE_ALARM_IN_SPOT, "CMDID_ADD_REMOVE_ALARM_IN_SPOT");
    auto* left = page->findChild<CheckBoxTreeWidget*>(QStringLiteral("leftTree"));
    m_pRig->Open(CMDID_ADD_REMOVE_ALARM_IN_SPOT, m_Office);
    // The area is deleted behind the open page, which still holds its id. The page can thus be
    // filled in as usual, and the loss has to be noticed on saving.
    ASSERT_TRUE(Store([&](CConfigPack& p) { return TESSEL_DeleteArea(p, m_Office); }));
    Check(left, ItemOf(left, m_Sensors[0], Qt::UserRole + 2));
    page->findChild<QluPushButton*>(QStringLiteral("moveRightButton"))->click();
    const CBoxesSince boxes(m_pRig->Boxes());
    EXPECT_FALSE(Ok(page));
    EXPECT_EQ(boxes.texts(), QStringList{LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_AREA_NOT_EXIST")});
    // The refusal stores no part of the move: the sensor is still in no area.
    EXPECT_EQ(AreaOf(m_Sensors[0]), 0u);
}

TEST_F(SensorPages, RuleChangesKeepWhatIsUnchanged)
{
    struct Case
    {
        const char* name;
        bool storedSound;
        bool sound;
        // Stored channels come as a set and shown ones as a list, because the list's order decides
        // the order in which new rules are made.
        std::set<unsigned int> storedPreview;
        QList<unsigned int> preview;
        std::set<unsigned int> storedRecord;
        QList<unsigned int> record;
        // Each change reads: true to add or false to remove, the rule's kind (3 sound, 2 preview,
        // 1 record), and the target node, which is 0 for the sound.
        std::vector<Change> expected;
    };
    // In the preview case 4, 6 and 8 are stored and 9, 6, 2 are shown. 6 is in both and is left
    // alone; 9 and 2 are added in the list's order; then 4 and 8 are removed in ascending order.
    // In the first case 7, 5 against 5, 7 gives no change, so order alone never causes a write.
    const Case cases[] = {
        {"nothing changed", true, true, {5, 7}, {7, 5}, {9}, {9}, {}},
        {"a channel removed and added again", false, false, {5}, {5}, {}, {}, {}},
        {"sound off", true, false, {}, {}, {}, {}, {{false, 3, 0}}},
        {"sound on", false, true, {}, {}, {}, {}, {{true, 3, 0}}},
        {"preview: new ones in list order, gone ones ascending",
         false, false, {4, 6, 8}, {9, 6, 2}, {}, {}, {{true, 2, 9}, {true, 2, 2}, {false, 2, 4}, {false, 2, 8}}},
        {"record rules pass through a preview change", false, false, {1}, {}, {3, 4}, {4, 3}, {{false, 2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AMMSetAlarmInRelateActionDlg::RuleChanges(c.storedSound, c.sound, c.storedPreview, c.preview,
                                                            c.storedRecord, c.record),
                  c.expected);
    }
}

TEST_F(SensorPages, LinkagePageLoadsAndStoresTheSensorsRules)
{
    auto* page = Make<ScriptedLinkagePage>(CMDID_SET_ALARM_IN_RELATE_ACTION, "CMDID_SET_ALARM_IN_RELATE_ACTION");
    const unsigned int sensor = m_Sensors[0];
    const unsigned int ch1 = m_Channels[0];
    const unsigned int ch2 = m_Channels[1];
    ASSERT_TRUE(Store([&](CConfigPack& p) {
        // After the sensor come the alarm type, the rule's kind and its target. The type 2 is the
        // one Rules() finds again as ULMO_ALARM_SENSOR.
        return TESSEL_CreateAlarmTrigger(p, sensor, 2, 3, 0, 0) && TESSEL_CreateAlarmTrigger(p, sensor, 2, 2, ch2, 0) &&
               TESSEL_CreateAlarmTrigger(p, sensor, 2, 1, ch1, 0);
    }));
    auto* add = page->findChild<CustomButton*>(QStringLiteral("previewAddButton"));
    auto* remove = page->findChild<CustomButton*>(QStringLiteral("previewRemoveButton"));
    ASSERT_TRUE(add && remove);

    m_pRig->Open(CMDID_SET_ALARM_IN_RELATE_ACTION, sensor);
    EXPECT_TRUE(page->soundBox()->isChecked());
    EXPECT_EQ(Column(page->previewList(), 0), QStringList{NodeName(ch2, true)});
    EXPECT_EQ(Column(page->previewList(), 1), QStringList{QStringLiteral("Hall")});
    EXPECT_EQ(Column(page->recordList(), 0), QStringList{NodeName(ch1, true)});
    // The record rules are loaded into a list the page does not show, so that saving can compare
    // them and leave them as they are. isVisibleTo asks whether the list would appear when the
    // page does.
    EXPECT_FALSE(page->recordList()->isVisibleTo(page));
    EXPECT_FALSE(remove->isEnabled());

    // Remove the preview channel and add it back, sound off and on: nothing to store.
    emit page->previewList()->itemPressed(page->previewList()->topLevelItem(0), 0);
    page->previewList()->setCurrentItem(page->previewList()->topLevelItem(0));
    ASSERT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_EQ(page->previewList()->topLevelItemCount(), 0);
    page->next = {ch2};
    add->click();
    page->soundBox()->setChecked(false);
    page->soundBox()->setChecked(true);
    // The row count backs up the comparison by set below: a rule stored twice would vanish in the
    // set but raise the count.
    const QStringList rows = m_pRig->Sql(QStringLiteral("SELECT COUNT(*) FROM T_ALARM_TRIGGER;"));
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(m_pRig->Sql(QStringLiteral("SELECT COUNT(*) FROM T_ALARM_TRIGGER;")), rows);
    EXPECT_EQ(RuleSet(sensor), (std::set<std::string>{"3/0", "2/" + std::to_string(ch2), "1/" + std::to_string(ch1)}));

    // Sound off, the preview channel swapped: the record rule survives.
    m_pRig->Open(CMDID_SET_ALARM_IN_RELATE_ACTION, sensor);
    page->soundBox()->setChecked(false);
    page->previewList()->setCurrentItem(page->previewList()->topLevelItem(0));
    emit page->previewList()->itemPressed(page->previewList()->topLevelItem(0), 0);
    remove->click();
    page->next = {ch1};
    add->click();
    // The dialog is told of the channels in the preview list only. That list was just emptied, and
    // ch1 in the record list is not passed along, so the same channel may serve both kinds.
    EXPECT_EQ(page->offeredBeside, std::set<unsigned int>{});
    ASSERT_TRUE(Ok(page));
    // The sound rule and the preview of ch2 are gone, and ch1 now has both a preview and a record
    // rule.
    EXPECT_EQ(RuleSet(sensor), (std::set<std::string>{"2/" + std::to_string(ch1), "1/" + std::to_string(ch1)}));
    // The same result read from the database. A row comes back as its columns joined by a bar, and
    // sorting by kind puts record before preview.
    EXPECT_EQ(m_pRig->Sql(QStringLiteral("SELECT TRIGGER_TYPE, TRIGGER_INFO_1 FROM T_ALARM_TRIGGER WHERE NODE_ID=%1 "
                                         "ORDER BY 1;")
                              .arg(sensor)),
              (QStringList{QStringLiteral("1|%1").arg(ch1), QStringLiteral("2|%1").arg(ch1)}));
}

TEST_F(SensorPages, LinkageAddButtonStopsAtTheLimits)
{
    auto* page = Make<ScriptedLinkagePage>(CMDID_SET_ALARM_IN_RELATE_ACTION, "CMDID_SET_ALARM_IN_RELATE_ACTION");
    // Enough channels for sixteen: a second recorder with fourteen more.
    ASSERT_TRUE(Store([&](CConfigPack& p) {
        // The fixture's recorder has 2 channels and this one 14, which makes the 16 the record
        // list can hold. It is placed in no area, as the list of channels to pick does not need
        // one here.
        return TESSEL_CreateDev(p, 0, 0x102, "Big", "192.168.1.11", 6036, "admin", "123456", 2, 14, 0, 0,
                                ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, 0, 0) != 0;
    }));
    std::vector<unsigned int> channels;
    CPUIterator devices;
    while (devices.HasNext()) {
        CDevCHIterator it(devices.GetNext()->GetNodeID());
        while (it.HasNext())
            channels.push_back(it.GetNext()->GetNodeID());
    }
    // Both the record limit and the indices used below rest on this number.
    ASSERT_EQ(channels.size(), 16u);
    struct Case
    {
        const char* name;
        const char* addButton;
        QTreeWidget* list;
        int limit;
    };
    const Case cases[] = {
        {"preview", "previewAddButton", page->previewList(), 4},
        {"record", "recordAddButton", page->recordList(), 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is saved in this test, so opening the page again for the second case brings back
        // a sensor without rules and two empty lists.
        m_pRig->Open(CMDID_SET_ALARM_IN_RELATE_ACTION, m_Sensors[1]);
        auto* add = page->findChild<CustomButton*>(QLatin1String(c.addButton));
        ASSERT_TRUE(add->isEnabled());
        // Two channels leave room in either list, so the button has to stay on. The next click
        // hands out the other 14: the preview list takes 2 of them to reach 4, and the record list
        // takes all 14 to reach 16.
        page->next = {channels[0], channels[1]};
        add->click();
        EXPECT_TRUE(add->isEnabled());
        // More than fit: the list stops at its limit, lowest ids first, and the button is off.
        page->next = std::set<unsigned int>(channels.begin() + 2, channels.end());
        add->click();
        EXPECT_EQ(c.list->topLevelItemCount(), c.limit);
        EXPECT_FALSE(add->isEnabled());
    }
}

// Adds the sensor list page to the fixture. The first sensor lies in Office and has a preview rule
// for the first channel; the second sensor lies in no area and has no rules. The page is opened on
// the first sensor, so each test starts with its row selected and its linkage shown.
class SensorListPage : public SensorPages
{
protected:
    void SetUp() override
    {
        SensorPages::SetUp();
        ASSERT_TRUE(Store([&](CConfigPack& p) {
            return TESSEL_ChangeAreaOfSensor(p, m_Sensors[0], m_Office) &&
                   TESSEL_CreateAlarmTrigger(p, m_Sensors[0], 2, 2, m_Channels[0], 0);
        }));
        // Made after the data is stored, so it first shows what it loads itself. Changes stored
        // later have to reach it by notice, and that is what the tests about following check.
        m_pList = Make<AMMAlarmInConfigDlg>(CMDID_CHANGE_ALARM_IN_CONFIG, "CMDID_CHANGE_ALARM_IN_CONFIG");
        QApplication::processEvents();
        m_pRig->Open(CMDID_CHANGE_ALARM_IN_CONFIG, m_Sensors[0]);
    }

    // Looks the row up afresh at each call. Tests must not keep the pointer across a Store, since
    // a move or deletion may remove the row.
    QTreeWidgetItem* Row(unsigned int node) const { return m_pList->FindTreeItem(node); }
    // The preview list stands for the whole linkage part. Asking relative to the page keeps the
    // answer independent of whether the page itself is on screen.
    bool LinkageShown() const { return m_pList->liveList()->isVisibleTo(m_pList); }

    AMMAlarmInConfigDlg* m_pList = nullptr;
};

TEST_F(SensorListPage, ShowsAreasWithTheirSensorsAndTheSelectedSensorsLinkage)
{
    ASSERT_NE(Row(m_Hall), nullptr);
    ASSERT_NE(Row(m_Office), nullptr);
    EXPECT_EQ(Row(m_Office)->parent(), Row(m_Hall));
    ASSERT_NE(Row(m_Sensors[0]), nullptr);
    EXPECT_EQ(Row(m_Sensors[0])->parent(), Row(m_Office));
    EXPECT_EQ(Row(m_Sensors[0])->text(0), NodeName(m_Sensors[0], true));
    // The tree holds the sensors placed in areas only.
    EXPECT_EQ(Row(m_Sensors[1]), nullptr);

    EXPECT_EQ(m_pList->sensorTree()->currentItem(), Row(m_Sensors[0]));
    EXPECT_TRUE(LinkageShown());
    // The record list stays hidden even while the rest of the linkage is shown.
    EXPECT_FALSE(m_pList->recordList()->isVisibleTo(m_pList));
    EXPECT_EQ(Column(m_pList->liveList(), 0), QStringList{NodeName(m_Channels[0], true)});
    // The recorder was created in Hall, so its channels lie there, although the selected sensor is
    // in Office.
    EXPECT_EQ(Column(m_pList->liveList(), 1), QStringList{QStringLiteral("Hall")});
    EXPECT_TRUE(m_pList->findChild<CustomButton*>(QStringLiteral("renameButton"))->isEnabled());
    // Adding and removing members works on an area, so with a sensor selected this button is off
    // and the three sensor buttons take its place.
    EXPECT_FALSE(m_pList->findChild<CustomButton*>(QStringLiteral("addRemoveButton"))->isEnabled());

    // An area: only add/remove, linkage hidden.
    m_pRig->Open(CMDID_CHANGE_ALARM_IN_CONFIG, m_Hall);
    EXPECT_FALSE(LinkageShown());
    EXPECT_TRUE(m_pList->findChild<CustomButton*>(QStringLiteral("addRemoveButton"))->isEnabled());
    for (const char* name : {"renameButton", "relateButton", "changeAreaButton"})
        EXPECT_FALSE(m_pList->findChild<CustomButton*>(QLatin1String(name))->isEnabled()) << name;
    // An id without a row leaves the selection.
    m_pRig->Open(CMDID_CHANGE_ALARM_IN_CONFIG, 123456);
    EXPECT_EQ(m_pList->sensorTree()->currentItem(), Row(m_Hall));
}

TEST_F(SensorListPage, FollowsRuleChangesOfTheShownSensorOnly)
{
    // The second sensor gets the same kinds of rule the page shows for the first one. A page that
    // took every rule change as its own would check the sound box and add a row.
    ASSERT_TRUE(Store([&](CConfigPack& p) {
        return TESSEL_CreateAlarmTrigger(p, m_Sensors[1], 2, 3, 0, 0) &&
               TESSEL_CreateAlarmTrigger(p, m_Sensors[1], 2, 2, m_Channels[1], 0);
    }));
    EXPECT_FALSE(m_pList->soundBox()->isChecked());
    EXPECT_EQ(m_pList->liveList()->topLevelItemCount(), 1);
    ASSERT_TRUE(Store([&](CConfigPack& p) {
        return TESSEL_CreateAlarmTrigger(p, m_Sensors[0], 2, 3, 0, 0) &&
               TESSEL_CreateAlarmTrigger(p, m_Sensors[0], 2, 2, m_Channels[1], 0);
    }));
    EXPECT_TRUE(m_pList->soundBox()->isChecked());
    // One row comes from the fixture's rule for the first channel and one from the rule just
    // stored.
    EXPECT_EQ(m_pList->liveList()->topLevelItemCount(), 2);
    unsigned int rule = 0;
    {
        // Narrowed to the sound rule, since deletion needs the rule's own id and the sensor has
        // two preview rules as well.
        CAlarmTriggerIterator it(m_Sensors[0], ULMO_ALARM_SENSOR, ZORM_DEFINE::ALARM_TRIGGER_AUDIO, 0, 0);
        ASSERT_TRUE(it.HasNext());
        rule = it.GetNext()->GetAlarmGroupID();
    }
    ASSERT_TRUE(Store([&](CConfigPack& p) { return TESSEL_DelAlarmTrigger(p, rule); }));
    EXPECT_FALSE(m_pList->soundBox()->isChecked());
}

TEST_F(SensorListPage, FollowsRenamesMovesAndDeletions)
{
    // A device rename reaches its placed sensor's row and its channels' linkage rows; the
    // sensor outside every area gets no row from it.
    ASSERT_TRUE(Store([&](CConfigPack& p) { return TESSEL_ModifyDevName(p, m_Recorder, "Gate"); }));
    // Only the device was renamed, but the sensor's full name begins with the device's name, so
    // its row has to be written anew. The channel rows and the label above the list depend on it
    // in the same way.
    EXPECT_EQ(Row(m_Sensors[0])->text(0), NodeName(m_Sensors[0], true));
    EXPECT_TRUE(Row(m_Sensors[0])->text(0).startsWith(QStringLiteral("Gate")));
    EXPECT_EQ(Row(m_Sensors[1]), nullptr);
    EXPECT_EQ(Column(m_pList->liveList(), 0), QStringList{NodeName(m_Channels[0], true)});
    EXPECT_TRUE(m_pList->liveLabel()->text().contains(NodeName(m_Sensors[0], true)));

    // An area rename: its row and the area column of the channels in it.
    ASSERT_TRUE(Store([&](CConfigPack& p) { return TESSEL_ModifyAreaName(p, m_Hall, "Lobby"); }));
    EXPECT_EQ(Row(m_Hall)->text(0), QStringLiteral("Lobby"));
    EXPECT_EQ(Column(m_pList->liveList(), 1), QStringList{QStringLiteral("Lobby")});

    // A sensor placed in an area, renamed, moved.
    ASSERT_TRUE(Store([&](CConfigPack& p) { return TESSEL_ChangeAreaOfSensor(p, m_Sensors[1], m_Hall); }));
    ASSERT_NE(Row(m_Sensors[1]), nullptr);
    EXPECT_EQ(Row(m_Sensors[1])->parent(), Row(m_Hall));
    ASSERT_TRUE(Store([&](CConfigPack& p) { return TESSEL_ModifySensorName(p, m_Sensors[1], "Window"); }));
    EXPECT_EQ(Row(m_Sensors[1])->text(0), NodeName(m_Sensors[1], true));
    EXPECT_TRUE(Row(m_Sensors[1])->text(0).endsWith(QStringLiteral("Window")));
    ASSERT_TRUE(Store([&](CConfigPack& p) { return TESSEL_ChangeAreaOfSensor(p, m_Sensors[1], m_Office); }));
    ASSERT_NE(Row(m_Sensors[1]), nullptr);
    EXPECT_EQ(Row(m_Sensors[1])->parent(), Row(m_Office));
    // Row() gives one match at most and would not show a second. Counting all rows with the id
    // proves that the move took the old row away.
    int rows = 0;
    for (QTreeWidgetItemIterator it(m_pList->sensorTree()); *it; ++it)
        rows += (*it)->data(0, Qt::UserRole).toUInt() == m_Sensors[1] ? 1 : 0;
    EXPECT_EQ(rows, 1);

    // Into an area that has no row (made before the page): the row goes.
    const unsigned int hidden = m_pRig->AddArea("Hidden", m_Hall);
    QApplication::processEvents();
    ASSERT_NE(Row(hidden), nullptr);
    // Deleting the item takes it out of the tree while the area itself stays stored. This makes
    // the state of an area the page has no row for.
    delete Row(hidden);
    ASSERT_TRUE(Store([&](CConfigPack& p) { return TESSEL_ChangeAreaOfSensor(p, m_Sensors[1], hidden); }));
    EXPECT_EQ(Row(m_Sensors[1]), nullptr);

    // The selected sensor leaves the tree: its linkage is hidden with its row.
    ASSERT_TRUE(LinkageShown());
    // The sensor leaves its area first and the device is deleted afterwards; both checks below
    // come after the two steps.
    ASSERT_TRUE(Store([&](CConfigPack& p) { return TESSEL_ChangeAreaOfSensor(p, m_Sensors[0], 0); }));
    ASSERT_TRUE(Store([&](CConfigPack& p) { return TESSEL_DelDev(p, m_Recorder); }));
    EXPECT_FALSE(LinkageShown());
    EXPECT_EQ(Row(m_Sensors[0]), nullptr);
    // An area goes with the rows under it.
    ASSERT_TRUE(Store([&](CConfigPack& p) { return TESSEL_DeleteArea(p, hidden) && TESSEL_DeleteArea(p, m_Office); }));
    EXPECT_EQ(Row(m_Office), nullptr);
}

TEST_F(SensorListPage, ButtonsOpenTheSensorPagesForTheSelectedNode)
{
    struct Case
    {
        const char* button;
        unsigned int cmd;
        const char* name;
        bool area;
    };
    const Case cases[] = {
        {"addRemoveButton", CMDID_ADD_REMOVE_ALARM_IN_SPOT, "CMDID_ADD_REMOVE_ALARM_IN_SPOT", true},
        {"renameButton", CMDID_CHANGE_ALARM_IN_SPOT_NAME, "CMDID_CHANGE_ALARM_IN_SPOT_NAME", false},
        {"relateButton", CMDID_SET_ALARM_IN_RELATE_ACTION, "CMDID_SET_ALARM_IN_RELATE_ACTION", false},
        {"changeAreaButton", CMDID_CHANGE_AREA_OF_SENSOR, "CMDID_CHANGE_AREA_OF_SENSOR", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // No page is given for the command, so the click opens nothing and the rig only records
        // what was asked for.
        m_pRig->Register(c.cmd, c.name, nullptr);
        // The selection decides which buttons are on: the add/remove button needs an area and the
        // others need a sensor.
        const unsigned int node = c.area ? m_Office : m_Sensors[0];
        m_pRig->Open(CMDID_CHANGE_ALARM_IN_CONFIG, node);
        m_pList->findChild<CustomButton*>(QLatin1String(c.button))->click();
        ASSERT_FALSE(m_pRig->Executed().empty());
        // Only the newest entry is compared, as entries from earlier cases may stand before it.
        // Command and node are checked as a pair, so that the right page for the wrong node fails
        // too.
        EXPECT_EQ(m_pRig->Executed().back(), c.cmd);
        EXPECT_EQ(m_pRig->ExecutedNodes().back(), node);
    }
}

// A look at the pages as the operator sees them: styled, with rows (screenshots under
// QV_SHOT_DIR when it is set).
TEST_F(SensorListPage, PagesShowTheirRowsStyled)
{
    // Stored while the list page already exists, so the checked sound box below shows that the
    // rule reached it.
    ASSERT_TRUE(Store([&](CConfigPack& p) { return TESSEL_CreateAlarmTrigger(p, m_Sensors[0], 2, 3, 0, 0); }));
    m_pList->resize(1280, 800);
    m_pList->show();
    m_pRig->Open(CMDID_CHANGE_ALARM_IN_CONFIG, m_Sensors[0]);
    QApplication::processEvents();
    EXPECT_TRUE(m_pList->soundBox()->isChecked());
    EXPECT_GT(Shot(m_pList, "sensor_list"), 20);

    auto* linkage = Make<ScriptedLinkagePage>(CMDID_SET_ALARM_IN_RELATE_ACTION, "CMDID_SET_ALARM_IN_RELATE_ACTION");
    linkage->resize(1024, 700);
    m_pRig->Open(CMDID_SET_ALARM_IN_RELATE_ACTION, m_Sensors[0]);
    QApplication::processEvents();
    // The linkage page is made only now and reads the stored rules on opening: one preview row
    // from the fixture's rule.
    EXPECT_EQ(linkage->previewList()->topLevelItemCount(), 1);
    EXPECT_GT(Shot(linkage, "sensor_linkage"), 20);

    auto* area = Make<AMMChangeAreaOfSensorDlg>(CMDID_CHANGE_AREA_OF_SENSOR, "CMDID_CHANGE_AREA_OF_SENSOR");
    m_pRig->Open(CMDID_CHANGE_AREA_OF_SENSOR, m_Sensors[0]);
    QApplication::processEvents();
    EXPECT_GT(Shot(area, "sensor_area"), 20);
}

} // namespace
