// The live road as the program drives it, under a real X server: two simulated recorders, two
// live cells on each (and a fifth cell that joins a channel already playing). Each cell is a native window; its stream task comes from the stream task
// owner, its live player from the player manager, and the player draws into the cell. What
// reached the screen is read back from the windows.
//
// Waits are bounded only against hanging; progress is judged by the pictures the players
// showed (the cells of the other recorder are the clock while one recorder is away).
#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CPlayerManager.h"
#include "CQlu_RealStreamPlay.h"
#include "playback/CStreamCtrlConcreteFactory.h"
#include "CSimClip.h"
#include "CSimStreamTask.h"
#include "Courier.h"
#include "LiveTestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>

using namespace live_test;

namespace {

typedef CAppLiveAndTalkbackStreamCtrl Ctrl;
const unsigned int kNetworkFailure = 0x20000013;
// Where this colour shows, nothing was drawn yet.
const QColor kBackground(0x11, 0xE9, 0x5B);

// Pictures a player showed, with their size; on request also a digest of each picture's
// pixels by its time.
class CShownCounter : public CSyncObserver<CDecodeFrameData*>
{
public:
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>*) override
    {
        if (frame->m_dwKind != CDecodeFrameData::KIND_PICTURE)
            return;
        width = frame->m_BitmapHeader.biWidth;
        height = frame->m_BitmapHeader.biHeight;
        stream = frame->m_dwStreamID;
        if (digests) {
            const std::string pixels(reinterpret_cast<const char*>(frame->GetFrameData()),
                                     static_cast<size_t>(frame->GetFrameDataLen()));
            std::lock_guard<std::mutex> guard(lock);
            shownDigests[frame->m_ullTime] = std::hash<std::string>()(pixels);
        }
        ++pictures;
    }
    std::map<unsigned long long, size_t> Digests()
    {
        std::lock_guard<std::mutex> guard(lock);
        return shownDigests;
    }
    std::atomic<unsigned long> pictures{0};
    std::atomic<int> width{0};
    std::atomic<int> height{0};
    std::atomic<unsigned int> stream{0};
    std::atomic<bool> digests{false};
    std::mutex lock;
    std::map<unsigned long long, size_t> shownDigests;
};

// The program's factory, keeping the player it made last.
class CKeepingFactory : public CStreamCtrlConcreteFactory
{
public:
    CSinglePlay* CreateStreamPlay(int devType, unsigned int playType) override
    {
        last = CStreamCtrlConcreteFactory::CreateStreamPlay(devType, playType);
        return last;
    }
    CSinglePlay* last = nullptr;
};

struct Cell {
    size_t recorder;
    unsigned int channel;
    std::unique_ptr<QWidget> window;
    unsigned int task = 0;
    int player = -1;
    CShownCounter shown;
};

// The window's content now.
QImage Read(QWidget& window)
{
    return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

long Background(const QImage& image)
{
    long count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, y)) == kBackground ? 1 : 0;
    return count;
}

// A picture, not a flat colour: test patterns have many colours.
int Colours(const QImage& image)
{
    std::vector<bool> seen(1 << 12, false);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int key = ((qRed(p) >> 4) << 8) | ((qGreen(p) >> 4) << 4) | (qBlue(p) >> 4);
            if (!seen[key]) {
                seen[key] = true;
                ++count;
            }
        }
    }
    return count;
}

