// The login check: its fixed order on the user store and on the database of the start-up
// login, the online table, and the password check of the screen lock.
#include "UserTestSupport.h"

#include "user/COnlineUserManager.h"

#include "Database/CDatabaseManager.h"

#include <CSingleton.h>
#include <Warden.h>

namespace user_test
{
namespace
{

// Checks the answers of COnlineUserManager directly, without a dialog. Accounts supplies one user
// for each reason of refusal, and RunLoginCases plays a table of logins against one manager. The
// same CHECK_ORDER table runs once with the users in the store and once with only the database
// filled, so both ways must give the same codes, ids and levels. A successful row leaves its user
// online for the rows after it, which makes the order of rows matter.
class OnlineUserManagerTest : public UserTest
{
protected:
    // Looked up on each call, so no test holds a manager that has been released.
    COnlineUserManager* Users() { return CSingleton<COnlineUserManager>::GetInstance(); }

    static std::list<_user_info> Accounts()
    {
        _user_info locked = User(12, "locked", LEVEL_OPERATOR, "lockpw");
        locked.lockFlag = 1;
        _user_info limited = User(13, "limited", LEVEL_OPERATOR, "macpw");
        // The address limit applies only with both flags set; "ctrloff" below has macLimited alone
        // and may log in from another address.
        limited.rightsCtrlEnable = 1;
        limited.macLimited = 1;
        // Has two reasons for refusal at once, so the code returned shows which is checked first.
        _user_info lockedAndLimited = User(15, "both", LEVEL_ADMIN, "bothpw");
        lockedAndLimited.lockFlag = 1;
        lockedAndLimited.rightsCtrlEnable = 1;
        lockedAndLimited.macLimited = 1;
        _user_info unlimited = User(16, "ctrloff", LEVEL_OPERATOR, "offpw");
        unlimited.macLimited = 1;
        return {User(10, "root", LEVEL_SUPER, "rootpw"),
                User(11, "boss", LEVEL_ADMIN, "bosspw"),
                locked,
                limited,
                User(14, "nopw", LEVEL_OPERATOR, ""),
                lockedAndLimited,
                unlimited};
    }
};

struct LoginCase
{
    const char* name;
    const char* user;
    const char* password;
    const char* mac;
    USER_LOGIN_ERROR_CODE code;
    // 0 stands for a name that was not found. A refusal of a known user still reports the id of
    // that user.
    unsigned int userId;
    unsigned char level;
};

// Each row logs in a user not yet online.
const LoginCase CHECK_ORDER[] = {
    {"unknown name", "ghost", "rootpw", "", USER_LOGIN_NO_USER, 0, 0},
    {"name differs in case", "ROOT", "rootpw", "", USER_LOGIN_NO_USER, 0, 0},
    {"empty name", "", "", "", USER_LOGIN_NO_USER, 0, 0},
    {"wrong password", "root", "rootPW", "", USER_LOGIN_PASSWORD_ERROR, 10, LEVEL_SUPER},
    {"password with a trailing space", "boss", "bosspw ", "", USER_LOGIN_PASSWORD_ERROR, 11,
     LEVEL_ADMIN},
    {"wrong password of a locked user", "locked", "nope", "", USER_LOGIN_PASSWORD_ERROR, 12,
     LEVEL_OPERATOR},
    {"locked user", "locked", "lockpw", "", USER_LOGIN_LOCKED, 12, LEVEL_OPERATOR},
    {"locked before the MAC limit", "both", "bothpw", "00:11:22:33:44:55", USER_LOGIN_LOCKED, 15,
     LEVEL_ADMIN},
    {"MAC limit with another address", "limited", "macpw", "00:11:22:33:44:55",
     USER_LOGIN_MAC_LIMITED, 13, LEVEL_OPERATOR},
    {"MAC limit without rights control", "ctrloff", "offpw", "00:11:22:33:44:55",
     USER_LOGIN_SUCCESS, 16, LEVEL_OPERATOR},
    {"MAC limit, the client's empty address", "limited", "macpw", "", USER_LOGIN_SUCCESS, 13,
     LEVEL_OPERATOR},
    {"empty password", "nopw", "", "", USER_LOGIN_SUCCESS, 14, LEVEL_OPERATOR},
    {"right password", "root", "rootpw", "", USER_LOGIN_SUCCESS, 10, LEVEL_SUPER},
};

void RunLoginCases(COnlineUserManager* users, const LoginCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const LoginCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // A value no account has, so an id left untouched by the login cannot pass for an answer,
        // not even for the 0 of an unknown name.
        unsigned int userId = 77;
        unsigned char level = 0;
        EXPECT_EQ(users->UserLogin(QString::fromUtf8(c.user), QString::fromUtf8(c.password),
                                   QString::fromLatin1(c.mac), userId, level),
                  c.code);
        EXPECT_EQ(userId, c.userId);
        // The level is compared only for a known user; for an unknown name the table makes no
        // statement about it.
        if (c.userId != 0) {
            EXPECT_EQ(level, c.level);
        }
    }
}

TEST_F(OnlineUserManagerTest, UserStoreChecksExistencePasswordLockMacInThisOrder)
{
    StoreUsers(Accounts());
    RunLoginCases(Users(), CHECK_ORDER, sizeof(CHECK_ORDER) / sizeof(CHECK_ORDER[0]));
}

TEST_F(OnlineUserManagerTest, DatabaseAnswersTheStartUpLoginInTheSameOrder)
{
    // The users go into the database only. With no users in the store, the login asks the
    // database.
    OpenDatabase();
    AddDatabaseUsers(Accounts());
    RunLoginCases(Users(), CHECK_ORDER, sizeof(CHECK_ORDER) / sizeof(CHECK_ORDER[0]));
}

TEST_F(OnlineUserManagerTest, DatabaseRoadRefusesAStoredMacTextAndSqlInTheName)
{
    OpenDatabase();
    _user_info clear = User(17, "legacy", LEVEL_OPERATOR, "x");
    // Replaces the hash made by User() with the bare text, to show that the stored text is not
    // itself accepted as the password.
    std::strcpy(clear.password, "plaintext");
    std::list<_user_info> users = {User(10, "root", LEVEL_SUPER, "rootpw"), clear};
    // Takes over only the address-limited account, which the statement below then gives a stored
    // address.
    for (const _user_info& u : Accounts())
        if (u.userID == 13)
            users.push_back(u);
    AddDatabaseUsers(users);
    // In the common table the empty client address passes for this user; with an address stored,
    // the same login must be refused.
    ExecDatabaseSql("UPDATE T_USER_INFO SET MAC='00:11:22:33:44:55' WHERE USER_ID=13");

    // The rows with SQL in the name carry the password of root. If such a name were read as part
    // of the statement or as a pattern, it could find root and log in; NO_USER shows that it is
    // compared as plain text.
    const LoginCase cases[] = {
        {"stored MAC text against the client's empty one", "limited", "macpw", "",
         USER_LOGIN_MAC_LIMITED, 13, LEVEL_OPERATOR},
        {"stored MAC text matching", "limited", "macpw", "00:11:22:33:44:55", USER_LOGIN_SUCCESS,
         13, LEVEL_OPERATOR},
        {"quote and OR in the name", "x' OR '1'='1", "rootpw", "", USER_LOGIN_NO_USER, 0, 0},
        {"comment in the name", "root' --", "rootpw", "", USER_LOGIN_NO_USER, 0, 0},
        {"wildcard name", "%", "rootpw", "", USER_LOGIN_NO_USER, 0, 0},
        {"clear text stored never matches", "legacy", "plaintext", "", USER_LOGIN_PASSWORD_ERROR,
         17, LEVEL_OPERATOR},
    };
    RunLoginCases(Users(), cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_F(OnlineUserManagerTest, UnreadableDatabaseCountsAsUnknownUser)
{
    CDatabaseManager* database = CSingleton<CDatabaseManager>::GetInstance();
    // Initial succeeds even though the directory does not exist, so the failure comes to light
    // only when the login reads from the database.
    ASSERT_TRUE(database->Initial(4609, AppDir() + "/missing/SystemDb.db3"));
    // Starts away from 0, so the check below proves that the id was reset.
    unsigned int userId = 5;
    unsigned char level = 0;
    EXPECT_EQ(Users()->UserLogin("root", "rootpw", "", userId, level), USER_LOGIN_NO_USER);
    EXPECT_EQ(userId, 0u);
    // Drops the manager that points to the missing file, so that no later user of the singleton
    // gets it.
    CSingleton<CDatabaseManager>::ReleaseInstance();
}

TEST_F(OnlineUserManagerTest, AUserIsOnlineOnceUntilLoggedOut)
{
    StoreUsers(Accounts());
    unsigned int userId = 0;
    unsigned char level = 0;
    EXPECT_EQ(Users()->UserLogin("boss", "bosspw", "", userId, level), USER_LOGIN_SUCCESS);
    EXPECT_EQ(Users()->UserLogin("boss", "bosspw", "", userId, level), USER_LOGIN_ALREADY_ONLINE);
    // The id is filled in although the second login is refused.
    EXPECT_EQ(userId, 11u);
    // The password is still checked first.
    EXPECT_EQ(Users()->UserLogin("boss", "wrong", "", userId, level), USER_LOGIN_PASSWORD_ERROR);

    // User 12 never logged in, so there is no name to return. User 11 gives its name once and an
    // empty string the second time.
    EXPECT_EQ(Users()->UserLogout(12), QString());
    EXPECT_EQ(Users()->UserLogout(11), QStringLiteral("boss"));
    EXPECT_EQ(Users()->UserLogout(11), QString());
    // Logging out has removed the entry, so the same login succeeds again.
    EXPECT_EQ(Users()->UserLogin("boss", "bosspw", "", userId, level), USER_LOGIN_SUCCESS);
}

TEST_F(OnlineUserManagerTest, PasswordCheckReadsTheStoreAtTheMomentOfTheAttempt)
{
    StoreUsers(Accounts());
    EXPECT_TRUE(Users()->CheckUserPwd(11, "bosspw"));
    EXPECT_FALSE(Users()->CheckUserPwd(11, "bosspw2"));
    // An unknown id gives plain false, the same answer as a wrong password.
    EXPECT_FALSE(Users()->CheckUserPwd(99, "bosspw"));
    // An empty password matches only because this user was stored with one.
    EXPECT_TRUE(Users()->CheckUserPwd(14, ""));

    // Changes the password in the store between two checks. A result or hash remembered from the
    // first check would let the old password through.
    StoreUsers({User(11, "boss", LEVEL_ADMIN, "bosspw2")}, CONFIGPACK_STRUCT::OPERATOR_MODIFY);
    EXPECT_FALSE(Users()->CheckUserPwd(11, "bosspw"));
    EXPECT_TRUE(Users()->CheckUserPwd(11, "bosspw2"));
}

} // namespace
} // namespace user_test
