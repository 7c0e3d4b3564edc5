// A live grid pane that goes while a player delivers pictures to it: a player whose decode thread
// hands out pictures without a pause plays in a cell of the view; a pane of that view takes a
// snapshot of many pictures and is destroyed, 1,000 times: every second time while the snapshot
// is taking pictures, the others right after it began (a frame under way). Nothing may hang, no picture may be
// left unfreed (the queued copies of a pane that is gone) and nothing may touch the pane once
// its destructor runs (ASan, TSan).
#include "LiveViewTestSupport.h"

#include "CDecodeFrameData.h"
#include "CLivePreviewOPCtrl.h"
#include "CPlayerManager.h"
#include "CSimDevice.h"
#include "CSinglePlay.h"
#include "CStreamCtrlAbstractFactroy.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

using namespace live_test;

namespace {

// A player without a media port: once attached, its own thread hands a small YV12 picture of its
// stream to the observers as fast as they take it.
class CBusyPlayer : public CSinglePlay
{
public:
    ~CBusyPlayer() override { StopThread(); }

    bool Attach(unsigned int streamId, void*, signed char) override
    {
        if (streamId == 0 || m_thread.joinable())
            return false;
        m_dwVideoStreamID = streamId;
        m_bRunning = true;
        m_thread = std::thread([this] { Deliver(); });
        return true;
    }
    unsigned int Detach() override
    {
        StopThread();
        return m_dwVideoStreamID.exchange(0);
    }
    void Quit() override { StopThread(); }
    bool PlaybackControl(int, unsigned int, unsigned int, unsigned int*) override { return true; }
    bool GetPictureSize(int*, int*) override { return false; }
    bool SetDisplayRegion(tagRECT*) override { return false; }
    bool ResetDisplayRegion() override { return false; }

    static std::atomic<unsigned long long> s_delivered;

private:
    void Deliver()
    {
        std::vector<unsigned char> pixels(16 * 16 * 3 / 2, 0x80);
        unsigned long long time = 133000000000000000ULL;
        while (m_bRunning) {
            CDecodeFrameData picture(pixels.data(), static_cast<int>(pixels.size()), 0);
            picture.m_dwKind = CDecodeFrameData::KIND_PICTURE;
            picture.m_dwStreamID = m_dwVideoStreamID;
            picture.m_ullTime = time += 400000;
            picture.m_BitmapHeader.biWidth = 16;
            picture.m_BitmapHeader.biHeight = 16;
            picture.m_BitmapHeader.biCompression = 0x32315659; // YV12
            NotifyObserver(&picture);
            ++s_delivered;
        }
    }
    void StopThread()
    {
        m_bRunning = false;
        if (m_thread.joinable())
            m_thread.join();
    }

    std::atomic<bool> m_bRunning{false};
    std::thread m_thread;
};

std::atomic<unsigned long long> CBusyPlayer::s_delivered{0};

class CBusyPlayerFactory : public CStreamCtrlAbstractFactroy
{
public:
    CSinglePlay* CreateStreamPlay(int, unsigned int playType) override
    {
        return playType == PLAY_TYPE_LIVE ? new CBusyPlayer : nullptr;
    }
    CSingleBackup* CreateBackupStream(unsigned int) override { return nullptr; }
};

// Ends the process with a message when the test stops making progress (a deadlock), rather
// than leaving it to the test runner's time limit.
class CHangWatch
{
public:
    explicit CHangWatch(std::chrono::seconds limit)
        : m_limit(limit), m_thread([this] { Watch(); })
    {}
    ~CHangWatch()
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_bDone = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    void Progress(int step)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_step = step;
        m_changed.notify_all();
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        while (!m_bDone) {
            const int seen = m_step;
            if (!m_changed.wait_for(guard, m_limit, [&] { return m_bDone || m_step != seen; })) {
                std::fprintf(stderr, "no progress for %lld s after step %d: deadlock\n",
                             static_cast<long long>(m_limit.count()), seen);
                std::abort();
            }
        }
    }

    std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_step = 0;
    bool m_bDone = false;
    std::thread m_thread;
};

class LivePaneLifetimeTest : public CLiveViewFixture
{
protected:
    void SetUp() override
    {
        CLiveViewFixture::SetUp();
        if (IsSkipped())
            return;
        m_sim = StartSim(1);
        ASSERT_NE(nullptr, m_sim);
        Recorder r;
        r.nodeID = 1000;
        r.port = m_sim->GetPort();
        ASSERT_TRUE(StartRecorders({r}));
        ASSERT_TRUE(CPlayerManager::GetInstance()->Initial(0, &m_busyFactory));
        ASSERT_TRUE(OpenView());
        ASSERT_TRUE(m_snaps.isValid());
        // More pictures than any run takes: the panes stay registered with the player.
        SetSnapshotSettings(100000000, m_snaps.path());
        ASSERT_TRUE(Ctrl()->OpenCHStream(1001, ZORM_DEFINE::ULMO_STREAM_MAIN, 0));
        ASSERT_TRUE(m_streamEvents.WaitCount(772, 1));
        Ctrl()->GetVideoDisplayWndManager()->SetCurSel(0);
    }
    void TearDown() override
    {
        CLiveViewFixture::TearDown();
        if (m_sim)
            m_sim->Stop();
    }

    std::unique_ptr<devsim::CSimDevice> m_sim;
    CBusyPlayerFactory m_busyFactory;
    QTemporaryDir m_snaps;
};

} // namespace

TEST_F(LivePaneLifetimeTest, PaneDestroyedDuringSnapshotsAndFramesNeitherHangsNorLeaks)
{
    const int kRuns = 500; // of each kind
    CHangWatch watch(std::chrono::seconds(120));
    const unsigned long long deliveredBefore = CBusyPlayer::s_delivered;
    int taken = 0;
    for (int run = 0; run < 2 * kRuns; ++run) {
        watch.Progress(run);
        auto* pane = new Vyre_LiveVideoDisplayAndFuncUI(nullptr, kViewID);
        pane->slot_Snap();
        Vyre_LiveVideoDisplayAndFuncUI::SnapInfo info;
        ASSERT_TRUE(pane->GetSnapInfo(0, info)) << "run " << run;
        ASSERT_NE(0u, info.dwStreamID);
        if (run % 2 == 0) {
            // During the snapshot: pictures are being copied and queued to the pane.
            while (pane->GetSnapInfo(0, info) && info.nLeft == 100000000)
                std::this_thread::yield();
            ++taken;
        }
        // Odd runs: at once, a picture of the player under way or not.
        delete pane;
    }
    // The copies queued to panes that are gone are dropped with their calls.
    Pump(50);
    EXPECT_EQ(kRuns, taken);
    EXPECT_GT(CBusyPlayer::s_delivered - deliveredBefore, static_cast<unsigned long long>(kRuns));
    // Nothing reached the snapshot folder: no pane lived to write.
    EXPECT_TRUE(QDir(m_snaps.path()).entryList(QDir::Files).isEmpty());
}
