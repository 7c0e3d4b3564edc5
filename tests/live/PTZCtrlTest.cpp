// The PTZ command controller against a simulated recorder: the command code of every operation
// and the record bytes the device receives, which operations reach the operation log with the
// device's answer, offline and missing channels, refused commands, a channel's commands going
// out one after another without the caller waiting, and the preset and cruise list replies
// turned into list documents.
#include "CAppPTZCtrl.h"
#include "CSimSession.h"
#include "CSimScopedHandler.h"
#include "Courier.h"
#include "LiveTestSupport.h"
#include "Pylon.h"

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>

using namespace live_test;

namespace {

typedef MV_INTERACTION_DEF::event_notify_param Event;

// Reads four bytes in the host's byte order; memcpy is used because the offset need not be
// aligned. There is no range check, so callers assert the payload's size or test it before
// reading.
unsigned int U32(const std::vector<unsigned char>& bytes, size_t offset)
{
    unsigned int value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// A list observer as the panel is one: copies the document during the announcement.
class CListWatcher : public CSyncObserver<Event>
{
public:
    struct Result {
        Event event;
        bool hadDocument;
        CMarkupSTL document;
    };
    // Runs on the thread that delivers the announcement, while the test waits in WaitFor. The
    // document has to be fetched here, because the controller drops it once the announcement is
    // over.
    void Update(Event event, CSyncObservable<Event>*) override
    {
        Result r{event, false, CMarkupSTL()};
        const unsigned int task = static_cast<unsigned int>(event.ullParam1);
        // Everything but a preset list goes to the cruise getter, the two failure events included;
        // for those the getter is expected to return false, which leaves hadDocument false.
        r.hadDocument = event.dwEvent == CAppPTZCtrl::EVENT_PRESET_LIST
                            ? CAppPTZCtrl::GetInstance()->GetPTZPresetInfo(task, r.document)
                            : CAppPTZCtrl::GetInstance()->GetPTZCruiseInfo(task, r.document);
        {
            // The lock covers only the list, so the controller is never called with it held.
            std::lock_guard<std::mutex> guard(m_mutex);
            m_results.push_back(r);
        }
        m_changed.notify_all();
    }
    // Finds a result by its task number, so announcements may arrive in any order and even before
    // the wait begins: the predicate looks through the stored results first. On a timeout it
    // returns false and leaves out untouched.
    bool WaitFor(unsigned int task, Result& out)
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        const bool found = m_changed.wait_for(guard, std::chrono::seconds(30), [&] {
            for (const Result& r : m_results)
                if (r.event.ullParam1 == task)
                    return true;
            return false;
        });
        for (const Result& r : m_results)
            if (r.event.ullParam1 == task)
                out = r;
        return found;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Result> m_results;
};

// One 44-byte list record.
std::vector<unsigned char> ListRecord(unsigned int node, unsigned int index, const std::string& name)
{
    // The layout is node at 0, index at 4 and name at 8 to 43, which makes 8 + 36 = 44 bytes. The
    // zero fill ends a shorter name; a name of 36 bytes or more fills the field and leaves no
    // terminator.
    std::vector<unsigned char> record(CAppPTZCtrl::LIST_RECORD_LENGTH, 0);
    std::memcpy(record.data(), &node, 4);
    std::memcpy(record.data() + 4, &index, 4);
    std::memcpy(record.data() + 8, name.data(), std::min<size_t>(name.size(), 36));
    return record;
}

// The ELEMENT_INFO entries of a list document, with its type and count.
struct ListEntry {
    // The values stay text as they stand in the document, so a number written with a wrong sign
    // shows up in the comparison.
    std::string index;
    std::string name;
    std::string node;
};
struct ListContent {
    std::string type;
    std::string count;
    std::vector<ListEntry> entries;
};

// Parses the serialized text anew instead of walking the given object, so the test sees what a
// reader of the text would get, with escaped characters turned back. A missing type or count stays
// an empty string and then differs from the expected one.
ListContent ReadList(const CMarkupSTL& document)
{
    ListContent content;
    CMarkupSTL doc;
    EXPECT_TRUE(doc.SetDoc(document.m_strDocText.c_str()));
    EXPECT_TRUE(doc.FindElem("ITEM_INFO"));
    doc.IntoElem();
    if (doc.FindElem("INFO_TYPE"))
        content.type = doc.x_GetData(doc.m_iMainElem);
    if (doc.FindElem("ELEMENT_COUNT"))
        content.count = doc.x_GetData(doc.m_iMainElem);
    // FindElem moves forward among siblings, so the loop also fixes the order INDEX, NAME, NODE_ID
    // within an entry. OutOfElem returns to the entry's level; without it the next search for
    // ELEMENT_INFO would stay among the entry's children.
    while (doc.FindElem("ELEMENT_INFO")) {
        doc.IntoElem();
        ListEntry e;
        EXPECT_TRUE(doc.FindElem("INDEX"));
        e.index = doc.x_GetData(doc.m_iMainElem);
        EXPECT_TRUE(doc.FindElem("NAME"));
        e.name = doc.x_GetData(doc.m_iMainElem);
        EXPECT_TRUE(doc.FindElem("NODE_ID"));
        e.node = doc.x_GetData(doc.m_iMainElem);
        doc.OutOfElem();
        content.entries.push_back(e);
    }
    return content;
}

class PTZCtrlTest : public ::testing::Test
{
protected:
    // Sets up two recorders: 3000, served by the simulator with two channels, and 4000, which gets
    // no port and stays offline.
    void SetUp() override
    {
        m_sim = StartSim(2);
        ASSERT_NE(nullptr, m_sim);
        m_recorder.nodeID = 3000;
        m_recorder.channels = 2;
        m_recorder.port = m_sim->GetPort();
        Recorder offline;
        offline.nodeID = 4000;
        ASSERT_TRUE(m_rig.Start({m_recorder, offline}));
        // Commands sent before the connection stands would fail as they do for an offline device,
        // so the tests start only after it.
        ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(m_recorder.nodeID) != 0; }));
        m_ctrl->SetHelper(&m_log);
        m_ctrl->AddObserver(&m_lists);
    }
    // The observer goes first, then the rig, then the controller, and the simulator last, so that
    // the clients are gone before their device. Releasing the singleton gives the next test a
    // controller without leftover commands or lists. gtest calls TearDown after a fatal failure in
    // SetUp too, so m_sim may be null here.
    void TearDown() override
    {
        m_ctrl->DeleteObserver(&m_lists);
        m_rig.Shutdown();
        CSingleton<CAppPTZCtrl>::ReleaseInstance();
        if (m_sim)
            m_sim->Stop();
    }

    // A list request answered by the simulator with the given payload.
    unsigned int RequestList(bool presets, const std::vector<unsigned char>& payload)
    {
        const uint32_t command = presets ? devsim::CMD_PTZ_PRESETS : devsim::CMD_PTZ_CRUISES;
        // The handler is in place before the request is made, since the answer can come at once.
        // It holds its own copy of the payload because it runs after this method may have
        // returned.
        m_sim->SetHandler(command, [payload](devsim::CSimSession& session,
                                             const devsim::CSimPacket& packet) {
            session.Reply(packet, devsim::PACKET_SUCCESS, payload.data(), payload.size());
        });
        const unsigned int channel = m_recorder.Channel(1);
        // The result is the task number under which the list is announced later; zero means that
        // no request was made.
        return presets ? m_ctrl->GetPTZPreset(channel) : m_ctrl->GetPTZCruise(channel);
    }

    std::unique_ptr<devsim::CSimDevice> m_sim;
    Recorder m_recorder;
    CLiveRig m_rig;
    // Fetched anew for each test, as gtest builds a new fixture object per test and TearDown
    // releases the instance.
    CAppPTZCtrl* m_ctrl = CAppPTZCtrl::GetInstance();
    CLogRecorder m_log;
    CListWatcher m_lists;
};

