/*
 * Passes a save's outcome to a callback at most once, however many copies of the answer exist,
 * because they share one Slot that Pass and Drop empty.
 */
#include "CSaveAnswer.h"

CSaveAnswer::CSaveAnswer(Deliver deliver) : m_pSlot(std::make_shared<Slot>())
{
    m_pSlot->deliver = std::move(deliver);
}

void CSaveAnswer::Give(bool stored, unsigned int error) const
{
    CSaveOutcome outcome;
    outcome.result = stored ? CSaveOutcome::STORED : CSaveOutcome::FAILED;
    outcome.error = error;
    Pass(outcome);
}

void CSaveAnswer::GiveNoAnswer(unsigned int error) const
{
    CSaveOutcome outcome;
    outcome.result = CSaveOutcome::NO_ANSWER;
    outcome.error = error;
    Pass(outcome);
}

void CSaveAnswer::Pass(const CSaveOutcome& outcome) const
{
    if (!m_pSlot)
        return;
    // Delivered under the lock, so a Drop on another thread either comes first or waits.
    std::lock_guard<std::mutex> guard(m_pSlot->lock);
    Deliver deliver;
    deliver.swap(m_pSlot->deliver);
    // The lock is still held, so the callback must not call Give, GiveNoAnswer or Drop on this
    // answer: the mutex is not recursive.
    if (deliver)
        deliver(outcome);
}

void CSaveAnswer::Drop() const
{
    if (!m_pSlot)
        return;
    std::lock_guard<std::mutex> guard(m_pSlot->lock);
    m_pSlot->deliver = nullptr;
}
