// The area and channel tree: its first fill, the records that node-manager notices queue from
// the database worker (nothing changes before the GUI thread applies them), connection states,
// the drag data for the playback panes, check lists and the channel-group dwells a removed
// channel leaves (a removal the settings cannot take is said, and a tree deleted meanwhile is
// not touched again).
#include "DevicePageRig.h"
#include "DeviceTestSupport.h"

#include "../widgets/WidgetTestSupport.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Courier.h"
#include "LiveTestSupport.h"
#include "Tessel.h"
#include "device/AreaChannelTree.h"
#include "config/CAppHelper.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QTest>

#include <thread>

using namespace device_test;

namespace {

// "name{child,child}" in tree order.
QString Dump(QTreeWidgetItem* item)
{
    // A leaf prints as bare text, so an area that has lost its last channel reads "Office", not
    // "Office{}". The expected strings below rely on that.
    QString text = item->text(0);
    if (item->childCount() == 0)
        return text;
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children << Dump(item->child(i));
    return text + "{" + children.join(",") + "}";
}

QString Dump(const QTreeWidget& tree)
{
    QStringList top;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        top << Dump(tree.topLevelItem(i));
    return top.join(",");
}

// Runs a notice on another thread, as the node manager or the transport would.
void OnWorker(const std::function<void()>& notice)
{
    // The join means the notice has finished when this returns, yet whatever it queued for the GUI
    // thread still waits until the test runs the event loop.
    std::thread worker(notice);
    worker.join();
}

// Holds the node tree and settings that the trees under test read. Each test gets its own set from
// SetUp, so moves, renames and deletions in one test do not carry over through these members.
class AreaChannelTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        // Hall > Office; the recorder's first channel in Office, the second in Hall (after the
        // camera's only channel, which joined Hall first), the third in no area.
        m_Hall = m_Tree.AddArea("Hall");
        m_Office = m_Tree.AddArea("Office", m_Hall);
        DeviceSpec recorder;
        recorder.name = "Rec";
        recorder.channels = 3;
        // All three recorder channels start in Office. The change below moves the second and third
        // out, leaving Rec_CH1 there.
        m_Recorder = m_Tree.AddDevice(recorder, m_Office);
        DeviceSpec camera;
        camera.name = "Cam";
        camera.type = kObelIPC;
        camera.channels = 1;
        camera.address = "192.168.1.11";
        m_Camera = m_Tree.AddDevice(camera, m_Hall);
        // The change below indexes channels 1 and 2, so a wrong count has to stop here. A fatal
        // failure in SetUp also keeps the test body from running.
        ASSERT_EQ(3u, m_Recorder.channels.size());
        // Area 0 stands for no area. The two moves are joined by &&, so the change reports success
        // only if both were accepted.
        ASSERT_TRUE(m_Tree.Change([this](CConfigPack& p) {
            return TESSEL_ChangeAreaOfChannel(p, m_Recorder.channels[1], m_Hall) &&
                   TESSEL_ChangeAreaOfChannel(p, m_Recorder.channels[2], 0);
        }));
    }

    // A tree after its first fill.
    std::unique_ptr<AreaChannelTree> MakeTree(bool checkBox = false, bool drag = false)
    {
        // The constructor leaves the tree empty and the first fill comes from the event loop, so
        // without the two calls below a test would look at an empty tree. The count check is an
        // EXPECT because a fatal assertion cannot be used in a function that returns a value.
        std::unique_ptr<AreaChannelTree> tree(new AreaChannelTree(nullptr, checkBox, drag));
        EXPECT_EQ(0, tree->topLevelItemCount());
        QTest::qWait(0);
        QCoreApplication::processEvents();
        return tree;
    }

    CNodeTree m_Tree;
    CLocalConfig m_Config;
    unsigned int m_Hall = 0;
    unsigned int m_Office = 0;
    Device m_Recorder;
    Device m_Camera;
};

} // namespace

