// The live page as an operator meets it: the side panel and the grid pane, the split buttons
// and the split box, the cell tool bar, drops of channels, groups, schemes and cells on the
// video area, double-clicks, the drag payload and the snapshot file names.
#include "LiveViewTestSupport.h"

#include "CLivePreviewFuncPageMain.h"
#include "CLivePreviewOPCtrl.h"
#include "CTXBar.h"
#include "CAudioCtrlDlg.h"
#include "CPictureDisplayStatic.h"
#include "Vyre_LiveChannelUI.h"
#include "widgets/QluSplitter.h"
#include "LiveChannelGroupTreeWidget.h"
#include "LiveChannelTreeWidget.h"
#include "LiveSchemeTreeWidget.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"
#include "funcpage/GatherCtrlWnd.h"
#include "widgets/ToolbarButton.h"
#include "widgets/VideoGridSelectBox.h"
#include "widgets/VideoGridSelectButton.h"
#include "widgets/VideoToolbar.h"

#include "Garnet.h"
#include "Lexa.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <thread>

using namespace live_test;
using Pane = Vyre_LiveVideoDisplayAndFuncUI;

namespace {

const unsigned int kPlain = 1000;  // channels 1001..1004, no audio, no PTZ
const unsigned int kDome = 2000;   // channel 2001 with audio and PTZ

class LivePageTest : public CLiveViewFixture
{
protected:
    void SetUp() override
    {
        CLiveViewFixture::SetUp();
        if (IsSkipped())
            return;
        Recorder plain;
        plain.nodeID = kPlain;
        plain.channels = 4;
        Recorder dome;
        dome.nodeID = kDome;
        dome.streams += "<AUDIO>1</AUDIO><PTZEnable>1</PTZEnable>";
        ASSERT_TRUE(StartRecorders({plain, dome}));
        AddDwellEntry(50, 2, "pair", 5, {1001, 1002});
        AddDwellEntry(60, 1, "scheme", 5, {50});
        ASSERT_TRUE(OpenView());
        m_pane = Page()->VideoPane();
        m_grid = Ctrl()->GetVideoDisplayWndManager();
    }
    QPoint CellCentre(int cell)
    {
        QRect r;
        m_grid->GetRegionCellRect(cell, r);
        return r.center();
    }
    // A drop of `bytes` in `mime` at the point of the video area, as Qt delivers it.
    bool Drop(const QString& mime, const QByteArray& bytes, QPoint at)
    {
        QMimeData data;
        data.setData(mime, bytes);
        QWidget* area = m_pane->VideoArea();
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &move);
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &drop);
        return drop.isAccepted();
    }
    unsigned int In(int cell)
    {
        CLiveVideoOPCtrl::_Preview_Image_info_ info;
        return Ctrl()->GetImageInfo(cell, info) && info.unImageType == 1 ? info.dwNodeID : 0;
    }

    Pane* m_pane = nullptr;
    CVideoDisplayWndManager* m_grid = nullptr;
};

} // namespace

TEST_F(LivePageTest, PageShowsThreePanelsBesideTheGrid)
{
    GatherCtrlWnd* side = Page()->SidePanel();
    ASSERT_EQ(3, side->items().size());
    EXPECT_EQ(Tr("IDCS_MP"), side->items()[0].strCaption);
    EXPECT_EQ(Tr("IDCS_GROUP"), side->items()[1].strCaption);
    EXPECT_EQ(Tr("IDCS_SCHEME"), side->items()[2].strCaption);
    EXPECT_TRUE(Page()->ChannelPanel()->isVisibleTo(side));
    // The side panel and the grid pane inside its border show with the page.
    EXPECT_TRUE(side->isVisible());
    EXPECT_TRUE(m_pane->isVisible());
    EXPECT_TRUE(m_pane->parentWidget()->isVisible());
    EXPECT_EQ(QRect(QPoint(0, 0), Page()->size()), Page()->Splitter()->geometry());
    EXPECT_EQ(4, m_grid->GetRegionCellCount());
    // The pane's video area holds the cells; the tool bar sits under it.
    EXPECT_EQ(m_pane->height() - Pane::TOOLBAR_HEIGHT, m_pane->VideoArea()->height());
    EXPECT_EQ(m_pane->VideoArea(), m_grid->GetCellWidget(0)->parentWidget());
    EXPECT_FALSE(m_pane->CloseAllButton()->isEnabled());

    emit m_pane->hideGatherCtrl(true);
    EXPECT_TRUE(side->isHidden());
    emit m_pane->hideGatherCtrl(false);
    EXPECT_FALSE(side->isHidden());
}

