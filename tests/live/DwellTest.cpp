// Group and scheme dwells of the live view controller, stepped by the test's own clock
// (DWellProc with the 500 ms tick the grid pane would give).
#include "LiveViewTestSupport.h"

#include "CLivePreviewOPCtrl.h"

#include "CSysHelper.h"

#include <gtest/gtest.h>

using namespace live_test;

namespace {

const unsigned int kRecorder = 1000; // channels 1001..1008

class DwellTest : public CLiveViewFixture
{
protected:
    void SetUp() override
    {
        CLiveViewFixture::SetUp();
        if (IsSkipped())
            return;
        Recorder r;
        r.nodeID = kRecorder;
        r.channels = 8;
        ASSERT_TRUE(StartRecorders({r}));
        AddDwellEntry(50, 2, "three", 10, {C(0), C(1), C(2)});
        AddDwellEntry(51, 2, "seven", 1, {C(0), C(1), C(2), C(3), C(4), C(5), C(6)});
        AddDwellEntry(52, 2, "empty", 1, {});
        AddDwellEntry(53, 2, "two", 1, {C(4), C(5)});
        AddDwellEntry(54, 2, "one", 0, {C(3)});
        AddDwellEntry(60, 1, "scheme", 1, {51, 52, 99, 53});
        AddDwellEntry(61, 1, "nothing to show", 1, {52, 99});
        AddDwellEntry(62, 1, "no members", 1, {});
        m_ctrl = MakeCtrl();
        m_ctrl->AddObserver(&m_events);
    }
    void TearDown() override
    {
        if (m_ctrl)
            m_ctrl->DeleteObserver(&m_events);
        CLiveViewFixture::TearDown();
    }
    static unsigned int C(int i) { return kRecorder + 1 + static_cast<unsigned int>(i); }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            m_ctrl->DWellProc(static_cast<unsigned int>(CLivePreviewOPCtrl::CLOCK_INTERVAL));
    }
    unsigned int In(int cell)
    {
        CLiveVideoOPCtrl::_Preview_Image_info_ info;
        return m_ctrl->GetImageInfo(cell, info) && info.unImageType == 1 ? info.dwNodeID : 0;
    }
    std::vector<unsigned int> Codes()
    {
        std::vector<unsigned int> codes;
        for (const auto& e : m_events.Events())
            codes.push_back(e.dwEvent);
        m_events.Clear();
        return codes;
    }

    CLivePreviewOPCtrl* m_ctrl = nullptr;
    CEventLog m_events;
};

} // namespace

TEST_F(DwellTest, GroupDwellShowsEachMemberForItsDwellTimeAndStartsOver)
{
    ASSERT_EQ(0, m_ctrl->OpenCHGroupDwell(50, 1));
    ASSERT_EQ(1u, m_events.Count(262, 1));
    EXPECT_EQ(0u, In(1)); // nothing before the first tick
    EXPECT_EQ(1, m_ctrl->GetAttachedCount());
    Tick();
    EXPECT_EQ(C(0), In(1));
    // 10 s with the 500 ms clock: the next member on the 20th tick.
    Tick(19);
    EXPECT_EQ(C(0), In(1));
    Tick();
    EXPECT_EQ(C(1), In(1));
    Tick(20);
    EXPECT_EQ(C(2), In(1));
    Tick(20);
    EXPECT_EQ(C(0), In(1));
    // The other cells never took part.
    EXPECT_EQ(0u, In(0));
    EXPECT_EQ(0u, In(2));
}

TEST_F(DwellTest, AGroupOfOneReopensItsChannelAtEveryTick)
{
    ASSERT_EQ(0, m_ctrl->OpenCHGroupDwell(54, 0));
    m_streamEvents.Clear();
    Tick(3);
    EXPECT_EQ(C(3), In(0));
    EXPECT_EQ(3u, m_streamEvents.Count(771));
    EXPECT_EQ(2u, m_streamEvents.Count(774));
}

