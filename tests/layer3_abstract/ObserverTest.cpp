/*
 * Tests object lifetime around a singleton and two kinds of observer lists. The plain list is
 * checked for order and for removal during a round. The synchronised list is checked from several
 * threads: observers and subjects may be destroyed in either order, and an observer's destructor
 * has to call DetachFromAll, which must not return while another thread is still inside its
 * Update.
 */
#include "CMyEvent.h"
#include "CSingleton.h"
#include "Observer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class Manager : public CSingleton<Manager>
{
public:
    // Counts live instances, so a missed or doubled delete shows up as a wrong number.
    static int s_alive;
    Manager() { ++s_alive; }
    ~Manager() override { --s_alive; }
};
int Manager::s_alive = 0;

struct Recorder : CObserver<int> {
    std::vector<int>* log;
    int id;
    CObservable<int>* removeFrom = nullptr;
    Recorder(std::vector<int>* l, int i) : log(l), id(i) {}
    void Update(int value, CObservable<int>*) override
    {
        // Packs observer and value into one number: observer 2 notified with 5 logs 205.
        log->push_back(id * 100 + value);
        if (removeFrom)
            removeFrom->DeleteObserver(this);
    }
};

// Detaching belongs in the most derived destructor: once it has finished, Update no longer
// dispatches to this class. The counter is atomic because a notifying thread may raise it.
struct SyncCounter : CSyncObserver<int> {
    ~SyncCounter() override { DetachFromAll(); }
    std::atomic<int> calls{0};
    void Update(int, CSyncObservable<int>*) override { ++calls; }
};

// Blocks inside Update until released; notes whether an Update was still running when its own
// destructor had detached.
struct SlowSync : CSyncObserver<int> {
    explicit SlowSync(std::atomic<int>* running) : runningAtDetach(running) {}
    ~SlowSync() override
    {
        DetachFromAll();
        *runningAtDetach = inUpdate.load();
    }
    void Update(int, CSyncObservable<int>*) override
    {
        // The flag goes up before inside is signalled, so whoever sees the event knows that Update
        // is running.
        inUpdate = 1;
        inside.SetEvent();
        release.WaitEvent(INFINITE);
        inUpdate = 0;
    }
    // Both events are manual reset and start unset, so a signal given before the other side waits
    // is not lost.
    CMyEvent inside{0, 1};
    CMyEvent release{0, 1};
    std::atomic<int> inUpdate{0};
    std::atomic<int>* runningAtDetach;
};

} // namespace

TEST(Singleton, CreatesOnceAndReleases)
{
    Manager* first = Manager::GetInstance();
    EXPECT_EQ(first, Manager::GetInstance());
    EXPECT_EQ(1, Manager::s_alive);
    Manager::ReleaseInstance();
    EXPECT_EQ(0, Manager::s_alive);
    // Releasing without an instance must do nothing; a second delete would spoil the count checked
    // below.
    Manager::ReleaseInstance();
    Manager::GetInstance();
    EXPECT_EQ(1, Manager::s_alive);
    Manager::ReleaseInstance();
}

TEST(Observable, ReRegistrationMovesToEndAndSelfRemovalContinuesRound)
{
    std::vector<int> log;
    CObservable<int> subject;
    Recorder a(&log, 1), b(&log, 2), c(&log, 3);
    subject.AddObserver(&a);
    subject.AddObserver(&b);
    subject.AddObserver(&c);
    // Adding a again moves it from first to last, so the order becomes b, c, a; the null observer
    // is ignored.
    subject.AddObserver(&a);
    subject.AddObserver(nullptr);
    b.removeFrom = &subject;
    subject.NotifyObserver(5);
    EXPECT_EQ((std::vector<int>{205, 305, 105}), log);
    log.clear();
    subject.NotifyObserver(6);
    EXPECT_EQ((std::vector<int>{306, 106}), log) << "b removed itself during the first round";
}

