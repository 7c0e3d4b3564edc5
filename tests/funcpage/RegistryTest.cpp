// The page registry: one mask per command id (the first registration's, kept while any
// registration remains), the refusal, the history and its cap, rollbacks, replays, and the
// rights checked again when the user changed or named by the page itself.
#include "FuncPageTestSupport.h"
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "funcpage/CFuncPageViewLayerWidget.h"
#include "shell/CViewElement.h"
#include "shell/CViewTopWidget.h"
#include "shell/CViewUIManagerBase.h"

#include "Lexa.h"

#include <gtest/gtest.h>

using Log = std::vector<std::string>;
using Entries = std::vector<std::pair<unsigned int, unsigned int>>;

namespace {

const unsigned int A = 0x1FF0A0;
const unsigned int B = 0x1FF0B0;
const unsigned int C = 0x1FF0C0;
const unsigned int D = 0x1FF0D0;
const unsigned int E = 0x1FF0E0;
const unsigned long long ALL = ~0ULL;
const unsigned long long CONFIG = 0x80;
const unsigned long long DEVICE_CONFIG = 0x100;

void Open(unsigned int cmd, unsigned int node = 0)
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(cmd, node, _tagFunc_Page_Jump_Param());
}

} // namespace

TEST_F(RegistryTest, TheFirstMaskHoldsForEveryRegistrationAndStaysWhileOneRemains)
{
    Register(A, QStringLiteral("A"), 1, 0);
    Register(A, QStringLiteral("A"), 2, ALL);
    unsigned long long mask = 1;
    ASSERT_TRUE(registry()->GetCmdRightMask(A, mask));
    EXPECT_EQ(0u, mask);

    // The operator may open both registrations, although the second names all rights.
    test_users::LogIn(test_users::OPERATOR);
    EXPECT_TRUE(registry()->HasRightToJump(A));

    // One view's registration goes: the other keeps the command's mask.
    CExeShortcutCmdObject* removed = nullptr;
    registry()->UnRegisterShortcut(A, 1, removed);
    delete removed;
    ASSERT_TRUE(registry()->GetCmdRightMask(A, mask));
    EXPECT_EQ(0u, mask);
    EXPECT_TRUE(registry()->HasRightToJump(A));
    Open(A);
    EXPECT_EQ((Log{"Exec A node=0 replay=0 group=2", "Show A"}), TakeCommandLog());

    // With the last registration the mask goes; a new first registration sets it again.
    registry()->UnRegisterShortcut(A, 2, removed);
    delete removed;
    EXPECT_FALSE(registry()->GetCmdRightMask(A, mask));
    EXPECT_FALSE(registry()->HasRightToJump(A));
    Register(A, QStringLiteral("A"), 3, CONFIG);
    ASSERT_TRUE(registry()->GetCmdRightMask(A, mask));
    EXPECT_EQ(CONFIG, mask);
}

TEST_F(RegistryTest, ARefusalNamesThePageAndOpensNothing)
{
    Register(A, QStringLiteral("A"), 1);
    Open(A);
    Register(B, QStringLiteral("B"), 1, CONFIG);
    Register(B, QStringLiteral("B"), 2, 0);
    TakeCommandLog();
    test_users::LogIn(test_users::OPERATOR);

    const QStringList texts = MessageBoxTextsOf([] { Open(B); });
    EXPECT_TRUE(texts.contains(QStringLiteral("You have no right to use Page B."))) << texts.join('|').toStdString();
    // Neither registration opened, the group's page stayed.
    EXPECT_EQ(Log{}, TakeCommandLog());
    EXPECT_EQ((Entries{{A, 1}}), History());

    test_users::LogIn(test_users::CONFIG_OPERATOR);
    Open(B);
    EXPECT_EQ((Log{"Hide A", "Exec B node=0 replay=0 group=1", "Show B",
                   "Exec B node=0 replay=0 group=2", "Show B"}),
              TakeCommandLog());
    EXPECT_EQ((Entries{{A, 1}, {B, 1}, {B, 2}}), History());
}

TEST_F(RegistryTest, AnUnknownCommandOrGroupOpensNothing)
{
    Register(A, QStringLiteral("A"), 1);
    EXPECT_TRUE(MessageBoxTextsOf([] { Open(B); }).isEmpty());
    registry()->ExecuteShortcut(A, 2, 0, _tagFunc_Page_Jump_Param());
    EXPECT_EQ(Log{}, TakeCommandLog());
    EXPECT_EQ(Entries{}, History());
}

