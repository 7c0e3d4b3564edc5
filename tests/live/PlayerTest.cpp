// Players and the player manager: digital zoom, the motion grid, player ids, play controls and
// their events, one sound at a time, start-together groups.
#include "CPlayerManager.h"
#include "CQlu_RealStreamPlay.h"
#include "playback/CStreamCtrlConcreteFactory.h"
#include "LiveTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace live_test;
using MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO;

namespace {

bool operator==(const tagRECT& a, const tagRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const tagRECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + "}";
}

// A player whose picture has a known size; it records the areas it is asked to show.
class CFakePlayer : public CSinglePlay
{
public:
    CFakePlayer(int width, int height) : m_iWidth(width), m_iHeight(height) {}

    bool Attach(unsigned int streamId, void* window, signed char) override
    {
        m_dwVideoStreamID = streamId;
        m_pWindow = window;
        return true;
    }
    bool GetPictureSize(int* width, int* height) override
    {
        if (m_iWidth <= 0)
            return false;
        *width = m_iWidth;
        *height = m_iHeight;
        return true;
    }
    bool SetDisplayRegion(tagRECT* region) override
    {
        m_regions.push_back(*region);
        return true;
    }
    bool ResetDisplayRegion() override
    {
        ++m_iResets;
        return true;
    }

    int m_iWidth;
    int m_iHeight;
    std::vector<tagRECT> m_regions;
    int m_iResets = 0;
};

TEST(ZoomTest, StepsMovesAndResetsTheShownArea)
{
    // A 704 x 576 picture in a 400 x 300 view: one view pixel moves 704 / (400 z) picture pixels.
    CXWindow window(400, 300);
    if (!window.View())
        GTEST_SKIP() << "moving the zoomed area needs the view's size from an X server";
    struct Step {
        const char* name;
        char op; // 'i' zoom in by a, 'm' move by (a, b), 'r' reset
        int a, b;
        bool result;
        int zoom;
        bool shows; // a new area was shown
        tagRECT area;
    };
    const Step steps[] = {
        {"not zoomed: nothing to move", 'm', 5, 5, false, 1, false, {}},
        {"2x in the middle", 'i', 2, 0, true, 2, true, {176, 144, 528, 432}},
        {"far left and up: held at the edges", 'm', -10000, -10000, true, 2, true,
         {0, 0, 352, 288}},
        // The offset was set to the edge, so a small move starts from there.
        {"back a little", 'm', 10, 10, true, 2, true, {8, 9, 360, 297}},
        {"far right and down", 'm', 10000, 10000, true, 2, true, {352, 288, 704, 576}},
        // The offset stays: deeper zooms close in around the same point.
        {"4x", 'i', 2, 0, true, 4, true, {440, 360, 616, 504}},
        {"8x", 'i', 2, 0, true, 8, true, {484, 396, 572, 468}},
        {"16x", 'i', 2, 0, true, 16, true, {506, 414, 550, 450}},
        {"beyond 16x", 'i', 2, 0, false, 16, false, {}},
        {"reset", 'r', 0, 0, true, 1, false, {}},
        {"no factor", 'i', 0, 0, false, 1, false, {}},
        {"negative factor", 'i', -2, 0, false, 1, false, {}},
        {"one step to 8x", 'i', 8, 0, true, 8, true, {308, 252, 396, 324}},
    };
    CFakePlayer player(704, 576);
    player.Attach(1, window.View(), 0);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const size_t shown = player.m_regions.size();
        const int resets = player.m_iResets;
        bool result = false;
        if (s.op == 'i')
            result = player.ZoomIn(s.a);
        else if (s.op == 'm')
            result = player.ZoomMove(s.a, s.b);
        else
            result = player.ZoomReset();
        EXPECT_EQ(s.result, result);
        EXPECT_EQ(s.zoom, player.GetZoomFactor());
        EXPECT_EQ(s.zoom != 1, player.IsZoomIn());
        ASSERT_EQ(shown + (s.shows ? 1 : 0), player.m_regions.size());
        if (s.shows) {
            EXPECT_TRUE(s.area == player.m_regions.back()) << Text(player.m_regions.back());
        }
        EXPECT_EQ(resets + (s.op == 'r' ? 1 : 0), player.m_iResets);
    }
}