// Runs a table of operations through one sequence: clear the simulator's requests, call, wait for
// the request, then compare the 20 payload bytes and the log. A case with a hook must leave
// exactly one log record, and one without a hook must leave none.
TEST_F(PTZCtrlTest, EveryOperationSendsItsCodeAndRecordToTheChannelsDevice)
{
    const unsigned int ch = m_recorder.Channel(1); // index 1 on its device
    CAppPTZCtrl* c = m_ctrl;
    struct Case {
        const char* name;
        std::function<void()> call;
        uint32_t protocol;
        unsigned int code;
        unsigned int first;  // the speed of a move
        unsigned int second;
        const char* hook;    // the log record written, if any
    };
    // Codes 1 to 14 travel as 0xB01 and codes from 100 as 0xB02. The order within a pair is not
    // uniform: focus and zoom have minus before plus, while iris has plus (13) before minus (14).
    // The calls that return a bool check it inside their lambda.
    const Case cases[] = {
        {"up", [&] { c->PTZControlTop(ch, 3); }, 0xB01, 1, 3, 0, "direct"},
        {"down", [&] { c->PTZControlBottom(ch, 4); }, 0xB01, 2, 4, 0, "direct"},
        {"left", [&] { c->PTZControlLeft(ch, 5); }, 0xB01, 3, 5, 0, "direct"},
        {"right", [&] { c->PTZControlRight(ch, 6); }, 0xB01, 4, 6, 0, "direct"},
        {"up-left", [&] { c->PTZControlLeftTop(ch, 7); }, 0xB01, 5, 7, 0, "direct"},
        {"down-left", [&] { c->PTZControlLeftBottom(ch, 8); }, 0xB01, 6, 8, 0, "direct"},
        {"up-right", [&] { c->PTZControlRightTop(ch, 1); }, 0xB01, 7, 1, 0, "direct"},
        {"down-right", [&] { c->PTZControlRightBottom(ch, 2); }, 0xB01, 8, 2, 0, "direct"},
        {"focus minus", [&] { EXPECT_TRUE(c->PTZControlFocusDec(ch, 3)); }, 0xB01, 9, 3, 0, nullptr},
        {"focus plus", [&] { EXPECT_TRUE(c->PTZControlFocusAdd(ch, 4)); }, 0xB01, 10, 4, 0, nullptr},
        {"zoom minus", [&] { EXPECT_TRUE(c->PTZControlZoomDec(ch, 5)); }, 0xB01, 11, 5, 0, nullptr},
        {"zoom plus", [&] { EXPECT_TRUE(c->PTZControlZoomAdd(ch, 6)); }, 0xB01, 12, 6, 0, nullptr},
        {"iris plus", [&] { EXPECT_TRUE(c->PTZControlIrisAdd(ch, 7)); }, 0xB01, 13, 7, 0, nullptr},
        {"iris minus", [&] { EXPECT_TRUE(c->PTZControlIrisDec(ch, 8)); }, 0xB01, 14, 8, 0, nullptr},
        {"stop", [&] { EXPECT_TRUE(c->PTZControlStop(ch)); }, 0xB02, 100, 0, 0, nullptr},
        {"preset go", [&] { c->PTZControlPresetGo(ch, 5, 17); }, 0xB02, 101, 5, 17, "preset"},
        {"cruise run", [&] { c->PTZControlCruiseGo(ch, 6, 3); }, 0xB02, 102, 6, 3, "cruise start"},
        {"preset set", [&] { EXPECT_TRUE(c->PTZControlPresetSet(ch, 2, 255)); }, 0xB02, 103, 2, 255, nullptr},
        {"cruise stop", [&] { c->PTZControlCruiseStop(ch); }, 0xB02, 104, 0, 0, "cruise stop"},
        {"track record", [&] { EXPECT_TRUE(c->PTZControlTrackStart(ch)); }, 0xB02, 105, 0, 0, nullptr},
        {"track record end", [&] { EXPECT_TRUE(c->PTZControlTrackStop(ch)); }, 0xB02, 106, 0, 0, nullptr},
        {"track run", [&] { EXPECT_TRUE(c->PTZControlTrackScanStart(ch, 4)); }, 0xB02, 108, 4, 0, nullptr},
        {"track run end", [&] { EXPECT_TRUE(c->PTZControlTrackScanStop(ch)); }, 0xB02, 109, 0, 0, nullptr},
        {"auto scan", [&] { EXPECT_TRUE(c->PTZControlAutoScanStart(ch, 8)); }, 0xB02, 110, 8, 0, nullptr},
        {"auto scan end", [&] { EXPECT_TRUE(c->PTZControlAutoScanStop(ch)); }, 0xB02, 111, 0, 0, nullptr},
        {"light on", [&] { EXPECT_TRUE(c->PTZControlLightOn(ch)); }, 0xB02, 112, 0, 0, nullptr},
        {"light off", [&] { EXPECT_TRUE(c->PTZControlLightOff(ch)); }, 0xB02, 113, 0, 0, nullptr},
        {"wiper on", [&] { EXPECT_TRUE(c->PTZControlWindshieldWiperOn(ch)); }, 0xB02, 114, 0, 0, nullptr},
        {"wiper off", [&] { EXPECT_TRUE(c->PTZControlWindshieldWiperOff(ch)); }, 0xB02, 115, 0, 0, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Requests of the case before would otherwise satisfy the wait below and break the count
        // of one.
        m_sim->ClearRequests();
        k.call();
        ASSERT_TRUE(m_sim->WaitForRequests(k.protocol, 1, std::chrono::seconds(60)));
        // Logged with the device's answer.
        if (k.hook) {
            // The request reaches the simulator before its answer reaches the controller, so the
            // log record can come later than the request.
            ASSERT_TRUE(WaitFor([&] { return !m_log.Records().empty(); }));
        }
        const std::vector<devsim::CSimRequest> got = m_sim->GetRequests(k.protocol);
        ASSERT_EQ(1u, got.size());
        const std::vector<unsigned char>& p = got[0].payload;
        // Has to be fatal, because U32 and the iterator arithmetic below read up to byte 19
        // without a check.
        ASSERT_EQ(20u, p.size());
        // Moves: {0, speed, node, code, index}; controls: {second, first, node, code, index}.
        EXPECT_EQ(k.second, U32(p, 0));
        // For example, preset go with 5 and 17 puts 17 in bytes 0 to 3 and 5 in bytes 4 to 7,
        // while up with speed 3 puts 0 and then 3.
        EXPECT_EQ(k.first, U32(p, 4));
        EXPECT_EQ(ch, U32(p, 8));
        EXPECT_EQ(k.code, U32(p, 12));
        // The index is compared byte by byte, which also fixes the byte order: 1 must arrive with
        // its low byte first.
        EXPECT_EQ(std::vector<unsigned char>({1, 0, 0, 0}), std::vector<unsigned char>(p.begin() + 16, p.end()));
        // The next case expects to start with an empty recorder, so the records are taken out here
        // even when none is expected.
        const std::vector<CLogRecorder::Record> logged = m_log.Take();
        if (k.hook) {
            ASSERT_EQ(1u, logged.size());
            EXPECT_EQ(k.hook, logged[0].hook);
            EXPECT_EQ(ch, logged[0].node);
            EXPECT_TRUE(logged[0].ok);
        } else {
            EXPECT_TRUE(logged.empty());
        }
    }
}

// Separates two kinds of failure. A command to an offline device is accepted and fails afterwards
// with 0x20000017; one to an unknown channel cannot be made and fails with 0x2000000B. Both are
// announced with channel, error and command code, and the operations that log their success log
// the failure as well.
TEST_F(PTZCtrlTest, CommandsToAnOfflineOrMissingChannelFailAndLogTheirFailure)
{
    const unsigned int offline = 4001; // channel 0 of a device nobody serves
    const unsigned int missing = 4999;
    CEventLog failures;
    m_ctrl->AddObserver(&failures);
    struct Case {
        const char* name;
        std::function<bool()> call; // false: the request could not even be made
        bool made;
        unsigned int node;
        unsigned int code;
        unsigned int error;
        size_t records;
    };
    // PTZControlLeft and PTZControlPresetGo are called for their effect only, so their lambdas
    // supply the expected value themselves; the other calls hand on the controller's own result.
    const Case cases[] = {
        {"left, offline", [&] { m_ctrl->PTZControlLeft(offline, 4); return true; }, true, offline,
         3, 0x20000017, 1},
        {"zoom plus, offline", [&] { return m_ctrl->PTZControlZoomAdd(offline, 4); }, true, offline,
         12, 0x20000017, 0},
        {"stop, offline", [&] { return m_ctrl->PTZControlStop(offline); }, true, offline, 100,
         0x20000017, 0},
        {"preset go, missing", [&] { m_ctrl->PTZControlPresetGo(missing, 1, 1); return false; },
         false, missing, 101, 0x2000000B, 1},
        {"light on, missing", [&] { return m_ctrl->PTZControlLightOn(missing); }, false, missing,
         112, 0x2000000B, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Cleared before the call, because an unknown channel may be announced while the call is
        // still running.
        failures.Clear();
        EXPECT_EQ(k.made, k.call());
        ASSERT_TRUE(failures.WaitCount(CAppPTZCtrl::EVENT_COMMAND_FAILED, 1));
        const Event failed = failures.Events().front();
        EXPECT_EQ(k.node, failed.ullParam1);
        EXPECT_EQ(k.error, failed.ullParam2);
        EXPECT_EQ(k.code, failed.ullParam3);
        // The record goes before the announcement.
        const std::vector<CLogRecorder::Record> logged = m_log.Take();
        ASSERT_EQ(k.records, logged.size());
        for (const CLogRecorder::Record& r : logged)
            EXPECT_FALSE(r.ok);
    }
    // The watcher is a local object and must be removed before it goes out of scope.
    m_ctrl->DeleteObserver(&failures);
    // A list request for an unknown channel gets no task number, so no announcement can be waited
    // for.
    EXPECT_EQ(0u, m_ctrl->GetPTZPreset(missing));
    // Nothing may have strayed to the connected recorder in place of the addressed one.
    EXPECT_TRUE(m_sim->GetRequests(0xB01).empty());
    EXPECT_TRUE(m_sim->GetRequests(0xB02).empty());
}

// A move the device answers only when the test says so; the device goes on reading meanwhile.
class CDeferredMoveAnswer
{
public:
    // The handler refers to this object, which therefore has to outlive it. The tests declare the
    // object before the CSimScopedHandler, so it is destroyed after the handler's scope ends.
    devsim::CSimDevice::Handler Handler()
    {
        return [this](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
            std::lock_guard<std::mutex> guard(m_mutex);
            // The simulator counts a request before its handler runs, so the answer may
            // have been asked for already.
            if (answered) {
                session.Reply(packet, devsim::PACKET_SUCCESS, nullptr, 0);
                return;
            }
            // The packet is copied for the later reply, but the session is only pointed to, so it
            // must still exist when Answer is called. A second unanswered move would replace the
            // first.
            m_pSession = &session;
            m_packet = packet;
        };
    }
    // Works in either order with the handler: if the move has been received, the reply goes out
    // here; if not, the flag makes the handler reply itself. The mutex keeps the two from both
    // replying or both leaving it to the other.
    void Answer()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Set before the reply, so that a stop sent because of that reply already finds the flag
        // true.
        answered = true;
        if (m_pSession)
            m_pSession->Reply(m_packet, devsim::PACKET_SUCCESS, nullptr, 0);
    }
    // Atomic because the stop handler of a test reads it without the mutex.
    std::atomic<bool> answered{false};

private:
    std::mutex m_mutex;
    devsim::CSimSession* m_pSession = nullptr;
    devsim::CSimPacket m_packet;
};

// Fixed: every command went out on the caller's thread (the window's) and its answer was never
// looked at: a refusal was logged as a success, and two requests of a channel could overtake
// each other on the SDK's workers once made asynchronous.
TEST_F(PTZCtrlTest, AChannelsCommandsGoOutOneAfterAnotherEachOnceTheOneBeforeIsAnswered)
{
    const unsigned int ch = m_recorder.Channel(0);
    CDeferredMoveAnswer move;
    devsim::CSimScopedHandler moves(*m_sim, 0xB01, move.Handler());
    // Counts stops that arrive while the move is unanswered. The handler runs outside the test's
    // thread, hence the atomic; the count is checked there and reported here.
    std::atomic<int> early{0};
    devsim::CSimScopedHandler stops(
        *m_sim, 0xB02, [&](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
            if (!move.answered)
                ++early;
            session.Reply(packet, devsim::PACKET_SUCCESS, nullptr, 0);
        });
    CEventLog failures;
    m_ctrl->AddObserver(&failures);

    m_ctrl->PTZControlLeft(ch, 5);
    // Makes sure the move is really under way at the device, so the stop that follows has
    // something to wait behind.
    ASSERT_TRUE(m_sim->WaitForRequests(0xB01, 1, std::chrono::seconds(60)));
    // The device has not answered the move: the stop is taken all the same, and waits.
    EXPECT_TRUE(m_ctrl->PTZControlStop(ch));
    EXPECT_TRUE(m_log.Records().empty()) << "the move is logged with its answer";
    move.Answer();
    // Only the answer releases the stop, so its arrival shows that the controller has dealt with
    // the move.
    ASSERT_TRUE(m_sim->WaitForRequests(0xB02, 1, std::chrono::seconds(30)));
    EXPECT_EQ(0, early.load()) << "the stop went out before the move was answered";
    const std::vector<devsim::CSimRequest> stop = m_sim->GetRequests(0xB02);
    EXPECT_EQ(100u, U32(stop[0].payload, 12));
    // No wait is needed: the move is logged before the channel's next command goes out, and that
    // command has just been seen.
    std::vector<CLogRecorder::Record> logged = m_log.Take();
    ASSERT_EQ(1u, logged.size());
    EXPECT_EQ("direct", logged[0].hook);
    EXPECT_TRUE(logged[0].ok);

    // A refusal is a failure, logged and announced with the device's error.
    // Only the cruise stop is refused: the stop above may still be on its way through the
    // simulator, which counts a request before it answers it.
    m_sim->SetHandler(0xB02, [](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
        // The code lies in bytes 12 to 15, so at least 16 bytes are needed before it is read.
        if (packet.payload.size() >= 16 && U32(packet.payload, 12) == 104)
            session.ReplyError(packet, 0x20000045);
        else
            session.Reply(packet, devsim::PACKET_SUCCESS, nullptr, 0);
    });
    m_ctrl->PTZControlCruiseStop(ch);
    ASSERT_TRUE(failures.WaitCount(CAppPTZCtrl::EVENT_COMMAND_FAILED, 1));
    const Event refused = failures.Events().front();
    EXPECT_EQ(ch, refused.ullParam1);
    EXPECT_EQ(0x20000045u, refused.ullParam2);
    EXPECT_EQ(104u, refused.ullParam3);
    // Taken without waiting, since the record is written before the failure is announced.
    logged = m_log.Take();
    ASSERT_EQ(1u, logged.size());
    EXPECT_EQ("cruise stop", logged[0].hook);
    EXPECT_FALSE(logged[0].ok);
    m_ctrl->DeleteObserver(&failures);
}

// One move is held at the device while the queue behind it is overfilled by seven. The queue then
// keeps its newest commands and drops the oldest, and a call is accepted even when it pushes
// another one out.
TEST_F(PTZCtrlTest, CommandsWaitingBehindAnUnansweredOneAreBounded)
{
    const unsigned int ch = m_recorder.Channel(0);
    CDeferredMoveAnswer move;
    devsim::CSimScopedHandler moves(*m_sim, 0xB01, move.Handler());
    CEventLog failures;
    m_ctrl->AddObserver(&failures);
    m_ctrl->PTZControlTop(ch, 1);
    ASSERT_TRUE(m_sim->WaitForRequests(0xB01, 1, std::chrono::seconds(60)));
    const size_t extra = 7;
    for (size_t i = 0; i < CAppPTZCtrl::MAX_QUEUED_COMMANDS + extra; ++i)
        EXPECT_TRUE(m_ctrl->PTZControlAutoScanStart(ch, static_cast<int>(1 + i % 8)));
    // The oldest waiting ones went, each announced as not sent.
    ASSERT_TRUE(failures.WaitCount(CAppPTZCtrl::EVENT_COMMAND_FAILED, extra));
    for (const Event& e : failures.Events())
        EXPECT_EQ(static_cast<unsigned long long>(CAppPTZCtrl::ERROR_NOT_SENT), e.ullParam2);
    // While the move is unanswered, neither the kept nor the dropped commands may reach the
    // device.
    EXPECT_TRUE(m_sim->GetRequests(0xB02).empty());
    move.Answer();
    ASSERT_TRUE(m_sim->WaitForRequests(0xB02, CAppPTZCtrl::MAX_QUEUED_COMMANDS,
                                       std::chrono::seconds(30)));
    const std::vector<devsim::CSimRequest> sent = m_sim->GetRequests(0xB02);
    // Exactly the queue's capacity arrives; the dropped commands are not sent later. The size is
    // asserted before sent[0] is read.
    ASSERT_EQ(CAppPTZCtrl::MAX_QUEUED_COMMANDS, sent.size());
    // The newest ones, in order: the first kept is the one after the dropped ones.
    EXPECT_EQ(1 + extra % 8, U32(sent[0].payload, 4));
    m_ctrl->DeleteObserver(&failures);
}

// Follows a list reply from its raw records to the document and on to its removal. Whole records
// are turned into entries, remaining bytes are reported in the event's second parameter, and a
// reply without records is still a list event but has no document.
TEST_F(PTZCtrlTest, ListRepliesBecomeDocumentsThatLiveOnlyDuringTheirAnnouncement)
{
    const std::string fullName(36, 'x'); // fills its field without a terminator
    // Three records back to back make 3 * 44 = 132 bytes.
    std::vector<unsigned char> three;
    for (const auto& r : {ListRecord(3002, 1, "Gate & <Door>"), ListRecord(4000000000u, 2, "大门 Ost"),
                          ListRecord(3002, 7, fullName)})
        three.insert(three.end(), r.begin(), r.end());
    std::vector<unsigned char> fifty = ListRecord(3002, 9, "dock");
    // 50 bytes hold one record of 44 and six more, so one entry is expected together with the
    // unreadable mark.
    fifty.resize(50, 0xEE); // six bytes that make no whole record

    struct Case {
        const char* name;
        bool presets;
        std::vector<unsigned char> payload;
        unsigned int event;
        bool document;
        ListContent expected;
        unsigned int unreadable; // the event's second parameter
    };
    // The node 4000000000 is above the signed 32-bit range and must be written as an unsigned
    // number. The first name holds markup characters that have to survive escaping and parsing.
    const Case cases[] = {
        {"three presets in 132 bytes", true, three, 1281, true,
         {"preset_info", "3",
          {{"1", "Gate & <Door>", "3002"}, {"2", "大门 Ost", "4000000000"}, {"7", fullName, "3002"}}}, 0},
        {"one cruise in 50 bytes", false, fifty, 1283, true, {"cruise_info", "1", {{"9", "dock", "3002"}}},
         CAppPTZCtrl::LIST_REPLY_UNREADABLE},
        {"an empty preset list", true, {}, 1281, false, {}, 0},
        {"an empty cruise list", false, {}, 1283, false, {}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const unsigned int task = RequestList(k.presets, k.payload);
        ASSERT_NE(0u, task);
        CListWatcher::Result result;
        // Waits by task number, because m_lists keeps the results of the earlier cases as well.
        ASSERT_TRUE(m_lists.WaitFor(task, result));
        EXPECT_EQ(k.event, result.event.dwEvent);
        EXPECT_EQ(nullptr, result.event.pOwner);
        EXPECT_EQ(k.unreadable, result.event.ullParam2);
        EXPECT_EQ(k.document, result.hadDocument);
        if (k.document) {
            const ListContent got = ReadList(result.document);
            EXPECT_EQ(k.expected.type, got.type);
            EXPECT_EQ(k.expected.count, got.count);
            // Fatal, because the loop below indexes both lists by the same position.
            ASSERT_EQ(k.expected.entries.size(), got.entries.size());
            for (size_t i = 0; i < got.entries.size(); ++i) {
                EXPECT_EQ(k.expected.entries[i].index, got.entries[i].index);
                EXPECT_EQ(k.expected.entries[i].name, got.entries[i].name);
                EXPECT_EQ(k.expected.entries[i].node, got.entries[i].node);
            }
        }
        // Gone once the announcement is over (it ends just after the observers' calls).
        EXPECT_TRUE(WaitFor([&] {
            // Polled with a fresh probe each time, so a document still found in an early round
            // cannot end up in the check that follows.
            CMarkupSTL probe;
            return !m_ctrl->GetPTZPresetInfo(task, probe);
        }));
        // Both getters must refuse the finished task and leave the caller's document as it was,
        // here empty.
        CMarkupSTL after;
        EXPECT_FALSE(m_ctrl->GetPTZPresetInfo(task, after));
        EXPECT_FALSE(m_ctrl->GetPTZCruiseInfo(task, after));
        EXPECT_TRUE(after.m_strDocText.empty());
    }
    // The request names the channel and its index on the device.
    const std::vector<devsim::CSimRequest> asked = m_sim->GetRequests(devsim::CMD_PTZ_PRESETS);
    ASSERT_FALSE(asked.empty());
    // Two 32-bit values: the channel's id, then its index on the device, which is 1 for
    // Channel(1).
    ASSERT_EQ(8u, asked[0].payload.size());
    EXPECT_EQ(m_recorder.Channel(1), U32(asked[0].payload, 0));
    EXPECT_EQ(1u, U32(asked[0].payload, 4));
}

// A refusal by the device and an unreachable device end alike: the request gets a task number and
// then a failure event of its kind, 1282 for presets and 1284 for cruises, without a document.
TEST_F(PTZCtrlTest, RefusedAndOfflineListRequestsAreAnnouncedAsFailures)
{
    m_sim->SetHandler(devsim::CMD_PTZ_CRUISES,
                      [](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
                          session.ReplyError(packet, 0x20000002);
                      });
    struct Case {
        const char* name;
        unsigned int task;
        unsigned int event;
    };
    // The requests are made while the table is being filled, so all three may be under way
    // together and end in any order; the handler therefore has to be set before. The loop picks
    // out each result by its task.
    const Case cases[] = {
        {"cruises refused", m_ctrl->GetPTZCruise(m_recorder.Channel(0)), 1284},
        {"presets of an offline device", m_ctrl->GetPTZPreset(4001), 1282},
        {"cruises of an offline device", m_ctrl->GetPTZCruise(4001), 1284},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_NE(0u, k.task);
        CListWatcher::Result result;
        ASSERT_TRUE(m_lists.WaitFor(k.task, result));
        EXPECT_EQ(k.event, result.event.dwEvent);
        EXPECT_FALSE(result.hadDocument);
    }
}

// Calls the static document builder directly, so it needs neither a simulator nor the fixture.
TEST(PTZListDocumentTest, NamesAreMadeValidTextBeforeTheyEnterTheDocument)
{
    struct Case {
        const char* name;
        std::string field; // the bytes of the 36-byte name field
        std::string text;  // what NAME reads back
    };
    // Strings with a length argument carry bytes that a plain literal would lose, such as those
    // after a zero. The literal in the control character case is split so that the b is not read
    // as part of the hex escape. In the last case 35 + 3 = 38 bytes are cut to 36, which leaves
    // one lone lead byte and so one replacement character.
    const Case cases[] = {
        {"markup characters", "a&b<c>d\"e'f", "a&b<c>d\"e'f"},
        {"non-ASCII", "Tür 東", "Tür 東"},
        // Each byte that is no UTF-8 becomes one replacement character.
        {"a broken UTF-8 sequence", std::string("ab\xE6\x9D", 4), "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a lone continuation byte", std::string("x\x80y"), "x\xEF\xBF\xBDy"},
        {"control characters", std::string("a\x01\x1B" "b\tc"), "ab\tc"},
        {"text after the terminator", std::string("cam\0junk", 8), "cam"},
        {"36 bytes without terminator", std::string(36, 'z'), std::string(36, 'z')},
        {"a character cut by the field's end", std::string(35, 'q') + "\xE6\x9D\xB1", std::string(35, 'q') + "\xEF\xBF\xBD"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<unsigned char> record = ListRecord(77, 5, "");
        // Copies by length and not as a C string, so bytes after a zero also get into the field;
        // the limit of 36 keeps the copy inside the record.
        std::memcpy(record.data() + 8, k.field.data(), std::min<size_t>(k.field.size(), 36));
        const CMarkupSTL document =
            CAppPTZCtrl::BuildListDocument(record.data(), static_cast<int>(record.size()), true);
        CMarkupSTL parsed;
        ASSERT_TRUE(parsed.SetDoc(document.m_strDocText.c_str()));
        EXPECT_TRUE(parsed.IsWellFormed());
        // QString::fromUtf8 replaces invalid bytes, so the text comes back unchanged only if it
        // was valid UTF-8 throughout.
        EXPECT_TRUE(QString::fromUtf8(document.m_strDocText.c_str()).toUtf8().toStdString() ==
                    document.m_strDocText)
            << "the document is valid UTF-8";
        const ListContent got = ReadList(document);
        ASSERT_EQ(1u, got.entries.size());
        EXPECT_EQ(k.text, got.entries[0].name);
        // Index and node are checked with every name, to show that cleaning the name leaves its
        // neighbours alone.
        EXPECT_EQ("5", got.entries[0].index);
        EXPECT_EQ("77", got.entries[0].node);
    }
}

} // namespace
