// The configuration controller with a fake device SDK and fake stores: the events of request
// results, what a refused request leaves, observers leaving inside their notice, replies kept
// as bytes, the records of device notices, the automatic-report rules and the listener; a
// device clock set still under way when the controller goes.
#include "../device/DeviceTestSupport.h"

#include "CBufferData.h"
#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "NodeConfigStruct.h"
#include "devicecfg/CAppConfigCtrl.h"
#include "devicecfg/CDeviceValueLimits.h"
#include "funcpage/CSaveAnswer.h"
#include "config/CLocalConfigManager.h"
#include "config/LocalCfgStruct.h"
#include "shell/CHelperBase.h"

#include "Tessel.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using device_test::CNodeTree;
using device_test::DeviceSpec;
using MV_INTERACTION_DEF::event_notify_param;

namespace {

// Thread-local, so a code counts only on the thread that set it. A test sees its error come
// through when the controller asks LastError on the very thread that delivered the result or made
// the clock call; asked on another thread, it would get that thread's own value, 0 at first.
thread_local unsigned int t_lastError = 0;

// Waits up to 20 seconds for the condition, which other threads make true.
bool WaitUntil(const std::function<bool()>& done)
{
    // The condition is polled on the calling thread while others work, so it must take its own
    // lock or read atomics. The limit uses the steady clock, which a change of the system time
    // does not move.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The SDK as the controller sees it: numbered tasks, or none while refusing; what was asked.
struct FakeSdk {
    // Guards the task counter and the vectors below where the lambdas touch them. Tests read the
    // vectors without it where the calling threads have already ended or the call was made on the
    // test thread.
    std::mutex lock;
    // Numbering starts at 100 and goes up by one for each accepted request, which also adds one
    // entry to users. So task n has its user pointer at users[n - 100], the rule Deliver relies
    // on.
    unsigned int nextTask = 100;
    bool refuse = false;
    std::vector<std::pair<std::string, unsigned int>> requests; // kind name, node
    // The opaque pointers the controller passed with its requests. Deliver hands them back
    // unchanged as the last argument of OnWaitForResult.
    std::vector<void*> users;
    std::vector<unsigned int> runs;
    std::atomic<int> listenAttempts{0};
    // Counted down by StartAutoReport: with 3, the first three attempts fail and the fourth
    // succeeds. Atomic because tests set it while a retry may be running.
    std::atomic<int> refusedListens{0}; // attempts still to refuse
    std::atomic<int> stops{0};
    std::vector<unsigned short> ports;
    std::vector<std::vector<long>> colours;

    unsigned int Request(const char* kind, unsigned int node, void* user)
    {
        std::lock_guard<std::mutex> guard(lock);
        // Refusing leaves before anything is recorded and before a number is used up, so users and
        // nextTask stay in step. 0 is the controller's sign that no task exists.
        if (refuse)
            return 0;
        requests.emplace_back(kind, node);
        users.push_back(user);
        return nextTask++;
    }

    CAppConfigCtrl::Sdk Make()
    {
        CAppConfigCtrl::Sdk sdk;
        // The wait observer is ignored by all the request lambdas. Results do not come by
        // themselves: a test calls Deliver, which calls the controller directly.
        sdk.RequestConfig = [this](unsigned int node, const char*, int, void* user, CWaitObserver*) {
            return Request("read", node, user);
        };
        sdk.RequestSave = [this](unsigned int node, const char*, int, void* user, CWaitObserver*) {
            return Request("save", node, user);
        };
        sdk.RequestReboot = [this](unsigned int node, void* user, CWaitObserver*) {
            return Request("reboot", node, user);
        };
        sdk.RequestLog = [this](unsigned int node, unsigned int, unsigned int, void* user,
                                CWaitObserver*) { return Request("log", node, user); };
        sdk.RequestDiskInfo = [this](unsigned int node, void* user, CWaitObserver*) {
            return Request("disk", node, user);
        };
        // Only notes that the controller started the task; nothing is answered until the test
        // delivers a result.
        sdk.Run = [this](unsigned int task) {
            std::lock_guard<std::mutex> guard(lock);
            runs.push_back(task);
        };
        // Reads the variable of whichever thread calls, the way a per-thread last error works.
        sdk.LastError = [] { return t_lastError; };
        sdk.StartAutoReport = [this](unsigned short port) {
            std::lock_guard<std::mutex> guard(lock);
            ++listenAttempts;
            ports.push_back(port);
            // The test for more refusals and the countdown happen under the lock, so two attempts
            // cannot both use up the last one. The attempt and its port are recorded before this,
            // refused or not.
            if (refusedListens > 0) {
                --refusedListens;
                return false;
            }
            return true;
        };
        sdk.StopAutoReport = [this] { ++stops; };
        // Succeeds at once and records nothing. HeldClockSet replaces this one call where a test
        // needs the device to be slow and to refuse.
        sdk.SetDevTime = [](unsigned int, unsigned short, unsigned short, unsigned short,
                            unsigned short, unsigned short, unsigned short) { return true; };
        sdk.SetChannelColor = [this](unsigned int channel, long b, long c, long h, long s) {
            std::lock_guard<std::mutex> guard(lock);
            colours.push_back({static_cast<long>(channel), b, c, h, s});
            return true;
        };
        return sdk;
    }
};

// One block of a pack handed to a store: its head's fields (the packed head itself cannot be
// bound by reference) and its payload.
struct StoredHead {
    // Plain wide integers, so the EXPECT macros can bind them. FakeStores::Blocks fills the struct
    // by position, so the order here must match the braces there.
    unsigned long long itemID, num, operatorType, subLen, len, destination;
};
struct StoredBlock {
    StoredHead head;
    std::string payload;
};

// A block changing one record of `size` bytes of the item.
void ExpectOneChangedRecord(const StoredBlock& block, unsigned int itemID, unsigned int size)
{
    EXPECT_EQ(itemID, block.head.itemID);
    EXPECT_EQ(1u, block.head.num);
    // Operator type 4 marks a change of existing records; the first-report test counts type 2 as
    // added ones.
    EXPECT_EQ(4u, block.head.operatorType);
    // subLen is the size of one record and len that of all the records together, so with one
    // record both equal size, and so does the payload that follows the head.
    EXPECT_EQ(size, block.head.subLen);
    EXPECT_EQ(size, block.head.len);
    EXPECT_EQ(size, block.payload.size());
}

// Stands in for the database and the local configuration. Both only take copies of what they are
// given and never apply it, so a test can look at the blocks after the controller's pack is gone.
struct FakeStores {
    std::mutex lock;
    std::vector<std::vector<StoredBlock>> database;
    std::vector<void*> senders;
    std::vector<std::vector<StoredBlock>> local;

    static std::vector<StoredBlock> Blocks(CConfigPack* pack)
    {
        std::vector<StoredBlock> blocks;
        std::list<CConfigPack::_data_block_info> list;
        pack->GetConfigDataList(list);
        for (const auto& block : list) {
            CONFIGPACK_STRUCT::NCFG_ITEM_HEAD head;
            // The head is copied out rather than read in place, as nothing here promises that
            // pData is aligned for it.
            std::memcpy(&head, block.pData, sizeof(head));
            StoredBlock stored;
            stored.head = {head.itemID, head.num, head.operatorType, head.subLen, head.len,
                           head.destination};
            // dataLen covers the head and the records, so the head's size is taken off: a block
            // with one 96-byte record is sizeof(head) + 96 long and leaves a payload of 96. The
            // length is given explicitly because records contain zero bytes.
            stored.payload.assign(block.pData + sizeof(head),
                                  static_cast<size_t>(block.dataLen) - sizeof(head));
            blocks.push_back(stored);
        }
        return blocks;
    }

    CAppConfigCtrl::Stores Make()
    {
        CAppConfigCtrl::Stores stores;
        stores.Database = [this](CConfigPack* pack, void* sender) {
            std::lock_guard<std::mutex> guard(lock);
            // One call adds one entry here and one to senders. Tests clear database between cases
            // but not senders, so the sender of the latest write is senders.back(), not the entry
            // with the same index.
            database.push_back(Blocks(pack));
            senders.push_back(sender);
        };
        stores.LocalConfig = [this](CConfigPack* pack) {
            std::lock_guard<std::mutex> guard(lock);
            local.push_back(Blocks(pack));
        };
        return stores;
    }
};

class EventRecorder : public CSyncObserver<event_notify_param>
{
public:
    // Detaches before the members go, so a recorder that is local to a test leaves no pointer
    // behind in a controller that lives on until TearDown.
    ~EventRecorder() override { DetachFromAll(); }
    void Update(event_notify_param event, CSyncObservable<event_notify_param>*) override
    {
        // Recorded before the hook runs, so an event counts even when the hook takes this recorder
        // off the list. Update runs on the delivering thread; Deliver joins it before the test
        // reads events, so no lock is needed.
        events.push_back(event);
        if (onEvent)
            onEvent(event);
    }
    std::vector<event_notify_param> events;
    std::function<void(const event_notify_param&)> onEvent;
};

// Keeps the log calls in the order they arrive, with the node exactly as the controller passed it.
class LogHooks : public CHelperBase
{
public:
    void AddLogDeviceCfgSave(unsigned int node, signed char ok) override { add("save", node, ok); }
    void AddLogDeviceCfgRestore(unsigned int node, signed char ok) override { add("restore", node, ok); }
    void AddLogSearchDevLog(unsigned int node, signed char ok) override { add("log", node, ok); }
    std::vector<std::tuple<std::string, unsigned int, int>> records;

private:
    void add(const char* kind, unsigned int node, signed char ok)
    {
        records.emplace_back(kind, node, ok);
    }
};

class ConfigCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The controller is a singleton, so what is set here stays until ReleaseInstance. The SDK
        // and store lambdas point into this fixture's members, which therefore must outlive the
        // controller's use of them.
        m_pCtrl = CAppConfigCtrl::GetInstance();
        m_pCtrl->SetSdk(m_Sdk.Make());
        m_pCtrl->SetStores(m_Stores.Make());
        m_pCtrl->Initial(&m_Hooks);
        // The listener test expects exactly this port in the SDK's StartAutoReport call.
        m_pCtrl->SetAutoReportPort(47009);
        // Keeps retries close together, so that the refused-listener test sees several of them
        // well within WaitUntil's limit.
        m_pCtrl->SetListenRetryPeriod(1);
        m_pCtrl->CSyncObservable<event_notify_param>::AddObserver(&m_Events);
    }