TEST_F(AreaChannelTreeTest, TheFirstFillShowsAreasAndTheirChannelsAfterTheEventLoopRan)
{
    AreaChannelTree tree(nullptr, false, false);
    EXPECT_EQ(0, tree.topLevelItemCount());
    QCoreApplication::processEvents();
    // Within Hall the sub-area comes first, then Hall's own channels in the order they joined.
    // Rec_CH3 is in no area and gets no item.
    EXPECT_EQ("Hall{Office{Rec_CH1},Cam_CH1,Rec_CH2}", Dump(tree));

    QTreeWidgetItem* channel = tree.GetTreeItemByNodeID(m_Recorder.channels[0]);
    ASSERT_NE(nullptr, channel);
    EXPECT_EQ(m_Office, AreaChannelTree::itemParentID(channel));
    EXPECT_EQ(m_Recorder.channels[0], AreaChannelTree::itemNodeID(channel));
    // Channel items report type 0x81 and area items 0x82; the connection notices and the drag data
    // use the same channel value.
    EXPECT_EQ(0x81u, AreaChannelTree::itemNodeType(channel));
    // No connection notice has arrived yet, so a fresh channel starts as disconnected. Picture and
    // text colour change together, which is why the tests check both.
    EXPECT_TRUE(itemShowsPicture(channel, ":/skin/camera_disconnect.png"));
    EXPECT_EQ(QColor(Qt::gray), channel->foreground(0).color());
    QTreeWidgetItem* hall = tree.GetTreeItemByNodeID(m_Hall);
    EXPECT_TRUE(itemShowsPicture(hall, ":/skin/home.png"));
    EXPECT_EQ(QColor(192, 193, 194), hall->foreground(0).color());
    EXPECT_EQ(0x82u, AreaChannelTree::itemNodeType(hall));
    EXPECT_EQ(nullptr, tree.GetTreeItemByNodeID(m_Recorder.channels[2]));

    // The fill selects nothing. With no current item the cur getters answer 0, and the static
    // getter takes a null item and answers 0 too, so callers may treat 0 as "no node".
    EXPECT_EQ(nullptr, tree.currentItem());
    EXPECT_EQ(0u, tree.curItemNodeID());
    EXPECT_EQ(0u, tree.curItemParentID());
    EXPECT_EQ(0u, tree.curItemNodeType());
    EXPECT_EQ(0u, AreaChannelTree::itemNodeID(nullptr));
    tree.setCurrentItem(channel);
    EXPECT_EQ(m_Recorder.channels[0], tree.curItemNodeID());
    EXPECT_EQ(m_Office, tree.curItemParentID());
    EXPECT_EQ(0x81u, tree.curItemNodeType());
}

TEST_F(AreaChannelTreeTest, ChangesFromTheDatabaseWorkerWaitForTheGuiThread)
{
    auto tree = MakeTree();
    const QString before = Dump(*tree);
    unsigned int store = 0;
    // One pack carries five changes, and the new area's id is already used for a move within the
    // same pack. The records therefore have to be applied in order, or Rec_CH2 would arrive before
    // Store has an item.
    ASSERT_TRUE(m_Tree.Change([&](CConfigPack& p) {
        store = TESSEL_CreateArea(p, 0, "Store");
        return store != 0 && TESSEL_ChangeAreaOfChannel(p, m_Recorder.channels[1], store) &&
               TESSEL_ChangeAreaOfChannel(p, m_Recorder.channels[2], m_Office) &&
               TESSEL_ModifyAreaName(p, m_Hall, "Lobby") &&
               TESSEL_ChangeAreaOfChannel(p, m_Camera.channels[0], 0);
    }));
    // No events have run since the change, so the old text must still stand. A notice that altered
    // items directly on the worker would show here.
    EXPECT_EQ(before, Dump(*tree));
    QCoreApplication::processEvents();
    // Hall is now Lobby, Rec_CH3 came from no area into Office, Rec_CH2 went to the new top-level
    // Store, and Cam_CH1 went to no area and lost its item.
    EXPECT_EQ("Lobby{Office{Rec_CH1,Rec_CH3}},Store{Rec_CH2}", Dump(*tree));
    EXPECT_EQ(store, AreaChannelTree::itemNodeID(tree->GetTreeItemByNodeID(store)));
    EXPECT_EQ(nullptr, tree->GetTreeItemByNodeID(m_Camera.channels[0]));
}

