// The live channel video controller and the live view controller against recorders in the node
// tree (nobody serves them: the stream tasks are filed and wait for their device): filling and
// closing cells, the live right, a player the factory refuses, splits, swaps, manual records,
// hiding and showing the view, and the saved page.
#include "LiveViewTestSupport.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CLivePreviewOPCtrl.h"
#include "CPlayerManager.h"
#include "shell/CHelperBase.h"

#include "CCfgItem_TabPage.h"
#include "CConfigPack.h"
#include "CLocalConfigManager.h"
#include "CStreamLocalStorageManager.h"
#include "CSysHelper.h"
#include "LocalCfgStruct.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>

#include <gtest/gtest.h>

using namespace live_test;

namespace {

const unsigned int kRecorder = 1000; // channels 1001..1006
const unsigned int kForeign = 3000;  // a device type the player factory does not serve

class CHookLog : public CHelperBase
{
public:
    void AddLogLiveChannelStart(unsigned int node, signed char ok) override
    {
        lines.push_back("start " + std::to_string(node) + " " + std::to_string(int(ok)));
    }
    void AddLogLiveChannelClose(unsigned int node, signed char) override
    {
        lines.push_back("close " + std::to_string(node));
    }
    void AddLogLiveDwellChannelStart(const std::list<unsigned int>& l, signed char) override
    {
        lines.push_back("dwell start " + std::to_string(l.size()));
    }
    void AddLogLiveDwellChannelClose(const std::list<unsigned int>& l, signed char) override
    {
        lines.push_back("dwell close " + std::to_string(l.size()));
    }
    void AddLogLiveDwellGroupStart(const std::list<unsigned int>& l, signed char) override
    {
        lines.push_back("scheme start " + std::to_string(l.size()));
    }
    void AddLogLiveDwellGroupClose(const std::list<unsigned int>& l, signed char) override
    {
        lines.push_back("scheme close " + std::to_string(l.size()));
    }
    std::vector<std::string> lines;
};

class LiveViewCtrlTest : public CLiveViewFixture
{
protected:
    void SetUp() override
    {
        CLiveViewFixture::SetUp();
        if (IsSkipped())
            return;
        Recorder r;
        r.nodeID = kRecorder;
        r.channels = 6;
        Recorder foreign;
        foreign.nodeID = kForeign;
        foreign.nodeType = kHikvisionDVR;
        ASSERT_TRUE(StartRecorders({r, foreign}));
        m_ctrl = MakeCtrl(&m_hooks);
        m_ctrl->AddObserver(&m_ctrlEvents);
    }
    void TearDown() override
    {
        if (m_ctrl)
            m_ctrl->DeleteObserver(&m_ctrlEvents);
        CLiveViewFixture::TearDown();
    }
    unsigned int Channel(int i) const { return kRecorder + 1 + static_cast<unsigned int>(i); }
    unsigned int ChannelIn(int cell)
    {
        CLivePreviewOPCtrl::CLivePreviewIterator it(m_ctrl, static_cast<short>(cell));
        unsigned int id = 0;
        if (it.HasNext())
            it.GetChannelID(it.GetNext(), id);
        return id;
    }
    unsigned int TaskIn(int cell)
    {
        CLivePreviewOPCtrl::CLivePreviewIterator it(m_ctrl, static_cast<short>(cell));
        unsigned int id = 0;
        if (it.HasNext() && (it.GetNext(), it.GetTaskStreamID(id)))
            return id;
        return 0;
    }
    CVideoDisplayWndManager* Grid() { return m_ctrl->GetVideoDisplayWndManager(); }
    // The channel a cell shows, 0 for none.
    unsigned int Shown(int cell)
    {
        CLiveVideoOPCtrl::_Preview_Image_info_ info;
        return m_ctrl->GetImageInfo(cell, info) && info.unImageType == CLiveVideoOPCtrl::IMAGE_TYPE_LIVE
                   ? info.dwNodeID
                   : 0u;
    }
    // Files the controller's view (9001) as a saved live view whose first cells hold these
    // channels (four cells).
    void SavePage(const std::vector<unsigned int>& channels)
    {
        _tagPage_Item_Info page;
        std::memset(&page, 0, sizeof(page));
        page.dwItemID = kOwnView;
        page.nPageType = CCfgItem_TabPage::PAGE_TYPE_LIVE;
        _tagPage_Item_Info_Ext cells;
        std::memset(&cells, 0, sizeof(cells));
        cells.dwItemID = kOwnView;
        cells.nDivideCount = 4;
        for (size_t k = 0; k < channels.size(); ++k) {
            cells.nSubItemState[k] = 1;
            cells.dwSubItemID[k] = channels[k];
        }
        CConfigPack pack;
        pack.AddListItemInfo(std::list<_tagPage_Item_Info>{page}, 0x20008, CONFIGPACK_STRUCT::OPERATOR_ADD, 0);
        pack.AddListItemInfo(std::list<_tagPage_Item_Info_Ext>{cells}, 0x20009,
                             CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0);
        CLocalConfigManager::GetInstance()->Update(&pack);
    }
    // The first four cells as the page record holds them after a save: (state, channel) per cell.
    std::vector<std::pair<int, unsigned int>> Saved()
    {
        EXPECT_EQ(1, m_ctrl->SaveInfo());
        CCfgItem_TabPage::CIterator pages(kOwnView);
        std::vector<std::pair<int, unsigned int>> record;
        CCfgItem_TabPage::CItemInfo* info = pages.HasNext() ? pages.GetNext() : nullptr;
        for (int k = 0; info && k < 4; ++k) {
            unsigned int id = 0;
            int state = 0;
            info->GetItemInfo(k, id, state);
            record.emplace_back(state, id);
        }
        return record;
    }