    void TearDown() override
    {
        // Runs before the fixture's members are destroyed: the observer leaves, Quit ends the work
        // under way, and the release drops the instance whose callbacks refer to m_Sdk, m_Stores
        // and m_Hooks.
        m_pCtrl->CSyncObservable<event_notify_param>::DeleteObserver(&m_Events);
        m_pCtrl->Quit();
        CAppConfigCtrl::ReleaseInstance();
    }

    // The result of a task as the SDK delivers it, on a thread of its own, with the thread's
    // last error set first.
    void Deliver(unsigned int task, unsigned int node, bool ok, unsigned int error,
                 CBufferData* reply = nullptr, void* kind = nullptr)
    {
        // Without an explicit kind the pointer recorded with the request is used: task 102 takes
        // users[2]. For a number that was never given out, at() would throw, so such a test must
        // pass a kind itself. The lock ends with this block, leaving the controller free to call
        // the fake SDK from inside the result.
        if (!kind) {
            std::lock_guard<std::mutex> guard(m_Sdk.lock);
            kind = m_Sdk.users.at(task - 100);
        }
        // The lambda copies the arguments, but reply still points to the caller's buffer. The join
        // keeps that buffer alive for long enough and means that the event has been recorded, and
        // its observers have finished, when Deliver returns.
        std::thread sdkThread([=] {
            t_lastError = error;
            m_pCtrl->OnWaitForResult(task, node, ok ? 1 : 0, reply, kind);
        });
        sdkThread.join();
    }

