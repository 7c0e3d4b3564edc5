// Placeholder until the live view subsystem lands: the factory through which the player manager
// obtains players.
#pragma once

class CStreamCtrlAbstractFactroy
{
public:
    virtual ~CStreamCtrlAbstractFactroy() {}
};