TEST(ZoomTest, WithoutAPictureTheFactorGrowsAndNoAreaIsShown)
{
    CFakePlayer player(0, 0);
    EXPECT_TRUE(player.ZoomIn(2));
    EXPECT_EQ(2, player.GetZoomFactor());
    EXPECT_TRUE(player.m_regions.empty());
    // Without a view the area cannot move.
    CFakePlayer sized(704, 576);
    ASSERT_TRUE(sized.ZoomIn(2));
    EXPECT_FALSE(sized.ZoomMove(1, 1));
}

tagMOTION_DETECTION_INFO Grid(unsigned int columns, unsigned int rows)
{
    tagMOTION_DETECTION_INFO grid;
    std::memset(&grid, 0, sizeof(grid));
    grid.dwWidth = columns;
    grid.dwHeight = rows;
    return grid;
}

void Mark(tagMOTION_DETECTION_INFO& grid, unsigned int row, unsigned int column)
{
    const unsigned int words = (grid.dwWidth - 1) / 32 + 1;
    grid.dwArea[row * words + column / 32] |= 1u << (column % 32);
}

TEST(MotionGridTest, MarkedCellsAreOutlinedOnTheViewsDivision)
{
    // 22 x 18 cells over a 221 x 181 view: 10 pixels a cell, one word a row.
    tagMOTION_DETECTION_INFO grid = Grid(22, 18);
    Mark(grid, 0, 0);
    Mark(grid, 17, 21);
    Mark(grid, 5, 3);
    const std::vector<tagRECT> rects = CSinglePlay::MotionCellRects(grid, 221, 181);
    // Row by row; y counts upwards from the bottom edge.
    const tagRECT expected[] = {{1, 180, 11, 170}, {31, 130, 41, 120}, {211, 10, 221, 0}};
    ASSERT_EQ(3u, rects.size());
    for (size_t i = 0; i < rects.size(); ++i)
        EXPECT_TRUE(expected[i] == rects[i]) << i << ": " << Text(rects[i]);
    EXPECT_EQ(1u, grid.dwArea[0]) << "22 columns take one word a row";
    EXPECT_EQ(1u << 21, grid.dwArea[17]);

    // 40 columns take two words a row: column 35 of row 1 is bit 3 of word 3.
    tagMOTION_DETECTION_INFO wide = Grid(40, 2);
    Mark(wide, 1, 35);
    EXPECT_EQ(8u, wide.dwArea[3]);
    ASSERT_EQ(1u, CSinglePlay::MotionCellRects(wide, 401, 201).size());
    EXPECT_TRUE((tagRECT{351, 100, 361, 0}) == CSinglePlay::MotionCellRects(wide, 401, 201)[0]);
}

TEST(MotionGridTest, AGridWithoutCellsOrLargerThanItsRecordDrawsNothing)
{
    struct Case {
        const char* name;
        unsigned int columns, rows;
    };
    const Case cases[] = {
        {"no columns", 0, 18},
        {"no rows", 22, 0},
        {"rows beyond the record", 33, 65},       // 2 words x 65 rows = 130 words
        {"columns beyond the record", 32 * 129, 1},
        {"every column", 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagMOTION_DETECTION_INFO grid = Grid(c.columns, c.rows);
        std::memset(grid.dwArea, 0xFF, sizeof(grid.dwArea));
        EXPECT_TRUE(CSinglePlay::MotionCellRects(grid, 640, 480).empty());
    }
    // The largest grid that fits: 32 columns by 128 rows, every cell.
    tagMOTION_DETECTION_INFO full = Grid(32, 128);
    std::memset(full.dwArea, 0xFF, sizeof(full.dwArea));
    EXPECT_EQ(32u * 128u, CSinglePlay::MotionCellRects(full, 640, 480).size());
}

class PlayerManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application();
        m_manager = CPlayerManager::GetInstance();
        ASSERT_TRUE(m_manager->Initial(0, &m_factory));
        m_manager->AddObserver(&m_log);
    }
    void TearDown() override
    {
        for (int id : m_players)
            m_manager->DestoryPort(id, true);
        m_manager->DeleteObserver(&m_log);
        m_manager->Quit();
        CSingleton<CPlayerManager>::ReleaseInstance();
    }

    int Create(int groupId = -1, unsigned int devType = kObelDVR)
    {
        int id = -1;
        EXPECT_TRUE(m_manager->CreatePlayPort(static_cast<int>(devType), 1, id, groupId));
        m_players.push_back(id);
        return id;
    }
    void Destroy(int id, bool leaveGroup)
    {
        m_manager->DestoryPort(id, leaveGroup);
        m_players.erase(std::remove(m_players.begin(), m_players.end(), id), m_players.end());
    }

    CStreamCtrlConcreteFactory m_factory;
    CPlayerManager* m_manager = nullptr;
    CEventLog m_log;
    std::vector<int> m_players;
};

