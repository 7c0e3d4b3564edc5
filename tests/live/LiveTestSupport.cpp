/*
 * Gives the live view's tests everything they would otherwise need hardware for: recorders in a
 * node tree, a microphone that plays a computed tone, an audio chain, simulated devices and
 * thread-safe logs. Recorder descriptions become configuration records in one pack, which the node
 * tree takes in before the device SDK is started on top of it. Much of the state is process-wide
 * (the SDK's periods, the capture hook, the audio singletons), so the rigs note how far a start
 * came and undo it in a fixed order. The tone is a pure function of the sample index, so supplied
 * and returned audio can be compared without a stored reference. The recorders and logs guard
 * their lists with a mutex and hand out copies, so a test can read while other threads add.
 */
#include "LiveTestSupport.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CAudioCaptureManager.h"
#include "CAudioDeviceManager.h"
#include "CDecodeProc.h"
#include "CEncodeProc.h"
#include "CQluDecodeEngine.h"
#include "CSimSession.h"
#include "CCaptureSource.h"
#include "CConfigPack.h"
#include "ConfigPackItemID.h"
#include "CSingleton.h"
#include "Garnet.h"
#include "NodeConfigStruct.h"
#include "Pylon.h"
#include "Warden.h"
#include "config/CAppBasicConfig.h"
#include "PylonTiming.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <list>
#include <thread>

namespace live_test {

namespace {

// The array reference lets the compiler deduce the field's size, so a pointer cannot be passed by
// mistake. Longer text is cut to N - 1 characters and still ends in a zero: "admin" in a field of
// 4 becomes "adm".
template <size_t N>
void SetText(char (&field)[N], const std::string& text)
{
    std::snprintf(field, N, "%s", text.c_str());
}

// Both adding and deleting a channel build their record here, so a delete carries the same ids as
// the add did. For nodeID 1000 and index 0 the channel number is 0, the channel's node id 1001 and
// the name "camera 1".
CONFIGPACK_STRUCT::_ncfg_device_ch_info ChannelRecord(const Recorder& r, int index)
{
    CONFIGPACK_STRUCT::_ncfg_device_ch_info c;
    std::memset(&c, 0, sizeof(c));
    c.devID = r.nodeID;
    c.channelNum = static_cast<tuint64>(index);
    c.nodeID = r.Channel(index);
    SetText(c.name, "camera " + std::to_string(index + 1));
    c.streamCount = 2;
    c.mainStream = 1;
    c.firstSubStream = 2;
    c.recordStream = 1;
    return c;
}

} // namespace

// The condition runs on the calling thread and is tested before the clock, so it is tried at least
// once even with a limit of zero, and one that came true during the last sleep still counts. No Qt
// events are processed here: a condition that depends on queued calls has to process them itself.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

QApplication* Application()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does; hence
    // statics, not locals.
    static int argc = 1;
    static char name[] = "live_tests";
    static char* argv[] = {name, nullptr};
    // Kept for the process: widgets of several tests live under it.
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

// Samples of the tone as far as supplied.
class CToneSource : public CCaptureSource
{
public:
    bool Open() override { return true; }
    void Close() override {}
    int Available() override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return static_cast<int>(m_supplied - m_read);
    }
    // Does not check the count against the supply: the caller must ask for no more than
    // Available() reported, or m_read would pass m_supplied and their unsigned difference would
    // wrap. The index runs on from call to call, so the tone has no jump between blocks.
    bool Read(short* samples, int count) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        for (int i = 0; i < count; ++i)
            samples[i] = CTestMicrophone::Sample(m_read++);
        return true;
    }
    void Supply(size_t samples)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_supplied += samples;
    }

private:
    std::mutex m_mutex;
    size_t m_supplied = 0;
    size_t m_read = 0;
};

// The order of the members matters: the capture manager gets the source's address, so the source
// is built before it and destroyed after it.
struct CTestMicrophone::Impl {
    CToneSource source;
    CAudioCaptureManager capture{&source, 1, 1};
};