    static const unsigned int kOwnView = 9001; // the controller's own view
    CLivePreviewOPCtrl* m_ctrl = nullptr;
    CHookLog m_hooks;
    CEventLog m_ctrlEvents;
};

} // namespace

TEST_F(LiveViewCtrlTest, NewViewHasFourCellsTheFirstSelectedAndNothingOpen)
{
    EXPECT_EQ(4, Grid()->GetRegionCellCount());
    EXPECT_EQ(0, Grid()->GetCurSel());
    EXPECT_EQ(0, m_ctrl->GetAttachedCount());
    EXPECT_FALSE(m_ctrl->IsCHGroupSchemeDwell());
    EXPECT_EQ(0u, m_streamEvents.Count(771));
}

TEST_F(LiveViewCtrlTest, ADeviceFillsConsecutiveCellsInTreeOrderUpToTheLastCell)
{
    EXPECT_TRUE(m_ctrl->OpenStream(kRecorder, 1));
    EXPECT_EQ(0u, ChannelIn(0));
    for (int cell = 1; cell < 4; ++cell) {
        EXPECT_EQ(Channel(cell - 1), ChannelIn(cell)) << cell;
        const unsigned int task = TaskIn(cell);
        ASSERT_NE(0u, task) << cell;
        unsigned int node = 0;
        EXPECT_TRUE(CAppLiveAndTalkbackStreamCtrl::GetInstance()->GetTaskNodeID(task, node));
        EXPECT_EQ(Channel(cell - 1), node);
        EXPECT_GE(int(Grid()->GetItemData(cell)), CPlayerManager::FIRST_PLAYER_ID);
    }
    EXPECT_EQ(3u, m_streamEvents.Count(771));
    EXPECT_EQ(3, m_ctrl->GetAttachedCount());
    EXPECT_EQ((std::vector<std::string>{"start 1001 1", "start 1002 1", "start 1003 1"}),
              m_hooks.lines);
}

