// The view windows' event handling: the live toolbar's buttons, events from other threads
// handled on the GUI thread, and the playback windows' frame-time records and messages.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "live/CLivePreviewOPCtrl.h"
#include "live/CSinglePlay.h"
#include "app/CAppEntry.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "playback/CDevSynPlaybackViewWnd.h"
#include "live/CLiveViewWnd.h"
#include "playback/CPlaybackViewWnd.h"
#include "playback/PlaybackPaneBase.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"
#include "widgets/VideoToolbar.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// Feeds the live and playback view windows hand-made events and decoded frames and checks the
// buttons, records and signals that result. MakeEvent, TestPlayer and Frame build the inputs; the
// windows get them through Update or from the controller's observers. Some inputs are sent from a
// worker thread that is joined before the checks, so a test can tell work done at once on that
// thread from work queued to the GUI thread. Queued work runs only when the test lets events
// through, which makes the order of join, check and event processing part of what is tested.
MV_INTERACTION_DEF::event_notify_param MakeEvent(tuint32 code, tuint64 param1 = 0,
                                                 tuint64 param2 = 0, tuint64 param3 = 0)
{
    return {code, nullptr, param1, param2, param3, 0};
}

// A player known by its stream and its cell, the cell being kept as item data. The overrides
// answer false, so it reports no picture size and accepts no display region.
class TestPlayer : public CSinglePlay
{
public:
    TestPlayer(unsigned int streamID, unsigned int cell)
    {
        m_dwVideoStreamID = streamID;
        SetItemData(cell);
    }
    bool GetPictureSize(int*, int*) override { return false; }
    bool SetDisplayRegion(tagRECT*) override { return false; }
    bool ResetDisplayRegion() override { return false; }
};

// 2024-03-05 12:00:00 UTC in 100-ns units since 1601.
const tuint64 FRAME_TIME = (1709640000ULL + 11644473600ULL) * 10000000ULL + 1234567ULL;

// The base is built from null and zeros, so the tests rest on kind, stream and time alone. The
// time has a fraction of 1234567 units, about 0.12 s, which must not reach a record that holds
// whole seconds.
struct Frame : CDecodeFrameData
{
    explicit Frame(unsigned int kind) : CDecodeFrameData(nullptr, 0, 0)
    {
        m_dwKind = kind;
        m_dwStreamID = 77;
        m_ullTime = FRAME_TIME;
    }
};

} // namespace

TEST(LiveViewWnd, EachSplitHasItsToolbarButton)
{
    // The square grids from 1 to 36 cells have consecutive ids: 9 cells is the third, so 0x1007.
    // Counts without a button of their own, such as 8, 6 and 0, give 0.
    const struct
    {
        tuint64 cells;
        unsigned int button;
    } table[] = {{1, 0x1005}, {4, 0x1006}, {9, 0x1007}, {16, 0x1008},
                 {25, 0x1009}, {36, 0x100A}, {8, 0}, {0, 0}, {6, 0}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.cells);
        EXPECT_EQ(row.button, CLiveViewWnd::SplitButtonElementID(row.cells));
    }
}

TEST(LiveViewWnd, ADwellLocksTheSplitButtonsAndFreesPtz)
{
    auto frame = ViewFrame::WithProgramFactories();
    CMonitorViewManager* m = frame->manager();
    ASSERT_TRUE(m->CreateView(5001, 1, QStringLiteral("Live")));
    CViewElement* view = m->GetViewContentByID(5001);
    CViewUIManagerBase* ui = view->m_pViewUI;
    // The live page files its split, split-box and close-all buttons as 0x1005 to 0x100C.
    for (unsigned int id = 0x1005; id <= 0x100C; ++id)
        ASSERT_NE(nullptr, ui->GetViewWndElement(id)) << std::hex << id;
    // Looks the button up on each call and uses it unchecked, which the loop of assertions above
    // allows for 0x1005 to 0x100C.
    auto enabled = [&](unsigned int id) { return ui->GetViewWndElement(id)->isEnabled(); };
    auto* ctrl = dynamic_cast<CLivePreviewOPCtrl*>(view->m_pViewOPCtrl);
    ASSERT_NE(nullptr, ctrl);

    // Sent through the controller's own observers, so its link to the window is covered too. This
    // runs on the GUI thread, and the checks follow without a wait.
    ctrl->NotifyObserver(MakeEvent(264));
    for (unsigned int id = 0x1005; id <= 0x100B; ++id)
        EXPECT_FALSE(enabled(id)) << std::hex << id;
    // 0x100C works opposite to the others: it is enabled during the dwell and disabled after it.
    EXPECT_TRUE(enabled(0x100C));

    // The dwell ends on a controller thread: the buttons change on the GUI thread only.
    std::thread worker([&] { ui->Update(MakeEvent(265), ctrl); });
    // No events are processed between the join and the next check, so a change already visible
    // there would have been made on the worker thread.
    worker.join();
    EXPECT_FALSE(enabled(0x1005)) << "nothing changed off the GUI thread";
    // Waiting lets the queued update run. Only 0x1005 is waited for; the loop below expects the
    // remaining buttons to have changed in the same update.
    ASSERT_TRUE(waitFor([&] { return enabled(0x1005); }));
    for (unsigned int id = 0x1005; id <= 0x100B; ++id)
        EXPECT_TRUE(enabled(id)) << std::hex << id;
    EXPECT_FALSE(enabled(0x100C));
}

