// Device requests against the simulator: task ids, the no-connection reply, every request's
// command and payload as the device receives them, replies, and the test login.
#include "ConnectedDevice.h"

#include "CAppCommonCtrl.h"
#include "Courier.h"
#include "Pylon.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include <cstring>
#include <functional>
#include <thread>

using namespace pylontest;

namespace {

// Each word adds its four bytes in the host's order, so on a little-endian machine Bytes({3}) is
// 03 00 00 00, ready to compare with a raw payload.
std::string Bytes(std::initializer_list<tuint32> words)
{
    std::string out;
    for (tuint32 w : words)
        out.append(reinterpret_cast<const char*>(&w), 4);
    return out;
}

// Copies by length, so zero bytes inside or at the end of the reply are kept. A null reply gives
// an empty string, and the caller's reference is not released.
std::string Text(CBufferData* reply)
{
    std::string text;
    if (reply)
        text.assign(reinterpret_cast<const char*>(reply->GetBufferData()),
                    static_cast<size_t>(reply->GetBufferDataLen()));
    return text;
}

class RequestTest : public CConnectedDeviceTest
{
protected:
    void Configure(devsim::CSimDeviceConfig& config) override
    {
        // The device configuration model's fixture replies.
        config.configDir = DEVICEXML_DATA_DIR;
    }

