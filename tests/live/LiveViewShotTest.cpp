// A live page with four channels of a simulated recorder playing, photographed on the run's X
// display: every cell must show a picture (many colours, not the cells' dark background), and
// a closed cell its background in the window it keeps.
// Then a snapshot of a playing cell with three pictures configured writes three BMP files named
// after the channel and the pictures' times. The screenshot is kept in the build folder
// ("live_view_shots") for a person to look at.
#include "LiveViewTestSupport.h"
#include "WidgetTestSupport.h"

#include "CDecodeFrameData.h"
#include "CPictureDisplayStatic.h"
#include "CLivePreviewFuncPageMain.h"
#include "CLivePreviewOPCtrl.h"
#include "CSimDevice.h"
#include "CTXBar.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"
#include "widgets/ToolbarButton.h"

#include "CCfgItem_PathSet.h"
#include "Lexa.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace live_test;

namespace {

class CPictureCounter : public CSyncObserver<CDecodeFrameData*>
{
public:
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>*) override
    {
        if (frame && frame->m_dwKind == CDecodeFrameData::KIND_PICTURE)
            ++pictures;
    }
    std::atomic<int> pictures{0};
};

struct Census {
    int colors = 0;
    double background = 0; // share of the cells' own dark background
};

Census Count(const QImage& image)
{
    QSet<QRgb> colors;
    long dark = 0, all = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            colors.insert(p & 0xFFFFFF);
            ++all;
            if (qAbs(qRed(p) - 20) < 6 && qAbs(qGreen(p) - 25) < 6 && qAbs(qBlue(p) - 30) < 6)
                ++dark;
        }
    Census c;
    c.colors = colors.size();
    c.background = all ? double(dark) / all : 1;
    return c;
}

// What the cell's own window shows: the media library draws into it.
Census CellCensus(CVideoDisplayWndManager* grid, int cell)
{
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(grid->GetCellWidget(cell)->winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    return Count(image.copy(image.rect().adjusted(4, 4, -4, -4)));
}

bool ShowsPicture(const Census& c) { return c.colors >= 200 && c.background <= 0.5; }
bool ShowsBackground(const Census& c) { return c.background >= 0.95; }

class LiveViewShotTest : public CLiveViewFixture
{
protected:
    void SetUp() override
    {
        CLiveViewFixture::SetUp();
        if (IsSkipped())
            return;
        m_sim = StartSim(4, LIVE_VIEW_CLIP, 320, 240, 25);
        ASSERT_NE(nullptr, m_sim);
        Recorder r;
        r.nodeID = 1000;
        r.channels = 4;
        r.port = m_sim->GetPort();
        ASSERT_TRUE(StartRecorders({r}));
        ASSERT_TRUE(OpenView());
    }
    void TearDown() override
    {
        if (Ctrl())
            for (int cell = 0; cell < 4; ++cell)
                Ctrl()->DeleteObserver(cell, &m_counters[cell]);
        CLiveViewFixture::TearDown();
        if (m_sim)
            m_sim->Stop();
    }

    std::unique_ptr<devsim::CSimDevice> m_sim;
    CPictureCounter m_counters[4];
};

} // namespace

TEST_F(LiveViewShotTest, FourPlayingChannelsShowPicturesInTheirCells)
{
    CLivePreviewOPCtrl* ctrl = Ctrl();
    ASSERT_TRUE(ctrl->OpenStream(1000, 0));
    ASSERT_TRUE(m_streamEvents.WaitCount(772, 4)) << "the recorder opened fewer than 4 streams";
    for (int cell = 0; cell < 4; ++cell)
        ASSERT_NE(0u, ctrl->AddObserver(cell, &m_counters[cell]));
    ASSERT_TRUE(WaitForUI([&] {
        for (auto& c : m_counters)
            if (c.pictures < 10)
                return false;
        return true;
    })) << "cells decoded too few pictures";

    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    QWidget* area = Page()->VideoPane()->VideoArea();
    std::vector<Census> cells(4);
    const bool drawn = WaitForUI([&] {
        bool all = true;
        for (int cell = 0; cell < 4; ++cell) {
            cells[cell] = CellCensus(grid, cell);
            all = all && ShowsPicture(cells[cell]);
        }
        return all;
    }, 20000);
    (void)area;
    KeepShot(Window(), "four_channels.png");
    for (int cell = 0; cell < 4; ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_GE(cells[cell].colors, 200) << "blank cell";
        EXPECT_LE(cells[cell].background, 0.5) << "the cell shows its background";
    }
    EXPECT_TRUE(drawn);
}

