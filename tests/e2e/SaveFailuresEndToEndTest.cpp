// The save path as the program builds it: the main window started as main() starts it, with a
// simulated recorder that refuses every save (as its --error 0x904:0x20000020 makes it) and a
// settings file that cannot be written; and with a recorder that answers the device clock late
// or never. A device page's save and a local settings page's save
// each show their failure; the device save's record in the local log says it failed, no record
// says it was saved, and the local log page lists it as failed. A recorder that stops before it
// answers a save leaves its outcome not known: so the page, the record and the log page say.
#include "BoxGuard.h"
#include "SaveRecords.h"
#include "StoppedOnSave.h"
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "app/MainWindow.h"
#include "devicecfg/DeviceBaseConfigDlg.h"
#include "devicecfg/DeviceModifyTimeConfigDlg.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/CFuncPageWorkLayerWidget.h"
#include "shell/CFrameTabCtrl.h"
#include "shell/CHelperBase.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CTabButton.h"
#include "shell/CViewElement.h"
#include "system/LocalLogViewTopWnd.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/VistaTreeWidget.h"
#include "funcpage/WaitingDlg.h"
#include "system/SetCaptureDefaultNumberDlg.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CSimConfigCommands.h"
#include "CSimConfigDocument.h"
#include "CSimDevice.h"
#include "CSimSession.h"
#include "Courier.h"
#include "Ledger.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ctime>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

const unsigned int kBasicPageCmd = 0x10202D;    // CMDID_DEVICE_BASIC_CONFIG
const unsigned int kSnapshotPageCmd = 0x102016; // CMDID_SNAP_PIC_SETUP
const unsigned int kTimePageCmd = 0x10202E;     // CMDID_DEVICE_TIME_CONFIG
const unsigned int kTimeSet = 0x914;
const unsigned int kDeviceSave = 0x904;
const unsigned int kRefusal = 0x20000020;

QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

bool WaitFor(const std::function<bool()>& done, int limitMs = 30000)
{
    return WaitGuarded(done, limitMs, 20);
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

// The content column of the local log page as the operator reads it: the page opened from its
// tab and searched from a minute before since to a minute from now.
void ReadLocalLog(MainWindow* window, unsigned int since, QStringList& contents)
{
    CViewElement* logView =
        CMonitorViewManager::GetInstance()->GetViewContentByType(CViewElement::VIEW_TYPE_LOG);
    ASSERT_NE(nullptr, logView);
    CTabButton* tab = window->tabCtrl()->FindTab(logView->m_dwViewID);
    ASSERT_NE(nullptr, tab);
    QTest::mouseClick(tab, Qt::LeftButton, {}, QPoint(20, tab->height() / 2));
    LocalLogViewTopWnd* logPage = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (logPage = Shown<LocalLogViewTopWnd>(window)) != nullptr; }));
    logPage->startEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(since).addSecs(-60));
    logPage->endEdit()->setDateTime(QDateTime::currentDateTime().addSecs(60));
    QTest::mouseClick(logPage->button("IDCS_INQUIRE"), Qt::LeftButton);
    contents.clear();
    for (int i = 0; i < logPage->logList()->topLevelItemCount(); ++i)
        contents << logPage->logList()->topLevelItem(i)->text(4);
}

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

    const unsigned int device = AddSimulatedRecorder(static_cast<unsigned short>(sim.GetPort()), 2);
    ASSERT_NE(0u, device) << "not stored, or no login";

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
    const std::vector<ULMO_LOG_DEF::_alarm_log_info> saves = e2e::DeviceSaveRecords(device, sessionStart);
    for (const auto& r : saves)
        EXPECT_EQ(static_cast<int>(CHelperBase::LOG_FAILED), static_cast<int>(r.bySuccess))
            << "a refused save recorded as saved or not known";
    EXPECT_EQ(1u, saves.size());
    // The local log as the operator reads it: the save failed, and nothing reads as a change.
    {
        QStringList contents;
        ASSERT_NO_FATAL_FAILURE(ReadLocalLog(window, sessionStart, contents));
        EXPECT_EQ(1, contents.count(Text("IDCS_CHANGE_DEV_CONFIG") + QStringLiteral(": ") + Text("IDCS_FAIL_LOG")))
            << contents.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(contents.contains(Text("IDCS_CHANGE_DEV_CONFIG")))
            << contents.join(QLatin1Char('|')).toStdString();
    }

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

