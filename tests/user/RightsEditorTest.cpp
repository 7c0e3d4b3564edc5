// The rights editor with its system, device and channel pages: what each page offers an
// operator and an administrator, ticks going into the working copy, the add-resource dialog,
// and OK saving exactly the difference from the stored rights (read back from the database
// file), nothing on a second OK, and never anything for the super administrator.
#include "UserPageTestSupport.h"

#include "user/AddResourceBox.h"
#include "user/DeviceRightSetDlg.h"
#include "user/MonitorspotRightDlg.h"
#include "user/RightCheckBoxTreeWidget.h"
#include "user/SystemRightSetDlg.h"
#include "user/UserRightChangeDlg.h"

#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/VistaTreeWidget.h"
#include "widgets/Vyre_MessageBox.h"

#include <Lexa.h>
#include <Warden.h>

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidgetItemIterator>
#include <QTest>

namespace user_test
{
namespace
{

// Drives a real, visible page through its named child widgets. A test opens a user with Open,
// changes ticks or rows in the trees, and then compares the shown texts, the message boxes and the
// stored rows.
class RightsEditorTest : public UserPageTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the node tree, then the page. TearDown goes the other
        // way, so the page does not outlive the set-up it was made in.
        UserPageTest::SetUp();
        BuildNodeTree();
        m_pPage.reset(new UserRightChangeDlg);
        // The tests aim mouse clicks at item rectangles, so the page needs a real size and must be
        // shown before those rectangles mean anything.
        m_pPage->resize(1200, 800);
        m_pPage->show();
    }

    void TearDown() override
    {
        // Without this reset the page would live until the fixture object is destroyed, which is
        // after the base TearDown has run.
        m_pPage.reset();
        UserPageTest::TearDown();
    }

    // The same page object is loaded again on each call. Tests that call this twice therefore also
    // check that the second load replaces what the first one left in the widgets.
    void Open(unsigned int userId) { m_pPage->SetExeParam(userId, _tagFunc_Page_Jump_Param()); }

    QTreeWidget* Tree(const char* name) const
    {
        // The search goes by object name and gives null for an unknown name or a widget that is no
        // QTreeWidget. The tests use the result unchecked, so renaming a tree in the page means
        // renaming it here.
        return m_pPage->findChild<QTreeWidget*>(QLatin1String(name));
    }

    // The texts of the rights under the tree's first root item.
    static QStringList Rights(QTreeWidget* tree)
    {
        QStringList texts;
        QTreeWidgetItem* root = tree->topLevelItem(0);
        // Children are read in tree order, so comparing the result with a list checks the order of
        // the rights as well as their presence. A tree without a root gives an empty list.
        for (int i = 0; root && i < root->childCount(); ++i)
            texts << root->child(i)->text(0);
        return texts;
    }

    static QTreeWidgetItem* Right(QTreeWidget* tree, const char* textId)
    {
        QTreeWidgetItem* root = tree->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            if (root->child(i)->text(0) == Text(textId))
                return root->child(i);
        // A right that is not offered fails the test under its text id, and the caller still gets
        // null.
        ADD_FAILURE() << textId;
        return nullptr;
    }

    // A click on the item's check box, as the operator ticks or unticks it.
    static void ClickCheckBox(QTreeWidget* tree, QTreeWidgetItem* item)
    {
        QStyleOptionViewItem option;
        option.initFrom(tree->viewport());
        // visualItemRect is in viewport coordinates, which is also where item views take their
        // mouse events. The style then works out the box inside that rectangle, and it needs
        // HasCheckIndicator set to reserve room for one.
        option.rect = tree->visualItemRect(item);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box =
            tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
    }

    static QTreeWidgetItem* Row(QTreeWidget* list, unsigned int nodeId)
    {
        // Each row carries its node id in the user role of column 0, so rows are found by id and
        // not by their text or position. A node that is not listed gives null without failing the
        // test.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toUInt() == nodeId)
                return list->topLevelItem(i);
        return nullptr;
    }

    std::unique_ptr<UserRightChangeDlg> m_pPage;
};