// Pixels whose colour differs by more than scaling noise.
long Changed(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    long count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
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
        // The cells are native windows on that server, whatever platform the run names.
        if (!QCoreApplication::instance())
            qputenv("QT_QPA_PLATFORM", "xcb");
        Application();
        ASSERT_EQ(QStringLiteral("xcb"), QGuiApplication::platformName());
        std::vector<Recorder> recorders;
        for (const RecorderSetup& r : kRecorders) {
            m_sims.push_back(StartSim(kChannelsPerRecorder, r.clip, r.width, r.height, 25));
            ASSERT_NE(nullptr, m_sims.back()) << "simulated recorder " << r.nodeID;
            Recorder recorder;
            recorder.nodeID = r.nodeID;
            recorder.port = m_sims.back()->GetPort();
            recorder.channels = kChannelsPerRecorder;
            recorders.push_back(recorder);
        }
        ASSERT_TRUE(m_rig.Start(recorders));
        m_players = CPlayerManager::GetInstance();
        ASSERT_TRUE(m_players->Initial(0, &m_factory));
        m_streams = Ctrl::GetInstance();
        m_streams->SetRetryPeriod(50);
        m_streams->AddObserver(&m_log);
        ASSERT_TRUE(m_streams->Start());

        for (size_t r = 0; r < recorders.size(); ++r) {
            for (int c = 0; c < kChannelsPerRecorder; ++c) {
                std::unique_ptr<Cell> cell(new Cell);
                cell->recorder = r;
                cell->channel = recorders[r].Channel(c);
                ShowWindow(*cell, static_cast<int>(m_cells.size()));
                Open(*cell);
                m_cells.push_back(std::move(cell));
            }
        }
        for (auto& cell : m_cells) {
            // The recorders may not be logged in yet: the re-request thread runs the open
            // again until they are.
            ASSERT_TRUE(m_log.WaitCount(Ctrl::EVENT_OPENED, 1, cell->task))
                << "open of channel " << cell->channel;
            ASSERT_TRUE(WaitFor([&] { return cell->shown.pictures >= 5; }))
                << "channel " << cell->channel << " shows nothing";
        }
    }

    // The cell's native window, placed by its index.
    void ShowWindow(Cell& cell, int index)
    {
        cell.window.reset(new QWidget);
        cell.window->setAttribute(Qt::WA_NativeWindow);
        QPalette palette;
        palette.setColor(QPalette::Window, kBackground);
        cell.window->setPalette(palette);
        cell.window->setAutoFillBackground(true);
        cell.window->setGeometry((index % 2) * 200, 40 + (index / 2) * 170, 176, 144);
        cell.window->show();
        ASSERT_TRUE(WaitFor([&] {
            QApplication::processEvents();
            return cell.window->windowHandle() && cell.window->windowHandle()->isExposed();
        }));
    }

    // The live view's order: stream task, player, attached to the cell's window and playing,
    // then the request goes out (with the state text the live pane gives it then).
    void Open(Cell& cell, const QString& stateText = QString())
    {
        cell.task = m_streams->CreateRealStream(cell.channel, ZORM_DEFINE::ULMO_STREAM_MAIN, this,
                                                0);
        ASSERT_NE(0u, cell.task);
        ASSERT_TRUE(m_players->CreatePlayPort(static_cast<int>(kObelDVR), 1, cell.player, -1));
        ASSERT_TRUE(m_players->SetItemData(cell.player, cell.task));
        ASSERT_TRUE(m_players->AddObserver(cell.player, &cell.shown));
        ASSERT_TRUE(m_players->Attach(cell.player, reinterpret_cast<void*>(cell.window->winId()),
                                      cell.task, 0));
        ASSERT_TRUE(m_players->Play(cell.player));
        if (!stateText.isEmpty()) {
            ASSERT_TRUE(m_players->SetStateText(cell.player, stateText));
        }
        ASSERT_TRUE(m_streams->ExecuteTask(cell.task));
    }

    // ... and its reverse.
    void Close(Cell& cell)
    {
        if (cell.player < 0)
            return;
        m_players->Stop(cell.player);
        const unsigned int task = m_players->Detach(cell.player);
        EXPECT_EQ(cell.task, task);
        m_streams->DestroyStream(task);
        m_players->DeleteObserver(cell.player, &cell.shown);
        m_players->DestoryPort(cell.player, false);
        cell.player = -1;
    }

    void TearDown() override
    {
        if (!m_streams)
            return;
        for (auto& cell : m_cells)
            Close(*cell);
        m_streams->Stop();
        // The node manager names every node somebody still holds when it quits.
        ::testing::internal::CaptureStdout();
        m_rig.Shutdown();
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::string::npos, printed.find("LocalNode")) << printed;
        m_streams->DeleteObserver(&m_log);
        CSingleton<Ctrl>::ReleaseInstance();
        m_players->Quit();
        CSingleton<CPlayerManager>::ReleaseInstance();
        for (auto& sim : m_sims) {
            // The SDK left every recorder it talked to.
            EXPECT_TRUE(
                sim->WaitUntil([](const devsim::CSimStats& s) { return s.openSessions == 0; },
                               std::chrono::seconds(60)));
            sim->Stop();
        }
        m_cells.clear();
    }

    // The window once every pixel of it was drawn (the picture reaches the server on the
    // library's own connection, so it may lag behind the player).
    QImage ReadDrawn(Cell& cell)
    {
        QImage image;
        WaitFor([&] {
            image = Read(*cell.window);
            return !image.isNull() && Background(image) == 0;
        });
        return image;
    }

    // The window once a picture is drawn in it: a cell may be cleared to black before its first
    // picture arrives.
    QImage ReadPicture(Cell& cell)
    {
        QImage image;
        WaitFor([&] {
            image = ReadDrawn(cell);
            return Colours(image) > 16;
        });
        return image;
    }

    // Waits until every cell of the list has shown `more` pictures beyond what it had.
    bool AdvanceBy(const std::vector<Cell*>& cells, unsigned long more)
    {
        std::vector<unsigned long> from;
        for (Cell* cell : cells)
            from.push_back(cell->shown.pictures);
        return WaitFor([&] {
            for (size_t i = 0; i < cells.size(); ++i)
                if (cells[i]->shown.pictures < from[i] + more)
                    return false;
            return true;
        });
    }

    std::vector<Cell*> CellsOf(size_t recorder)
    {
        std::vector<Cell*> out;
        for (auto& cell : m_cells)
            if (cell->recorder == recorder)
                out.push_back(cell.get());
        return out;
    }

    CLiveRig m_rig;
    std::vector<std::unique_ptr<devsim::CSimDevice>> m_sims;
    CKeepingFactory m_factory;
    CPlayerManager* m_players = nullptr;
    Ctrl* m_streams = nullptr;
    CEventLog m_log;
    std::vector<std::unique_ptr<Cell>> m_cells;
};

