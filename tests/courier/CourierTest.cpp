// The transport against the device simulator: login, command outcomes, dead connections,
// dispatch of device requests, task completion and the registry.
#include "CSimDevice.h"
#include "CSimScopedHandler.h"
#include "CSimSession.h"
#include "Conduit.h"
#include "Courier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Upper bound for a condition that never comes true. WaitFor returns as soon as the condition
// holds, so only a failing test spends the whole minute.
const std::chrono::seconds kLimit(60);
const unsigned int kDeviceID = 300;
// AddNode registers these ids with every node it adds, next to a literal count of 2 that must
// match this array. State observers see them under type 0x81, the device itself under 258.
const unsigned int kChannels[] = {301, 302};

// Polls on the calling thread and tests the condition before the deadline, so it runs at least
// once. The condition must take any lock it needs itself, and the caller must not already hold
// that lock, as the mutexes here are not recursive.
bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Gives 0 both for a missing reply and for one shorter than four bytes, so a caller expecting 0
// has to check the reply pointer too. The bytes are taken in host order: "abcd" reads as
// 0x64636261 on a little-endian machine.
tuint32 FirstWord(const CBufferData* reply)
{
    tuint32 word = 0;
    if (reply && reply->GetBufferDataLen() >= 4)
        std::memcpy(&word, reply->GetBufferData(), 4);
    return word;
}

// Copies by length, so zero bytes inside a reply are kept; a null reply gives an empty string.
std::string Text(const CBufferData* reply)
{
    return reply ? std::string(reinterpret_cast<const char*>(reply->GetBufferData()),
                               static_cast<size_t>(reply->GetBufferDataLen()))
                 : std::string();
}

// A live-stream notice (0x10001) of the device with the task tag and payload.
devsim::CSimPacket LiveNotice(unsigned char tag, std::vector<unsigned char> payload)
{
    devsim::CSimPacket live;
    live.command = 0x10001;
    live.hasExtension = true;
    // The first extension byte comes out as the lowest byte of the task GUID's Data1 in the
    // recorded notice, which is where the 0x5A of the dispatch test is looked for.
    live.extension[0] = tag;
    live.payload = std::move(payload);
    return live;
}

// Keeps every reported state under a lock, so that a test can poll while the library is still
// reporting.
class StateRecorder : public CConnectStateObserver
{
public:
    void UpdateState(signed char, unsigned int type, unsigned int id, signed char state) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.emplace_back(type, id, state);
    }
    // Searches the whole history, not the latest state: once a node was reported up, asking for
    // state 1 stays true even after it went down.
    bool Saw(unsigned int type, unsigned int id, signed char state)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto& c : m_calls)
            if (c == std::make_tuple(type, id, state))
                return true;
        return false;
    }
    std::mutex m_lock;
    std::vector<std::tuple<unsigned int, unsigned int, signed char>> m_calls;
};

// Stores each alarm as value, node id, kind and on flag, in that order; the dispatch test compares
// against a tuple built the same way.
class AlarmRecorder : public CAlarmStateObserver
{
public:
    void UpdateState(signed char, unsigned int value, ALARM_INDEX index, signed char on) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.emplace_back(value, index.dwNodeID, index.byAlarmType, on);
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_calls.size();
    }
    std::mutex m_lock;
    std::vector<std::tuple<unsigned int, unsigned int, unsigned char, signed char>> m_calls;
};

// Device alarm notices become alarm states of node 500 + index.
class AlarmProc : public CCmdProcObject
{
public:
    AlarmProc() : CCmdProcObject(0xA01, 0) {}
    // SetUp registers processors that are local variables and gone when it returns, so whatever
    // handles a command later has to be a copy made through Clone. A subclass with its own state
    // must carry it over here, as NoticeProc does with its command id.
    CCmdProcObject* Clone() const override { return new AlarmProc; }
    using CCmdProcObject::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override
    {
        // The cast gives null for a parameter of another type, and then no alarm is reported.
        // Index 3 becomes node 503, which keeps alarm nodes apart from the device and channel ids.
        auto* alarm = dynamic_cast<const CCmProcParamAlarmInfo*>(param);
        if (alarm)
            COURIER_SetAlarmState(GetNetNode()->GetNodeID(), alarm->m_dwAlarmValue,
                                  500 + alarm->m_byIndex, alarm->m_byKind, alarm->m_byState);
        return 0;
    }
};

// Records the notices of one command id (task GUID and payload).
std::mutex g_noticeLock;
// Global because the processors that run are clones the test has no pointer to. It outlives a
// single test, so SetUp empties it.
std::vector<std::pair<GUID, std::string>> g_notices;

