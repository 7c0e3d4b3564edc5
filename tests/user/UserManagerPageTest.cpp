// The user management page and the command menu of one user, with the pages they open
// registered as the program registers them: the buttons following the selection, the rights
// pane (its system root ticked only over ticked rights), the list rebuilt on show, and the
// lists and ids the jumps carry.
#include "UserPageTestSupport.h"

#include "user/ChangeUserDlg.h"
#include "user/UserDeleteDlg.h"
#include "user/UserManagerBodyDlg.h"
#include "user/UserRightDefaultDlg.h"

#include "funcpage/CExeShortcutCmdObject.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/DescriptionLabel.h"
#include "funcpage/FuncPageCmdID.h"
#include "funcpage/LinkButton.h"
#include "widgets/VistaTreeWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace user_test
{
namespace
{

using namespace FUNC_PAGE_CMD_ID;

// Hands each jump to its page, as the program's command objects do, and records it.
class PageCommand : public CExeShortcutCmdObject
{
public:
    // Both pointers are borrowed. A null page is allowed: the jump is then recorded and goes
    // nowhere, which suits tests that only ask which id was sent.
    explicit PageCommand(CFuncPageViewLayerWidget* page, std::vector<unsigned int>* jumps)
        : m_pPage(page), m_pJumps(jumps)
    {
    }
    bool ExecutCmd(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override
    {
        m_pJumps->push_back(nodeId);
        if (m_pPage)
            m_pPage->SetExeParam(nodeId, param);
        return true;
    }
    bool Show() override { return true; }
    bool Hide() override { return true; }

private:
    CFuncPageViewLayerWidget* m_pPage;
    // Points into a value of the fixture's m_Jumps. A std::map does not move its elements when
    // others are added, so the pointer stays good while more commands are registered.
    std::vector<unsigned int>* m_pJumps;
};

class UserManagerPageTest : public UserPageTest
{
protected:
    // The page is built only after the base fixture is up, and gets a fixed size because the tests
    // click at positions computed from its layout.
    void SetUp() override
    {
        UserPageTest::SetUp();
        m_pPage.reset(new UserManagerBodyDlg);
        m_pPage->resize(1400, 800);
    }

    // The registry outlives the single test, so each command registered here must go again; it
    // would otherwise keep pointers to pages and vectors that no longer exist. Pages local to a
    // test are already destroyed at this point, which does no harm because deleting a PageCommand
    // does not touch its page.
    void TearDown() override
    {
        CFunPageShortcutManager* registry = CFunPageShortcutManager::GetInstance();
        for (unsigned int id : m_Registered) {
            // Unregistering hands the command back through this reference and the test deletes it.
            // Starting from null makes the delete harmless if nothing is handed back.
            CExeShortcutCmdObject* command = nullptr;
            registry->UnRegisterShortcut(id, 77, command);
            delete command;
        }
        // Released before the base fixture takes down what the page was built on.
        m_pPage.reset();
        UserPageTest::TearDown();
    }

    // Binds a command id to a recording command. The 77 must match the one in TearDown, and the id
    // is remembered there for removal. Looking up m_Jumps[cmdId] creates the empty vector the
    // command writes to.
    void Register(unsigned int cmdId, const char* name, CFuncPageViewLayerWidget* page)
    {
        CFunPageShortcutManager::GetInstance()->RegisterShortcut(
            cmdId, QLatin1String(name), QLatin1String(name),
            new PageCommand(page, &m_Jumps[cmdId]), ~0ULL, 77);
        m_Registered.push_back(cmdId);
    }

    QTreeWidget* List() { return m_pPage->findChild<QTreeWidget*>(QStringLiteral("userList")); }

    // Finds a row by the user id kept in column 0 under Qt::UserRole, so it does not depend on
    // sorting. Gives null for a user not in the list. Look rows up again after the page was shown
    // anew, since the list is rebuilt then.
    QTreeWidgetItem* Row(unsigned int userId)
    {
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            if (List()->topLevelItem(i)->data(0, Qt::UserRole).toUInt() == userId)
                return List()->topLevelItem(i);
        return nullptr;
    }

    // Selects the rows as Ctrl+clicks do.
    void Select(const std::vector<unsigned int>& ids)
    {
        // Each click toggles its row, so the selection has to start empty. An id given twice ends
        // up unselected but current, which one test below relies on; an empty list just clears the
        // selection.
        List()->clearSelection();
        for (unsigned int id : ids) {
            QTreeWidgetItem* row = Row(id);
            ASSERT_NE(row, nullptr) << id;
            const QRect rect = List()->visualItemRect(row);
            QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              rect.center());
        }
    }

    // The enabled buttons among change, delete, set rights, default rights, clear rights.
    QStringList EnabledButtons()
    {
        // Names come out in the fixed order of this array, whatever the layout, so expectations
        // must list them in the same order.
        QStringList enabled;
        for (const char* name : {"changeButton", "deleteButton", "setRightButton",
                                 "defaultRightButton", "clearRightButton"})
            if (m_pPage->findChild<QPushButton*>(QLatin1String(name))->isEnabled())
                enabled << QLatin1String(name);
        return enabled;
    }

    void Click(const char* button)
    {
        QTest::mouseClick(m_pPage->findChild<QPushButton*>(QLatin1String(button)),
                          Qt::LeftButton);
    }

    std::unique_ptr<UserManagerBodyDlg> m_pPage;
    // Per command id, the node ids of its jumps in the order they happened.
    std::map<unsigned int, std::vector<unsigned int>> m_Jumps;
    std::vector<unsigned int> m_Registered;
};

TEST_F(UserManagerPageTest, ListShowsEveryUserWithItsColumns)
{
    // The lambda is called on the spot, because the character arrays of the record cannot be set
    // through User(). With the fixture's root, boss, guard and clerk this makes the five rows
    // expected below.
    StoreUsers({[] {
        _user_info u = User(9020, "night", LEVEL_OPERATOR, "x");
        std::strcpy(u.tel, "5551234");
        std::strcpy(u.email, "night@host.org");
        std::strcpy(u.description, "back door");
        u.lockFlag = 1;
        return u;
    }()});
    m_pPage->show();
    ASSERT_EQ(List()->topLevelItemCount(), 5);
    const struct
    {
        unsigned int id;
        QStringList columns;
    } rows[] = {
        {ROOT_ID, {"root", Text("IDCS_SUPER_ADMIN"), "", "", Text("IDCS_NO"), ""}},
        {BOSS_ID, {"boss", Text("IDCS_ADMIN"), "", "", Text("IDCS_NO"), ""}},
        {9020,
         {"night", Text("IDCS_OPERATOR"), "5551234", "night@host.org", Text("IDCS_YES"),
          "back door"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        QTreeWidgetItem* row = Row(r.id);
        ASSERT_NE(row, nullptr);
        QStringList columns;
        // The six columns are name, level, telephone, e-mail, locked and description.
        for (int c = 0; c < 6; ++c)
            columns << row->text(c);
        EXPECT_EQ(columns, r.columns);
    }
    // Nothing is selected after the first show, so the buttons that need a user are off while
    // adding stays possible.
    EXPECT_TRUE(EnabledButtons().isEmpty());
    EXPECT_TRUE(m_pPage->findChild<QPushButton*>(QStringLiteral("addButton"))->isEnabled());
}

TEST_F(UserManagerPageTest, ButtonsFollowTheSelection)
{
    // boss, an administrator, is logged in.
    const QStringList all = {"changeButton", "deleteButton", "setRightButton",
                             "defaultRightButton", "clearRightButton"};
    // A button is on only if its action suits the whole selection. Changing and setting rights
    // need exactly one user. Guard with boss loses deletion, because boss is logged in, but keeps
    // the default and clear buttons. Guard with root loses everything, as root's rights and
    // account are out of reach for all three bulk actions.
    const struct
    {
        const char* name;
        std::vector<unsigned int> selection;
        QStringList enabled;
    } cases[] = {
        {"nothing", {}, {}},
        {"the super administrator", {ROOT_ID}, {"changeButton"}},
        {"the logged-in administrator", {BOSS_ID},
         {"changeButton", "setRightButton", "defaultRightButton", "clearRightButton"}},
        {"an operator", {GUARD_ID}, all},
        {"two operators", {GUARD_ID, CLERK_ID},
         {"deleteButton", "defaultRightButton", "clearRightButton"}},
        {"an operator and the logged-in user", {GUARD_ID, BOSS_ID},
         {"defaultRightButton", "clearRightButton"}},
        {"an operator and the super administrator", {GUARD_ID, ROOT_ID}, {}},
    };
    m_pPage->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selection);
        EXPECT_EQ(EnabledButtons(), c.enabled);
        // Compared as a list, so the page has to give the ids in the order they were clicked:
        // guard comes before root in the last case.
        EXPECT_EQ(m_pPage->selectedUserIDs(), c.selection);
    }
    // With the super administrator logged in, an administrator may be deleted.
    LogIn(ROOT_ID);
    // Boss alone had four buttons while logged in; now that root is, deletion joins them.
    Select({BOSS_ID});
    EXPECT_EQ(EnabledButtons(), all);
}

TEST_F(UserManagerPageTest, PaneShowsTheRightsOfOneSelectedUser)
{
    BuildNodeTree();
    // Three kinds of entries for guard: a channel, a device and, under the user's own id, the
    // system rights. Mask 0x1FF has its nine lowest bits set and gives the nine names below. Mask
    // 0x40 is bit 6, the seventh name in that list, device talkback; under the user's own id the
    // same bit means the local log.
    StoreRights(GUARD_ID, {{m_Channels[0], 0x1FF}, {m_dwDevice, 0x40}, {GUARD_ID, 0x40}});
    m_pPage->show();
    auto* resources = m_pPage->findChild<QTreeWidget*>(QStringLiteral("paneResourceTree"));
    auto* system = m_pPage->findChild<QTreeWidget*>(QStringLiteral("paneSystemTree"));
    Select({GUARD_ID});
    ASSERT_EQ(resources->topLevelItemCount(), 2);
    QStringList texts;
    // Joins resource name and rights into one text, so the checks can ask for a pair without
    // fixing the order of the rows.
    for (int i = 0; i < resources->topLevelItemCount(); ++i)
        texts << resources->topLevelItem(i)->text(1) + ":" + resources->topLevelItem(i)->text(2);
    const QString nine = QStringList({Text("IDCS_LIVE_PREVIEW"), Text("IDCS_RECORD"),
                                      Text("IDCS_PTZ_CTRL"), Text("IDCS_PLAYBACK"),
                                      Text("IDCS_BACKUP"), Text("IDCS_CAMERA_CONFIG"),
                                      Text("IDCS_DEVICE_TALKBACK"), Text("IDCS_DEVICE_CONFIG"),
                                      Text("IDCS_DEVICE_LOG_VIEW")})
                             .join(QStringLiteral("; "));
    EXPECT_TRUE(texts.contains(Text("IDCS_MP") + ":" + nine)) << texts.join('\n').toStdString();
    EXPECT_TRUE(texts.contains(Text("IDCS_QLU_DVR") + ":" + Text("IDCS_DEVICE_TALKBACK")));
    QTreeWidgetItem* root = system->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    // Only 0x40 is set among the system rights: broadcast is off and the local log on, so the root
    // stands half ticked.
    EXPECT_EQ(root->checkState(0), Qt::PartiallyChecked);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(root->child(1)->checkState(0), Qt::Checked);
    // Without this flag the user cannot toggle the box; the pane only displays rights.
    EXPECT_FALSE(root->child(1)->flags() & Qt::ItemIsUserCheckable);

    // Neither the super administrator nor a selection of two users has rights to display, and the
    // trees must also lose what guard left in them.
    for (const std::vector<unsigned int>& selection :
         {std::vector<unsigned int>{ROOT_ID}, std::vector<unsigned int>{GUARD_ID, CLERK_ID}}) {
        Select(selection);
        EXPECT_EQ(resources->topLevelItemCount(), 0);
        EXPECT_EQ(system->topLevelItemCount(), 0);
    }
}

TEST_F(UserManagerPageTest, ThePanesSystemRootIsTickedOnlyWhenEveryRightBelowItIs)
{
    auto* system = m_pPage->findChild<QTreeWidget*>(QStringLiteral("paneSystemTree"));
    // The root follows its two children: 0x41 is 0x1 and 0x40 together and ticks it fully, one of
    // the two bits alone ticks it half, and 0 leaves it empty.
    const struct
    {
        const char* name;
        unsigned long long mask; // the operator's system rights
        Qt::CheckState root;
    } cases[] = {
        {"neither broadcast nor the local log", 0, Qt::Unchecked},
        {"broadcast only", 0x1, Qt::PartiallyChecked},
        {"the local log only", 0x40, Qt::PartiallyChecked},
        {"both", 0x41, Qt::Checked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRights(GUARD_ID, {{GUARD_ID, c.mask}});
        // Hiding and showing makes the page take up the rights just stored. The selection is made
        // afresh afterwards, on the rebuilt list.
        m_pPage->hide();
        m_pPage->show();
        Select({GUARD_ID});
        QTreeWidgetItem* root = system->topLevelItem(0);
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->childCount(), 2);
        EXPECT_EQ(root->child(0)->checkState(0), (c.mask & 0x1) ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(root->child(1)->checkState(0), (c.mask & 0x40) ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(root->checkState(0), c.root);
    }
}

TEST_F(UserManagerPageTest, DeleteCarriesTheSelectionAndTheListFollowsTheStore)
{
    UserDeleteDlg deletePage;
    // The click reaches the page through PageCommand, which passes the parameter to SetExeParam;
    // the ids read back below are thus those the jump carried.
    Register(CMDID_DELETE_USER_ACCOUNT, "CMDID_DELETE_USER_ACCOUNT", &deletePage);
    m_pPage->show();
    Select({GUARD_ID, CLERK_ID});
    Click("deleteButton");
    EXPECT_EQ(deletePage.GetUserIDList(), (UserBulkPageBase::UserIdList{GUARD_ID, CLERK_ID}));
    // PageCommand does not show its page, so the test does it before clicking OK.
    deletePage.show();
    EXPECT_EQ(ClickOkAndWait(&deletePage), QStringList());
    // Shown again: the deleted users are gone, nothing is selected.
    m_pPage->hide();
    m_pPage->show();
    // Of the fixture's four users, root and boss remain.
    EXPECT_EQ(List()->topLevelItemCount(), 2);
    EXPECT_TRUE(List()->selectedItems().isEmpty());
    EXPECT_TRUE(EnabledButtons().isEmpty());
}

TEST_F(UserManagerPageTest, SelectionIsKeptByIdAcrossAShow)
{
    m_pPage->show();
    Select({CLERK_ID});
    // A further user changes the list while clerk is selected, so a selection remembered by row
    // number could land on someone else.
    StoreUsers({User(9021, "aaron", LEVEL_OPERATOR, "x")});
    m_pPage->hide();
    m_pPage->show();
    ASSERT_EQ(List()->selectedItems().size(), 1);
    // The current row has to follow the same user as the selection. All five buttons being on
    // shows that the button states were brought up to date too.
    EXPECT_EQ(List()->currentItem(), Row(CLERK_ID));
    EXPECT_EQ(EnabledButtons().size(), 5);
}

TEST_F(UserManagerPageTest, ChangeAndSetRightsAndDoubleClickJumpWithTheCurrentUser)
{
    // No pages are attached: only the ids sent with the jumps matter here.
    Register(CMDID_CHANGE_USER_ACCOUNT, "CMDID_CHANGE_USER_ACCOUNT", nullptr);
    Register(CMDID_USER_RIGHT_SETUP, "CMDID_USER_RIGHT_SETUP", nullptr);
    Register(CMDID_CREATE_USER_ACCOUNT, "CMDID_CREATE_USER_ACCOUNT", nullptr);
    m_pPage->show();
    Select({GUARD_ID});
    Click("changeButton");
    Click("setRightButton");
    Click("addButton");
    const QRect rect = List()->visualItemRect(Row(CLERK_ID));
    // A plain click first moves the selection from guard to clerk, and the double click then jumps
    // for clerk. The change command therefore records guard from the button and clerk from the
    // double click.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    EXPECT_EQ(m_Jumps[CMDID_CHANGE_USER_ACCOUNT],
              (std::vector<unsigned int>{GUARD_ID, CLERK_ID}));
    EXPECT_EQ(m_Jumps[CMDID_USER_RIGHT_SETUP], std::vector<unsigned int>{GUARD_ID});
    // Creating a user concerns no existing one, so the jump carries 0 although guard was selected.
    EXPECT_EQ(m_Jumps[CMDID_CREATE_USER_ACCOUNT], std::vector<unsigned int>{0});
}

TEST_F(UserManagerPageTest, ChangeAndSetRightsTakeTheOneSelectedUserNotTheLastClicked)
{
    Register(CMDID_CHANGE_USER_ACCOUNT, "CMDID_CHANGE_USER_ACCOUNT", nullptr);
    Register(CMDID_USER_RIGHT_SETUP, "CMDID_USER_RIGHT_SETUP", nullptr);
    m_pPage->show();
    // A Ctrl+click that unselects a row still makes it the list's current row.
    Select({GUARD_ID, CLERK_ID, CLERK_ID});
    // The second click on clerk took it out again, so guard is the only selected row while clerk
    // is still the current one.
    ASSERT_EQ(List()->selectedItems(), QList<QTreeWidgetItem*>{Row(GUARD_ID)});
    ASSERT_TRUE(EnabledButtons().contains(QStringLiteral("changeButton")));
    Click("changeButton");
    Click("setRightButton");
    // Both jumps have to name guard; an id taken from the current row would be clerk's and would
    // open the wrong account.
    EXPECT_EQ(m_Jumps[CMDID_CHANGE_USER_ACCOUNT], std::vector<unsigned int>{GUARD_ID});
    EXPECT_EQ(m_Jumps[CMDID_USER_RIGHT_SETUP], std::vector<unsigned int>{GUARD_ID});
}

// Builds on the manager page's fixture for its command registration and jump records; the menu
// under test is a separate page.
class ChangeUserDlgTest : public UserManagerPageTest
{
protected:
    void SetUp() override
    {
        UserManagerPageTest::SetUp();
        m_pMenu.reset(new ChangeUserDlg);
        m_pMenu->resize(1200, 700);
    }
    void TearDown() override
    {
        // The menu goes before the base fixture, in reverse order of construction.
        m_pMenu.reset();
        UserManagerPageTest::TearDown();
    }

    // Takes the user as node id, not in a list as the bulk pages do. Hiding first makes the later
    // show a real one when the menu is already open for another user, and the id has to be set
    // before it.
    void OpenMenu(unsigned int userId)
    {
        m_pMenu->hide();
        m_pMenu->SetExeParam(userId, _tagFunc_Page_Jump_Param());
        m_pMenu->show();
    }

    // Captions of the links shown, in the menu's order, so tests can address a link by its index.
    QStringList Captions()
    {
        QStringList captions;
        for (LinkButton* link : m_pMenu->shownLinks())
            captions << link->text();
        return captions;
    }

    QString Description()
    {
        return m_pMenu->findChild<DescriptionLabel*>()->textLabel()->text();
    }

    std::unique_ptr<ChangeUserDlg> m_pMenu;
};

TEST_F(ChangeUserDlgTest, TheSuperAdministratorGetsOnlyThePropertyLinks)
{
    OpenMenu(ROOT_ID);
    EXPECT_EQ(Captions(),
              QStringList({Text("IDCS_CHANGE_ACCOUNT_NAME"), Text("IDCS_CHANGE_ACCOUNT_PSW"),
                           Text("IDCS_CHANGE_EMAIL"), Text("IDCS_CHANGE_PHONE"),
                           Text("IDCS_CHANGE_ACCOUNT_DESCRIPTION")}));
    EXPECT_TRUE(m_pMenu->findChild<LinkButton*>(
                          QStringLiteral("CMDID_CHANGE_AND_DELETE_USER_ACCOUNT"))
                    ->isVisible());
    // The description is one label with a line per fact: here the name, then the password
    // protection.
    EXPECT_EQ(Description(), QStringLiteral("root\n") + Text("IDCS_PSW_PROTECT"));
}

TEST_F(ChangeUserDlgTest, ALockedOperatorWithRightsControlOn)
{
    // The empty password is deliberate: it removes the protection line from the description
    // expected below.
    _user_info night = User(9022, "night", LEVEL_OPERATOR, "");
    night.lockFlag = 1;
    night.rightsCtrlEnable = 1;
    StoreUsers({night});
    OpenMenu(9022);
    const QStringList captions = Captions();
    // The operator gets ten links. The last two, at index 8 and 9, name the action that reverses
    // the present state: a locked account offers unlocking, and rights control that is on offers
    // closing it.
    ASSERT_EQ(captions.size(), 10);
    EXPECT_EQ(captions.at(8), Text("IDCS_UNLOCK"));
    EXPECT_EQ(captions.at(9), Text("IDCS_CLOSE_PERMISSION"));
    // An empty password: no protection line.
    EXPECT_EQ(Description(), QStringList({QStringLiteral("night"), Text("IDCS_OPEN_PERMISSION"),
                                          Text("IDCS_LOCK")})
                                 .join('\n'));
    // The counter-check in the same menu object: guard is neither locked nor under rights control,
    // so both captions must turn round.
    OpenMenu(GUARD_ID);
    EXPECT_EQ(Captions().at(8), Text("IDCS_LOCK_ACCOUNT"));
    EXPECT_EQ(Captions().at(9), Text("IDCS_OPEN_PERMISSION"));
}

// The reset page is reached by its command id only: its link is there, hidden, for every user.
TEST_F(ChangeUserDlgTest, TheResetLinkIsBuiltButNeverShown)
{
    for (unsigned int user : {ROOT_ID, GUARD_ID}) {
        SCOPED_TRACE(user);
        OpenMenu(user);
        // Looked up by object name, because findChild also finds hidden children while shownLinks
        // leaves this one out.
        auto* reset = m_pMenu->findChild<LinkButton*>(QStringLiteral("CMDID_RESET_USER_ACCOUNT_PWD"));
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(reset->text(), Text("IDCS_RESET_ACCOUNT_PSW"));
        EXPECT_FALSE(reset->isVisible());
        EXPECT_FALSE(m_pMenu->shownLinks().contains(reset));
    }
}

TEST_F(ChangeUserDlgTest, RestoreDefaultOpensTheBulkPageWithThatOneUser)
{
    UserRightDefaultDlg defaultPage;
    Register(CMDID_USER_RIGHT_DEFAULT, "CMDID_USER_RIGHT_DEFAULT", &defaultPage);
    Register(CMDID_CHANGE_USER_ACCOUNT_NAME, "CMDID_CHANGE_USER_ACCOUNT_NAME", nullptr);
    OpenMenu(GUARD_ID);
    QTest::mouseClick(m_pMenu->findChild<LinkButton*>(QStringLiteral("CMDID_USER_RIGHT_DEFAULT")),
                      Qt::LeftButton);
    QTest::mouseClick(
        m_pMenu->findChild<LinkButton*>(QStringLiteral("CMDID_CHANGE_USER_ACCOUNT_NAME")),
        Qt::LeftButton);
    // The two jumps carry the user differently. The default page handles several users, so its
    // node id is 0 and guard arrives in the list parameter. The name page handles one, so guard's
    // id is itself the node id.
    EXPECT_EQ(m_Jumps[CMDID_USER_RIGHT_DEFAULT], std::vector<unsigned int>{0});
    EXPECT_EQ(defaultPage.GetUserIDList(), UserBulkPageBase::UserIdList{GUARD_ID});
    EXPECT_EQ(m_Jumps[CMDID_CHANGE_USER_ACCOUNT_NAME], std::vector<unsigned int>{GUARD_ID});
}

} // namespace
} // namespace user_test