TEST_F(LiveRoadTest, EveryCellShowsItsChannelsPicturesUntilClosed)
{
    for (auto& cell : m_cells) {
        const RecorderSetup& recorder = kRecorders[cell->recorder];
        SCOPED_TRACE("channel " + std::to_string(cell->channel));
        EXPECT_EQ(recorder.width, cell->shown.width);
        EXPECT_EQ(recorder.height, cell->shown.height);
        EXPECT_EQ(cell->task, cell->shown.stream);
        EXPECT_EQ(cell->task, m_players->GetItemData(cell->player));

        const QImage first = ReadPicture(*cell);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(0, Background(first));
        EXPECT_GT(Colours(first), 16);
        // Live: the window keeps changing with the pictures.
        ASSERT_TRUE(AdvanceBy({cell.get()}, 10));
        const QImage later = ReadDrawn(*cell);
        EXPECT_GT(Changed(later, first), static_cast<long>(first.width() * first.height() / 100));
        EXPECT_EQ(0u, m_log.Count(Ctrl::EVENT_BROKEN, cell->task));
    }

    // A motion grid of one marked cell in the middle of 4 x 4 is outlined in green.
    Cell& cell = *m_cells[0];
    MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO grid;
    std::memset(&grid, 0, sizeof(grid));
    grid.dwWidth = 4;
    grid.dwHeight = 4;
    grid.dwArea[1] = 1u << 1; // row 1, column 1
    ASSERT_TRUE(m_players->SetMotionAreaInfo(cell.player, grid));
    ASSERT_TRUE(AdvanceBy({&cell}, 5));
    auto greenIn = [](const QImage& image, const QRect& area) {
        long count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                count += qRed(p) < 40 && qGreen(p) > 215 && qBlue(p) < 40 ? 1 : 0;
            }
        return count;
    };
    // One picture that shows both: a read taken while the window is still being drawn may hold
    // a frame of the picture that is not yet the outlined one.
    long marked = 0, unmarked = 0;
    EXPECT_TRUE(WaitFor([&] {
        const QImage outlined = Read(*cell.window);
        marked = greenIn(outlined, QRect(40, 32, 50, 42));
        unmarked = greenIn(outlined, QRect(100, 80, 70, 60));
        return marked > 60 && unmarked < 10;
    }));
    EXPECT_GT(marked, 60) << "no outline around the marked cell";
    EXPECT_LT(unmarked, 10) << "unmarked cells stay clear";

    // Closing a cell stops its task on the recorder.
    for (auto& c : m_cells)
        Close(*c);
    for (auto& sim : m_sims) {
        EXPECT_TRUE(sim->WaitForRequests(devsim::CMD_LIVE_STOP, kChannelsPerRecorder,
                                         std::chrono::seconds(60)));
        EXPECT_TRUE(WaitFor([&] { return sim->RunningTasks() == 0; }));
    }
    for (auto& c : m_cells)
        EXPECT_EQ(1u, m_log.Count(Ctrl::EVENT_CLOSED, c->task));
}