TEST_F(PlayerManagerTest, PlayerIdsStartAt889AndAreNeverGivenOutAgain)
{
    EXPECT_EQ(889, Create());
    EXPECT_EQ(890, Create());
    Destroy(889, false);
    EXPECT_EQ(891, Create(-1, kTarnNVR));
    EXPECT_EQ(892, Create(-1, kObelIPC));

    // Device types the factory has no player for file nothing.
    const struct {
        unsigned int devType;
        unsigned int playType;
    } refused[] = {{kHikvisionDVR, 1}, {kDahuaDVR, 1}, {0x104, 1}, {kHikvisionDVR, 2}};
    for (const auto& r : refused) {
        SCOPED_TRACE(std::to_string(r.devType) + "/" + std::to_string(r.playType));
        int id = -7;
        EXPECT_FALSE(m_manager->CreatePlayPort(static_cast<int>(r.devType), r.playType, id, -1));
        EXPECT_EQ(-7, id);
    }
    EXPECT_EQ(893, Create());

    // Unknown ids.
    EXPECT_EQ(1u, m_manager->GetPlayState(889));
    EXPECT_EQ(0u, m_manager->GetItemData(889));
    EXPECT_EQ(0u, m_manager->Detach(889));
    EXPECT_FALSE(m_manager->Play(889));
    EXPECT_FALSE(m_manager->SetItemData(889, 5));
    EXPECT_FALSE(m_manager->AddObserver(889, nullptr));
    EXPECT_TRUE(m_log.Events().empty());
}

TEST_F(PlayerManagerTest, ControlsOfALivePlayerSendTheirEvents)
{
    const int id = Create();
    ASSERT_TRUE(m_manager->SetItemData(id, 0x80000005));
    EXPECT_EQ(0x80000005u, m_manager->GetItemData(id));
    EXPECT_EQ(static_cast<unsigned int>(CSinglePlay::PLAY_STATE_CREATED),
              m_manager->GetPlayState(id));

    struct Step {
        const char* name;
        char control; // p play, a pause, f faster, s slower, t stop
        unsigned int code;
        unsigned long long p1, p2, p4;
        unsigned int stateAfter;
    };
    const unsigned long long item = 0x80000005;
    const Step steps[] = {
        {"play", 'p', 515, 518, 516, item, 518},
        // A live stream does not pause: the state stays while the event tells the toggle.
        {"pause", 'a', 515, 519, 518, item, 518},
        {"faster", 'f', 513, 1, 1, item, 518},
        {"slower", 's', 513, 1, 1, item, 518},
        {"stop", 't', 515, 517, 518, 0, 517},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        m_log.Clear();
        bool accepted = false;
        switch (s.control) {
        case 'p': accepted = m_manager->Play(id); break;
        case 'a': accepted = m_manager->Pause(id); break;
        case 'f': accepted = m_manager->Fast(id); break;
        case 's': accepted = m_manager->Slow(id); break;
        default: accepted = m_manager->Stop(id); break;
        }
        EXPECT_TRUE(accepted);
        const std::vector<CEventLog::Event> events = m_log.Events();
        ASSERT_EQ(1u, events.size());
        EXPECT_EQ(s.code, events[0].dwEvent);
        EXPECT_EQ(nullptr, events[0].pOwner);
        EXPECT_EQ(s.p1, events[0].ullParam1);
        EXPECT_EQ(s.p2, events[0].ullParam2);
        EXPECT_EQ(static_cast<unsigned long long>(id), events[0].ullParam3);
        EXPECT_EQ(s.p4, events[0].ullParam4);
        EXPECT_EQ(s.stateAfter, m_manager->GetPlayState(id));
    }
    m_log.Clear();
    EXPECT_TRUE(m_manager->OneByOneForward(id));
    EXPECT_TRUE(m_log.Events().empty());
}