TEST_F(LiveViewCtrlTest, OpeningIntoAnOccupiedCellClosesTheOldStreamFirst)
{
    ASSERT_TRUE(m_ctrl->OpenCHStream(Channel(0), ZORM_DEFINE::ULMO_STREAM_MAIN, 0));
    const unsigned int first = TaskIn(0);
    ASSERT_TRUE(m_ctrl->OpenCHStream(Channel(1), ZORM_DEFINE::ULMO_STREAM_MAIN, 0));
    EXPECT_EQ(1u, m_streamEvents.Count(774, first));
    EXPECT_EQ(Channel(1), ChannelIn(0));
    EXPECT_NE(first, TaskIn(0));
    // Refusals that leave the cell alone: outside the grid, not a channel, stream type 0.
    EXPECT_FALSE(m_ctrl->OpenCHStream(Channel(2), ZORM_DEFINE::ULMO_STREAM_MAIN, 4));
    EXPECT_FALSE(m_ctrl->OpenCHStream(Channel(2), ZORM_DEFINE::ULMO_STREAM_MAIN, -1));
    EXPECT_FALSE(m_ctrl->OpenCHStream(kRecorder, ZORM_DEFINE::ULMO_STREAM_MAIN, 0));
    EXPECT_EQ(Channel(1), ChannelIn(0));
    EXPECT_FALSE(m_ctrl->OpenCHStream(Channel(2), static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(0), 1));
    EXPECT_EQ(0u, Grid()->GetItemData(1));
}

TEST_F(LiveViewCtrlTest, WithoutTheLiveRightTheCellStaysEmptyAndNoTaskIsMade)
{
    LoginAsGuard({{Channel(0), 0x2}});
    EXPECT_TRUE(m_ctrl->OpenCHStream(Channel(0), ZORM_DEFINE::ULMO_STREAM_MAIN, 0));
    m_streamEvents.Clear();
    CSysHelper::SetLastError(0);
    EXPECT_FALSE(m_ctrl->OpenCHStream(Channel(1), ZORM_DEFINE::ULMO_STREAM_MAIN, 1));
    EXPECT_EQ(0x20000029, CSysHelper::GetLastError());
    ASSERT_EQ(1u, m_ctrlEvents.Count(785));
    EXPECT_EQ(Channel(1), m_ctrlEvents.Of(785)[0].ullParam1);
    EXPECT_EQ(nullptr, m_ctrlEvents.Of(785)[0].pOwner);
    // Channel 0's stream goes on and may report meanwhile; no stream was asked for or closed.
    EXPECT_EQ(0u, m_streamEvents.Count(771));
    EXPECT_EQ(0u, m_streamEvents.Count(774));
    EXPECT_EQ(0u, Grid()->GetItemData(1));
    EXPECT_EQ(1, m_ctrl->GetAttachedCount());
}

TEST_F(LiveViewCtrlTest, APlayerTheFactoryRefusesTakesItsStreamTaskWithIt)
{
    CSysHelper::SetLastError(0);
    EXPECT_FALSE(m_ctrl->OpenCHStream(kForeign + 1, ZORM_DEFINE::ULMO_STREAM_MAIN, 2));
    EXPECT_EQ(0u, Grid()->GetItemData(2));
    EXPECT_EQ(0, m_ctrl->GetAttachedCount());
    EXPECT_EQ(0u, m_streamEvents.Count(771)); // never sent to the device
    // A task was filed for the channel: it is closed again and forgotten.
    for (const auto& e : m_streamEvents.Of(774)) {
        unsigned int node = 0;
        EXPECT_FALSE(CAppLiveAndTalkbackStreamCtrl::GetInstance()->GetTaskNodeID(
            static_cast<unsigned int>(e.ullParam1), node));
    }
    EXPECT_EQ(0x20000002, CSysHelper::GetLastError());
}

TEST_F(LiveViewCtrlTest, SplitsMarkNewCellsAndAreClampedToTheCellsMade)
{
    EXPECT_EQ(4, m_ctrl->SetDivideMode(9));
    EXPECT_EQ(9, Grid()->GetRegionCellCount());
    CLiveVideoOPCtrl::_Preview_Image_info_ info;
    for (int cell = 0; cell < 9; ++cell) {
        ASSERT_TRUE(m_ctrl->GetImageInfo(cell, info)) << cell;
        EXPECT_EQ(256u, info.dwSplitMark) << cell;
    }
    EXPECT_EQ(9, m_ctrl->SetDivideMode(132));
    EXPECT_EQ(100, Grid()->GetRegionCellCount());
    EXPECT_EQ(100, m_ctrl->SetDivideMode(0));
    EXPECT_EQ(1, Grid()->GetRegionCellCount());
}

