// One save at a time of a page or a dialog, whichever store it goes to: the wait box while it
// runs, the answer limit, and its end: the log record, the failure message and what the kind
// of page does afterwards (leave, or stay with what was typed). A page only checks its input
// and fills the change; the store (see CSavePath) takes it and answers through a CSaveAnswer.
//
// Every started save ends exactly once: with the store's answer, with the refusal of a store
// that would not take it, or when no answer came within the answer limit. Nothing ends as
// stored that a store did not report as stored; every other end shows its failure.
//
// Threads: everything on the owner's (GUI) thread; a store may answer on any thread, and the
// answer is handed over through the owner's event loop (an answer given while Start is still
// handing the change on ends the save before Start returns).
#pragma once

#include "CSaveAnswer.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>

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
        // be deleted within it.
        std::function<void(const CSaveOutcome&)> end;
        // Whether the end hides the owner's wait box; a save that waits without one leaves
        // another wait of the owner alone.
        bool hidesWaitBox = true;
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
    // A save started while another runs abandons that one.
    bool Start(const QString& waitText, const Send& send, const Kind& kind);
    bool IsRunning() const { return m_bRunning; }
    // Ends a running save without its end (its owner goes); a late answer reaches nobody.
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
    void OnAnswer(unsigned long saveNumber, const CSaveOutcome& outcome);
    void Finish(const CSaveOutcome& outcome);

    QWidget* m_pMessageParent;
    WaitBox m_WaitBox;
    Kind m_Kind;
    CSaveAnswer m_Answer;
    unsigned long m_nSaveNumber;
    bool m_bRunning;
    // Read by an answer on any thread: whether it comes while Start still hands the change on.
    std::atomic<bool> m_bSending;
    bool m_bAnsweredWhileSending;
    CSaveOutcome m_AnswerWhileSending;
    int m_nOwnAnswerLimitMs; // < 0: the shared limit
    QTimer m_AnswerTimer;
};
