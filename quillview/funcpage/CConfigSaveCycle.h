// The store half of saving a configuration pack, shared by the edit pages and the dialogs that
// save: copies of the pack go to the database manager and the local-other-data manager, and
// once both have answered, or the answer limit has passed, Finished reports on the GUI thread
// whether both stored it. Each started save finishes exactly once; an answer that comes after
// its save has ended is dropped.
//
// Threads: Start, the timer and Finished on the GUI thread; Update on the managers' worker
// threads (each while its manager holds its observer lock), where it only counts, leaves that
// manager and, with the second answer, emits Answered and queues Finished. Leave (also run by
// the destructor) takes the managers' observer locks, so no answer runs after it returns.
#pragma once

#include "Observer.h"

#include <QObject>
#include <QTimer>

#include <atomic>

class CConfigPack;
class CHelperBase;

class CConfigSaveCycle : public QObject, public CSyncObserver<void*>
{
    Q_OBJECT
public:
    // How long a save may wait for its two answers.
    static const int DEFAULT_ANSWER_LIMIT_MS = 30000;

    // With logSave, each save leaves one record of its outcome through the log hooks.
    explicit CConfigSaveCycle(bool logSave, QObject* parent = nullptr);
    ~CConfigSaveCycle() override;

    // Hands copies of the pack to both stores (the pack stays the caller's) and returns its
    // block length; 0, and nothing handed on, for no pack or an empty one.
    unsigned int Start(CConfigPack* pack);
    bool IsRunning() const { return m_bWaiting; }
    // Ends a running save without a Finished and leaves both managers.
    void Leave();

    void Update(void* data, CSyncObservable<void*>* source) override;

    // For tests: the answer limit of the saves that start afterwards.
    static void SetAnswerLimit(int ms);
    // The answer limit of this cycle's saves that start afterwards, in place of the shared one.
    void SetOwnAnswerLimit(int ms) { m_nOwnAnswerLimitMs = ms; }
    // The log hooks that every logged save writes its record through (a client-side
    // configuration saved, and whether it was); the program names them once they exist and
    // clears them before they go. Without them no record is written.
    static void SetLogHelper(CHelperBase* helper);

signals:
    // On the worker thread of the second answer. saveNumber: the number of the save; stored:
    // 1 when both stores succeeded.
    void Answered(unsigned long saveNumber, long stored);
    // On the GUI thread, once per started save: stored is 1 when both stores succeeded, 0 when
    // one failed or an answer did not come in time.
    void Finished(unsigned long saveNumber, long stored);

private:
    void OnAnswered(unsigned long saveNumber, long stored);
    void OnAnswerTimeout();

    const bool m_bLogSave;
    std::atomic<int> m_nUpdateCount;
    std::atomic<bool> m_bAllStored;
    std::atomic<bool> m_bDatabaseAnswered;
    std::atomic<unsigned long> m_nSaveNumber;
    bool m_bWaiting;
    int m_nOwnAnswerLimitMs; // < 0: the shared limit
    QTimer m_AnswerTimer;
    static std::atomic<int> s_nAnswerLimitMs;
    // Read on the database worker's thread, where the database's answer arrives.
    static std::atomic<CHelperBase*> s_pLogHelper;
};
