/*
 * Hands a pack to two managers and joins their answers into one result. Start arms a timer and
 * registers with both; Update, on worker threads, tells the answers apart by their source and
 * counts them. The second one crosses to the GUI thread through the queued Answered signal, where
 * OnAnswered ends the save unless OnAnswerTimeout came first. The save number ties a queued answer
 * to its save, and m_bWaiting lets only one of the two report.
 */
#include "CConfigSaveCycle.h"

#include "shell/CHelperBase.h"

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CLocalOtherDataManager.h"

std::atomic<int> CConfigSaveCycle::s_nAnswerLimitMs(DEFAULT_ANSWER_LIMIT_MS);
std::atomic<CHelperBase*> CConfigSaveCycle::s_pLogHelper(nullptr);

namespace {

// The pointer is converted to the observable base, the form in which Update receives its source,
// so the two can be compared there.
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

CConfigSaveCycle::CConfigSaveCycle(bool logSave, QObject* parent)
    : QObject(parent), m_bLogSave(logSave), m_nUpdateCount(0), m_bAllStored(true),
      m_bDatabaseAnswered(false), m_nSaveNumber(0), m_bWaiting(false),
      m_nOwnAnswerLimitMs(-1)
{
    connect(this, &CConfigSaveCycle::Answered, this, &CConfigSaveCycle::OnAnswered,
            Qt::QueuedConnection);
    m_AnswerTimer.setSingleShot(true);
    connect(&m_AnswerTimer, &QTimer::timeout, this, &CConfigSaveCycle::OnAnswerTimeout);
}

CConfigSaveCycle::~CConfigSaveCycle() { Leave(); }

void CConfigSaveCycle::SetAnswerLimit(int ms) { s_nAnswerLimitMs = ms; }

void CConfigSaveCycle::SetLogHelper(CHelperBase* helper) { s_pLogHelper = helper; }

unsigned int CConfigSaveCycle::Start(CConfigPack* pack)
{
    if (!pack || pack->GetBlockBufLen() == 0)
        return 0;
    const unsigned int length = pack->GetBlockBufLen();
    CDatabaseManager* database = CDatabaseManager::GetInstance();
    CLocalOtherDataManager* localData = CSingleton<CLocalOtherDataManager>::GetInstance();

    // The number and flags are set before the observers are added, since an answer may arrive from
    // a worker thread as soon as the pack is handed on.
    ++m_nSaveNumber;
    m_nUpdateCount = 0;
    m_bAllStored = true;
    m_bDatabaseAnswered = false;
    m_bWaiting = true;
    // Registered before the pack is handed on, so no answer can be missed.
    database->CSyncObservable<void*>::AddObserver(this);
    localData->CSyncObservable<void*>::AddObserver(this);
    m_AnswerTimer.start(m_nOwnAnswerLimitMs >= 0 ? m_nOwnAnswerLimitMs : s_nAnswerLimitMs.load());
    database->UpdateCfgData(pack, this);
    localData->UpdateCfgData(pack, this);
    return length;
}

void CConfigSaveCycle::Update(void* data, CSyncObservable<void*>* source)
{
    // Data is the pointer that Start gave to UpdateCfgData, so answers meant for another cycle are
    // passed over.
    if (data != this)
        return;
    bool stored;
    if (source == DatabaseFace()) {
        stored = CDatabaseManager::IsAnswerSuccess();
        source->DeleteObserver(this);
        m_bDatabaseAnswered = true;
        CHelperBase* log = s_pLogHelper.load();
        if (m_bLogSave && log)
            log->AddLogSaveConfigOther(stored ? 1 : 0);
    } else if (source == LocalDataFace()) {
        stored = CLocalOtherDataManager::IsAnswerSuccess();
        source->DeleteObserver(this);
    } else {
        return;
    }
    // Lowered before the count goes up, so the thread that counts to 2 sees a failure of either
    // store.
    if (!stored)
        m_bAllStored = false;
    if (++m_nUpdateCount == 2)
        emit Answered(m_nSaveNumber, m_bAllStored ? 1 : 0);
}

void CConfigSaveCycle::OnAnswered(unsigned long saveNumber, long stored)
{
    // A save that ran out of time has been ended already.
    if (!m_bWaiting || saveNumber != m_nSaveNumber)
        return;
    m_bWaiting = false;
    m_AnswerTimer.stop();
    emit Finished(saveNumber, stored == 1 ? 1 : 0);
}

void CConfigSaveCycle::OnAnswerTimeout()
{
    if (!m_bWaiting)
        return;
    // Leaving first makes m_bDatabaseAnswered final: no database answer can still write a second
    // log record.
    Leave();
    // If save 5 times out, the number becomes 6 and the next Start makes it 7, so a queued answer
    // for 5 matches neither.
    const unsigned long ended = m_nSaveNumber++; // an answer already on its way finds it ended
    // The database's answer writes the log record; unless it came, the save is logged here.
    CHelperBase* log = s_pLogHelper.load();
    if (m_bLogSave && !m_bDatabaseAnswered && log)
        log->AddLogSaveConfigOther(0);
    emit Finished(ended, 0);
}

void CConfigSaveCycle::Leave()
{
    m_bWaiting = false;
    m_AnswerTimer.stop();
    if (CSyncObservable<void*>* database = DatabaseFace())
        database->DeleteObserver(this);
    if (CSyncObservable<void*>* localData = LocalDataFace())
        localData->DeleteObserver(this);
}
