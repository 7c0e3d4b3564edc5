// The channel pick boxes: which nodes the area tree offers, the limits of the sensor alarm's
// live and record lists, and the record and big-screen lists of a channel's alarm linkage.
#include "DeviceTestSupport.h"

#include "../widgets/WidgetTestSupport.h"

#include "Tessel.h"
#include "device/AMMAddRelateMonitorSpotBox.h"
#include "device/MonitorspotRecordResBox.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluPushButton.h"

#include <QTest>
#include <QTreeWidgetItemIterator>

using namespace device_test;

namespace {

class PickBoxesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        // Hall > Office; twenty channels of the recorder in Hall, the camera's in Office, and
        // the recorder's last channel in no area.
        m_Hall = m_Tree.AddArea("Hall");
        m_Office = m_Tree.AddArea("Office", m_Hall);
        DeviceSpec recorder;
        recorder.name = "Rec";
        recorder.channels = 21;
        m_Recorder = m_Tree.AddDevice(recorder, m_Hall);
        DeviceSpec camera;
        camera.name = "Cam";
        camera.type = kObelIPC;
        camera.channels = 1;
        camera.address = "192.168.1.11";
        m_Camera = m_Tree.AddDevice(camera, m_Office);
        // Index 20 is the twenty-first channel; area 0 takes it out of Hall, so it must not show
        // up in the trees.
        ASSERT_TRUE(m_Tree.Change([this](CConfigPack& p) {
            return TESSEL_ChangeAreaOfChannel(p, m_Recorder.channels[20], 0);
        }));
    }

    // Zero-based: Channels(15, 2) are the ids of Rec_CH16 and Rec_CH17. There is no range check,
    // so from + count must stay within 21; a count of 0 gives an empty set.
    std::set<unsigned int> Channels(int from, int count) const
    {
        std::set<unsigned int> ids;
        for (int i = from; i < from + count; ++i)
            ids.insert(m_Recorder.channels[i]);
        return ids;
    }

    CNodeTree m_Tree;
    unsigned int m_Hall = 0;
    unsigned int m_Office = 0;
    Device m_Recorder;
    Device m_Camera;
};

// The texts of every item in tree order, children indented by "  ".
QStringList Texts(QTreeWidget* tree)
{
    QStringList texts;
    // The iterator goes depth first, a parent before its children, so the indentation is enough to
    // show the nesting.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QString indent;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            indent += "  ";
        texts << indent + (*it)->text(0);
    }
    return texts;
}

// Ticks an item as a click on its box does.
void Click(QTreeWidget* tree, QTreeWidgetItem* item, Qt::CheckState state)
{
    // The state is set before the signal, so that a slot on itemClicked finds the new state.
    // setCheckState alone sends itemChanged but no itemClicked.
    item->setCheckState(0, state);
    emit tree->itemClicked(item, 0);
}

} // namespace

TEST_F(PickBoxesTest, ThePickBoxOffersAreasAndChannelsNotYetLinked)
{
    // Links Rec_CH1 to Rec_CH19. Of the recorder that leaves Rec_CH20, as the twenty-first channel
    // lies in no area and is not offered.
    std::set<unsigned int> linked = Channels(0, 19);
    DEVICE::AMMAddRelateMonitorSpotBox box(1, linked, nullptr);
    EXPECT_EQ(Text("IDCS_ADD_ASSOCIATE_RECORD_MP"), box.title());
    auto* tree = box.findChild<CheckBoxTreeWidget*>("channelTree");
    EXPECT_EQ(QStringList({"Hall", "  Office", "    Cam_CH1", "  Rec_CH20"}), Texts(tree));
    for (unsigned int id : linked)
        EXPECT_EQ(nullptr, box.GetTreeItemByItemData(id));
    EXPECT_EQ(Qt::Unchecked, box.GetTreeItemByItemData(m_Camera.channels[0])->checkState(0));

    std::set<unsigned int> none;
    DEVICE::AMMAddRelateMonitorSpotBox live(0, none, nullptr);
    EXPECT_EQ(Text("IDCS_ADD_ASSOCIATE_LIVE_MP"), live.title());
    EXPECT_TRUE(LabelTexts(&live).contains(Text("IDCS_SELECT_ALARM_ASSOCIATE_LIVE_MP")));
}