TEST_F(RightsEditorTest, PagesOfferAnOperatorFewerRightsThanAnAdministrator)
{
    // The operator gets 2 system, 2 device and 5 channel rights, the administrator 8, 3 and 6. The
    // extra channel right, camera configuration, stands between PTZ and playback, so it is not
    // simply appended at the end.
    const struct
    {
        unsigned int user;
        QStringList system;
        QStringList device;
        QStringList spot;
    } cases[] = {
        {GUARD_ID,
         {Text("IDCS_BROADCAST"), Text("IDCS_LOCAL_LOG_SEARCH_AND_EXPORT")},
         {Text("IDCS_DEVICE_TALKBACK"), Text("IDCS_DEVICE_LOG_VIEW")},
         {Text("IDCS_LIVE_PREVIEW"), Text("IDCS_RECORD"), Text("IDCS_PTZ_CTRL"),
          Text("IDCS_PLAYBACK"), Text("IDCS_BACKUP")}},
        {BOSS_ID,
         {Text("IDCS_BROADCAST"), Text("IDCS_LOCAL_LOG_SEARCH_AND_EXPORT"),
          Text("IDCS_DEVICE_MANAGER"), Text("IDCS_SCHEDULE_MANAGER"), Text("IDCS_MP_MANAGER"),
          Text("IDCS_VIRTUAL_MATRIX_EDITOR"), Text("IDCS_BASIC_CONFIG"),
          Text("IDCS_ALARM_MANAGER")},
         {Text("IDCS_DEVICE_TALKBACK"), Text("IDCS_DEVICE_LOG_VIEW"), Text("IDCS_DEVICE_CONFIG")},
         {Text("IDCS_LIVE_PREVIEW"), Text("IDCS_RECORD"), Text("IDCS_PTZ_CTRL"),
          Text("IDCS_CAMERA_CONFIG"), Text("IDCS_PLAYBACK"), Text("IDCS_BACKUP")}},
    };
    LogIn(ROOT_ID);
    // Both users are opened in the same page, operator first, so the second pass also shows that
    // the trees are refilled and not left with the shorter lists.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        Open(c.user);
        EXPECT_EQ(Rights(Tree("systemRightTree")), c.system);
        EXPECT_EQ(Rights(Tree("deviceRightTree")), c.device);
        EXPECT_EQ(Rights(Tree("spotRightTree")), c.spot);
    }
}

TEST_F(RightsEditorTest, DevicePageTicksGoIntoTheRowAndUntickingTheLastRemovesTheEntry)
{
    StoreRights(GUARD_ID, {{m_dwDevice, 0x80}});
    Open(GUARD_ID);
    QTreeWidget* list = Tree("deviceRightList");
    QTreeWidget* rights = Tree("deviceRightTree");
    // Both devices are listed although only the recorder has an entry. The resource list differs
    // here: it shows just the nodes that have one.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    QTreeWidgetItem* recorder = Row(list, m_dwDevice);
    QTreeWidgetItem* door = Row(list, m_dwCamera);
    EXPECT_EQ(recorder->text(1), Text("IDCS_QLU_DVR"));
    EXPECT_EQ(door->text(1), Text("IDCS_QLU_IPC"));
    EXPECT_EQ(recorder->text(2), Text("IDCS_DEVICE_LOG_VIEW"));
    EXPECT_EQ(door->text(2), Text("IDCS_NO_ANY_PERMISSION"));

    // Without a selected device a tick changes nothing.
    Right(rights, "IDCS_DEVICE_TALKBACK")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(door->text(2), Text("IDCS_NO_ANY_PERMISSION"));

    list->setCurrentItem(recorder);
    EXPECT_EQ(Right(rights, "IDCS_DEVICE_LOG_VIEW")->checkState(0), Qt::Checked);
    // The talkback tick made while no device was selected is gone: choosing a row loads that row's
    // mask, here 0x80, over whatever the tree showed.
    EXPECT_EQ(Right(rights, "IDCS_DEVICE_TALKBACK")->checkState(0), Qt::Unchecked);
    Right(rights, "IDCS_DEVICE_LOG_VIEW")->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(recorder->text(2), Text("IDCS_NO_ANY_PERMISSION"));
    list->setCurrentItem(door);
    Right(rights, "IDCS_DEVICE_TALKBACK")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(door->text(2), Text("IDCS_DEVICE_TALKBACK"));

    // The recorder's entry is removed, the door's added.
    EXPECT_EQ(ClickOkAndWait(m_pPage.get()), QStringList());
    // In node id order, whichever id the camera drew.
    QStringList expected = {QStringLiteral("%1|%2|64").arg(GUARD_ID).arg(m_dwCamera),
                            QStringLiteral("%1|%1|0").arg(GUARD_ID)};
    // A row reads user|node|mask. The camera has 64, which is talkback (0x40), and the user's own
    // id as node marks the system entry, added with mask 0 because none was stored. The recorder
    // has no row left. The list above puts the camera first, which holds only while its id is
    // below the user's.
    if (m_dwCamera > static_cast<unsigned int>(GUARD_ID))
        expected.swapItemsAt(0, 1);
    EXPECT_EQ(RightRows(GUARD_ID), expected);
}