TEST_F(LivePageTest, SplitButtonsAndTheSplitBoxChangeTheLayout)
{
    const struct {
        int button, cells;
    } cases[] = {{3, 16}, {0, 1}, {5, 36}, {2, 9}, {4, 25}, {1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells);
        QTest::mouseClick(m_pane->SplitButton(c.button), Qt::LeftButton);
        EXPECT_EQ(c.cells, m_grid->GetRegionCellCount());
    }
    emit m_pane->SplitBox()->sig_select(10);
    EXPECT_EQ(10, m_grid->GetRegionCellCount());
    for (ToolbarButton* b : m_pane->ToolBar()->ItemAll())
        EXPECT_FALSE(b->isSelected()) << b->id();
}

// Every button under the cells says what it does, in the session's language.
TEST_F(LivePageTest, ToolBarButtonsHaveTooltipsFromTheLanguageFile)
{
    const QString cells = LANGUAGE_SRC_GetResourceString("IDCS_LAYOUT_OF_D_CELLS");
    const struct {
        int button;
        QString tip;
    } cases[] = {{0, cells.arg(1)},  {1, cells.arg(4)},  {2, cells.arg(9)},  {3, cells.arg(16)},
                 {4, cells.arg(25)}, {5, cells.arg(36)},
                 {301, LANGUAGE_SRC_GetResourceString("IDCS_MORE_LAYOUTS")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(c.tip, m_pane->SplitButton(c.button)->toolTip());
    }
    EXPECT_EQ(LANGUAGE_SRC_GetResourceString("IDCS_CLOSE_ALL_PREVIEW"),
              m_pane->CloseAllButton()->toolTip());
    const QList<VideoGridSelectButton*> more = m_pane->SplitBox()->findChildren<VideoGridSelectButton*>();
    ASSERT_EQ(8, more.size());
    for (VideoGridSelectButton* b : more)
        EXPECT_EQ(cells.arg(b->splitCount()), b->toolTip());
    for (ToolbarButton* b : m_pane->ToolBar()->ItemAll())
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->id();
}

TEST_F(LivePageTest, DoubleClickEnlargesACellAndRestoresTheLayout)
{
    QTest::mouseClick(m_pane->SplitButton(3), Qt::LeftButton);
    const QPoint at = CellCentre(5);
    QTest::mouseDClick(m_pane->VideoArea(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(m_grid->IsRegionCellMaxMode());
    EXPECT_EQ(5, m_grid->GetRegionCellMaxIndex());
    QTest::mouseDClick(m_pane->VideoArea(), Qt::LeftButton, Qt::NoModifier, CellCentre(5));
    EXPECT_FALSE(m_grid->IsRegionCellMaxMode());
    EXPECT_EQ(16, m_grid->GetRegionCellCount());
}

TEST_F(LivePageTest, DropsOpenChannelsGroupsAndSchemesInTheCellUnderThePointer)
{
    const QString channel = QString::fromLatin1(LiveChannelTreeWidget::MIME_CHANNEL);
    EXPECT_TRUE(Drop(channel, Pane::EncodeDragValue(1003), CellCentre(2)));
    EXPECT_EQ(1003u, In(2));
    EXPECT_EQ(2, m_grid->GetCurSel());
    // A device fills consecutive cells from the one under the pointer.
    EXPECT_TRUE(Drop(channel, Pane::EncodeDragValue(kPlain), CellCentre(1)));
    EXPECT_EQ(1001u, In(1));
    EXPECT_EQ(1002u, In(2));
    EXPECT_EQ(1003u, In(3));
    // Payloads that are not exactly 4 bytes naming a node open nothing.
    for (const QByteArray& bad :
         {QByteArray("\x00\x00\x03", 3), QByteArray("\x00\x00\x03\xEC\x00", 5),
          Pane::EncodeDragValue(4242), Pane::EncodeDragValue(-1)}) {
        SCOPED_TRACE(bad.toHex().toStdString());
        EXPECT_TRUE(Drop(channel, bad, CellCentre(0)));
        EXPECT_EQ(0u, In(0));
    }
    // Outside every cell: taken, nothing opened.
    EXPECT_TRUE(Drop(channel, Pane::EncodeDragValue(1004), QPoint(0, 0)));
    EXPECT_EQ(0u, In(0));

    EXPECT_TRUE(Drop(QString::fromLatin1(LiveChannelGroupTreeWidget::MIME_GROUP),
                     Pane::EncodeDragValue(50), CellCentre(0)));
    EXPECT_NE(nullptr, Ctrl()->GetGroupDwell(0));
    EXPECT_FALSE(Ctrl()->IsCHGroupSchemeDwell());
    EXPECT_TRUE(Drop(QString::fromLatin1(LiveSchemeTreeWidget::MIME_SCHEME),
                     Pane::EncodeDragValue(60), CellCentre(3)));
    EXPECT_TRUE(Ctrl()->IsCHGroupSchemeDwell());
    EXPECT_EQ(nullptr, Ctrl()->GetGroupDwell(0));
    // Group and scheme ids of the other kind open nothing.
    Ctrl()->CloseSolutionDWell();
    EXPECT_TRUE(Drop(QString::fromLatin1(LiveSchemeTreeWidget::MIME_SCHEME),
                     Pane::EncodeDragValue(50), CellCentre(3)));
    EXPECT_FALSE(Ctrl()->IsCHGroupSchemeDwell());
    // A channel drop ends a running scheme dwell first.
    ASSERT_EQ(0, Ctrl()->OpenCHGroupSchemeDwell(60));
    EXPECT_TRUE(Drop(channel, Pane::EncodeDragValue(1004), CellCentre(0)));
    EXPECT_FALSE(Ctrl()->IsCHGroupSchemeDwell());
    EXPECT_EQ(1004u, In(0));
}

// Fixed: a channel refused to the user, dropped or double-clicked while a scheme dwell ran, ended
// the dwell and emptied the grid before it was refused, and the view was saved so.
TEST_F(LivePageTest, AChannelRefusedToTheUserLeavesARunningSchemeDwell)
{
    AddAreas({{500, 0}});
    PlaceChannels({{1003, 500}, {1004, 500}});
    LoginAsGuard({{1001, 0x2}, {1002, 0x2}});
    ASSERT_EQ(0, Ctrl()->OpenCHGroupSchemeDwell(60));
    ASSERT_TRUE(WaitForUI([&] { return In(0) == 1001 && In(1) == 1002; }))
        << "the scheme's group is not shown";
    Vyre_LiveChannelUI* panel = Page()->ChannelPanel();
    QTreeWidgetItem* refused = nullptr;
    ASSERT_TRUE(WaitForUI([&] { return (refused = panel->GetTreeItemByItemData(1003)) != nullptr; }));
    const QString channel = QString::fromLatin1(LiveChannelTreeWidget::MIME_CHANNEL);
    const struct
    {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"a channel dropped on a cell",
         [&] { EXPECT_TRUE(Drop(channel, Pane::EncodeDragValue(1004), CellCentre(0))); }},
        {"a recorder dropped on a cell",
         [&] { EXPECT_TRUE(Drop(channel, Pane::EncodeDragValue(kDome), CellCentre(1))); }},
        {"a channel double-clicked with a cell selected",
         [&] {
             m_grid->SetCurSel(1);
             panel->slot_itemDoubleClicked(refused, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        EXPECT_TRUE(Ctrl()->IsCHGroupSchemeDwell());
        EXPECT_EQ(1001u, In(0));
        EXPECT_EQ(1002u, In(1));
    }
}

TEST_F(LivePageTest, DroppingACellOnAnotherMovesItsPicture)
{
    ASSERT_TRUE(Ctrl()->OpenCHStream(1001, ZORM_DEFINE::ULMO_STREAM_MAIN, 0));
    const unsigned int player = m_grid->GetItemData(0);
    m_grid->SetCurSel(0);
    const QString cell = QString::fromLatin1(Pane::MIME_LIVE_DATA);
    EXPECT_TRUE(Drop(cell, Pane::EncodeDragValue(static_cast<int>(player)), CellCentre(3)));
    EXPECT_EQ(0u, In(0));
    EXPECT_EQ(1001u, In(3));
    // The moved cell's stream was chosen again for its place (a new player when it changed).
    EXPECT_NE(0u, m_grid->GetItemData(3));
    EXPECT_EQ(0u, m_grid->GetItemData(0));
    EXPECT_EQ(3, m_grid->GetCurSel());
    // On the source cell, or outside the cells: nothing changes.
    EXPECT_TRUE(Drop(cell, Pane::EncodeDragValue(static_cast<int>(player)), CellCentre(3)));
    EXPECT_TRUE(Drop(cell, Pane::EncodeDragValue(static_cast<int>(player)), QPoint(0, 0)));
    EXPECT_EQ(1001u, In(3));
}

TEST_F(LivePageTest, DragPayloadIsOneBigEndianInt)
{
    const struct {
        int value;
        const char* hex;
    } cases[] = {{258, "00000102"}, {0, "00000000"}, {889, "00000379"},
                 {-1, "ffffffff"},  {0x7FFFFFFF, "7fffffff"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray bytes = Pane::EncodeDragValue(c.value);
        EXPECT_EQ(QByteArray(c.hex), bytes.toHex());
        int back = 12345;
        EXPECT_TRUE(Pane::DecodeDragValue(bytes, back));
        EXPECT_EQ(c.value, back);
    }
    int value = 7;
    EXPECT_FALSE(Pane::DecodeDragValue(QByteArray(), value));
    EXPECT_FALSE(Pane::DecodeDragValue(QByteArray(3, '\0'), value));
    EXPECT_FALSE(Pane::DecodeDragValue(QByteArray(8, '\0'), value));
    EXPECT_EQ(7, value);
}

TEST_F(LivePageTest, SnapshotFileNamesStayInTheSnapshotFolder)
{
    // 2026-03-04 05:06:07.089 local time, in 100-ns units since 1601.
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    const unsigned long long time =
        static_cast<unsigned long long>(when.toMSecsSinceEpoch() + 11644473600000LL) * 10000ULL;
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"recorder 1_camera 2", "recorder 1_camera 2_2026_03_04_05_06_07_089.bmp"},
        {"../../etc/cron", "_._.._etc_cron_2026_03_04_05_06_07_089.bmp"},
        {".hidden", "_hidden_2026_03_04_05_06_07_089.bmp"},
        {"a\nb\tc", "a_b_c_2026_03_04_05_06_07_089.bmp"},
        {"dome/\\x", "dome__x_2026_03_04_05_06_07_089.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Pane::MakeSnapFileName(QStringLiteral("/snaps"), QString::fromUtf8(c.name), time);
        EXPECT_EQ(QStringLiteral("/snaps/") + QString::fromUtf8(c.file), path);
        EXPECT_EQ(QStringLiteral("/snaps"), QFileInfo(path).absolutePath());
    }
}

// A device names its channels with up to 128 bytes: a name of invalid UTF-8 (each byte read as
// a three-byte replacement character), or of four-byte characters, still gives a file the file
// system takes, cut before the time stamp at a character boundary.
TEST_F(LivePageTest, LongSnapshotNamesAreCutToTheFileSystemsLimit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    const unsigned long long time =
        static_cast<unsigned long long>(when.toMSecsSinceEpoch() + 11644473600000LL) * 10000ULL;
    const QString suffix = QStringLiteral("_2026_03_04_05_06_07_089.bmp");
    QString emoji;
    for (int i = 0; i < 70; ++i)
        emoji += QString::fromUtf8("\xF0\x9F\x93\xB7"); // four bytes, two UTF-16 units
    const struct {
        const char* what;
        QString name;
    } cases[] = {
        {"128 bytes of invalid UTF-8", QString::fromUtf8(QByteArray(128, '\xFF'))},
        {"300 letters", QString(300, QLatin1Char('a'))},
        {"four-byte characters", emoji},
        {"short", QStringLiteral("camera")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Pane::MakeSnapFileName(folder.path(), c.name, time);
        const QString file = QFileInfo(path).fileName();
        EXPECT_LE(QFile::encodeName(file).size(), 255);
        ASSERT_TRUE(file.endsWith(suffix));
        const QString kept = file.left(file.size() - suffix.size());
        EXPECT_TRUE(c.name.startsWith(kept));
        EXPECT_EQ(kept, QString::fromUtf8(kept.toUtf8())) << "no half character";
        if (c.name.toUtf8().size() + suffix.size() <= 255)
            EXPECT_EQ(c.name, kept);
        else
            EXPECT_GT(QFile::encodeName(file).size(), 250) << "cut no more than needed";
        QFile snapshot(path);
        EXPECT_TRUE(snapshot.open(QIODevice::WriteOnly)) << snapshot.errorString().toStdString();
    }
}

TEST_F(LivePageTest, CellToolBarFollowsTheChannelsFunctions)
{
    CTXBar* bar = m_pane->CellToolBar();
    bar->UpdateButtonState(1001);
    EXPECT_FALSE(bar->PTZAction()->isVisible());
    EXPECT_FALSE(bar->AudioOnAction()->isVisible());
    EXPECT_FALSE(bar->AudioOffAction()->isVisible());
    EXPECT_FALSE(bar->SetAudioBtnState(true));
    EXPECT_FALSE(bar->AudioOnAction()->isVisible());
    emit bar->AudioCtrl()->sig_statuChange(true);
    EXPECT_FALSE(bar->AudioOnAction()->isVisible());

    bar->UpdateButtonState(2001);
    EXPECT_TRUE(bar->PTZAction()->isVisible());
    EXPECT_TRUE(bar->TalkbackAction()->isVisible());
    EXPECT_TRUE(bar->AudioOnAction()->isVisible());
    EXPECT_TRUE(bar->SetAudioBtnState(false));
    EXPECT_TRUE(bar->AudioOffAction()->isVisible());
    EXPECT_FALSE(bar->AudioOnAction()->isVisible());
    EXPECT_TRUE(bar->SetRecBtnState(false));

    // A channel the node tree does not know: no PTZ, talkback or audio.
    bar->UpdateButtonState(4242);
    EXPECT_FALSE(bar->TalkbackAction()->isVisible());
    EXPECT_FALSE(bar->IsAudioSupport());
}

namespace {

// A channel's stream description as a device's notice brings it to the node tree: on another
// thread (the device SDK's, in the program).
void ApplyStreamNotice(unsigned int channel, const std::string& text)
{
    std::thread sdk([&] {
        CONFIGPACK_STRUCT::_ncfg_ch_stream_info record;
        std::memset(&record, 0, sizeof(record));
        record.channelID = channel;
        std::memcpy(record.streamInfo, text.data(),
                    std::min(text.size(), sizeof(record.streamInfo) - 1));
        CConfigPack pack;
        pack.AddListItemInfo(std::list<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>{record},
                             CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_CH_STREAM_INFO,
                             CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0u);
        GARNET_UpdateNodeInfo(&pack);
    });
    sdk.join();
}

} // namespace

TEST_F(LivePageTest, AShownCellToolBarTakesANoticeOfItsChannelAtOnce)
{
    const std::string plain = "<ITEM RES=\"352x288\" RATE=\"25\"/><ITEM RES=\"176x144\" RATE=\"25\"/>";
    const std::string whole = plain + "<AUDIO>1</AUDIO><PTZEnable>1</PTZEnable>";
    CTXBar* bar = m_pane->CellToolBar();
    const struct {
        const char* what;
        const std::string& before;
        bool shown;
        bool soundOn; // the cell's sound, as the owner gave it
        unsigned int noticeOf; // the channel the notice is about
        const std::string& notice;
        bool ptz, audioOn, audioOff;
    } cases[] = {
        {"shown, the cell's sound off", plain, true, false, 1001, whole, true, false, true},
        {"shown, the cell's sound on", plain, true, true, 1001, whole, true, true, false},
        {"shown, a notice that takes them away", whole, true, true, 1001, plain, false, false, false},
        {"hidden: its owner updates it when it shows it", plain, false, false, 1001, whole, false,
         false, false},
        // The other channel gains PTZ and sound; the bar stays as its own channel has it.
        {"shown, a notice of another channel", plain, true, false, 1002, whole, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ApplyStreamNotice(1001, c.before);
        Pump();
        // As the owner shows it over the cell of channel 1001.
        bar->UpdateButtonState(1001);
        bar->SetAudioBtnState(c.soundOn);
        if (c.shown)
            bar->ShowOver(QRect(m_pane->VideoArea()->mapToGlobal(QPoint(0, 0)), QSize(320, 240)));
        else
            bar->hide();
        ApplyStreamNotice(c.noticeOf, c.notice);
        Pump();
        EXPECT_EQ(c.shown, bar->isVisible());
        EXPECT_EQ(c.ptz, bar->PTZAction()->isVisible());
        EXPECT_EQ(c.audioOn, bar->AudioOnAction()->isVisible());
        EXPECT_EQ(c.audioOff, bar->AudioOffAction()->isVisible());
    }
    bar->hide();
}

TEST_F(LivePageTest, CloseAllEndsTheSchemeDwellAndEveryCell)
{
    ASSERT_TRUE(Ctrl()->OpenCHStream(1001, ZORM_DEFINE::ULMO_STREAM_MAIN, 1));
    ASSERT_EQ(0, Ctrl()->OpenCHGroupSchemeDwell(60));
    // The view enables it during the dwell.
    EXPECT_TRUE(WaitForUI([this] { return m_pane->CloseAllButton()->isEnabled(); }));
    QTest::mouseClick(m_pane->CloseAllButton(), Qt::LeftButton);
    EXPECT_FALSE(Ctrl()->IsCHGroupSchemeDwell());
    EXPECT_EQ(0, Ctrl()->GetAttachedCount());
}