namespace {

// The hooks are plain functions with no object of their own, so they find the capture through this
// pointer. There is only one, so only one CTestMicrophone may exist at a time; while it is null,
// starting and stopping a capture return false.
CAudioCaptureManager* g_pCapture = nullptr;

bool StartTestCapture(int port, VESKO_CAPTURE_CALLBACK callback, void* user, int codec,
                      tWAVEFORMATEX& format)
{
    return g_pCapture && g_pCapture->StartAudioCapture(port, callback, user, codec, format);
}

bool StopTestCapture(int port)
{
    return g_pCapture && g_pCapture->StopAudioCapture(port);
}

} // namespace

CTestMicrophone::CTestMicrophone() : m_pImpl(new Impl)
{
    // Set before the hooks are installed, so a capture started through them finds its manager.
    g_pCapture = &m_pImpl->capture;
    CAudioDeviceManager::GetInstance()->SetCaptureFunctions(&StartTestCapture, &StopTestCapture);
}

CTestMicrophone::~CTestMicrophone()
{
    // CAudioRig::Release may have freed the device manager already; then there is nothing to
    // unhook.
    if (CAudioDeviceManager::HasInstance())
        CAudioDeviceManager::GetInstance()->SetCaptureFunctions(nullptr, nullptr);
    // The capture ends after the hooks are gone, so no new one starts through them, and before
    // m_pImpl frees the source it reads from.
    m_pImpl->capture.Quit();
    g_pCapture = nullptr;
}

void CTestMicrophone::Supply(int blocks)
{
    // 640 samples of 16 bits are the 1,280 bytes of a block, 40 ms at 16 kHz. That is exactly 40
    // periods of the tone, so Supply(3) adds 1,920 samples and ends on a period boundary.
    m_pImpl->source.Supply(static_cast<size_t>(blocks) * 640);
}

short CTestMicrophone::Sample(size_t index)
{
    const double pi = 3.14159265358979323846;
    // One period is 16 samples: index 0 gives 0, index 4 gives 8000, index 8 gives 0 and index 12
    // gives -8000.
    return static_cast<short>(std::lround(8000.0 * std::sin(2 * pi * 1000.0 * index / 16000.0)));
}

// Any failure leaves m_pConnection null, which View() and the destructor take as "no window"; the
// constructor itself reports nothing, so a test has to look at View().
CXWindow::CXWindow(int width, int height, int x, int y)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        // xcb_connect returns a connection object even when it fails, and that object has to be
        // released too.
        xcb_disconnect(c);
        return;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    m_window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, screen->root, static_cast<int16_t>(x),
                      static_cast<int16_t>(y),
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(c, m_window);
    // The window exists on the server before anyone asks about it.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // Stored last, so a connection that is set also means a window that was created.
    m_pConnection = c;
}

CXWindow::~CXWindow()
{
    if (!m_pConnection)
        return;
    xcb_connection_t* c = static_cast<xcb_connection_t*>(m_pConnection);
    xcb_destroy_window(c, m_window);
    xcb_flush(c);
    xcb_disconnect(c);
}

// The pointer carries the X11 window id as its value; it is a handle and must not be dereferenced.
void* CXWindow::View() const
{
    return m_pConnection ? reinterpret_cast<void*>(static_cast<uintptr_t>(m_window)) : nullptr;
}

CLiveRig::~CLiveRig()
{
    Shutdown();
}

unsigned short CLiveRig::UnusedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind lets the system choose a free one and getsockname reads back which
    // it was.
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // Left bound and never listening until the process ends: connects are reset, and no other
    // test process's simulator can take the port and be logged in to by this process's SDK. With
    // SO_REUSEADDR a simulator of this test that names the port can still listen on it.
    if (fd < 0)
        return 0;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        return ntohs(address.sin_port);
    close(fd);
    return 0;
}

