// The pop-up panels of the live page that open at the mouse or at a button of the cell tool
// bar (the PTZ panel, the volume pop-up) lie inside the available area of the screen, moved up
// or left only as far as that takes. The page's window stands in the lower right corner of the
// run's X screen, so that its lower cells are near the screen's bottom and right edges. The
// PTZ panels are kept in the build folder ("live_view_shots") for a person to look at.
#include "LiveViewTestSupport.h"
#include "WidgetTestSupport.h"

#include "CAudioCtrlDlg.h"
#include "CLivePreviewFuncPageMain.h"
#include "CLivePreviewOPCtrl.h"
#include "CSimDevice.h"
#include "CTXBar.h"
#include "PTZCtrlDlg.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace live_test;

namespace {

const unsigned int kAudioDome = 2000; // channels 2001 to 2004 with audio and PTZ

class PopUpPlacementTest : public CLiveViewFixture
{
protected:
    void SetUp() override
    {
        CLiveViewFixture::SetUp();
        if (IsSkipped())
            return;
        m_sim = StartSim(4);
        ASSERT_NE(nullptr, m_sim);
        Recorder dome;
        dome.nodeID = kAudioDome;
        dome.channels = 4;
        dome.port = m_sim->GetPort();
        dome.streams += "<AUDIO>1</AUDIO><PTZEnable>1</PTZEnable>";
        ASSERT_TRUE(StartRecorders({dome}));
        ASSERT_TRUE(OpenView());
        m_area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget* window = Window();
        const QPoint corner = m_area.bottomRight() - QPoint(window->frameGeometry().width() - 1,
                                                            window->frameGeometry().height() - 1);
        window->move(corner);
        ASSERT_TRUE(WaitForUI([&] {
            return window->frameGeometry().bottomRight() == m_area.bottomRight();
        })) << "the window is not in the screen's lower right corner";
        m_pane = Page()->VideoPane();
        m_grid = Ctrl()->GetVideoDisplayWndManager();
        ASSERT_EQ(4, m_grid->GetRegionCellCount());
    }
    void TearDown() override
    {
        CLiveViewFixture::TearDown();
        if (m_sim)
            m_sim->Stop();
    }

