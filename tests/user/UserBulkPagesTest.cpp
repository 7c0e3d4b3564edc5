// The pages that act on several users at once, opened as the user management page and the
// command menu open them: the names in the title, one pack for all users, and who is never
// acted on (the super administrator; for deletion also the logged-in user).
#include "UserPageTestSupport.h"

#include "user/UserDeleteDlg.h"
#include "user/UserRightClearDlg.h"
#include "user/UserRightDefaultDlg.h"

#include <Warden.h>

#include <QLabel>

namespace user_test
{
namespace
{

class UserBulkPagesTest : public UserPageTest
{
protected:
    // Shows the page first and hands over the ids afterwards. The node id is 0 because the users
    // travel in the list parameter. The caller owns the page.
    template <class Page>
    std::unique_ptr<Page> Open(const UserBulkPageBase::UserIdList& ids)
    {
        std::unique_ptr<Page> page(new Page);
        page->resize(1100, 400);
        page->show();
        page->SetExeParam(0, UserBulkPageBase::ListParam(ids));
        return page;
    }

    static QString MainTitle(QWidget* page)
    {
        return page->findChild<QLabel*>(QStringLiteral("mainTitle"))->text();
    }

    // Reads the table itself, not the user store, so a test sees what was really saved; the order
    // by id makes the result comparable as a list.
    QStringList UserNames()
    {
        return Sql(QStringLiteral("SELECT NAME FROM T_USER_INFO ORDER BY USER_ID;"));
    }
};

TEST_F(UserBulkPagesTest, DeletingThreeUsersNamesThemAndSavesOnePack)
{
    // The user store and the database table are filled separately, so the extra user has to be put
    // into both.
    StoreUsers({User(9011, "anna", LEVEL_OPERATOR, "a")});
    AddDatabaseUsers({User(9011, "anna", LEVEL_OPERATOR, "a")});
    // Gives guard a right row, so that the empty result below shows the deletion took it along.
    StoreRights(GUARD_ID, {{GUARD_ID, 0x1}});
    auto page = Open<UserDeleteDlg>({GUARD_ID, CLERK_ID, 9011});
    EXPECT_EQ(MainTitle(page.get()),
              Text("IDCS_DELETE_USER_S").arg(QStringLiteral("guard;clerk;anna")));
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList());
    EXPECT_EQ(WrittenPacks(), 1);
    EXPECT_EQ(UserNames(), QStringList({QStringLiteral("root"), QStringLiteral("boss")}));
    EXPECT_TRUE(RightRows(GUARD_ID).isEmpty());
    // The SQL checks above cover the database; this one covers the user store.
    CUserIterator gone(GUARD_ID);
    EXPECT_FALSE(gone.HasUser());
}

TEST_F(UserBulkPagesTest, ABulkDeleteLeavesTheLoggedInUserAndTheSuperAdministrator)
{
    // Three ids go in: root falls out as super administrator, boss as the logged-in user, and
    // guard remains. Clerk was not in the list and has to survive.
    auto page = Open<UserDeleteDlg>({ROOT_ID, BOSS_ID, GUARD_ID});
    EXPECT_EQ(MainTitle(page.get()), Text("IDCS_DELETE_USER_S").arg(QStringLiteral("guard")));
    EXPECT_EQ(page->GetUserIDList(), UserBulkPageBase::UserIdList{GUARD_ID});
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList());
    EXPECT_EQ(UserNames(), QStringList({QStringLiteral("root"), QStringLiteral("boss"),
                                        QStringLiteral("clerk")}));
    CUserIterator me(BOSS_ID);
    EXPECT_TRUE(me.HasUser());
}

TEST_F(UserBulkPagesTest, ClearingUsersWithoutRightsSavesNothing)
{
    auto page = Open<UserRightClearDlg>({GUARD_ID, CLERK_ID});
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList());
    EXPECT_EQ(WrittenPacks(), 0);

    // Second half: clerk now has a right, so the same list, handed to the same page again, yields
    // one pack where it gave none before.
    StoreRights(CLERK_ID, {{CLERK_ID, 0x41}});
    page->SetExeParam(0, UserBulkPageBase::ListParam({GUARD_ID, CLERK_ID}));
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList());
    EXPECT_EQ(WrittenPacks(), 1);
    EXPECT_TRUE(RightRows(CLERK_ID).isEmpty());
}

TEST_F(UserBulkPagesTest, DefaultRightsNeverReachTheSuperAdministrator)
{
    // Root starts with one row of mask 1, which must read the same afterwards, while guard has to
    // end with at least one row.
    StoreRights(ROOT_ID, {{ROOT_ID, 0x1}});
    auto page = Open<UserRightDefaultDlg>({ROOT_ID, GUARD_ID});
    EXPECT_EQ(MainTitle(page.get()),
              Text("IDCS_SURE_RESTORE_ACCOUNT_PERMISSION_S").arg(QStringLiteral("guard")));
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList());
    EXPECT_EQ(RightRows(ROOT_ID), QStringList{QStringLiteral("%1|%1|1").arg(ROOT_ID)});
    EXPECT_FALSE(RightRows(GUARD_ID).isEmpty());
}

TEST_F(UserBulkPagesTest, AReShowFromTheHistorySavesNothing)
{
    auto page = Open<UserDeleteDlg>({GUARD_ID});
    const QString title = MainTitle(page.get());
    _tagFunc_Page_Jump_Param replay = UserBulkPageBase::ListParam({CLERK_ID});
    // Marks the jump as a repeat from the history. The page then holds no users but keeps the
    // title it had, so OK has nothing to act on, neither clerk nor the earlier guard.
    replay.dwReplay = 1;
    page->SetExeParam(0, replay);
    EXPECT_TRUE(page->GetUserIDList().empty());
    EXPECT_EQ(MainTitle(page.get()), title);
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList());
    EXPECT_EQ(WrittenPacks(), 0);
}

TEST_F(UserBulkPagesTest, AnOperatorCannotDeleteUsers)
{
    auto page = Open<UserDeleteDlg>({CLERK_ID});
    // The login changes after the page was opened, so the refusal has to come from a check made on
    // OK, not from one made on opening.
    LogIn(GUARD_ID);
    EXPECT_EQ(ClickOkAndWait(page.get()), QStringList{Text("IDCS_NO_ACCOUNT_PERMISSION")});
    EXPECT_EQ(WrittenPacks(), 0);
}

} // namespace
} // namespace user_test