TEST(SyncObservable, ObserverDestroyedFirstLeavesBothSubjects)
{
    CSyncObservable<int> s1, s2;
    SyncCounter keep;
    s1.AddObserver(&keep);
    {
        SyncCounter gone;
        s1.AddObserver(&gone);
        s2.AddObserver(&gone);
        s1.NotifyObserver(1);
        EXPECT_EQ(1, gone.calls);
    }
    // The observer that left its scope must be gone from both lists, or these calls would reach a
    // dead stack object.
    s1.NotifyObserver(2);
    s2.NotifyObserver(2);
    EXPECT_EQ(2, keep.calls);
}

TEST(SyncObservable, SubjectDestroyedFirstDetachesObservers)
{
    SyncCounter observer;
    {
        CSyncObservable<int> subject;
        subject.AddObserver(&observer);
        subject.NotifyObserver(1);
    }
    // Destroying the observer now must not touch the destroyed subject (ASan would report it).
    EXPECT_EQ(1, observer.calls);
}

TEST(SyncObservable, ConcurrentRegistrationAndNotification)
{
    CSyncObservable<int> subject;
    std::atomic<bool> stop{false};
    std::thread notifier([&] {
        while (!stop)
            subject.NotifyObserver(1);
    });
    std::vector<std::thread> registrars;
    for (int t = 0; t < 4; ++t) {
        registrars.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                SyncCounter observer;
                subject.AddObserver(&observer);
                // Odd rounds remove the observer explicitly, even rounds leave it to the
                // destructor, so both ways race with the notifier.
                if (i % 2)
                    subject.DeleteObserver(&observer);
            } // the rest detach in their destructors
        });
    }
    for (auto& t : registrars)
        t.join();
    stop = true;
    notifier.join();
    SyncCounter last;
    subject.AddObserver(&last);
    subject.NotifyObserver(1);
    EXPECT_EQ(1, last.calls) << "only the live observer is left";
}

TEST(SyncObservable, DetachingObserverWaitsForTheNotificationInFlight)
{
    CSyncObservable<int> subject;
    // -1 means that the destructor has not got past its detach yet; 0 or 1 is written there.
    std::atomic<int> runningAtDetach{-1};
    SlowSync* observer = new SlowSync(&runningAtDetach);
    subject.AddObserver(observer);
    std::thread notifier([&] { subject.NotifyObserver(1); });
    ASSERT_EQ(0u, observer->inside.WaitEvent(INFINITE));
    // Taken before the destroyer starts, since observer must not be read through once its deletion
    // may be under way. The event itself lives on while the destructor waits for Update.
    CMyEvent* release = &observer->release;
    std::thread destroyer([&] { delete observer; });
    // A detach that does not wait would let the destructor run on while Update is blocked.
    CMyEvent pause(0, 1);
    // Nothing sets this event, so the wait only gives the destroyer time to reach its detach.
    pause.WaitEvent(50);
    release->SetEvent();
    destroyer.join();
    notifier.join();
    EXPECT_EQ(0, runningAtDetach);
    SyncCounter last;
    subject.AddObserver(&last);
    subject.NotifyObserver(2);
    EXPECT_EQ(1, last.calls);
}

TEST(SyncObservable, ObserverDestroyedInsideItsUpdateLeavesTheRoundIntact)
{
    struct SelfDeleting : CSyncObserver<int> {
        ~SelfDeleting() override { DetachFromAll(); }
        // Here the detach runs on the notifying thread itself. Waiting for the round to end would
        // block forever, and the round must still go on to the next observer.
        void Update(int, CSyncObservable<int>*) override { delete this; }
    };
    CSyncObservable<int> subject;
    SyncCounter before, after;
    subject.AddObserver(&before);
    subject.AddObserver(new SelfDeleting);
    subject.AddObserver(&after);
    subject.NotifyObserver(1);
    subject.NotifyObserver(2);
    EXPECT_EQ(2, before.calls);
    EXPECT_EQ(2, after.calls);
}