TEST_F(RegistryTest, ReopeningTheCurrentPageShowsItAgainWithOneEntry)
{
    Register(A, QStringLiteral("A"), 1);
    Register(B, QStringLiteral("B"), 1);
    Open(A);
    Open(B, 7);
    Open(B, 8);
    EXPECT_EQ((Log{"Exec A node=0 replay=0 group=1", "Show A", "Hide A",
                   "Exec B node=7 replay=0 group=1", "Show B", "Exec B node=8 replay=0 group=1",
                   "Show B"}),
              TakeCommandLog());
    EXPECT_EQ((Entries{{A, 1}, {B, 1}}), History());
}

TEST_F(RegistryTest, FourHundredJumpsKeepTheNewest301)
{
    Register(A, QStringLiteral("A"), 1);
    Register(B, QStringLiteral("B"), 1);
    // A and B take turns, so no jump re-opens its group's current page.
    for (unsigned int i = 0; i < 400; ++i)
        Open(i % 2 ? B : A, i);
    const std::vector<CFunPageShortcutManager::HistoryItem> history = registry()->GetHistory();
    ASSERT_EQ(301u, history.size());
    for (unsigned int i = 0; i < history.size(); ++i)
        ASSERT_EQ(99 + i, history[i].dwNodeID) << "entry " << i;
}

TEST_F(RegistryTest, ARollbackClosesTheCurrentPageAndShowsThePreviousOne)
{
    Register(D, QStringLiteral("D"), 1, 0, true);
    Register(A, QStringLiteral("A"), 1);
    Register(B, QStringLiteral("B"), 1);
    Register(C, QStringLiteral("C"), 2);

    // One entry: nothing to go back to.
    Open(A);
    TakeCommandLog();
    EXPECT_FALSE(registry()->RollbackGroup(1));
    EXPECT_EQ(Log{}, TakeCommandLog());

    // The page before is shown again without being executed.
    Open(B);
    TakeCommandLog();
    EXPECT_TRUE(registry()->RollbackGroup(1));
    EXPECT_EQ((Log{"Hide B", "Show A"}), TakeCommandLog());
    EXPECT_EQ((Entries{{A, 1}}), History());

    // The group's only page goes: its default page opens, without an entry.
    Open(C);
    TakeCommandLog();
    EXPECT_TRUE(registry()->RollbackGroup(1));
    EXPECT_EQ((Log{"Hide A", "Exec D node=0 replay=0 group=0", "Show D"}), TakeCommandLog());
    EXPECT_EQ((Entries{{C, 2}}), History());

    // A group without entries (and without a view) changes nothing.
    Open(A);
    TakeCommandLog();
    EXPECT_TRUE(registry()->RollbackGroup(9));
    EXPECT_EQ(Log{}, TakeCommandLog());
}

TEST_F(RegistryTest, AGroupReplayCarriesTheReplayFlagAndItsReturnGroup)
{
    Register(D, QStringLiteral("D"), 1, 0, true);
    Register(A, QStringLiteral("A"), 1);
    // No page yet: the default page, with an entry and an all-zero parameter.
    registry()->ExecuteShortcut(1);
    EXPECT_EQ((Log{"Exec D node=0 replay=0 group=0", "Show D"}), TakeCommandLog());
    EXPECT_EQ((Entries{{D, 1}}), History());

    Open(A, 42);
    Register(B, QStringLiteral("B"), 2);
    Open(B);
    TakeCommandLog();
    registry()->ExecuteShortcut(1);
    EXPECT_EQ((Log{"Exec A node=42 replay=1 group=1", "Show A"}), TakeCommandLog());
    // The replayed page is the newest entry now.
    EXPECT_EQ((Entries{{D, 1}, {B, 2}, {A, 1}}), History());
}

TEST_F(RegistryTest, AnIteratorByNameYieldsOneRegistrationAndByIdEvery)
{
    Register(A, QStringLiteral("CMDID_TWICE"), 1);
    Register(A, QStringLiteral("CMDID_TWICE"), 2);
    CFunPageShortcutManager::CShortcutIterator byName(QStringLiteral("CMDID_TWICE"));
    ASSERT_TRUE(byName.HasItem());
    EXPECT_EQ(1u, byName.GetGroupID());
    byName.SetNext();
    EXPECT_FALSE(byName.HasItem());
    EXPECT_FALSE(CFunPageShortcutManager::CShortcutIterator(QStringLiteral("cmdid_twice")).HasItem());

    std::vector<unsigned int> groups;
    for (CFunPageShortcutManager::CShortcutIterator byId(A); byId.HasItem(); byId.SetNext())
        groups.push_back(byId.GetGroupID());
    EXPECT_EQ((std::vector<unsigned int>{1, 2}), groups);
}

