/*
 * Starts, drives and takes down the program, or just its view frame, for the shell tests. Answers
 * to modal dialogs are set up before the call that opens them, because the dialog then holds the
 * caller until it is answered. StartedClient runs the whole program in a temporary application
 * directory, while ViewFrame builds only tabs, view area and factories around the shared view
 * manager. Both work on singletons and process-wide settings, so their destructors put these back
 * in a fixed order for the next test.
 */
#include "ShellTestSupport.h"

#include "WidgetTestSupport.h"
#include "BoxAnswerer.h"

#include <gtest/gtest.h>

#include "shell/CClientViewWidget.h"
#include "shell/CFrameTabCtrl.h"
#include "funcpage/CFuncPaneViewWnd.h"
#include "app/CViewAlarmPreviewFactory.h"
#include "app/CViewDevSynPlaybackFactory.h"
#include "app/CViewFuncPaneFactory.h"
#include "app/CViewLiveFactory.h"
#include "app/CViewLogFactory.h"
#include "app/CViewPlaybackFactory.h"
#include "app/CAppEntry.h"
#include "shell/CViewTopWidget.h"
#include "app/MainWindow.h"
#include "Alarm/CAlarmPreviewOPCtrl.h"
#include "live/CLivePreviewOPCtrl.h"
#include "playback/CCompatiblePlaybackOPCtrl.h"
#include "playback/CDevSynPlaybackOPCtrl.h"
#include "shell/CViewElement.h"
#include "widgets/Vyre_MessageBox.h"

#include "CAppHelper.h"
#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "Courier.h"
#include "CCfgItemFactory_MC.h"
#include "CCfgItemIterator.h"
#include "CLocalConfigManager.h"
#include "CSingleton.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <QWindow>
#include <QGuiApplication>

// Forgets answers that were set up but never used, so that they cannot catch a box of a later
// step.
void DropPendingAnswers()
{
    BoxAnswerer::EndTestAnswers();
}

void whenMessageBoxShown(const std::function<void(QWidget*)>& act)
{
    BoxAnswerer::ForThisTest(Vyre_MessageBox::staticMetaObject.className(), act);
}

// The class name must match the dialog's class exactly, since it is given as text and the compiler
// cannot check it.
void whenDialogShown(const char* className, const std::function<void(QWidget*)>& act)
{
    BoxAnswerer::ForThisTest(className, act);
}

namespace {

void Fill(QWidget* dialog, const char* field, const QString& text)
{
    // A field that the dialog does not have is skipped without an error.
    if (QLineEdit* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(field)))
        edit->setText(text);
}

} // namespace

void AnswerRegistration(const QString& name, const QString& password)
{
    // Name and password are captured by value because the lambda runs later, when the dialog
    // appears and the caller's strings may be gone.
    whenDialogShown("RegisterAdminUserDlg", [name, password](QWidget* dialog) {
        Fill(dialog, "nameEdit", name);
        Fill(dialog, "passwordEdit", password);
        Fill(dialog, "confirmEdit", password);
        // The click comes last, as it submits what the fields hold at that moment.
        dialog->findChild<QPushButton*>(QStringLiteral("registerButton"))->click();
    });
}

void AnswerLogin(const QString& name, const QString& password)
{
    whenDialogShown("LoginDlg", [name, password](QWidget* dialog) {
        // The login name is an editable combo box and not a line edit, so Fill cannot be used for
        // it.
        dialog->findChild<QComboBox*>(QStringLiteral("nameCombo"))->setEditText(name);
        Fill(dialog, "passwordEdit", password);
        dialog->findChild<QPushButton*>(QStringLiteral("loginButton"))->click();
    });
}

// Ends the box through its own slot with the bit of the wanted button, so no button has to be
// found or clicked. The box must be a Vyre_MessageBox.
void PressBoxButton(QWidget* box, int bit)
{
    qobject_cast<Vyre_MessageBox*>(box)->slot_Finish(bit);
}

void RestoreTestLanguage()
{
    DropPendingAnswers();
    LANGUAGE_SRC_Initial(QV_APP_DIR, 1033);
    // The window told the application to quit, after which no dialog would run: one pass of
    // the application's loop clears that.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    // The timer was queued before the loop starts, so exec handles it and returns; without it the
    // call would block.
    QCoreApplication::exec();
}

// The temporary directory is created in the initialiser list, so the application paths already
// point into it when the window is built.
StartedClient::StartedClient() : m_pApp(new TempAppDir), m_pWindow(nullptr), m_bClosed(false)
{
    widgetTestApp();
    CAppEntry::RegisterMetaTypes();
    m_pWindow = new MainWindow;
    // Both answers have to be ready before Initial, or a dialog would wait there with nobody to
    // close it.
    AnswerRegistration(QStringLiteral("admin"), QStringLiteral("Secret1"));
    AnswerLogin(QStringLiteral("admin"), QStringLiteral("Secret1"));
    const bool initial = m_pWindow->Initial();
    // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(initial);
    m_pWindow->Ready();
    EXPECT_TRUE(m_pWindow->Start());
    m_pWindow->ShowHistoryView();
    m_pWindow->show();
}