TEST_F(LiveRoadTest, CellsOfAKilledRecorderComeBackUnderTheSameTasksWhenItReturns)
{
    const size_t killed = 0;
    const std::vector<Cell*> gone = CellsOf(killed);
    const std::vector<Cell*> staying = CellsOf(1);
    const unsigned short port = m_sims[killed]->GetPort();
    m_sims[killed]->Stop();

    for (Cell* cell : gone) {
        SCOPED_TRACE("channel " + std::to_string(cell->channel));
        ASSERT_TRUE(m_log.WaitCount(Ctrl::EVENT_BROKEN, 1, cell->task));
        const CEventLog::Event broken = m_log.Of(Ctrl::EVENT_BROKEN, cell->task)[0];
        EXPECT_EQ(kNetworkFailure, broken.ullParam2);
        EXPECT_EQ(this, broken.pOwner);
        EXPECT_FALSE(m_streams->IsSuccessOpend(cell->task));
    }
    // Whatever was queued plays out while the other recorder's cells go on (they are the
    // clock); after that the ended cells keep their last picture.
    bool settled = false;
    std::vector<QImage> moving;
    for (int round = 0; round < 20 && !settled; ++round) {
        std::vector<unsigned long> before;
        std::vector<QImage> shown;
        for (Cell* cell : gone) {
            before.push_back(cell->shown.pictures);
            shown.push_back(ReadDrawn(*cell));
        }
        moving.clear();
        for (Cell* cell : staying)
            moving.push_back(ReadDrawn(*cell));
        ASSERT_TRUE(AdvanceBy(staying, 25));
        settled = true;
        for (size_t i = 0; i < gone.size(); ++i)
            settled = settled && gone[i]->shown.pictures == before[i] &&
                      Changed(ReadDrawn(*gone[i]), shown[i]) == 0;
    }
    EXPECT_TRUE(settled) << "the cells of the stopped recorder kept changing";
    for (size_t i = 0; i < staying.size(); ++i) {
        SCOPED_TRACE("playing channel " + std::to_string(staying[i]->channel));
        EXPECT_EQ(0u, m_log.Count(Ctrl::EVENT_BROKEN, staying[i]->task));
        EXPECT_GT(Changed(ReadDrawn(*staying[i]), moving[i]), 0);
    }

    // Back on the same port: the re-request thread opens the streams again, under the same
    // task ids and into the same players.
    ASSERT_TRUE(m_sims[killed]->Start(port));
    for (Cell* cell : gone) {
        SCOPED_TRACE("channel " + std::to_string(cell->channel));
        ASSERT_TRUE(m_log.WaitCount(Ctrl::EVENT_OPENED, 2, cell->task));
        EXPECT_TRUE(m_streams->IsSuccessOpend(cell->task));
        EXPECT_EQ(cell->task, m_players->GetItemData(cell->player));
        // The stream starts again from the clip's first picture, which may be the one the
        // window froze at: live means changing from one read to the next.
        ASSERT_TRUE(AdvanceBy({cell}, 5));
        const QImage again = ReadDrawn(*cell);
        ASSERT_TRUE(AdvanceBy({cell}, 10));
        EXPECT_GT(Changed(ReadDrawn(*cell), again), 0);
        EXPECT_EQ(1u, m_log.Count(Ctrl::EVENT_BROKEN, cell->task));
    }
}

