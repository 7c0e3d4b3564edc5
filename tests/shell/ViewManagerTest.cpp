// The view manager: the events around every change of a view, the order of the calls into a
// view's controller and window, the tabs it keeps in step, and look-ups of unknown views.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "shell/CFrameTabCtrl.h"
#include "shell/CTabButton.h"
#include "shell/CViewElement.h"
#include "shell/CViewTopWidget.h"
#include "shell/CViewUIManagerBase.h"
#include "shell/PopupDialog.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Drives a CMonitorViewManager through the life of its views and compares the outcome with fixed
// lists of events, controller calls and tabs. Each test builds its own frame and takes the manager
// from it. Events are pairs of an event number and a view id, collected by an EventRecorder, while
// the calls into controllers and factories land in the log behind CallLog(), which tests clear
// between phases. The table tests run their rows in order on one view, so a row starts from the
// state the previous one left.
typedef std::vector<std::pair<unsigned int, unsigned int>> Events;

// Adds one for each top-level widget that casts to PopupDialog. The count covers the whole
// application, so a caller compares it with a count taken earlier, not with zero.
int CountPopups()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += qobject_cast<PopupDialog*>(w) != nullptr;
    return count;
}

} // namespace

TEST(ViewManager, EveryChangeSendsItsEventsInOrder)
{
    auto frame = ViewFrame::WithRecordingFactories();
    CMonitorViewManager* m = frame->manager();
    EventRecorder events;
    // The order of the rows matters. When "minimise" runs, the view is already hidden by the row
    // before, and 1029 is still expected ahead of 1030.
    const struct
    {
        const char* step;
        std::function<void()> act;
        Events expected;
    } steps[] = {
        {"create", [&] { m->CreateView(101, 1, QStringLiteral("Live A")); }, {{1025, 101}}},
        {"switch to tabbed sends nothing", [&] { m->SwitchViewMode(101, 2); }, {}},
        {"show", [&] { m->ShowView(101); }, {{1027, 101}}},
        {"full screen", [&] { m->FullScreenView(101); }, {{1028, 101}}},
        {"back from full screen", [&] { m->ShowView(101); }, {{1027, 101}}},
        {"hide", [&] { m->HideView(101); }, {{1029, 101}}},
        {"minimise hides first", [&] { m->MinView(101); }, {{1029, 101}, {1030, 101}}},
        {"float sends nothing", [&] { m->SwitchViewMode(101, 3); }, {}},
        {"position", [&] { m->SetItemPosition(101, QPoint(10, 20), QSize(1024, 768)); },
         {{1032, 101}}},
        {"size", [&] { m->ReSizeView(101, QSize(1100, 800)); }, {{1032, 101}}},
        {"show floating", [&] { m->ShowView(101); }, {{1027, 101}}},
        {"hide id 0 does nothing", [&] { EXPECT_FALSE(m->HideView(0)); }, {}},
        {"close", [&] { m->DestroyView(101); }, {{1026, 101}}},
        {"destroying an unknown view", [&] { m->DestroyView(101); }, {}},
        {"a second view", [&] {
             m->CreateView(102, 8, QStringLiteral("Pane"));
             m->SwitchViewMode(102, 2);
         }, {{1025, 102}}},
        {"quit sends nothing", [&] { m->Quit(); }, {}},
    };
    for (const auto& s : steps) {
        // All rows share one assertion, so the trace is what names the failing step.
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(s.expected, events.Take());
    }
}

TEST(ViewManager, CreationAndQuitCallTheControllerAndFactoryInTheirOrder)
{
    auto frame = ViewFrame::WithRecordingFactories();
    CMonitorViewManager* m = frame->manager();
    m->CreateView(201, 1, QStringLiteral("A"));
    m->CreateView(202, 8, QStringLiteral("B"));
    EXPECT_EQ((std::vector<std::string>{"CreateOPCtrl 201", "CreateViewUI 201", "Initial 201",
                                        "LoadInfo 201", "CreateOPCtrl 202", "CreateViewUI 202",
                                        "Initial 202", "LoadInfo 202"}),
              CallLog());
    // Drops the eight creation entries, so that the next comparison sees the calls of Quit alone.
    CallLog().clear();
    m->Quit();
    // One view at a time, in ascending id: its content saved, then torn down.
    EXPECT_EQ((std::vector<std::string>{"SaveInfo 201", "Quit 201", "DestroyViewUI 201",
                                        "~Ctrl 201", "SaveInfo 202", "Quit 202",
                                        "DestroyViewUI 202", "~Ctrl 202"}),
              CallLog());
    EXPECT_EQ(0, m->GetCount());
}