TEST_F(LiveViewCtrlTest, SwapMovesChannelsPlayersAndManualRecords)
{
    ASSERT_TRUE(m_ctrl->OpenCHStream(Channel(0), ZORM_DEFINE::ULMO_STREAM_MAIN, 0));
    const unsigned int player = Grid()->GetItemData(0);
    ASSERT_TRUE(m_ctrl->StartManualRecord(0));
    m_ctrl->SwapFrame(0, 3);
    EXPECT_EQ(0u, ChannelIn(0));
    EXPECT_EQ(Channel(0), ChannelIn(3));
    EXPECT_EQ(player, Grid()->GetItemData(3));
    CLivePreviewOPCtrl::CLivePreviewIterator it(m_ctrl, 3);
    ASSERT_TRUE(it.HasNext());
    it.GetNext();
    EXPECT_TRUE(it.IsStartManualRec());
    // Refused: from an empty cell, onto itself.
    m_ctrl->SwapFrame(0, 3);
    m_ctrl->SwapFrame(3, 3);
    EXPECT_EQ(Channel(0), ChannelIn(3));
    // Closing the cell closes its manual record.
    m_ctrl->CloseStream(3);
    EXPECT_TRUE(CStreamLocalStorageManager::GetInstance()->GetManualRecords(Channel(0)).empty());
    EXPECT_FALSE(m_ctrl->StartManualRecord(3));
}

TEST_F(LiveViewCtrlTest, HidingAndShowingReopensCellsWithTheirManualRecords)
{
    ASSERT_TRUE(m_ctrl->OpenStream(kRecorder, 0));
    ASSERT_TRUE(m_ctrl->StartManualRecord(2));
    const auto records = CStreamLocalStorageManager::GetInstance()->GetManualRecords(Channel(2));
    ASSERT_EQ(1u, records.size());
    m_ctrl->Suspend();
    EXPECT_EQ(0, m_ctrl->GetAttachedCount());
    EXPECT_EQ(4u, m_streamEvents.Count(774));
    // A channel closed while hidden is forgotten by the saved cells.
    std::list<int> closed;
    m_ctrl->CloseStream(Channel(1), closed);
    m_ctrl->Resume();
    EXPECT_EQ(Channel(0), ChannelIn(0));
    EXPECT_EQ(0u, ChannelIn(1));
    EXPECT_EQ(Channel(2), ChannelIn(2));
    EXPECT_EQ(records, CStreamLocalStorageManager::GetInstance()->GetManualRecords(Channel(2)));
    CLivePreviewOPCtrl::CLivePreviewIterator it(m_ctrl, 2);
    ASSERT_TRUE(it.HasNext());
    it.GetNext();
    EXPECT_TRUE(it.IsStartManualRec());
}

TEST_F(LiveViewCtrlTest, ClosingAChannelEverywhereListsItsCells)
{
    ASSERT_TRUE(m_ctrl->OpenCHStream(Channel(0), ZORM_DEFINE::ULMO_STREAM_MAIN, 0));
    ASSERT_TRUE(m_ctrl->OpenCHStream(Channel(1), ZORM_DEFINE::ULMO_STREAM_MAIN, 1));
    ASSERT_TRUE(m_ctrl->OpenCHStream(Channel(0), ZORM_DEFINE::ULMO_STREAM_MAIN, 3));
    std::list<int> closed;
    m_ctrl->CloseStream(Channel(0), closed);
    EXPECT_EQ((std::list<int>{0, 3}), closed);
    EXPECT_EQ(1, m_ctrl->GetAttachedCount());
    CSysHelper::SetLastError(0);
    EXPECT_FALSE(m_ctrl->CLiveVideoOPCtrl::CloseStream(50));
    EXPECT_EQ(0x20000002, CSysHelper::GetLastError());
}

