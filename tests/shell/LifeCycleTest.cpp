// The main window's life: the order of its start-up and shut-down steps, the first run, a
// cancelled registration, a damaged database, saved views the program cannot build, and the
// pending configuration import.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "app/CAppEntry.h"
#include "app/CFrameStatusBar.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "live/CAppPTZCtrl.h"
#include "live/CStreamLocalStorageManager.h"
#include "playback/CCompatiblePlaybackOPCtrl.h"
#include "shell/CFrameTabCtrl.h"
#include "shell/CViewElement.h"
#include "app/MainWindow.h"
#include "shell/UserInfoLabel.h"
#include "system/CAppLogCtrl.h"
#include "system/CExImportDataManager.h"
#include "system/LogMaintainDlg.h"
#include "widgets/QluComboBox.h"
#include "widgets/Vyre_MessageBox.h"

#include "CDatabaseManager.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Lexa.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

std::vector<std::string> g_steps;

void RecordSteps()
{
    g_steps.clear();
    MainWindow::SetStepObserver([](const char* step) { g_steps.push_back(step); });
}

// The steps from the first of `from` up to (not including) the first of `to`.
std::vector<std::string> StepsBetween(const std::string& from, const std::string& to)
{
    auto begin = std::find(g_steps.begin(), g_steps.end(), from);
    auto end = std::find(begin, g_steps.end(), to);
    return std::vector<std::string>(begin, end);
}

bool Ran(const std::string& step)
{
    return std::find(g_steps.begin(), g_steps.end(), step) != g_steps.end();
}

void Sql(const QString& database, const QString& statement)
{
    QProcess::execute(QStringLiteral("sqlite3"), {database, statement});
}

} // namespace

TEST(LifeCycle, TheStepsRunInTheirOrderAroundTheFirstRun)
{
    RecordSteps();
    {
        StartedClient client;
        MainWindow* window = client.window();
        // The forwarder was listening before the configuration loaded.
        COneTypeIterator own(4609);
        EXPECT_NE(nullptr, own.GetNext());
        EXPECT_EQ(LANGUAGE_SRC_GetResourceString("IDCS_USER_NAME") + QStringLiteral(": admin"),
                  window->frameStatusBar()->userLabel()->text());
        EXPECT_GT(window->tabCtrl()->Count(), 0);
        ASSERT_TRUE(client.Close());
    }
    MainWindow::SetStepObserver(nullptr);

    const std::vector<std::vector<std::string>> phases = {
        {"TESSEL_SetExePath", "DB::Initial", "CAppLogCtrl::Initial",
         "CMonitorViewManager::InitialViewFrame", "CLocalOtherDataManager::Initial",
         "CLocalConfigManager::Initial", "CAlarmManager::Initial", "CAudioDeviceManager::Initial",
         "CLocalConfigManager::AddObserver", "WARDEN_Initial", "SCHE_Initial", "BELFRY_Initial",
         "GARNET_Initial", "PYLON_Initial", "RegisterAdminUserDlg", "ImportSysData",
         "LoginSystem", "CAppLiveAndTalkbackStreamCtrl::Initial",
         "CAppDevSynPlaybackStreamCtrl::Initial", "CAppConfigCtrl::Initial",
         "CPlayerManager::Initial", "CDecodeProc::InitialDecode", "CEncodeProc::InitialEncode",
         "CAppPTZCtrl::SetHelper"},
        {"DB::AddObserver", "CAudioDeviceManager::AddObserver", "CAppConfigCtrl::Ready",
         "CAlarmManager::Ready", "CAudioDeviceManager::Ready", "CAppLogCtrl::Ready",
         "CAppDevSynPlaybackStreamCtrl::Ready", "CAppPlaybackStreamCtrl::Ready"},
        {"CAppNetTriggerCtrl::Start", "DB::Start", "COURIER_SetCurrentAppNodeID",
         "CLocalConfigManager::LoadConfig", "CLocalOtherDataManager::Start", "CreateHistoryView",
         "CAlarmManager::StartupAlarmProc", "CAudioDeviceManager::Start", "CAppConfigCtrl::Start",
         "PYLON_Start", "CAppLiveAndTalkbackStreamCtrl::Start", "CDecodeProc::Start",
         "DownLoadTaskDlg::Start", "CAppLogCtrl::AddLogLogin"},
        {"CAppNetTriggerCtrl::Stop", "DownLoadTaskDlg::Stop", "CAlarmManager::StopAlarmProc",
         "CAudioDeviceManager::Stop", "CAppLiveAndTalkbackStreamCtrl::Stop",
         "CAppConfigCtrl::Stop", "PYLON_Stop", "CLocalOtherDataManager::Stop", "DB::Stop",
         "CDecodeProc::Stop"},
        {"CAppLogCtrl::UnReady", "DB::DeleteObserver", "CAppConfigCtrl::UnReady",
         "CAppDevSynPlaybackStreamCtrl::UnReady", "CAppPlaybackStreamCtrl::UnReady",
         "CAlarmManager::UnReady", "CAudioDeviceManager::UnReady",
         "CAudioDeviceManager::DeleteObserver"},
        {"SaveAllViewState", "CDecodeProc::ReleaseDecode", "PYLON_Quit",
         "CMonitorViewManager::Quit", "CLocalConfigManager::SaveAllConfig",
         "CLocalOtherDataManager::Quit", "CAppLogCtrl::Quit", "CPlayerManager::Quit",
         "ReleaseSingletons", "LANGUAGE_SRC_Quit", "ReleaseLastSingletons"},
    };
    std::vector<std::string> expected;
    for (const auto& phase : phases)
        expected.insert(expected.end(), phase.begin(), phase.end());
    EXPECT_EQ(expected, g_steps);
}

