// What the shell tests share: a view frame (view area, tab bar, factories) initialised in the
// view manager, a factory whose views record what the manager asks of them, an observer that
// records view events, and a private application directory.
#pragma once

#include "shell/CMonitorViewManager.h"
#include "shell/CNULLOPCtrl.h"
#include "shell/CViewAbstractFactory.h"

#include "shell/MV_INTERACTION_DEF.h"
#include "BoxAnswerer.h"
#include "Observer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CClientViewWidget;
class CVideoDisplayWndManager;
class CViewElement;
class MainWindow;
class CFrameTabCtrl;
class QWidget;

// The video grid of a view with one (live, playback, synchronised playback, alarm preview);
// null for any other view.
CVideoDisplayWndManager* VideoGridOf(CViewElement* element);

// Runs act from inside the loop of the next message box that runs one (a wait box runs none and
// is passed over), or, for whenDialogShown, of the next dialog that inherits the class (by its Qt
// class name). The answer ends with the test (BoxAnswerer::ForThisTest).
void whenMessageBoxShown(const std::function<void(QWidget*)>& act);
void whenDialogShown(const char* className, const std::function<void(QWidget*)>& act);
// Ends the answers still waiting for their dialog now.
void DropPendingAnswers();
// Fills the first-run registration or the login and presses its accept button.
void AnswerRegistration(const QString& name, const QString& password);
void AnswerLogin(const QString& name, const QString& password);
// Presses a message box's button with the bit (Vyre_MessageBox::Button).
void PressBoxButton(QWidget* box, int bit);
// The texts of a widget's labels.
QStringList LabelTexts(QWidget* widget);

// While started, answers every message box that shows with its default button and keeps its
// texts, one entry per box (its labels' texts joined by "|").
class BoxRecorder
{
public:
    void Start();
    QStringList boxes;

private:
    std::unique_ptr<BoxAnswerer> m_pAnswerer;
};

// What the recording controllers and windows were asked, in order ("Initial 101", ...).
std::vector<std::string>& CallLog();

// A controller that writes every call to CallLog.
class RecordingCtrl : public CNULLOPCtrl
{
public:
    explicit RecordingCtrl(unsigned int viewID) : CNULLOPCtrl(viewID) {}
    ~RecordingCtrl() override;
    int Initial(CViewElement*) override;
    int Quit() override;
    int LoadInfo() override;
    int SaveInfo() override;
    int Resume() override;
    int Suspend() override;
};

// Builds windows without pages and recording controllers; records the tear-down steps.
class RecordingFactory : public CViewAbstractFactory
{
public:
    bool CreateViewUI(unsigned int viewID, CViewUIManagerBase*& ui, QWidget* parent) override;
    bool DestroyViewUI(unsigned int viewID, CViewUIManagerBase*& ui) override;
    CViewOPCtrlBase* CreateOPCtrl(unsigned int viewID) override;
    void DestroyOPCtrl(CViewOPCtrlBase*& ctrl) override;
};

class EventRecorder : public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    EventRecorder();
    ~EventRecorder() override;
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>*) override;
    // (code, view id) in arrival order; taking them clears the record.
    std::vector<std::pair<unsigned int, unsigned int>> Take();

private:
    std::vector<std::pair<unsigned int, unsigned int>> m_Events;
};

// The view area and tab bar handed to the view manager, with the given factories (owned).
// The destructor quits the manager.
class CCfgItemFactory_MC;

class ViewFrame
{
public:
    // Kinds 1, 2, 3, 4, 5 and 8 with the program's factories.
    static std::unique_ptr<ViewFrame> WithProgramFactories();
    // Kind 1 (live) and 8 (function pane) with recording factories.
    static std::unique_ptr<ViewFrame> WithRecordingFactories();
    ~ViewFrame();

    CMonitorViewManager* manager() const { return CMonitorViewManager::GetInstance(); }
    CClientViewWidget* area() const { return m_pArea; }
    CFrameTabCtrl* tabs() const { return m_pTabs; }
    QWidget* window() const { return m_pWindow; }

private:
    ViewFrame();
    // The settings items the views read (saved pages, dwell groups and schemes), made for the
    // frame when the test has not made them.
    std::unique_ptr<CCfgItemFactory_MC> m_pCfgFactory;
    QWidget* m_pWindow;
    CClientViewWidget* m_pArea;
    CFrameTabCtrl* m_pTabs;
    ViewFactoryMap m_Factories;
};

// A private application directory with a copy of the built database and the language files;
// the program's paths point into it while it lives.
class TempAppDir
{
public:
    TempAppDir();
    ~TempAppDir();
    QString path() const { return m_Dir.path(); }
    QString file(const QString& name) const { return m_Dir.filePath(name); }

private:
    QTemporaryDir m_Dir;
};

// A main window that has gone through the first run (registration "admin" / "Secret1"), the
// login, Ready, Start and ShowHistoryView in a private application directory. The destructor
// closes it (answering the exit question) and destroys it, then opens the test language again.
class StartedClient
{
public:
    StartedClient();
    ~StartedClient();
    MainWindow* window() const { return m_pWindow; }
    TempAppDir& app() { return *m_pApp; }
    // Closes the window, answering the exit question with yes (and the save question of unsaved
    // live views with no to all); false when it stayed open.
    bool Close();
    // Destroys the window as it stands, without its close dialogue.
    void DestroyWithoutClosing();
    // Close, then the application's loop ends as main()'s does before the window is deleted;
    // from then on the boxes shows (those of the quit, when the client goes) are answered and
    // recorded. Fails the test when the window stays open.
    void CloseAsMainDoes(BoxRecorder& quitBoxes);

private:
    std::unique_ptr<TempAppDir> m_pApp;
    MainWindow* m_pWindow;
    bool m_bClosed;
};

// One saved view of "AppBasicCfg.ini": its page type as the file has it, id, page state and
// the further keys of its group.
struct SavedPage
{
    QString type;
    unsigned int id;
    int state;
    QVariantMap more;
};

// Writes the saved views, named "View <n>" with view state 2, and the view count as given.
void WriteSavedPages(const TempAppDir& app, const QList<SavedPage>& pages, const QString& count);

// The start-up of a fresh application directory as main() runs it: the first run's
// registration and the login ("admin" / "Secret1"), Ready, Start and the saved views; the
// window is not shown yet. Fails the test where a step fails.
void StartAfterTheFirstRun(MainWindow* window);

// A function pane (4400) and a view of the page type given (4401, four cells) saved, the view
// shown in full screen, and a main window started on them past the first run, shown: the way a
// view saved in full screen comes back at a start.
void StartWithAViewSavedInFullScreen(const TempAppDir& app, const QString& type, MainWindow*& window);

// Where the toolkit sends keys now, for a failure's message: its window with the keyboard
// (shown or hidden), the active window and the focus widget, by class.
std::string KeyboardHolder();

// A recorder at 127.0.0.1:port ("admin" / "123456", a simulated one) stored in a new area, as
// the add-device page stores it; its node id once the program has logged in to it (0: it was
// not stored or the login did not come).
unsigned int AddSimulatedRecorder(unsigned short port, int channels);

// Opens the test language again after a main window quit it, and lets dialogs run again after
// the window told the application to quit.
void RestoreTestLanguage();
