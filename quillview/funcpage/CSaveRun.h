// The saves of a page or a dialog, whichever store they go to: the wait box while one runs, the
// answer limit, and each one's end: the log record, the failure message and what the kind of
// page does afterwards (leave, or stay with what was typed). A page only checks its input and
// fills the change; the store (see CSavePath) takes it and answers through a CSaveAnswer.
//
// Every started save ends exactly once: with the store's answer, with the refusal of a store
// that would not take it, or when no answer came within the answer limit. Nothing ends as
// stored that a store did not report as stored; every other end shows its failure. A save
// started while others still wait (a page that leaves at once, opened and saved again) runs
// beside them: each ends with its own answer.
//
// Threads: everything on the owner's (GUI) thread; a store may answer on any thread, and the
// answer is handed over through the owner's event loop (an answer given while Start is still
// handing the change on ends the save before Start returns).
#pragma once

#include "CSaveAnswer.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <map>

class QWidget;

class CSaveRun : public QObject
{
    Q_OBJECT
public:
    // How long a save may wait for its answer.
    static const int DEFAULT_ANSWER_LIMIT_MS = 30000;

    // How one kind of page ends a save. Each part may be empty.
    struct Kind
    {
        // The operation log record of the save: stored or not.
        std::function<void(const CSaveOutcome&)> log;
        // The message of a save that did not store; empty: none.
        std::function<QString(const CSaveOutcome&)> failureText;
        // Afterwards, once the message has been answered: leave the page, or stay. The owner may
        // be deleted within it; an owner deleted while its message was open gets no end.
        std::function<void(const CSaveOutcome&)> end;
        // Whether the end hides the owner's wait box; a save that waits without one leaves
        // another wait of the owner alone.
        bool hidesWaitBox = true;
        // The longest the store takes to answer a save it took (it ends its own wait with an
        // answer then); the save waits at least so long, so that a late answer is still the
        // save's. 0: the store has no wait of its own.
        int storeWaitMs = 0;
    };
    // The owner's wait box.
    struct WaitBox
    {
        std::function<void(const QString&)> show;
        std::function<void()> hide;
    };
    // Hands the change to its store with the answer; false when the store refused it, with the
    // store's code in error when it gives one (or with the answer it gave at once).
    typedef std::function<bool(const CSaveAnswer& answer, unsigned int& error)> Send;

    // owner: the parent of the failure messages (null: none).
    CSaveRun(QWidget* owner, const WaitBox& box);
    ~CSaveRun() override;

    // Shows the wait box with waitText (none for an empty text) and sends. True when the save
    // was handed on (it may have ended already); false when it was refused, which has ended it.
    bool Start(const QString& waitText, const Send& send, const Kind& kind);
    // Whether a save is waiting for its answer.
    bool IsRunning() const { return !m_Saves.empty(); }
    // Ends every running save without its end (its owner goes); a late answer reaches nobody.
    void Abandon();

    // The parent of the failure messages from now on.
    void SetMessageParent(QWidget* parent) { m_pMessageParent = parent; }
    // For tests: the answer limit of the saves that start afterwards, of every run.
    static void SetAnswerLimit(int ms);
    static int AnswerLimit();
    // The answer limit of this run's saves that start afterwards, in place of the shared one.
    void SetOwnAnswerLimit(int ms) { m_nOwnAnswerLimitMs = ms; }

signals:
    // Once per save that a store answered (stored or not), before its end: the number of the
    // save and whether it was stored.
    void Answered(unsigned long saveNumber, bool stored);

private:
    struct Running
    {
        Kind kind;
        CSaveAnswer answer;
    };

    void Finish(unsigned long saveNumber, CSaveOutcome outcome);

    QWidget* m_pMessageParent;
    WaitBox m_WaitBox;
    unsigned long m_nSaveNumber;
    // The saves waiting for their answers, by number.
    std::map<unsigned long, Running> m_Saves;
    // Read by an answer on any thread: the number of the save Start is handing on (0: none).
    std::atomic<unsigned long> m_nSending;
    bool m_bAnsweredWhileSending;
    CSaveOutcome m_AnswerWhileSending;
    int m_nOwnAnswerLimitMs; // < 0: the shared limit
};