// Each recorder gives one device record, and each of its channels one channel record and one
// stream record under the same channel id. A recorder 1000 with two channels gives one device,
// channels 1001 and 1002 and two stream descriptions.
bool CLiveRig::AddRecorders(const std::vector<Recorder>& recorders)
{
    using namespace CONFIGPACK_STRUCT;
    std::list<_ncfg_device_info> devices;
    std::list<_ncfg_device_ch_info> channels;
    std::list<_ncfg_ch_stream_info> streams;
    for (const Recorder& r : recorders) {
        _ncfg_device_info d;
        std::memset(&d, 0, sizeof(d));
        d.nodeID = r.nodeID;
        SetText(d.name, "recorder " + std::to_string(r.nodeID));
        SetText(d.connectIP, "127.0.0.1");
        d.port = r.port ? r.port : UnusedPort();
        d.channelNum = static_cast<tuint16>(r.channels);
        SetText(d.userName, r.userName);
        SetText(d.password, r.password);
        d.nodeType = static_cast<tuint16>(r.nodeType);
        devices.push_back(d);
        for (int i = 0; i < r.channels; ++i) {
            channels.push_back(ChannelRecord(r, i));
            _ncfg_ch_stream_info s;
            std::memset(&s, 0, sizeof(s));
            s.channelID = r.Channel(i);
            SetText(s.streamInfo, r.streams);
            streams.push_back(s);
        }
    }
    // Devices, channels and streams travel in one pack, so the tree gets them in a single update.
    CConfigPack pack;
    pack.SetConfigPackAttrib(CONFIG_PACK_ATTRIB_START_LOAD);
    pack.AddListItemInfo(devices, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_INFO, OPERATOR_ADD, 0);
    pack.AddListItemInfo(channels, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_CH_INFO, OPERATOR_ADD,
                         0);
    pack.AddListItemInfo(streams, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_CH_STREAM_INFO, OPERATOR_ADD,
                         0);
    GARNET_UpdateNodeInfo(&pack);
    // The result of the update is judged by looking up every channel in the tree; a recorder with
    // no channels is therefore not checked.
    for (const _ncfg_device_ch_info& c : channels) {
        COneNodeIterator it(static_cast<unsigned int>(c.nodeID));
        if (!it.GetNode())
            return false;
    }
    return true;
}

bool CLiveRig::LoadTree(const std::vector<Recorder>& recorders)
{
    GARNET_Initial(kClientNodeType);
    // Set before the recorders are added, so that Shutdown closes the tree even when adding them
    // fails.
    m_bGarnet = true;
    return AddRecorders(recorders);
}

// The tree is filled before the SDK starts. Each flag is set only after its step succeeded, so
// after a false return Shutdown undoes just the steps that were done.
bool CLiveRig::Start(const std::vector<Recorder>& recorders, unsigned int connectPassMs)
{
    if (!LoadTree(recorders))
        return false;
    // Short periods keep the tests from waiting for the SDK's passes. They apply to the whole
    // process until Shutdown sets others.
    PYLON_SetPeriods(10, connectPassMs, 0, 0);
    if (!PYLON_Initial(kClientNodeType, "", 0, 0))
        return false;
    m_bPylonInitial = true;
    if (!PYLON_Start())
        return false;
    m_bPylonStarted = true;
    return true;
}

// The pack holds the channel record alone; the channel's stream record and its device are not part
// of it.
void CLiveRig::DeleteChannel(const Recorder& recorder, int index)
{
    using namespace CONFIGPACK_STRUCT;
    std::list<_ncfg_device_ch_info> channels{ChannelRecord(recorder, index)};
    CConfigPack pack;
    pack.AddListItemInfo(channels, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_CH_INFO,
                         OPERATOR_DELETE, 0);
    GARNET_UpdateNodeInfo(&pack);
}

// Undoes Start in reverse, the SDK before the tree it was started on. The flags are cleared, so a
// second call, such as the destructor's after an explicit one, quits nothing twice.
void CLiveRig::Shutdown()
{
    if (m_bPylonStarted)
        PYLON_Stop();
    if (m_bPylonInitial)
        PYLON_Quit();
    if (m_bGarnet)
        GARNET_Quit();
    m_bPylonStarted = m_bPylonInitial = m_bGarnet = false;
    // Runs even when nothing was started, so the next test does not inherit this one's short
    // periods.
    PYLON_SetPeriods(100, 1000, 120000, 5000);
}

