// Hands every configuration pack the database manager reports (the whole configuration once at
// start, then every pack it has written) to the node manager library and the outside schedule,
// user and trigger libraries, unchanged and in that order. Runs on the thread the database
// manager reports on (the GUI thread at start, its worker afterwards). The pack is lent.
#pragma once

#include "CConfigPack.h"
#include "Observer.h"

class CCfgUpdateMananger : public CSyncObserver<CConfigPack*>
{
public:
    CCfgUpdateMananger() {}
    ~CCfgUpdateMananger() override { DetachFromAll(); }

    // Packs from any other source are ignored.
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>* from) override;
};