class NoticeProc : public CCmdProcObject
{
public:
    // Taking the command id lets one class record both the live notices (0x10001) and the task
    // completions (0x10002) into the same list.
    explicit NoticeProc(tuint32 command) : CCmdProcObject(command, 0) {}
    CCmdProcObject* Clone() const override { return new NoticeProc(m_dwCommand); }
    using CCmdProcObject::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override
    {
        auto* notice = dynamic_cast<const CCmdProcParamNotice*>(param);
        std::lock_guard<std::mutex> guard(g_noticeLock);
        // Built from pointer and length because payloads may contain zero bytes. A string must not
        // be constructed from a null pointer, so the data-less completion notice, which has length
        // 0, uses "" instead.
        if (notice)
            g_notices.emplace_back(notice->m_TaskGUID,
                                   std::string(notice->m_pData ? notice->m_pData : "",
                                               notice->m_dwLength));
        return 0;
    }
};

// Acknowledges each notice of 0x10003 from the reader thread, as the SDK acknowledges a
// backup's frames: a 0x903 request with the notice's payload up to its first zero byte (the
// rest stands for a frame's picture), wanting a reply (its holder kept).
std::mutex g_ackLock;
// Each entry carries one reference, taken in AckProc and released by the test after it has checked
// the replies. Position i belongs to the i-th notice handled.
std::vector<CCmdProcParameter*> g_ackHolders;

class AckProc : public CCmdProcObject
{
public:
    AckProc() : CCmdProcObject(0x10003, 0) {}
    CCmdProcObject* Clone() const override { return new AckProc; }
    using CCmdProcObject::ExecuteCommand;
    tint32 ExecuteCommand(const CCmdProcParam* param) override
    {
        auto* notice = dynamic_cast<const CCmdProcParamNotice*>(param);
        if (!notice || !GetNetNode())
            return 0;
        CCmdProcParam ack;
        const char* text = static_cast<const char*>(notice->m_pData);
        // The payload need not end in a zero, so the search is bounded by its length. A payload of
        // "12", a zero and picture bytes is acknowledged with "12"; one without a zero is sent
        // back whole.
        ack.SetDataCopy(text, text ? strnlen(text, notice->m_dwLength) : 0);
        // Unlike the holders of NewHolder this one gets no event, since nobody blocks on it; the
        // test polls its success flag instead.
        ack.m_pWaiter = new CCmdProcParameter;
        ack.m_pWaiter->AddRef();
        {
            std::lock_guard<std::mutex> guard(g_ackLock);
            // Stored before the request goes out, so the list is in sending order and the holder
            // is already there when its reply arrives. The lock is dropped before the send.
            g_ackHolders.push_back(ack.m_pWaiter);
        }
        // Sends without waiting for the result: this runs on the reader thread, which has to get
        // back to reading before the reply can come in.
        GetNetNode()->ExecuteCommand(0x903, &ack);
        return 0;
    }
};

// A parameter naming a task.
class TaskParam : public CCmdProcParam
{
public:
    GUID m_Task = GUID_NULL;
};

// Starts a task: sends within the task and reports it started with the handle of the reply.
class StartProc : public CCmdProcObject
{
public:
    StartProc() : CCmdProcObject(0x501, 1) {}
    CCmdProcObject* Clone() const override { return new StartProc; }
    using CCmdProcObject::ExecuteCommand;
    // Unpacks the parameter and passes the task GUID to the five-argument overload of the base,
    // which the using declaration keeps visible beside this override. The parameter must not be
    // null, and the fixed device id ties this processor to the node kDeviceID.
    tint32 ExecuteCommand(const CCmdProcParam* param) override
    {
        auto* task = dynamic_cast<const TaskParam*>(param);
        GUID guid = task ? task->m_Task : GUID_NULL;
        return ExecuteCommand(param->m_pData, param->m_dwLength, kDeviceID, guid,
                              param->m_pWaiter);
    }
    // The data here is the device's reply, whose first eight bytes are the stream handle in host
    // order: 8,7,6,5,4,3,2,1 becomes 0x0102030405060708. A shorter reply leaves the handle at 0.
    // It has to run before OnSendCommandSuccess, which passes the handle on.
    void OnSendRequestCommand(const void* data, unsigned int length) override
    {
        if (data && length >= 8)
            std::memcpy(&m_handle, data, 8);
    }
    void OnSendCommandSuccess(const void*, unsigned int) override
    {
        GetNetNode()->OnStreamTaskStarted(GetTaskGUID(), &m_handle);
    }
    // This is the id of the second NoticeProc registered in SetUp, so the completion of a task
    // ends up in g_notices under the task's GUID.
    tuint32 GetCompleteCommand() const override { return 0x10002; }
    CCmdProcParam* GetCompleteCommandParam(_ulmo_pack_cmd_extend_task* task) const override
    {
        return new CCmdProcParamNotice(task->taskGUID, nullptr, 0);
    }
    tuint64 m_handle = 0;
};