// The device clock set from the time page of the program: a recorder that answers only after
// the save's answer limit has the time it took said as set (nothing is said), and the program
// closed while a recorder leaves the time unanswered ends without touching what it released.
TEST(SaveFailuresEndToEnd, TheProgramsClockSetAnsweredLateOrNeverAndAQuitMeanwhile)
{
    devsim::CSimDeviceConfig config;
    config.channels = 1;
    devsim::CSimDevice sim(config);
    ASSERT_TRUE(sim.Start());
    StartedClient client;
    MainWindow* window = client.window();
    ASSERT_NE(nullptr, window);
    const unsigned int device = AddSimulatedRecorder(static_cast<unsigned short>(sim.GetPort()), 1);
    ASSERT_NE(0u, device) << "not stored, or no login";
    struct Limit {
        ~Limit() { CFuncPageWorkLayerWidget::SetAnswerLimit(CFuncPageWorkLayerWidget::DEFAULT_ANSWER_LIMIT_MS); }
    } limit;
    CFuncPageWorkLayerWidget::SetAnswerLimit(50);

    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(kTimePageCmd, device, _tagFunc_Page_Jump_Param());
    DeviceModifyTimeConfigDlg* page = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        page = Shown<DeviceModifyTimeConfigDlg>(window);
        return page && page->findChild<QWidget*>(QStringLiteral("calibrateButton"))->isEnabled() &&
               !Shown<WaitingDlg>(window);
    })) << "the time page shows no reply";
    const auto calibrate = [page] {
        whenDialogShown("DEVICE::ManualCalibrateTimeBox", [](QWidget* box) {
            QTest::mouseClick(box->findChild<QWidget*>(QStringLiteral("saveButton")), Qt::LeftButton);
        });
        QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("calibrateButton")), Qt::LeftButton);
    };

    // Late: the recorder goes on only after the answer limit has passed.
    sim.Suspend();
    calibrate();
    ASSERT_TRUE(page->IsSaving());
    // Past the answer limit: a timer started after the save's, and longer, has run out.
    bool past = false;
    QTimer::singleShot(200, [&past] { past = true; });
    ASSERT_TRUE(WaitFor([&] { return past; }));
    bool boxShown = false;
    whenMessageBoxShown([&boxShown](QWidget* box) {
        boxShown = true;
        QTest::keyClick(box, Qt::Key_Return);
    });
    sim.Continue();
    ASSERT_TRUE(WaitFor([&] { return !page->IsSaving() && sim.GetRequests(kTimeSet).size() == 1; }));
    EXPECT_FALSE(boxShown) << "a time the recorder took is not said as failed";
    DropPendingAnswers();

    // Never: the program is closed while the time set waits for the recorder.
    sim.SetHandler(kTimeSet, [](devsim::CSimSession&, const devsim::CSimPacket&) {});
    calibrate();
    ASSERT_TRUE(WaitFor([&] { return sim.GetRequests(kTimeSet).size() == 2; }));
    ASSERT_TRUE(page->IsSaving());
    EXPECT_TRUE(client.Close());
    sim.Stop();
}

