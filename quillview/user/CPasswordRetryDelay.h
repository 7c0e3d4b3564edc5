// The pause forced on password guessing: after a few wrong attempts in a row, the next attempt
// has to wait, and the wait doubles with each further wrong attempt up to a ceiling. A right
// attempt starts the count again. The dialogs ask RemainingMs before they check a password
// and refuse the attempt, without checking, while it is above 0; nothing sleeps.
//
// The clock is injectable (milliseconds of a monotonic clock) so that tests step it. Whoever
// keeps the wait across a restart hears of every change (SetChangeHandler) and hands the kept
// state back with Restore. GUI thread only.
#pragma once

#include <QtGlobal>

#include <functional>

class CPasswordRetryDelay
{
public:
    typedef std::function<qint64()> Clock;

    // Wrong attempts allowed in a row before the first wait.
    static constexpr int FREE_ATTEMPTS = 2;
    static constexpr qint64 FIRST_DELAY_MS = 1000;
    static constexpr qint64 MAX_DELAY_MS = 30000;
    static constexpr int MAX_COUNTED_FAILURES = 1000;

    // The steady clock when none is given.
    explicit CPasswordRetryDelay(Clock clock = Clock());

    void SetClock(Clock clock);

    // Milliseconds before the next attempt may be checked; 0 when it may go ahead.
    qint64 RemainingMs() const;
    // The same in whole seconds, rounded up, for the message.
    int RemainingSeconds() const;

    void Failed();
    void Succeeded();
    int FailureCount() const { return m_nFailures; }

    // Takes up a kept state: the count and the wait still to run, which is held to the wait
    // that count earns (a kept time from a clock set back cannot lengthen it). No change notice.
    void Restore(int failures, qint64 remainingMs);
    // Called after every Failed and after a Succeeded that ended a count.
    void SetChangeHandler(std::function<void()> handler) { m_OnChange = std::move(handler); }

    // The wait that follows the given number of wrong attempts in a row.
    static qint64 DelayAfter(int failures);

private:
    Clock m_Clock;
    std::function<void()> m_OnChange;
    int m_nFailures;
    qint64 m_llNotBefore;
};
