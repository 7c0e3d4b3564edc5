// The shared library as the program sees it: its own threads and 8 ms clock.
#include "CPacketBuilder.h"
#include "CStreamClip.h"
#include "Vesko.h"
#include "VeskoTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Collects what the display callback reports. The callback runs while the test thread waits, so
// the mutex guards both vectors; entry i of each belongs to the same picture.
struct Shown {
    std::mutex mutex;
    std::condition_variable cond;
    std::vector<FRAME_INFO> infos;
    std::vector<tuint32> seqs;
};

void OnDisplay(int, const FRAME_TYPE& type, const FRAME_INFO& info, void* user)
{
    Shown* shown = static_cast<Shown*>(user);
    // Audio and calls without picture data are skipped, so the size of the vectors is the number
    // of pictures shown.
    if (type.bAudio || !type.pData)
        return;
    std::lock_guard<std::mutex> lock(shown->mutex);
    shown->infos.push_back(info);
    shown->seqs.push_back(type.dwSeqIndex);
    shown->cond.notify_all();
}

} // namespace

TEST(VeskoExports, PortHandlesAreNewAndLimited)
{
    ASSERT_TRUE(VESKO_Initial());
    std::vector<int> ports;
    // Handles are compared only with each other, because the counter keeps its value across Quit
    // and another test in the same process may already have used some.
    int previous = 0;
    for (int i = 0; i < 501; ++i) {
        int port = 0;
        ASSERT_TRUE(VESKO_CreatePort(port));
        ASSERT_GT(port, previous);
        previous = port;
        ports.push_back(port);
    }
    int refused = 0;
    // With 501 ports open the 502nd is refused, and the group created next still gets previous +
    // 1, so a refusal uses up no handle.
    EXPECT_FALSE(VESKO_CreatePort(refused));
    int group = 0;
    EXPECT_TRUE(VESKO_CreateSyncPlay(group)) << "groups do not count as ports";
    EXPECT_EQ(group, previous + 1);
    EXPECT_TRUE(VESKO_DestroySyncPlay(group));
    for (int port : ports)
        EXPECT_TRUE(VESKO_DestroyPort(port));
    // Once a port is destroyed, a second destroy fails and the queries on its handle answer 0.
    EXPECT_FALSE(VESKO_DestroyPort(ports.front()));
    EXPECT_EQ(VESKO_GetLastError(ports.front()), 0);
    EXPECT_EQ(VESKO_GetStreamMode(ports.front()), 0);
    EXPECT_TRUE(VESKO_Quit());
}

// A stray Quit does not spend the first Initial: the library still starts its threads and
// a live clip is played whole, paced by its own clock.
TEST(VeskoExports, LiveClipPlaysOnTheLibraryThreads)
{
    EXPECT_TRUE(VESKO_Quit());
    ASSERT_TRUE(VESKO_Initial());
    CStreamClip clip;
    ASSERT_TRUE(clip.Load(ClipPath("h264_176x144.264"), false));

    int port = 0;
    ASSERT_TRUE(VESKO_CreatePort(port));
    ASSERT_TRUE(VESKO_SetStreamOpenMode(port, VESKO_STREAM_REALTIME));
    ASSERT_TRUE(VESKO_OpenStream(port, 0));
    // The callback is handed the address of this local object, so it has to outlive the port's
    // display calls.
    Shown shown;
    ASSERT_TRUE(VESKO_SetDisplayCBFun(port, &OnDisplay, &shown));

    const tuint64 base = 133000000000000000ULL;
    const size_t n = clip.Units().size();
    for (size_t i = 0; i < n; ++i) {
        const CStreamClip::AccessUnit& unit = clip.Units()[i];
        // Each packet carries two times: a frame time counted from 0 and a record time counted
        // from base. For i = 2 they are 80 ms and base + 80 ms, and the display must report the
        // second.
        const std::vector<unsigned char> packet = CPacketBuilder::Build(
            CPacketBuilder::Video(unit.key, CPacketBuilder::FOURCC_H264, 176, 144, i * 40 * kMs,
                                  base + i * 40 * kMs, static_cast<tuint32>(i)),
            unit.bytes);
        ASSERT_TRUE(VESKO_InputData(port, packet.data(), static_cast<int>(packet.size())));
    }
    {
        std::unique_lock<std::mutex> lock(shown.mutex);
        // Completion, not timing, is what is waited for; the limit only stops a hung run.
        ASSERT_TRUE(shown.cond.wait_for(lock, std::chrono::seconds(60),
                                        [&] { return shown.infos.size() >= n; }));
    }
    // The vectors are read below without the lock, which relies on the port making no more display
    // calls once it is destroyed.
    ASSERT_TRUE(VESKO_DestroyPort(port));
    // The wait ends at n or more, so this exact count is what catches a picture shown twice.
    ASSERT_EQ(shown.infos.size(), n);
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown.seqs[i], i);
        EXPECT_EQ(shown.infos[i].ullTime, base + i * 40 * kMs);
        EXPECT_EQ(shown.infos[i].iWidth, 176);
        EXPECT_EQ(shown.infos[i].iHeight, 144);
        EXPECT_EQ(shown.infos[i].dwFormat, 0x32315659u);
    }
    EXPECT_TRUE(VESKO_Quit());
}