// Fixed: a recorder that stopped right before OK of the basic settings left the save unanswered,
// and the local log recorded it as failed, although the recorder stored the name once it went
// on. The page says that the outcome is not known and keeps the edits; the record and the log
// page say not known.
TEST(SaveFailuresEndToEnd, ASaveTheStoppedRecorderLeftUnansweredIsLoggedAsNotKnown)
{
    devsim::CSimDeviceConfig config;
    config.channels = 1;
    devsim::CSimDevice sim(config);
    ASSERT_TRUE(sim.Start());
    const unsigned int sessionStart = static_cast<unsigned int>(std::time(nullptr));
    StartedClient client;
    MainWindow* window = client.window();
    ASSERT_NE(nullptr, window);
    const unsigned int device = AddSimulatedRecorder(static_cast<unsigned short>(sim.GetPort()), 1);
    ASSERT_NE(0u, device) << "not stored, or no login";
    // The recorder stops as it reads the save, before it answers, and stores it as it goes on.
    e2e::StoppedOnSave stopOnSave(sim);

    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(kBasicPageCmd, device,
                                                           _tagFunc_Page_Jump_Param());
    DeviceBaseConfigDlg* page = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        page = Shown<DeviceBaseConfigDlg>(window);
        return page && page->findChild<QWidget*>(QStringLiteral("okButton"))->isVisible() &&
               !Shown<WaitingDlg>(window);
    })) << "the device page shows no reply";
    QLineEdit* name = page->findChild<QLineEdit*>(QStringLiteral("nameEdit"));
    ASSERT_NE(nullptr, name);
    name->setText(QStringLiteral("Stopped"));
    {
        NextBox box;
        QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("okButton")), Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return sim.IsSuspended(); })) << "the save did not reach the recorder";
        // Only while the recorder is stopped: the transport gives its silent connection up
        // after a second, not ten.
        e2e::StoppedOnSave::ShortSilence();
        ASSERT_TRUE(WaitFor([&] { return box.shown && !page->IsSaving(); }));
        e2e::StoppedOnSave::NormalSilence();
        EXPECT_TRUE(box.texts.contains(Text("IDCS_DEVC_SAVE_OUTCOME_UNKNOWN")))
            << box.texts.join(QLatin1Char('|')).toStdString();
    }
    QApplication::processEvents();
    EXPECT_TRUE(page->isVisible()) << "the page stays";
    EXPECT_EQ(QStringLiteral("Stopped"), name->text());
    // Going on, the recorder stores the name of the save it had read (in Base64).
    sim.Continue();
    const std::string stored = devsim::CSimConfigDocument::Base64("Stopped");
    ASSERT_TRUE(WaitFor([&] {
        return sim.ConfigCommands().Document().Text().find(stored) != std::string::npos;
    })) << "the recorder did not store the name: " << sim.GetRequests(kDeviceSave).size() << " saves\n"
        << sim.ConfigCommands().Document().Text();

    // One record of the save, kept in the log's format: not known, which an older reader of the
    // log reads as failed, never as saved.
    const std::vector<ULMO_LOG_DEF::_alarm_log_info> saves = e2e::DeviceSaveRecords(device, sessionStart);
    ASSERT_EQ(1u, saves.size());
    EXPECT_EQ(static_cast<int>(CHelperBase::LOG_OUTCOME_NOT_KNOWN), static_cast<int>(saves.front().bySuccess));
    // The local log page: the change's outcome is not known; nothing reads as failed or as a change.
    QStringList contents;
    ASSERT_NO_FATAL_FAILURE(ReadLocalLog(window, sessionStart, contents));
    const QString change = Text("IDCS_CHANGE_DEV_CONFIG");
    const QString shown = contents.join(QLatin1Char('|'));
    EXPECT_EQ(1, contents.count(change + QStringLiteral(": ") + Text("IDCS_NOT_KNOWN_LOG"))) << shown.toStdString();
    EXPECT_FALSE(contents.contains(change + QStringLiteral(": ") + Text("IDCS_FAIL_LOG"))) << shown.toStdString();
    EXPECT_FALSE(contents.contains(change)) << shown.toStdString();
    sim.Stop();
}
