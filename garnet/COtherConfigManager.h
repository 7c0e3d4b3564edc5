// Passes packs of other configuration information to their observers. Not locked: used from
// the program's configuration update path only.
#pragma once

#include "CConfigPack.h"
#include "Observer.h"

class COtherConfigManager : public CObservable<CConfigPack*>
{
public:
    void Update(CConfigPack* pack) { NotifyObserver(pack); }
};