TEST(ViewManager, TheControllerResumesOnlyWhenTheViewComesIntoSight)
{
    auto frame = ViewFrame::WithRecordingFactories();
    CMonitorViewManager* m = frame->manager();
    m->CreateView(301, 1, QStringLiteral("A"));
    m->SwitchViewMode(301, 2);
    // A call is expected only where visibility changes: going from shown to full screen logs
    // nothing, while going from hidden to full screen logs Resume.
    const struct
    {
        const char* step;
        std::function<void()> act;
        std::vector<std::string> calls;
    } steps[] = {
        {"first show", [&] { m->ShowView(301); }, {"Resume 301"}},
        {"shown again", [&] { m->ShowView(301); }, {}},
        {"full screen from shown", [&] { m->FullScreenView(301); }, {}},
        {"hide", [&] { m->HideView(301); }, {"Suspend 301"}},
        {"full screen from hidden", [&] { m->FullScreenView(301); }, {"Resume 301"}},
        {"minimise", [&] { m->MinView(301); }, {"Suspend 301"}},
    };
    // Creating the view has already logged calls, which would otherwise be counted against the
    // first row.
    CallLog().clear();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(s.calls, CallLog());
        CallLog().clear();
    }
}

TEST(ViewManager, AKindWithoutAFactoryCreatesNothing)
{
    auto frame = ViewFrame::WithRecordingFactories();
    CMonitorViewManager* m = frame->manager();
    EventRecorder events;
    // The refusal must leave no trace: no view counted or found, no event sent, and no controller
    // made.
    EXPECT_FALSE(m->CreateView(401, 6, QStringLiteral("Map")));
    EXPECT_EQ(0, m->GetCount());
    EXPECT_EQ(nullptr, m->GetViewContentByID(401));
    EXPECT_TRUE(events.Take().empty());
    EXPECT_TRUE(CallLog().empty());
}

TEST(ViewManager, TabsFollowTheTabbedViews)
{
    auto frame = ViewFrame::WithRecordingFactories();
    CMonitorViewManager* m = frame->manager();
    CFrameTabCtrl* tabs = frame->tabs();
    m->CreateView(501, 1, QStringLiteral("A"));
    m->CreateView(502, 1, QStringLiteral("B"));
    EXPECT_EQ(0, tabs->Count()) << "a view without a mode has no tab";
    m->SwitchViewMode(501, 2);
    m->SwitchViewMode(502, 2);
    EXPECT_EQ(2, tabs->Count());
    m->ShowView(501);
    EXPECT_EQ(501u, tabs->CurrentValue());

    // Minimising takes the tab away, but the view stays in the manager and can still be looked up
    // by id.
    m->MinView(501);
    EXPECT_FALSE(tabs->FindItem(501));
    EXPECT_TRUE(m->GetViewContentByID(501)->IsMinView());
    m->ShowView(501);
    EXPECT_TRUE(tabs->FindItem(501)) << "showing a minimised view brings its tab back";
    EXPECT_EQ(501u, tabs->CurrentValue());

    // The new text has to reach both the tab and the manager's own answer.
    m->SetItemText(502, QStringLiteral("Renamed"));
    EXPECT_EQ(QStringLiteral("Renamed"), tabs->FindTab(502)->text());
    EXPECT_EQ(QStringLiteral("Renamed"), m->GetItemText(502));

    // Minimising and showing 501 moved its tab behind that of 502, so the order is now 502, 501.
    EXPECT_EQ(501u, m->ShowLastTabItemView()) << "the tab added again is the last one";
    m->SwitchViewMode(502, 3);
    EXPECT_FALSE(tabs->FindItem(502));
}

TEST(ViewManager, AFloatingViewGetsOneWindowWhichGoesWithTheView)
{
    auto frame = ViewFrame::WithRecordingFactories();
    CMonitorViewManager* m = frame->manager();
    // Taken before any view exists here, so popups left by other tests do not upset the later
    // comparisons.
    const int before = CountPopups();
    m->CreateView(601, 1, QStringLiteral("A"));
    m->SwitchViewMode(601, 2);
    // A second tabbed view, so that one stays in the tabs when 601 floats.
    m->CreateView(602, 1, QStringLiteral("B"));
    m->SwitchViewMode(602, 2);
    m->ShowView(601);
    m->SwitchViewMode(601, 3);
    EXPECT_EQ(before + 1, CountPopups());
    m->SetItemText(601, QStringLiteral("Floating A"));
    // The view's top widget sits inside the popup, and window() climbs from it to the enclosing
    // top-level window.
    QWidget* popup = m->GetViewContentByID(601)->m_pViewUI->GetViewTopWnd()->window();
    ASSERT_NE(nullptr, qobject_cast<PopupDialog*>(popup));
    EXPECT_EQ(QStringLiteral("Floating A"), qobject_cast<PopupDialog*>(popup)->tabText());

    m->DestroyView(601);
    // No event loop runs here, so objects given to deleteLater() would stay alive and still be
    // counted. Sending the deferred deletes by hand lets them go first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(before, CountPopups());
    EXPECT_FALSE(frame->tabs()->FindItem(601));
}

