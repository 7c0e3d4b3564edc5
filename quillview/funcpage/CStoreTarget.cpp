#include "CStoreTarget.h"

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CLocalOtherDataManager.h"

#include <atomic>

namespace {

CSyncObservable<void*>* DatabaseFace()
{
    return CDatabaseManager::HasInstance() ? CDatabaseManager::GetInstance() : nullptr;
}

CSyncObservable<void*>* LocalDataFace()
{
    return CSingleton<CLocalOtherDataManager>::HasInstance()
               ? CSingleton<CLocalOtherDataManager>::GetInstance()
               : nullptr;
}

} // namespace

// One save: the sender both managers report to.
class CStoreTarget::PendingSave : public CSyncObserver<void*>
{
public:
    PendingSave(const CSaveAnswer& answer, int reports)
        : m_Answer(answer), m_nReports(reports), m_bAllStored(true), m_bDone(false)
    {
    }

    ~PendingSave() override
    {
        // Leaving a manager takes its observer lock, so a report under way ends first.
        if (CSyncObservable<void*>* database = DatabaseFace())
            database->DeleteObserver(this);
        if (CSyncObservable<void*>* localData = LocalDataFace())
            localData->DeleteObserver(this);
        DetachFromAll();
    }

    void Update(void* data, CSyncObservable<void*>* source) override
    {
        if (data != this)
            return;
        bool stored;
        if (source == DatabaseFace())
            stored = CDatabaseManager::IsAnswerSuccess();
        else if (source == LocalDataFace())
            stored = CLocalOtherDataManager::IsAnswerSuccess();
        else
            return;
        source->DeleteObserver(this);
        if (!stored)
            m_bAllStored = false;
        if (--m_nReports == 0) {
            m_Answer.Give(m_bAllStored);
            m_bDone = true;
        }
    }

    bool Done() const { return m_bDone; }

private:
    const CSaveAnswer m_Answer;
    // The two reports of one save may come at the same time.
    std::atomic<int> m_nReports;
    std::atomic<bool> m_bAllStored;
    std::atomic<bool> m_bDone;
};

CStoreTarget::CStoreTarget() = default;

CStoreTarget::~CStoreTarget() = default;

bool CStoreTarget::Save(const CConfigPack& pack, Stores stores, const CSaveAnswer& answer)
{
    if (pack.GetBlockBufLen() == 0)
        return false;
    CDatabaseManager* database = CDatabaseManager::GetInstance();
    CLocalOtherDataManager* localData = stores == DATABASE_AND_LOCAL_DATA
                                            ? CSingleton<CLocalOtherDataManager>::GetInstance()
                                            : nullptr;
    PendingSave* save = new PendingSave(answer, localData ? 2 : 1);
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // The saves that have been answered leave; those still waiting stay registered.
        m_Saves.remove_if([](const std::unique_ptr<PendingSave>& each) { return each->Done(); });
        m_Saves.emplace_back(save);
    }
    // Registered before the pack is handed on, so no report can be missed.
    database->CSyncObservable<void*>::AddObserver(save);
    if (localData)
        localData->CSyncObservable<void*>::AddObserver(save);
    // The managers queue copies of their own.
    const std::unique_ptr<CConfigPack> copy(pack.GetSelfCopy());
    database->UpdateCfgData(copy.get(), save);
    if (localData)
        localData->UpdateCfgData(copy.get(), save);
    return true;
}