bool StartedClient::Close()
{
    // Yes to quitting; then "no to all" for the live views that are not saved, if any.
    whenMessageBoxShown([](QWidget* box) {
        // The second answer is set up from inside the first, so the box that asks about quitting
        // gets Yes and only a box after it gets "no to all".
        whenMessageBoxShown([](QWidget* next) { PressBoxButton(next, Vyre_MessageBox::AllNo); });
        PressBoxButton(box, Vyre_MessageBox::Yes);
    });
    m_bClosed = m_pWindow->close();
    return m_bClosed;
}

void StartedClient::CloseAsMainDoes(BoxRecorder& quitBoxes)
{
    ASSERT_TRUE(Close());
    // If every live view was saved, the second answer from Close is still waiting. It is dropped
    // here, or it would take the first box meant for quitBoxes.
    DropPendingAnswers();
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    quitBoxes.Start();
}

void StartedClient::DestroyWithoutClosing()
{
    // Tells the destructor not to close a window that no longer exists; the null pointer below
    // makes its delete do nothing.
    m_bClosed = true;
    delete m_pWindow;
    m_pWindow = nullptr;
}

StartedClient::~StartedClient()
{
    if (!m_bClosed)
        Close();
    delete m_pWindow;
    // Objects released with deleteLater wait for an event loop, and none runs here, so their
    // deletion is forced while the temporary directory and the language are still in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RestoreTestLanguage();
    m_pApp.reset();
}

// Describes who has the keyboard for failure messages, for example "window with the keyboard:
// shown, active window: MainWindow, focus: none".
std::string KeyboardHolder()
{
    const QWindow* window = QGuiApplication::focusWindow();
    const QWidget* active = QApplication::activeWindow();
    const QWidget* focus = QApplication::focusWidget();
    return std::string("window with the keyboard: ")
           + (window ? (window->isVisible() ? "shown" : "hidden") : "none") + ", active window: "
           + (active ? active->metaObject()->className() : "none") + ", focus: "
           + (focus ? focus->metaObject()->className() : "none");
}

// Returns the device's ID once it is connected, or 0 both when it could not be created and when it
// did not connect in time.
unsigned int AddSimulatedRecorder(unsigned short port, int channels)
{
    CConfigPack pack;
    const unsigned int area = TESSEL_CreateArea(pack, 0, "Hall");
    const unsigned int device =
        TESSEL_CreateDev(pack, area, 0x102, "Gate", "127.0.0.1", port, "admin", "123456", channels,
                         channels, 1, 1, ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, 0, 0);
    if (device == 0)
        return 0;
    // Until this call the recorder exists only in the local pack.
    CDatabaseManager::GetInstance()->UpdateCfgData(&pack, nullptr);
    return waitFor([&] { return COURIER_GetConnectState(device) != 0; }) ? device : 0;
}