// Every test gets a freshly started library and its own simulator. Nodes accepted by AddNode are
// kept in m_nodes, so their pointers stay usable until TearDown, even after the connection has
// died or the node was deleted.
class CourierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The socket library comes up before the transport that runs on it, and TearDown shuts
        // them down in the opposite order.
        CONDUIT_Initial("", 0);
        COURIER_Initial(4609);
        COURIER_SetCurrentAppNodeID(11);
        COURIER_Start();
        // Observers are added before any node exists, so that no state change of a test is missed.
        COURIER_AddConnectStateObserver(&m_states);
        COURIER_AddAlarmStateObserver(&m_alarms);
        // Commands the tests send need a registered processor for node type 258, the type AddNode
        // uses. 0x907 is left out on purpose: the outcome test needs one command without a
        // processor.
        CCmdProcObject plain903(0x903, 1), plain904(0x904, 1), plain905(0x905, 1),
            plain906(0x906, 1), plain910(0x910, 1);
        for (CCmdProcObject* p : {&plain903, &plain904, &plain905, &plain906, &plain910})
            ASSERT_TRUE(COURIER_RegistCmdProcObject(258, 1, p));
        AlarmProc alarm;
        NoticeProc live(0x10001), complete(0x10002);
        StartProc start;
        AckProc ack;
        for (CCmdProcObject* p :
             std::initializer_list<CCmdProcObject*>{&alarm, &live, &complete, &start, &ack})
            ASSERT_TRUE(COURIER_RegistCmdProcObject(258, 1, p));
        {
            std::lock_guard<std::mutex> guard(g_noticeLock);
            g_notices.clear();
        }
        devsim::CSimDeviceConfig config;
        // A distinctive code, which the wrong-password test expects back as the first word of the
        // reply.
        config.wrongPasswordCode = 0x00BADBAD;
        m_device.reset(new devsim::CSimDevice(config));
        ASSERT_TRUE(m_device->Start());
    }

    void TearDown() override
    {
        // The observers are members of the fixture and are destroyed after TearDown, so the
        // library has to let go of them first.
        COURIER_DelConnectStateObserver(&m_states);
        COURIER_DelAlarmStateObserver(&m_alarms);
        COURIER_Stop();
        // Gives back the login reference of each accepted node, after the transport has stopped
        // and before it is torn down. From here on the node pointers must not be used.
        for (CNetNode* node : m_nodes)
            node->DecReference(COURIER_DEFINE::REF_KEY_LOGIN);
        COURIER_Quit();
        // The limit is a library-wide setting that the outcome test lowers to 300, so it is put
        // back for the tests that follow.
        COURIER_SetCommandWaitLimit(60000);
        m_device->Stop();
        CONDUIT_Quit();
    }

    // A connection handle to the simulator, head already read.
    int Dial(unsigned short port)
    {
        int handle = CONDUIT_AddConnect(0, "127.0.0.1", port);
        int result = 0;
        EXPECT_TRUE(WaitFor([&] { return CONDUIT_PopConnectResult(handle, result); }));
        EXPECT_EQ(CONDUIT_CONNECTED, result);
        // The simulator sends these 64 bytes ahead of its packets. Left unread, they would be
        // taken for the start of the first packet once a node reads from the connection.
        char head[64];
        EXPECT_EQ(64, CONDUIT_Recv_Immediate(handle, head, 64, 1));
        return handle;
    }

    // Returns null when the registry refuses the node. Only accepted nodes enter m_nodes, because
    // only they have a reference to give back. After a refusal the handle is still the caller's,
    // and the registry test uses it again for another id.
    CNetNode* AddNode(unsigned int id, int handle)
    {
        NET_NODE_INFO info;
        info.dwNodeID = id;
        info.dwNodeType = 258;
        info.dwSocket = static_cast<tuint32>(handle);
        CNetNode* node = nullptr;
        // The cast only satisfies the parameter type: the array is a constant, so this relies on
        // the call not writing to it.
        if (!COURIER_AddNetNode(info, const_cast<unsigned int*>(kChannels), 2, &node))
            return nullptr;
        m_nodes.push_back(node);
        return node;
    }

    // Returns the holder with one reference that belongs to the caller, who ends it with Release.
    // The event is what a caller can block on until the outcome is in.
    CCmdProcParameter* NewHolder()
    {
        CCmdProcParameter* holder = new CCmdProcParameter;
        holder->m_pEvent = new CMyEvent(0, 0);
        holder->AddRef();
        return holder;
    }

    // Logs the node in with the given password; the holder is the caller's.
    CCmdProcParameter* LogIn(CNetNode* node, const char* password)
    {
        _ulmo_net_login_info request;
        std::memset(&request, 0, sizeof(request));
        request.dwNodeType = 4609;
        request.dwNodeID = 11;
        std::strcpy(request.szUserName, "admin");
        std::strcpy(request.szPassword, password);
        CCmdProcParameter* holder = NewHolder();
        // Login only starts the exchange; the answer comes later and sets the event. A wait result
        // of 0 means it was set in time and says nothing about acceptance, which the caller reads
        // from m_bSucceeded.
        EXPECT_TRUE(node->Login(request, holder));
        EXPECT_EQ(0u, holder->m_pEvent->WaitEvent(60000));
        return holder;
    }

    CNetNode* LoggedInNode()
    {
        // Null means only that the registry refused the node. The outcome of the login is not
        // looked at here; LogIn checks just that an answer came.
        CNetNode* node = AddNode(kDeviceID, Dial(m_device->GetPort()));
        if (node)
            LogIn(node, "123456")->Release();
        return node;
    }

    // A logged-in node that has sent 0x910, whose handler sends the device's own requests
    // before it answers; null when the login or the command failed.
    CNetNode* AskedFor910()
    {
        CNetNode* node = LoggedInNode();
        CCmdProcParam param;
        // Handlers of 0x910 send their notices first and the answer last on the same connection,
        // so the answer is read after all of them.
        if (!node || !node->ExecuteCommandWaitForResult(0x910, &param))
            return nullptr;
        return node;
    }

    StateRecorder m_states;
    AlarmRecorder m_alarms;
    std::unique_ptr<devsim::CSimDevice> m_device;
    std::vector<CNetNode*> m_nodes;
};