// After a split change only the selected cell's new frame is green: no piece of the old one
// stays in the gaps the cells' windows never covered.
TEST_F(LiveViewShotTest, ASplitChangeLeavesOnlyTheSelectedCellsNewFrame)
{
    Vyre_LiveVideoDisplayAndFuncUI* pane = Page()->VideoPane();
    CVideoDisplayWndManager* grid = Ctrl()->GetVideoDisplayWndManager();
    const auto frame = [&] {
        QRect r;
        grid->GetRegionCellRect(grid->GetCurSel(), r);
        return r.translated(pane->VideoArea()->pos()).adjusted(-2, -2, 2, 2);
    };
    const struct {
        int button, cells;
    } splits[] = {{1, 4}, {2, 9}, {0, 1}, {1, 4}, {3, 16}, {1, 4}};
    for (const auto& split : splits) {
        SCOPED_TRACE(split.cells);
        QTest::mouseClick(pane->SplitButton(split.button), Qt::LeftButton);
        ASSERT_EQ(split.cells, grid->GetRegionCellCount());
        if (split.cells == 4)
            grid->SetCurSel(0);
        int left = -1;
        // The screen shows the new frame once the window system has drawn it.
        WaitForUI([&] { return (left = greenOutside(pane, frame())) == 0; });
        KeepShot(Window(), (QStringLiteral("split_%1.png").arg(split.cells)).toLatin1().constData());
        EXPECT_EQ(0, left) << "green pixels of an old frame";
    }
}

// The mouse over a playing cell shows the cell's tool bar along its bottom, on the screen: the
// bar is a window of its own, which must stay above the page's window also without a window
// manager (the run's X server has none).
TEST_F(LiveViewShotTest, TheCellToolBarShowsOnTheScreenOverTheCellUnderTheMouse)
{
    CLivePreviewOPCtrl* ctrl = Ctrl();
    ASSERT_TRUE(ctrl->OpenStream(1000, 0));
    ASSERT_TRUE(m_streamEvents.WaitCount(772, 4)) << "the recorder opened fewer than 4 streams";
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    ASSERT_TRUE(WaitForUI([&] { return ShowsPicture(CellCensus(grid, 1)); }, 20000));
    Window()->activateWindow();
    ASSERT_TRUE(WaitForUI([&] { return Window()->isActiveWindow(); }));
    CTXBar* bar = Page()->VideoPane()->CellToolBar();
    QWidget* cell = grid->GetCellWidget(1);
    // The pointer moves as the user's does: the X server reports the motion.
    ASSERT_TRUE(WaitForUI([&] {
        QCursor::setPos(cell->mapToGlobal(cell->rect().center() + QPoint(1, 0)));
        QCursor::setPos(cell->mapToGlobal(cell->rect().center()));
        return bar->isVisible();
    })) << "no tool bar over the cell under the mouse";
    QRect region;
    grid->GetRegionCellRect(1, region);
    const QRect onScreen(Page()->VideoPane()->VideoArea()->mapToGlobal(region.topLeft()), region.size());
    EXPECT_EQ(QPoint(onScreen.left(), onScreen.bottom() - 29), bar->geometry().topLeft());
    EXPECT_EQ(onScreen.width(), bar->width());
    EXPECT_TRUE(WaitForUI([&] { return shownOnScreen(bar); })) << "the tool bar is not on the screen";
    KeepShot(Window(), "cell_tool_bar.png");
}

// A closed cell keeps its native window (the next stream draws into the same one) and shows
// its background at once, with no picture of the closed stream left in it: one cell, then all,
// then the four open again.
TEST_F(LiveViewShotTest, ClosedCellsKeepTheirWindowsAndShowTheirBackground)
{
    CLivePreviewOPCtrl* ctrl = Ctrl();
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    std::vector<WId> windows;
    for (int cell = 0; cell < 4; ++cell)
        windows.push_back(grid->GetCellWidget(cell)->winId());
    const auto looks = [&](const std::vector<bool>& picture) {
        return WaitForUI([&] {
            for (int cell = 0; cell < 4; ++cell) {
                const Census c = CellCensus(grid, cell);
                if (picture[cell] ? !ShowsPicture(c) : !ShowsBackground(c))
                    return false;
            }
            return true;
        }, 20000);
    };
    const auto sameWindows = [&] {
        for (int cell = 0; cell < 4; ++cell) {
            SCOPED_TRACE(cell);
            EXPECT_EQ(windows[cell], grid->GetCellWidget(cell)->winId());
            EXPECT_EQ(reinterpret_cast<void*>(windows[cell]), grid->GetWnd(cell));
        }
    };

    ASSERT_TRUE(ctrl->OpenStream(1000, 0));
    ASSERT_TRUE(m_streamEvents.WaitCount(772, 4));
    ASSERT_TRUE(looks({true, true, true, true})) << "the four cells show no pictures";
    KeepShot(Window(), "close_0_four_open.png");

    ASSERT_TRUE(ctrl->CloseStream(1));
    EXPECT_TRUE(looks({true, false, true, true})) << "the closed cell shows a picture";
    KeepShot(Window(), "close_1_second_closed.png");
    sameWindows();

    ctrl->CloseAllStream();
    EXPECT_TRUE(looks({false, false, false, false})) << "a closed cell shows a picture";
    KeepShot(Window(), "close_2_all_closed.png");
    sameWindows();

    ASSERT_TRUE(ctrl->OpenStream(1000, 0));
    ASSERT_TRUE(m_streamEvents.WaitCount(772, 8));
    EXPECT_TRUE(looks({true, true, true, true})) << "a reopened cell shows no picture";
    KeepShot(Window(), "close_3_reopened.png");
    sameWindows();
}

