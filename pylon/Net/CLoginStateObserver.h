// Hears the states of one login controller, on the login thread. Slot order: the two
// destructors, then UpdateLoginState.
#pragma once

struct _net_login_success_info;

class CLoginStateObserver
{
public:
    virtual ~CLoginStateObserver() {}
    // state 2 or 5 carry the error code; 6 the success record and the reply document.
    virtual void UpdateLoginState(int state, unsigned int error, _net_login_success_info* info,
                                  const char* extra, unsigned long extraLength) = 0;
};