bool CompareAlawWithTone(const std::vector<unsigned char>& alaw, ToneMatch& match)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    const QString coded = dir.filePath(QStringLiteral("talk.alaw"));
    const QString decoded = dir.filePath(QStringLiteral("talk.s16"));
    {
        // The inner block closes the file, and so writes out its buffer, before ffmpeg opens it.
        QFile file(coded);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(reinterpret_cast<const char*>(alaw.data()), static_cast<qint64>(alaw.size()));
    }
    const std::string command = "ffmpeg -v error -y -f alaw -ar 8000 -ac 1 -i '" +
                                coded.toStdString() + "' -f s16le -acodec pcm_s16le '" +
                                decoded.toStdString() + "'";
    if (std::system(command.c_str()) != 0)
        return false;
    QFile file(decoded);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pcm = file.readAll();
    // Reset only once decoding has succeeded; after a false return the caller's match still holds
    // its former values.
    match = ToneMatch();
    match.samples = static_cast<size_t>(pcm.size()) / 2;
    double error = 0;
    double energy = 0;
    for (size_t j = 0; j < match.samples; ++j) {
        short got = 0;
        std::memcpy(&got, pcm.constData() + 2 * j, 2);
        // The decoded audio has half the tone's rate, so its sample j belongs to tone sample 2 *
        // j: decoded sample 2 is compared with tone sample 4, which is 8000.
        const int want = CTestMicrophone::Sample(2 * j);
        match.worst = std::max(match.worst, std::abs(got - want));
        error += static_cast<double>(got - want) * (got - want);
        energy += static_cast<double>(want) * want;
    }
    // If every sample came back 5 percent too small, this would be about 0.05. With no samples it
    // is 0, which looks like a perfect match, so callers must check match.samples as well.
    match.relativeError = energy > 0 ? std::sqrt(error / energy) : 0;
    return true;
}

namespace {

// Decodes as its base class does and reports each frame whose result is 0 to the factory. It holds
// a reference to the factory, which must outlive its engines.
class CCountingDecodeEngine : public CQluDecodeEngine
{
public:
    CCountingDecodeEngine(CCountingDecodeFactory& factory, unsigned int stream)
        : m_factory(factory), m_stream(stream)
    {}
    int StreamDecode(CFrameData* frame, CDecodeFrameData*& out) override
    {
        const int result = CQluDecodeEngine::StreamDecode(frame, out);
        if (result == 0)
            m_factory.Count(m_stream);
        return result;
    }

private:
    CCountingDecodeFactory& m_factory;
    unsigned int m_stream;
};

} // namespace

CDecodeEngineBase* CCountingDecodeFactory::CreateDecodeEngine(unsigned int stream,
                                                              unsigned int type)
{
    // The base factory decides whether this stream and type get an engine at all; its engine
    // serves only as that answer and is replaced by a counting one.
    CDecodeEngineBase* engine = CDecodeFactory_Soft::CreateDecodeEngine(stream, type);
    if (!engine)
        return nullptr;
    delete engine;
    return new CCountingDecodeEngine(*this, stream);
}

void CCountingDecodeFactory::Count(unsigned int stream)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_byStream[stream];
    }
    // Raised after the stream's own count, so a test that has seen the total rise also finds the
    // frame in Played().
    ++played;
}

int CCountingDecodeFactory::Played(unsigned int stream)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // A lookup with find, so asking about a stream that played nothing adds no entry for it.
    auto it = m_byStream.find(stream);
    return it == m_byStream.end() ? 0 : it->second;
}

CAudioRig::~CAudioRig()
{
    Shutdown();
}

bool CAudioRig::Start(CDecodeFactoryMethod* factory)
{
    // Set before the first step, so that Shutdown cleans up fully even when Start fails halfway.
    m_bStarted = m_bRunning = true;
    CAudioDeviceManager* audio = CAudioDeviceManager::GetInstance();
    CEncodeProc* encode = CEncodeProc::GetInstance();
    CDecodeProc* decode = CDecodeProc::GetInstance();
    if (!VESKO_Initial() || !encode->InitialEncode() || !decode->InitialDecode(factory))
        return false;
    // The encoder observes the device manager before that starts, so it misses no early block.
    audio->AddObserver(encode);
    return audio->Start() && decode->Start() &&
           CAppLiveAndTalkbackStreamCtrl::GetInstance()->Start();
}