TEST_F(LiveViewCtrlTest, SavedPageRecordsCellsAndReloadsThem)
{
    // The view's page as the shell files it, then the controller's cells on it.
    ASSERT_TRUE(m_ctrl->OpenCHStream(Channel(4), ZORM_DEFINE::ULMO_STREAM_MAIN, 2));
    m_ctrl->SetDivideMode(6);
    _tagPage_Item_Info view;
    std::memset(&view, 0, sizeof(view));
    view.dwItemID = 9001;
    view.nPageType = CCfgItem_TabPage::PAGE_TYPE_LIVE;
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_tagPage_Item_Info>{view}, 0x20008, CONFIGPACK_STRUCT::OPERATOR_ADD, 0);
    CLocalConfigManager::GetInstance()->Update(&pack);
    EXPECT_EQ(1, m_ctrl->SaveInfo());
    CCfgItem_TabPage::CIterator again(9001);
    ASSERT_TRUE(again.HasNext());
    CCfgItem_TabPage::CItemInfo* page = again.GetNext();
    int count = 0;
    page->GetDivideInfo(count);
    EXPECT_EQ(6, count);
    unsigned int id = 0;
    int type = 0;
    ASSERT_TRUE(page->GetItemInfo(2, id, type));
    EXPECT_EQ(Channel(4), id);
    EXPECT_EQ(1, type);
}

// Fixed: the cells of a saved view whose channels the logged-in user may not watch were saved
// empty when he quit, so the view lost them for every other user, and each refused channel left
// an "Opened live view" record. They keep their channel in the page record until the user puts
// something else in the cell; only the channels asked of their device are recorded.
TEST_F(LiveViewCtrlTest, SavedChannelsTheUserMayNotWatchStaySavedAndAreNotRecorded)
{
    SavePage({Channel(0), Channel(1), Channel(2), Channel(3)});
    auto saved = [&] { return Saved(); };
    auto shown = [&](int cell) { return Shown(cell); };
    const std::vector<std::pair<int, unsigned int>> all = {
        {1, Channel(0)}, {1, Channel(1)}, {1, Channel(2)}, {1, Channel(3)}};

    // The view loaded and shown for a user with the live right on the second channel alone of
    // the recorder's.
    LoginAsGuard({{Channel(1), 0x2}, {kForeign + 1, 0x2}});
    m_ctrl->Suspend();
    m_ctrl->LoadInfo();
    m_hooks.lines.clear();
    m_streamEvents.Clear();
    m_ctrlEvents.Clear();
    m_ctrl->Resume();
    EXPECT_EQ(std::vector<unsigned int>({0, Channel(1), 0, 0}),
              std::vector<unsigned int>({shown(0), shown(1), shown(2), shown(3)}));
    EXPECT_EQ(3u, m_ctrlEvents.Count(785)) << "each refusal is said";
    EXPECT_EQ(1u, m_streamEvents.Count(771)) << "only the second channel is asked for";
    EXPECT_EQ(std::vector<std::string>{"start " + std::to_string(Channel(1)) + " 1"}, m_hooks.lines);
    EXPECT_EQ(all, saved()) << "shown";
    m_ctrl->Suspend();
    EXPECT_EQ(all, saved()) << "hidden";
    m_ctrl->Resume();
    EXPECT_EQ(all, saved()) << "shown again";

    // A refused channel moves with its cell; the user's own change of a cell is saved.
    m_ctrl->SwapFrame(1, 0);
    EXPECT_EQ(Channel(1), shown(0));
    std::vector<std::pair<int, unsigned int>> moved = {
        {1, Channel(1)}, {1, Channel(0)}, {1, Channel(2)}, {1, Channel(3)}};
    EXPECT_EQ(moved, saved()) << "swapped";
    ASSERT_TRUE(m_ctrl->OpenCHStream(Channel(1), ZORM_DEFINE::ULMO_STREAM_MAIN, 2));
    m_ctrl->CloseStream(3);
    moved[2] = {1, Channel(1)};
    moved[3] = {0, 0u};
    EXPECT_EQ(moved, saved()) << "a cell filled and a cell closed by the user";

    // A channel the user may watch whose player cannot be made is not asked of its device either.
    m_hooks.lines.clear();
    EXPECT_TRUE(m_ctrl->OpenStream(kForeign + 1, 3));
    EXPECT_EQ(std::vector<std::string>(), m_hooks.lines);
}

