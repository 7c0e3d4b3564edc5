// The answer a store gives to one save: its outcome, given at most once and from any thread.
// The save's run hands a fresh answer to the store with every save it starts; an answer given
// after that save has ended (the answer limit passed, its page gone) or a second time reaches
// nobody, so a store never has to know whether anyone still waits.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

struct CSaveOutcome
{
    enum Result {
        STORED,    // every store of the save holds the change
        FAILED,    // a store answered that it could not hold it
        REFUSED,   // a store would not take it: nothing was handed on
        NO_ANSWER, // handed on, but no answer says what became of it (none came within the
                   // answer limit, or the store's own wait for it ended first): it may be stored
    };
    Result result = FAILED;
    // The store's own code for the outcome (a device SDK error code); 0 when it gives none.
    unsigned int error = 0;

    bool Stored() const { return result == STORED; }
    // Whether a store answered (stored or not), as against a refusal or no answer.
    bool Answered() const { return result == STORED || result == FAILED; }
};

class CSaveAnswer
{
public:
    typedef std::function<void(const CSaveOutcome&)> Deliver;

    // An answer that reaches nobody.
    CSaveAnswer() = default;
    explicit CSaveAnswer(Deliver deliver);

    // The store's answer: stored, or not with its code.
    void Give(bool stored, unsigned int error = 0) const;
    // The store's word that it had no answer on what became of the save (the outcome is not
    // known), with the code of what ended its wait.
    void GiveNoAnswer(unsigned int error = 0) const;
    // From now on every answer reaches nobody (the save has ended).
    void Drop() const;

private:
    void Pass(const CSaveOutcome& outcome) const;

    struct Slot
    {
        std::mutex lock;
        Deliver deliver;
    };
    std::shared_ptr<Slot> m_pSlot;
};