// A window inside the main window that reads a text and looks for the PTZ controller as it goes.
class CLastUser : public QWidget
{
public:
    CLastUser(QWidget* parent, QString& text, bool& ptz) : QWidget(parent), m_text(text), m_ptz(ptz) {}
    ~CLastUser() override
    {
        m_text = LANGUAGE_SRC_GetResourceString("IDCS_USER_NAME");
        m_ptz = CSingleton<CAppPTZCtrl>::HasInstance();
    }

private:
    QString& m_text;
    bool& m_ptz;
};

TEST(LifeCycle, TheWindowsInsideGoBeforeTheTextsAndTheLastSingletons)
{
    QString text;
    bool ptz = false;
    {
        StartedClient client;
        CAppPTZCtrl::GetInstance();
        new CLastUser(client.window(), text, ptz);
        ASSERT_TRUE(client.Close());
    }
    EXPECT_FALSE(text.isEmpty()) << "the language was quit before the window's children went";
    EXPECT_TRUE(ptz);
    EXPECT_FALSE(CSingleton<CAppPTZCtrl>::HasInstance());
    EXPECT_FALSE(CSingleton<CFunPageShortcutManager>::HasInstance());
    EXPECT_FALSE(CSingleton<CStreamLocalStorageManager>::HasInstance());
}

// The backup panel outlives the main window, and a download's end may reach it queued after the
// window went. Fixed: its record went to the operation log the window had already deleted.
TEST(LifeCycle, APlaybackRecordAfterTheWindowWentGoesNowhere)
{
    CPlaybackLogHooks* log = nullptr;
    {
        StartedClient client;
        log = CAppLogCtrl::GetInstance();
        EXPECT_EQ(log, CCompatiblePlaybackOPCtrl::LogHooks()) << "while it runs, playback logs to the log";
        ASSERT_TRUE(client.Close());
    }
    EXPECT_FALSE(CSingleton<CAppLogCtrl>::HasInstance());
    CPlaybackLogHooks* after = CCompatiblePlaybackOPCtrl::LogHooks();
    ASSERT_NE(log, after) << "playback still logs to the deleted log";
    after->AddLogRecDataBackupDevEnd(1, true);
}

