// Who may receive a linkage notice about a channel: the logged-in user, when it exists in the
// user store (libWarden), is not locked and holds the channel among its rights. Called on the
// alarm timer thread.
#pragma once

class CAlarmUserCheck
{
public:
    // The logged-in user's id when it passes the check; 0 otherwise (also when nobody is
    // logged in).
    static unsigned int NotifiableUser(unsigned int channelId);
    // The logged-in user's id, 0 before login.
    static unsigned int LoggedInUser();
};