TEST_F(CourierTest, LoginConnectsTheDeviceAndItsChannels)
{
    CNetNode* node = AddNode(kDeviceID, Dial(m_device->GetPort()));
    ASSERT_NE(nullptr, node);
    EXPECT_TRUE(COURIER_HasNetNode(kDeviceID));
    // Being registered is not being connected: the node is known as soon as it is added, but its
    // state stays 0 until the login succeeds.
    EXPECT_EQ(0, COURIER_GetConnectState(kDeviceID));
    CCmdProcParameter* holder = LogIn(node, "123456");
    EXPECT_EQ(1, holder->m_bSucceeded);
    ASSERT_NE(nullptr, holder->m_pReply);
    EXPECT_NE(std::string::npos, Text(holder->m_pReply).find("<CHANNEL_COUNT>"));
    holder->Release();

    EXPECT_EQ(1, static_cast<int>(node->m_ConnectState));
    EXPECT_NE(0, COURIER_GetConnectState(kDeviceID));
    EXPECT_NE(0, COURIER_GetConnectState(kChannels[1]));
    // An id that was never registered reads the same as a disconnected one.
    EXPECT_EQ(0, COURIER_GetConnectState(999));
    EXPECT_TRUE(m_states.Saw(258, kDeviceID, 1));
    EXPECT_TRUE(m_states.Saw(0x81, kChannels[0], 1));
    EXPECT_TRUE(m_states.Saw(0x81, kChannels[1], 1));
    ASSERT_EQ(1u, m_device->GetLogins().size());
    EXPECT_EQ("admin", m_device->GetLogins()[0].userName);
}

TEST_F(CourierTest, WrongPasswordFailsWithTheDeviceCode)
{
    CNetNode* node = AddNode(kDeviceID, Dial(m_device->GetPort()));
    ASSERT_NE(nullptr, node);
    CCmdProcParameter* holder = LogIn(node, "wrong");
    EXPECT_EQ(0, holder->m_bSucceeded);
    EXPECT_EQ(0x00BADBADu, FirstWord(holder->m_pReply));
    holder->Release();
    EXPECT_EQ(0, COURIER_GetConnectState(kDeviceID));
    // A refused login must not report the device as up, not even for a moment, which searching the
    // whole history would reveal.
    EXPECT_FALSE(m_states.Saw(258, kDeviceID, 1));
}