    FakeSdk m_Sdk;
    FakeStores m_Stores;
    LogHooks m_Hooks;
    EventRecorder m_Events;
    CAppConfigCtrl* m_pCtrl = nullptr;
};

// The event numbers run in pairs, the success first and its failure one higher: 1793 and 1794 for
// a read, up to 1801 and 1802 for the disks. The exception is a save that fails with 0x20000013:
// it is announced as the success 1795 with the code kept in ullParam2, while a read with the same
// code stays the failure 1794.
TEST_F(ConfigCtrlTest, EachRequestKindAnnouncesItsEventWithTaskErrorAndNode)
{
    const unsigned int kNode = 4711;
    const struct {
        const char* name;
        std::function<unsigned int()> start;
        bool ok;
        unsigned int error;
        unsigned int event;
        unsigned int expectedError;
    } cases[] = {
        {"read", [&] { return m_pCtrl->GetConfig(kNode, "<a/>", 5); }, true, 0, 1793, 0},
        {"read failed", [&] { return m_pCtrl->GetConfig(kNode, "<a/>", 5); }, false, 0x20000017, 1794, 0x20000017},
        {"save", [&] { return m_pCtrl->SaveConfig(kNode, "<a/>", 5); }, true, 0, 1795, 0},
        {"save failed", [&] { return m_pCtrl->SaveConfig(kNode, "<a/>", 5); }, false, 0x20000033, 1796, 0x20000033},
        {"save whose connection dropped: a success that keeps the code",
         [&] { return m_pCtrl->SaveConfig(kNode, "<a/>", 5); }, false, 0x20000013, 1795, 0x20000013},
        {"read whose connection dropped stays a failure",
         [&] { return m_pCtrl->GetConfig(kNode, "<a/>", 5); }, false, 0x20000013, 1794, 0x20000013},
        {"restore", [&] { return m_pCtrl->RestoreDefault(kNode); }, true, 0, 1797, 0},
        {"restore failed", [&] { return m_pCtrl->RestoreDefault(kNode); }, false, 0x20000016, 1798, 0x20000016},
        {"log", [&] { return m_pCtrl->SearchLog(kNode, 1, 2); }, true, 0, 1799, 0},
        {"log failed", [&] { return m_pCtrl->SearchLog(kNode, 1, 2); }, false, 0x20000017, 1800, 0x20000017},
        {"disks", [&] { return m_pCtrl->GetDeviceDiskInfo(kNode); }, true, 0, 1801, 0},
        {"disks failed", [&] { return m_pCtrl->GetDeviceDiskInfo(kNode); }, false, 0x20000020, 1802, 0x20000020},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one controller and recorder, so the old events must go before the count
        // of one means anything.
        m_Events.events.clear();
        const unsigned int task = c.start();
        ASSERT_NE(0u, task);
        // ExecuteTask has to reach the SDK's Run with the same number that the request returned.
        EXPECT_TRUE(m_pCtrl->ExecuteTask(task));
        EXPECT_EQ(task, m_Sdk.runs.back());
        // The SDK answers for node 0: the event names the node the request was made for.
        Deliver(task, 0, c.ok, c.error);
        ASSERT_EQ(1u, m_Events.events.size());
        const event_notify_param& event = m_Events.events.front();
        EXPECT_EQ(c.event, event.dwEvent);
        EXPECT_EQ(task, event.ullParam1);
        EXPECT_EQ(c.expectedError, event.ullParam2);
        EXPECT_EQ(kNode, event.ullParam3);
        EXPECT_EQ(nullptr, event.pOwner);
        EXPECT_EQ(0u, event.ullParam4);
        // Announced once: the task has left the table.
        EXPECT_FALSE(m_pCtrl->HasTask(task));
        Deliver(task, 0, c.ok, c.error);
        EXPECT_EQ(1u, m_Events.events.size());
    }
}

// With the SDK returning 0, the five request calls must pass the 0 on and file nothing, not even
// an entry under the number 0.
TEST_F(ConfigCtrlTest, ARefusedRequestRecordsNothingAndNoEventFollows)
{
    m_Sdk.refuse = true;
    EXPECT_EQ(0u, m_pCtrl->GetConfig(1, "<a/>", 5));
    EXPECT_EQ(0u, m_pCtrl->SaveConfig(1, "<a/>", 5));
    EXPECT_EQ(0u, m_pCtrl->SearchLog(1, 0, 1));
    EXPECT_EQ(0u, m_pCtrl->GetDeviceDiskInfo(1));
    EXPECT_EQ(0u, m_pCtrl->RestoreDefault(1));
    EXPECT_FALSE(m_pCtrl->HasTask(0));
    // A result for a task the controller never filed is dropped.
    Deliver(100, 1, true, 0, nullptr, reinterpret_cast<void*>(1));
    // The stray result above carries an explicit kind because users is empty here and the lookup
    // in Deliver would throw.
    EXPECT_TRUE(m_Events.events.empty());
    EXPECT_TRUE(m_Sdk.runs.empty());
    // The document is filled beforehand to show that a failed GetResultInfo leaves the caller's
    // text alone and does not empty it.
    CMarkupSTL out("<kept/>", 7);
    EXPECT_FALSE(m_pCtrl->GetResultInfo(100, out));
    EXPECT_EQ("<kept/>", out.m_strDocText);
}

