// The area page on the real X display of the test run, with a simulated recorder's channels in
// an area and one channel selected (its preview opens the channel's live stream): the tree,
// the tool bar and the channel function pane are drawn skinned, neither blank nor in the plain
// toolkit's light faces; the preview shows the picture and the X server hands the preview's and
// the link boards' points to them, not to the page's frame behind them. The picture stays in the
// build folder (device_shots) for a look by eye.
#include "DeviceTestSupport.h"

#include "../widgets/WidgetTestSupport.h"

#include "LiveTestSupport.h"
#include "CSimDevice.h"
#include "device/AreaBodyDlg.h"
#include "device/AreaChannelTree.h"
#include "device/MonitorSpotFuncItemWnd.h"
#include "device/MonitorSpotLinkBoard.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "live/CAppLiveAndTalkbackStreamCtrl.h"
#include "live/CLivePreview.h"
#include "live/CPlayerManager.h"
#include "playback/CStreamCtrlConcreteFactory.h"
#include "config/CAppBasicConfig.h"

#include "CConfigPack.h"
#include "ConfigPackItemID.h"
#include "DatabaseRecords.h"
#include "Tessel.h"
#include "Warden.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

using namespace device_test;

namespace {

// Before the application object: this test needs the X server, not the offscreen platform.
const bool g_onX = [] {
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

void LogInSuperAdministrator()
{
    using namespace CONFIGPACK_STRUCT;
    _user_info user;
    std::memset(&user, 0, sizeof(user));
    user.userID = 11;
    std::strncpy(user.name, "admin", sizeof(user.name) - 1);
    user.userLevel = 5;
    user.type = 1;
    WARDEN_Initial(kClientNodeType);
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_user_info>{user}, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, OPERATOR_ADD, 0);
    WARDEN_UpdateNodeInfo(&pack);
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(11);
}

// The deepest mapped X window at a point of the screen: the one the server gives a click there.
WId WindowAt(const QPoint& global)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return 0;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_window_t at = root;
    for (;;) {
        xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
            connection,
            xcb_translate_coordinates(connection, root, at, static_cast<int16_t>(global.x()),
                                      static_cast<int16_t>(global.y())),
            nullptr);
        const xcb_window_t child = reply != nullptr ? reply->child : XCB_NONE;
        std::free(reply);
        if (child == XCB_NONE)
            break;
        at = child;
    }
    xcb_disconnect(connection);
    return at;
}

// The widget the X server gives the point's clicks to (a native widget or what it holds).
bool ClicksReach(QWidget* widget, const QPoint& global)
{
    QWidget* hit = QWidget::find(WindowAt(global));
    return hit != nullptr && (hit == widget || widget->isAncestorOf(hit));
}

int ColoursIn(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// Counts the live streams opened, by channel.
class OpenedStreams : public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        if (event.dwEvent == CAppLiveAndTalkbackStreamCtrl::EVENT_OPENED) {
            std::lock_guard<std::mutex> guard(m_Lock);
            ++m_Opened[static_cast<unsigned int>(event.ullParam3)];
        }
    }
    int Count(unsigned int channel)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Opened[channel];
    }

private:
    std::mutex m_Lock;
    std::map<unsigned int, int> m_Opened;
};

} // namespace

