// The mode machine of a view window: where the top widget lives and whether it shows after
// each mode switch, show and hide, and the floating window it gets and loses.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "shell/CClientViewWidget.h"
#include "shell/CViewElement.h"
#include "shell/CViewTopWidget.h"
#include "shell/CViewUIManagerBase.h"
#include "shell/PopupDialog.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives views through the view manager and compares what their widgets show with the expected
// states. StateOf reads a view's mode name, the parent of its top widget and its visibility into a
// ViewState, which the equality operator compares and the stream operator prints when a check
// fails. The first test runs one view through a table in which each step starts from the state the
// step before left, so the rows depend on their order. The other two check geometry: the fit of a
// tabbed view to the area, and the size of the floating window.
struct ViewState
{
    std::string mode;
    bool inArea;  // the top widget's parent is the view area
    bool floating; // the top widget's parent is a floating window
    bool visible; // the top widget shows within its parent
};

// The view must exist, as the lookup result is used without a check. The parent is read anew on
// each call because a mode switch gives the top widget another one.
ViewState StateOf(CMonitorViewManager* m, QWidget* area, unsigned int id)
{
    CViewUIManagerBase* ui = m->GetViewContentByID(id)->m_pViewUI;
    QWidget* top = ui->GetViewTopWnd();
    QWidget* parent = top->parentWidget();
    // isVisibleTo asks whether the widget would show if its parent did, so a tabbed view counts as
    // visible even while the area itself is off screen. A floating window must really be visible.
    return {ui->getCurrViewMode()->Name(), parent == area,
            qobject_cast<PopupDialog*>(parent) != nullptr,
            parent && top->isVisibleTo(parent) && (parent == area || parent->isVisible())};
}

bool operator==(const ViewState& a, const ViewState& b)
{
    return a.mode == b.mode && a.inArea == b.inArea && a.floating == b.floating
        && a.visible == b.visible;
}

// googletest finds this operator through the namespace of ViewState. {"FloatShow", false, true,
// false} prints as "FloatShow floating hidden".
std::ostream& operator<<(std::ostream& out, const ViewState& s)
{
    return out << s.mode << (s.inArea ? " in area" : "") << (s.floating ? " floating" : "")
               << (s.visible ? " visible" : " hidden");
}

} // namespace

TEST(ViewMode, EachRequestMovesTheViewAsItsStateAllows)
{
    auto frame = ViewFrame::WithRecordingFactories();
    CMonitorViewManager* m = frame->manager();
    QWidget* area = frame->area();
    frame->window()->show();
    m->CreateView(11, 1, QStringLiteral("A"));
    CViewUIManagerBase* ui = m->GetViewContentByID(11)->m_pViewUI;
    const QRect untouched = ui->GetViewTopWnd()->geometry();
    EXPECT_EQ(std::string("TabUnknow"), ui->getCurrViewMode()->Name());

    // Mode name and visibility are separate: switching a shown view to floating gives FloatShow
    // with nothing visible until the next ShowView, and the way back gives TabShow in the same
    // manner.
    const struct
    {
        const char* step;
        std::function<void()> act;
        ViewState expected;
    } steps[] = {
        {"tab mode touches no widget", [&] { m->SwitchViewMode(11, 2); },
         {"TabHide", true, false, false}},
        {"hiding a hidden view", [&] { EXPECT_FALSE(ui->HideView()); },
         {"TabHide", true, false, false}},
        {"show", [&] { m->ShowView(11); }, {"TabShow", true, false, true}},
        {"show again", [&] { m->ShowView(11); }, {"TabShow", true, false, true}},
        {"hide", [&] { m->HideView(11); }, {"TabHide", true, false, false}},
        {"show, then float", [&] { m->ShowView(11); m->SwitchViewMode(11, 3); },
         {"FloatShow", false, true, false}},
        {"show floating", [&] { m->ShowView(11); }, {"FloatShow", false, true, true}},
        {"hide floating", [&] { m->HideView(11); }, {"FloatHide", false, true, false}},
        {"back to a tab from hidden", [&] { m->SwitchViewMode(11, 2); },
         {"TabHide", true, false, false}},
        {"float while hidden", [&] { m->SwitchViewMode(11, 3); },
         {"FloatHide", false, true, false}},
        {"back to a tab from shown", [&] { m->ShowView(11); m->SwitchViewMode(11, 2); },
         {"TabShow", true, false, false}},
        {"the next show places it", [&] { m->ShowView(11); }, {"TabShow", true, false, true}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(s.expected, StateOf(m, area, 11));
    }
    (void)untouched;
}

TEST(ViewMode, ATabbedViewFillsTheAreaEachTimeItIsShown)
{
    auto frame = ViewFrame::WithRecordingFactories();
    CMonitorViewManager* m = frame->manager();
    m->CreateView(21, 1, QStringLiteral("A"));
    QWidget* top = m->GetViewContentByID(21)->m_pViewUI->GetViewTopWnd();
    const QRect before = top->geometry();
    m->SwitchViewMode(21, 2);
    EXPECT_EQ(before, top->geometry()) << "tab mode alone moves nothing";
    m->ShowView(21);
    EXPECT_EQ(QRect(0, 0, 1280, 700), top->geometry());
    // The area moves to y 55, yet the top widget is expected at 0,0, as its geometry is relative
    // to the area. The second ShowView acts on a view already shown and must still refit it.
    frame->area()->setGeometry(0, 55, 1000, 600);
    m->ShowView(21);
    EXPECT_EQ(QRect(0, 0, 1000, 600), top->geometry());
}

TEST(ViewMode, AHiddenViewFloatsIntoItsOwnWindowAtTheStoredRectangle)
{
    auto frame = ViewFrame::WithRecordingFactories();
    CMonitorViewManager* m = frame->manager();
    m->CreateView(31, 1, QStringLiteral("A"));
    m->SwitchViewMode(31, 2);
    const QRect area = frame->area()->geometry();
    m->SwitchViewMode(31, 3);
    m->SetItemPosition(31, QPoint(40, 30), QSize(1100, 800));
    m->ShowView(31);
    QWidget* window = m->GetViewContentByID(31)->m_pViewUI->GetViewTopWnd()->window();
    ASSERT_NE(nullptr, qobject_cast<PopupDialog*>(window));
    EXPECT_EQ(QSize(1100, 800), window->size());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(area, frame->area()->geometry());
    m->DestroyView(31);
    // A plain processEvents would not run deleteLater requests here, outside an event loop, so
    // they are sent by type before the frame goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