// The PTZ controller outlives the quit, which the window runs as it goes: the windows inside go
// after it, and the controller last. A logged PTZ command made then (a move that fails at once,
// the device SDK having gone) has its record go nowhere. Fixed: it went to the operation log the
// quit had already deleted.
TEST(LifeCycle, APTZRecordBetweenTheQuitAndTheWindowsEndGoesNowhere)
{
    bool made = false;
    bool logGone = false;
    CLiveLogHooks* helper = nullptr;
    {
        StartedClient client;
        EXPECT_EQ(static_cast<CLiveLogHooks*>(CAppLogCtrl::GetInstance()), CAppPTZCtrl::GetInstance()->Helper())
            << "while it runs, PTZ logs to the log";
        auto* inside = new QWidget(client.window());
        QObject::connect(inside, &QObject::destroyed, [&] {
            made = true;
            logGone = !CSingleton<CAppLogCtrl>::HasInstance();
            helper = CAppPTZCtrl::GetInstance()->Helper();
            CAppPTZCtrl::GetInstance()->PTZControlTop(1001, 1);
        });
        ASSERT_TRUE(client.Close());
    }
    ASSERT_TRUE(made) << "the window inside did not go with the main window";
    EXPECT_TRUE(logGone) << "the log was still there: nothing is shown";
    EXPECT_EQ(nullptr, helper) << "PTZ still logged to the deleted log";
}

TEST(LifeCycle, QuitStopsWhatRunsWhenTheWindowGoesWithoutClosing)
{
    RecordSteps();
    {
        StartedClient client;
        g_steps.clear();
        client.DestroyWithoutClosing();
    }
    MainWindow::SetStepObserver(nullptr);
    const std::vector<std::string> beforeSave = StepsBetween("CAppNetTriggerCtrl::Stop", "SaveAllViewState");
    EXPECT_TRUE(std::find(beforeSave.begin(), beforeSave.end(), "PYLON_Stop") != beforeSave.end());
    EXPECT_TRUE(std::find(beforeSave.begin(), beforeSave.end(), "DB::DeleteObserver") != beforeSave.end());
    EXPECT_TRUE(Ran("ReleaseSingletons"));
}

TEST(LifeCycle, CancellingTheFirstRunRegistrationEndsWithoutALogin)
{
    TempAppDir app;
    widgetTestApp();
    RecordSteps();
    bool loginShown = false;
    whenDialogShown("RegisterAdminUserDlg", [](QWidget* dialog) {
        qobject_cast<QDialog*>(dialog)->reject();
    });
    whenDialogShown("LoginDlg", [&](QWidget* dialog) {
        loginShown = true;
        qobject_cast<QDialog*>(dialog)->reject();
    });
    MainWindow* window = new MainWindow;
    EXPECT_FALSE(window->Initial());
    QCoreApplication::processEvents();
    EXPECT_FALSE(loginShown);
    EXPECT_TRUE(Ran("RegisterAdminUserDlg"));
    EXPECT_FALSE(Ran("LoginSystem"));
    delete window;
    MainWindow::SetStepObserver(nullptr);
    EXPECT_FALSE(Ran("PYLON_Stop")) << "nothing was started";
    EXPECT_TRUE(Ran("ReleaseSingletons"));
    RestoreTestLanguage();
}