// A history entry made by one user and replayed for another is checked again: a page the user
// now logged in may not open leaves the history and the group falls back to what it may show.
TEST_F(RegistryTest, AReplayAfterAUserChangeIsCheckedAgain)
{
    struct Case
    {
        const char* name;
        unsigned long long mask;
        unsigned int nextUser;
        bool replayed;
    };
    const Case cases[] = {
        {"account page for an operator", ALL, test_users::OPERATOR, false},
        {"settings page for an operator", CONFIG, test_users::OPERATOR, false},
        {"settings page for one with the right", CONFIG, test_users::CONFIG_OPERATOR, true},
        {"page open to everyone", 0, test_users::OPERATOR, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Register(D, QStringLiteral("D"), 1, 0, true);
        Register(A, QStringLiteral("A"), 1, c.mask);
        Open(A, 5);
        TakeCommandLog();

        test_users::LogIn(c.nextUser);
        registry()->ExecuteShortcut(1);
        if (c.replayed) {
            EXPECT_EQ((Log{"Exec A node=5 replay=1 group=1", "Show A"}), TakeCommandLog());
            EXPECT_EQ((Entries{{A, 1}}), History());
        } else {
            EXPECT_EQ((Log{"Exec D node=0 replay=0 group=0", "Show D"}), TakeCommandLog());
            EXPECT_EQ((Entries{{D, 1}}), History());
        }
        TearDown();
        SetUp();
    }
}

TEST_F(RegistryTest, ARollbackAfterAUserChangeSkipsPagesTheUserMayNotOpen)
{
    Register(D, QStringLiteral("D"), 1, 0, true);
    Register(A, QStringLiteral("A"), 1, ALL);
    Register(B, QStringLiteral("B"), 1, CONFIG);
    Register(C, QStringLiteral("C"), 1, 0);
    Open(B);
    Open(A);
    Open(C);
    TakeCommandLog();

    test_users::LogIn(test_users::CONFIG_OPERATOR);
    EXPECT_TRUE(registry()->RollbackGroup(1));
    // A (all rights) is dropped; B (the configuration right) is the page before.
    EXPECT_EQ((Log{"Hide C", "Show B"}), TakeCommandLog());
    EXPECT_EQ((Entries{{B, 1}}), History());

    test_users::LogIn(test_users::OPERATOR);
    Register(E, QStringLiteral("E"), 2, 0);
    Open(E);
    TakeCommandLog();
    // B is the group's only entry and the operator may not see it again anyway: it closes.
    EXPECT_TRUE(registry()->RollbackGroup(1));
    EXPECT_EQ((Log{"Hide B", "Exec D node=0 replay=0 group=0", "Show D"}), TakeCommandLog());
}

namespace {

// A page that names a right of its own and records what reaches it.
class RightPage : public CFuncPageViewLayerWidget
{
public:
    explicit RightPage(QWidget* parent) : CFuncPageViewLayerWidget(parent) {}
    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param) override
    {
        opened.push_back(nodeId);
        return true;
    }
    std::vector<unsigned int> opened;
};

} // namespace

class PageRightTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        m_pFrame = ViewFrame::WithRecordingFactories();
        m_pFrame->manager()->CreateView(101, 8, QStringLiteral("pane"));
        m_pFrame->manager()->SwitchViewMode(101, CViewElement::VIEW_MODE_TABBED);
        m_pFrame->manager()->ShowView(101);
        CViewUIManagerBase* ui = m_pFrame->manager()->GetViewContentByID(101)->m_pViewUI;
        m_pPage = new RightPage(ui->GetViewTopWnd());
        m_pPage->hide();
        ui->AddElementToViewWnd(0x9001, m_pPage);
        CExeShortcutCmdObject* command = new CExeShortcutCmdObject;
        command->SetViewID(101);
        command->SetElementID(0x9001);
        registry()->RegisterShortcut(C, QStringLiteral("CMDID_RIGHT_PAGE"),
                                     QStringLiteral("Device settings"), command, 0, 101);
    }
    void TearDown() override
    {
        CExeShortcutCmdObject* command = nullptr;
        registry()->UnRegisterShortcut(C, 101, command);
        delete command;
        m_pFrame.reset();
        RegistryTest::TearDown();
    }

    std::unique_ptr<ViewFrame> m_pFrame;
    RightPage* m_pPage = nullptr;
};

