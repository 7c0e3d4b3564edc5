// Work that may wait (a password's key derivation, a picture written to disk) taken off the GUI
// thread: the work runs on a thread of the program's worker pool (QThreadPool's global pool)
// and its result is handed to a function on the receiver's thread. A result that comes after
// the receiver is gone is dropped; the work itself runs to its end and touches only what it
// captured (capture values, never the receiver).
#pragma once

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

class CWorkerCall : public QObject
{
public:
    // done(result) runs on the receiver's thread once work() has returned.
    template <class Work, class Done>
    static void Run(QObject* receiver, Work work, Done done)
    {
        typedef typename std::result_of<Work()>::type Result;
        auto* call = new CWorkerCall(receiver);
        std::shared_ptr<Target> target = call->m_pTarget;
        QThreadPool::globalInstance()->start([target, work, done]() mutable {
            Result result = work();
            std::lock_guard<std::mutex> guard(target->mutex);
            if (!target->call)
                return;
            CWorkerCall* call = target->call;
            // Posted under the lock, so the call object cannot go in between; a posted call
            // whose object goes before it runs is dropped with it.
            QMetaObject::invokeMethod(
                call,
                [call, done, result]() mutable {
                    call->Settle();
                    call->deleteLater();
                    done(std::move(result));
                },
                Qt::QueuedConnection);
        });
    }

    ~CWorkerCall() override
    {
        std::lock_guard<std::mutex> guard(m_pTarget->mutex);
        m_pTarget->call = nullptr;
        Settle();
    }

    // Calls whose result has not been handed over or dropped yet (tests wait for 0).
    static int Pending() { return s_nPending; }

private:
    struct Target {
        std::mutex mutex;
        CWorkerCall* call = nullptr;
    };

    explicit CWorkerCall(QObject* receiver) : QObject(receiver), m_pTarget(std::make_shared<Target>())
    {
        m_pTarget->call = this;
        ++s_nPending;
    }
    // The result was handed over or dropped: the call no longer counts as pending.
    void Settle()
    {
        if (m_bPending) {
            m_bPending = false;
            --s_nPending;
        }
    }

    std::shared_ptr<Target> m_pTarget;
    bool m_bPending = true;
    // Made and destroyed on GUI threads only; atomic for a test that reads it elsewhere.
    static inline std::atomic<int> s_nPending{0};
};
