// Observers that change the lists from inside their calls, removal from another thread while a
// call is in flight, and Stop waiting for every worker of the request and stream pools.
#include "CAppCommonCtrl.h"
#include "CAppNetDataCtrl.h"
#include "CAppStreamCtrl.h"
#include "CMyEvent.h"
#include "CObserverList.h"
#include "CStreamCaptureObserver.h"
#include "CWaitObserver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records its calls and runs an action inside the first one.
struct Capture : CStreamCaptureObserver {
    Capture(std::string n, std::vector<std::string>* log) : name(std::move(n)), calls(log) {}
    void StreamCapture(unsigned int, const char*, unsigned long, unsigned int) override
    {
        calls->push_back(name);
        if (action) {
            std::function<void()> once;
            once.swap(action);
            once();
        }
    }
    std::string name;
    std::vector<std::string>* calls;
    std::function<void()> action;
};

// Each row: which of three observers acts inside its call, and what it does to the live list.
TEST(ObserverCall, LiveObserversMayChangeTheListFromInsideTheirCall)
{
    enum Act { DeleteSelf, DestroySelf, DeleteNext, DeleteEarlier, AddNew };
    const struct {
        const char* name;
        int actor;
        Act act;
        const char* first;  // calls of the first round
        const char* second; // calls of the next round
    } rows[] = {
        {"removes itself", 1, DeleteSelf, "abc", "ac"},
        {"deletes itself", 1, DestroySelf, "abc", "ac"},
        {"last removes itself", 2, DeleteSelf, "abc", "ab"},
        {"removes the one after it", 0, DeleteNext, "ac", "ac"},
        {"removes the one before it", 1, DeleteEarlier, "abc", "bc"},
        {"adds another", 0, AddNew, "abcd", "abcd"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CAppStreamCtrl streams;
        std::vector<std::string> calls;
        std::vector<Capture*> observers;
        std::vector<std::unique_ptr<Capture>> owned;
        for (const char* n : {"a", "b", "c"}) {
            owned.emplace_back(new Capture(n, &calls));
            observers.push_back(owned.back().get());
        }
        Capture late("d", &calls);
        Capture* actor = observers[row.actor];
        switch (row.act) {
        case DeleteSelf:
            actor->action = [&] { streams.DeleteLiveStreamObserver(actor); };
            break;
        case DestroySelf:
            actor->action = [&, row] {
                streams.DeleteLiveStreamObserver(actor);
                owned[row.actor].reset(); // the observer is gone before its call returns
            };
            break;
        case DeleteNext:
            actor->action = [&, row] { streams.DeleteLiveStreamObserver(observers[row.actor + 1]); };
            break;
        case DeleteEarlier:
            actor->action = [&, row] { streams.DeleteLiveStreamObserver(observers[row.actor - 1]); };
            break;
        case AddNew:
            actor->action = [&] { streams.AddLiveStreamObserver(&late); };
            break;
        }
        for (Capture* o : observers)
            streams.AddLiveStreamObserver(o);
        const char frame[] = "x";
        streams.NotifyLiveStreamObserver(101, frame, 1, 0);
        std::string got;
        for (const std::string& c : calls)
            got += c;
        EXPECT_EQ(row.first, got);
        calls.clear();
        streams.NotifyLiveStreamObserver(101, frame, 1, 0);
        got.clear();
        for (const std::string& c : calls)
            got += c;
        EXPECT_EQ(row.second, got);
        for (auto& o : owned)
            if (o)
                streams.DeleteLiveStreamObserver(o.get());
        streams.DeleteLiveStreamObserver(&late);
    }
}

// A removal inside a call nested in another call of the same list leaves the outer walk intact.
TEST(ObserverCall, NestedNotificationsKeepTheOuterWalk)
{
    CAppNetDataCtrl data;
    struct Live : CStreamObserver {
        void LiveStreamCapture(const char*, unsigned long) override
        {
            ++calls;
            std::function<void()> once;
            once.swap(inner);
            if (once)
                once();
        }
        int calls = 0;
        std::function<void()> inner;
    } a, b, c;
    a.inner = [&] {
        data.DeleteObserver(static_cast<CStreamObserver*>(&b));
        data.RecvLiveStream("y", 1); // a, c
        data.DeleteObserver(static_cast<CStreamObserver*>(&a));
    };
    for (Live* o : {&a, &b, &c})
        data.AddObserver(static_cast<CStreamObserver*>(o));
    data.RecvLiveStream("x", 1);
    EXPECT_EQ(2, a.calls);
    EXPECT_EQ(0, b.calls);
    EXPECT_EQ(2, c.calls);
    data.RecvLiveStream("z", 1);
    EXPECT_EQ(2, a.calls);
    EXPECT_EQ(3, c.calls);
}

// Del on another thread waits for the call in flight: once it returns, the call has finished
// and no further call comes.
TEST(ObserverCall, RemovalFromAnotherThreadWaitsForTheCallInFlight)
{
    CObserverList<CStreamCaptureObserver> list;
    struct Slow : CStreamCaptureObserver {
        void StreamCapture(unsigned int, const char*, unsigned long, unsigned int) override
        {
            inside.SetEvent();
            release.WaitEvent(INFINITE);
            ++calls;
        }
        CMyEvent inside{0, 1};
        CMyEvent release{0, 1};
        std::atomic<int> calls{0};
    } slow;
    list.Add(&slow);
    std::thread notifier([&] {
        list.ForEach([](CStreamCaptureObserver* o) { o->StreamCapture(1, nullptr, 0, 0); });
    });
    ASSERT_EQ(0u, slow.inside.WaitEvent(INFINITE));
    std::atomic<int> callsWhenRemoved{-1};
    std::thread remover([&] {
        list.Del(&slow);
        callsWhenRemoved = slow.calls.load();
    });
    slow.release.SetEvent();
    remover.join();
    notifier.join();
    EXPECT_EQ(1, callsWhenRemoved);
    list.ForEach([](CStreamCaptureObserver* o) { o->StreamCapture(1, nullptr, 0, 0); });
    EXPECT_EQ(1, slow.calls);
}

// Two queued requests run on two workers; the second worker's observer is still running when
// the first worker has left. Stop must wait for the second.
struct TwoWorkers {
    struct Observer : CWaitObserver {
        void OnWaitForResult(unsigned int, unsigned int, signed char, CBufferData*, void*) override
        {
            if (slow) {
                inside.SetEvent();
                release.WaitEvent(INFINITE);
                finished = true;
            } else {
                other->inside.WaitEvent(INFINITE); // both workers are busy at once
            }
        }
        bool slow = false;
        Observer* other = nullptr;
        CMyEvent inside{0, 1};
        CMyEvent release{0, 1};
        std::atomic<bool> finished{false};
    } quick, slow;

    TwoWorkers()
    {
        slow.slow = true;
        quick.other = &slow;
    }

    // Queues both with the controller's own Execute, runs them, stops while the slow one runs.
    template <typename Queue, typename Run, typename Stop>
    bool StopWaitsForEveryWorker(Queue queue, Run run, Stop stop)
    {
        const unsigned int first = queue(&quick);
        const unsigned int second = queue(&slow);
        run(first);
        run(second);
        slow.inside.WaitEvent(INFINITE);
        std::atomic<bool> finishedWhenStopped{false};
        std::atomic<bool> stopped{false};
        std::thread stopper([&] {
            stop();
            finishedWhenStopped = slow.finished.load();
            stopped = true;
        });
        // Give a faulty Stop the chance to return early; a sound one waits for the release.
        CMyEvent pause(0, 1);
        for (int i = 0; i < 50 && !stopped; ++i)
            pause.WaitEvent(10);
        slow.release.SetEvent();
        stopper.join();
        return finishedWhenStopped;
    }
};

const tuint32 kNoSuchNode = 0x7FFF0001; // the worker reports "no connection" at once

TEST(ObserverCall, StopWaitsForEveryRequestWorker)
{
    CAppCommonCtrl requests;
    requests.Initial();
    requests.Start();
    TwoWorkers workers;
    EXPECT_TRUE(workers.StopWaitsForEveryWorker(
        [&](CWaitObserver* o) {
            return requests.Execute(0x301, kNoSuchNode, nullptr, nullptr, kNoSuchNode, o, 0);
        },
        [&](unsigned int id) { requests.Run(id); }, [&] { requests.Stop(); }));
    requests.Quit();
}

TEST(ObserverCall, StopWaitsForEveryStreamWorker)
{
    CAppStreamCtrl streams;
    streams.Initial();
    streams.Start();
    TwoWorkers workers;
    EXPECT_TRUE(workers.StopWaitsForEveryWorker(
        [&](CWaitObserver* o) {
            return streams.Execute(0x803, kNoSuchNode, nullptr, nullptr, kNoSuchNode, 2, o, 0);
        },
        [&](unsigned int id) { streams.Run(id); }, [&] { streams.Stop(); }));
    streams.Quit();
}

} // namespace