TEST_F(CourierTest, CommandOutcomesReachTheHolder)
{
    m_device->SetHandler(0x903, [](devsim::CSimSession& s, const devsim::CSimPacket& p) {
        s.Reply(p, devsim::PACKET_SUCCESS, p.payload.data(), p.payload.size());
    });
    m_device->SetHandler(0x904, [](devsim::CSimSession& s, const devsim::CSimPacket& p) {
        s.ReplyError(p, 0x77);
    });
    // An empty handler takes the request and sends nothing back, so only the wait limit can end
    // that command.
    m_device->SetHandler(0x906, [](devsim::CSimSession&, const devsim::CSimPacket&) {});
    CNetNode* node = LoggedInNode();
    ASSERT_NE(nullptr, node);
    COURIER_SetCommandWaitLimit(300);
    EXPECT_EQ(300u, COURIER_GetCommandWaitLimit());

    // The short limit only where no answer comes; the answered ones wait as the product does.
    struct Case {
        tuint32 command;
        unsigned int waitLimit;
        bool ok;
        tuint32 firstWord;
        bool hasReply;
    } cases[] = {
        {0x903, 60000, true, 0x64636261, true}, // the request echoed back: "abcd"
        {0x904, 60000, false, 0x77, true},      // the device's failure code
        {0x906, 300, false, 0, false},          // never answered: the wait limit ends it
        {0x907, 60000, false, 0, false},        // no processor registered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        COURIER_SetCommandWaitLimit(c.waitLimit);
        CCmdProcParam param;
        param.SetDataCopy("abcd", 4);
        param.m_pWaiter = NewHolder();
        EXPECT_EQ(c.ok, node->ExecuteCommandWaitForResult(c.command, &param));
        EXPECT_EQ(c.ok ? 1 : 0, param.m_pWaiter->m_bSucceeded);
        // Separates failures that carry a reply from those that do not. The first word alone would
        // not do, since it is also 0 when there is no reply.
        EXPECT_EQ(c.hasReply, param.m_pWaiter->m_pReply != nullptr);
        EXPECT_EQ(c.firstWord, FirstWord(param.m_pWaiter->m_pReply));
        param.m_pWaiter->Release();
    }
    // Neither a failure code nor a wait that ran out may cost the node its connection.
    EXPECT_TRUE(node->IsConnected());
}

TEST_F(CourierTest, DeadConnectionEndsTheWaitWithFailure)
{
    m_device->SetHandler(0x905, [](devsim::CSimSession& s, const devsim::CSimPacket&) {
        s.Shutdown();
    });
    CNetNode* node = LoggedInNode();
    ASSERT_NE(nullptr, node);
    CCmdProcParam param;
    param.m_pWaiter = NewHolder();
    EXPECT_FALSE(node->ExecuteCommandWaitForResult(0x905, &param));
    // Unlike a wait that runs out, which leaves no reply, a lost connection gives the waiter a
    // reply holding this code.
    EXPECT_EQ(COURIER_DEFINE::ERR_NO_CONNECTION, FirstWord(param.m_pWaiter->m_pReply));
    param.m_pWaiter->Release();

    // The waiter can be woken before the node has left the registry, so the removal is polled for.
    ASSERT_TRUE(WaitFor([] { return !COURIER_HasNetNode(kDeviceID); }));
    EXPECT_TRUE(WaitFor([this] { return m_states.Saw(258, kDeviceID, 0); }));
    // Checked without waiting, so this expects the channels to be reported down no later than
    // their device.
    EXPECT_TRUE(m_states.Saw(0x81, kChannels[0], 0));
    EXPECT_EQ(0, COURIER_GetConnectState(kChannels[0]));
    EXPECT_EQ(nullptr, CNetNodeIterator(kDeviceID).GetNode());
    // The pointer is still valid through the fixture's login reference, but a node without a
    // connection refuses new commands with 0.
    EXPECT_EQ(0, node->ExecuteCommand(0x903, &param));
}

