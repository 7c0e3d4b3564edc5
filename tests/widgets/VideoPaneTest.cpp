// The video pane frame and base: the frame's pieces and content, the repaint relay, and the
// removal of channels from the area tree reaching every pane once, later, on the GUI thread.
#include "WidgetTestSupport.h"
#include "GarnetTestSupport.h"

#include "widgets/StretchImage.h"
#include "widgets/DisplayFrame.h"
#include "widgets/Vyre_VideoBaseUI.h"
#include "widgets/Vyre_VideoBorderUI.h"

#include <QApplication>
#include <QThread>

#include <memory>
#include <thread>

using namespace garnet_test;

namespace {

class RecordingPane : public Vyre_VideoBaseUI
{
public:
    QList<tuint32> deleted;
    int offMainThread = 0;
    QList<int> repaints;

    DisplayFrame* frame() const { return m_pDisplayFrame; }

protected:
    void slot_DeleteNode(tuint32 channel) override
    {
        deleted << channel;
        if (QThread::currentThread() != QApplication::instance()->thread())
            ++offMainThread;
    }
    void slot_FrameRepaint(int cell) override { repaints << cell; }
};

// Runs `work` on a thread of its own, as the database worker applies packs.
void onWorker(const std::function<void()>& work)
{
    std::thread worker(work);
    worker.join();
}

class VideoPaneTest : public GarnetTest
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        GarnetTest::SetUp();
        Apply(513, ADD, std::vector<_ncfg_device_info>{Device(5, "D5")});
        Apply(524, ADD, std::vector<_ncfg_area_info>{Area(1, "A1"), Area(2, "A2")});
        Apply(514, ADD,
              std::vector<_ncfg_device_ch_info>{Channel(5, 1, 101, "C1"), Channel(5, 2, 102, "C2"),
                                                Channel(5, 3, 103, "C3")});
        Apply(525, ADD,
              std::vector<_ncfg_disptch_device_info>{Link(101, 2), Link(102, 2), Link(5, 1), Link(2, 1)});
    }
};

} // namespace

TEST_F(VideoPaneTest, AChannelLeavingTheAreaTreeReachesEveryPaneOnceOnTheGuiThread)
{
    RecordingPane first, second;
    onWorker([] {
        Apply(525, DEL, std::vector<_ncfg_disptch_device_info>{Link(101, 2), Link(102, 2)});
    });
    // Queued: nothing has run yet.
    EXPECT_TRUE(first.deleted.isEmpty());
    EXPECT_TRUE(second.deleted.isEmpty());
    ASSERT_TRUE(waitFor([&] { return first.deleted.size() == 2 && second.deleted.size() == 2; }));
    QApplication::processEvents();
    for (RecordingPane* pane : {&first, &second}) {
        EXPECT_EQ((QList<tuint32>{101, 102}), pane->deleted);
        EXPECT_EQ(0, pane->offMainThread);
    }
}

TEST_F(VideoPaneTest, AChangeAppliedOnTheGuiThreadReachesThePaneAfterTheUpdate)
{
    RecordingPane pane;
    // The slot never runs inside the node manager's call, whatever thread applies the pack.
    Apply(525, DEL, std::vector<_ncfg_disptch_device_info>{Link(101, 2)});
    EXPECT_TRUE(pane.deleted.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !pane.deleted.isEmpty(); }));
    EXPECT_EQ(QList<tuint32>{101}, pane.deleted);
}

TEST_F(VideoPaneTest, OtherNodesAndDeletionsReachNoPane)
{
    RecordingPane pane;
    onWorker([] {
        // A device and an area leave the area tree; a channel outside it is deleted; a
        // channel is deleted from the tree through its device record.
        Apply(525, DEL, std::vector<_ncfg_disptch_device_info>{Link(5, 1), Link(2, 1)});
        Apply(514, DEL, std::vector<_ncfg_device_ch_info>{Channel(5, 3, 103, "C3")});
    });
    // A channel leaving afterwards proves the queue ran past the others.
    onWorker([] { Apply(525, DEL, std::vector<_ncfg_disptch_device_info>{Link(102, 2)}); });
    ASSERT_TRUE(waitFor([&] { return !pane.deleted.isEmpty(); }));
    QApplication::processEvents();
    EXPECT_EQ(QList<tuint32>{102}, pane.deleted);
}

