// Frame acknowledgements leave the caller at once, whatever the connection does, and only the
// newest unsent one of a stream goes.
#include "playback/CFrameAckSender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

// The state letter of a thread of this process as the kernel shows it ('R' running, 'S' asleep
// in a wait), '?' when it cannot be read. Raw reads, without allocating: the thread looked at must
// not wait on the allocator's locks because of the look.
char ThreadState(long tid)
{
    char path[64];
    std::snprintf(path, sizeof(path), "/proc/self/task/%ld/stat", tid);
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        return '?';
    char text[512];
    const ssize_t size = ::read(fd, text, sizeof(text) - 1);
    ::close(fd);
    if (size <= 0)
        return '?';
    text[size] = 0;
    // "tid (name) S ...": the name may hold spaces and parentheses, the state follows the last ')'.
    const char* close = std::strrchr(text, ')');
    return close && close[1] == ' ' && close[2] ? close[2] : '?';
}

// Long enough that only a fault ends a wait by it, on any machine.
const std::chrono::seconds kLimit(60);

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
    // False when they did not come within the limit.
    bool WaitForSends(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Changed.wait_for(lock, kLimit, [&] { return m_Sent.size() >= count; });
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
        ASSERT_TRUE(connection.WaitForSends(1)) << "the first acknowledgement was never sent";
    }

    HeldConnection connection;
    CFrameAckSender sender{[this](tuint32 s, tuint32 i) { connection.Send(s, i); }};
};

TEST_F(FrameAckSender, AHeldConnectionNeverHoldsTheCallerAndOnlyTheNewestOfAStreamWaits)
{
    ASSERT_NO_FATAL_FAILURE(HoldFirst(7, 10));
    // The first send hangs on the connection; the caller goes on.
    sender.Send(7, 20);
    sender.Send(9, 5);
    sender.Send(7, 30);
    connection.Release(100);
    EXPECT_TRUE(connection.WaitForSends(3)) << "the newest acknowledgements were not sent";
    sender.Stop();

    const std::vector<std::pair<tuint32, tuint32>> expected = {{7, 10}, {7, 30}, {9, 5}};
    EXPECT_EQ(expected, connection.Sent());
    for (const std::thread::id& thread : connection.Threads())
        EXPECT_NE(std::this_thread::get_id(), thread);

    // It sends again after a stop.
    sender.Send(9, 6);
    ASSERT_TRUE(connection.WaitForSends(4)) << "nothing was sent after the stop";
    EXPECT_EQ(std::make_pair(tuint32(9), tuint32(6)), connection.Sent().back());
}

TEST_F(FrameAckSender, StopDropsTheUnsentAndWaitsForTheSendUnderWay)
{
    ASSERT_NO_FATAL_FAILURE(HoldFirst(3, 1));
    sender.Send(3, 2);

    // Stop runs on a thread of its own; the held send is let go once that thread sleeps, which
    // inside Stop it does only in its wait for the send under way, after it dropped the unsent
    // (nothing else holds a lock Stop takes meanwhile). So what the kernel says of the thread
    // decides, not a time.
    std::atomic<long> stopper{0};
    std::atomic<bool> stopReturned{false};
    std::thread stopping([&] {
        stopper = syscall(SYS_gettid);
        sender.Stop();
        stopReturned = true;
    });
    while (stopper == 0)
        std::this_thread::yield();
    // Bounded against a state the kernel never shows as asleep: the held send goes in any case,
    // so that the thread ends and the test with it.
    const auto giveUp = std::chrono::steady_clock::now() + kLimit;
    char state = '?';
    while (!stopReturned && (state = ThreadState(stopper)) != 'S' && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(stopReturned || state == 'S')
        << "the thread in Stop was not seen asleep within " << kLimit.count() << " s; its state: " << state;
    EXPECT_FALSE(stopReturned) << "Stop came back while a send was under way";
    connection.Release(100);
    stopping.join();
    EXPECT_EQ(1u, connection.Sent().size()) << "an acknowledgement stopped before it went was sent";
}

} // namespace
