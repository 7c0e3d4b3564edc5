// The database with the local data: the store of the configuration packs that the edit pages
// fill. Each save hands its own copies of the pack to the database manager and, unless it is
// for the database alone, to the local-other-data manager, and answers once each of them has
// reported: stored when every one stored it. A store that never reports leaves its save
// unanswered (the save's run gives up after its answer limit).
//
// Threads: Save on the GUI thread; the managers report on their worker threads, each while it
// holds its observer lock, and the answer is given there.
#pragma once

#include "CSaveAnswer.h"

#include <list>
#include <memory>
#include <mutex>

class CConfigPack;

class CStoreTarget
{
public:
    enum Stores { DATABASE_AND_LOCAL_DATA, DATABASE_ONLY };

    CStoreTarget();
    virtual ~CStoreTarget();

    // Hands copies of the pack on (the pack stays the caller's); false, nothing handed on, for
    // a pack without blocks.
    virtual bool Save(const CConfigPack& pack, Stores stores, const CSaveAnswer& answer);

private:
    class PendingSave;

    std::mutex m_Lock;
    std::list<std::unique_ptr<PendingSave>> m_Saves;
};
