// The live page's channel panel following the node tree: the first fill, areas and channels
// added, renamed, moved and deleted, connection states, what may be dragged, and the channel
// group and scheme panels following the dwell settings.
#include "LiveViewTestSupport.h"

#include "CLivePreviewFuncPageMain.h"
#include "CLivePreviewOPCtrl.h"
#include "LiveChannelTreeWidget.h"
#include "Vyre_LiveChannelGroupUI.h"
#include "Vyre_LiveChannelUI.h"
#include "Vyre_LiveSchemeUI.h"
#include "widgets/VistaTreeWidget.h"
#include "WidgetTestSupport.h"

#include "CCfgItem_DWellSolution.h"
#include "CConfigPack.h"
#include "ConfigPackItemID.h"
#include "Garnet.h"
#include "NodeConfigStruct.h"

#include <QTreeWidgetItem>

#include <cstring>
#include <thread>

#include <gtest/gtest.h>

using namespace live_test;

namespace {

// Checks that the live page's panels follow a node tree and dwell settings which the tests change
// underneath them. SetUp builds a recorder, areas, channel placements and dwell entries and then
// opens the view on them. Node changes reach the channel tree later, in queued batches, so the
// tests poll with Until before they read it, while the group and scheme panels are read straight
// after a change. To show that a batch has been applied, a test adds another area after the change
// and waits for that to appear.
const unsigned int kRecorder = 1000; // channels 1001..1003

class ChannelTreeTest : public CLiveViewFixture
{
protected:
    void SetUp() override
    {
        CLiveViewFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked for here
        // before going on without a view.
        if (IsSkipped())
            return;
        m_recorder.nodeID = kRecorder;
        m_recorder.channels = 3;
        ASSERT_TRUE(StartRecorders({m_recorder}));
        // Each pair is an area and its parent, 0 being the top level: 600 lies in 500, while 500
        // and 700 stand at the top.
        AddAreas({{500, 0}, {600, 500}, {700, 0}});
        PlaceChannels({{1001, 500}, {1002, 500}, {1003, 600}});
        // The second argument tells the kinds apart: 2 makes a group, whose members are channels,
        // and 1 a scheme, whose members are groups. Scheme 60 names group 77 on purpose, though it
        // is never added.
        AddDwellEntry(50, 2, "pair", 5, {1001, 1002});
        AddDwellEntry(51, 2, "again", 5, {1001});
        AddDwellEntry(60, 1, "scheme", 5, {50, 77});
        ASSERT_TRUE(OpenView());
        // Fetched after OpenView, with the tree's content already in place, so what the tests meet
        // first is the initial fill.
        m_panel = Page()->ChannelPanel();
        Pump(20);
    }
    QTreeWidgetItem* Item(unsigned int id) { return m_panel->GetTreeItemByItemData(id); }
    // Gives 0 for a top-level item and also for a missing one, so a 0 alone does not prove that
    // the item exists.
    unsigned int ParentOf(unsigned int id)
    {
        QTreeWidgetItem* item = Item(id);
        return item && item->parent() ? item->parent()->data(0, Qt::UserRole).toUInt() : 0;
    }
    // Waits until the queued batch reached the tree.
    bool Until(const std::function<bool()>& done) { return WaitForUI(done); }

    Recorder m_recorder;
    Vyre_LiveChannelUI* m_panel = nullptr;
};

} // namespace

TEST_F(ChannelTreeTest, FirstFillShowsAreasAndTheirChannels)
{
    ASSERT_TRUE(Until([&] { return Item(1003) != nullptr; }));
    EXPECT_EQ(500u, ParentOf(1001));
    EXPECT_EQ(500u, ParentOf(1002));
    EXPECT_EQ(600u, ParentOf(1003));
    EXPECT_EQ(500u, ParentOf(600));
    EXPECT_EQ(0u, ParentOf(700));
    EXPECT_EQ(nullptr, Item(kRecorder)); // devices are not shown
    EXPECT_EQ(QStringLiteral("recorder 1000_camera 1"), Item(1001)->text(0));
    EXPECT_TRUE(Item(1001)->flags() & Qt::ItemIsDragEnabled);
    EXPECT_EQ(1001u, Item(1001)->data(0, Qt::UserRole).toUInt());
}