TEST_F(LiveViewShotTest, SnapshotWritesTheConfiguredNumberOfNamedPictures)
{
    QTemporaryDir snaps;
    ASSERT_TRUE(snaps.isValid());
    SetSnapshotSettings(3, snaps.path());
    CLivePreviewOPCtrl* ctrl = Ctrl();
    ASSERT_TRUE(ctrl->OpenCHStream(1002, ZORM_DEFINE::ULMO_STREAM_MAIN, 1));
    ASSERT_TRUE(m_streamEvents.WaitCount(772, 1));
    ctrl->GetVideoDisplayWndManager()->SetCurSel(1);
    Page()->VideoPane()->slot_Snap();
    Vyre_LiveVideoDisplayAndFuncUI::SnapInfo info;
    ASSERT_TRUE(Page()->VideoPane()->GetSnapInfo(1, info));
    EXPECT_EQ(1002u, info.dwChannelID);
    QStringList files;
    ASSERT_TRUE(WaitForUI([&] {
        files = QDir(snaps.path()).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
        return files.size() >= 3;
    })) << files.join(QLatin1Char(' ')).toStdString();
    Pump(300);
    files = QDir(snaps.path()).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    EXPECT_EQ(3, files.size()) << files.join(QLatin1Char(' ')).toStdString();
    QSet<QString> unique(files.begin(), files.end());
    EXPECT_EQ(3, unique.size());
    for (const QString& f : files) {
        EXPECT_TRUE(f.startsWith(QStringLiteral("recorder 1000_camera 2_"))) << f.toStdString();
        EXPECT_FALSE(QImage(snaps.filePath(f)).isNull()) << f.toStdString();
    }
}

// A fresh account has no pictures folder yet: the default snapshot folder is made at the first
// snapshot, while a folder the user chose and that is gone is refused and not made.
TEST_F(LiveViewShotTest, TheDefaultSnapshotFolderIsMadeAtTheFirstSnapshot)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const QDir pictures(home.filePath(QStringLiteral("Pictures")));
    ASSERT_EQ(pictures.path() + QLatin1Char('/'), CCfgItem_PathSet::DefaultCaptureFolder());
    SetSnapshotSettings(1, CCfgItem_PathSet::DefaultCaptureFolder());
    CLivePreviewOPCtrl* ctrl = Ctrl();
    ASSERT_TRUE(ctrl->OpenCHStream(1002, ZORM_DEFINE::ULMO_STREAM_MAIN, 1));
    ASSERT_TRUE(m_streamEvents.WaitCount(772, 1));
    ctrl->GetVideoDisplayWndManager()->SetCurSel(1);
    Page()->VideoPane()->slot_Snap();
    QStringList files;
    EXPECT_TRUE(WaitForUI([&] {
        files = pictures.entryList({QStringLiteral("*.bmp")}, QDir::Files);
        return !files.isEmpty();
    })) << "no snapshot in the made folder";

    const QString gone = home.filePath(QStringLiteral("usb-stick/snaps"));
    SetSnapshotSettings(1, gone);
    QString message;
    whenModalShown([&message](QWidget* box) {
        for (QLabel* label : box->findChildren<QLabel*>())
            message += label->text();
        box->close();
    });
    Page()->VideoPane()->slot_Snap();
    EXPECT_TRUE(message.contains(LANGUAGE_SRC_GetResourceString("IDCS_SNAP_PATH_ERROR")))
        << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(gone));
    qputenv("HOME", oldHome);
}

