/*
 * Drives the device search engine, and the responder that answers such searches, by handing
 * packets straight to OnReceiveCall. What the engine would send is kept by CRecordingDevIPTool,
 * and its search cycles advance only when a test ticks CManualClock. The callbacks are plain
 * functions, so what they receive goes into global logs, which the fixture clears before each
 * test. A typical test starts a search, feeds answers, ticks and then takes the notices gathered
 * since the last look.
 */
#include "CDevIPTool.h"
#include "CMultiCastPacket.h"
#include "SondeTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One call of the search callback. The texts are copied into strings, because the callback gets
// bare pointers that need not outlive the call.
struct Notice {
    int status;
    std::string mac, address, mask, gateway, dns1, dns2;
    unsigned int nodeType;
    unsigned int port;
    std::string version, nicName;
};

// Needs its lock because notices can come from two threads: found and changed ones while the test
// feeds a packet, gone ones from the thread that runs the cycles.
struct NoticeLog {
    std::mutex lock;
    std::vector<Notice> notices;

    void Clear()
    {
        std::lock_guard<std::mutex> guard(lock);
        notices.clear();
    }
    // Hands over the notices and leaves the log empty, so each check sees only what has come in
    // since the one before.
    std::vector<Notice> Take()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<Notice> taken;
        taken.swap(notices);
        return taken;
    }
};
// Global because the callbacks have no parameter through which a test could pass its own log.
NoticeLog g_log;
// Filled only by the second callback, so that a test can tell which of two registered functions
// was called.
NoticeLog g_otherLog;

void Record(NoticeLog& log, char* mac, char* address, char* mask, char* gateway, char* dns1,
            char* dns2, unsigned int nodeType, unsigned int port, char* version, int status,
            char* nicName)
{
    std::lock_guard<std::mutex> guard(log.lock);
    // The order follows the fields of Notice, with the status first, and not the parameters of the
    // callback. Several neighbours have the same type, so a swap would still compile.
    log.notices.push_back(
        {status, mac, address, mask, gateway, dns1, dns2, nodeType, port, version, nicName});
}

void OnNotice(char* mac, char* address, char* mask, char* gateway, char* dns1, char* dns2,
              unsigned int nodeType, unsigned int port, char* version, int status, char* name)
{
    Record(g_log, mac, address, mask, gateway, dns1, dns2, nodeType, port, version, status, name);
}

void OnOtherNotice(char* mac, char* address, char* mask, char* gateway, char* dns1, char* dns2,
                   unsigned int nodeType, unsigned int port, char* version, int status,
                   char* name)
{
    Record(g_otherLog, mac, address, mask, gateway, dns1, dns2, nodeType, port, version, status,
           name);
}

// Cycles run only when the test ticks; Tick returns once the cycle is over.
class CManualClock : public CSearchClock
{
public:
    // Called on the engine's search thread. Entering it also says that the cycle before is
    // finished, which is what Tick waits for.
    unsigned int WaitNextCycle(CMyEvent& stopEvent) override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_waits;
            m_changed.notify_all();
        }
        for (;;) {
            // Waits in short slices and without holding the lock, so that Tick can get in to add a
            // tick and a stop is still noticed promptly.
            if (stopEvent.WaitEvent(5) == WAIT_OBJECT_0)
                return WAIT_OBJECT_0;
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_ticks > 0) {
                // Each tick is used up by one cycle, and WAIT_TIMEOUT tells the engine that the
                // cycle is due.
                --m_ticks;
                return WAIT_TIMEOUT;
            }
        }
    }

    // Lets one cycle run and waits for its end. Returns false after 20 seconds without progress,
    // so a stuck engine fails the test instead of hanging it.
    bool Tick()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // The engine must be waiting before the target is set. With m_waits still 0 the target
        // would be 1, and the first arrival at the clock would meet it before a cycle had run.
        if (!m_changed.wait_for(guard, std::chrono::seconds(20), [&] { return m_waits > 0; }))
            return false;
        // With the engine in its first wait, m_waits is 1 and the target 2: the engine takes the
        // tick, runs the cycle and raises the count when it comes back to wait.
        const int done = m_waits + 1;
        ++m_ticks;
        return m_changed.wait_for(guard, std::chrono::seconds(20),
                                  [&] { return m_waits >= done; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    // Number of waits entered so far; it only grows. Guarded by m_lock, like m_ticks.
    int m_waits = 0;
    // Ticks granted but not yet taken by the engine.
    int m_ticks = 0;
};

// The engine with its datagrams kept instead of sent.
class CRecordingDevIPTool : public CDevIPTool
{
public:
    // Returns a copy made under the lock, because the search thread may add a request while the
    // test looks at the list.
    std::vector<std::vector<char>> Requests()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_requests;
    }
    std::vector<MultiCastInfo> Answers()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_answers;
    }

