// What the live view's tests share: simulated recorders put into the node tree and logged in by
// the device SDK, an event log that observers fill on any thread, and waiting for conditions.
#pragma once

#include "CDecodeFactory_Soft.h"
#include "CLiveLogHooks.h"
#include "CSimDevice.h"
#include "DatabaseRecords.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QApplication;

namespace live_test {

// The program's node type and the device types the tests use.
const unsigned int kClientNodeType = 4609;
const unsigned int kObelDVR = 0x102;
const unsigned int kObelIPC = 0x103;
const unsigned int kHikvisionDVR = 0x105;
const unsigned int kDahuaDVR = 0x106;
const unsigned int kTarnNVR = 0x109;

// A user record of the local kind for the user store.
CONFIGPACK_STRUCT::_user_info UserRecord(unsigned int id, const char* name, unsigned char level);
// Starts the user store for the program's node type, adds the users and logs in the one with
// loginId.
void LogInUsers(const std::list<CONFIGPACK_STRUCT::_user_info>& users, unsigned int loginId);

// Waits (bounded only against hanging) until the condition holds.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::seconds(30));

// One QApplication for the process, made on first use.
QApplication* Application();

// A device in the node tree; its channels get the ids nodeID + 1 + index.
struct Recorder {
    unsigned int nodeID = 0;
    unsigned int nodeType = kObelDVR;
    unsigned short port = 0; // 0: nothing listens (a port nobody serves is chosen)
    int channels = 1;
    // Stream description of every channel (ITEM elements with RES and RATE).
    std::string streams = "<ITEM RES=\"352x288\" RATE=\"25\"/><ITEM RES=\"176x144\" RATE=\"25\"/>";
    std::string userName = "admin";
    std::string password = "123456";

    unsigned int Channel(int index) const { return nodeID + 1 + static_cast<unsigned int>(index); }
};

// The node tree of the recorders, the device SDK logging them in; the media play library is
// started by the player manager. Periods: the SDK's login pass and its connection pass.
class CLiveRig
{
public:
    CLiveRig() = default;
    ~CLiveRig();
    CLiveRig(const CLiveRig&) = delete;
    CLiveRig& operator=(const CLiveRig&) = delete;

    // The node tree alone (no device SDK).
    bool LoadTree(const std::vector<Recorder>& recorders);
    // The node tree and the device SDK. False when a step failed (what started is taken down
    // by Shutdown).
    bool Start(const std::vector<Recorder>& recorders, unsigned int connectPassMs = 20);
    // Loads more nodes into the running tree.
    bool AddRecorders(const std::vector<Recorder>& recorders);
    // Takes a channel out of the node tree.
    void DeleteChannel(const Recorder& recorder, int index);
    void Shutdown();

    // A loopback port on which nothing listens, kept bound for the process's life.
    static unsigned short UnusedPort();

private:
    bool m_bGarnet = false;
    bool m_bPylonInitial = false;
    bool m_bPylonStarted = false;
};

// A plain X11 window of the test's own (mapped at x, y), for players that need a native view;
// View() is null when there is no display.
class CXWindow
{
public:
    CXWindow(int width, int height, int x = 0, int y = 0);
    ~CXWindow();
    CXWindow(const CXWindow&) = delete;
    CXWindow& operator=(const CXWindow&) = delete;

    void* View() const;

private:
    void* m_pConnection = nullptr;
    unsigned int m_window = 0;
};

// A microphone for the audio device manager: the media play library's capture, cutting 40 ms
// blocks, over a source that plays a 1 kHz tone as far as the test supplies it. While it lives
// the audio device manager captures from it.
class CTestMicrophone
{
public:
    CTestMicrophone();
    ~CTestMicrophone();
    CTestMicrophone(const CTestMicrophone&) = delete;
    CTestMicrophone& operator=(const CTestMicrophone&) = delete;