    // The last request of the command the simulator received.
    std::string LastPayload(tuint32 command, size_t count = 1)
    {
        // The count covers what the simulator has recorded since its last ClearRequests. On a
        // timeout the marker text matches no expected payload, so the comparison in the test fails
        // with a readable value.
        if (!m_sim->WaitForRequests(command, count, std::chrono::seconds(60)))
            return "<none>";
        const std::vector<devsim::CSimRequest> all = m_sim->GetRequests(command);
        return std::string(all.back().payload.begin(), all.back().payload.end());
    }
};

// Ids count upwards with the top bit set. After 0xFFFFFFFF comes 0x80000000, so the wrap skips 0,
// which is the failure result. The first expectation needs a counter that no earlier request has
// moved.
TEST_F(RequestTest, TaskIdsStartAtTheTopHalfAndWrap)
{
    AddDevice(m_spec); // in the tree; whether connected does not matter here
    CAppCommonCtrl* requests = CAppCommonCtrl::GetInstance();
    EXPECT_EQ(0x80000000u, PYLON_RequestRebootDevice(kDevice, nullptr, nullptr));
    EXPECT_EQ(0x80000001u, PYLON_RequestRebootDevice(kDevice, nullptr, nullptr));
    // Jumps to the last id; reaching it by counting would take about two thousand million
    // requests.
    requests->SetNextOptID(0xFFFFFFFF);
    EXPECT_EQ(0xFFFFFFFFu, PYLON_RequestRebootDevice(kDevice, nullptr, nullptr));
    EXPECT_EQ(0x80000000u, PYLON_RequestRebootDevice(kDevice, nullptr, nullptr));
}

TEST_F(RequestTest, UnknownNodeQueuesNothing)
{
    WaitRecorder observer;
    // A made-up non-null pointer that is never followed: the check for null at the end proves that
    // the failed blocking call cleared it.
    CBufferData* reply = reinterpret_cast<CBufferData*>(1);
    // The forms that return a task id and those that return a bool share one table; unsigned()
    // turns false into 0, so one comparison fits both.
    const struct
    {
        const char* name;
        std::function<unsigned int()> call;
    } cases[] = {
        {"disk async", [&] { return PYLON_RequestDeviceDiskInfo(4242, nullptr, &observer); }},
        {"log sync", [&] { return unsigned(PYLON_RequestDeviceLog(4242, 1, 2, reply)); }},
        {"ptz async", [&] { return PYLON_PTZMove(4242, 1, 5, nullptr, &observer); }},
        {"colour", [&] { return unsigned(PYLON_SetChannelColor(4242, 1, 2, 3, 4)); }},
        {"events async",
         [&] { return PYLON_PlaybackRequestEvent(4242, 1, 0, 9, nullptr, 1, &observer); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(0u, c.call());
        EXPECT_EQ(0x2000000Bu, PYLON_GetLastError());
    }
    EXPECT_EQ(nullptr, reply);
}

TEST_F(RequestTest, NoConnectionGivesTheErrorReply)
{
    // Set before AddDevice, because the record is built from the spec at that moment. The refusing
    // port makes each connect fail quickly and for the whole test.
    m_spec.port = RefusingPort(); // nobody answers there
    AddDevice(m_spec);
    WaitRecorder observer;
    int context = 0;
    const unsigned int task = PYLON_RequestDeviceDiskInfo(kDevice, &context, &observer);
    // The node is in the tree, so the request gets a task id even without a connection. The
    // failure comes later, through the observer, once PYLON_Run has been called.
    ASSERT_NE(0u, task);
    PYLON_Run(task);
    WaitResult result;
    ASSERT_TRUE(observer.Take(task, result));
    EXPECT_EQ(0, result.ok);
    EXPECT_EQ(kDevice, result.nodeID);
    EXPECT_EQ(&context, result.user);
    // The error reply has a fixed size: the code in bytes 0 to 3, the value 42 in bytes 4 to 7,
    // and 248 zero bytes, 256 together.
    ASSERT_EQ(256u, result.reply.size());
    EXPECT_EQ(0x20000017u, Word(result.reply, 0));
    EXPECT_EQ(42u, Word(result.reply, 4));
    EXPECT_EQ(std::string(248, '\0'), result.reply.substr(8));

    CBufferData* reply = nullptr;
    // The blocking form gives the same code through PYLON_GetLastError, where the asynchronous one
    // puts it in the reply.
    EXPECT_FALSE(PYLON_RequestDeviceDiskInfo(kDevice, reply));
    EXPECT_EQ(0x20000017u, PYLON_GetLastError());
}

// A connection whose login is still unanswered carries no request: the request fails as one
// without connection at once, and the device never sees it.
TEST_F(RequestTest, AConnectionStillLoggingInCarriesNoRequest)
{
    // The fixture's own simulator is replaced by one that leaves logins unanswered, and the spec
    // is pointed at the new port before the device is added.
    m_sim->Stop();
    devsim::CSimDeviceConfig config;
    config.silentLogin = true;
    devsim::CSimDevice* quiet = AddSimulator(config);
    ASSERT_NE(nullptr, quiet);
    m_spec.port = quiet->GetPort();
    AddDevice(m_spec);
    // Once the simulator has counted a login, the connection is known to exist. The failures below
    // then come from the unanswered login and not from a connect still in progress.
    ASSERT_TRUE(quiet->WaitUntil([](const devsim::CSimStats& s) { return s.logins >= 1; },
                                 std::chrono::seconds(60)));

    CBufferData* reply = nullptr;
    EXPECT_FALSE(PYLON_RequestDeviceDiskInfo(kDevice, reply));
    EXPECT_EQ(0x20000017u, PYLON_GetLastError());
    WaitRecorder observer;
    const unsigned int task = PYLON_RequestDeviceDiskInfo(kDevice, nullptr, &observer);
    PYLON_Run(task);
    WaitResult result;
    ASSERT_TRUE(observer.Take(task, result));
    EXPECT_EQ(0, result.ok);
    EXPECT_EQ(0x20000017u, Word(result.reply, 0));
    // 0x90D is the disk request's command. Neither the blocking nor the asynchronous call may have
    // put it on the wire.
    EXPECT_TRUE(quiet->GetRequests(0x90D).empty());
}

TEST_F(RequestTest, RequestsReachTheDeviceAsLaidOut)
{
    ASSERT_TRUE(ConnectDevice());
    // Channel ids are device id + 1 + index, so this is index 2. The colour and PTZ payloads below
    // carry both the node id and that index.
    const tuint32 channel = kDevice + 3; // index 2
    const char doc[] = "<request url=\"queryChlVideoParam\"/>";
    struct Case
    {
        const char* name;
        std::function<bool()> call;
        tuint32 command;
        std::string payload;
    };
    // Six 16-bit fields, 12 bytes in all, which is why Bytes with its four-byte words does not fit
    // here.
    auto time = [] {
        const tuint16 f[6] = {2024, 5, 6, 7, 8, 9};
        return std::string(reinterpret_cast<const char*>(f), sizeof(f));
    };
    // The order on the wire differs from the order of the arguments, and the distinct values make
    // a mix-up visible. Colours 10, 20, 30, 40 arrive as 10, 20, 40, 30; PTZ control with 101, 7,
    // 9 arrives as 9, 7, channel, 101, index. The alarm state is not in the payload at all: it
    // selects command 0xD01 or 0xD02.
    const Case cases[] = {
        {"alarm out on", [] { return PYLON_SetDevAlarmOut(kDevice, 3, 1); }, 0xD01, Bytes({3})},
        {"alarm out off", [] { return PYLON_SetDevAlarmOut(kDevice, 2, 0); }, 0xD02, Bytes({2})},
        {"colour: brightness, contrast, saturation, hue",
         [=] { return PYLON_SetChannelColor(channel, 10, 20, 30, 40); }, 0x913,
         Bytes({channel, 2, 10, 20, 40, 30})},
        {"time", [] { return PYLON_SetDevTime(kDevice, 2024, 5, 6, 7, 8, 9); }, 0x914, time()},
        {"ptz move", [=] { return PYLON_PTZMove(channel, 3, 5); }, 0xB01,
         Bytes({0, 5, channel, 3, 2})},
        {"ptz control", [=] { return PYLON_PTZControl(channel, 101, 7, 9); }, 0xB02,
         Bytes({9, 7, channel, 101, 2})},
        {"save configuration",
         [&] { return PYLON_RequestSaveDeviceCfg(kDevice, doc, sizeof(doc) - 1); }, 0x904,
         std::string(doc)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, the wait for one request could be met by an earlier one with the same
        // command.
        m_sim->ClearRequests();
        EXPECT_TRUE(c.call());
        EXPECT_EQ(c.payload, LastPayload(c.command));
    }
}

TEST_F(RequestTest, RepliesComeBackToTheCaller)
{
    ASSERT_TRUE(ConnectDevice());
    const tuint32 channel = kDevice + 2; // index 1
    const char doc[] = "<request url=\"queryMotion\"/>";
    struct Case
    {
        const char* name;
        std::function<bool(CBufferData*&)> call;
        tuint32 command;
        std::string payload; // empty: not checked
        std::string replyHas;
    };
    // The event payload starts with 7 and 9 as eight-byte little-endian numbers, then 0x8005 as
    // the bytes 05 80, then 01 00: 8 + 8 + 2 + 2 = 20. The length is passed explicitly because the
    // literal contains zero bytes, at the first of which a plain string constructor would stop.
    const Case cases[] = {
        {"configuration from the fixture folder",
         [&](CBufferData*& r) { return PYLON_RequestDeviceCfg(kDevice, doc, sizeof(doc) - 1, r); },
         0x903, doc, "motion_alarm"},
        // The fixture's first channel: its names in the device's list records.
        {"presets", [=](CBufferData*& r) { return PYLON_PTZGetPresetInfo(channel - 1, r); }, 0xB03,
         Bytes({channel - 1, 0}), "Preset 1"},
        {"cruises", [=](CBufferData*& r) { return PYLON_PTZGetCruiseInfo(channel - 1, r); }, 0xB04,
         Bytes({channel - 1, 0}), "Runde A"},
        {"disk", [](CBufferData*& r) { return PYLON_RequestDeviceDiskInfo(kDevice, r); }, 0x90D, "",
         "<disks>"},
        {"log", [](CBufferData*& r) { return PYLON_RequestDeviceLog(kDevice, 100, 200, r); }, 0x403,
         Bytes({0, 100, 200, 0, 0, 0}), "admin"},
        {"events from the device",
         [=](CBufferData*& r) { return PYLON_PlaybackRequestEvent(channel, 0x8005, 7, 9, 1, r); },
         0x801,
         std::string("\x07\0\0\0\0\0\0\0\x09\0\0\0\0\0\0\0\x05\x80\x01\0", 20)
             + Bytes({channel, 1}),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sim->ClearRequests();
        CBufferData* reply = nullptr;
        ASSERT_TRUE(c.call(reply));
        ASSERT_NE(nullptr, reply);
        // Searching for an empty text succeeds at position 0, so the event case only requires that
        // a reply came back.
        EXPECT_NE(std::string::npos, Text(reply).find(c.replyHas));
        // The caller holds the sole reference to a blocking call's reply: releasing it must bring
        // the count to 0, and the buffer may not be used afterwards.
        EXPECT_EQ(0, reply->Dec());
        if (!c.payload.empty()) {
            EXPECT_EQ(c.payload, LastPayload(c.command));
        }
    }
    // A document the device does not know: its refusal code.
    CBufferData* reply = nullptr;
    const char unknown[] = "<request url=\"../etc/passwd\"/>";
    // The device's own refusal code reaches PYLON_GetLastError unchanged, and no reply buffer is
    // handed out.
    EXPECT_FALSE(PYLON_RequestDeviceCfg(kDevice, unknown, sizeof(unknown) - 1, reply));
    EXPECT_EQ(devsim::ERR_UNSUPPORTED, PYLON_GetLastError());
    EXPECT_EQ(nullptr, reply);
    // Reboot and restore reach the device through the family library's processors.
    EXPECT_TRUE(PYLON_RequestRebootDevice(kDevice, reply));
    EXPECT_TRUE(PYLON_RequestDeviceRestoreDefault(kDevice, reply));
    // Both calls above return after the device has answered, so the counts can be read without
    // waiting.
    EXPECT_EQ(1u, m_sim->GetRequests(0x908).size());
    EXPECT_EQ(1u, m_sim->GetRequests(0x909).size());
}

TEST_F(RequestTest, AsyncResultsGoToTheirObserver)
{
    ASSERT_TRUE(ConnectDevice());
    // Three roles: one observer is passed with its request, one is registered for requests that
    // name none, and one is registered and withdrawn again, so it must hear nothing.
    WaitRecorder own, registered, other;
    PYLON_AddWaitForResultObserver(&registered);
    PYLON_AddWaitForResultObserver(&other);
    PYLON_DeleteWaitForResultObserver(&other);
    const unsigned int withObserver = PYLON_PTZControl(kDevice + 1, 100, 0, 0, nullptr, &own);
    const unsigned int without = PYLON_RequestDeviceDiskInfo(kDevice, nullptr, nullptr);
    ASSERT_NE(0u, withObserver);
    ASSERT_NE(0u, without);
    // Nothing is sent before Run.
    EXPECT_EQ(0u, m_sim->GetRequests(0xB02).size());
    // Run in the opposite order of creation; results are matched by task id, not by position.
    PYLON_Run(without);
    PYLON_Run(withObserver);
    WaitResult a, b;
    ASSERT_TRUE(own.Take(withObserver, a));
    ASSERT_TRUE(registered.Take(without, b));
    EXPECT_EQ(1, a.ok);
    // The result names the channel node the caller asked for, not the device that carries the
    // connection.
    EXPECT_EQ(kDevice + 1, a.nodeID);
    EXPECT_EQ(1, b.ok);
    EXPECT_NE(std::string::npos, b.reply.find("<disks>"));
    // The exact counts show that a result goes to one place: a request with its own observer is
    // not reported to the registered one as well.
    EXPECT_EQ(1u, own.Count());
    EXPECT_EQ(1u, registered.Count());
    EXPECT_EQ(0u, other.Count());
    // The observer lives on this test's stack, so it has to be withdrawn before the function ends.
    PYLON_DeleteWaitForResultObserver(&registered);
}

// Counts results and wakes the test at once, so that the next requests follow the replies
// closely.
class ResultCounter : public CWaitObserver
{
public:
    void OnWaitForResult(unsigned int, unsigned int, signed char ok, CBufferData*, void*) override
    {
        // Results may arrive on another thread while the test reads or waits, so both counters are
        // touched only under the lock.
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_results;
        m_failed += ok ? 0 : 1;
        m_changed.notify_all();
    }
    // The count is cumulative since construction. The predicate is tested before waiting, so
    // results that arrived earlier are not missed, and it returns false after 20 seconds.
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::seconds(20),
                                  [&] { return m_results >= count; });
    }
    size_t Results()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_results;
    }
    size_t Failed()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_failed;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    size_t m_results = 0;
    size_t m_failed = 0;
};

// Replies that come back while their request is still being sent: every one reaches its
// observer once, and the transport never touches a finished command (ASan catches that).
TEST_F(RequestTest, ManyRequestsInFlightAreEachAnsweredOnce)
{
    ASSERT_TRUE(ConnectDevice());
    ResultCounter results;
    const size_t kRounds = 600;
    const size_t kInFlight = 8;
    for (size_t round = 0; round < kRounds; ++round) {
        // All eight ids are collected before the first PYLON_Run, so the requests go out in a
        // burst and overlap with the replies.
        std::vector<unsigned int> tasks;
        for (size_t i = 0; i < kInFlight; ++i) {
            tasks.push_back(PYLON_RequestDeviceDiskInfo(kDevice, nullptr, &results));
            ASSERT_NE(0u, tasks.back());
        }
        for (unsigned int task : tasks)
            PYLON_Run(task);
        // The threshold grows by 8 each round: 8, 16, up to 4800. A duplicate result could satisfy
        // a later round early, so the exact number is compared only after the loop.
        ASSERT_TRUE(results.WaitFor((round + 1) * kInFlight)) << "round " << round;
    }
    // None twice: nothing more arrives after the last round.
    PYLON_Run(PYLON_RequestDeviceDiskInfo(kDevice, nullptr, &results));
    ASSERT_TRUE(results.WaitFor(kRounds * kInFlight + 1));
    EXPECT_EQ(kRounds * kInFlight + 1, results.Results());
    EXPECT_EQ(0u, results.Failed());
}

TEST_F(RequestTest, TestLoginDocuments)
{
    char address[] = "127.0.0.1";
    char user[] = "admin";
    char good[] = "123456";
    char bad[] = "nope";
    CBufferData* reply = nullptr;
    ASSERT_TRUE(PYLON_TestLoginDev(258, address, m_sim->GetPort(), user, good, reply));
    // Copied before Dec, since the buffer may be gone once the reference is released.
    const std::string text = Text(reply);
    reply->Dec();
    ASSERT_FALSE(text.empty());
    // The document of a successful login counts its terminating zero in the length; the error
    // document checked below does not.
    EXPECT_EQ('\0', text.back());
    // The device kind (0 for the simulator's recorder) right after the first element.
    EXPECT_NE(std::string::npos, text.find("</DEVICE_NAME>\r\n<DEVICE_TYPE>0</DEVICE_TYPE>"));
    EXPECT_NE(std::string::npos, text.find("<CHANNEL_COUNT>4</CHANNEL_COUNT>"));
    // Neither a successful nor a failed test login may leave a connection behind under node id
    // 0xFFFFFFFF.
    EXPECT_FALSE(COURIER_HasNetNode(0xFFFFFFFF));

    ASSERT_FALSE(PYLON_TestLoginDev(258, address, m_sim->GetPort(), user, bad, reply));
    EXPECT_EQ(devsim::ERR_WRONG_PASSWORD, PYLON_GetLastError());
    // The code is written in decimal: 536870948 is 0x20000024. The compared prefix has 34
    // characters: 12 for the opening tag, 9 digits and 13 for the closing tag.
    EXPECT_EQ("<ERROR_CODE>536870948</ERROR_CODE>", Text(reply).substr(0, 34));
    EXPECT_NE('\0', Text(reply).back());
    reply->Dec();
    EXPECT_FALSE(COURIER_HasNetNode(0xFFFFFFFF));
}

TEST_F(RequestTest, ConcurrentTestLoginsKeepTheirOwnResults)
{
    char address[] = "127.0.0.1";
    char user[] = "admin";
    char good[] = "123456";
    char bad[] = "nope";
    WaitRecorder async;
    int context = 7;
    const unsigned short port = m_sim->GetPort();
    // The asynchronous test login returns 0 even when it has started and needs no PYLON_Run. Its
    // result is therefore taken under task id 0 further down.
    EXPECT_EQ(0u, PYLON_TestLoginDev(258, address, port, user, bad, &context, &async));
    // Each thread writes only its own slot, and the slots are read after the joins, so no lock is
    // needed.
    bool results[4] = {};
    unsigned int errors[4] = {};
    std::thread callers[4];
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the loop changes it while the threads run.
        callers[i] = std::thread([&, i] {
            CBufferData* reply = nullptr;
            // Odd callers use the wrong password: 1 and 3 must fail while 0 and 2 succeed,
            // although all run at once.
            results[i] = PYLON_TestLoginDev(258, address, port, user, i % 2 ? bad : good, reply);
            // Read on the calling thread straight after the call, as each caller must see the
            // error of its own login and not another's.
            errors[i] = results[i] ? 0 : PYLON_GetLastError();
            if (reply)
                reply->Dec();
        });
    }
    for (std::thread& t : callers)
        t.join();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i % 2 == 0, results[i]);
        EXPECT_EQ(i % 2 ? devsim::ERR_WRONG_PASSWORD : 0u, errors[i]);
    }
    WaitResult result;
    ASSERT_TRUE(async.Take(0, result));
    EXPECT_EQ(0, result.ok);
    EXPECT_EQ(&context, result.user);
    EXPECT_NE(std::string::npos, result.reply.find("<ERROR_CODE>536870948</ERROR_CODE>"));
}

