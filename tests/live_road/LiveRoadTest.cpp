// The live road as the client drives it, under a real X server: two simulated recorders, two live
// cells on each, every frame from the stream observer fed to the cell's play port, which draws into
// the cell's window. What reached the screen is read back from the windows.
//
// Waits are bounded only against hanging; progress is judged by the frames and pictures the road
// counted (the cells of the other recorder are the clock while one recorder is away).
#include "CLiveRoad.h"
#include "CRoadWindow.h"
#include "CSimDevice.h"
#include "Pylon.h"
#include "PylonTiming.h"
#include "Vesko.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const unsigned char kMainStream = 1;
const unsigned int kNetworkFailure = 0x20000013;
const uint32_t kLiveStop = 0x502;

bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The window once every pixel of it was drawn (the picture reaches the server on the library's own
// connection, so it may lag behind the draw callback).
CRoadWindow::Picture ReadDrawn(const CRoadWindow& window)
{
    CRoadWindow::Picture picture;
    WaitFor([&] {
        picture = window.Read();
        return !picture.pixels.empty() && picture.Background() == 0;
    });
    return picture;
}

// A picture, not a flat colour: test patterns have many colours.
int Colours(const CRoadWindow::Picture& picture)
{
    std::vector<bool> seen(1 << 12, false);
    int count = 0;
    for (uint32_t p : picture.pixels) {
        const uint32_t key = ((p >> 12) & 0xF00) | ((p >> 8) & 0xF0) | ((p >> 4) & 0xF);
        if (!seen[key]) {
            seen[key] = true;
            ++count;
        }
    }
    return count;
}

struct RecorderSetup {
    unsigned int nodeID;
    const char* clip;
    int width;
    int height;
};

const RecorderSetup kRecorders[] = {
    {1000, LIVE_ROAD_CLIP_DIR "/road_176x144.264", 176, 144},
    {2000, LIVE_ROAD_CLIP_DIR "/road_320x240.264", 320, 240},
};
const int kChannelsPerRecorder = 2;

class LiveRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "DISPLAY is not set: the live road draws into X11 windows "
                            "(run the suite under xvfb-run)";
        // Short login and reconnection passes, so a recorder that comes back is seen soon.
        PYLON_SetPeriods(10, 20, 0, 0);
        std::vector<CLiveRoad::Recorder> recorders;
        for (const RecorderSetup& r : kRecorders) {
            devsim::CSimDeviceConfig config;
            config.channels = kChannelsPerRecorder;
            config.frameRate = 25;
            config.clipH264 = r.clip;
            config.clipWidth = r.width;
            config.clipHeight = r.height;
            m_sims.emplace_back(new devsim::CSimDevice(config));
            ASSERT_TRUE(m_sims.back()->Start()) << "simulated recorder " << r.nodeID;
            CLiveRoad::Recorder recorder;
            recorder.nodeID = r.nodeID;
            recorder.port = m_sims.back()->GetPort();
            recorder.channels = kChannelsPerRecorder;
            recorders.push_back(recorder);
        }
        ASSERT_TRUE(m_road.Start(recorders));
        for (size_t r = 0; r < recorders.size(); ++r) {
            for (int c = 0; c < kChannelsPerRecorder; ++c) {
                const int index = static_cast<int>(m_cells.size());
                CLiveCell* cell = m_road.Open(CLiveRoad::ChannelID(recorders[r], c), kMainStream,
                                              (index % 2) * 200, (index / 2) * 170, 176, 144);
                ASSERT_NE(nullptr, cell) << "channel " << CLiveRoad::ChannelID(recorders[r], c);
                m_cells.push_back(cell);
                m_cellRecorder.push_back(r);
            }
        }
        for (CLiveCell* cell : m_cells) {
            // The recorders may not be logged in yet: the open is retried until they are.
            ASSERT_TRUE(m_road.WaitRunning(cell, std::chrono::seconds(30)))
                << "open of channel " << cell->ChannelID();
            ASSERT_TRUE(WaitFor([&] { return cell->Read().shown >= 5; }))
                << "channel " << cell->ChannelID() << " shows nothing: " << Describe(*cell);
        }
    }

    void TearDown() override
    {
        if (m_road.IsStarted()) {
            // The node manager names every node somebody still holds when it quits.
            ::testing::internal::CaptureStdout();
            m_road.Shutdown();
            const std::string printed = ::testing::internal::GetCapturedStdout();
            EXPECT_EQ(std::string::npos, printed.find("LocalNode")) << printed;
        }
        for (auto& sim : m_sims) {
            // The SDK left every recorder it talked to.
            EXPECT_TRUE(
                sim->WaitUntil([](const devsim::CSimStats& s) { return s.openSessions == 0; },
                               std::chrono::seconds(10)));
            sim->Stop();
        }
        PYLON_SetPeriods(100, 1000, 120000, 5000);
    }

    static std::string Describe(const CLiveCell& cell)
    {
        const CLiveCell::Counts c = cell.Read();
        return "received " + std::to_string(c.received) + ", fed " + std::to_string(c.fed) +
               ", refused " + std::to_string(c.refused) + ", decoded " + std::to_string(c.decoded) +
               ", pictures " + std::to_string(c.pictures) + ", shown " + std::to_string(c.shown) +
               ", ends " + std::to_string(c.ends);
    }

    // Waits until every cell of the list has shown `more` pictures beyond what it had.
    bool AdvanceBy(const std::vector<CLiveCell*>& cells, uint64_t more)
    {
        std::vector<uint64_t> from;
        for (CLiveCell* cell : cells)
            from.push_back(cell->Read().shown);
        return WaitFor([&] {
            for (size_t i = 0; i < cells.size(); ++i)
                if (cells[i]->Read().shown < from[i] + more)
                    return false;
            return true;
        });
    }

    std::vector<CLiveCell*> CellsOf(size_t recorder) const
    {
        std::vector<CLiveCell*> out;
        for (size_t i = 0; i < m_cells.size(); ++i)
            if (m_cellRecorder[i] == recorder)
                out.push_back(m_cells[i]);
        return out;
    }

    std::vector<std::unique_ptr<devsim::CSimDevice>> m_sims;
    CLiveRoad m_road;
    std::vector<CLiveCell*> m_cells;
    std::vector<size_t> m_cellRecorder;
};

