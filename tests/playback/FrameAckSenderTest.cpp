// Frame acknowledgements leave the caller at once, whatever the connection does, and only the
// newest unsent one of a stream goes.
#include "playback/CFrameAckSender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace
{

// A connection that holds each send until the test lets it go.
class HeldConnection
{
public:
    void Send(tuint32 stream, tuint32 frameIndex)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Threads.push_back(std::this_thread::get_id());
        m_Sent.emplace_back(stream, frameIndex);
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_Released >= m_Sent.size(); });
    }
    void WaitForSends(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Changed.wait(lock, [&] { return m_Sent.size() >= count; });
    }
    void Release(size_t count)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Released = count;
        m_Changed.notify_all();
    }
    std::vector<std::pair<tuint32, tuint32>> Sent()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Sent;
    }
    std::vector<std::thread::id> Threads()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Threads;
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<std::pair<tuint32, tuint32>> m_Sent;
    std::vector<std::thread::id> m_Threads;
    size_t m_Released = 0;
};

// A sender over a held connection whose first send is under way and held.
class FrameAckSender : public ::testing::Test
{
protected:
    void HoldFirst(tuint32 stream, tuint32 frameIndex)
    {
        sender.Send(stream, frameIndex);
        connection.WaitForSends(1);
    }

    HeldConnection connection;
    CFrameAckSender sender{[this](tuint32 s, tuint32 i) { connection.Send(s, i); }};
};

TEST_F(FrameAckSender, AHeldConnectionNeverHoldsTheCallerAndOnlyTheNewestOfAStreamWaits)
{
    HoldFirst(7, 10);
    // The first send hangs on the connection; the caller goes on.
    sender.Send(7, 20);
    sender.Send(9, 5);
    sender.Send(7, 30);
    connection.Release(100);
    connection.WaitForSends(3);
    sender.Stop();

    const std::vector<std::pair<tuint32, tuint32>> expected = {{7, 10}, {7, 30}, {9, 5}};
    EXPECT_EQ(expected, connection.Sent());
    for (const std::thread::id& thread : connection.Threads())
        EXPECT_NE(std::this_thread::get_id(), thread);

    // It sends again after a stop.
    sender.Send(9, 6);
    connection.WaitForSends(4);
    EXPECT_EQ(std::make_pair(tuint32(9), tuint32(6)), connection.Sent().back());
}

TEST_F(FrameAckSender, StopDropsTheUnsentAndWaitsForTheSendUnderWay)
{
    HoldFirst(3, 1);
    sender.Send(3, 2);

    std::promise<void> stopping;
    std::future<void> stopCalled = stopping.get_future();
    std::atomic<bool> released{false};
    std::thread releaser([&] {
        stopCalled.wait();
        // Stop shows nothing of having dropped the unsent and begun its wait: half a second
        // from its call leaves it ample time to get there, also on a slow, busy machine.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        released = true;
        connection.Release(100);
    });
    stopping.set_value();
    sender.Stop();
    EXPECT_TRUE(released) << "Stop came back while a send was under way";
    EXPECT_EQ(1u, connection.Sent().size()) << "an acknowledgement stopped before it went was sent";
    releaser.join();
}

} // namespace
