// The users logged in through this client, and the password checks of the login and of the
// screen lock.
//
// A login is checked against the user store (libWarden) once it holds users; before that, at
// the start-up login, against the user table of the database, where the typed name is only
// ever a bound parameter. Passwords are checked only through the constant-cost hash check of
// the stores, never compared or kept as text. The checks run in a fixed order: the user
// exists, the password, the lock, the MAC limit, not yet online; so a locked user with a wrong
// password hears of the password, not of the lock.
//
// The manager also keeps the waits that follow repeated wrong passwords at the login, at the
// password recovery and at the screen lock (CPasswordRetryDelay); the dialogs consult them.
// Each change of a wait is written to "Quillview.ini" (readable by its owner only) with the
// wall-clock time it ends, and the manager takes the kept waits up when it is made, so that a
// restart of the program does not start the count again.
//
// Threads: UserLogin and CheckUserPwd run on a worker thread of the dialogs (each costs a key
// derivation), the rest on the GUI thread; the stores they ask are thread-safe. The lock guards
// the online table and is never held through a password check.
#pragma once

#include "CPasswordRetryDelay.h"

#include <CLock.h>

#include <QString>

#include <functional>
#include <map>

enum USER_LOGIN_ERROR_CODE
{
    USER_LOGIN_SUCCESS = 1,
    USER_LOGIN_NO_USER = 2,
    USER_LOGIN_PASSWORD_ERROR = 3,
    USER_LOGIN_MAC_LIMITED = 4,
    USER_LOGIN_ALREADY_ONLINE = 5,
    USER_LOGIN_LOCKED = 6,
    USER_LOGIN_OTHER_ERROR = 7, // never produced
};

class COnlineUserManager
{
public:
    enum PASSWORD_ATTEMPT
    {
        ATTEMPT_LOGIN = 0,
        ATTEMPT_RECOVERY = 1,
        ATTEMPT_UNLOCK = 2,
    };

    COnlineUserManager();
    virtual ~COnlineUserManager();
    COnlineUserManager(const COnlineUserManager&) = delete;
    COnlineUserManager& operator=(const COnlineUserManager&) = delete;

    // Checks a login and, when accepted, puts the user into the online table under the typed
    // name. userId is 0 on entry and, like level, filled in as soon as the name is found, so
    // that a caller can tell who failed. mac is the text form of the client's MAC address.
    USER_LOGIN_ERROR_CODE UserLogin(const QString& name, const QString& password,
                                    const QString& mac, unsigned int& userId, unsigned char& level);
    // Takes the user out of the online table; the name it was there under, or the empty text.
    QString UserLogout(unsigned int userId);
    // True when the user store holds the user and password is its password now.
    bool CheckUserPwd(unsigned int userId, const QString& password);

    CPasswordRetryDelay& GetRetryDelay(PASSWORD_ATTEMPT attempt);

    typedef std::function<qint64()> WallClock;
    // For tests: the wall clock (ms since 1970) against which the kept waits are written and
    // read; the kept waits are taken up again on it.
    void SetWallClock(WallClock clock);

private:
    void LoadRetryDelays();
    void KeepRetryDelay(PASSWORD_ATTEMPT attempt);

    // The user store's answer; false when it holds no user yet.
    bool CheckInUserStore(const QString& name, const QByteArray& password, const QString& mac,
                          unsigned int& userId, unsigned char& level, USER_LOGIN_ERROR_CODE& code);
    void CheckInDatabase(const QString& name, const QByteArray& password, const QString& mac,
                         unsigned int& userId, unsigned char& level, USER_LOGIN_ERROR_CODE& code);

    CLock m_Lock;
    std::map<unsigned int, QString> m_OnlineUsers;
    CPasswordRetryDelay m_RetryDelays[3];
    WallClock m_WallClock;
};
