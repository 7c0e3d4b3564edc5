/*
 * Logs users in and out, checks passwords and keeps a retry delay for each of three kinds of
 * password attempt. A login is judged by the loaded user store if that holds any user, otherwise
 * by the database, and only a success enters the online table, which m_Lock guards. A changed
 * delay is saved through its change handler as a wall-clock end time, and loading turns that back
 * into a remaining time.
 */
#include "COnlineUserManager.h"

#include "CAppBasicConfig.h"

#include "Database/CDatabaseManager.h"
#include "Database/CUserInfoItem.h"
#include "config/CAppHelper.h"

#include <CMySingleLock.h>
#include <CSingleton.h>
#include <Tessel.h>
#include <Warden.h>

#include <QDateTime>

namespace
{

// Clears a copy of a password before it is released.
class CSecretText
{
public:
    explicit CSecretText(const QString& text)
        : m_Bytes(text.toUtf8())
    {}
    ~CSecretText() { m_Bytes.fill('\0'); }
    // Returned by reference for a reason: QByteArray shares its data, and while a copy exists the
    // destructor's fill would detach and clear only its own new block.
    const QByteArray& Bytes() const { return m_Bytes; }

private:
    QByteArray m_Bytes;
};

// Indexed by PASSWORD_ATTEMPT, so the order must follow that enumeration. The names are also the
// keys under which the waits are stored.
const char* const WAIT_KINDS[3] = {"LOGIN", "RECOVERY", "UNLOCK"};

} // namespace

COnlineUserManager::COnlineUserManager()
    : m_WallClock(&QDateTime::currentMSecsSinceEpoch)
{
    for (int kind = ATTEMPT_LOGIN; kind <= ATTEMPT_UNLOCK; ++kind) {
        // A constant for each round, captured by value, so each handler saves its own kind and not
        // the loop's last one.
        const PASSWORD_ATTEMPT attempt = static_cast<PASSWORD_ATTEMPT>(kind);
        m_RetryDelays[kind].SetChangeHandler([this, attempt] { KeepRetryDelay(attempt); });
    }
    LoadRetryDelays();
}

COnlineUserManager::~COnlineUserManager()
{}

USER_LOGIN_ERROR_CODE COnlineUserManager::UserLogin(const QString& name, const QString& password,
                                                    const QString& mac, unsigned int& userId,
                                                    unsigned char& level)
{
    // 0 marks an unknown name: both checks set the ID as soon as they find the user, even if they
    // then refuse the login.
    userId = 0;
    const CSecretText secret(password);
    USER_LOGIN_ERROR_CODE code = USER_LOGIN_NO_USER;
    // The database is asked only when the store holds no user at all; a name missing from a filled
    // store is not looked up there.
    if (!CheckInUserStore(name, secret.Bytes(), mac, userId, level, code))
        CheckInDatabase(name, secret.Bytes(), mac, userId, level, code);
    if (userId == 0) {
        // The same slow check as for a known name, so the time taken does not tell whether
        // the name exists.
        WARDEN_VerifyPassword(0, secret.Bytes().constData());
        return USER_LOGIN_NO_USER;
    }
    if (code != USER_LOGIN_SUCCESS)
        return code;

    // Taken only after the slow password check, so other users are not held up. Lookup and
    // insertion share the lock, so two logins of one user at the same moment cannot both succeed.
    CMySingleLock guard(&m_Lock);
    if (m_OnlineUsers.count(userId))
        return USER_LOGIN_ALREADY_ONLINE;
    m_OnlineUsers[userId] = name;
    return USER_LOGIN_SUCCESS;
}