TEST(ViewManager, LookUpsOfUnknownViewsAnswerEmpty)
{
    auto frame = ViewFrame::WithRecordingFactories();
    CMonitorViewManager* m = frame->manager();
    EXPECT_FALSE(m->SetItemPosition(7, QPoint(), QSize()));
    EXPECT_FALSE(m->ReSizeView(7, QSize()));
    EXPECT_FALSE(m->SetItemText(7, QStringLiteral("x")));
    EXPECT_TRUE(m->GetItemText(7).isEmpty());
    EXPECT_FALSE(m->SetItemData(7, 5));
    EXPECT_EQ(0u, m->GetItemData(7));
    EXPECT_EQ(nullptr, m->GetViewContentByType(4));
    unsigned int shown = 0;
    EXPECT_FALSE(m->GetTabShowViewID(shown));
    // With no views the head position is null, which ends a walk before its first step.
    EXPECT_EQ(nullptr, m->GetHeadPosition());
}

TEST(ViewManager, ATabMayBeDraggedOutOnlyWhileAnotherTabbedViewRemains)
{
    auto frame = ViewFrame::WithRecordingFactories();
    CMonitorViewManager* m = frame->manager();
    m->CreateView(701, 1, QStringLiteral("A"));
    m->CreateView(702, 8, QStringLiteral("Pane"));
    EXPECT_TRUE(m->IsCanDraged(701)) << "no view is tabbed yet";
    m->SwitchViewMode(701, 2);
    m->ShowView(701);
    EXPECT_FALSE(m->IsCanDraged(701)) << "the only tabbed view";
    m->SwitchViewMode(702, 2);
    // Hiding keeps the view in tabbed mode, so 702 still counts as a remaining tab for 701.
    m->HideView(702);
    EXPECT_TRUE(m->IsCanDraged(701)) << "a hidden tabbed view remains";
    EXPECT_FALSE(m->IsCanDraged(702)) << "the function pane never floats";
    // The mode of 702 is not switched here, yet minimising is enough to stop it counting, and 701
    // is the last tab again.
    m->MinView(702);
    EXPECT_FALSE(m->IsCanDraged(701)) << "a minimised view has no tab";
}

TEST(ViewManager, WalksGoInAscendingIdOrder)
{
    auto frame = ViewFrame::WithRecordingFactories();
    CMonitorViewManager* m = frame->manager();
    // Created out of order, so an ascending walk cannot come from the order of creation.
    for (unsigned int id : {903u, 901u, 902u})
        m->CreateView(id, 1, QString::number(id));
    std::vector<unsigned int> walked;
    // GetNext moves pos on by itself, which is why the loop has no step of its own; pos becomes
    // null after the last view.
    for (void* pos = m->GetHeadPosition(); pos;)
        walked.push_back(m->GetNext(pos)->m_dwViewID);
    EXPECT_EQ((std::vector<unsigned int>{901, 902, 903}), walked);
    // All three views are of type 1, and the look-up gives the one with the lowest id.
    EXPECT_EQ(901u, m->GetViewContentByType(1)->m_dwViewID);
    m->SwitchViewMode(903, 2);
    m->ShowView(903);
    m->SwitchViewMode(902, 2);
    // 903 was shown first, but 902 is now in full screen and is the one reported below.
    m->FullScreenView(902);
    unsigned int shown = 0;
    ASSERT_TRUE(m->GetTabShowViewID(shown));
    EXPECT_EQ(902u, shown);
}

TEST(ViewManager, LookUpsFromOtherThreadsWhileViewsComeAndGo)
{
    auto frame = ViewFrame::WithRecordingFactories();
    CMonitorViewManager* m = frame->manager();
    // Written by this thread and read by the lookers, so it has to be atomic; found is atomic
    // because both lookers add to it.
    std::atomic<bool> running(true);
    std::atomic<long> found(0);
    std::vector<std::thread> lookers;
    for (int t = 0; t < 2; ++t)
        lookers.emplace_back([&] {
            while (running) {
                // The same ten ids that the main thread creates and destroys, so look-ups meet
                // views that are coming or going.
                for (unsigned int id = 1000; id < 1010; ++id) {
                    if (m->IsViewExist(id))
                        ++found;
                    unsigned int shown = 0;
                    m->GetTabShowViewID(shown);
                    // The returned pointer is not followed, because the main thread may destroy
                    // that view at any moment.
                    m->GetViewContentByType(1);
                }
            }
        });
    // Sixty rounds over ten ids use each id six times; round 37, for example, takes 1007. Each
    // round destroys its view before the next begins.
    for (int round = 0; round < 60; ++round) {
        const unsigned int id = 1000 + static_cast<unsigned int>(round % 10);
        m->CreateView(id, 1, QStringLiteral("V"));
        m->SwitchViewMode(id, 2);
        m->ShowView(id);
        m->DestroyView(id);
    }
    // Must come before the joins: the lookers loop until they see it, and join() would otherwise
    // wait forever. Joining here also ends their use of the manager before the frame goes.
    running = false;
    for (std::thread& t : lookers)
        t.join();
    EXPECT_EQ(0, m->GetCount());
}