    // The cell's rectangle on the screen.
    QRect CellOnScreen(int cell)
    {
        QRect r;
        m_grid->GetRegionCellRect(cell, r);
        return QRect(m_pane->VideoArea()->mapToGlobal(r.topLeft()), r.size());
    }
    static void MoveMouse(const QPoint& to)
    {
        ASSERT_TRUE(WaitForUI([&] {
            QCursor::setPos(to);
            return QCursor::pos() == to;
        }));
    }
    // Right-clicks the pane at the global point and clicks the menu's entry.
    void ChooseFromMenu(const QPoint& at, const QString& entry)
    {
        bool found = false;
        WhenPopupShown([&](QWidget* popup) {
            auto* menu = static_cast<QMenu*>(popup);
            for (QAction* action : menu->actions())
                if (action->text() == entry) {
                    found = true;
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, m_pane->mapFromGlobal(at), at);
        QCoreApplication::sendEvent(m_pane, &event);
        EXPECT_TRUE(found) << "no \"" << entry.toStdString() << "\" in the menu";
    }

    std::unique_ptr<devsim::CSimDevice> m_sim;
    QRect m_area;
    Vyre_LiveVideoDisplayAndFuncUI* m_pane = nullptr;
    CVideoDisplayWndManager* m_grid = nullptr;
};

// Fixed: opened in a lower cell, the panel reached past the screen's bottom, so that its preset
// list could not be reached.
TEST_F(PopUpPlacementTest, ThePTZPanelOpenedInALowerCellLiesInsideTheScreen)
{
    ASSERT_TRUE(Ctrl()->OpenCHStream(kAudioDome + 1, ZORM_DEFINE::ULMO_STREAM_MAIN, 2));
    ASSERT_TRUE(Ctrl()->OpenCHStream(kAudioDome + 2, ZORM_DEFINE::ULMO_STREAM_MAIN, 3));
    ASSERT_TRUE(m_streamEvents.WaitCount(772, 2)) << "the recorder opened fewer than 2 streams";
    PTZCtrlDlg* panel = m_pane->PTZPanel();
    CTXBar* bar = m_pane->CellToolBar();
    const QString entry = Tr("IDCS_PTZ_CTRL");
    const struct {
        const char* name;
        const char* shot;
        int cell;
        std::function<QPoint(const QRect&)> mouse; // from the cell's rectangle on the screen
        bool toolBar;                              // the bar's button, else the cell's menu
    } cases[] = {
        {"the menu of the lower left cell", "ptz_lower_left_cell.png", 2,
         [](const QRect& r) { return r.center(); }, false},
        {"the menu at the lower right cell's corner", "ptz_lower_right_corner.png", 3,
         [](const QRect& r) { return r.bottomRight() - QPoint(5, 5); }, false},
        {"the tool bar of the lower right cell", "ptz_cell_tool_bar.png", 3,
         [](const QRect&) { return QPoint(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->hide();
        const QRect cell = CellOnScreen(c.cell);
        QPoint mouse = c.mouse(cell);
        if (c.toolBar) {
            m_grid->SetCurSel(c.cell);
            bar->UpdateButtonState(static_cast<int>(kAudioDome + 2));
            bar->ShowOver(cell);
            QWidget* button = bar->widgetForAction(bar->PTZAction());
            ASSERT_TRUE(button && button->isVisible());
            mouse = button->mapToGlobal(button->rect().center());
            MoveMouse(mouse);
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            MoveMouse(mouse);
            ChooseFromMenu(mouse, entry);
        }
        ASSERT_TRUE(WaitForUI([&] { return panel->isVisible(); })) << "no PTZ panel";
        EXPECT_TRUE(WaitForUI([&] { return shownOnScreen(panel); }))
            << "the screen does not show the whole panel";
        KeepShot(Window(), c.shot);
        const QRect frame = panel->frameGeometry();
        EXPECT_TRUE(m_area.contains(frame)) << "panel " << frame.left() << "," << frame.top()
                                            << " to " << frame.right() << "," << frame.bottom();
        ASSERT_GT(mouse.y() + PTZCtrlDlg::HEIGHT - 1, m_area.bottom()) << "the case tests nothing";
        EXPECT_EQ(m_area.bottom(), frame.bottom()) << "moved up further than needed";
        EXPECT_EQ(std::min(mouse.x(), m_area.right() + 1 - PTZCtrlDlg::WIDTH), frame.left());
        bar->hide();
    }
    panel->hide();
}

// The volume pop-up opens above its button; over a cell at the top of the screen it is moved
// down onto the screen.
TEST_F(PopUpPlacementTest, TheVolumePopUpLiesInsideTheScreen)
{
    CTXBar* bar = m_pane->CellToolBar();
    CAudioCtrlDlg* popup = bar->AudioCtrl();
    const struct {
        const char* name;
        QRect cell; // on the screen
        bool fits;
    } cases[] = {
        {"a lower cell", CellOnScreen(3), true},
        {"a cell at the top of the screen", QRect(m_area.left() + 100, m_area.top(), 400, 70), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar->UpdateButtonState(static_cast<int>(kAudioDome + 1));
        bar->ShowOver(c.cell);
        QWidget* button = bar->widgetForAction(bar->AudioOnAction());
        ASSERT_TRUE(button && button->isVisible());
        const QPoint corner = button->mapToGlobal(QPoint(0, 0));
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(WaitForUI([&] { return popup->isVisible(); })) << "no volume pop-up";
        const QRect frame = popup->frameGeometry();
        EXPECT_TRUE(m_area.contains(frame)) << "pop-up " << frame.left() << "," << frame.top()
                                            << " to " << frame.right() << "," << frame.bottom();
        EXPECT_EQ(corner.x(), frame.left());
        EXPECT_EQ(c.fits ? corner.y() - popup->height() : m_area.top(), frame.top());
        popup->hide();
        bar->hide();
    }
}

} // namespace