TEST_F(CourierTest, RepliesFindTheirCommandsBySequence)
{
    std::mutex lock;
    std::vector<devsim::CSimPacket> held;
    // Answers two requests at once, the later one first, each with its own payload.
    devsim::CSimScopedHandler answer(
        *m_device, 0x903, [&](devsim::CSimSession& s, const devsim::CSimPacket& p) {
            std::lock_guard<std::mutex> guard(lock);
            // Stored as a copy because the first request is answered only during the handler call
            // of the second.
            held.push_back(p);
            if (held.size() < 2)
                return;
            for (auto it = held.rbegin(); it != held.rend(); ++it)
                s.Reply(*it, devsim::PACKET_SUCCESS, it->payload.data(), it->payload.size());
        });
    CNetNode* node = LoggedInNode();
    ASSERT_NE(nullptr, node);
    std::string replies[2];
    std::thread callers[2];
    for (int i = 0; i < 2; ++i) {
        // Two threads are needed because the device stays silent until both requests are in, so a
        // single blocking caller would never send the second. The index is captured by value since
        // the loop changes it, and each thread writes only its own slot of replies, read after the
        // joins.
        callers[i] = std::thread([&, i] {
            CCmdProcParam param;
            const char* text = i == 0 ? "first" : "second";
            param.SetDataCopy(text, static_cast<tuint32>(std::strlen(text)));
            param.m_pWaiter = NewHolder();
            if (node->ExecuteCommandWaitForResult(0x903, &param))
                replies[i] = Text(param.m_pWaiter->m_pReply);
            param.m_pWaiter->Release();
        });
    }
    for (std::thread& t : callers)
        t.join();
    EXPECT_EQ("first", replies[0]);
    EXPECT_EQ("second", replies[1]);
}

TEST_F(CourierTest, DeviceRequestsReachTheirProcessors)
{
    // On 0x910 the device sends its own requests, then answers.
    m_device->SetHandler(0x910, [](devsim::CSimSession& s, const devsim::CSimPacket& p) {
        devsim::CSimPacket alarm;
        alarm.command = 0xA01;
        alarm.payload = {0x44, 0x33, 0x22, 0x11, 1, 3, 1}; // value, kind 1, index 3, on
        s.Send(alarm);
        // Three bytes instead of the seven of a full alarm. It must neither raise an alarm nor end
        // the connection.
        devsim::CSimPacket shortAlarm;
        shortAlarm.command = 0xA01;
        shortAlarm.payload = {1, 2, 3};
        s.Send(shortAlarm);
        // No processor is registered for 0xA02, and such a request has to be passed over without
        // harm to the packets behind it.
        devsim::CSimPacket unknown;
        unknown.command = 0xA02;
        s.Send(unknown);
        s.Send(LiveNotice(0x5A, {'f', 'r', 'a', 'm', 'e'}));
        s.Reply(p, devsim::PACKET_SUCCESS, nullptr, 0);
    });
    CNetNode* node = AskedFor910();
    ASSERT_NE(nullptr, node);
    ASSERT_TRUE(WaitFor([this] { return m_alarms.Count() >= 1; }));
    // The value bytes arrive lowest first, so 44 33 22 11 is 0x11223344, and index 3 gives node
    // 503.
    EXPECT_EQ(std::make_tuple(0x11223344u, 503u, static_cast<unsigned char>(1),
                              static_cast<signed char>(1)),
              m_alarms.m_calls[0]);
    std::lock_guard<std::mutex> guard(g_noticeLock);
    ASSERT_EQ(1u, g_notices.size());
    EXPECT_EQ(0x5Au, g_notices[0].first.Data1 & 0xFF);
    EXPECT_EQ("frame", g_notices[0].second);
    EXPECT_EQ(1u, m_alarms.Count());
    EXPECT_TRUE(node->IsConnected());
}

// A stream of notices as a recorder sends them: many small packets per read, packets cut
// across reads, and packets larger than a read; every one reaches its processor whole, in
// order, and the connection stays up.
TEST_F(CourierTest, BurstsOfPacketsArriveWholeAndInOrder)
{
    std::vector<std::string> payloads;
    for (int i = 0; i < 2000; ++i) {
        // Notice 0 is empty, notice 1 has 1919 bytes and notice 2 has 3838, so packet boundaries
        // keep falling at different places within the reads.
        size_t size = static_cast<size_t>((i * 7919) % 6000); // 0 to ~6 KB, like video frames
        if (i == 700)
            size = 1500 * 1024; // several reads' worth
        if (i == 701)
            size = 300 * 1024;
        std::string payload(size, '\0');
        // The pattern starts at 31 times the index, modulo 256: notice 1 begins with 31, notice 2
        // with 62. Swapped neighbours or a slip by one byte therefore show up as a mismatch.
        for (size_t j = 0; j < size; ++j)
            payload[j] = static_cast<char>((static_cast<size_t>(i) * 31 + j) & 0xFF);
        payloads.push_back(payload);
    }
    devsim::CSimScopedHandler burst(
        *m_device, 0x910, [&payloads](devsim::CSimSession& s, const devsim::CSimPacket& p) {
            for (const std::string& payload : payloads)
                s.Send(LiveNotice(0, std::vector<unsigned char>(payload.begin(), payload.end())));
            s.Reply(p, devsim::PACKET_SUCCESS, nullptr, 0);
        });
    CNetNode* node = AskedFor910();
    ASSERT_NE(nullptr, node);
    // Waits for at least the expected number; the exact comparison afterwards catches a notice
    // delivered twice.
    ASSERT_TRUE(WaitFor([&payloads] {
        std::lock_guard<std::mutex> guard(g_noticeLock);
        return g_notices.size() >= payloads.size();
    }));
    std::lock_guard<std::mutex> guard(g_noticeLock);
    ASSERT_EQ(payloads.size(), g_notices.size());
    // Compares with == inside ASSERT_TRUE so that a failure prints the index and size rather than
    // up to 1.5 MB of payload.
    for (size_t i = 0; i < payloads.size(); ++i)
        ASSERT_TRUE(g_notices[i].second == payloads[i]) << "notice " << i << " of "
                                                        << g_notices[i].second.size() << " bytes";
    EXPECT_TRUE(node->IsConnected());
}