QStringList LabelTexts(QWidget* widget)
{
    QStringList texts;
    for (QLabel* label : widget->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// From this call on, message boxes are recorded as their label texts joined by "|" and closed with
// Return. The lambda keeps a pointer to the recorder, so the recorder must not be moved or
// destroyed while it is answering.
void BoxRecorder::Start()
{
    m_pAnswerer.reset(new BoxAnswerer(Vyre_MessageBox::staticMetaObject.className(), [this](QWidget* box) {
        boxes << LabelTexts(box).join(QLatin1Char('|'));
        QTest::keyClick(box, Qt::Key_Return);
    }));
}

// One log shared by the recording controls and factories, so that entries from both stand in the
// order of the calls.
std::vector<std::string>& CallLog()
{
    static std::vector<std::string> log;
    return log;
}

namespace {

void Log(const char* what, unsigned int id)
{
    CallLog().push_back(std::string(what) + " " + std::to_string(id));
}

} // namespace

// The control only logs, so the entries show the order in which the view manager drove it, ending
// with the destructor: "Quit 5" and then "~Ctrl 5" for a view with ID 5.
RecordingCtrl::~RecordingCtrl() { Log("~Ctrl", m_dwViewID); }
int RecordingCtrl::Initial(CViewElement*) { Log("Initial", m_dwViewID); return 1; }
int RecordingCtrl::Quit() { Log("Quit", m_dwViewID); return 1; }
int RecordingCtrl::LoadInfo() { Log("LoadInfo", m_dwViewID); return 1; }
int RecordingCtrl::SaveInfo() { Log("SaveInfo", m_dwViewID); return 1; }
int RecordingCtrl::Resume() { Log("Resume", m_dwViewID); return 1; }
int RecordingCtrl::Suspend() { Log("Suspend", m_dwViewID); return 1; }

// Logs first and then creates a real pane, so the view manager works with a genuine widget.
bool RecordingFactory::CreateViewUI(unsigned int viewID, CViewUIManagerBase*& ui, QWidget* parent)
{
    Log("CreateViewUI", viewID);
    return CreateViewUIOf<CFuncPaneViewWnd>(viewID, ui, parent, 0x6001);
}

bool RecordingFactory::DestroyViewUI(unsigned int viewID, CViewUIManagerBase*& ui)
{
    Log("DestroyViewUI", viewID);
    return CViewAbstractFactory::DestroyViewUI(viewID, ui);
}

CViewOPCtrlBase* RecordingFactory::CreateOPCtrl(unsigned int viewID)
{
    Log("CreateOPCtrl", viewID);
    return new RecordingCtrl(viewID);
}

// Writes no entry of its own; the deletion shows in the log as "~Ctrl".
void RecordingFactory::DestroyOPCtrl(CViewOPCtrlBase*& ctrl) { DeleteOPCtrl(ctrl); }

// The manager keeps a pointer to the observer, so the destructor has to sign it off again.
EventRecorder::EventRecorder() { CMonitorViewManager::GetInstance()->AddObserver(this); }
EventRecorder::~EventRecorder() { CMonitorViewManager::GetInstance()->DeleteObserver(this); }

void EventRecorder::Update(MV_INTERACTION_DEF::event_notify_param event,
                           CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // Keeps the event number and only the low 32 bits of its first parameter.
    m_Events.emplace_back(event.dwEvent, static_cast<unsigned int>(event.ullParam1));
}

std::vector<std::pair<unsigned int, unsigned int>> EventRecorder::Take()
{
    std::vector<std::pair<unsigned int, unsigned int>> events;
    // The swap leaves the recorder empty, so the next Take returns only events that came after
    // this one.
    events.swap(m_Events);
    return events;
}

ViewFrame::ViewFrame()
{
    widgetTestApp();
    // Sets up the configuration only if its items are not there yet. A filled m_pCfgFactory then
    // tells the destructor that this frame did it and must undo it.
    if (!CCfgItemIterator(256).HasNext()) {
        m_pCfgFactory.reset(new CCfgItemFactory_MC);
        CLocalConfigManager::GetInstance()->Initial(m_pCfgFactory.get());
    }
    m_pWindow = new QWidget;
    m_pWindow->resize(1280, 800);
    m_pTabs = new CFrameTabCtrl(m_pWindow);
    m_pTabs->setGeometry(0, 0, 1280, 55);
    m_pArea = new CClientViewWidget(m_pWindow);
    m_pArea->setGeometry(0, 55, 1280, 700);
}

// The keys are view types. The manager is given the address of the map, so the frame has to stay
// alive until the manager has quit; it lies on the heap, where handing over the unique_ptr does
// not move it.
std::unique_ptr<ViewFrame> ViewFrame::WithProgramFactories()
{
    std::unique_ptr<ViewFrame> frame(new ViewFrame);
    frame->m_Factories[1] = new CViewLiveFactory;
    frame->m_Factories[2] = new CViewPlaybackFactory;
    frame->m_Factories[3] = new CViewDevSynPlaybackFactory;
    frame->m_Factories[8] = new CViewFuncPaneFactory;
    frame->m_Factories[4] = new CViewAlarmPreviewFactory;
    frame->m_Factories[5] = new CViewLogFactory;
    frame->manager()->InitialViewFrame(frame->m_pArea, &frame->m_Factories, frame->m_pTabs);
    return frame;
}

std::unique_ptr<ViewFrame> ViewFrame::WithRecordingFactories()
{
    std::unique_ptr<ViewFrame> frame(new ViewFrame);
    frame->m_Factories[1] = new RecordingFactory;
    frame->m_Factories[8] = new RecordingFactory;
    frame->manager()->InitialViewFrame(frame->m_pArea, &frame->m_Factories, frame->m_pTabs);
    // Drops whatever was logged during the setup, so a test sees only the calls it causes itself.
    CallLog().clear();
    return frame;
}

ViewFrame::~ViewFrame()
{
    // The manager quits first, while the factories and widgets it uses still exist; the factories
    // are deleted only after the views and the window are gone.
    manager()->Quit();
    // Floating windows go on the event loop's next turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_pWindow;
    for (auto& entry : m_Factories)
        delete entry.second;
    // Leaves a configuration alone that was already there before this frame.
    if (m_pCfgFactory) {
        CLocalConfigManager::GetInstance()->Quit();
        CSingleton<CLocalConfigManager>::ReleaseInstance();
    }
}

TempAppDir::TempAppDir()
{
    QDir().mkpath(m_Dir.filePath(QStringLiteral("language")));
    const QDir app(QStringLiteral(QV_APP_DIR));
    QFile::copy(app.filePath(QStringLiteral("SystemDb.db3")), file(QStringLiteral("SystemDb.db3")));
    // A copy takes over the permissions of its source, so a read-only original would give a
    // database that cannot be written.
    QFile::setPermissions(file(QStringLiteral("SystemDb.db3")),
                          QFile::ReadOwner | QFile::WriteOwner);
    for (const QString& name : QDir(app.filePath(QStringLiteral("language"))).entryList(QDir::Files))
        QFile::copy(app.filePath(QStringLiteral("language/") + name),
                    file(QStringLiteral("language/") + name));
    // The program and the Tessel library each keep a path of their own, so both have to be pointed
    // at the temporary directory.
    CAppHelper::SetApplicationDir(path());
    TESSEL_SetExePath(path().toUtf8().constData());
}

TempAppDir::~TempAppDir()
{
    CAppHelper::SetApplicationDir(QString());
}

// Finds the grid by trying the known control types in turn. A null element, an element without a
// control and a control of another type all end with null, since dynamic_cast of a null pointer
// gives null.
CVideoDisplayWndManager* VideoGridOf(CViewElement* element)
{
    CViewOPCtrlBase* ctrl = element ? element->m_pViewOPCtrl : nullptr;
    if (auto* sync = dynamic_cast<CDevSynPlaybackOPCtrl*>(ctrl))
        return sync->GetVideoDisplayWndManager();
    if (auto* single = dynamic_cast<CCompatiblePlaybackOPCtrl*>(ctrl))
        return single->GetVideoDisplayWndManager();
    if (auto* alarm = dynamic_cast<CAlarmPreviewOPCtrl*>(ctrl))
        return alarm->GetVideoDisplayWndManager();
    if (auto* live = dynamic_cast<CLivePreviewOPCtrl*>(ctrl))
        return live->GetVideoDisplayWndManager();
    return nullptr;
}

// The number of pages is passed separately from the list, so a test can write a count that does
// not agree with the groups PAGE_0, PAGE_1 and so on.
void WriteSavedPages(const TempAppDir& app, const QList<SavedPage>& pages, const QString& count)
{
    QSettings ini(app.file(QStringLiteral("AppBasicCfg.ini")), QSettings::IniFormat);
    for (int i = 0; i < pages.size(); ++i) {
        ini.beginGroup(QStringLiteral("PAGE_%1").arg(i));
        ini.setValue(QStringLiteral("PageType"), pages[i].type);
        ini.setValue(QStringLiteral("ItemID"), pages[i].id);
        ini.setValue(QStringLiteral("ItemName"), QStringLiteral("View %1").arg(i));
        ini.setValue(QStringLiteral("PageDisplayState"), pages[i].state);
        ini.setValue(QStringLiteral("ViewDisplayState"), 2);
        // Written last, so an entry here can replace one of the standard values above.
        for (auto key = pages[i].more.constBegin(); key != pages[i].more.constEnd(); ++key)
            ini.setValue(key.key(), key.value());
        ini.endGroup();
    }
    ini.setValue(QStringLiteral("PAGE_INFO/ItemNumber"), count);
}

// Returns void because ASSERT needs it; a caller has to wrap the call in ASSERT_NO_FATAL_FAILURE
// to stop on a failure.
void StartAfterTheFirstRun(MainWindow* window)
{
    AnswerRegistration(QStringLiteral("admin"), QStringLiteral("Secret1"));
    AnswerLogin(QStringLiteral("admin"), QStringLiteral("Secret1"));
    ASSERT_TRUE(window->Initial());
    window->Ready();
    ASSERT_TRUE(window->Start());
    window->ShowHistoryView();
}

void StartWithAViewSavedInFullScreen(const TempAppDir& app, const QString& type, MainWindow*& window)
{
    const QVariantMap noMonitor = {{QStringLiteral("MonitorIndex"), -1}};
    // Saves view 4401 with state 4, the one RestoredFullScreen expects to come back in full
    // screen. The file has to be written before StartAfterTheFirstRun restores the views.
    WriteSavedPages(app, {{QStringLiteral("8"), 4400, 2, noMonitor}, {type, 4401, 4, noMonitor}},
                    QStringLiteral("2"));
    widgetTestApp();
    CAppEntry::RegisterMetaTypes();
    window = new MainWindow;
    ASSERT_NO_FATAL_FAILURE(StartAfterTheFirstRun(window));
    window->show();
}