TEST_F(RightsEditorTest, OkSavesExactlyTheDifferenceAndASecondOkNothing)
{
    // Stored: a channel right to change, an area right to remove, a system mask to keep.
    StoreRights(GUARD_ID, {{m_Channels[0], 0x2}, {m_dwArea, 0x6}, {GUARD_ID, 0x1}});
    // Kept for the inequality check further down, which shows that the expected rows are not
    // simply the ones stored at the start.
    const QStringList before = RightRows(GUARD_ID);
    Open(GUARD_ID);
    QTreeWidget* list = Tree("resourceRightList");
    QTreeWidget* rights = Tree("spotRightTree");
    // Three entries are stored but two rows appear: the entry under the user's own id is the
    // system mask and belongs to another page.
    ASSERT_EQ(list->topLevelItemCount(), 2);

    list->setCurrentItem(Row(list, m_Channels[0]));
    // The stored 0x2 is live preview and playback adds 0x4, which gives the 6 expected in the
    // channel's saved row.
    Right(rights, "IDCS_PLAYBACK")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Row(list, m_Channels[0])->text(2),
              Text("IDCS_LIVE_PREVIEW") + "; " + Text("IDCS_PLAYBACK"));
    list->setCurrentItem(Row(list, m_dwArea));
    {
        // The answerer must exist before the click, because the question is modal and holds up
        // mouseClick until it is answered. The block ends its life before the later steps.
        ModalAnswerer yes(Vyre_MessageBox::Yes);
        QTest::mouseClick(m_pPage->findChild<QPushButton*>(QStringLiteral("removeResourceButton")),
                          Qt::LeftButton);
        EXPECT_EQ(yes.Texts(), QStringList{Text("IDCS_SURE_TO_REMOVE_PERMISSION")});
    }
    EXPECT_EQ(list->topLevelItemCount(), 1);
    // The device page adds one entry.
    QTreeWidget* devices = Tree("deviceRightList");
    devices->setCurrentItem(Row(devices, m_dwDevice));
    Right(Tree("deviceRightTree"), "IDCS_DEVICE_TALKBACK")->setCheckState(0, Qt::Checked);

    const int packsBefore = WrittenPacks();
    EXPECT_EQ(ClickOkAndWait(m_pPage.get()), QStringList());
    // One change, one removal and one addition, made on two different pages, leave in a single
    // pack.
    EXPECT_EQ(WrittenPacks(), packsBefore + 1);
    QStringList expected = {QStringLiteral("%1|%2|64").arg(GUARD_ID).arg(m_dwDevice),
                            QStringLiteral("%1|%2|6").arg(GUARD_ID).arg(m_Channels[0]),
                            QStringLiteral("%1|%1|1").arg(GUARD_ID)};
    // The node ids are compared as numbers. As text, 1000 would sort before 99 and the order would
    // not match the stored rows.
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return a.section('|', 1, 1).toUInt() < b.section('|', 1, 1).toUInt();
    });
    EXPECT_EQ(RightRows(GUARD_ID), expected);
    EXPECT_NE(RightRows(GUARD_ID), before);

    // Opened again from the stored rights: OK finds no difference.
    Open(GUARD_ID);
    EXPECT_EQ(ClickOkAndWait(m_pPage.get()), QStringList());
    // The count has not moved since the first OK, so an unchanged page writes no pack at all, not
    // even an empty one.
    EXPECT_EQ(WrittenPacks(), packsBefore + 1);
    EXPECT_EQ(RightRows(GUARD_ID), expected);
}