TEST(AreaPageShot, AChannelOfASimulatedRecorderSelected)
{
    widgetTestApp();
    ASSERT_EQ(QStringLiteral("xcb"), QGuiApplication::platformName())
        << "needs the X server of the test run (xvfb-run)";
    (void)g_onX;
    CFunPageShortcutManager::ReleaseInstance();
    live_test::Recorder recorder;
    recorder.nodeID = 700;
    recorder.channels = 4;
    recorder.port = live_test::CLiveRig::UnusedPort();
    live_test::CLiveRig rig;
    ASSERT_TRUE(rig.Start({recorder}));
    QTemporaryDir dir;
    TESSEL_SetExePath(dir.path().toUtf8().constData());
    CConfigPack pack;
    const unsigned int lobby = TESSEL_CreateArea(pack, 0, "Lobby");
    const unsigned int entrance = TESSEL_CreateArea(pack, lobby, "Entrance");
    TESSEL_CreateArea(pack, 0, "Car Park");
    for (int c = 0; c < 4; ++c)
        ASSERT_TRUE(TESSEL_ChangeAreaOfChannel(pack, recorder.Channel(c), c < 2 ? entrance : lobby));
    ApplyOnWorker(pack);
    LogInSuperAdministrator();
    devsim::CSimDeviceConfig config;
    config.channels = 4;
    config.frameRate = 25;
    config.clipH264 = DEVICE_SHOT_CLIP;
    config.clipWidth = 320;
    config.clipHeight = 240;
    config.hevcStreamTypes.clear();
    devsim::CSimDevice sim(config);
    ASSERT_TRUE(sim.Start(recorder.port));
    // The live services the pane's preview uses.
    CStreamCtrlConcreteFactory factory;
    CPlayerManager* players = CPlayerManager::GetInstance();
    ASSERT_TRUE(players->Initial(0, &factory));
    CAppLiveAndTalkbackStreamCtrl* streams = CAppLiveAndTalkbackStreamCtrl::GetInstance();
    streams->SetRetryPeriod(50);
    ASSERT_TRUE(streams->Start());
    OpenedStreams opened;
    streams->AddObserver(&opened);
    {
        AreaBodyDlg page(nullptr);
        page.pane()->setPreview(new CLivePreview);
        page.resize(1280, 860);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, 30000));
        QTreeWidgetItem* item = nullptr;
        ASSERT_TRUE(waitFor([&] { return (item = page.tree()->GetTreeItemByNodeID(recorder.Channel(0))) != nullptr; }));
        page.tree()->expandAll();
        // The recorder logged in: its channels show connected.
        EXPECT_TRUE(waitFor([&] { return item->foreground(0).color() != QColor(Qt::gray); }));
        page.tree()->setCurrentItem(item);
        EXPECT_EQ(recorder.Channel(0), page.pane()->nodeID());
        EXPECT_EQ(5, page.pane()->boards().size());
        // The preview opened the channel's live stream.
        EXPECT_TRUE(waitFor([&] { return opened.Count(recorder.Channel(0)) > 0; })) << "no live stream for the preview";
        // Its native window is the top one where it sits, and the picture reaches the screen.
        QWidget* surface = page.pane()->findChild<QWidget*>(QStringLiteral("previewSurface"));
        ASSERT_NE(nullptr, surface);
        const QPoint surfaceAt = surface->mapToGlobal(QPoint(0, 0));
        EXPECT_TRUE(ClicksReach(surface, surface->mapToGlobal(surface->rect().center())))
            << "covered by a window stacked over it";
        EXPECT_TRUE(waitFor([&] {
            return ColoursIn(QGuiApplication::primaryScreen()
                                 ->grabWindow(0, surfaceAt.x() + 2, surfaceAt.y() + 2, surface->width() - 4,
                                              surface->height() - 4)
                                 .toImage()) > 30;
        })) << "no picture in the preview";
        QWidget* viewport = page.pane()->parentWidget();
        for (MonitorSpotLinkBoard* board : page.pane()->boards()) {
            const QPoint centre = board->mapToGlobal(board->rect().center());
            if (viewport->rect().contains(viewport->mapFromGlobal(centre))) {
                EXPECT_TRUE(ClicksReach(board, centre)) << "a link board covered at " << centre.x() << "," << centre.y();
            }
        }
        // The page's own part, right of the task panel on the left fifth, as the screen shows it
        // once the X server has drawn it.
        QImage shot;
        int colours = 0;
        double dark = 0, light = 0;
        waitFor([&] {
            shot = QGuiApplication::primaryScreen()->grabWindow(0, page.x(), page.y(), page.width(), page.height()).toImage();
            const int panel = page.width() / 5;
            const QImage image = shot.copy(panel, 0, shot.width() - panel, shot.height()).convertToFormat(QImage::Format_RGB32);
            QSet<QRgb> seen;
            long darkCount = 0, lightCount = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    seen.insert(p);
                    darkCount += qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 90;
                    lightCount += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
                }
            }
            const double n = double(image.width()) * image.height();
            colours = seen.size();
            dark = darkCount / n;
            light = lightCount / n;
            return colours > 60 && dark > 0.5 && light < 0.1;
        });
        const QString folder = QStringLiteral(QV_TEST_BINARY_DIR "/device_shots");
        QDir().mkpath(folder);
        shot.save(folder + QStringLiteral("/area_page.png"));
        EXPECT_GT(colours, 60) << "blank or flat";
        EXPECT_GT(dark, 0.5) << "the skin's dark body";
        EXPECT_LT(light, 0.1) << "plain toolkit faces";
    }
    streams->DeleteObserver(&opened);
    streams->Stop();
    CSingleton<CAppLiveAndTalkbackStreamCtrl>::ReleaseInstance();
    players->Quit();
    CSingleton<CPlayerManager>::ReleaseInstance();
    sim.Stop();
    rig.Shutdown();
    WARDEN_Quit();
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(0);
}