TEST(PlaybackViewWnd, APictureBecomesAFrameTimeRecordOfItsCell)
{
    CAppEntry::RegisterMetaTypes();
    auto frame = ViewFrame::WithProgramFactories();
    CMonitorViewManager* m = frame->manager();
    ASSERT_TRUE(m->CreateView(5101, 2, QStringLiteral("Playback")));
    auto* window = qobject_cast<CPlaybackViewWnd*>(m->GetViewContentByID(5101)->m_pViewUI);
    ASSERT_NE(nullptr, window);
    std::vector<std::pair<int, std::vector<unsigned char>>> records;
    // The direct connection runs the lambda on the decoder thread, inside Update. The window
    // belongs to the GUI thread, so a default connection would queue the call and the list would
    // still be empty after the join. Joining first also lets the list be read without a lock.
    QObject::connect(window, &CPlaybackViewWnd::sig_UpdateTimeByFrame, window,
                     [&](int cell, const QByteArray& record) {
                         records.emplace_back(cell, std::vector<unsigned char>(record.begin(),
                                                                               record.end()));
                     },
                     Qt::DirectConnection);

    TestPlayer player(77, 3);
    Frame picture(CDecodeFrameData::KIND_PICTURE);
    std::thread decoder([&] { window->Update(&picture, &player); });
    decoder.join();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(3, records[0].first);
    // The record is 32 bytes: the stream id in the first 4, the seconds in 8 bytes from offset 16,
    // and zeros elsewhere.
    std::vector<unsigned char> expected(32, 0);
    const tuint32 stream = 77;
    // Frame time counts from 1601 and the record from 1970: dividing by 10000000 drops the
    // fraction and gives 13354113600, and taking off 11644473600 leaves 1709640000.
    const tuint64 seconds = 1709640000ULL;
    std::memcpy(expected.data(), &stream, 4);
    std::memcpy(expected.data() + 16, &seconds, 8);
    EXPECT_EQ(expected, records[0].second);

    records.clear();
    Frame audio(CDecodeFrameData::KIND_AUDIO);
    // An item value of -1, held as unsigned, marks a player that has no cell.
    TestPlayer noCell(78, static_cast<unsigned int>(-1));
    // Has the observable type that Update takes as its source but is no CSinglePlay, so there is
    // no player to ask for a cell.
    CSyncObservable<CDecodeFrameData*> notAPlayer;
    window->Update(&audio, &player);
    window->Update(&picture, &noCell);
    window->Update(&picture, &notAPlayer);
    EXPECT_TRUE(records.empty()) << "audio, a player without a cell, a source that plays nothing";
}