TEST_F(RightsEditorTest, AFailedStoreIsReportedAndThePageStaysWithItsEdits)
{
    Open(GUARD_ID);
    QTreeWidget* devices = Tree("deviceRightList");
    devices->setCurrentItem(Row(devices, m_dwDevice));
    Right(Tree("deviceRightTree"), "IDCS_DEVICE_TALKBACK")->setCheckState(0, Qt::Checked);
    // Another program took the rights table away.
    ExecDatabaseSql("DROP TABLE T_USER_RIGHT_INFO;");
    // ClickOkAndWait gives back the texts of the boxes that came up, so the empty list expected in
    // other tests means that OK went through without a message.
    EXPECT_EQ(ClickOkAndWait(m_pPage.get()), QStringList{Text("IDCS_DEVC_SAVE_DATA_FAIL")});
    EXPECT_TRUE(m_pPage->isVisible());
    // The row still shows the unsaved tick. Reloading the page from the store after the failure
    // would lose it.
    EXPECT_EQ(Row(devices, m_dwDevice)->text(2), Text("IDCS_DEVICE_TALKBACK"));
}

TEST_F(RightsEditorTest, AUserWithoutASystemEntryGetsOneOnTheFirstOkOnly)
{
    Open(CLERK_ID);
    EXPECT_EQ(ClickOkAndWait(m_pPage.get()), QStringList());
    // The system entry is stored under the user's own id as node. OK adds it with mask 0 even
    // though nothing was ticked, and the next Open finds it, so the second OK has nothing to
    // write.
    EXPECT_EQ(RightRows(CLERK_ID), QStringList{QStringLiteral("%1|%1|0").arg(CLERK_ID)});
    const int packs = WrittenPacks();
    Open(CLERK_ID);
    EXPECT_EQ(ClickOkAndWait(m_pPage.get()), QStringList());
    EXPECT_EQ(WrittenPacks(), packs);
}

TEST_F(RightsEditorTest, AnOperatorLosesAdministratorOnlySystemBits)
{
    // The bits mean different things for different nodes: 0x2 is live preview for a channel, but
    // in this system entry it is a right that operators are not offered. Of the stored 0x803 only
    // 0x1, broadcast, survives.
    StoreRights(GUARD_ID, {{GUARD_ID, 0x1 | 0x2 | 0x800}});
    Open(GUARD_ID);
    EXPECT_EQ(Right(Tree("systemRightTree"), "IDCS_BROADCAST")->checkState(0), Qt::Checked);
    // No box is clicked before OK. Opening the operator and confirming is enough to drop the two
    // other bits, and that counts as a difference to save.
    EXPECT_EQ(ClickOkAndWait(m_pPage.get()), QStringList());
    EXPECT_EQ(RightRows(GUARD_ID), QStringList{QStringLiteral("%1|%1|1").arg(GUARD_ID)});
}

TEST_F(RightsEditorTest, AbandonedChangesAreNotSaved)
{
    Open(GUARD_ID);
    QTreeWidget* devices = Tree("deviceRightList");
    devices->setCurrentItem(Row(devices, m_dwDevice));
    Right(Tree("deviceRightTree"), "IDCS_DEVICE_TALKBACK")->setCheckState(0, Qt::Checked);
    QTest::mouseClick(m_pPage->findChild<QPushButton*>(QStringLiteral("cancelButton")),
                      Qt::LeftButton);
    Open(GUARD_ID);
    EXPECT_EQ(Row(Tree("deviceRightList"), m_dwDevice)->text(2), Text("IDCS_NO_ANY_PERMISSION"));
    // Not even the mask 0 system entry is there, because that one is written by OK and not by
    // opening the page.
    EXPECT_TRUE(RightRows(GUARD_ID).isEmpty());
}