// An observer withdrawn while its asynchronous test login is under way hears nothing of it (a
// window that goes before its login has ended would be called once freed).
TEST_F(RequestTest, AWithdrawnObserverHearsNothingOfItsTestLogin)
{
    devsim::CSimDeviceConfig config;
    config.silentLogin = true;
    devsim::CSimDevice* quiet = AddSimulator(config);
    ASSERT_NE(nullptr, quiet);
    char address[] = "127.0.0.1";
    char user[] = "admin";
    char password[] = "123456";
    WaitRecorder withdrawn;
    PYLON_AddWaitForResultObserver(&withdrawn);
    EXPECT_EQ(0u, PYLON_TestLoginDev(258, address, quiet->GetPort(), user, password, nullptr,
                                     &withdrawn));
    // Waiting for the login to reach the simulator makes sure it is under way, and not merely
    // queued, when the observer is withdrawn.
    ASSERT_TRUE(quiet->WaitUntil([](const devsim::CSimStats& s) { return s.logins >= 1; },
                                 std::chrono::seconds(60)));
    PYLON_DeleteWaitForResultObserver(&withdrawn);
    quiet->Stop(); // the login fails now

    // Test logins end one at a time in call order: this one returns after the other's end.
    CBufferData* reply = nullptr;
    EXPECT_TRUE(PYLON_TestLoginDev(258, address, m_sim->GetPort(), user, password, reply));
    if (reply)
        reply->Dec();
    // The second login has ended by now, and with it the first, so a zero count means the result
    // was dropped and not just late.
    EXPECT_EQ(0u, withdrawn.Count());
}