// Fixed: the records went as new[] arrays that only the page freed, so a page gone before its
// queued calls ran leaked them (seen by the leak checker of the sanitizer build).
TEST(PlaybackViewWnd, RecordsQueuedToAPageThatIsGoneLeaveNothingBehind)
{
    // Queued connections copy their arguments by meta type, so the program's own types have to be
    // registered before the signals are connected and emitted.
    CAppEntry::RegisterMetaTypes();
    auto frame = ViewFrame::WithProgramFactories();
    CMonitorViewManager* m = frame->manager();
    ASSERT_TRUE(m->CreateView(5102, 2, QStringLiteral("Playback")));
    ASSERT_TRUE(m->CreateView(5103, 3, QStringLiteral("Sync")));
    auto* playback = qobject_cast<CPlaybackViewWnd*>(m->GetViewContentByID(5102)->m_pViewUI);
    auto* sync = qobject_cast<CDevSynPlaybackViewWnd*>(m->GetViewContentByID(5103)->m_pViewUI);
    ASSERT_TRUE(playback && sync);
    // A bare object stands for the page. As the context of the connections it decides whether a
    // queued call is still delivered.
    auto* page = new QObject;
    int received = 0;
    auto count = [&received] { ++received; };
    QObject::connect(playback, &CPlaybackViewWnd::sig_UpdateTimeByFrame, page, count, Qt::QueuedConnection);
    QObject::connect(playback, &CPlaybackViewWnd::sig_ProcessRequestResult, page, count, Qt::QueuedConnection);
    QObject::connect(playback, &CPlaybackViewWnd::sig_StringMsg, page, count, Qt::QueuedConnection);
    QObject::connect(sync, &CDevSynPlaybackViewWnd::sig_UpdateTimeByFrame, page, count, Qt::QueuedConnection);
    QObject::connect(sync, &CDevSynPlaybackViewWnd::sig_RequestResult, page, count, Qt::QueuedConnection);
    QObject::connect(sync, &CDevSynPlaybackViewWnd::sig_StringMsg, page, count, Qt::QueuedConnection);

    TestPlayer player(77, 3);
    Frame picture(CDecodeFrameData::KIND_PICTURE);
    // Each round sends a picture and an event to both windows. Nothing is delivered meanwhile, as
    // the GUI thread is blocked in the join, so the calls pile up for the page.
    std::thread decoder([&] {
        for (int i = 0; i < 100; ++i) {
            playback->Update(&picture, &player);
            sync->Update(&picture, &player);
            playback->Update(MakeEvent(772, 1, 2, 3), nullptr);
            sync->Update(MakeEvent(773, 1, 2, 3), nullptr);
        }
    });
    decoder.join();
    playback->Update(MakeEvent(787, 2, 0, 1), nullptr);
    sync->Update(MakeEvent(787, 2, 0, 1), nullptr);
    // Deleting the page removes the calls still posted to it. It has to come before processEvents,
    // which would otherwise deliver them and raise the count.
    delete page;
    QCoreApplication::processEvents();
    EXPECT_EQ(0, received) << "the calls went with the page";
}

TEST(PlaybackViewWnd, NoRecordIsMadeForAViewThatIsGone)
{
    widgetTestApp();
    // Built directly and not through a manager, so no view has the id 5199. The player and picture
    // are of the kind that yields a record in the earlier test, which leaves the missing view as
    // the reason for none here.
    CPlaybackViewWnd orphan(5199);
    int emitted = 0;
    QObject::connect(&orphan, &CPlaybackViewWnd::sig_UpdateTimeByFrame, &orphan,
                     [&](int, const QByteArray&) { ++emitted; });
    TestPlayer player(77, 1);
    Frame picture(CDecodeFrameData::KIND_PICTURE);
    orphan.Update(&picture, &player);
    EXPECT_EQ(0, emitted);
}