// Requests the reader thread sends while it handles a burst (a stream's acknowledgements) are
// written together after its reads: they reach the device whole and in order, and every reply
// still finds its command, also when the burst fills many reads in a row.
TEST_F(CourierTest, RequestsSentWhileABurstIsHandledGoOutInOrderAndGetTheirReplies)
{
    const int kNotices = 300;
    struct Case {
        const char* name;
        size_t picture; // bytes after each notice's text
    };
    const Case cases[] = {{"small notices", 0}, {"notices with pictures, megabytes in all", 20000}};
    // Both cases run over one login, so bytes or replies left over from the first would disturb
    // the second.
    CNetNode* node = LoggedInNode();
    ASSERT_NE(nullptr, node);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared ahead of the handlers that capture them by reference, so they outlive those
        // handlers in each round.
        std::mutex seenLock;
        std::vector<std::string> seen;
        devsim::CSimScopedHandler echo(
            *m_device, 0x903, [&](devsim::CSimSession& s, const devsim::CSimPacket& p) {
                {
                    std::lock_guard<std::mutex> guard(seenLock);
                    seen.emplace_back(p.payload.begin(), p.payload.end());
                }
                s.Reply(p, devsim::PACKET_SUCCESS, p.payload.data(), p.payload.size());
            });
        devsim::CSimScopedHandler burst(
            *m_device, 0x910, [&c](devsim::CSimSession& s, const devsim::CSimPacket& p) {
                for (int i = 0; i < kNotices; ++i) {
                    devsim::CSimPacket notice;
                    notice.command = 0x10003;
                    notice.hasExtension = true;
                    const std::string text = std::to_string(i);
                    notice.payload.assign(text.begin(), text.end());
                    // The zero byte marks where AckProc stops copying. Notice 12 is then 2 + 1 +
                    // 20000 bytes long, yet its acknowledgement is just "12".
                    if (c.picture > 0) {
                        notice.payload.push_back(0);
                        notice.payload.resize(notice.payload.size() + c.picture, 0x5A);
                    }
                    s.Send(notice);
                }
                s.Reply(p, devsim::PACKET_SUCCESS, nullptr, 0);
            });
        CCmdProcParam ask;
        ASSERT_TRUE(node->ExecuteCommandWaitForResult(0x910, &ask));
        // True once all 300 acknowledgements have been sent and answered. The device records a
        // request before it replies, so the list of seen requests is complete by then as well.
        const auto answered = [] {
            std::lock_guard<std::mutex> guard(g_ackLock);
            return g_ackHolders.size() == static_cast<size_t>(kNotices) &&
                   std::all_of(g_ackHolders.begin(), g_ackHolders.end(),
                               [](CCmdProcParameter* h) { return h->m_bSucceeded == 1; });
        };
        EXPECT_TRUE(WaitFor(answered));
        {
            std::lock_guard<std::mutex> guard(seenLock);
            ASSERT_EQ(static_cast<size_t>(kNotices), seen.size());
            for (int i = 0; i < kNotices; ++i)
                EXPECT_EQ(std::to_string(i), seen[static_cast<size_t>(i)]);
        }
        std::lock_guard<std::mutex> guard(g_ackLock);
        // Holder i belongs to notice i, so its reply must be the echo of that number; a reply
        // matched to the wrong command would show here.
        for (size_t i = 0; i < g_ackHolders.size(); ++i)
            EXPECT_EQ(std::to_string(i), Text(g_ackHolders[i]->m_pReply)) << "reply " << i;
        for (CCmdProcParameter* holder : g_ackHolders)
            holder->Release();
        // The second case counts its holders from zero, and the pointers have just been released.
        g_ackHolders.clear();
        EXPECT_TRUE(node->IsConnected());
    }
}

