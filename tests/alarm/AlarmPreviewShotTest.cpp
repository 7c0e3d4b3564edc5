// The alarm preview as an operator meets it, on the run's X display: a simulated recorder with
// sensors, Sensor1 linked to a preview of CH1 and to the alarm sound, automatic pop-up on, and
// the alarm preview view waiting in a tab behind the live view. The recorder raises the sensor
// alarm; the engine, the notifier and the pane bring the view up as a floating window with CH1
// playing in its first cell. The screen is kept in the build folder ("alarm_preview_shots")
// for a person to look at; the check counts the colours of the cell.
#include "AlarmTestSupport.h"
#include "WidgetTestSupport.h"
#include "BoxGuard.h"

#include "Alarm/CAlarmManager.h"
#include "Alarm/CAlarmOutToAudio.h"
#include "Alarm/CAlarmPreviewOPCtrl.h"
#include "Alarm/CAlarmPreviewSettings.h"
#include "Alarm/CAlarmPreviewViewWnds.h"
#include "Alarm/CAlarmServerFactory.h"
#include "Alarm/CAppNetTriggerCtrl.h"
#include "Alarm/Vyre_AlarmPreviewFuncPageMain.h"
#include "Alarm/Vyre_AlarmVideoDisplayandFuncUI.h"
#include "app/CViewAlarmPreviewFactory.h"
#include "app/CViewLiveFactory.h"
#include "config/CAppHelper.h"
#include "live/CAppLiveAndTalkbackStreamCtrl.h"
#include "live/CPictureDisplayStatic.h"
#include "live/CPlayerManager.h"
#include "live/CVideoDisplayWndManager.h"
#include "playback/CStreamCtrlConcreteFactory.h"
#include "shell/CClientViewWidget.h"
#include "shell/CFrameTabCtrl.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"

#include "CCfgItemFactory_MC.h"
#include "CLocalConfigManager.h"
#include "CSimAlarmScript.h"
#include "CSimDevice.h"
#include "CSingleton.h"
#include "Courier.h"
#include "Pylon.h"
#include "PylonTiming.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace alarm_test {
namespace {

bool WaitFor(const std::function<bool()>& done, int limitMs = 30000)
{
    return WaitGuarded(done, limitMs, 10);
}

int Colours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return colours.size();
}