protected:
    void SendSearchRequest(const MultiCastInfo& request) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Kept as raw bytes, so that a test can compare the whole record with a freshly made
        // request.
        m_requests.push_back(Bytes(request));
    }
    void SendAnswer(const MultiCastInfo& answer) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_answers.push_back(answer);
    }

private:
    std::mutex m_lock;
    std::vector<std::vector<char>> m_requests;
    std::vector<MultiCastInfo> m_answers;
};

// Passes a packet in as if it had come from the network, followed by `extra` more bytes if asked.
// The buffer lasts only for the call, so whatever the engine wants to remember it has to copy.
void Receive(CDevIPTool& tool, const MultiCastInfo& packet, std::size_t extra = 0)
{
    std::vector<char> bytes = Bytes(packet, extra);
    tool.OnReceiveCall(bytes.data(), static_cast<int>(bytes.size()));
}

// Reduces the notices to their statuses, so that one comparison checks both how many came and in
// which order.
std::vector<int> Statuses(const std::vector<Notice>& notices)
{
    std::vector<int> statuses;
    for (const Notice& notice : notices)
        statuses.push_back(notice.status);
    return statuses;
}

class DevIPToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The logs are global and outlive a test, so leftovers of the one before have to go first.
        g_log.Clear();
        g_otherLog.Clear();
        m_tool = std::make_unique<CRecordingDevIPTool>();
        // Set before a test can start a search, so that the cycles are paced by the test from the
        // first one on.
        m_tool->SetSearchClock(&m_clock);
    }
    void TearDown() override
    {
        // Ends the engine, and with it a search still running, while the clock it points to is
        // alive.
        m_tool.reset();
    }

    // Declared before the engine, so that it is also destroyed after it.
    CManualClock m_clock;
    std::unique_ptr<CRecordingDevIPTool> m_tool;
};

// Follows one device through a whole life: found, renewed, changed, gone and found again. A device
// is reported gone after three cycles without an answer, and the second device shows that
// answering in time prevents that.
TEST_F(DevIPToolTest, ReportsFoundChangedAndGoneByCycles)
{
    const MultiCastInfo camera = SampleAnswer();
    MultiCastInfo other = SampleAnswer();
    // Another MAC address makes it another device.
    other.byMAC[5] = 0x77;
    other.dwDevType = 0;

    ASSERT_TRUE(m_tool->Start_Search(&OnNotice));
    Receive(*m_tool, camera);
    std::vector<Notice> notices = g_log.Take();
    ASSERT_EQ(1u, notices.size());
    const Notice& found = notices[0];
    EXPECT_EQ(SONDE_STATUS_FOUND, found.status);
    EXPECT_EQ("00:1a:2b:3c:4d:5e", found.mac);
    EXPECT_EQ("192.168.1.64", found.address);
    EXPECT_EQ("255.255.255.0", found.mask);
    EXPECT_EQ("192.168.1.1", found.gateway);
    EXPECT_EQ("8.8.8.8", found.dns1);
    EXPECT_EQ("8.8.4.4", found.dns2);
    EXPECT_EQ(259u, found.nodeType);
    EXPECT_EQ(9008u, found.port);
    EXPECT_EQ("1.2.3.beta5", found.version);
    EXPECT_EQ("eth0", found.nicName);

    // The other device answers in every cycle and must never go.
    Receive(*m_tool, other);
    ASSERT_TRUE(m_clock.Tick());
    Receive(*m_tool, other);

    // Only the protocol version differs: the same answer, renewing the three cycles.
    MultiCastInfo olderProtocol = camera;
    olderProtocol.dwProtocolVer = 0x00010003;
    Receive(*m_tool, olderProtocol);
    ASSERT_TRUE(m_clock.Tick());
    Receive(*m_tool, other);
    ASSERT_TRUE(m_clock.Tick());
    Receive(*m_tool, other);
    // The camera last answered after the first tick, so only two silent cycles have passed. Had
    // the answer with the older protocol not counted, the third tick would have reported the
    // camera gone; had it counted as different, there would be a change here.
    EXPECT_EQ(std::vector<int>({SONDE_STATUS_FOUND}), Statuses(g_log.Take()));

    MultiCastInfo moved = camera;
    moved.dwIP = IPv4("192.168.1.65");
    Receive(*m_tool, moved);
    notices = g_log.Take();
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ(SONDE_STATUS_CHANGED, notices[0].status);
    EXPECT_EQ("192.168.1.65", notices[0].address);
    EXPECT_EQ("00:1a:2b:3c:4d:5e", notices[0].mac);

    // The changed answer starts the count anew, so two more silent cycles must not yet report
    // anything.
    for (int cycle = 1; cycle <= 2; ++cycle) {
        ASSERT_TRUE(m_clock.Tick());
        Receive(*m_tool, other);
    }
    EXPECT_TRUE(g_log.Take().empty());
    // The third silent cycle. The notice must carry the last known address, .65, and not the one
    // first found.
    ASSERT_TRUE(m_clock.Tick());
    notices = g_log.Take();
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ(SONDE_STATUS_GONE, notices[0].status);
    EXPECT_EQ("00:1a:2b:3c:4d:5e", notices[0].mac);
    EXPECT_EQ("192.168.1.65", notices[0].address);

    // After going, the device's next answer is a new find.
    Receive(*m_tool, camera);
    EXPECT_EQ(std::vector<int>({SONDE_STATUS_FOUND}), Statuses(g_log.Take()));

    MultiCastInfo request;
    CMultiCastPacket::MakeSearchRequest(request);
    const std::vector<std::vector<char>> requests = m_tool->Requests();
    // One request for each cycle: three ticks before the move, two in the loop and one at the end.
    // Starting the search sends none by itself.
    EXPECT_EQ(6u, requests.size());
    for (const std::vector<char>& sent : requests)
        EXPECT_EQ(Bytes(request), sent);
    EXPECT_TRUE(g_otherLog.Take().empty());
}