// Fixed: an open refused to the user (no live right on the channel, no player for its device)
// closed the cell's own stream and put the refused channel into the cell before the refusal, so
// a playing cell went blank and the view's saved channel gave way to the refused one.
TEST_F(LiveViewCtrlTest, ARefusedOpenLeavesTheCellItsStreamAndTheSavedPageAsTheyWere)
{
    const unsigned int area = 600;
    AddAreas({{area, 0}});
    PlaceChannels({{Channel(4), area}, {Channel(5), area}, {kForeign + 1, area}});
    SavePage({Channel(0), Channel(1), Channel(2), Channel(3)});
    // The second to fourth channels and the one whose player cannot be made may be watched.
    LoginAsGuard({{Channel(1), 0x2}, {Channel(2), 0x2}, {Channel(3), 0x2}, {kForeign + 1, 0x2}});
    m_ctrl->Suspend();
    m_ctrl->LoadInfo();
    m_ctrl->Resume();
    const std::vector<unsigned int> shown = {0, Channel(1), Channel(2), Channel(3)};
    auto cells = [&] { return std::vector<unsigned int>{Shown(0), Shown(1), Shown(2), Shown(3)}; };
    ASSERT_EQ(shown, cells());
    const std::vector<unsigned int> tasks = {0, TaskIn(1), TaskIn(2), TaskIn(3)};
    const std::vector<std::pair<int, unsigned int>> page = {
        {1, Channel(0)}, {1, Channel(1)}, {1, Channel(2)}, {1, Channel(3)}};
    ASSERT_EQ(page, Saved());

    const struct
    {
        const char* name;
        std::function<void()> open;
        size_t refusals; // messages of a missing live right
    } cases[] = {
        {"a channel double-clicked into a playing cell", [&] { m_ctrl->OpenStream(Channel(4), 1); }, 1},
        {"a channel double-clicked into the cell of a saved channel refused before",
         [&] { m_ctrl->OpenStream(Channel(4), 0); }, 1},
        {"a channel opened into a playing cell by the controller's own open",
         [&] { EXPECT_FALSE(m_ctrl->OpenCHStream(Channel(5), ZORM_DEFINE::ULMO_STREAM_MAIN, 2)); }, 1},
        {"a channel whose player cannot be made", [&] { m_ctrl->OpenStream(kForeign + 1, 3); }, 0},
        {"an area of such channels filling the cells from the second on",
         [&] { m_ctrl->OpenStream(area, 1); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_streamEvents.Clear();
        m_ctrlEvents.Clear();
        m_hooks.lines.clear();
        c.open();
        EXPECT_EQ(c.refusals, m_ctrlEvents.Count(785));
        EXPECT_EQ(shown, cells());
        for (int cell = 1; cell < 4; ++cell) {
            EXPECT_EQ(tasks[cell], TaskIn(cell)) << cell;
            EXPECT_EQ(0u, m_streamEvents.Count(774, tasks[cell])) << "the stream of cell " << cell << " ended";
        }
        EXPECT_EQ(0u, m_streamEvents.Count(771)) << "a stream was asked for";
        EXPECT_EQ(std::vector<std::string>(), m_hooks.lines);
        EXPECT_EQ(page, Saved());
    }
}

// Fixed: of the streams whose opening was recorded, only those ended by closing their cell or
// every cell were recorded as closed; a channel replaced by another in its cell, a dwell's step,
// a group dwell's cell closed or hidden and the channel's node removed ended the stream without
// a record. After each step the channels recorded as open are the channels the cells show.
TEST_F(LiveViewCtrlTest, EveryStreamRecordedAsOpenedIsRecordedClosedWhateverEndsIt)
{
    AddDwellEntry(50, 2, "first pair", 0, {Channel(0), Channel(1)});
    AddDwellEntry(51, 2, "second pair", 0, {Channel(2), Channel(3)});
    AddDwellEntry(60, 1, "both pairs", 0, {50, 51});
    // Channel -> number of cells, of the records and of the cells.
    auto recordedOpen = [&] {
        std::map<unsigned int, int> open;
        for (const std::string& line : m_hooks.lines) {
            unsigned int node = 0;
            int ok = 0;
            if (std::sscanf(line.c_str(), "start %u %d", &node, &ok) == 2)
                ++open[node];
            else if (std::sscanf(line.c_str(), "close %u", &node) == 1)
                --open[node];
        }
        for (auto it = open.begin(); it != open.end();)
            it = it->second == 0 ? open.erase(it) : std::next(it);
        return open;
    };
    auto shownOpen = [&] {
        std::map<unsigned int, int> open;
        CLivePreviewOPCtrl::CLivePreviewIterator it(m_ctrl);
        while (it.HasNext()) {
            const unsigned int pos = it.GetNext();
            unsigned int channel = 0;
            if (it.GetChannelID(pos, channel))
                ++open[channel];
        }
        return open;
    };
    auto tick = [&] { m_ctrl->DWellProc(static_cast<unsigned int>(CLivePreviewOPCtrl::CLOCK_INTERVAL)); };
    const struct
    {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"a recorder's channels fill the cells", [&] { m_ctrl->OpenStream(kRecorder, 0); }},
        {"a cell closed", [&] { m_ctrl->CloseStream(0); }},
        {"a channel replaced by another", [&] { m_ctrl->OpenStream(Channel(4), 1); }},
        {"two cells swapped", [&] { m_ctrl->SwapFrame(1, 0); }},
        {"a channel's node removed",
         [&] {
             std::list<int> closed;
             m_ctrl->CloseStream(Channel(2), closed);
             EXPECT_EQ(std::list<int>{2}, closed);
         }},
        {"a group dwell's first step", [&] { ASSERT_EQ(0, m_ctrl->OpenCHGroupDwell(50, 2)); tick(); }},
        {"a group dwell's next step", tick},
        {"the view hidden", [&] { m_ctrl->Suspend(); }},
        {"the view shown", [&] { m_ctrl->Resume(); tick(); }},
        {"a group dwell's cell closed", [&] { m_ctrl->CloseStream(2); }},
        {"a scheme dwell's first step", [&] { ASSERT_EQ(0, m_ctrl->OpenCHGroupSchemeDwell(60)); tick(); }},
        {"a scheme dwell's next step", tick},
        {"the scheme dwell closed", [&] { m_ctrl->CloseSolutionDWell(); }},
        {"the cells filled again", [&] { m_ctrl->OpenStream(kRecorder, 0); }},
        {"a cell's stream changed",
         [&] {
             CLiveVideoOPCtrl::_Preview_Image_info_ info;
             ASSERT_TRUE(m_ctrl->GetImageInfo(0, info));
             const int other = info.dwStreamType == 1 ? 2 : 1;
             EXPECT_TRUE(m_ctrl->ChangeCHStream(0, static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(other)));
         }},
        {"every cell closed", [&] { m_ctrl->CloseAllStream(); }},
        {"the cells filled and a group dwell started",
         [&] {
             m_ctrl->OpenStream(kRecorder, 0);
             ASSERT_EQ(0, m_ctrl->OpenCHGroupDwell(51, 3));
             tick();
         }},
        {"the view's quit", [&] { m_ctrl->Quit(); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(shownOpen(), recordedOpen());
    }
    EXPECT_TRUE(recordedOpen().empty());
}
