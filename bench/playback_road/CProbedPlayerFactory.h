// The program's player factory with players that report to the road probe when their own frame
// reaches them: the live player (play type 1) and the playback player (2).
#pragma once

#include "playback/CStreamCtrlConcreteFactory.h"

class CProbedPlayerFactory : public CStreamCtrlConcreteFactory
{
public:
    CSinglePlay* CreateStreamPlay(int devType, unsigned int playType) override;
};