    // Makes `blocks` more 1,280-byte blocks of the tone available.
    void Supply(int blocks);
    // Sample `index` of the tone (16 kHz).
    static short Sample(size_t index);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// The test microphone's tone as it came back from A-law talk blocks (8 kHz): ffmpeg decodes them
// and every sample is compared with every second sample of the 16 kHz tone. A whole number of
// tone periods fits a microphone block, so blocks that went before do not shift the tone.
struct ToneMatch {
    size_t samples = 0;
    int worst = 0;           // the largest sample difference
    double relativeError = 0; // error energy over tone energy, square root
};
// False when ffmpeg could not decode the bytes.
bool CompareAlawWithTone(const std::vector<unsigned char>& alaw, ToneMatch& match);

// The soft decode factory, counting the device audio frames its engines play, in all and by
// talk stream.
class CCountingDecodeFactory : public CDecodeFactory_Soft
{
public:
    CDecodeEngineBase* CreateDecodeEngine(unsigned int stream, unsigned int type) override;
    int Played(unsigned int stream);
    void Count(unsigned int stream);

    std::atomic<int> played{0};

private:
    std::mutex m_mutex;
    std::map<unsigned int, int> m_byStream;
};

// The talk audio road of the program without its main window, started as the main window
// starts it: the stream tasks, the audio device manager feeding the encode processing, and
// the decode processing with the given factory. Stop ends their threads; Release frees the
// singletons, after the device SDK has stopped (it reports requests still under way to the
// stream tasks) and after the windows that observe them are gone. Shutdown does both.
class CAudioRig
{
public:
    CAudioRig() = default;
    ~CAudioRig();
    CAudioRig(const CAudioRig&) = delete;
    CAudioRig& operator=(const CAudioRig&) = delete;

    bool Start(CDecodeFactoryMethod* factory);
    void Stop();
    void Release();
    void Shutdown();

private:
    bool m_bStarted = false;
    bool m_bRunning = false;
};

// The operation-log records written through the log hooks, from any thread.
class CLogRecorder : public CLiveLogHooks
{
public:
    struct Record {
        std::string hook;
        unsigned int node;
        bool ok;
    };
    void AddLogPTZCruiseStart(unsigned int node, signed char ok) override;
    void AddLogPTZCruiseStop(unsigned int node, signed char ok) override;
    void AddLogPTZPreset(unsigned int node, signed char ok) override;
    void AddLogPTZCtrlDirect(unsigned int node, signed char ok) override;
    void AddLogTalkbackStart(unsigned int node, signed char ok) override;
    void AddLogTalkbackStop(unsigned int node, signed char ok) override;
    // One record for each device of the list.
    void AddLogBroadcastStart(const std::list<unsigned int>& nodes, signed char ok) override;
    void AddLogBroadcastStop(const std::list<unsigned int>& nodes, signed char ok) override;

    std::vector<Record> Records();
    // The records so far, emptying the list.
    std::vector<Record> Take();
    // "hook node ok" lines, for comparing whole sequences.
    std::vector<std::string> Lines();

private:
    void Add(const char* hook, unsigned int node, signed char ok);
    std::mutex m_mutex;
    std::vector<Record> m_records;
};

// A simulated recorder serving H.264 from a clip (made-up pictures without one).
std::unique_ptr<devsim::CSimDevice> StartSim(int channels, const std::string& clip = std::string(),
                                             int width = 352, int height = 288,
                                             int frameRate = 25);

// A simulated device's answer held back: the handler keeps the request unanswered until
// Release, then answers it with `then`, or refuses it (so that nothing waits for it when the
// test ends).
class CHeldReply
{
public:
    typedef std::function<void(devsim::CSimSession&, const devsim::CSimPacket&)> Handler_t;
    ~CHeldReply() { Release(); }
    // The handler shares the state, so it may outlive this object.
    Handler_t Handler(Handler_t then = Handler_t());
    void Release();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable released;
        bool bReleased = false;
    };
    std::shared_ptr<State> m_pState = std::make_shared<State>();
};

// Events of one or several observables, in arrival order, from any thread.
class CEventLog : public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>,
                  public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    typedef MV_INTERACTION_DEF::event_notify_param Event;

    void Update(Event event, CSyncObservable<Event>*) override { Add(event); }
    void Update(Event event, CObservable<Event>*) override { Add(event); }

    std::vector<Event> Events();
    // Events with this code (and, when given, this first parameter).
    std::vector<Event> Of(unsigned int code, long long param1 = -1);
    size_t Count(unsigned int code, long long param1 = -1) { return Of(code, param1).size(); }
    bool WaitCount(unsigned int code, size_t count, long long param1 = -1,
                   std::chrono::milliseconds limit = std::chrono::seconds(30));
    void Clear();

private:
    void Add(const Event& event);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Event> m_events;
};

} // namespace live_test