TEST_F(ConfigCtrlTest, AnObserverMayLeaveAndTakeTheReplyInsideItsNotice)
{
    // Three pages wait; the first leaves inside its notice and takes the reply, the second
    // leaves too, the third stays: each is called once, the stayer gets later events.
    EventRecorder first, second, third;
    std::string taken;
    // Runs on the delivering thread in the middle of the controller's notice. DeleteObserver and
    // GetResultInfo must therefore both work from inside an Update, and leaving must not make the
    // controller skip the observers after this one or call it again.
    first.onEvent = [&](const event_notify_param& event) {
        m_pCtrl->CSyncObservable<event_notify_param>::DeleteObserver(&first);
        CMarkupSTL reply;
        EXPECT_TRUE(m_pCtrl->GetResultInfo(static_cast<unsigned int>(event.ullParam1), reply));
        taken = reply.m_strDocText;
    };
    second.onEvent = [&](const event_notify_param&) {
        m_pCtrl->CSyncObservable<event_notify_param>::DeleteObserver(&second);
    };
    // The pages join after the fixture's own recorder, so the list holds four observers when the
    // notice goes out and two when it ends.
    for (EventRecorder* page : {&first, &second, &third})
        m_pCtrl->CSyncObservable<event_notify_param>::AddObserver(page);
    const unsigned int task = m_pCtrl->GetConfig(7, "<a/>", 5);
    const std::string text = "<device_config_info/>";
    CBufferData reply(text.data(), static_cast<int>(text.size()), 1);
    Deliver(task, 7, true, 0, &reply);
    EXPECT_EQ(text, taken);
    EXPECT_EQ(1u, first.events.size());
    EXPECT_EQ(1u, second.events.size());
    EXPECT_EQ(1u, third.events.size());
    // A second request shows that leaving lasted: the first page stays at one event while the
    // third reaches two.
    const unsigned int next = m_pCtrl->SaveConfig(7, "<a/>", 5);
    Deliver(next, 7, true, 0);
    EXPECT_EQ(1u, first.events.size());
    EXPECT_EQ(2u, third.events.size());
    // Once the notice is over the reply is gone.
    CMarkupSTL late;
    EXPECT_FALSE(m_pCtrl->GetResultInfo(task, late));
}

TEST_F(ConfigCtrlTest, RepliesAreKeptAsTheirBytesWithTheirLength)
{
    // Binary log records hold zeros; a read without a reply gives an empty document; a save
    // keeps no reply.
    std::string records(3 * 92, '\0');
    records[0] = 0x11;
    records[92 + 4] = 0x7F;
    records[2 * 92 + 28] = 'a';
    CBufferData logReply(records.data(), static_cast<int>(records.size()), 1);
    std::string kept;
    bool had = false;
    m_Events.onEvent = [&](const event_notify_param& event) {
        // Filled beforehand so that an empty result can be told from an untouched one: during the
        // notice of a task without a reply the old text must be replaced by nothing, unlike the
        // call for an unknown task, which leaves it.
        CMarkupSTL reply("<old/>", 6);
        had = m_pCtrl->GetResultInfo(static_cast<unsigned int>(event.ullParam1), reply);
        kept = reply.m_strDocText;
    };
    Deliver(m_pCtrl->SearchLog(3, 1, 2), 3, true, 0, &logReply);
    EXPECT_TRUE(had);
    EXPECT_EQ(records, kept);

    // A successful read without a buffer still counts as having a result: GetResultInfo answers
    // true with an empty text.
    Deliver(m_pCtrl->GetConfig(3, "<a/>", 5), 3, true, 0, nullptr);
    EXPECT_TRUE(had);
    EXPECT_EQ("", kept);

    const std::string text = "<device_config_info/>";
    CBufferData saveReply(text.data(), static_cast<int>(text.size()), 1);
    Deliver(m_pCtrl->SaveConfig(3, "<a/>", 5), 3, true, 0, &saveReply);
    EXPECT_EQ("", kept);
    // A failed read keeps no reply either.
    Deliver(m_pCtrl->GetConfig(3, "<a/>", 5), 3, false, 0x20000017, &saveReply);
    EXPECT_EQ("", kept);
}

// The hooks get the node that the SDK answered with, here 0, while the events name the node of the
// request. The read and the disk query at the end leave no record, so four entries remain from six
// results.
TEST_F(ConfigCtrlTest, SavesRestoresAndLogSearchesReachTheLogHooks)
{
    Deliver(m_pCtrl->SaveConfig(5, "<a/>", 5), 0, true, 0);
    Deliver(m_pCtrl->SaveConfig(5, "<a/>", 5), 0, false, 0x20000016);
    Deliver(m_pCtrl->RestoreDefault(6), 0, true, 0);
    Deliver(m_pCtrl->SearchLog(7, 0, 1), 0, false, 0x20000017);
    Deliver(m_pCtrl->GetConfig(8, "<a/>", 5), 0, true, 0);
    Deliver(m_pCtrl->GetDeviceDiskInfo(9), 0, true, 0);
    const std::vector<std::tuple<std::string, unsigned int, int>> expected = {
        {"save", 0, 1}, {"save", 0, 0}, {"restore", 0, 1}, {"log", 0, 0}};
    EXPECT_EQ(expected, m_Hooks.records);
}

TEST_F(ConfigCtrlTest, SynchronousOperationsPassTheirArgumentsOn)
{
    EXPECT_TRUE(m_pCtrl->SetChannelColor(12, 1, 2, 3, 4));
    ASSERT_EQ(1u, m_Sdk.colours.size());
    // The inner parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    EXPECT_EQ((std::vector<long>{12, 1, 2, 3, 4}), m_Sdk.colours.front());
    EXPECT_TRUE(m_pCtrl->ModifyDeviceTime(1, 2024, 1, 2, 3, 4, 5));
    // Reboot is expected to answer false here, and the empty request list shows that no task was
    // asked of the SDK by any of these calls.
    EXPECT_FALSE(m_pCtrl->Reboot(1));
    EXPECT_TRUE(m_Sdk.requests.empty());
}

// A device clock set that the device answers only when the test lets it: refused with the code.
struct HeldClockSet {
    // A clock call goes through four stages: entered, set by the worker inside the SDK call; let,
    // set by the test; returned, just before the call ends; answered, when the save's callback has
    // run. The lambdas hold a pointer to this object, so a test must wait for Answered before it
    // goes out of scope.
    explicit HeldClockSet(unsigned int code) : code(code) {}