TEST_F(VideoPaneTest, ADestroyedPaneHearsNothingMore)
{
    auto pane = std::make_unique<RecordingPane>();
    onWorker([] { Apply(525, DEL, std::vector<_ncfg_disptch_device_info>{Link(101, 2)}); });
    // Destroyed with its notice still queued, then another channel leaves.
    pane.reset();
    onWorker([] { Apply(525, DEL, std::vector<_ncfg_disptch_device_info>{Link(102, 2)}); });
    RecordingPane witness;
    onWorker([] { Apply(525, ADD, std::vector<_ncfg_disptch_device_info>{Link(101, 2)}); });
    onWorker([] { Apply(525, DEL, std::vector<_ncfg_disptch_device_info>{Link(101, 2)}); });
    ASSERT_TRUE(waitFor([&] { return !witness.deleted.isEmpty(); }));
    EXPECT_EQ(QList<tuint32>{101}, witness.deleted);
}

TEST_F(VideoPaneTest, ThePaneIsGreyAndRelaysCellRepaints)
{
    RecordingPane pane;
    EXPECT_TRUE(pane.autoFillBackground());
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(QColor(100, 100, 100), pane.palette().color(group, QPalette::Window));
    ASSERT_NE(nullptr, pane.frame());
    EXPECT_EQ(&pane, pane.frame()->parentWidget());
    EXPECT_EQ(0, pane.frame()->frameStyle());
    EXPECT_TRUE(pane.frame()->hasMouseTracking());

    // A cell connects its notice to the frame's signal, queued, as display cells do.
    DisplayFrame cell;
    QObject::connect(&cell, &DisplayFrame::sig_Refresh, pane.frame(), &DisplayFrame::sig_Refresh,
                     Qt::QueuedConnection);
    emit cell.sig_Refresh(7);
    emit cell.sig_Refresh(3);
    ASSERT_TRUE(waitFor([&] { return pane.repaints.size() == 2; }));
    EXPECT_EQ((QList<int>{7, 3}), pane.repaints);
}

TEST(Vyre_VideoBorderUI, FramesItsContentWithEightPixelPieces)
{
    widgetTestApp();
    const struct
    {
        const char* name;
        QSize size;
        bool content;
    } cases[] = {{"100 x 60", {100, 60}, true}, {"no content yet", {100, 60}, false}, {"wide", {640, 360}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget view;
        auto* border = new Vyre_VideoBorderUI(&view);
        QWidget* pane = nullptr;
        if (c.content) {
            pane = new QWidget(border);
            border->m_pContentWidget = pane;
        }
        border->resize(c.size);
        view.show();
        const int w = c.size.width(), h = c.size.height();
        const QList<StretchImage*> pieces = border->findChildren<StretchImage*>();
        ASSERT_EQ(8, pieces.size());
        const QRect expected[] = {{0, 8, 8, h - 16}, {w - 8, 8, 8, h - 16}, {8, 0, w - 16, 8}, {8, h - 8, w - 16, 8},
                                  {0, 0, 8, 8},      {w - 8, 0, 8, 8},      {0, h - 8, 8, 8},  {w - 8, h - 8, 8, 8}};
        const char* names[] = {"Left", "Right", "Top", "Bottom", "LeftTop", "RightTop", "LeftBottom", "RightBottom"};
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_EQ(expected[i], pieces[i]->geometry());
            EXPECT_TRUE(pieces[i]->styleSheet().contains(
                QStringLiteral(":/skin/DisplayFrame_%1.png)").arg(QLatin1String(names[i]))));
        }
        if (pane) {
            EXPECT_EQ(QRect(8, 8, w - 16, h - 16), pane->geometry());
        }
    }
}