// A cell opened on a channel that another cell plays (the area opened again into other cells):
// the recorder sends each stream once, so the new cell joins it between two key frames. It
// keeps its state text until it shows its first picture, and every picture it shows is whole:
// the same pixels as the other cell's picture of that moment.
TEST_F(LiveRoadTest, ACellJoiningAPlayingStreamShowsItsStateTextThenWholePictures)
{
    Cell& playing = *m_cells[0];
    playing.shown.digests = true;
    std::unique_ptr<Cell> joining(new Cell);
    joining->recorder = playing.recorder;
    joining->channel = playing.channel;
    joining->shown.digests = true;
    ASSERT_NO_FATAL_FAILURE(ShowWindow(*joining, static_cast<int>(m_cells.size())));
    const QString requesting = QStringLiteral("Requesting video");
    ASSERT_NO_FATAL_FAILURE(Open(*joining, requesting));
    CQlu_RealStreamPlay* player = dynamic_cast<CQlu_RealStreamPlay*>(m_factory.last);
    ASSERT_NE(nullptr, player);
    m_cells.push_back(std::move(joining));
    Cell& cell = *m_cells.back();

    // The live pane clears the text once the recorder accepted the stream.
    ASSERT_TRUE(m_log.WaitCount(Ctrl::EVENT_OPENED, 1, cell.task));
    const unsigned long shownBefore = cell.shown.pictures;
    ASSERT_TRUE(m_players->SetStateText(cell.player, QString()));
    if (shownBefore == 0 && cell.shown.pictures == 0) {
        EXPECT_EQ(requesting, player->GetStateText()) << "the text waits for a picture";
    }
    EXPECT_TRUE(WaitFor([&] { return cell.shown.pictures > 0 && player->GetStateText().isEmpty(); }))
        << "the text goes with the first picture";

    ASSERT_TRUE(AdvanceBy({&cell, &playing}, 50));
    const std::map<unsigned long long, size_t> reference = playing.shown.Digests();
    int compared = 0;
    for (const auto& picture : cell.shown.Digests()) {
        auto same = reference.find(picture.first);
        if (same == reference.end())
            continue; // the other cell skipped that one
        ++compared;
        EXPECT_EQ(same->second, picture.second) << "picture at " << picture.first;
    }
    EXPECT_GE(compared, 25);
    EXPECT_EQ(static_cast<size_t>(kChannelsPerRecorder), m_sims[playing.recorder]->RunningTasks())
        << "one stream per channel and type, however many cells show it";
}

// A cell whose stream ended with pictures still queued below the start buffer (the stream ran
// dry just before), and whose stream, requested again, comes a minute later by the recorder's
// clock: the player shows the new stream's pictures as they come, and none of the old one.
TEST_F(LiveRoadTest, AStreamRequestedAgainAfterItsEndIsNotHeldBackByTheEndedOne)
{
    const RecorderSetup& setup = kRecorders[0];
    const std::shared_ptr<const devsim::CSimClip> clip =
        devsim::CSimClip::Load(setup.clip, false, setup.width, setup.height);
    ASSERT_NE(nullptr, clip);
    ASSERT_TRUE(clip->Units()[0].key);
    // Frames go to the player by hand, under a stream id that no task has.
    std::unique_ptr<Cell> made(new Cell);
    made->recorder = 0;
    made->channel = 1;
    made->task = 0x7FFFFF00;
    made->shown.digests = true;
    ASSERT_NO_FATAL_FAILURE(ShowWindow(*made, static_cast<int>(m_cells.size())));
    ASSERT_TRUE(m_players->CreatePlayPort(static_cast<int>(kObelDVR), 1, made->player, -1));
    ASSERT_TRUE(m_players->AddObserver(made->player, &made->shown));
    ASSERT_TRUE(m_players->Attach(made->player, reinterpret_cast<void*>(made->window->winId()),
                                  made->task, 0));
    ASSERT_TRUE(m_players->Play(made->player));
    CQlu_RealStreamPlay* player = dynamic_cast<CQlu_RealStreamPlay*>(m_factory.last);
    ASSERT_NE(nullptr, player);
    m_cells.push_back(std::move(made));
    Cell& cell = *m_cells.back();

    devsim::CSimStreamSpec spec;
    const uint64_t oldTime = 133000000000000000ULL;
    const uint64_t newTime = oldTime + 600000000ULL; // a minute later, in 100-ns units
    auto send = [&](size_t units, uint64_t time) {
        for (size_t i = 0; i < units; ++i) {
            const devsim::CSimClip::AccessUnit& unit = clip->Units()[i % clip->Units().size()];
            const std::vector<unsigned char> block = devsim::CSimStreamTask::VideoBlock(
                spec, cell.channel, unit.bytes, unit.key, static_cast<uint32_t>(i),
                time + i * 400000, clip.get());
            player->StreamCapture(cell.task, reinterpret_cast<const char*>(block.data()),
                                  block.size(), 0);
        }
    };
    send(2, oldTime);
    player->StreamCapture(cell.task, nullptr, 0, kNetworkFailure);
    const size_t units = 25;
    send(units, newTime);

    // Bounded against hanging only: the pictures are due within a second of the last one sent.
    EXPECT_TRUE(WaitFor([&] { return cell.shown.pictures >= units; }))
        << cell.shown.pictures << " pictures shown";
    const std::map<unsigned long long, size_t> shown = cell.shown.Digests();
    ASSERT_FALSE(shown.empty());
    EXPECT_GE(shown.begin()->first, newTime) << "a picture of the ended stream was shown";
    EXPECT_EQ(units, shown.size());
}

} // namespace
