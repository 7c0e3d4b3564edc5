// Placeholder until the live view subsystem lands: the live and talkback stream tasks.
#pragma once

#include "CSingleton.h"

class CAppLiveAndTalkbackStreamCtrl : public CSingleton<CAppLiveAndTalkbackStreamCtrl>
{
public:
    bool Initial() { return true; }
    bool Start() { return true; }
    void Stop() {}
    void Quit() {}
};