// Each case changes one property of a good answer, so a failure points to the check that went
// wrong. An older protocol is accepted here, unlike in the requests and commands tested further
// down.
TEST_F(DevIPToolTest, AcceptsAnswersByLengthMagicAndCommand)
{
    struct Case {
        const char* name;
        std::size_t extra;  // bytes beyond the record
        int cut;            // bytes cut from the end
        const char* magic;
        tuint32 command;
        tuint32 protocol;
        bool reported;
    };
    const Case cases[] = {
        {"140 bytes", 0, 0, "MHED", 2, 0x00010004, true},
        {"139 bytes", 0, 1, "MHED", 2, 0x00010004, false},
        {"200 bytes", 60, 0, "MHED", 2, 0x00010004, true},
        {"other magic", 0, 0, "MHEE", 2, 0x00010004, false},
        {"older protocol", 0, 0, "MHED", 2, 0x00010003, true},
        {"unknown command", 0, 0, "MHED", 4, 0x00010004, false},
        {"search request", 0, 0, "MHED", 1, 0x00010004, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case. In a shared one the device would already be known after the
        // first case, and an accepted answer would bring no notice.
        auto tool = std::make_unique<CRecordingDevIPTool>();
        tool->SetSearchClock(&m_clock);
        tool->Start_Search(&OnNotice);
        MultiCastInfo answer = SampleAnswer();
        std::memcpy(answer.szMagic, c.magic, 4);
        answer.dwCommand = c.command;
        answer.dwProtocolVer = c.protocol;
        std::vector<char> bytes = Bytes(answer, c.extra);
        // The cut only lowers the length passed on: 140 - 1 = 139, while the buffer still holds
        // the whole record.
        tool->OnReceiveCall(bytes.data(), static_cast<int>(bytes.size()) - c.cut);
        EXPECT_EQ(c.reported ? 1u : 0u, g_log.Take().size());
    }
}

TEST_F(DevIPToolTest, LongAnswerIsKeptWholeAndComparedOnItsRecord)
{
    m_tool->Start_Search(&OnNotice);
    const MultiCastInfo camera = SampleAnswer();
    std::vector<char> longAnswer = Bytes(camera, 60);
    // Fills the 60 bytes behind the 140-byte record with a recognisable value, to show that they
    // play no part in the comparison.
    std::memset(longAnswer.data() + 140, 0x33, 60);
    m_tool->OnReceiveCall(longAnswer.data(), static_cast<int>(longAnswer.size()));
    // The same record in 140 bytes, then with other trailing bytes: no change either time.
    Receive(*m_tool, camera);
    Receive(*m_tool, camera, 20);
    EXPECT_EQ(std::vector<int>({SONDE_STATUS_FOUND}), Statuses(g_log.Take()));

    MultiCastInfo changed = camera;
    // This field is not handed to the callback, yet a difference in it still counts as a change of
    // the device.
    changed.dwCarriedD = 1;
    Receive(*m_tool, changed);
    EXPECT_EQ(std::vector<int>({SONDE_STATUS_CHANGED}), Statuses(g_log.Take()));
}

// Known kinds reach the callback with their node type. Unknown ones reach only standard output,
// but the engine still keeps and ages them.
TEST_F(DevIPToolTest, DeviceKindsMapToNodeTypesAndUnknownKindsArePrinted)
{
    struct Case {
        tuint32 kind;
        unsigned int nodeType;  // 0: no callback
    };
    const Case cases[] = {{0, 258}, {2, 259}, {3, 265}, {4, 260}, {1, 0}, {5, 0}, {0xFFFFFFFF, 0}};
    m_tool->Start_Search(&OnNotice);
    tuint8 device = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MultiCastInfo answer = SampleAnswer();
        // A MAC address of its own for each case, ending in 1 to 7, so that each answer is a new
        // find and not a change of the previous device.
        answer.byMAC[5] = ++device;
        answer.dwDevType = c.kind;
        // Opened and closed around a single packet, so the text belongs to that packet alone.
        testing::internal::CaptureStdout();
        Receive(*m_tool, answer);
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::vector<Notice> notices = g_log.Take();
        if (c.nodeType) {
            ASSERT_EQ(1u, notices.size());
            EXPECT_EQ(c.nodeType, notices[0].nodeType);
            EXPECT_EQ("", printed);
        } else {
            EXPECT_TRUE(notices.empty());
            // The kind is printed as a signed number, so 0xFFFFFFFF appears as -1.
            EXPECT_EQ("CDevIPTool::Notify, devtype=" + std::to_string(static_cast<int>(c.kind)) +
                          "\n",
                      printed);
        }
    }

    // An unknown device is aged like any other: its going prints the line again.
    testing::internal::CaptureStdout();
    // No device has answered since it was found and no tick has run before, so all seven go in the
    // third cycle.
    for (int cycle = 0; cycle < 3; ++cycle)
        ASSERT_TRUE(m_clock.Tick());
    const std::string printed = testing::internal::GetCapturedStdout();
    // The kinds 0, 2, 3 and 4 give four notices; 1, 5 and 0xFFFFFFFF give the three printed lines,
    // in the order in which they were found.
    EXPECT_EQ(4u, g_log.Take().size());
    EXPECT_EQ("CDevIPTool::Notify, devtype=1\nCDevIPTool::Notify, devtype=5\n"
              "CDevIPTool::Notify, devtype=-1\n",
              printed);
}