TEST_F(DwellTest, OpeningFailuresAndTheirCodes)
{
    ASSERT_TRUE(m_ctrl->OpenCHStream(C(0), ZORM_DEFINE::ULMO_STREAM_MAIN, 0));
    const struct {
        const char* name;
        bool scheme;
        unsigned int id;
        long code; // 0: none set
    } cases[] = {
        {"group 0", false, 0, 0},
        {"missing group", false, 77, 0x2000001A},
        {"empty group", false, 52, 0x2000001A},
        {"scheme 0", true, 0, 0},
        {"missing scheme", true, 77, 0x20000002},
        {"scheme without members", true, 62, 0x2000001A},
        {"scheme of missing and empty groups", true, 61, 0x20000002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSysHelper::SetLastError(0);
        const int result = c.scheme ? m_ctrl->OpenCHGroupSchemeDwell(c.id)
                                    : m_ctrl->OpenCHGroupDwell(c.id, 1);
        EXPECT_EQ(-1, result);
        EXPECT_EQ(c.code, CSysHelper::GetLastError());
    }
    // Nothing changed.
    EXPECT_TRUE(m_events.Events().empty());
    EXPECT_EQ(C(0), In(0));
    EXPECT_FALSE(m_ctrl->IsCHGroupSchemeDwell());
}

TEST_F(DwellTest, SchemeDwellSplitsForEachNonEmptyGroupInTurn)
{
    ASSERT_TRUE(m_ctrl->OpenCHStream(C(0), ZORM_DEFINE::ULMO_STREAM_MAIN, 3));
    ASSERT_EQ(0, m_ctrl->OpenCHGroupSchemeDwell(60));
    EXPECT_EQ(std::vector<unsigned int>{264}, Codes());
    EXPECT_TRUE(m_ctrl->IsCHGroupSchemeDwell());
    EXPECT_EQ(0u, In(3)); // every cell closed; the grid waits for the first tick
    Tick();
    // Seven channels ask for 7 cells: the grid lays out 8.
    EXPECT_EQ(8, m_ctrl->GetVideoDisplayWndManager()->GetRegionCellCount());
    for (int cell = 0; cell < 7; ++cell)
        EXPECT_EQ(C(cell), In(cell)) << cell;
    EXPECT_EQ(0u, In(7));
    // Swapping is refused while the scheme runs.
    m_ctrl->SwapFrame(0, 7);
    EXPECT_EQ(C(0), In(0));
    Tick(2); // 1 s: the empty and the missing group are skipped
    EXPECT_EQ(4, m_ctrl->GetVideoDisplayWndManager()->GetRegionCellCount());
    EXPECT_EQ(C(4), In(0));
    EXPECT_EQ(C(5), In(1));
    EXPECT_EQ(0u, In(2));
    Tick(2);
    EXPECT_EQ(8, m_ctrl->GetVideoDisplayWndManager()->GetRegionCellCount());
    m_ctrl->CloseSolutionDWell();
    EXPECT_EQ(std::vector<unsigned int>{265}, Codes());
    EXPECT_FALSE(m_ctrl->IsCHGroupSchemeDwell());
    EXPECT_EQ(0, m_ctrl->GetAttachedCount());
    EXPECT_EQ(8, m_ctrl->GetVideoDisplayWndManager()->GetRegionCellCount());
}

TEST_F(DwellTest, GroupAndSchemeDwellsEndEachOther)
{
    ASSERT_EQ(0, m_ctrl->OpenCHGroupDwell(50, 0));
    ASSERT_EQ(0, m_ctrl->OpenCHGroupDwell(53, 2));
    Codes();
    ASSERT_EQ(0, m_ctrl->OpenCHGroupSchemeDwell(60));
    EXPECT_EQ((std::vector<unsigned int>{263, 263, 264}), Codes());
    EXPECT_EQ(nullptr, m_ctrl->GetGroupDwell(0));
    Tick();
    ASSERT_EQ(0, m_ctrl->OpenCHGroupDwell(50, 1));
    EXPECT_EQ((std::vector<unsigned int>{265, 262}), Codes());
    EXPECT_FALSE(m_ctrl->IsCHGroupSchemeDwell());
    // A new group in a cell that runs one: the old one ends first.
    ASSERT_EQ(0, m_ctrl->OpenCHGroupDwell(53, 1));
    EXPECT_EQ((std::vector<unsigned int>{263, 262}), Codes());
    Tick();
    EXPECT_EQ(C(4), In(1));
}

TEST_F(DwellTest, AHiddenViewHoldsItsDwellsAndRestartsThemWhenShown)
{
    ASSERT_EQ(0, m_ctrl->OpenCHGroupDwell(50, 1));
    Tick(21);
    ASSERT_EQ(C(1), In(1));
    m_ctrl->Suspend();
    EXPECT_EQ(0u, In(1));
    EXPECT_EQ(1u, m_ctrl->SavedGroupDwells().size());
    Tick(60); // nothing moves while hidden
    EXPECT_EQ(0u, In(1));
    m_ctrl->Resume();
    Codes();
    ASSERT_NE(nullptr, m_ctrl->GetGroupDwell(1));
    Tick();
    EXPECT_EQ(C(0), In(1)); // from the first member of the group again

    ASSERT_EQ(0, m_ctrl->OpenCHGroupSchemeDwell(60));
    Tick();
    m_ctrl->Suspend();
    EXPECT_FALSE(m_ctrl->IsCHGroupSchemeDwell());
    EXPECT_EQ(1, m_ctrl->SavedSolutionDwell().bDWell);
    m_ctrl->Resume();
    EXPECT_TRUE(m_ctrl->IsCHGroupSchemeDwell());
    Tick();
    EXPECT_EQ(8, m_ctrl->GetVideoDisplayWndManager()->GetRegionCellCount());
    EXPECT_EQ(C(0), In(0));
}

TEST_F(DwellTest, AGroupDwellInACellReopenedAfterShowingStillSteps)
{
    // Fault mended: a cell reopened when the view is shown again keeps its split mark, so a
    // group dwell started in it later still advances.
    ASSERT_TRUE(m_ctrl->OpenCHStream(C(3), ZORM_DEFINE::ULMO_STREAM_MAIN, 2));
    m_ctrl->Suspend();
    m_ctrl->Resume();
    ASSERT_EQ(C(3), In(2));
    ASSERT_EQ(0, m_ctrl->OpenCHGroupDwell(53, 2));
    Tick();
    EXPECT_EQ(C(4), In(2));
}