TEST_F(RequestTest, TestLoginThatCannotStartReturnsAtOnce)
{
    // TearDown calls Stop again and ignores that it then reports false.
    ASSERT_TRUE(PYLON_Stop()); // the login manager takes no logins now
    char address[] = "127.0.0.1";
    char user[] = "admin";
    char password[] = "123456";
    CBufferData* reply = nullptr;
    // The call fails yet still hands out an error document, which the caller must release. Its
    // code 536870935 is 0x20000017, the same value PYLON_GetLastError gives.
    EXPECT_FALSE(PYLON_TestLoginDev(258, address, m_sim->GetPort(), user, password, reply));
    EXPECT_EQ(0x20000017u, PYLON_GetLastError());
    ASSERT_NE(nullptr, reply);
    EXPECT_EQ("<ERROR_CODE>536870935</ERROR_CODE>", Text(reply).substr(0, 34));
    reply->Dec();
}

// The asynchronous forms not exercised above: each sends its command after PYLON_Run and
// reports the device's answer under its task id and the node the caller named.
TEST_F(RequestTest, AsyncFormsReachTheDevice)
{
    ASSERT_TRUE(ConnectDevice());
    const tuint32 channel = kDevice + 2;
    const char doc[] = "<request url=\"queryMotion\"/>";
    WaitRecorder observer;
    struct Case
    {
        const char* name;
        std::function<unsigned int()> call;
        tuint32 command;
        tuint32 node;
    };
    // Each command occurs once in this table, so waiting for one request of it is enough without
    // clearing in between. The last column tells device requests from those made for a channel.
    const Case cases[] = {
        {"log", [&] { return PYLON_RequestDeviceLog(kDevice, 1, 2, nullptr, &observer); }, 0x403,
         kDevice},
        {"ptz move", [&] { return PYLON_PTZMove(channel, 4, 3, nullptr, &observer); }, 0xB01,
         channel},
        {"presets", [&] { return PYLON_PTZGetPresetInfo(channel, nullptr, &observer); }, 0xB03,
         channel},
        {"cruises", [&] { return PYLON_PTZGetCruiseInfo(channel, nullptr, &observer); }, 0xB04,
         channel},
        {"configuration",
         [&] { return PYLON_RequestDeviceCfg(kDevice, doc, sizeof(doc) - 1, nullptr, &observer); },
         0x903, kDevice},
        {"save",
         [&] {
             return PYLON_RequestSaveDeviceCfg(kDevice, doc, sizeof(doc) - 1, nullptr, &observer);
         },
         0x904, kDevice},
        {"reboot", [&] { return PYLON_RequestRebootDevice(kDevice, nullptr, &observer); }, 0x908,
         kDevice},
        {"restore", [&] { return PYLON_RequestDeviceRestoreDefault(kDevice, nullptr, &observer); },
         0x909, kDevice},
        {"events",
         [&] { return PYLON_PlaybackRequestEvent(channel, 1, 7, 9, nullptr, 1, &observer); },
         0x801, channel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned int id = c.call();
        // A refused request would return 0 and end the test here, before PYLON_Run is given an id
        // that stands for nothing.
        ASSERT_GE(id, 0x80000000u);
        PYLON_Run(id);
        WaitResult result;
        ASSERT_TRUE(observer.Take(id, result));
        EXPECT_EQ(1, result.ok);
        EXPECT_EQ(c.node, result.nodeID);
        EXPECT_TRUE(m_sim->WaitForRequests(c.command, 1, std::chrono::seconds(60)));
    }
    // Shows that the asynchronous save carried the caller's document and not just the right
    // command.
    EXPECT_NE(std::string::npos, LastPayload(0x904).find("queryMotion"));
}

} // namespace