// Stops the stream tasks first, then decoding, then the audio devices. The encoder is taken off
// the device manager only once that has stopped. A repeated call does nothing.
void CAudioRig::Stop()
{
    if (!m_bRunning)
        return;
    m_bRunning = false;
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->Stop();
    CAudioDeviceManager* audio = CAudioDeviceManager::GetInstance();
    CDecodeProc::GetInstance()->Stop();
    audio->Stop();
    audio->DeleteObserver(CEncodeProc::GetInstance());
    audio->ReleaseAudioIN();
}

// Stops the threads if Stop was not called before, lets each part release its resources while its
// singleton still exists, then frees the singletons. The media play library quits last, after its
// users are gone.
void CAudioRig::Release()
{
    if (!m_bStarted)
        return;
    Stop();
    m_bStarted = false;
    CAudioDeviceManager::GetInstance()->Quit();
    CDecodeProc::GetInstance()->ReleaseDecode();
    CEncodeProc::GetInstance()->ReleaseEncode();
    CSingleton<CAppLiveAndTalkbackStreamCtrl>::ReleaseInstance();
    CSingleton<CDecodeProc>::ReleaseInstance();
    CSingleton<CEncodeProc>::ReleaseInstance();
    CSingleton<CAudioDeviceManager>::ReleaseInstance();
    VESKO_Quit();
}

void CAudioRig::Shutdown()
{
    Release();
}

void CLogRecorder::AddLogPTZCruiseStart(unsigned int node, signed char ok)
{
    Add("cruise start", node, ok);
}

void CLogRecorder::AddLogPTZCruiseStop(unsigned int node, signed char ok)
{
    Add("cruise stop", node, ok);
}

void CLogRecorder::AddLogPTZPreset(unsigned int node, signed char ok)
{
    Add("preset", node, ok);
}

void CLogRecorder::AddLogPTZCtrlDirect(unsigned int node, signed char ok)
{
    Add("direct", node, ok);
}

void CLogRecorder::AddLogTalkbackStart(unsigned int node, signed char ok)
{
    Add("talk start", node, ok);
}

void CLogRecorder::AddLogTalkbackStop(unsigned int node, signed char ok)
{
    Add("talk stop", node, ok);
}

// An empty list leaves no record at all, so such a call cannot be seen in the log.
void CLogRecorder::AddLogBroadcastStart(const std::list<unsigned int>& nodes, signed char ok)
{
    for (unsigned int node : nodes)
        Add("broadcast start", node, ok);
}

void CLogRecorder::AddLogBroadcastStop(const std::list<unsigned int>& nodes, signed char ok)
{
    for (unsigned int node : nodes)
        Add("broadcast stop", node, ok);
}

// Any ok value other than 0 is recorded as true, negative ones included.
void CLogRecorder::Add(const char* hook, unsigned int node, signed char ok)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_records.push_back(Record{hook, node, ok != 0});
}

std::vector<CLogRecorder::Record> CLogRecorder::Records()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_records;
}

std::vector<CLogRecorder::Record> CLogRecorder::Take()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    std::vector<Record> out;
    // Reading and emptying happen under one lock, so a record added meanwhile is either in this
    // result or in the next one, never lost between Records() and a separate clear.
    out.swap(m_records);
    return out;
}

// Works on the copy from Records(), so the lock is not held while the text is built. A successful
// talk start on node 1001 reads "talk start 1001 1".
std::vector<std::string> CLogRecorder::Lines()
{
    std::vector<std::string> lines;
    for (const Record& r : Records())
        lines.push_back(r.hook + " " + std::to_string(r.node) + " " + std::to_string(r.ok ? 1 : 0));
    return lines;
}