TEST_F(AreaChannelTreeTest, RenamingADeviceRenamesItsChannelsInAreasInEveryTree)
{
    auto first = MakeTree();
    auto second = MakeTree(true, true);
    // Channel names begin with the device's name, so this one rename has to reach Rec_CH1 under
    // Office and Rec_CH2 under Hall. The second tree has check boxes and dragging on, to show that
    // neither changes the result.
    ASSERT_TRUE(m_Tree.Change([this](CConfigPack& p) {
        return TESSEL_ModifyDevName(p, m_Recorder.id, "Depot");
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ("Hall{Office{Depot_CH1},Cam_CH1,Depot_CH2}", Dump(*first));
    EXPECT_EQ(Dump(*first), Dump(*second));
    // Its channel in no area stays out of the tree.
    EXPECT_EQ(nullptr, first->GetTreeItemByNodeID(m_Recorder.channels[2]));
}

TEST_F(AreaChannelTreeTest, AChannelWhoseParentHasNoItemGoesToTheTopLevel)
{
    auto tree = MakeTree();
    // The notice is called directly with the recorder as parent. Devices have no items in this
    // tree, so the lookup of the parent's item finds nothing.
    COneNodeIterator device(m_Recorder.id);
    COneNodeIterator channel(m_Recorder.channels[2]);
    CConfigPack pack;
    OnWorker([&] {
        tree->AddAreaTree(device.GetNode(), channel.GetNode(), pack);
        tree->UpdateCompleted();
    });
    QCoreApplication::processEvents();
    EXPECT_EQ("Hall{Office{Rec_CH1},Cam_CH1,Rec_CH2},Rec_CH3", Dump(*tree));
    // The item keeps the id of the parent it was given, even though it sits at the top level.
    // itemParentID therefore cannot be worked out from the item's position.
    EXPECT_EQ(m_Recorder.id, AreaChannelTree::itemParentID(tree->GetTreeItemByNodeID(m_Recorder.channels[2])));
}

TEST_F(AreaChannelTreeTest, DeletingTheCurrentItemMakesItsParentCurrent)
{
    auto tree = MakeTree();
    tree->setCurrentItem(tree->GetTreeItemByNodeID(m_Recorder.channels[0]));
    ASSERT_TRUE(m_Tree.Change([this](CConfigPack& p) {
        return TESSEL_ChangeAreaOfChannel(p, m_Recorder.channels[0], 0);
    }));
    QCoreApplication::processEvents();
    // The parent area stays and becomes current, although its only channel has gone.
    EXPECT_EQ(m_Office, tree->curItemNodeID());
    EXPECT_EQ(nullptr, tree->GetTreeItemByNodeID(m_Recorder.channels[0]));

    // An empty top-level area: no current item is left.
    unsigned int spare = m_Tree.AddArea("Spare");
    // The new area's item exists only after the queue has run. Without this the lookup below would
    // give null, and there would be no current item to delete.
    QCoreApplication::processEvents();
    tree->setCurrentItem(tree->GetTreeItemByNodeID(spare));
    ASSERT_TRUE(m_Tree.Change([spare](CConfigPack& p) { return TESSEL_DeleteArea(p, spare); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(nullptr, tree->currentItem());
    EXPECT_EQ("Hall{Office,Cam_CH1,Rec_CH2}", Dump(*tree));
}

TEST_F(AreaChannelTreeTest, AChannelMovedUnderAParentThatIsNotShownLeavesTheTree)
{
    auto tree = MakeTree();
    const unsigned int moved = m_Recorder.channels[1];
    tree->setCurrentItem(tree->GetTreeItemByNodeID(moved));
    COneNodeIterator hall(m_Hall);
    COneNodeIterator channel(moved);
    CConfigPack pack;
    OnWorker([&] {
        // A null new parent means that the destination is not shown, so the channel's item is
        // removed instead of moved.
        tree->ModifyAreaTree(hall.GetNode(), nullptr, channel.GetNode(), pack);
        tree->UpdateCompleted();
    });
    QCoreApplication::processEvents();
    EXPECT_EQ("Hall{Office{Rec_CH1},Cam_CH1}", Dump(*tree));
    EXPECT_EQ(nullptr, tree->GetTreeItemByNodeID(moved));
    // The removed item was the current one, so the selection passes to its old parent, as it does
    // for a deletion.
    EXPECT_EQ(m_Hall, tree->curItemNodeID());

    // Moves of items the tree does not show change nothing; a move to a shown area works.
    OnWorker([&] {
        // The channel lost its item above, so this move must neither bring it back nor stop the
        // camera's move that follows in the same batch.
        tree->ModifyAreaTree(hall.GetNode(), hall.GetNode(), channel.GetNode(), pack);
        COneNodeIterator office(m_Office);
        COneNodeIterator camera(m_Camera.channels[0]);
        tree->ModifyAreaTree(hall.GetNode(), office.GetNode(), camera.GetNode(), pack);
        tree->UpdateCompleted();
    });
    QCoreApplication::processEvents();
    EXPECT_EQ("Hall{Office{Rec_CH1,Cam_CH1}}", Dump(*tree));
}

TEST_F(AreaChannelTreeTest, ConnectionNoticesOfChannelsSetTheirLook)
{
    auto tree = MakeTree();
    const unsigned int channel = m_Recorder.channels[0];
    QTreeWidgetItem* item = tree->GetTreeItemByNodeID(channel);
    // The rows run in order on one item, each starting from the look the last one left. "back"
    // restores the connected look first, and the rows after it all send state 0, so a notice
    // applied by mistake would turn the item grey.
    const struct
    {
        const char* name;
        unsigned int type;
        unsigned int node;
        signed char state;
        const char* picture;
        QColor colour;
    } cases[] = {
        {"channel connected", 0x81, channel, 1, ":/skin/camera.png", QColor(192, 193, 194)},
        {"channel gone", 0x81, channel, 0, ":/skin/camera_disconnect.png", QColor(Qt::gray)},
        {"any state but 1 is not connected", 0x81, channel, 2, ":/skin/camera_disconnect.png",
         QColor(Qt::gray)},
        {"back", 0x81, channel, 1, ":/skin/camera.png", QColor(192, 193, 194)},
        {"a device's notice changes no channel", kObelIPC, m_Recorder.id, 0, ":/skin/camera.png",
         QColor(192, 193, 194)},
        {"a notice of another kind is dropped", kObelDVR, channel, 0, ":/skin/camera.png",
         QColor(192, 193, 194)},
        {"an unknown node changes nothing", 0x81, 999999, 0, ":/skin/camera.png",
         QColor(192, 193, 194)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnWorker([&] { tree->UpdateState(1, c.type, c.node, c.state); });
        // The queue is emptied after each notice, so each row is judged by its own effect.
        QCoreApplication::processEvents();
        EXPECT_TRUE(itemShowsPicture(item, c.picture));
        EXPECT_EQ(c.colour, item->foreground(0).color());
    }
}

TEST_F(AreaChannelTreeTest, AChannelDragCarriesParentIdChannelIdAndTypeBigEndian)
{
    auto tree = MakeTree(false, true);
    QTreeWidgetItem* channel = tree->GetTreeItemByNodeID(m_Recorder.channels[0]);
    ASSERT_NE(nullptr, channel);
    EXPECT_TRUE(channel->flags() & Qt::ItemIsDragEnabled);
    EXPECT_EQ(QAbstractItemView::DragOnly, tree->dragDropMode());
    // The caller owns the returned data, so it is held in a unique_ptr.
    std::unique_ptr<QMimeData> data(tree->dragMimeData(channel));
    ASSERT_TRUE(data);
    const QByteArray bytes = data->data("Quillon/PlaybackChannelData");
    // Three 32-bit words make 12 bytes. The size has to be settled first, because the reader below
    // does no bounds check.
    ASSERT_EQ(12, bytes.size());
    // Builds the value from single bytes, so the result does not depend on the machine's byte
    // order. The bytes are read as unsigned, since a signed 0x81 would extend its sign into the
    // higher bits. For example, 00 00 00 81 gives 0x81.
    auto word = [&bytes](int at) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
        return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
    };
    EXPECT_EQ(m_Office, word(0));
    EXPECT_EQ(m_Recorder.channels[0], word(4));
    EXPECT_EQ(0x81u, word(8));

    EXPECT_EQ(nullptr, tree->dragMimeData(tree->GetTreeItemByNodeID(m_Hall)));
    EXPECT_EQ(nullptr, tree->dragMimeData(nullptr));
    // A channel that left the node tree offers no drag.
    ASSERT_TRUE(m_Tree.Change([this](CConfigPack& p) { return TESSEL_DelDev(p, m_Camera.id); }));
    // The device is gone from the node tree, but no events have run, so its item still stands. The
    // null drag below shows that the node tree is consulted and not the item alone.
    QTreeWidgetItem* gone = tree->GetTreeItemByNodeID(m_Camera.channels[0]);
    ASSERT_NE(nullptr, gone); // the record is still queued
    EXPECT_EQ(nullptr, tree->dragMimeData(gone));
}

TEST_F(AreaChannelTreeTest, TheCheckListHoldsCheckedAreasAndChannelsInTreeOrder)
{
    auto tree = MakeTree(true, false);
    QTreeWidgetItem* office = tree->GetTreeItemByNodeID(m_Office);
    EXPECT_EQ(Qt::Unchecked, office->checkState(0));
    EXPECT_TRUE(tree->itemCheckList().isEmpty());
    office->setCheckState(0, Qt::Checked);
    // Checking an area brings in the channel below it, while Hall, the unchecked parent, stays out
    // of the list.
    EXPECT_EQ(QList<unsigned int>({m_Office, m_Recorder.channels[0]}), tree->itemCheckList());
    tree->GetTreeItemByNodeID(m_Hall)->setCheckState(0, Qt::Checked);
    // The order is that of the printed tree: Hall, Office, Rec_CH1, Cam_CH1, Rec_CH2. Rec_CH3 has
    // no item, so it cannot appear.
    EXPECT_EQ(QList<unsigned int>({m_Hall, m_Office, m_Recorder.channels[0], m_Camera.channels[0],
                                   m_Recorder.channels[1]}),
              tree->itemCheckList());
}

TEST_F(AreaChannelTreeTest, AChannelLeavingTheTreeLeavesEveryChannelGroupAndTheSettingsAreSaved)
{
    const unsigned int leaving = m_Recorder.channels[1];
    // The leaving channel is listed twice, so removing just its first dwell would leave one behind
    // and fail the check below.
    const unsigned int group = m_Config.AddChannelGroup("Doors", {leaving, m_Camera.channels[0], leaving});
    const unsigned int other = m_Config.AddChannelGroup("Yard", {m_Camera.channels[0]});
    const QString ini = CAppHelper::GetExeFilePath("AppBasicCfg.ini");
    // With the file removed beforehand, its presence later proves that the settings were written
    // during this test.
    QFile::remove(ini);
    auto tree = MakeTree();
    ASSERT_TRUE(m_Tree.Change([leaving](CConfigPack& p) {
        return TESSEL_ChangeAreaOfChannel(p, leaving, 0);
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(std::vector<unsigned int>({m_Camera.channels[0]}), m_Config.Members(group));
    EXPECT_EQ(std::vector<unsigned int>({m_Camera.channels[0]}), m_Config.Members(other));
    EXPECT_TRUE(QFileInfo::exists(ini));

    // A channel in no group: the settings are saved all the same.
    QFile::remove(ini);
    // Called directly, without a node change. No group holds this channel, so the file can only
    // come back if saving does not depend on something having been removed.
    tree->freeAreeTreeNodeConnect(m_Recorder.channels[0]);
    EXPECT_TRUE(QFileInfo::exists(ini));
}

// Fixed: a removal from the channel groups that the settings file could not take was dropped
// without a word.
TEST_F(AreaChannelTreeTest, ARemovalTheSettingsFileCannotTakeIsSaid)
{
    const unsigned int leaving = m_Recorder.channels[1];
    const unsigned int group = m_Config.AddChannelGroup("Doors", {leaving, m_Camera.channels[0]});
    const QString ini = CAppHelper::GetExeFilePath("AppBasicCfg.ini");
    // mkpath cannot make a folder where a file of that name exists, so any settings file goes
    // first.
    QFile::remove(ini);
    ASSERT_TRUE(QDir().mkpath(ini)); // a folder where the file should be
    auto tree = MakeTree();
    CBoxWatch boxes;
    // A channel in no group: nothing of it is lost.
    tree->freeAreeTreeNodeConnect(m_Recorder.channels[0]);
    EXPECT_EQ(0, boxes.boxes);
    tree->freeAreeTreeNodeConnect(leaving);
    // Comparing the whole list also checks that exactly one message appeared.
    EXPECT_EQ(QStringList{Text("IDCS_DEVC_SAVE_DATA_FAIL")}, boxes.texts);
    EXPECT_EQ(std::vector<unsigned int>({m_Camera.channels[0]}), m_Config.Members(group))
        << "in force all the same";
    // The other tests write their settings to this same path, so the folder must not stay behind.
    ASSERT_TRUE(QDir().rmdir(ini));
}

// Fixed: a tree deleted while that message was open was used once it had been answered.
TEST_F(AreaChannelTreeTest, ATreeDeletedWhileItsMessageIsOpenIsNotTouchedAgain)
{
    const unsigned int leaving = m_Recorder.channels[1];
    m_Config.AddChannelGroup("Doors", {leaving, m_Camera.channels[0]});
    const QString ini = CAppHelper::GetExeFilePath("AppBasicCfg.ini");
    QFile::remove(ini);
    ASSERT_TRUE(QDir().mkpath(ini)); // a folder where the file should be
    // release() gives up ownership because the tree is deleted from inside the message hook.
    // QPointer does not own the tree, but turns null when it is destroyed, which the check further
    // down reads.
    QPointer<AreaChannelTree> tree(MakeTree().release());
    tree->show();
    CBoxWatch boxes;
    // Runs while the message is open, so the tree's own removal code is still on the call stack
    // when the tree goes. Once it returns, that code may not use any member.
    boxes.beforeAnswer = [&tree](QWidget*) { delete tree.data(); };
    // The channel leaves the tree: the removal from its group cannot be written, and is said.
    ASSERT_TRUE(m_Tree.Change([leaving](CConfigPack& p) { return TESSEL_ChangeAreaOfChannel(p, leaving, 0); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(1, boxes.boxes);
    EXPECT_TRUE(tree.isNull());
    // Deferred deletions are not always delivered by processEvents, so they are sent explicitly.
    // The second pass then runs whatever is still queued, which must not reach the deleted tree.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_TRUE(QDir().rmdir(ini));
}

TEST(AreaChannelTreeRoad, AChannelShowsConnectedOnceTheSdkHasLoggedInToItsRecorder)
{
    widgetTestApp();
    live_test::Recorder recorder;
    recorder.nodeID = 700;
    // Nothing listens on this port yet, so the recorder is known to the rig but cannot be logged
    // in to until the simulator starts on the same port.
    recorder.port = live_test::CLiveRig::UnusedPort();
    live_test::CLiveRig rig;
    ASSERT_TRUE(rig.Start({recorder}));
    QTemporaryDir dir;
    TESSEL_SetExePath(dir.path().toUtf8().constData());
    CConfigPack pack;
    const unsigned int area = TESSEL_CreateArea(pack, 0, "Gate");
    ASSERT_TRUE(TESSEL_ChangeAreaOfChannel(pack, recorder.Channel(0), area));
    // The area is applied before the tree is built, so the channel is already there at the first
    // fill.
    ApplyOnWorker(pack);
    {
        // The block ends the life of the tree and the simulator before the rig is shut down below.
        AreaChannelTree tree(nullptr, false, false);
        QCoreApplication::processEvents();
        QTreeWidgetItem* item = tree.GetTreeItemByNodeID(recorder.Channel(0));
        ASSERT_NE(nullptr, item);
        EXPECT_TRUE(itemShowsPicture(item, ":/skin/camera_disconnect.png"));
        // The recorder comes up; the SDK logs in and the transport reports its channel.
        devsim::CSimDeviceConfig config;
        config.channels = 1;
        devsim::CSimDevice sim(config);
        ASSERT_TRUE(sim.Start(recorder.port));
        // Login and the state notice take their own time, so the look is polled for instead of
        // being checked after one pass of events.
        EXPECT_TRUE(waitFor([&] { return itemShowsPicture(item, ":/skin/camera.png"); }));
        EXPECT_EQ(QColor(192, 193, 194), item->foreground(0).color());
        sim.Stop();
        // The way back is checked as well: once the recorder stops, the same item must return to
        // the disconnected picture.
        EXPECT_TRUE(waitFor([&] { return itemShowsPicture(item, ":/skin/camera_disconnect.png"); }));
    }
    rig.Shutdown();
}
