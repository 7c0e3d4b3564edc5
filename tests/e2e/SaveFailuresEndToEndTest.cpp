// The save path as the program builds it: the main window started as main() starts it, with a
// simulated recorder that refuses every save (as its --error 0x904:0x20000020 makes it) and a
// settings file that cannot be written. A device page's save and a local settings page's save
// each show their failure; the device save's record in the local log says it failed, and no
// record says it was saved.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "app/MainWindow.h"
#include "devicecfg/DeviceBaseConfigDlg.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/WaitingDlg.h"
#include "system/SetCaptureDefaultNumberDlg.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CSimDevice.h"
#include "Courier.h"
#include "Ledger.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

const unsigned int kBasicPageCmd = 0x10202D;    // CMDID_DEVICE_BASIC_CONFIG
const unsigned int kSnapshotPageCmd = 0x102016; // CMDID_SNAP_PIC_SETUP
const unsigned int kDeviceSave = 0x904;
const unsigned int kRefusal = 0x20000020;

QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

bool WaitFor(const std::function<bool()>& done, int limitMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

template <class T> T* Shown(QWidget* parent)
{
    for (T* w : parent->findChildren<T*>())
        if (w->isVisible())
            return w;
    return nullptr;
}

// The texts of the next message box, answered with its default button.
struct NextBox {
    NextBox()
    {
        whenMessageBoxShown([this](QWidget* box) {
            texts = LabelTexts(box);
            shown = true;
            QTest::keyClick(box, Qt::Key_Return);
        });
    }
    bool shown = false;
    QStringList texts;
};

} // namespace

TEST(SaveFailuresEndToEnd, ADevicePageAndASettingsPageOfTheProgramShowTheirFailures)
{
    devsim::CSimDeviceConfig config;
    config.channels = 2;
    config.errorAnswers[kDeviceSave] = kRefusal;
    devsim::CSimDevice sim(config);
    ASSERT_TRUE(sim.Start());
    const unsigned int sessionStart = static_cast<unsigned int>(std::time(nullptr));
    StartedClient client;
    MainWindow* window = client.window();
    ASSERT_NE(nullptr, window);

    // The recorder in the program's stores, as the add-device page stores it.
    unsigned int device = 0;
    {
        CConfigPack pack;
        const unsigned int area = TESSEL_CreateArea(pack, 0, "Hall");
        device = TESSEL_CreateDev(pack, area, 0x102, "Gate", "127.0.0.1",
                                  static_cast<unsigned short>(sim.GetPort()), "admin", "123456", 2,
                                  2, 1, 1, ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, 0, 0);
        ASSERT_NE(0u, device);
        CDatabaseManager::GetInstance()->UpdateCfgData(&pack, nullptr);
    }
    ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(device) != 0; })) << "no login";

    // The device page: the recorder refuses the save.
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(kBasicPageCmd, device,
                                                           _tagFunc_Page_Jump_Param());
    DeviceBaseConfigDlg* page = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        page = Shown<DeviceBaseConfigDlg>(window);
        return page && page->findChild<QWidget*>(QStringLiteral("okButton"))->isVisible() &&
               !Shown<WaitingDlg>(window);
    })) << "the device page shows no reply";
    {
        NextBox box;
        QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("okButton")), Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return box.shown && !page->IsSaving(); }));
        EXPECT_TRUE(box.texts.contains(Text("IDCS_DEVC_SAVE_DEVICE_CONFIG_FAIL_OTHER_USER")))
            << box.texts.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(1u, sim.GetRequests(kDeviceSave).size());
    // One record of the save, in the program's local log, and it failed.
    std::list<ULMO_LOG_DEF::_alarm_log_info> records;
    ASSERT_TRUE(LOG_QueryRecord(0xFFFFFFF0u, sessionStart, static_cast<unsigned int>(std::time(nullptr)) + 1,
                                0, records));
    int saves = 0;
    for (const auto& r : records) {
        if (r.dwType != 0x4003 || r.dwNodeID != device)
            continue;
        ++saves;
        EXPECT_NE(1, r.bySuccess) << "a refused save recorded as saved";
    }
    EXPECT_EQ(1, saves);

    // The settings page: "AppBasicCfg.ini" cannot be written.
    const QString ini = client.app().file(QStringLiteral("AppBasicCfg.ini"));
    QFile::remove(ini);
    ASSERT_TRUE(QDir().mkpath(ini));
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(kSnapshotPageCmd, 0, _tagFunc_Page_Jump_Param());
    SetCaptureDefaultNumberDlg* settings = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (settings = Shown<SetCaptureDefaultNumberDlg>(window)) != nullptr; }));
    settings->countList()->setCurrentIndex(settings->countList()->findText(QStringLiteral("3")));
    {
        NextBox box;
        QTest::mouseClick(settings->findChild<QWidget*>(QStringLiteral("okButton")), Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return box.shown; }));
        EXPECT_TRUE(box.texts.contains(Text("IDCS_DEVC_SAVE_DATA_FAIL")))
            << box.texts.join(QLatin1Char('|')).toStdString();
    }
    ASSERT_TRUE(QDir().rmdir(ini));
    sim.Stop();
}