// A start that never gets past the login writes no setting: the saved views and the folders a
// session left stay as they were, whichever way the login ends.
TEST(LifeCycle, AQuitAtTheLoginLeavesTheSavedSettingsAlone)
{
    TempAppDir app;
    widgetTestApp();
    CAppEntry::RegisterMetaTypes();
    const QString settings = app.file(QStringLiteral("AppBasicCfg.ini"));
    {
        // A session that leaves its views and a folder of its own in the file.
        MainWindow* window = new MainWindow;
        ASSERT_NO_FATAL_FAILURE(StartAfterTheFirstRun(window));
        delete window;
        RestoreTestLanguage();
        QSettings ini(settings, QSettings::IniFormat);
        ini.setValue(QStringLiteral("PATH_CONFIG/capture_Path"), QStringLiteral("/srv/pictures/"));
    }
    QFile saved(settings);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    ASSERT_GT(QSettings(settings, QSettings::IniFormat).value(QStringLiteral("PAGE_INFO/ItemNumber")).toInt(), 0);

    const struct {
        const char* name;
        std::function<void(MainWindow*)> leave;
    } cases[] = {
        {"cancelled", [](MainWindow*) {
             whenDialogShown("LoginDlg", [](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
         }},
        {"a wrong password, then cancelled", [](MainWindow*) {
             whenDialogShown("LoginDlg", [](QWidget* dialog) {
                 whenMessageBoxShown([dialog](QWidget* box) {
                     PressBoxButton(box, Vyre_MessageBox::Ok);
                     QTimer::singleShot(0, dialog, [dialog] { qobject_cast<QDialog*>(dialog)->reject(); });
                 });
                 dialog->findChild<QComboBox*>(QStringLiteral("nameCombo"))->setEditText(QStringLiteral("admin"));
                 dialog->findChild<QLineEdit*>(QStringLiteral("passwordEdit"))->setText(QStringLiteral("wrong"));
                 dialog->findChild<QPushButton*>(QStringLiteral("loginButton"))->click();
             });
         }},
        {"the quit a signal asks for", [](MainWindow* window) {
             whenDialogShown("LoginDlg", [window](QWidget*) { window->QuitWithoutQuestions(); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordSteps();
        MainWindow* window = new MainWindow;
        c.leave(window);
        EXPECT_FALSE(window->Initial());
        EXPECT_TRUE(Ran("LoginSystem"));
        delete window;
        MainWindow::SetStepObserver(nullptr);
        RestoreTestLanguage();
        EXPECT_FALSE(Ran("SaveAllViewState"));
        EXPECT_FALSE(Ran("CLocalConfigManager::SaveAllConfig"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(before, saved.readAll()) << "the settings file changed";
        saved.close();
    }
}

TEST(LifeCycle, ADamagedDatabaseEndsWithAMessage)
{
    TempAppDir app;
    widgetTestApp();
    CAppEntry::RegisterMetaTypes();
    const QString database = app.file(QStringLiteral("SystemDb.db3"));
    CDatabaseManager::GetInstance()->Initial(4609, database);
    ASSERT_TRUE(CDatabaseManager::GetInstance()->CreateDefaultInfo("admin", "Secret1"));
    Sql(database, QStringLiteral("DELETE FROM T_DISPATCH_SERVERS WHERE NODE_TYPE = 4609;"));

    MainWindow* window = new MainWindow;
    AnswerLogin(QStringLiteral("admin"), QStringLiteral("Secret1"));
    ASSERT_TRUE(window->Initial());
    window->Ready();
    EXPECT_FALSE(window->Start());
    QStringList message;
    whenMessageBoxShown([&](QWidget* box) {
        message = LabelTexts(box);
        PressBoxButton(box, Vyre_MessageBox::Ok);
    });
    window->ReportStartFailure();
    EXPECT_TRUE(message.contains(LANGUAGE_SRC_GetResourceString("IDCS_DATABASE_DAMAGED")));
    delete window;
    RestoreTestLanguage();
}

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// A start that ends before the login: MainWindow::Initial with a login dialog, should one come,
// rejected and noted, and the first message box's texts kept and the box answered.
struct EndedStart
{
    bool initial = true;
    bool loginShown = false;
    QStringList message;

    void Run()
    {
        whenDialogShown("LoginDlg", [this](QWidget* dialog) {
            loginShown = true;
            qobject_cast<QDialog*>(dialog)->reject();
        });
        whenMessageBoxShown([this](QWidget* box) {
            message = LabelTexts(box);
            PressBoxButton(box, Vyre_MessageBox::Ok);
        });
        MainWindow* window = new MainWindow;
        initial = window->Initial();
        QCoreApplication::processEvents();
        delete window;
        MainWindow::SetStepObserver(nullptr);
        DropPendingAnswers();
    }
};

} // namespace

// Fixed: a database cut short, overwritten with random bytes or emptied went unnoticed until the
// login, where the right password met "wrong user name or password" and counted towards the
// login wait; the emptied file was made a database without tables. It is said to be unreadable,
// with its path, before the login (so no login is tried, and none counted), and left as it was.
TEST(LifeCycle, ADatabaseThatCannotBeReadIsSaidSoBeforeTheLoginAndLeftAsItIs)
{
    const struct
    {
        const char* name;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        {"cut to half", [](QByteArray& bytes) { bytes.truncate(bytes.size() / 2); }},
        {"random bytes",
         [](QByteArray& bytes) {
             for (int i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
         }},
        {"empty", [](QByteArray& bytes) { bytes.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempAppDir app;
        widgetTestApp();
        CAppEntry::RegisterMetaTypes();
        const QString database = app.file(QStringLiteral("SystemDb.db3"));
        CDatabaseManager::GetInstance()->Initial(4609, database);
        ASSERT_TRUE(CDatabaseManager::GetInstance()->CreateDefaultInfo("admin", "Secret1"));
        QByteArray bytes = FileBytes(database);
        c.damage(bytes);
        {
            QFile file(database);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }

        // Read before the window quits the language.
        const QString expected = LANGUAGE_SRC_GetResourceString("IDCS_DATABASE_UNREADABLE")
                                     .arg(QDir::toNativeSeparators(database));
        RecordSteps();
        EndedStart start;
        start.Run();
        EXPECT_FALSE(start.initial);
        EXPECT_FALSE(start.loginShown);
        EXPECT_FALSE(Ran("RegisterAdminUserDlg"));
        EXPECT_FALSE(Ran("LoginSystem"));
        EXPECT_TRUE(start.message.contains(expected))
            << start.message.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(bytes, FileBytes(database)) << "the file was written";
        EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-wal")));
        EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-shm")));
        RestoreTestLanguage();
    }
}

// Fixed: a first run whose defaults could not be written (here: no node id to be had) went on
// to a login that no user could pass.
TEST(LifeCycle, AFirstRunThatCannotWriteItsDefaultsSaysSo)
{
    TempAppDir app;
    {
        QFile counter(app.file(QStringLiteral("NodeIDValue.dat")));
        ASSERT_TRUE(counter.open(QIODevice::WriteOnly));
        counter.write("not a counter");
    }
    widgetTestApp();
    CAppEntry::RegisterMetaTypes();
    const QString expected =
        LANGUAGE_SRC_GetResourceString("IDCS_FIRST_RUN_NOT_WRITTEN")
            .arg(QDir::toNativeSeparators(app.file(QStringLiteral("SystemDb.db3"))));
    RecordSteps();
    AnswerRegistration(QStringLiteral("admin"), QStringLiteral("Secret1"));
    EndedStart start;
    start.Run();
    EXPECT_FALSE(start.initial);
    EXPECT_TRUE(Ran("RegisterAdminUserDlg"));
    EXPECT_FALSE(start.loginShown);
    EXPECT_TRUE(start.message.contains(expected))
        << start.message.join(QLatin1Char('|')).toStdString();
    RestoreTestLanguage();
}

TEST(LifeCycle, SavedViewsTheProgramCannotBuildAreLeftOut)
{
    TempAppDir app;
    const QVariantMap noMonitor = {{QStringLiteral("MonitorIndex"), -1}};
    QVariantMap noMode = noMonitor;
    noMode[QStringLiteral("ViewDisplayState")] = 7; // no such mode
    WriteSavedPages(app, {{QStringLiteral("8"), 4400, 3, noMonitor},
                          {QStringLiteral("1"), 4401, 2, noMonitor},
                          {QStringLiteral("6"), 4402, 3, noMonitor},
                          {QStringLiteral("1"), 4403, 2, noMode}},
                    QStringLiteral("4"));
    widgetTestApp();
    CAppEntry::RegisterMetaTypes();
    MainWindow* window = new MainWindow;
    ASSERT_NO_FATAL_FAILURE(StartAfterTheFirstRun(window));
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    EXPECT_NE(nullptr, views->GetViewContentByID(4400));
    EXPECT_NE(nullptr, views->GetViewContentByID(4401));
    EXPECT_EQ(nullptr, views->GetViewContentByID(4402)) << "no kind 6 views";
    EXPECT_EQ(nullptr, views->GetViewContentByID(4403)) << "no mode 7";
    EXPECT_TRUE(views->GetViewContentByID(4400)->IsShowView());
    delete window;
    RestoreTestLanguage();
}

namespace {

// Starts the client on an "AppBasicCfg.ini" of three saved views (function panel, live, alarm
// preview) whose page types, when given, and cell counts are the texts given.
void StartOnHugePageValues(const char* pageType, const char* cells)
{
    TempAppDir app;
    const QVariantMap divide = {{QStringLiteral("DivideCount"), QString::fromLatin1(cells)}};
    auto type = [pageType](const char* saved) {
        return QString::fromLatin1(pageType ? pageType : saved);
    };
    WriteSavedPages(app, {{type("8"), 4400, 3, divide}, {type("1"), 4401, 2, divide},
                          {type("4"), 4402, 2, divide}},
                    QStringLiteral("2147483647"));
    widgetTestApp();
    CAppEntry::RegisterMetaTypes();
    MainWindow* window = new MainWindow;
    ASSERT_NO_FATAL_FAILURE(StartAfterTheFirstRun(window));
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    EXPECT_GT(window->tabCtrl()->Count(), 0);
    const CViewElement* pane = views->GetViewContentByType(CViewElement::VIEW_TYPE_FUNC_PANE);
    ASSERT_NE(nullptr, pane) << "no function panel";
    EXPECT_TRUE(pane->IsShowView());
    const CViewElement* live = views->GetViewContentByType(CViewElement::VIEW_TYPE_LIVE);
    ASSERT_NE(nullptr, live);
    EXPECT_NE(nullptr, views->GetViewContentByType(CViewElement::VIEW_TYPE_ALARM_PREVIEW));
    if (!pageType) {
        EXPECT_EQ(4401u, live->m_dwViewID) << "the saved live view is kept";
    }
    delete window;
    RestoreTestLanguage();
}

} // namespace

// Fixed: with the page types and counts of "AppBasicCfg.ini" at 2147483647 the main window came
// without a tab and without the function panel, and with the cell counts alone at 2147483647 the
// live and alarm preview views were lost; the next start looked the same.
TEST(LifeCycle, HugePageTypesAndCountsInTheSettingsFileGiveTheDefaultViews)
{
    StartOnHugePageValues("2147483647", "2147483647");
}

TEST(LifeCycle, HugeCellCountsInTheSettingsFileKeepTheSavedViews)
{
    StartOnHugePageValues(nullptr, "2147483647");
}

TEST(LifeCycle, APendingImportWhoseFileIsGoneIsCleared)
{
    TempAppDir app;
    widgetTestApp();
    CExImportDataManager imports;
    const struct
    {
        const char* name;
        bool fileExists;
        bool keptAfterStart;
    } cases[] = {
        {"the file is gone: the request goes", false, false},
        {"the import fails: the request stays for the next start", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = app.file(QStringLiteral("export.dat"));
        QFile::remove(file);
        if (c.fileExists) {
            QFile data(file);
            ASSERT_TRUE(data.open(QIODevice::WriteOnly));
            data.write("not an export file");
        }
        _IMPORT_INFO_ request;
        request.nFlag = 1;
        request.strPath = file;
        request.strUserName = QStringLiteral("admin");
        ASSERT_TRUE(imports.WriteResumeCfg(request));
        const QFileInfo stored(CExImportDataManager::RequestFilePath());
        EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner,
                  stored.permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                          | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
        QFile xml(CExImportDataManager::RequestFilePath());
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        EXPECT_FALSE(xml.readAll().contains("password")) << "the request holds no password";
        xml.close();

        MainWindow window;
        _IMPORT_INFO_ info;
        // Fixed: the second the result stays on the start-up screen slept the GUI thread.
        bool served = false;
        QTimer::singleShot(0, [&served] { served = true; });
        window.ImportSysData(info);
        if (c.fileExists) {
            EXPECT_TRUE(served) << "no event was served while the result was shown";
        }
        _IMPORT_INFO_ after;
        EXPECT_EQ(c.keptAfterStart, imports.GetResumeCfg(after));
    }
    RestoreTestLanguage();
}

// Fixed: with "AppBasicCfg.ini" unwritable, the log page's OK and the quit said nothing, and the
// log page's change (and the views' layout, written at the quit) were lost without a word. The
// program's own log page says it at OK, and the quit says it once, naming the file, before the
// program ends.
TEST(LifeCycle, SettingsTheFileCannotTakeAreSaidAtOkAndOnceAtTheQuit)
{
    BoxRecorder quitBoxes;
    QString atQuit;
    {
        StartedClient client;
        MainWindow* window = client.window();
        const QString ini = client.app().file(QStringLiteral("AppBasicCfg.ini"));
        atQuit = LANGUAGE_SRC_GetResourceString("IDCS_SETTINGS_NOT_WRITTEN_S").arg(QDir::toNativeSeparators(ini));
        QFile::remove(ini);
        ASSERT_TRUE(QDir().mkpath(ini)); // a folder where the file should be

        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(0x10207F, 0, _tagFunc_Page_Jump_Param());
        LogMaintainDlg* page = nullptr;
        for (LogMaintainDlg* shown : window->findChildren<LogMaintainDlg*>())
            if (shown->isVisible())
                page = shown;
        ASSERT_NE(nullptr, page) << "the log page did not open";
        page->daysList()->setCurrentIndex(page->daysList()->findData(30));
        QStringList atOk;
        whenMessageBoxShown([&](QWidget* box) {
            atOk = LabelTexts(box);
            PressBoxButton(box, Vyre_MessageBox::Ok);
        });
        QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("okButton")), Qt::LeftButton);
        EXPECT_TRUE(atOk.contains(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SAVE_DATA_FAIL")))
            << atOk.join(QLatin1Char('|')).toStdString();
        DropPendingAnswers(); // one that found no box would answer the exit question

        ASSERT_NO_FATAL_FAILURE(client.CloseAsMainDoes(quitBoxes));
    }
    ASSERT_EQ(1, quitBoxes.boxes.size()) << quitBoxes.boxes.join(QLatin1String(" / ")).toStdString();
    EXPECT_TRUE(quitBoxes.boxes.front().contains(atQuit)) << quitBoxes.boxes.front().toStdString();
}

// A view saved in full screen comes back so at the start, and Escape brings it back with the
// window's bars; the quit then saves it shown. Fixed: nothing led out of that full screen, and
// every quit saved it again, so every start locked the operator in.
TEST(LifeCycle, AViewSavedInFullScreenIsLeftWithEscapeAndSavedShown)
{
    TempAppDir app;
    MainWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithAViewSavedInFullScreen(app, QStringLiteral("3"), window));
    window->activateWindow();
    ASSERT_TRUE(waitFor([window] { return window->isActiveWindow(); }));
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    ASSERT_TRUE(views->GetViewContentByID(4401)->IsFullScreen());
    EXPECT_TRUE(window->IsViewFullScreen());
    EXPECT_FALSE(window->tabCtrl()->isVisible());
    typeKey(window, Qt::Key_Escape);
    EXPECT_TRUE(views->GetViewContentByID(4401)->IsShowView());
    EXPECT_FALSE(window->IsViewFullScreen());
    EXPECT_TRUE(window->tabCtrl()->isVisible());
    EXPECT_TRUE(window->frameStatusBar()->isVisible());
    delete window;
    RestoreTestLanguage();

    QSettings ini(app.file(QStringLiteral("AppBasicCfg.ini")), QSettings::IniFormat);
    int state = 0;
    for (const QString& group : ini.childGroups())
        if (ini.value(group + QStringLiteral("/ItemID")).toUInt() == 4401)
            state = ini.value(group + QStringLiteral("/PageDisplayState")).toInt();
    EXPECT_EQ(3, state);
}
