// The playback page on the run's X display, read back from the screen: a window whose
// recorder was lost keeps its last picture, also where the notice of the loss covered it. The
// screenshots are kept in the build folder ("playback_shots") for a person to look at.
#include "playback/CCompatiblePlaybackOPCtrl.h"
#include "playback/PlaybackViewTopWnd.h"
#include "CPlaybackPageFixture.h"
#include "device/CErrorCodeString.h"
#include "live/CPictureDisplayStatic.h"
#include "live/CPlayerManager.h"
#include "live/CVideoDisplayWndManager.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/QluButton.h"

#include "Lexa.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

using namespace playback_test;

namespace {

// The pictures the players showed, by stream.
class CShownPictures : public CSyncObserver<CDecodeFrameData*>
{
public:
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>*) override
    {
        if (frame && frame->m_dwKind == CDecodeFrameData::KIND_PICTURE) {
            std::lock_guard<std::mutex> guard(m_mutex);
            ++m_counts[frame->m_dwStreamID];
        }
    }
    size_t Of(unsigned int stream)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_counts[stream];
    }

private:
    std::mutex m_mutex;
    std::map<unsigned int, size_t> m_counts;
};

QImage Screen(const QRect& area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// How many colours the image has, the share of its commonest one and the share of `of`.
struct Census {
    int colours = 0;
    double commonest = 0;
    double of = 0;
};

Census Count(const QImage& image, QRgb of = 0)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    const double all = std::max(1, image.width() * image.height());
    Census c;
    c.colours = counts.size();
    for (int n : counts)
        c.commonest = std::max(c.commonest, n / all);
    c.of = counts.value(of & 0xFFFFFF) / all;
    return c;
}

// The test clip's colour bars: many colours, none over half of an area of the notice's size.
// A patch of the cell's background is one colour.
bool ShowsPicture(const QImage& image)
{
    const Census c = Count(image);
    return c.colours >= 100 && c.commonest < 0.5;
}

void Keep(const QImage& image, const char* name)
{
    const QString dir = QStringLiteral(QV_TEST_BINARY_DIR "/playback_shots");
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + QLatin1String(name));
}

class PlaybackShotTest : public CPlaybackPageFixture
{
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "DISPLAY is not set: the windows' pictures are drawn into X11 windows";
        if (!QCoreApplication::instance())
            qputenv("QT_QPA_PLATFORM", "xcb");
        CPlaybackPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(QStringLiteral("xcb"), QGuiApplication::platformName());
    }
    CSyncObserver<CDecodeFrameData*>* DecodedFrames() override { return &m_shown; }
    QRect CellOnScreen(int window)
    {
        QWidget* cell = m_pCtrl->GetVideoDisplayWndManager()->GetCellWidget(window);
        return QRect(cell->mapToGlobal(QPoint(0, 0)), cell->size());
    }
    // Every picture relayed to the stream was shown: the window's picture stays as it is.
    bool ShownAll(unsigned int stream)
    {
        size_t relayed = 0;
        for (const CFrameLog::Frame& frame : m_frames.Of(stream))
            relayed += frame.end ? 0 : 1;
        return m_shown.Of(stream) >= relayed;
    }

    CShownPictures m_shown;
};

} // namespace

// The recorder killed while a window plays: the window says so over its frozen picture and the
// notice of the stopped video opens over the window. Closed, the notice leaves no patch of the
// window's background where it was: the window draws its last picture there again.
TEST_F(PlaybackShotTest, AStoppedWindowShowsItsLastPictureAgainWhereTheNoticeCoveredIt)
{
    LogInAdministrator();
    AlertMessageBox::setTiming(600000, 1);
    ASSERT_TRUE(OpenPlaying(0));
    m_pCtrl->GetVideoDisplayWndManager()->SetCurSel(0);
    const unsigned int stream = m_pCtrl->GetStreamIDByIndex(0);
    ASSERT_TRUE(PumpUntil([&] { return m_frames.Count(stream) > 30; }));

    // The notice opens at the bottom right of the screen: the first window goes under it.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect box(screen.width() - AlertMessageBox::Width, screen.height() - AlertMessageBox::Height,
                    AlertMessageBox::Width, AlertMessageBox::Height);
    m_pPage->move(m_pPage->pos() + box.bottomRight() + QPoint(40, 40) - CellOnScreen(0).bottomRight());
    ASSERT_TRUE(PumpUntil([&] { return CellOnScreen(0).contains(box); }));
    ASSERT_TRUE(PumpUntil([&] { return ShowsPicture(Screen(box)); })) << "the window shows no picture";

    AlertMessageBox::clear();
    LoseRecorder(kOutages[1]);
    ASSERT_TRUE(PumpUntil([&] { return m_pCtrl->IsStreamLost(0); }));
    ASSERT_TRUE(PumpUntil([&] {
        AlertMessageBox* notice = AlertMessageBox::instance();
        return notice && !notice->isAnimating() && notice->geometry() == box;
    }));
    AlertMessageBox* notice = AlertMessageBox::instance();
    EXPECT_TRUE(notice->text().contains(LANGUAGE_SRC_GetResourceString("IDCS_VIDEO_ABNORMAL_TERMINATION")));
    ASSERT_TRUE(PumpUntil([&] { return ShownAll(stream); })) << "the player still shows pictures";
    // The notice is on the screen: its text field's colour over most of its rectangle.
    const QRgb field = notice->findChild<QTextEdit*>()->palette().color(QPalette::Base).rgb();
    ASSERT_TRUE(PumpUntil([&] { return Count(Screen(box), field).of > 0.5; }))
        << "the notice never showed over the window";
    Keep(Screen(screen), "notice_over_stopped_window.png");

    QTest::mouseClick(notice->findChild<QluButton*>(QStringLiteral("alertCloseButton")), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return notice->height() == 0; }));
    const bool shown = PumpUntil([&] { return ShowsPicture(Screen(box)); });
    Keep(Screen(screen), "notice_gone.png");
    EXPECT_TRUE(shown) << "a patch is left where the notice was";
    EXPECT_EQ(CErrorCodeString::GetErrorCodeString(0x20000013),
              CPlayerManager::GetInstance()->GetStateText(Port(0)));
}