    // The controller's SDK with this clock call (the other calls the fixture's).
    CAppConfigCtrl::Sdk Sdk(CAppConfigCtrl::Sdk sdk)
    {
        sdk.SetDevTime = [this](unsigned int, unsigned short, unsigned short, unsigned short,
                                unsigned short, unsigned short, unsigned short) {
            std::unique_lock<std::mutex> guard(lock);
            // Tells Start that the worker is inside the call. The wait below gives up the lock, so
            // Let and Answered can get in while the call is held.
            entered = true;
            changed.notify_all();
            changed.wait(guard, [this] { return let; });
            // Set on the worker's own thread right before the refusal, so the reason can be read
            // only there, through LastError.
            t_lastError = code;
            returned = true;
            return false;
        };
        return sdk;
    }
    // Sets the clock through the controller's save target; true once the call is in the SDK.
    bool Start(CAppConfigCtrl& controller)
    {
        unsigned int error = 0;
        // Called without holding lock, because the clock call and the answer both take it on the
        // worker's side.
        controller.SaveTarget().SetTime(4711, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)),
                                        CSaveAnswer([this](const CSaveOutcome& given) {
                                            // The outcome is written before answered under the
                                            // same lock, so a test that has seen Answered give
                                            // true may read outcome without locking.
                                            std::lock_guard<std::mutex> guard(lock);
                                            outcome = given;
                                            answered = true;
                                        }),
                                        error);
        std::unique_lock<std::mutex> guard(lock);
        // The condition is checked before the first wait, so a worker that got into the call
        // before this line is not missed.
        return changed.wait_for(guard, std::chrono::seconds(20), [this] { return entered; });
    }
    void Let()
    {
        std::lock_guard<std::mutex> guard(lock);
        let = true;
        // Wakes all waiters, since this one condition variable serves the held call, Start and the
        // stopping thread of the Quit test, each with its own condition.
        changed.notify_all();
    }
    bool Answered()
    {
        std::lock_guard<std::mutex> guard(lock);
        return answered;
    }

    const unsigned int code;
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool let = false;
    // Atomic so that the Quit test can read it right after Quit without taking the lock.
    std::atomic<bool> returned{false};
    bool answered = false;
    CSaveOutcome outcome;
};

// Fixed: the worker that set a device's clock read the SDK's reason through the controller once
// the device had answered, also when the program had released the controller meanwhile.
TEST_F(ConfigCtrlTest, AClockSetUnderWayTouchesNothingOfAControllerReleasedMeanwhile)
{
    // Declared before the call starts and kept until Answered is true, as the worker uses it to
    // the end.
    HeldClockSet clock(0x20000021);
    m_pCtrl->SetSdk(clock.Sdk(m_Sdk.Make()));
    ASSERT_TRUE(clock.Start(*m_pCtrl));
    // The program goes on to release the controller while the device has not answered.
    m_pCtrl->CSyncObservable<event_notify_param>::DeleteObserver(&m_Events);
    // Must return while the clock call is still held: Let comes after it on this same thread, so a
    // release that waited for the worker would never come back.
    CAppConfigCtrl::ReleaseInstance();
    clock.Let();
    ASSERT_TRUE(WaitUntil([&] { return clock.Answered(); }));
    // The refusal and its code must reach the answer although the controller that started the call
    // has been released: 0x20000021 is the value left by the held call on the worker's thread.
    EXPECT_EQ(CSaveOutcome::FAILED, clock.outcome.result);
    EXPECT_EQ(0x20000021u, clock.outcome.error);
    // A fresh controller for the fixture's end.
    m_pCtrl = CAppConfigCtrl::GetInstance();
    // TearDown uses m_pCtrl again for its own DeleteObserver, Quit and release, so it must point
    // to a live instance with the fixture's SDK.
    m_pCtrl->SetSdk(m_Sdk.Make());
    m_pCtrl->CSyncObservable<event_notify_param>::AddObserver(&m_Events);
}

// Fixed: the program released the SDK while a clock set could still be inside it. Once the
// controller's Quit has returned no clock set is under way (the SDK's stop ends their waits).
TEST_F(ConfigCtrlTest, QuitReturnsOnceTheClockSetsUnderWayHaveEnded)
{
    HeldClockSet clock(0x20000017);
    m_pCtrl->SetSdk(clock.Sdk(m_Sdk.Make()));
    ASSERT_TRUE(clock.Start(*m_pCtrl));
    // The SDK stops (on a thread of its own here) as the controller quits.
    bool quitting = false;
    // Let has to come from another thread, because the test thread is inside Quit, which waits for
    // the held call. The flag quitting is guarded by the clock's lock and shares its condition
    // variable.
    std::thread sdkStop([&] {
        {
            std::unique_lock<std::mutex> guard(clock.lock);
            clock.changed.wait(guard, [&] { return quitting; });
        }
        // The block above has released the lock by now. Let takes the same non-recursive mutex, so
        // calling it inside the block would lock up this thread.
        clock.Let();
    });
    {
        std::lock_guard<std::mutex> guard(clock.lock);
        quitting = true;
        clock.changed.notify_all();
    }
    // The other thread may let the call go before Quit begins to wait or only afterwards; the
    // result must be the same. TearDown calls Quit again, so a second call has to be harmless.
    m_pCtrl->Quit();
    // Checked at once and without waiting, since the rule is that no clock call is still inside
    // the SDK when Quit returns.
    EXPECT_TRUE(clock.returned.load());
    sdkStop.join();
    // The answer may still arrive after Quit, so this one is waited for; it also keeps clock alive
    // until the callback has finished with it.
    EXPECT_TRUE(WaitUntil([&] { return clock.Answered(); }));
}

// --- Device notices, against a node tree --------------------------------------------------

class ConfigCtrlTreeTest : public ConfigCtrlTest
{
protected:
    void SetUp() override
    {
        ConfigCtrlTest::SetUp();
        DeviceSpec spec;
        spec.channels = 2;
        m_Device = m_Tree.AddDevice(spec, 0);
        // The tests below index channels[0] and channels[1]. A fatal failure in SetUp keeps the
        // test body from running with fewer.
        ASSERT_EQ(2u, m_Device.channels.size());
    }