// Pages registered without a mask that still change devices, areas or accounts name their own
// right; the registry checks it before it hides or records anything.
TEST_F(PageRightTest, APageOpensOnlyForUsersWithItsOwnRight)
{
    struct Case
    {
        const char* name;
        unsigned long long mask;
        CFuncPageViewLayerWidget::OpenRightScope scope;
        unsigned int user;
        unsigned int node;
        bool opens;
    };
    using Scope = CFuncPageViewLayerWidget;
    const Case cases[] = {
        {"system right missing", CONFIG, Scope::OPEN_RIGHT_SYSTEM, test_users::OPERATOR, 0, false},
        {"system right held", CONFIG, Scope::OPEN_RIGHT_SYSTEM, test_users::CONFIG_OPERATOR, 0, true},
        {"right on the device", DEVICE_CONFIG, Scope::OPEN_RIGHT_NODE,
         test_users::DEVICE_NODE_OPERATOR, test_users::DEVICE_NODE, true},
        {"right on another device only", DEVICE_CONFIG, Scope::OPEN_RIGHT_NODE,
         test_users::DEVICE_NODE_OPERATOR, 6000, false},
        {"no right named", 0, Scope::OPEN_RIGHT_SYSTEM, test_users::OPERATOR, 0, true},
    };
    Register(A, QStringLiteral("A"), 101);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_users::LogIn(test_users::SUPER);
        Open(A);
        m_pPage->hide();
        m_pPage->opened.clear();
        TakeCommandLog();

        m_pPage->SetOpenRight(c.mask, c.scope);
        test_users::LogIn(c.user);
        const QStringList texts = MessageBoxTextsOf([&] { Open(C, c.node); });
        if (c.opens) {
            EXPECT_TRUE(texts.isEmpty());
            EXPECT_EQ(std::vector<unsigned int>{c.node}, m_pPage->opened);
            EXPECT_FALSE(m_pPage->isHidden());
            EXPECT_EQ((Log{"Hide A"}), TakeCommandLog());
        } else {
            EXPECT_TRUE(texts.contains(QStringLiteral("You have no right to use Device settings.")));
            EXPECT_TRUE(m_pPage->opened.empty());
            EXPECT_TRUE(m_pPage->isHidden());
            // The group's page stays where it was.
            EXPECT_EQ(Log{}, TakeCommandLog());
            EXPECT_EQ(A, History().back().first);
        }
    }
}

class RollbackViewsTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        m_pFrame = ViewFrame::WithRecordingFactories();
        for (unsigned int id : {101u, 102u}) {
            m_pFrame->manager()->CreateView(id, id == 101 ? 8 : 1, QStringLiteral("view"));
            m_pFrame->manager()->SwitchViewMode(id, CViewElement::VIEW_MODE_TABBED);
        }
    }
    void TearDown() override
    {
        m_pFrame.reset();
        RegistryTest::TearDown();
    }
    std::unique_ptr<ViewFrame> m_pFrame;
};

// When the newest entry belongs to another tabbed view whose tab is behind, a rollback brings
// that view back with its page; a view whose tab was closed is passed over.
TEST_F(RollbackViewsTest, ARollbackBringsBackTheTabOfTheNewestEntry)
{
    Register(A, QStringLiteral("A"), 101);
    Register(B, QStringLiteral("B"), 101);
    Register(C, QStringLiteral("X"), 102);
    CMonitorViewManager* manager = m_pFrame->manager();
    for (bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "tab closed" : "tab behind");
        Open(A);
        Open(B);
        Open(C, 3);
        manager->ShowView(101);
        if (minimised)
            manager->MinView(102);
        else
            manager->HideView(102);
        TakeCommandLog();

        EXPECT_TRUE(registry()->RollbackGroup(101));
        if (minimised)
            EXPECT_EQ((Log{"Hide B", "Show A"}), TakeCommandLog());
        else
            EXPECT_EQ((Log{"Hide B", "Show A", "Exec X node=3 replay=1 group=102", "Show X"}),
                      TakeCommandLog());
    }
}