TEST(PlaybackViewWnd, NoRecordDataTellsThePageWhatToShow)
{
    CAppEntry::RegisterMetaTypes();
    auto frame = ViewFrame::WithProgramFactories();
    CMonitorViewManager* m = frame->manager();
    ASSERT_TRUE(m->CreateView(5201, 2, QStringLiteral("Playback")));
    ASSERT_TRUE(m->CreateView(5202, 3, QStringLiteral("Sync")));
    auto* playback = qobject_cast<CPlaybackViewWnd*>(m->GetViewContentByID(5201)->m_pViewUI);
    auto* sync = qobject_cast<CDevSynPlaybackViewWnd*>(m->GetViewContentByID(5202)->m_pViewUI);
    ASSERT_TRUE(playback && sync);
    QSignalSpy texts(playback, &CPlaybackViewWnd::sig_StringMsg);
    QSignalSpy cells(playback, &CPlaybackViewWnd::sig_NoSearchEventData);
    QSignalSpy syncCells(sync, &CDevSynPlaybackViewWnd::sig_NoSearchEventData);
    QSignalSpy syncUpdates(sync, &CDevSynPlaybackViewWnd::sig_ThreadUpdateUI);
    // The event parameter is 64 bits wide but the cell is a 32-bit -1, so the upper half is zero.
    // A comparison with a 64-bit -1 would not match it.
    const tuint64 noCell = 0xFFFFFFFFu; // -1 zero-extended
    // The playback window names a cell only when there is one and the page flag is set; the
    // synchronised window needs just the cell. Cell 2 without the flag therefore gives 0 and 1.
    const struct
    {
        const char* name;
        tuint64 cell;
        tuint64 notify;
        int playbackCells;
        int syncCells;
    } table[] = {
        {"a search of no cell: the text only", noCell, 1, 0, 0},
        {"cell 2 without the page flag", 2, 0, 0, 1},
        {"cell 2 with the page flag", 2, 1, 1, 1},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The spies add up over the rows, so each row starts from empty ones and its counts are
        // its own.
        texts.clear();
        cells.clear();
        syncCells.clear();
        syncUpdates.clear();
        playback->Update(MakeEvent(787, row.cell, 0, row.notify), nullptr);
        sync->Update(MakeEvent(787, row.cell, 0, row.notify), nullptr);
        EXPECT_EQ(1, texts.size());
        EXPECT_EQ(row.playbackCells, cells.size());
        EXPECT_EQ(row.syncCells, syncCells.size());
        EXPECT_EQ(row.syncCells, syncUpdates.size());
        // The first row expects no update, and first() on an empty list is not allowed. The count
        // above has already reported a wrong number.
        if (!syncUpdates.isEmpty()) {
            EXPECT_EQ(0x2000001Eu, syncUpdates.first().at(0).value<tuint32>());
        }
    }
    // The pages take and free the texts.
    QCoreApplication::processEvents();
}

// Full screen, a playback view's video pane is its grid alone: the tool bar under it goes, and
// comes back with the view shown again (both playback views, in the running program).
TEST(PlaybackViewWnd, FullScreenShowsTheVideoPaneWithoutItsToolBar)
{
    StartedClient client;
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    const struct
    {
        const char* name;
        unsigned int kind;
        unsigned int pane;
    } cases[] = {
        {"playback", CViewElement::VIEW_TYPE_PLAYBACK, CPlaybackViewWnd::ELEMENT_VIDEO},
        {"synchronised playback", CViewElement::VIEW_TYPE_DEVSYN_PLAYBACK, CDevSynPlaybackViewWnd::ELEMENT_VIDEO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A playback view is opened from the home page; the synchronised one is a saved view.
        if (!views->GetViewContentByType(c.kind)) {
            // The id 9001 is used only when the client has no view of this kind yet. The lookup is
            // repeated below, so the rest works with the id of whichever view is found.
            ASSERT_TRUE(views->CreateView(9001, c.kind, QString::fromLatin1(c.name)));
            views->SwitchViewMode(9001, CViewElement::VIEW_MODE_TABBED);
        }
        CViewElement* view = views->GetViewContentByType(c.kind);
        ASSERT_NE(nullptr, view);
        const unsigned int id = view->m_dwViewID;
        auto* pane = qobject_cast<PlaybackPaneBase*>(view->m_pViewUI->GetViewWndElement(c.pane));
        ASSERT_NE(nullptr, pane);
        // In full screen the grid takes the whole pane height; otherwise it ends TOOLBAR_HEIGHT
        // above the bottom. Sizes are read from the pane on each call, so the check holds while
        // the layout is still changing and can be polled.
        const auto laidOut = [pane](bool full) {
            const int grid = full ? pane->height() : pane->height() - PlaybackPaneBase::TOOLBAR_HEIGHT;
            return pane->isVisible() && pane->ToolBar()->isVisible() != full
                   && pane->DisplayArea()->geometry() == QRect(0, 0, pane->width(), grid);
        };
        // Shown as the main window shows a view: with its default page.
        views->ShowView(id);
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(id);
        EXPECT_TRUE(waitFor([&] { return laidOut(false); }));
        views->FullScreenView(id);
        EXPECT_TRUE(waitFor([&] { return laidOut(true); })) << "full screen";
        // ShowView on a view in full screen also ends that state, so the bar must be back and the
        // grid shorter again before the next case starts.
        views->ShowView(id);
        EXPECT_TRUE(waitFor([&] { return laidOut(false); })) << "back from full screen";
    }
}
