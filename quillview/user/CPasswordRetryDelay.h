// The pause forced on password guessing: after a few wrong attempts in a row, the next attempt
// has to wait, and the wait doubles with each further wrong attempt up to a ceiling. A right
// attempt starts the count again. The dialogs ask RemainingMs before they check a password
// and refuse the attempt, without checking, while it is above 0; nothing sleeps.
//
// The clock is injectable (milliseconds of a monotonic clock) so that tests step it. GUI
// thread only.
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

    // The wait that follows the given number of wrong attempts in a row.
    static qint64 DelayAfter(int failures);

private:
    Clock m_Clock;
    int m_nFailures;
    qint64 m_llNotBefore;
};