TEST_F(PickBoxesTest, LinkedAndPickedTogetherStayWithinTheLimitOfTheList)
{
    // The limit is 4 for mode 0 and 16 for mode 1, and it counts both groups: 3 + 1 = 4 is
    // accepted, 3 + 2 = 5 is refused. A full list with nothing picked still closes with OK.
    const struct
    {
        const char* name;
        int mode;
        int linked;
        int picked;
        bool accepted;
    } cases[] = {
        {"live: 3 linked, 1 more", 0, 3, 1, true},
        {"live: 3 linked, 2 more", 0, 3, 2, false},
        {"live: none linked, 4", 0, 0, 4, true},
        {"record: 16 linked, none picked", 1, 16, 0, true},
        {"record: 15 linked, 1 more", 1, 15, 1, true},
        {"record: 15 linked, 2 more", 1, 15, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<unsigned int> linked = Channels(0, c.linked);
        DEVICE::AMMAddRelateMonitorSpotBox box(c.mode, linked, nullptr);
        box.show();
        // The picks begin right behind the linked channels, because those have no item in the tree
        // and the lookup would return null.
        const std::set<unsigned int> picked = Channels(c.linked, c.picked);
        // No itemClicked is sent here, so in this box the check states alone carry the picks.
        for (unsigned int id : picked)
            box.GetTreeItemByItemData(id)->setCheckState(0, Qt::Checked);
        // Has to exist before the click: a modal box runs inside it, and mouseClick does not
        // return until that box is closed.
        CModalWatch error;
        if (!c.accepted)
            error.Expect();
        QTest::mouseClick(box.findChild<QluPushButton*>("okButton"), Qt::LeftButton);
        EXPECT_EQ(c.accepted, !box.isVisible());
        std::set<unsigned int> result;
        // After acceptance the result holds the new picks without those already linked; after a
        // refusal it is the linked set again. For 16 linked and none picked it is empty.
        box.GetAddMonitorSpot(result);
        if (c.accepted) {
            EXPECT_EQ(picked, result);
        } else {
            EXPECT_EQ(1, error.boxes);
            const QString text = c.mode == 1 ? Text("IDCS_SENSOR_MAX_TRIGGER_MP_RECORD_D").arg(16)
                                             : Text("IDCS_SENSOR_MAX_TRIGGER_MP_D").arg(4);
            EXPECT_TRUE(error.texts.contains(text)) << error.texts.join("|").toStdString();
            EXPECT_EQ(linked, result);
        }
    }
}

TEST_F(PickBoxesTest, CheckedAreasAndVanishedChannelsAreNotPicked)
{
    std::set<unsigned int> linked;
    DEVICE::AMMAddRelateMonitorSpotBox box(1, linked, nullptr);
    box.show();
    // The area's box ticks its channel, which counts; the area itself does not.
    box.GetTreeItemByItemData(m_Office)->setCheckState(0, Qt::Checked);
    box.GetTreeItemByItemData(m_Recorder.channels[3])->setCheckState(0, Qt::Checked);
    // The camera is deleted while its channel is ticked in the open box, so that id must be
    // dropped by the time the result is read.
    ASSERT_TRUE(m_Tree.Change([this](CConfigPack& p) { return TESSEL_DelDev(p, m_Camera.id); }));
    QTest::mouseClick(box.findChild<QluPushButton*>("okButton"), Qt::LeftButton);
    std::set<unsigned int> result;
    box.GetAddMonitorSpot(result);
    EXPECT_EQ(std::set<unsigned int>({m_Recorder.channels[3]}), result);
}

TEST_F(PickBoxesTest, TheRecordListChangesOnlyForTheClickedItem)
{
    DEVICE::MonitorspotRecordResBox box(1, nullptr);
    QList<unsigned int> ids = {m_Recorder.channels[0], m_Camera.channels[0]};
    box.SetRecordChIDList(ids);
    auto* tree = box.findChild<CheckBoxTreeWidget*>("channelTree");
    // Top-level nodes show their own names, deeper ones their full names.
    const QStringList texts = Texts(tree);
    // value() returns an empty string past the end, so a tree that is too short fails the
    // comparison instead of stopping the program.
    EXPECT_EQ("Hall", texts.value(0));
    EXPECT_EQ("  Office", texts.value(1));
    EXPECT_EQ("    Cam_CH1", texts.value(2));
    EXPECT_EQ("  Rec_CH1", texts.value(3));
    EXPECT_EQ(Qt::Checked, box.GetTreeItemByItemData(m_Recorder.channels[0])->checkState(0));
    EXPECT_EQ(Qt::Checked, box.GetTreeItemByItemData(m_Camera.channels[0])->checkState(0));
    EXPECT_EQ(Qt::Unchecked, box.GetTreeItemByItemData(m_Recorder.channels[1])->checkState(0));

    QTreeWidgetItem* first = box.GetTreeItemByItemData(m_Recorder.channels[0]);
    // The list starts as Rec_CH1, Cam_CH1. Unticking removes Rec_CH1 and ticking it again appends
    // it, giving Cam_CH1, Rec_CH1; the next click adds Rec_CH6 at the end.
    Click(tree, first, Qt::Unchecked);
    Click(tree, first, Qt::Checked);
    Click(tree, box.GetTreeItemByItemData(m_Recorder.channels[5]), Qt::Checked);
    // An area's box ticks its channels but adds only what was clicked: nothing for an area.
    Click(tree, box.GetTreeItemByItemData(m_Office), Qt::Checked);
    QList<unsigned int> result;
    box.GetRecordChIDList(result);
    EXPECT_EQ(QList<unsigned int>({m_Camera.channels[0], m_Recorder.channels[0], m_Recorder.channels[5]}),
              result);
}

TEST_F(PickBoxesTest, TheRecordListHoldsAtMostSixteenChannels)
{
    for (int count : {16, 17}) {
        SCOPED_TRACE(count);
        DEVICE::MonitorspotRecordResBox box(1, nullptr);
        QList<unsigned int> ids;
        for (int i = 0; i < count; ++i)
            ids << m_Recorder.channels[i];
        // Seventeen ids are taken over here without a warning; the limit comes into force at the
        // OK click, which then leaves the box open.
        box.SetRecordChIDList(ids);
        box.show();
        CModalWatch warning;
        if (count > 16)
            warning.Expect();
        QTest::mouseClick(box.findChild<QluPushButton*>("okButton"), Qt::LeftButton);
        EXPECT_EQ(count <= 16, !box.isVisible());
        if (count > 16) {
            EXPECT_TRUE(warning.texts.contains(Text("IDCS_PROMPT_MAX_TRIGGER_RECORD_MP")));
        }
    }
}

TEST_F(PickBoxesTest, TheBigScreenChannelIsTheLastChannelClicked)
{
    DEVICE::MonitorspotRecordResBox box(2, nullptr);
    auto* tree = box.findChild<CheckBoxTreeWidget*>("channelTree");
    QList<unsigned int> ids = {m_Recorder.channels[2]};
    box.SetRecordChIDList(ids);
    // The stored channel is shown as the current item, since there is no box to tick in this mode.
    EXPECT_EQ(box.GetTreeItemByItemData(m_Recorder.channels[2]), tree->currentItem());
    // No check boxes in big-screen mode.
    EXPECT_FALSE(tree->currentItem()->data(0, Qt::CheckStateRole).isValid());

    // The signal is sent directly, because Click would first give the item a check state, which
    // this mode does not have.
    emit tree->itemClicked(box.GetTreeItemByItemData(m_Camera.channels[0]), 0);
    QList<unsigned int> result;
    box.GetRecordChIDList(result);
    EXPECT_EQ(QList<unsigned int>({m_Camera.channels[0]}), result);
    emit tree->itemClicked(box.GetTreeItemByItemData(m_Office), 0);
    box.GetRecordChIDList(result);
    // An area clears the choice: the list then holds a single 0 rather than nothing, and replaces
    // the camera's id left in result by the call before.
    EXPECT_EQ(QList<unsigned int>({0u}), result);
}