TEST(AlarmPreviewShot, SensorAlarmPopsUpThePreviewWithTheChannelLive)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "DISPLAY is not set: the cells are X11 windows (run under xvfb-run)";
    if (!QCoreApplication::instance())
        qputenv("QT_QPA_PLATFORM", "xcb");
    Application();
    ASSERT_EQ(QStringLiteral("xcb"), QGuiApplication::platformName());

    devsim::CSimDeviceConfig config;
    config.channels = 4;
    config.sensors = 2;
    config.clipH264 = ALARM_PREVIEW_CLIP;
    config.clipWidth = 320;
    config.clipHeight = 240;
    devsim::CSimDevice sim(config);
    ASSERT_TRUE(sim.Start(0));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CAppHelper::SetApplicationDir(dir.path());
    CCfgItemFactory_MC cfgFactory;
    ASSERT_EQ(0, CLocalConfigManager::GetInstance()->Initial(&cfgFactory));
    // Automatic pop-up on, full screen off, four cells.
    CAlarmPreviewSettings::Write({1, 0, -1, 4, 5});
    {
        CAlarmWorld world(sim.GetPort());
        LogIn(kSuper);
        PYLON_SetPeriods(10, 20, 0, 0);
        ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
        ASSERT_TRUE(PYLON_Start());
        ASSERT_TRUE(WaitFor([] { return COURIER_GetConnectState(kRecorder) != 0; }));
        CStreamCtrlConcreteFactory players;
        ASSERT_TRUE(CPlayerManager::GetInstance()->Initial(0, &players));
        ASSERT_TRUE(CAppLiveAndTalkbackStreamCtrl::GetInstance()->Start());

        // The main window's frame: a live view in front, the alarm preview view in a tab behind.
        const unsigned int liveView = 7001, alarmView = 7002;
        QWidget* window = new QWidget;
        window->setWindowTitle(QStringLiteral("Quillview"));
        window->setGeometry(0, 0, 1280, 800);
        CFrameTabCtrl* tabs = new CFrameTabCtrl(window);
        tabs->setGeometry(0, 0, 1280, 55);
        CClientViewWidget* area = new CClientViewWidget(window);
        area->setGeometry(0, 55, 1280, 745);
        ViewFactoryMap factories;
        factories[CViewElement::VIEW_TYPE_LIVE] = new CViewLiveFactory;
        factories[CViewElement::VIEW_TYPE_ALARM_PREVIEW] = new CViewAlarmPreviewFactory;
        CMonitorViewManager* views = CMonitorViewManager::GetInstance();
        ASSERT_TRUE(views->InitialViewFrame(area, &factories, tabs));
        ASSERT_TRUE(views->CreateView(liveView, CViewElement::VIEW_TYPE_LIVE, QStringLiteral("Live")));
        ASSERT_TRUE(views->CreateView(alarmView, CViewElement::VIEW_TYPE_ALARM_PREVIEW,
                                      QStringLiteral("Alarm Preview")));
        views->SwitchViewMode(liveView, CViewElement::VIEW_MODE_TABBED);
        views->SwitchViewMode(alarmView, CViewElement::VIEW_MODE_TABBED);
        window->show();
        views->ShowView(alarmView);
        // The main window hides the view whose tab it leaves.
        views->ShowView(liveView);
        views->HideView(alarmView);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
        CViewElement* alarm = views->GetViewContentByID(alarmView);
        ASSERT_FALSE(alarm->IsShowView());
        auto* ctrl = dynamic_cast<CAlarmPreviewOPCtrl*>(alarm->m_pViewOPCtrl);
        ASSERT_NE(ctrl, nullptr);

        // Sensor1 linked to a preview of CH1 and to the alarm sound, with the program's outputs.
        CAlarmServerFactory factory;
        CAlarmManager engine;
        engine.Initial(&factory);
        engine.Ready();
        // The engine is taken down however the test ends.
        struct Stop {
            CAlarmManager& engine;
            ~Stop()
            {
                engine.UnReady();
                engine.Quit();
            }
        } stop{engine};
        {
            CTriggerNode preview(Rule(1, kSensor1, ULMO_ALARM_SENSOR, ZORM_DEFINE::ALARM_TRIGGER_PREVIEW, kChannel1));
            CTriggerNode sound(Rule(2, kSensor1, ULMO_ALARM_SENSOR, ZORM_DEFINE::ALARM_TRIGGER_AUDIO, 0));
            engine.AddAlarmTrigger(&preview);
            engine.AddAlarmTrigger(&sound);
        }
        std::FILE* answers = std::tmpfile();
        ASSERT_NE(answers, nullptr);
        {
            devsim::CSimAlarmScript script({&sim}, answers, nullptr);
            script.Execute("alarm 1 sensor 0 on");
        }
        std::fclose(answers);
        // The engine's and the notifier's passes, stepped here; the pane's own timer does the rest.
        CAppNetTriggerCtrl* notifier = CAppNetTriggerCtrl::GetInstance();
        ASSERT_TRUE(WaitFor([&] {
            engine.TimeElapseProc(500);
            while (notifier->DeliverOne()) {
            }
            return alarm->IsShowView() && alarm->IsFloatingMode();
        }));
        EXPECT_EQ(alarm->m_szViewSize, QSize(1024, 768));
        ASSERT_TRUE(WaitFor([&] { return ctrl->IsHasImage(0); }));
        unsigned int channel = 0;
        EXPECT_TRUE(ctrl->GetChannelID(0, channel));
        EXPECT_EQ(channel, kChannel1);
        // Frames shown: the cell is no longer its dark background.
        CPictureDisplayStatic* cell = ctrl->GetVideoDisplayWndManager()->GetCellWidget(0);
        ASSERT_NE(cell, nullptr);
        int colours = 0;
        WaitFor([&] {
            colours = Colours(QGuiApplication::primaryScreen()->grabWindow(cell->winId()).toImage());
            return colours > 50;
        });
        EXPECT_GT(colours, 50);
        QTest::qWait(300);
        const QString shots = QStringLiteral(QV_TEST_BINARY_DIR "/alarm_preview_shots");
        QDir().mkpath(shots);
        QGuiApplication::primaryScreen()->grabWindow(0).save(shots + QStringLiteral("/popup.png"));

        views->Quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CSingleton<CMonitorViewManager>::ReleaseInstance();
        delete window;
        for (auto& entry : factories)
            delete entry.second;
        QTest::qWait(20);
        CAppLiveAndTalkbackStreamCtrl::GetInstance()->Stop();
        PYLON_Stop();
        PYLON_Quit();
        PYLON_SetPeriods(100, 1000, 120000, 5000);
        ReleaseLiveServices();
        LogIn(0);
    }
    CLocalConfigManager::GetInstance()->Quit();
    CSingleton<CLocalConfigManager>::ReleaseInstance();
    CAppHelper::SetApplicationDir(QString());
    sim.Stop();
}

} // namespace
} // namespace alarm_test