TEST_F(RightsEditorTest, RefusedForTheSuperAdministratorAndForAnOperatorAtTheKeyboard)
{
    const struct
    {
        const char* name;
        unsigned int login;
        unsigned int edited;
    } cases[] = {
        {"the super administrator is never edited", ROOT_ID, ROOT_ID},
        {"an operator may not manage accounts", GUARD_ID, CLERK_ID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogIn(c.login);
        {
            // The refusal comes up while the page is being opened, so the answerer has to surround
            // Open.
            ModalAnswerer boxes;
            Open(c.edited);
            EXPECT_EQ(boxes.Texts(), QStringList{Text("IDCS_NO_ACCOUNT_PERMISSION")});
        }
        EXPECT_EQ(Tree("resourceRightList")->topLevelItemCount(), 0);
        EXPECT_EQ(m_pPage->findChild<QLabel*>(QStringLiteral("mainTitle"))->text(),
                  QStringLiteral("Change the permissions of user"));
        // OK on a page that refused its user stays quiet: it shows no second message and adds no
        // system entry.
        EXPECT_TRUE(ClickOkAndWait(m_pPage.get()).isEmpty());
        EXPECT_TRUE(RightRows(c.edited).isEmpty());
    }
    // Allowed when opened, refused at OK once the logged-in user has lost the right.
    LogIn(BOSS_ID);
    Open(CLERK_ID);
    // The page stays open while the login changes, so a check made only when opening would let
    // this save through.
    LogIn(GUARD_ID);
    EXPECT_EQ(ClickOkAndWait(m_pPage.get()), QStringList{Text("IDCS_NO_ACCOUNT_PERMISSION")});
    // A permitted OK would have added the clerk's system entry, so an empty result shows that the
    // refusal comes before any writing.
    EXPECT_TRUE(RightRows(CLERK_ID).isEmpty());
}

// The add dialog: what it offers and gives back, and the page refusing resources that
// already have a right.
TEST_F(RightsEditorTest, AddResourceGivesTheTickedRightsOnceOnly)
{
    StoreRights(GUARD_ID, {{m_Channels[0], 0x2}});
    Open(GUARD_ID);
    QTreeWidget* list = Tree("resourceRightList");
    ASSERT_EQ(list->topLevelItemCount(), 1);

    // Picks the node in the dialog's resource tree, then OK (or Cancel).
    auto addThrough = [this](unsigned int node, const char* button) {
        ModalAnswerer boxes(0x10, [node, button](QWidget* dialog) {
            auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("resourceTree"));
            // The iterator walks nested items too, which matters because channels and areas can
            // sit at any depth of the tree.
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->data(0, Qt::UserRole).toUInt() == node)
                    tree->setCurrentItem(*it);
            // The click is queued so that it runs from the dialog's event loop after this callback
            // has returned, and the dialog does not close underneath it.
            QMetaObject::invokeMethod(
                dialog->findChild<QPushButton*>(QLatin1String(button)), "click",
                Qt::QueuedConnection);
        });
        QTest::mouseClick(m_pPage->findChild<QPushButton*>(QStringLiteral("addResourceButton")),
                          Qt::LeftButton);
        // An empty list means that the page took the dialog's result without complaint.
        return boxes.Texts();
    };
    // Nothing chosen, and Cancel.
    EXPECT_TRUE(addThrough(0, "okButton").isEmpty());
    EXPECT_TRUE(addThrough(m_dwArea, "cancelButton").isEmpty());
    EXPECT_EQ(list->topLevelItemCount(), 1);
    // An operator gets the five default ticks.
    EXPECT_TRUE(addThrough(m_dwArea, "okButton").isEmpty());
    // The new row appears as soon as the dialog is accepted. It is in the working copy only, since
    // OK on the page has not been clicked.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(Row(list, m_dwArea)->text(1), Text("IDCS_AREA"));
    EXPECT_EQ(Row(list, m_dwArea)->text(2),
              QStringList({Text("IDCS_LIVE_PREVIEW"), Text("IDCS_RECORD"), Text("IDCS_PTZ_CTRL"),
                           Text("IDCS_PLAYBACK"), Text("IDCS_BACKUP")})
                  .join(QStringLiteral("; ")));
    // A channel of that area, and a listed channel.
    EXPECT_EQ(addThrough(m_Channels[1], "okButton"),
              QStringList{Text("IDCS_RESOURCE_PERMISSION_EXIST")});
    EXPECT_EQ(addThrough(m_Channels[0], "okButton"),
              QStringList{Text("IDCS_RESOURCE_PERMISSION_EXIST")});
    // The first channel was refused for its own row, the second for the row of its area. The check
    // works in one direction only: the area could be added although a channel was already listed.
    EXPECT_EQ(list->topLevelItemCount(), 2);
}