TEST_F(ChannelTreeTest, LooksFollowTheConnectionState)
{
    ASSERT_TRUE(Until([&] { return Item(1003) != nullptr; }));
    EXPECT_TRUE(itemShowsPicture(Item(500), ":/skin/home.png"));
    EXPECT_EQ(QColor(192, 193, 194), Item(500)->foreground(0).color());
    const QColor light(192, 193, 194);
    const QColor grey(Qt::gray);
    // Remembered to show at the end that the notices for 1002 left its neighbour alone.
    const QColor other = Item(1003)->foreground(0).color();
    struct Case {
        signed char state;
        const char* picture;
        QColor colour;
    };
    // Any state but 0 is connected; the notices come from the transport's threads.
    for (const Case& c : {Case{1, ":/skin/camera.png", light},
                          Case{0, ":/skin/camera_disconnect.png", grey},
                          Case{2, ":/skin/camera.png", light}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // The thread has finished when join returns, but the tree changes later on the UI thread,
        // hence the wait that follows. State 2 comes after 0, so the row has to turn back from
        // grey to pass.
        std::thread([&] { m_panel->UpdateState(0, 0x81, 1002, c.state); }).join();
        ASSERT_TRUE(Until([&] { return itemShowsPicture(Item(1002), c.picture); }));
        EXPECT_EQ(c.colour, Item(1002)->foreground(0).color());
    }
    EXPECT_EQ(other, Item(1003)->foreground(0).color()) << "another channel changed";
}

TEST_F(ChannelTreeTest, TreeFollowsAddRenameMoveAndDelete)
{
    ASSERT_TRUE(Until([&] { return Item(1003) != nullptr; }));
    AddAreas({{800, 700}});
    ASSERT_TRUE(Until([&] { return Item(800) != nullptr; }));
    EXPECT_EQ(700u, ParentOf(800));

    RenameArea(700, "yard");
    ASSERT_TRUE(Until([&] { return Item(700)->text(0) == QStringLiteral("yard"); }));

    // The last argument picks the operation: 4 changes where a channel is placed, and 3, used
    // further down, deletes the placement.
    PlaceChannels({{1002, 800}}, 4);
    ASSERT_TRUE(Until([&] { return ParentOf(1002) == 800; }));
    // Area 500 held area 600 and channels 1001 and 1002. With 1002 moved away two children remain,
    // and without the area that is one.
    EXPECT_EQ(1, Item(500)->childCount() - (Item(600) ? 1 : 0));

    // Deleting a channel closes its cells in the view and takes it out of every group.
    ASSERT_TRUE(Ctrl()->OpenCHStream(1001, ZORM_DEFINE::ULMO_STREAM_MAIN, 0));
    ASSERT_TRUE(Ctrl()->OpenCHStream(1001, ZORM_DEFINE::ULMO_STREAM_MAIN, 2));
    PlaceChannels({{1001, 500}}, 3);
    ASSERT_TRUE(Until([&] { return Item(1001) == nullptr; }));
    EXPECT_EQ(0, Ctrl()->GetAttachedCount());
    CCfgItem_DWellSolution::CDWellCHGroupIter pair(50);
    ASSERT_TRUE(pair.HasNext());
    // Group 50 loses 1001 and keeps 1002. Group 51 had no other member and stays as an empty
    // group.
    EXPECT_EQ(std::list<tuint32>{1002}, pair.GetNext().m_ItemList);
    CCfgItem_DWellSolution::CDWellCHGroupIter again(51);
    ASSERT_TRUE(again.HasNext());
    EXPECT_TRUE(again.GetNext().m_ItemList.empty());
}

// The channel node deleted alone, without its area link first, leaves the panel too.
TEST_F(ChannelTreeTest, AChannelNodeDeletedAloneLeavesThePanel)
{
    ASSERT_TRUE(Until([&] { return Item(1003) != nullptr; }));
    CONFIGPACK_STRUCT::_ncfg_device_ch_info channel;
    // Zeroed first, so the fields not set below are 0 in the pack instead of chance values.
    std::memset(&channel, 0, sizeof(channel));
    channel.devID = kRecorder;
    // Channel numbers count from 0, so number 2 is the recorder's third channel, node 1003.
    channel.channelNum = 2;
    channel.nodeID = 1003;
    CConfigPack pack;
    pack.AddListItemInfo(std::list<CONFIGPACK_STRUCT::_ncfg_device_ch_info>{channel},
                         CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_CH_INFO,
                         CONFIGPACK_STRUCT::OPERATOR_DELETE, 0);
    GARNET_UpdateNodeInfo(&pack);
    AddAreas({{900, 0}}); // a later change: the batch before it has been applied
    ASSERT_TRUE(Until([&] { return Item(900) != nullptr; }));
    EXPECT_EQ(nullptr, Item(1003));
    EXPECT_NE(nullptr, Item(1002));
    EXPECT_NE(nullptr, Item(600)) << "the channel's area stays";
}

TEST_F(ChannelTreeTest, ADeleteWithoutAControllerStillAppliesTheRestOfItsBatch)
{
    ASSERT_TRUE(Until([&] { return Item(1003) != nullptr; }));
    // A channel panel of a view id no view has.
    Vyre_LiveChannelUI lone(424242, nullptr);
    ASSERT_TRUE(Until([&] { return lone.GetTreeItemByItemData(1003) != nullptr; }));
    PlaceChannels({{1003, 600}}, 3);
    AddAreas({{900, 0}});
    // Area 900 was added after the deletion, so its arrival shows that the changes behind the
    // deletion were applied as well.
    ASSERT_TRUE(Until([&] { return lone.GetTreeItemByItemData(900) != nullptr; }));
    EXPECT_EQ(nullptr, lone.GetTreeItemByItemData(1003));
}

TEST_F(ChannelTreeTest, WhatMayBeDraggedOrOpened)
{
    // Area 600 holds only channels and may be dragged. Area 500 contains another area and 700 is
    // empty, so neither may. The recorder may, although the panel does not show it, and an unknown
    // id is refused.
    const struct {
        unsigned int id;
        bool can;
    } cases[] = {{1001, true}, {600, true}, {500, false}, {700, false}, {kRecorder, true},
                 {4242, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.can, LiveChannelTreeWidget::isNodeCanDrag(c.id)) << c.id;
}

TEST_F(ChannelTreeTest, DoubleClickOpensInTheSelectedCell)
{
    ASSERT_TRUE(Until([&] { return Item(600) != nullptr; }));
    Ctrl()->GetVideoDisplayWndManager()->SetCurSel(1);
    m_panel->slot_itemDoubleClicked(Item(600), 0); // an area of channels only
    CLiveVideoOPCtrl::_Preview_Image_info_ info;
    ASSERT_TRUE(Ctrl()->GetImageInfo(1, info));
    EXPECT_EQ(1003u, info.dwNodeID);
    // The count stays at 1, so the refused area neither opened a cell nor closed the one opened
    // before.
    m_panel->slot_itemDoubleClicked(Item(500), 0); // holds a sub-area: nothing
    EXPECT_EQ(1, Ctrl()->GetAttachedCount());
}

TEST_F(ChannelTreeTest, GroupAndSchemePanelsFollowTheDwellSettings)
{
    Vyre_LiveChannelGroupUI* groups = Page()->GroupPanel();
    Vyre_LiveSchemeUI* schemes = Page()->SchemePanel();
    ASSERT_EQ(2, groups->EntryList()->topLevelItemCount());
    ASSERT_EQ(1, schemes->EntryList()->topLevelItemCount());
    QTreeWidgetItem* pair = groups->EntryList()->topLevelItem(0);
    // The name is kept as a copy because the refill further down rebuilds the list, after which
    // the item pointer is not used again.
    const QString pairName = pair->text(0);
    EXPECT_EQ(QStringLiteral("pair"), pairName);
    groups->slot_itemPressed(pair, 0);
    ASSERT_EQ(2, groups->MemberList()->topLevelItemCount());
    EXPECT_EQ(QStringLiteral("recorder 1000_camera 1"), groups->MemberList()->topLevelItem(0)->text(0));
    EXPECT_EQ(QStringLiteral("area 500"), groups->MemberList()->topLevelItem(0)->text(1));
    schemes->slot_itemPressed(schemes->EntryList()->topLevelItem(0), 0);
    ASSERT_EQ(1, schemes->MemberList()->topLevelItemCount()); // group 77 does not exist
    EXPECT_EQ(QStringLiteral("50"), schemes->MemberList()->topLevelItem(0)->text(1));

    // A change of the settings refills: the pressed entry selected again, members cleared.
    AddDwellEntry(52, 2, "new", 5, {1003});
    // Read without waiting: the settings change refills the lists before AddDwellEntry returns.
    EXPECT_EQ(3, groups->EntryList()->topLevelItemCount());
    EXPECT_EQ(50u, groups->LastPressed());
    ASSERT_NE(nullptr, groups->EntryList()->currentItem());
    EXPECT_EQ(pairName, groups->EntryList()->currentItem()->text(0));
    EXPECT_EQ(0, groups->MemberList()->topLevelItemCount());
    // The pressed entry itself is deleted here, so the panel must forget it and not keep the id
    // 50.
    DeleteDwellEntry(50);
    EXPECT_EQ(Vyre_LiveDwellPanelUI::NO_ENTRY, groups->LastPressed());

    // Double-click with a selected cell opens the dwell there.
    Ctrl()->GetVideoDisplayWndManager()->SetCurSel(3);
    // Group 50 is gone, so the first entry is now one of the remaining groups.
    groups->slot_itemDoubleClicked(groups->EntryList()->topLevelItem(0), 0);
    EXPECT_NE(nullptr, Ctrl()->GetGroupDwell(3));
}