bool COnlineUserManager::CheckInUserStore(const QString& name, const QByteArray& password,
                                          const QString& mac, unsigned int& userId,
                                          unsigned char& level, USER_LOGIN_ERROR_CODE& code)
{
    {
        CUserIterator all;
        if (!all.HasUser())
            return false;
    }
    CUserIterator one(name.toUtf8().constData());
    CUserNode* user = one.HasUser() ? one.GetNext() : nullptr;
    // True means the store has answered; the ID is still 0, so UserLogin reports no such user.
    if (!user)
        return true;
    userId = user->GetID();
    level = user->GetUserLevel();
    // The password is tested first, so a lock or a MAC limit is reported only to someone who knows
    // the password.
    if (!WARDEN_VerifyPassword(userId, password.constData()))
        code = USER_LOGIN_PASSWORD_ERROR;
    else if (user->IsLock())
        code = USER_LOGIN_LOCKED;
    else if (user->IsEnableRightCtrl() && user->IsLimited() &&
             CAppHelper::MACAddressToString(user->GetLimitedMAC()) != mac)
        code = USER_LOGIN_MAC_LIMITED;
    else
        code = USER_LOGIN_SUCCESS;
    return true;
}

void COnlineUserManager::CheckInDatabase(const QString& name, const QByteArray& password,
                                         const QString& mac, unsigned int& userId,
                                         unsigned char& level, USER_LOGIN_ERROR_CODE& code)
{
    CUserInfoItem item;
    if (!CSingleton<CDatabaseManager>::GetInstance()->LoadOneUserInfo(name, item))
        return;
    userId = item.m_dwUserID;
    level = item.m_byUserLevel;
    // The record holds the stored password form; libWarden checks the same form the same way.
    if (!TESSEL_VerifyUserPassword(password.constData(), item.m_strPwd.toLatin1().constData()))
        code = USER_LOGIN_PASSWORD_ERROR;
    else if (item.m_byLockFlag)
        code = USER_LOGIN_LOCKED;
    else if (item.m_byRightsCtrlEnable && item.m_byMacLimited && item.m_strMac != mac)
        code = USER_LOGIN_MAC_LIMITED;
    else
        code = USER_LOGIN_SUCCESS;
}

QString COnlineUserManager::UserLogout(unsigned int userId)
{
    CMySingleLock guard(&m_Lock);
    const auto it = m_OnlineUsers.find(userId);
    if (it == m_OnlineUsers.end())
        return QString();
    // Copied before the erase, which destroys the string the iterator leads to.
    const QString name = it->second;
    m_OnlineUsers.erase(it);
    return name;
}

bool COnlineUserManager::CheckUserPwd(unsigned int userId, const QString& password)
{
    // The online table is not read: no lock is held through the key derivation.
    const CSecretText secret(password);
    return WARDEN_VerifyPassword(userId, secret.Bytes().constData());
}

CPasswordRetryDelay& COnlineUserManager::GetRetryDelay(PASSWORD_ATTEMPT attempt)
{
    return m_RetryDelays[attempt];
}

void COnlineUserManager::SetWallClock(WallClock clock)
{
    // An empty clock brings back the system time. The delays are then loaded again, because the
    // time left depends on the clock.
    m_WallClock = clock ? std::move(clock) : WallClock(&QDateTime::currentMSecsSinceEpoch);
    LoadRetryDelays();
}

void COnlineUserManager::LoadRetryDelays()
{
    CAppBasicConfig* config = CSingleton<CAppBasicConfig>::GetInstance();
    for (int kind = ATTEMPT_LOGIN; kind <= ATTEMPT_UNLOCK; ++kind) {
        int failures = 0;
        qint64 notBefore = 0;
        config->GetPasswordWait(QLatin1String(WAIT_KINDS[kind]), failures, notBefore);
        const qint64 now = m_WallClock();
        // An end at 10000 read at 7000 leaves 3000 ms. An end already past leaves no wait, but the
        // failure count is still restored.
        m_RetryDelays[kind].Restore(failures, notBefore > now ? notBefore - now : 0);
    }
}

void COnlineUserManager::KeepRetryDelay(PASSWORD_ATTEMPT attempt)
{
    const CPasswordRetryDelay& delay = m_RetryDelays[attempt];
    // Stored as an end time, so the wait goes on running down while the program is closed: 3000 ms
    // left at 7000 is saved as 10000.
    CSingleton<CAppBasicConfig>::GetInstance()->SetPasswordWait(
        QLatin1String(WAIT_KINDS[attempt]), delay.FailureCount(),
        m_WallClock() + delay.RemainingMs());
}