    std::vector<std::vector<StoredBlock>> Database()
    {
        // Returns a copy made under the lock, so the caller can go through it freely.
        std::lock_guard<std::mutex> guard(m_Stores.lock);
        return m_Stores.database;
    }

    CNodeTree m_Tree;
    device_test::Device m_Device;
};

TEST_F(ConfigCtrlTreeTest, ARenamedChannelIsWrittenAsBlock514WithTheWholeRecord)
{
    const unsigned int channel = m_Device.channels[1];
    CONFIGPACK_STRUCT::_ncfg_device_ch_info before;
    {
        COneNodeIterator node(channel);
        // A copy of the node's whole record, compared field by field below: a rename must send the
        // complete record with just the name replaced.
        std::memcpy(&before, node.GetNode()->GetNodeInfo(), sizeof(before));
    }
    // The current name, an unknown node and a device's id write nothing.
    m_pCtrl->ChannelNameUpdateObserver(channel, before.name);
    m_pCtrl->ChannelNameUpdateObserver(987654, "Gate");
    m_pCtrl->ChannelNameUpdateObserver(m_Device.id, "Gate");
    EXPECT_TRUE(Database().empty());

    // 62 bytes of 'a' and a three-byte character: cut before the character (63 bytes max).
    const std::string longName = std::string(62, 'a') + "\xE5\x8C\x97" + "tail";
    const struct {
        const char* name;
        std::string given;
        std::string stored;
    } cases[] = {
        {"plain", "Gate", "Gate"},
        {"cut at a character boundary", longName, std::string(62, 'a')},
        {"63 bytes whole", std::string(63, 'b'), std::string(63, 'b')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Stores.database.clear();
        m_pCtrl->ChannelNameUpdateObserver(channel, c.given.c_str());
        const auto stored = Database();
        ASSERT_EQ(1u, stored.size());
        ASSERT_EQ(1u, stored.front().size());
        const StoredBlock& block = stored.front().front();
        // Item 514 is the 0x202 that the first-report test knows as the channel item.
        ExpectOneChangedRecord(block, 514, 96);
        EXPECT_EQ(0u, block.head.destination);
        ASSERT_EQ(96u, block.payload.size());
        CONFIGPACK_STRUCT::_ncfg_device_ch_info record;
        std::memcpy(&record, block.payload.data(), sizeof(record));
        EXPECT_EQ(c.stored, std::string(record.name));
        // The last byte of the 96-byte record, read by its offset from the raw payload, must be 1.
        EXPECT_EQ(1, static_cast<unsigned char>(block.payload[95]));
        // Everything else as the node held it.
        EXPECT_EQ(before.nodeID, record.nodeID);
        EXPECT_EQ(before.devID, record.devID);
        EXPECT_EQ(before.channelNum, record.channelNum);
        // Compares five neighbouring bytes in one go, beginning at streamCount.
        EXPECT_EQ(0, std::memcmp(&before.streamCount, &record.streamCount, 5));
        EXPECT_EQ(nullptr, m_Stores.senders.back());
    }
}

TEST_F(ConfigCtrlTreeTest, AChangedStreamListIsWrittenAsBlock527)
{
    const unsigned int channel = m_Device.channels[0];
    // Copied into a string inside the lambda, so the text stays valid after the node iterator has
    // ended.
    const std::string current = [&] {
        COneNodeIterator node(channel);
        return std::string(node.GetNode()->GetChStreamInfo());
    }();
    m_pCtrl->ChannelStreamUpdateObserver(channel, current.c_str());
    m_pCtrl->ChannelStreamUpdateObserver(987654, "<ITEM RES=\"D1\"/>");
    EXPECT_TRUE(Database().empty());

    const std::string notice = "<ID>" + std::to_string(channel) +
                               "</ID><ITEM RES=\"352x288\" RATE=\"25\"/><PTZEnable>1</PTZEnable>";
    // 250 bytes, a two-byte character and 4 more make 256. The field is 252 bytes and keeps one
    // for the final zero, so 251 fit; a cut there would split the character, and 250 remain.
    const std::string tooLong = std::string(250, 'x') + "\xC3\xA9" + "more";
    const struct {
        const char* name;
        std::string given;
        std::string stored;
    } cases[] = {
        {"a device's notice", notice, notice},
        {"cut at a character boundary (251 bytes)", tooLong, std::string(250, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Stores.database.clear();
        m_pCtrl->ChannelStreamUpdateObserver(channel, c.given.c_str());
        const auto stored = Database();
        ASSERT_EQ(1u, stored.size());
        const StoredBlock& block = stored.front().front();
        ExpectOneChangedRecord(block, 527, 260);
        ASSERT_EQ(260u, block.payload.size());
        CONFIGPACK_STRUCT::_ncfg_ch_stream_info record;
        std::memcpy(&record, block.payload.data(), sizeof(record));
        EXPECT_EQ(channel, record.channelID);
        EXPECT_EQ(c.stored, std::string(record.streamInfo));
        // The field must be zero up to its end: with 250 bytes stored, the last 2 of the 252 are
        // checked, so nothing left over from memory gets into the database.
        EXPECT_EQ(std::string(252 - c.stored.size(), '\0'),
                  std::string(record.streamInfo + c.stored.size(), 252 - c.stored.size()));
    }
    // A text longer than the field that the node already holds cut is no change.
    m_Tree.SetStreamInfo(channel, std::string(250, 'x'));
    m_Stores.database.clear();
    m_pCtrl->ChannelStreamUpdateObserver(channel, tooLong.c_str());
    EXPECT_TRUE(Database().empty());
}

TEST_F(ConfigCtrlTreeTest, AFirstReportGivesTheDeviceItsChannelsAndDefaultStream)
{
    device_test::CLocalConfig local;
    // The tags are searched forward in a fixed order, so a STREAM_COUNT ahead of CHANNEL_COUNT is
    // not found and counts as missing. The default stream is 3 for three streams and 2 for two
    // streams or no count; missing sensor counts are 0.
    const struct {
        const char* name;
        std::string document;
        int channels;
        int sensors;
        int streamType;
    } cases[] = {
        {"three streams", "<DEVICE_NAME>v</DEVICE_NAME><DEVICE_TYPE>0</DEVICE_TYPE>"
                          "<CHANNEL_COUNT>4</CHANNEL_COUNT><SENSOR_COUNT>3</SENSOR_COUNT>"
                          "<ALARMOUT_COUNT>2</ALARMOUT_COUNT><STREAM_COUNT>3</STREAM_COUNT>",
         4, 3, 3},
        {"two streams", "<CHANNEL_COUNT>3</CHANNEL_COUNT><SENSOR_COUNT>1</SENSOR_COUNT>"
                        "<ALARMOUT_COUNT>1</ALARMOUT_COUNT><STREAM_COUNT>2</STREAM_COUNT>",
         3, 1, 2},
        {"no stream count", "<CHANNEL_COUNT>2</CHANNEL_COUNT>", 2, 0, 2},
        {"counts out of order are not read backwards",
         "<STREAM_COUNT>3</STREAM_COUNT><CHANNEL_COUNT>5</CHANNEL_COUNT>", 5, 0, 2},
        {"a count beyond the bound is cut", "<CHANNEL_COUNT>99999</CHANNEL_COUNT>",
         CDeviceValueLimits::MAX_CHANNELS, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Stores.database.clear();
        m_pCtrl->NotityAutoReportDevInfo(m_Device.id, c.document.data(),
                                         static_cast<int>(c.document.size()));
        const auto stored = Database();
        ASSERT_EQ(1u, stored.size());
        // The fake store never applies the blocks to the tree, so every case starts from the same
        // device and the sums are comparable.
        int addedChannels = 0, addedSensors = 0, deviceModifies = 0;
        for (const StoredBlock& block : stored.front()) {
            if (block.head.itemID == 0x201 && block.head.operatorType == 4) {
                ++deviceModifies;
                CONFIGPACK_STRUCT::_ncfg_device_info device;
                std::memcpy(&device, block.payload.data(), sizeof(device));
                EXPECT_EQ(c.channels, device.channelNum);
                EXPECT_EQ(c.sensors, device.sensorInNum);
            } else if (block.head.itemID == 0x202 && block.head.operatorType == 2) {
                // One block can carry several records, so its num is added instead of counting
                // blocks. The stream type is read from the first record in the block.
                addedChannels += block.head.num;
                CONFIGPACK_STRUCT::_ncfg_device_ch_info channel;
                std::memcpy(&channel, block.payload.data(), sizeof(channel));
                EXPECT_EQ(c.streamType, channel.firstSubStream);
            } else if (block.head.itemID == 0x20E && block.head.operatorType == 2) {
                addedSensors += block.head.num;
            }
        }
        EXPECT_EQ(1, deviceModifies);
        // The device has two channels and one alarm input already: only the rest is made.
        EXPECT_EQ(std::max(0, c.channels - 2), addedChannels);
        EXPECT_EQ(std::max(0, c.sensors - 1), addedSensors);
    }
    // Not in the tree: nothing.
    m_Stores.database.clear();
    const std::string doc = "<CHANNEL_COUNT>1</CHANNEL_COUNT>";
    m_pCtrl->NotityAutoReportDevInfo(987654, doc.data(), static_cast<int>(doc.size()));
    EXPECT_TRUE(Database().empty());
}

// Fixed: a report whose device update the configuration library refused (here: a device the
// tree does not hold) was dropped without a word; the device then stayed without channels and
// nothing told why.
TEST_F(ConfigCtrlTreeTest, AReportWhoseUpdateIsRefusedLeavesALogLine)
{
    const std::string doc = "<CHANNEL_COUNT>1</CHANNEL_COUNT><STREAM_COUNT>3</STREAM_COUNT>";
    m_Stores.database.clear();
    // Captures only around the call, so the text searched below is what this report printed to
    // standard output.
    testing::internal::CaptureStdout();
    m_pCtrl->NotityAutoReportDevInfo(987654, doc.data(), static_cast<int>(doc.size()));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Database().empty());
    // The line must name the device and the reported channel count, so that somebody reading the
    // log can tell which report was lost.
    EXPECT_NE(std::string::npos, out.find("automatic report of device 987654 dropped")) << out;
    EXPECT_NE(std::string::npos, out.find("channels 1")) << out;
}

TEST_F(ConfigCtrlTreeTest, AStoredDefaultStreamFollowsTheReportUnlessItIsZero)
{
    device_test::CLocalConfig local;
    const std::string threeStreams = "<CHANNEL_COUNT>2</CHANNEL_COUNT><STREAM_COUNT>3</STREAM_COUNT>";
    // The order of the cases matters: a stored record stays in the local configuration for the
    // cases after it, so the one without any must come first.
    const struct {
        const char* name;
        int stored; // -1: none
        bool written;
    } cases[] = {{"none stored", -1, false},
                 {"stored 0 is left alone", 0, false},
                 {"stored as reported", 3, false},
                 {"another stored stream", 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored >= 0) {
            const _tagDevice_Stream_Info record = {m_Device.id, c.stored};
            CConfigPack pack;
            pack.AddListItemInfo(std::list<_tagDevice_Stream_Info>{record}, 0x2000A,
                                 CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0u);
            // Goes into the real local configuration, where the controller looks up the stored
            // stream. What the controller writes in return goes to the fake store, so the two
            // cannot be confused.
            CLocalConfigManager::GetInstance()->Update(&pack);
        }
        m_Stores.local.clear();
        m_pCtrl->NotityAutoReportDevInfo(m_Device.id, threeStreams.data(),
                                         static_cast<int>(threeStreams.size()));
        std::lock_guard<std::mutex> guard(m_Stores.lock);
        if (!c.written) {
            EXPECT_TRUE(m_Stores.local.empty());
            continue;
        }
        ASSERT_EQ(1u, m_Stores.local.size());
        const StoredBlock& block = m_Stores.local.front().front();
        EXPECT_EQ(0x2000Au, block.head.itemID);
        EXPECT_EQ(4u, block.head.operatorType);
        // The record is the device's id and its stream number, 4 bytes each.
        EXPECT_EQ(8u, block.head.len);
        const _tagDevice_Stream_Info* record =
            reinterpret_cast<const _tagDevice_Stream_Info*>(block.payload.data());
        EXPECT_EQ(m_Device.id, record->dwDeviceID);
        // The stored 2 gives way to the 3 that follows from the reported three streams.
        EXPECT_EQ(3, record->nStream);
    }
}

TEST_F(ConfigCtrlTreeTest, OnlyASelfReportingDeviceStartsTheListener)
{
    // A device with a port, a channel: nothing.
    CConfigPack pack;
    {
        COneNodeIterator device(m_Device.id);
        m_pCtrl->AddItem(device.GetNode(), pack);
        COneNodeIterator channel(m_Device.channels[0]);
        m_pCtrl->AddItem(channel.GetNode(), pack);
    }
    EXPECT_EQ(0, m_Sdk.listenAttempts.load());
    // A self-reporting device (port 0): the listener starts once, on the configured port.
    unsigned int reporter = 0;
    m_Tree.Change([&](CConfigPack& p) {
        // Keeps the new device's id for the test and reports success to Change by its being
        // non-zero.
        return (reporter = TESSEL_CreateDev(p, 0, 0x102, "Van", "42", 0, 0)) != 0;
    });
    {
        COneNodeIterator node(reporter);
        // The same device is added twice to show that a listener already running is not asked for
        // again. The first attempt is made before AddItem returns, so no waiting is needed below.
        m_pCtrl->AddItem(node.GetNode(), pack);
        m_pCtrl->AddItem(node.GetNode(), pack);
    }
    EXPECT_EQ(1, m_Sdk.listenAttempts.load());
    EXPECT_TRUE(m_pCtrl->IsListening());
    EXPECT_EQ(47009, m_Sdk.ports.front());
    // Start while running asks nothing more; Stop stops it once.
    m_pCtrl->Start();
    EXPECT_EQ(1, m_Sdk.listenAttempts.load());
    m_pCtrl->Stop();
    EXPECT_EQ(1, m_Sdk.stops.load());
    EXPECT_FALSE(m_pCtrl->IsListening());
    // A second Stop must not reach the SDK, as nothing is listening any more.
    m_pCtrl->Stop();
    EXPECT_EQ(1, m_Sdk.stops.load());
}

TEST_F(ConfigCtrlTest, ARefusedListenerIsTriedAgainUntilItListens)
{
    // The port is taken for the first three attempts.
    m_Sdk.refusedListens = 3;
    // Start answers true although the SDK refuses the first attempt; the retries go on in the
    // background until the listener runs.
    EXPECT_TRUE(m_pCtrl->Start());
    ASSERT_TRUE(WaitUntil([&] { return m_pCtrl->IsListening(); }));
    // Three refusals and the attempt that succeeded. After that no further attempts may follow.
    EXPECT_EQ(4, m_Sdk.listenAttempts.load());
    m_pCtrl->Stop();
    EXPECT_EQ(1, m_Sdk.stops.load());

    // Stopped while still refused: the retries end and nothing is left listening.
    m_Sdk.refusedListens = 1000000;
    m_pCtrl->Start();
    // The first half made 4 attempts, so more than 6 means that at least three refused ones belong
    // to this start.
    ASSERT_TRUE(WaitUntil([&] { return m_Sdk.listenAttempts.load() > 6; }));
    m_pCtrl->Stop();
    const int attempts = m_Sdk.listenAttempts.load();
    EXPECT_FALSE(m_pCtrl->IsListening());
    // Still the one stop from the first half: with no listener running, Stop has to end the
    // retries without calling the SDK's StopAutoReport.
    EXPECT_EQ(1, m_Sdk.stops.load());
    // From here an attempt would succeed, so a retry that outlived Stop would show as an extra
    // attempt within the 20 milliseconds.
    m_Sdk.refusedListens = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(attempts, m_Sdk.listenAttempts.load());
}

TEST(CDeviceValueLimits, CountsAndRangesStayWithinTheirBounds)
{
    // Counts are held between 0 and max while still 64 bits wide. Cut to 32 bits first, 4294967295
    // would usually turn into -1 and give 0 instead of 255, and 1LL << 40 would give 0 instead of
    // 16.
    const struct {
        long long value;
        int max;
        int expected;
    } counts[] = {{-1, 255, 0}, {0, 255, 0}, {16, 255, 16}, {255, 255, 255},
                  {256, 255, 255}, {4294967295LL, 255, 255}, {1LL << 40, 16, 16}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.expected, CDeviceValueLimits::Count(c.value, c.max));
    }
    // Range puts the two ends in order and holds each within the bounds, and answers true only
    // when neither had to change. 20 and 10 come back as 10 and 20 with false; 70000 and 80000
    // both end at 65535.
    const struct {
        int min, max;
        int expectedMin, expectedMax;
        bool unchanged;
    } ranges[] = {{10, 20, 10, 20, true},   {20, 10, 10, 20, false}, {-5, 70000, 0, 65535, false},
                  {70000, 80000, 65535, 65535, false}, {0, 65535, 0, 65535, true}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(std::to_string(r.min) + ".." + std::to_string(r.max));
        // Range changes its arguments in place, so it gets copies and the table keeps the values
        // that were given.
        int min = r.min, max = r.max;
        EXPECT_EQ(r.unchanged, CDeviceValueLimits::Range(min, max, 0, 65535));
        EXPECT_EQ(r.expectedMin, min);
        EXPECT_EQ(r.expectedMax, max);
    }
}

} // namespace