TEST_F(DevIPToolTest, StopForgetsDevicesSilentlyAndDropsLaterAnswers)
{
    const MultiCastInfo camera = SampleAnswer();
    m_tool->Start_Search(&OnNotice);
    Receive(*m_tool, camera);
    m_tool->Stop_Search();
    Receive(*m_tool, camera);
    // A single notice for two answers and a stop: stopping reports nothing as gone, and the answer
    // after it is ignored.
    EXPECT_EQ(std::vector<int>({SONDE_STATUS_FOUND}), Statuses(g_log.Take()));

    m_tool->Start_Search(&OnNotice);
    Receive(*m_tool, camera);
    // Found once more, although the answer is the same as before. Had the stop kept the device,
    // there would be no notice here.
    EXPECT_EQ(std::vector<int>({SONDE_STATUS_FOUND}), Statuses(g_log.Take()));
    EXPECT_TRUE(m_clock.Tick());
    m_tool->Stop_Search();
    EXPECT_TRUE(g_log.Take().empty());
}

TEST_F(DevIPToolTest, SecondStartWhileSearchingChangesNothing)
{
    ASSERT_TRUE(m_tool->Start_Search(&OnNotice));
    // The second start also returns true, but the first callback stays in place.
    ASSERT_TRUE(m_tool->Start_Search(&OnOtherNotice));
    Receive(*m_tool, SampleAnswer());
    ASSERT_TRUE(m_clock.Tick());
    EXPECT_EQ(1u, g_log.Take().size());
    EXPECT_TRUE(g_otherLog.Take().empty());
    // One tick gives one request; a second search thread would show up here as a second request.
    EXPECT_EQ(1u, m_tool->Requests().size());
    m_tool->Stop_Search();
}