TEST_F(RightsEditorTest, UntickingEveryRightKeepsTheRowWithMaskZero)
{
    StoreRights(GUARD_ID, {{m_dwArea, 0x3}, {m_Channels[0], 0x2}});
    Open(GUARD_ID);
    QTreeWidget* list = Tree("resourceRightList");
    // Tree returns the base class, while rootItem belongs to the derived one. The cast is
    // unchecked, so it relies on the page creating this tree as a RightCheckBoxTreeWidget.
    auto* rights = static_cast<RightCheckBoxTreeWidget*>(Tree("spotRightTree"));
    list->setCurrentItem(Row(list, m_Channels[0]));
    // Unchecking the root unchecks all; checking a right marks the root partly checked, and
    // unchecking it again leaves the root unchecked.
    rights->rootItem()->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Right(rights, "IDCS_LIVE_PREVIEW")->checkState(0), Qt::Unchecked);
    // A resource row with no rights shows an empty text, where the device page shows the "no
    // permission" text.
    EXPECT_EQ(Row(list, m_Channels[0])->text(2), QString());
    Right(rights, "IDCS_PTZ_CTRL")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(rights->rootItem()->checkState(0), Qt::PartiallyChecked);
    Right(rights, "IDCS_PTZ_CTRL")->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(rights->rootItem()->checkState(0), Qt::Unchecked);
    EXPECT_EQ(ClickOkAndWait(m_pPage.get()), QStringList());
    // Only one row is looked for, because the area's entry and the added system entry are stored
    // as well.
    EXPECT_TRUE(RightRows(GUARD_ID).contains(QStringLiteral("%1|%2|0").arg(GUARD_ID).arg(m_Channels[0])));
    // The zero entry hides the area's right from the channel.
    CUserIterator users(GUARD_ID);
    // The area still grants 0x3, which includes 0x2. Had the channel's entry been deleted, as the
    // device page does at mask 0, the channel would inherit that right and this check would
    // succeed.
    EXPECT_FALSE(users.GetNext()->CheckNodeRight(m_Channels[0], 0x2));
}

// Fixed: unticking one right of a channel with every right left "Channel Permissions" fully
// ticked until the row was chosen again. The root follows the clicks on its rights at once, as
// the system and device trees do.
TEST_F(RightsEditorTest, TheChannelRootFollowsEachClickOnARightAtOnce)
{
    // These five bits are all that an operator is offered, so the root starts out fully ticked.
    StoreRights(GUARD_ID, {{m_Channels[0], 0x1F}}); // live, record, PTZ, playback, backup
    Open(GUARD_ID);
    QTreeWidget* list = Tree("resourceRightList");
    auto* rights = static_cast<RightCheckBoxTreeWidget*>(Tree("spotRightTree"));
    QTreeWidgetItem* row = Row(list, m_Channels[0]);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    // Makes sure that the click really hit the row. Otherwise the steps below would run without a
    // selected channel.
    ASSERT_EQ(list->currentItem(), row);
    ASSERT_TRUE(rights->isVisible());
    ASSERT_EQ(rights->rootItem()->checkState(0), Qt::Checked);

    // Each step continues from the one before. PTZ goes off and on again, then the ticks fall from
    // five to zero one by one. The root stays partly checked until the last is gone, and record
    // alone brings it back to partly checked.
    const struct
    {
        const char* right;
        Qt::CheckState rightAfter;
        Qt::CheckState rootAfter;
    } clicks[] = {
        {"IDCS_PTZ_CTRL", Qt::Unchecked, Qt::PartiallyChecked},
        {"IDCS_PTZ_CTRL", Qt::Checked, Qt::Checked},
        {"IDCS_LIVE_PREVIEW", Qt::Unchecked, Qt::PartiallyChecked},
        {"IDCS_RECORD", Qt::Unchecked, Qt::PartiallyChecked},
        {"IDCS_PTZ_CTRL", Qt::Unchecked, Qt::PartiallyChecked},
        {"IDCS_PLAYBACK", Qt::Unchecked, Qt::PartiallyChecked},
        {"IDCS_BACKUP", Qt::Unchecked, Qt::Unchecked},
        {"IDCS_RECORD", Qt::Checked, Qt::PartiallyChecked},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.right);
        QTreeWidgetItem* item = Right(rights, c.right);
        ASSERT_NE(item, nullptr);
        ClickCheckBox(rights, item);
        EXPECT_EQ(item->checkState(0), c.rightAfter);
        // Nothing is selected again between the click and this check, so the root has to be
        // brought up to date by the click itself.
        EXPECT_EQ(rights->rootItem()->checkState(0), c.rootAfter);
    }
    // What the tree shows is what the row holds.
    EXPECT_EQ(row->text(2), Text("IDCS_RECORD"));
    // The partially ticked root, clicked, ticks every right.
    ClickCheckBox(rights, rights->rootItem());
    EXPECT_EQ(rights->rootItem()->checkState(0), Qt::Checked);
    EXPECT_EQ(Right(rights, "IDCS_PTZ_CTRL")->checkState(0), Qt::Checked);
    // The row's mask must follow a click on the root just as it follows clicks on single rights.
    EXPECT_EQ(row->text(2), MonitorspotRightDlg::GetRightText(0x1F));
}

} // namespace
} // namespace user_test