// Returns a device that is already running, or null when it could not start, so callers must test
// the result before asking for its port.
std::unique_ptr<devsim::CSimDevice> StartSim(int channels, const std::string& clip, int width,
                                             int height, int frameRate)
{
    devsim::CSimDeviceConfig config;
    config.channels = channels;
    config.frameRate = frameRate;
    config.clipH264 = clip;
    config.clipWidth = width;
    config.clipHeight = height;
    // Every stream type plays the H.264 clip.
    config.hevcStreamTypes.clear();
    std::unique_ptr<devsim::CSimDevice> sim(new devsim::CSimDevice(config));
    if (!sim->Start())
        return nullptr;
    return sim;
}

std::vector<CEventLog::Event> CEventLog::Events()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_events;
}

// A negative param1 matches every event with the code, while 0 is a real value to match: Of(772)
// returns all events 772, Of(772, 1001) only those whose first parameter is 1001.
std::vector<CEventLog::Event> CEventLog::Of(unsigned int code, long long param1)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    std::vector<Event> out;
    for (const Event& e : m_events)
        if (e.dwEvent == code && (param1 < 0 || e.ullParam1 == static_cast<tuint64>(param1)))
            out.push_back(e);
    return out;
}

// Counts the whole log since the last Clear, not just what arrives during the wait: if one match
// is already there, a count of 1 returns at once. To wait for a further event, ask for one more or
// call Clear before the action that causes it. More matches than asked for also count as success.
bool CEventLog::WaitCount(unsigned int code, size_t count, long long param1,
                          std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> guard(m_mutex);
    return m_changed.wait_for(guard, limit, [&] {
        size_t n = 0;
        for (const Event& e : m_events)
            if (e.dwEvent == code && (param1 < 0 || e.ullParam1 == static_cast<tuint64>(param1)))
                ++n;
        return n >= count;
    });
}

void CEventLog::Clear()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_events.clear();
}

void CEventLog::Add(const Event& event)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_events.push_back(event);
    }
    // Notifies after the lock is given up, so a woken waiter does not run straight into a held
    // mutex.
    m_changed.notify_all();
}

CHeldReply::Handler_t CHeldReply::Handler(Handler_t then)
{
    // The handler captures this shared pointer and not the object, which is what lets it run after
    // the object is gone.
    std::shared_ptr<State> state = m_pState;
    return [state, then](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
        {
            std::unique_lock<std::mutex> guard(state->mutex);
            // Blocks the thread that calls the handler. The flag is tested first, so a request
            // that arrives after Release is answered without waiting.
            state->released.wait(guard, [&] { return state->bReleased; });
        }
        // Runs with the lock given up, so a slow answer holds up neither Release nor other held
        // requests.
        if (then)
            then(session, packet);
        else
            session.ReplyError(packet, 0x20000002);
    };
}

// Lets through every request held now and all later ones; nothing sets the flag back, so holding
// again takes a new object. Repeated calls, such as the destructor's, change nothing.
void CHeldReply::Release()
{
    {
        std::lock_guard<std::mutex> guard(m_pState->mutex);
        m_pState->bReleased = true;
    }
    m_pState->released.notify_all();
}

CONFIGPACK_STRUCT::_user_info UserRecord(unsigned int id, const char* name, unsigned char level)
{
    CONFIGPACK_STRUCT::_user_info user;
    std::memset(&user, 0, sizeof(user));
    user.userID = id;
    // Copies at most one character less than the field holds; the zeroed record supplies the end
    // of the text, so a name that is too long is cut.
    std::strncpy(user.name, name, sizeof(user.name) - 1);
    user.userLevel = level;
    user.type = 1;
    return user;
}

// The store is started before the users are added, and the login id is set last, when they have
// been handed over. Whether loginId is in the list is not checked here.
void LogInUsers(const std::list<CONFIGPACK_STRUCT::_user_info>& users, unsigned int loginId)
{
    WARDEN_Initial(kClientNodeType);
    CConfigPack pack;
    pack.AddListItemInfo(users, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO,
                         CONFIGPACK_STRUCT::OPERATOR_ADD, 0);
    WARDEN_UpdateNodeInfo(&pack);
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(loginId);
}

} // namespace live_test