// The one test of the fixture that calls Initial, so that receive threads are there to be stopped
// as well.
TEST_F(DevIPToolTest, DestructorStopsSearchAndReceiveThreads)
{
    // Replaces the list of network adapters with one running adapter on the loopback address, so
    // the result does not depend on the machine the test runs on.
    m_tool->GetSockets().SetNICEnumerator([](std::list<_TNICInfo>& out, bool) {
        _TNICInfo nic;
        std::memset(&nic, 0, sizeof(nic));
        std::strcpy(nic.szName, "eth0");
        nic.nState = NIC_STATE_RUNNING;
        nic.dwIP = IPv4("127.0.0.1");
        nic.bIPKnown = true;
        out.push_back(nic);
        return true;
    });
    ASSERT_TRUE(m_tool->Initial());
    ASSERT_EQ(1, m_tool->GetSockets().GetNICCount());
    ASSERT_TRUE(m_tool->Start_Search(&OnNotice));
    ASSERT_TRUE(m_clock.Tick());
    // No Stop_Search and no Quit: a thread left running would touch the freed engine.
    m_tool.reset();
}

// Responder side.
struct SourceSetting {
    // Kept apart from the reported count, so that a case can claim more or fewer records than it
    // wrote.
    int records;   // records written into the buffer, at most what fits
    int reported;  // count handed back
};
SourceSetting g_source;
// Lets the last part of the responder test show that the callback was not called at all.
int g_sourceCalls = 0;

// Builds the record for an index from nothing but that index, so the test can rebuild what the
// callback wrote. Index 2 gives "eth2", port 9002 and 0xD2 in dwCarriedD.
MultiCastSourceInfo SourceRecord(int index)
{
    MultiCastSourceInfo record;
    std::memset(&record, 0, sizeof(record));
    std::snprintf(record.szNICName, sizeof(record.szNICName), "eth%d", index);
    record.byMAC[5] = static_cast<tuint8>(index);
    record.dwIP = IPv4("10.1.1.1") + (static_cast<tuint32>(index) << 24);
    record.dwDevType = 2;
    record.wPort = static_cast<tuint16>(9000 + index);
    record.dwCarriedD = 0xD0 + index;
    return record;
}

void OnNotifySource(char* buffer, int size, int& count)
{
    ++g_sourceCalls;
    EXPECT_EQ(1024, size);
    // Writes only whole records of 70 bytes: 14 take 980 of the 1024 bytes, and a fifteenth would
    // need 1050.
    for (int i = 0; i < g_source.records && (i + 1) * 70 <= size; ++i) {
        const MultiCastSourceInfo record = SourceRecord(i);
        std::memcpy(buffer + i * 70, &record, sizeof(record));
    }
    count = g_source.reported;
}