TEST_F(PlayerManagerTest, OnlyOnePlayerSoundsAtATime)
{
    const int first = Create();
    const int second = Create();
    ASSERT_TRUE(m_manager->Attach(first, nullptr, 0x80000001, 0));
    ASSERT_TRUE(m_manager->Attach(second, nullptr, 0x80000002, 0));
    EXPECT_EQ(-1, m_manager->GetCurAudioPort());

    ASSERT_TRUE(m_manager->PlayAudio(first, 0x80000011));
    EXPECT_EQ(first, m_manager->GetCurAudioPort());
    EXPECT_EQ(0x80000011u, m_manager->GetAudioStreamID(first));

    ASSERT_TRUE(m_manager->PlayAudio(second, 0x80000012));
    EXPECT_EQ(second, m_manager->GetCurAudioPort());
    EXPECT_EQ(0u, m_manager->GetAudioStreamID(first)) << "the first player's sound was closed";
    EXPECT_EQ(0x80000012u, m_manager->GetAudioStreamID(second));

    // The sounding player is silenced before it stops; a destroyed one sounds no more.
    EXPECT_TRUE(m_manager->Stop(second));
    EXPECT_EQ(-1, m_manager->GetCurAudioPort());
    EXPECT_EQ(0u, m_manager->GetAudioStreamID(second));
    ASSERT_TRUE(m_manager->PlayAudio(first, 0x80000013));
    Destroy(first, false);
    EXPECT_EQ(-1, m_manager->GetCurAudioPort());

    // Sound needs a stream id.
    EXPECT_FALSE(m_manager->PlayAudio(second, 0));
    EXPECT_EQ(-1, m_manager->GetCurAudioPort());
}

TEST_F(PlayerManagerTest, AGroupControlsItsMembersAndGoesWithItsLastMember)
{
    const int group = m_manager->CreateSynPlayPort(1000);
    ASSERT_NE(-1, group);
    EXPECT_EQ(group, m_manager->CreateSynPlayPort(1000)) << "one group per key";
    const int a = Create(group);
    const int b = Create(group);
    const int alone = Create();
    EXPECT_EQ(group, m_manager->GetSynPortByPlayPort(a));
    EXPECT_EQ(group, m_manager->GetSynPortByPlayPort(b));
    EXPECT_EQ(-1, m_manager->GetSynPortByPlayPort(alone));
    for (int id : {a, b, alone})
        ASSERT_TRUE(m_manager->Play(id));

    // A group id reaches every member, each with its own event; the lowest member answers.
    m_log.Clear();
    m_manager->Pause(group);
    const std::vector<CEventLog::Event> events = m_log.Of(515);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(static_cast<unsigned long long>(a), events[0].ullParam3);
    EXPECT_EQ(static_cast<unsigned long long>(b), events[1].ullParam3);
    EXPECT_EQ(static_cast<unsigned int>(CSinglePlay::PLAY_STATE_PLAYING),
              m_manager->GetPlayState(group));
    EXPECT_EQ(1, m_manager->GetPlayRate(group));

    // Leaving without the group flag keeps the member's id in the group.
    Destroy(a, false);
    EXPECT_EQ(group, m_manager->CreateSynPlayPort(1000));
    Destroy(b, true);
    EXPECT_EQ(group, m_manager->CreateSynPlayPort(1000)) << "a's id still holds the group";

    const int group2 = m_manager->CreateSynPlayPort(2000);
    const int c = Create(group2);
    Destroy(c, true);
    EXPECT_EQ(-1, m_manager->GetSynPortByPlayPort(c));
    const int group3 = m_manager->CreateSynPlayPort(2000);
    EXPECT_NE(group2, group3) << "the emptied group went with its key";
}

TEST_F(PlayerManagerTest, GroupIdsAndPlayerIdsNeverMeet)
{
    // Bring the media play library's handles to just below the first player id.
    int handle = 0;
    ASSERT_TRUE(VESKO_CreateSyncStartPlay(handle));
    VESKO_DestroySyncStartPlay(handle);
    if (handle >= CPlayerManager::FIRST_PLAYER_ID - 1)
        GTEST_SKIP() << "the library's handles passed the player ids already (run alone)";
    while (handle < CPlayerManager::FIRST_PLAYER_ID - 2) {
        ASSERT_TRUE(VESKO_CreateSyncStartPlay(handle));
        VESKO_DestroySyncStartPlay(handle);
    }
    // The player takes handle 888 for its port; the next handle is its player id.
    const int player = Create();
    ASSERT_EQ(CPlayerManager::FIRST_PLAYER_ID, player);
    const int group = m_manager->CreateSynPlayPort(7);
    EXPECT_NE(player, group);
    EXPECT_GT(group, player);
    // The next player passes over the group's id.
    const int next = Create();
    EXPECT_NE(group, next);
    EXPECT_GT(next, group);
    // Controls on the group do not reach the player that shares no id with it.
    ASSERT_TRUE(m_manager->Play(player));
    m_log.Clear();
    m_manager->Pause(group);
    EXPECT_EQ(0u, m_log.Count(515));
}

} // namespace