TEST_F(CourierTest, RunningTaskIsCompletedWhenTheConnectionEnds)
{
    m_device->SetHandler(0x501, [](devsim::CSimSession& s, const devsim::CSimPacket& p) {
        const unsigned char handle[8] = {8, 7, 6, 5, 4, 3, 2, 1};
        s.Reply(p, devsim::PACKET_SUCCESS, handle, sizeof(handle));
    });
    CNetNode* node = LoggedInNode();
    ASSERT_NE(nullptr, node);
    TaskParam param;
    param.m_Task = {0xABCDEF01, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    ASSERT_TRUE(node->ExecuteCommandWaitForResult(0x501, &param));
    EXPECT_TRUE(node->HasTask(param.m_Task));
    EXPECT_EQ(0x0102030405060708ull, node->GetTaskStreamHandle(param.m_Task));

    // The device sends no completion itself. When the connection ends, the transport completes the
    // running task with the command and parameter that StartProc supplies, and NoticeProc records
    // it.
    m_device->DropConnections();
    ASSERT_TRUE(WaitFor([] {
        std::lock_guard<std::mutex> guard(g_noticeLock);
        return !g_notices.empty();
    }));
    std::lock_guard<std::mutex> guard(g_noticeLock);
    EXPECT_TRUE(g_notices[0].first == param.m_Task);
    EXPECT_FALSE(node->HasTask(param.m_Task));
}

TEST_F(CourierTest, RegistryRefusesDuplicatesAndForgetsDeletedNodes)
{
    EXPECT_EQ(nullptr, AddNode(kDeviceID, 424242)); // not a connection of the socket library
    CNetNode* node = LoggedInNode();
    ASSERT_NE(nullptr, node);
    const int second = Dial(m_device->GetPort());
    // The id is taken by a living node, so the registry refuses. The connection itself is
    // untouched and serves the next node under a free id.
    EXPECT_EQ(nullptr, AddNode(kDeviceID, second)); // the first one is alive
    CNetNode* other = AddNode(kDeviceID + 10, second);
    ASSERT_NE(nullptr, other);

    int all = 0;
    // A default iterator walks the device nodes only: two nodes with two channel ids each still
    // count as 2.
    for (CNetNodeIterator it; it.HasNext(); it.GetNext())
        ++all;
    EXPECT_EQ(2, all);
    EXPECT_EQ(other, CNetNodeIterator(kDeviceID + 10).GetNode());

    COURIER_DelNetNode(node);
    EXPECT_FALSE(COURIER_HasNetNode(kDeviceID));
    EXPECT_EQ(nullptr, CNetNodeIterator(kDeviceID).GetNode());
    EXPECT_TRUE(WaitFor([this] { return m_states.Saw(258, kDeviceID, 0); }));
    EXPECT_TRUE(COURIER_HasNetNode(kDeviceID + 10));
    // The deleted node can still be called because the fixture holds its login reference until
    // TearDown.
    node->DecReference(12345); // an unknown key changes nothing
}

TEST_F(CourierTest, ForeignBytesEndTheConnection)
{
    // A bare listener stands in for the simulator, so that the test decides every byte the node
    // receives. Dial is not used, since this peer sends no head.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof(a)));
    ASSERT_EQ(0, listen(listener, 1));
    socklen_t len = sizeof(a);
    // The port was left at 0 for the system to choose, so the real one has to be read back before
    // connecting.
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    int handle = CONDUIT_AddConnect(0, "127.0.0.1", ntohs(a.sin_port));
    int result = 0;
    ASSERT_TRUE(WaitFor([&] { return CONDUIT_PopConnectResult(handle, result); }));
    int peer = accept(listener, nullptr, nullptr);
    ASSERT_NE(nullptr, AddNode(kDeviceID, handle));
    const unsigned char junk[] = {3, 0, 0, 0, 9, 9, 9};
    ASSERT_EQ(7, send(peer, junk, sizeof(junk), 0));
    // The peer's socket is still open here, so it is the bytes themselves, not a closed
    // connection, that make the transport drop the node.
    EXPECT_TRUE(WaitFor([] { return !COURIER_HasNetNode(kDeviceID); }));
    close(peer);
    close(listener);
}

} // namespace