// Here the engine answers the searches of others. For each accepted request it asks the callback
// for records and sends one answer per record, in the same order. No search is started, so the
// responder has to work without one.
TEST_F(DevIPToolTest, ResponderAnswersAcceptedRequestsWithTheApplicationsRecords)
{
    struct Case {
        const char* name;
        tuint32 protocol;
        int cut;
        SourceSetting source;
        int answers;
    };
    const Case cases[] = {
        {"one record", 0x00010004, 0, {1, 1}, 1},
        {"three records", 0x00010004, 0, {3, 3}, 3},
        {"newer protocol", 0x00020000, 0, {2, 2}, 2},
        {"older protocol", 0x00010003, 0, {2, 2}, 0},
        {"139 bytes", 0x00010004, 1, {2, 2}, 0},
        {"no record", 0x00010004, 0, {0, 0}, 0},
        {"negative count", 0x00010004, 0, {2, -5}, 0},
        // More than fit: only the 14 records inside the 1024-byte buffer are read.
        {"count beyond the buffer", 0x00010004, 0, {14, 1000}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tool = std::make_unique<CRecordingDevIPTool>();
        tool->Start_Notify(&OnNotifySource, nullptr);
        // Set before the packet goes in, as the callback reads it during OnReceiveCall.
        g_source = c.source;
        MultiCastInfo request;
        CMultiCastPacket::MakeSearchRequest(request);
        request.dwProtocolVer = c.protocol;
        std::vector<char> bytes = Bytes(request);
        tool->OnReceiveCall(bytes.data(), static_cast<int>(bytes.size()) - c.cut);

        const std::vector<MultiCastInfo> answers = tool->Answers();
        // Fatal on a mismatch, because the loop below indexes the answers up to the expected
        // count.
        ASSERT_EQ(static_cast<std::size_t>(c.answers), answers.size());
        for (int i = 0; i < c.answers; ++i) {
            MultiCastInfo expected;
            // The expected answer is built from the same record and compared byte by byte, so a
            // field lost on the way is noticed.
            CMultiCastPacket::MakeAnswer(SourceRecord(i), expected);
            EXPECT_EQ(Bytes(expected), Bytes(answers[i]));
        }
    }

    // Stopped: no callback and no answer.
    auto tool = std::make_unique<CRecordingDevIPTool>();
    tool->Start_Notify(&OnNotifySource, nullptr);
    tool->Stop_Notify();
    // The cases above have raised the counter, so it starts again from 0 for this check.
    g_sourceCalls = 0;
    MultiCastInfo request;
    CMultiCastPacket::MakeSearchRequest(request);
    Receive(*tool, request);
    EXPECT_EQ(0, g_sourceCalls);
    EXPECT_TRUE(tool->Answers().empty());
}

// Unlike in Notice, the MAC address and the addresses arrive here as raw values and not as text.
struct SetIPCall {
    std::vector<unsigned char> mac;
    unsigned int address, mask, gateway, dns1, dns2;
    std::string text;
};
std::vector<SetIPCall> g_setIPCalls;

void OnSetIP(char* mac, unsigned int address, unsigned int mask, unsigned int gateway,
             unsigned int dns1, unsigned int dns2, char* text)
{
    // Takes exactly six bytes, since a raw MAC address may contain zeros; the one used below
    // begins with one. The text is copied up to its terminator.
    g_setIPCalls.push_back({std::vector<unsigned char>(mac, mac + 6), address, mask, gateway,
                            dns1, dns2, text});
}

// A set-address command goes to the second callback of Start_Notify, with its values unchanged,
// provided that the protocol is not older and a callback is registered.
TEST_F(DevIPToolTest, SetAddressCommandReachesTheApplication)
{
    MultiCastInfo command;
    std::memset(&command, 0, sizeof(command));
    std::memcpy(command.szMagic, "MHED", 4);
    command.dwProtocolVer = 0x00010004;
    command.dwCommand = 3;
    const tuint8 mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    std::memcpy(command.byMAC, mac, 6);
    command.dwIP = IPv4("192.168.2.10");
    command.dwMask = IPv4("255.255.0.0");
    command.dwGateway = IPv4("192.168.2.1");
    command.dwDNS1 = IPv4("1.1.1.1");
    command.dwDNS2 = IPv4("9.9.9.9");
    // A text filling all 28 bytes: the application still gets a terminated text.
    std::memcpy(command.szCmdText, "0123456789012345678901234567", 28);

    struct Case {
        const char* name;
        tuint32 protocol;
        bool registered;
        bool called;
    };
    const Case cases[] = {
        {"registered", 0x00010004, true, true},
        {"older protocol", 0x00010003, true, false},
        {"not registered", 0x00010004, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_setIPCalls.clear();
        auto tool = std::make_unique<CRecordingDevIPTool>();
        // Without this call the engine has no function to hand the command to and must drop the
        // packet quietly.
        if (c.registered)
            tool->Start_Notify(nullptr, &OnSetIP);
        MultiCastInfo sent = command;
        sent.dwProtocolVer = c.protocol;
        Receive(*tool, sent);
        ASSERT_EQ(c.called ? 1u : 0u, g_setIPCalls.size());
        if (!c.called)
            continue;
        const SetIPCall& call = g_setIPCalls[0];
        EXPECT_EQ(std::vector<unsigned char>(mac, mac + 6), call.mac);
        EXPECT_EQ(IPv4("192.168.2.10"), call.address);
        EXPECT_EQ(IPv4("255.255.0.0"), call.mask);
        EXPECT_EQ(IPv4("192.168.2.1"), call.gateway);
        EXPECT_EQ(IPv4("1.1.1.1"), call.dns1);
        EXPECT_EQ(IPv4("9.9.9.9"), call.dns2);
        // All 28 characters arrive and nothing follows them, although the record itself has no
        // room for a terminator.
        EXPECT_EQ("0123456789012345678901234567", call.text);
        // Unlike a search request, the command is not answered.
        EXPECT_TRUE(tool->Answers().empty());
    }
    auto tool = std::make_unique<CDevIPTool>();
    // On an engine that was never initialised, a call with nothing but null pointers must return
    // 0.
    EXPECT_EQ(0, tool->Set_DevIP(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