TEST_F(LiveRoadTest, EveryCellShowsItsChannelsPicturesUntilClosed)
{
    for (size_t i = 0; i < m_cells.size(); ++i) {
        CLiveCell* cell = m_cells[i];
        const RecorderSetup& recorder = kRecorders[m_cellRecorder[i]];
        SCOPED_TRACE("channel " + std::to_string(cell->ChannelID()));

        int width = 0, height = 0;
        EXPECT_TRUE(VESKO_GetPictureSize(cell->Port(), width, height));
        EXPECT_EQ(recorder.width, width);
        EXPECT_EQ(recorder.height, height);

        const CRoadWindow::Picture first = ReadDrawn(*cell->Window());
        ASSERT_FALSE(first.pixels.empty());
        EXPECT_EQ(0, first.Background());
        EXPECT_GT(Colours(first), 16);
        // Live: the window keeps changing with the pictures.
        ASSERT_TRUE(AdvanceBy({cell}, 10)) << Describe(*cell);
        const CRoadWindow::Picture later = ReadDrawn(*cell->Window());
        EXPECT_GT(later.Changed(first), static_cast<long>(first.pixels.size() / 100));

        const CLiveCell::Counts c = cell->Read();
        EXPECT_EQ(0u, c.foreign);
        EXPECT_EQ(0u, c.ends);
    }

    // Closing a cell stops its task on the recorder.
    for (CLiveCell* cell : std::vector<CLiveCell*>(m_cells))
        m_road.Close(cell);
    m_cells.clear();
    for (auto& sim : m_sims) {
        EXPECT_TRUE(
            sim->WaitForRequests(kLiveStop, kChannelsPerRecorder, std::chrono::seconds(10)));
        EXPECT_TRUE(WaitFor([&] { return sim->RunningTasks() == 0; }));
    }
}

