/*
 * Brings up the SDK against one simulated recorder and collects what the observers are told, so
 * that tests can wait for results that arrive on other threads. Callbacks append copies to a list
 * under a mutex, and the waiting methods poll that list through WaitFor, taking the lock afresh on
 * each try. SetUp starts the simulator and the SDK but leaves the node tree without the device; a
 * test calls ConnectDevice when it wants the login. The stream recorder treats a capture without
 * data as the end of its stream.
 */
#include "ConnectedDevice.h"

#include "Courier.h"
#include "Pylon.h"
#include "PylonTiming.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace pylontest {

// Looks for the build's clip first, then for one made by an earlier call, and runs ffmpeg only
// when both are missing or empty.
std::string TestClip(bool hevc)
{
    // The simulator program's clips, made once by the build.
    const std::string built
        = std::string(QV_APP_DIR) + (hevc ? "/devsim_clips/clip_352x288.h265"
                                          : "/devsim_clips/clip_352x288.h264");
    struct stat made;
    if (stat(built.c_str(), &made) == 0 && made.st_size > 0)
        return built;
    const std::string path
        = std::string(QV_TEST_BINARY_DIR) + (hevc ? "/clip_352x288.h265" : "/clip_352x288.h264");
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && info.st_size > 0)
        return path;
    // Test processes run side by side: each writes its own file and renames it into place.
    const std::string tmp = path + "." + std::to_string(getpid()) + ".part";
    // Two seconds at 25 frames a second give 50 frames. The bitstream filters put start codes in
    // front of the NAL units, as Annex B needs. The && keeps a failed encode from being renamed
    // into place.
    const std::string command
        = std::string("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=352x288:rate=25 -t 2 ")
        + (hevc ? "-c:v libx265 -x265-params log-level=error -bsf:v hevc_mp4toannexb -f hevc "
                : "-c:v libx264 -bsf:v h264_mp4toannexb -f h264 ")
        + "'" + tmp + "' && mv '" + tmp + "' '" + path + "'";
    if (std::system(command.c_str()) != 0)
        return std::string();
    return path;
}

void WaitRecorder::OnWaitForResult(unsigned int taskID, unsigned int nodeID, signed char ok,
                                   CBufferData* reply, void* user)
{
    WaitResult result;
    result.taskID = taskID;
    result.nodeID = nodeID;
    result.ok = ok;
    result.user = user;
    // The reply is copied before the lock is taken, and no reference to the buffer is kept. A null
    // reply leaves the string empty.
    if (reply)
        result.reply.assign(reinterpret_cast<const char*>(reply->GetBufferData()),
                            static_cast<size_t>(reply->GetBufferDataLen()));
    std::lock_guard<std::mutex> guard(m_lock);
    m_results.push_back(result);
}

// The result stays in the list, so asking again for the same task gives the same first match. When
// the wait runs out, out is left as it was.
bool WaitRecorder::Take(unsigned int taskID, WaitResult& out)
{
    return WaitFor([&] {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const WaitResult& r : m_results) {
            if (r.taskID == taskID) {
                out = r;
                return true;
            }
        }
        return false;
    });
}

size_t WaitRecorder::Count()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_results.size();
}

void CaptureRecorder::StreamCapture(unsigned int streamID, const char* data, unsigned long length,
                                    unsigned int reason)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Null data is stored as an empty string, which WaitFrames and WaitEnd read as the end notice.
    m_captures.push_back(
        Capture{streamID, data ? std::string(data, length) : std::string(), reason});
}

// Returns a copy in order of arrival, so callers can walk it without holding the lock.
std::vector<Capture> CaptureRecorder::Of(unsigned int streamID)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<Capture> out;
    for (const Capture& c : m_captures)
        if (c.streamID == streamID)
            out.push_back(c);
    return out;
}

bool CaptureRecorder::WaitFrames(unsigned int streamID, size_t count)
{
    // Of takes m_lock itself, so the lock must not be held here: std::mutex is not recursive.
    return WaitFor([&] {
        size_t frames = 0;
        for (const Capture& c : Of(streamID))
            if (!c.data.empty())
                ++frames;
        return frames >= count;
    });
}

bool CaptureRecorder::WaitEnd(unsigned int streamID, unsigned int& reason)
{
    return WaitFor([&] {
        for (const Capture& c : Of(streamID)) {
            if (c.data.empty()) {
                reason = c.reason;
                return true;
            }
        }
        return false;
    });
}

// Reads four bytes in host order; memcpy allows any alignment. When fewer than four remain the
// result is 0: with 6 bytes, offset 2 is read but offset 3 gives 0.
tuint32 Word(const std::string& bytes, size_t offset)
{
    tuint32 word = 0;
    if (bytes.size() >= offset + 4)
        std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

void CConnectedDeviceTest::SetUp()
{
    PYLON_SetPeriods(10, 20, 120000, 5000);
    ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
    COURIER_SetCurrentAppNodeID(42);
    devsim::CSimDeviceConfig config;
    config.channels = 4;
    config.frameRate = 200;
    // Configure runs after the defaults and before the simulator exists, so a derived fixture can
    // override either of them.
    Configure(config);
    m_sim = AddSimulator(config);
    m_spec.id = kDevice;
    // The port is known only once the simulator has been added.
    m_spec.port = m_sim->GetPort();
    m_spec.channelCount = 4;
    ASSERT_TRUE(PYLON_Start());
}

::testing::AssertionResult CConnectedDeviceTest::ConnectDevice()
{
    AddDevice(m_spec);
    if (WaitFor([] { return COURIER_GetConnectState(kDevice) != 0; }))
        return ::testing::AssertionSuccess();
    // Where the login stopped; TearDown empties the tree and releases the nodes.
    const devsim::CSimStats stats = m_sim->GetStats();
    return ::testing::AssertionFailure()
        << "device " << kDevice << " not logged in: in tree " << NodeInTree(kDevice)
        << ", attempts " << PYLON_GetNodeConnectTimes(kDevice) << ", transport node "
        << COURIER_HasNetNode(kDevice) << ", simulator connections " << stats.connections
        << ", logins " << stats.logins << " (" << stats.loginsAccepted << " accepted)";
}

} // namespace pylontest
