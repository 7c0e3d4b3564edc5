// The view area and the view top widget: who keeps which size, the page list, the black frame.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "shell/CClientViewWidget.h"
#include "shell/CViewElement.h"
#include "shell/CViewTopWidget.h"
#include "shell/CViewUIManagerBase.h"

#include <QColor>
#include <QEvent>
#include <QImage>

#include <gtest/gtest.h>

// Checks how widgets take their size when the area around them is resized, and what a bare top
// widget lists and paints. The first test reaches its two top widgets through the manager, one
// tabbed and one floating, and then resizes the area. The other two build a CViewTopWidget without
// a parent and work on it directly.
TEST(ViewArea, ResizingTheAreaResizesOnlyTheTopWidgetsItHolds)
{
    auto frame = ViewFrame::WithRecordingFactories();
    CMonitorViewManager* m = frame->manager();
    frame->window()->show();
    for (unsigned int id : {41u, 42u}) {
        m->CreateView(id, 1, QString::number(id));
        m->SwitchViewMode(id, 2);
        m->ShowView(id);
    }
    m->SwitchViewMode(42, 3);
    m->SetItemPosition(42, QPoint(0, 0), QSize(1024, 768));
    m->ShowView(42);
    QWidget* tabbed = m->GetViewContentByID(41)->m_pViewUI->GetViewTopWnd();
    QWidget* floating = m->GetViewContentByID(42)->m_pViewUI->GetViewTopWnd();
    // Read back just before the resize, so the check is that the area's resize leaves the floating
    // widget alone, not that it measures 1024x768.
    const QSize floatingSize = floating->size();
    frame->area()->resize(900, 500);
    EXPECT_EQ(QRect(0, 0, 900, 500), tabbed->geometry());
    EXPECT_EQ(floatingSize, floating->size());
}

TEST(ViewTopWidget, PagesFillItAndAreListedOncePerAddition)
{
    widgetTestApp();
    CViewTopWidget top(nullptr, 1);
    QWidget* page = new QWidget(&top);
    QWidget* other = new QWidget(&top);
    top.AddPage(page);
    top.AddPage(page);
    top.AddPage(other);
    top.show();
    top.resize(320, 200);
    EXPECT_EQ(QRect(0, 0, 320, 200), page->geometry());
    EXPECT_EQ(QRect(0, 0, 320, 200), other->geometry());
    top.RemovePage(page);
    // Three additions less one removal leave two entries, page and other.
    EXPECT_EQ(2, top.Pages().size());
    EXPECT_TRUE(top.Pages().contains(page)) << "one entry goes at a time";
    top.RemovePage(page);
    EXPECT_FALSE(top.Pages().contains(page));
}

TEST(ViewTopWidget, AnEmptyTopWidgetIsBlack)
{
    widgetTestApp();
    CViewTopWidget top(nullptr, 1);
    top.resize(64, 48);
    top.show();
    const QImage shot = top.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The centre and two opposite corners, one pixel in: the last pixel of 64x48 is (63, 47).
    for (const QPoint& p : {QPoint(1, 1), QPoint(32, 24), QPoint(62, 46)})
        EXPECT_EQ(QColor(Qt::black), QColor(shot.pixel(p))) << p.x() << "," << p.y();
}