TEST_F(LiveRoadTest, CellsOfAKilledRecorderStopAndPlayAgainWhenItComesBackAndTheyAreRerun)
{
    const size_t killed = 0;
    const std::vector<CLiveCell*> gone = CellsOf(killed);
    const std::vector<CLiveCell*> staying = CellsOf(1);
    m_sims[killed]->Stop();

    for (CLiveCell* cell : gone) {
        SCOPED_TRACE("channel " + std::to_string(cell->ChannelID()));
        ASSERT_TRUE(WaitFor([&] { return cell->Read().ends == 1; })) << Describe(*cell);
        EXPECT_EQ(kNetworkFailure, cell->LastEndReason());
    }
    // Whatever was queued plays out while the other recorder's cells go on (they are the clock);
    // after that the ended cells keep their last picture and count nothing more.
    std::vector<CRoadWindow::Picture> moving;
    bool settled = false;
    for (int round = 0; round < 20 && !settled; ++round) {
        std::vector<CLiveCell::Counts> before;
        std::vector<CRoadWindow::Picture> shown;
        for (CLiveCell* cell : gone) {
            before.push_back(cell->Read());
            shown.push_back(ReadDrawn(*cell->Window()));
        }
        moving.clear();
        for (CLiveCell* cell : staying)
            moving.push_back(ReadDrawn(*cell->Window()));
        ASSERT_TRUE(AdvanceBy(staying, 25));
        settled = true;
        for (size_t i = 0; i < gone.size(); ++i) {
            const CLiveCell::Counts now = gone[i]->Read();
            settled = settled && now.received == before[i].received &&
                      now.decoded == before[i].decoded && now.shown == before[i].shown &&
                      ReadDrawn(*gone[i]->Window()).Changed(shown[i]) == 0;
        }
    }
    EXPECT_TRUE(settled) << "the cells of the stopped recorder kept changing";
    for (CLiveCell* cell : gone)
        EXPECT_EQ(0u, cell->Read().late);
    for (size_t i = 0; i < staying.size(); ++i) {
        SCOPED_TRACE("playing channel " + std::to_string(staying[i]->ChannelID()));
        EXPECT_EQ(0u, staying[i]->Read().ends);
        EXPECT_GT(ReadDrawn(*staying[i]->Window()).Changed(moving[i]), 0);
    }

    // Back on the same port: once the SDK has logged in again, a re-run opens a new task.
    ASSERT_TRUE(m_sims[killed]->Start(m_sims[killed]->GetPort()));
    for (CLiveCell* cell : gone) {
        m_road.Rerun(cell);
        ASSERT_TRUE(m_road.WaitRunning(cell, std::chrono::seconds(30)))
            << "channel " << cell->ChannelID() << " could not be run again";
    }
    for (size_t i = 0; i < gone.size(); ++i) {
        SCOPED_TRACE("channel " + std::to_string(gone[i]->ChannelID()));
        // The stream starts again from the clip's first picture, which may be the one the window
        // froze at: live means changing from one read to the next.
        ASSERT_TRUE(AdvanceBy({gone[i]}, 5)) << Describe(*gone[i]);
        const CRoadWindow::Picture again = ReadDrawn(*gone[i]->Window());
        ASSERT_TRUE(AdvanceBy({gone[i]}, 10)) << Describe(*gone[i]);
        EXPECT_GT(ReadDrawn(*gone[i]->Window()).Changed(again), 0);
        const CLiveCell::Counts c = gone[i]->Read();
        EXPECT_EQ(1u, c.ends);
        EXPECT_EQ(0u, c.late);
        EXPECT_EQ(0u, c.foreign);
    }
}

} // namespace
