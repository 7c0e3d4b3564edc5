// The client as an operator meets it on a fresh machine, in one run on the test's X display:
// the first-run registration of the super administrator and the login, a simulated recorder
// added through the function pane's add-device page (with the area it needs made on the way),
// its four channels opened in the live view by a double-click on the area, the split changed,
// a snapshot, talk, alarms the recorder raises in the real-time list, a sensor linked to a
// channel's preview and the sound (its alarm pops the preview up, also over the playing live
// view, which keeps its tab and cells), the device's name and time zone saved on the recorder
// and its time page saved untouched (every field comes back as the recorder held it), a
// channel's colour and preset saved on the recorder through their pages, a weekly
// schedule and its attachment to a channel's recording, two channel groups and a scheme that
// dwells over the live view, playback (a day searched and read back from the time scale, a
// handle dragged, 4x, the window alone paused and stepped picture by picture), two channels
// backed up to AVI files, the four channels in synchronised playback (also across the recorder
// stopped and continued: the windows say why, and Play opens them again), the local log searched
// by time and kind and exported, the screen lock and its unlock, the configuration exported,
// the device deleted and the export imported with the restart, the close that logs the
// operator out, and a live view kept over a later start whose login is cancelled.
// Each step checks what the operator sees (windows, texts, the pictures in the cells as the X
// server shows them) and what reached the recorder and the files; a screenshot of each step
// goes to tests/e2e_screens in the build tree.
#include "BoxGuard.h"
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "LiveWindowTestSupport.h"
#include "ConfigSteps.h"

#include "CLivePreviewFuncPageMain.h"
#include "CLivePreviewOPCtrl.h"
#include "CPictureDisplayStatic.h"
#include "CTXBar.h"
#include "CDecodeFrameData.h"
#include <atomic>
#include "CVideoDisplayWndManager.h"
#include "LiveChannelTreeWidget.h"
#include "TalkbackDlg.h"
#include "Vyre_LiveChannelUI.h"
#include "Vyre_LiveSchemeUI.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"
#include "Alarm/AMMAddRemoveAlarmInSpotDlg.h"
#include "Alarm/AMMAlarmInConfigDlg.h"
#include "Alarm/AMMSetAlarmInRelateActionDlg.h"
#include "Alarm/CAlarmOutToAudio.h"
#include "Alarm/CAlarmPreviewOPCtrl.h"
#include "Alarm/UpdateAlarmPreviewSetDlg.h"
#include "device/AMMAddRelateMonitorSpotBox.h"
#include "device/AddAreaDlg.h"
#include "device/AddDeviceDlg.h"
#include "device/AreaBodyDlg.h"
#include "device/DeviceBodyDlg.h"
#include "device/DeviceChangeDlg.h"
#include "device/DeviceDeleteDlg.h"
#include "devicecfg/DeviceMonitorSpotRecordSetupSysDlg.h"
#include "system/BackupCfgDlg.h"
#include "system/LocalLogViewTopWnd.h"
#include "system/LogBoard.h"
#include "system/OptionButton.h"
#include "system/ResumeCfgDlg.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluPushButton.h"
#include "widgets/VistaTreeWidget.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/CTaskButton.h"
#include "funcpage/CTaskPanel.h"
#include "funcpage/LinkButton.h"
#include "funcpage/FuncPageCmdID.h"
#include "funcpage/GButtonDown.h"
#include "funcpage/GatherCtrlWnd.h"
#include "funcpage/WaitingDlg.h"
#include "app/CAppEntry.h"
#include "shell/CFrameTabCtrl.h"
#include "shell/PopupDialog.h"
#include "shell/CTabButton.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"
#include "app/MainMenuBar.h"
#include "app/CFrameStatusBar.h"
#include "app/MainWindow.h"
#include "user/LockMonitorDlg.h"
#include "widgets/MyIpAddrEdit.h"
#include "widgets/QluComboBoxTree.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/ToolbarButton.h"
#include "widgets/Vyre_MessageBox.h"
#include "device/AreaChannelTree.h"
#include "live/CPlayerManager.h"
#include "live/CSinglePlay.h"
#include "scheme/AddChannelGroupDlg.h"
#include "scheme/DwellCreatePage.h"
#include "scheme/ScheduleCreateDlg.h"
#include "playback/CCompatiblePlaybackOPCtrl.h"
#include "playback/PlaybackControlBar.h"
#include "playback/PlaybackTimeSlider.h"
#include "playback/PlaybackVideo.h"
#include "playback/PlaybackViewTopWnd.h"
#include "playback/CBackupOpHelper.h"
#include "playback/CDevSynPlaybackOPCtrl.h"
#include "playback/DevSynPBResourceCtrl.h"
#include "playback/DevSynPBVideoDisplay.h"
#include "playback/DevSynPBViewTopWnd.h"
#include "playback/PBBackupByTime.h"
#include "playback/PBPathShowAndModify.h"
#include "playback/PlaybackTXBar.h"
#include "live/LivePaneSnapshots.h"
#include "playback/ScaleChannelItem.h"
#include "playback/SearchButton.h"
#include "widgets/QluCalendarWidget.h"
#include "widgets/QluVideoSpeedSlider.h"
#include "widgets/VideoToolbar.h"
#include "PlaybackSteps.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSimAlarmScript.h"
#include "CSimConfigCommands.h"
#include "CSimConfigDocument.h"
#include "CSimDevice.h"
#include "CSingleton.h"
#include "Courier.h"
#include "config/CAppBasicConfig.h"
#include "device/CErrorCodeString.h"
#include "DatabaseRecords.h"
#include "Ledger.h"
#include "Lexa.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QAudioDeviceInfo>
#include <QAudioOutput>
#include <QCalendarWidget>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSlider>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>

using live_test::WaitForUI;

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const char* const kAdmin = "admin";
const char* const kPassword = "Secret1";
const unsigned int kRecorderType = 0x102;
// How long a page, a dialog or a state the operator waits for may take on a loaded two-core
// machine (ms); every wait ends as soon as it shows.
const int kShowLimit = 20000;

QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

// The screen as the X server shows it (the cells' video included), cut to the visible
// top-level windows, saved under the step's number and name.
class ShotBook
{
public:
    ShotBook() : m_strDir(QStringLiteral(QV_TEST_BINARY_DIR "/tests/e2e_screens"))
    {
        QDir(m_strDir).removeRecursively();
        QDir().mkpath(m_strDir);
    }
    QImage Take(const char* name)
    {
        QCoreApplication::processEvents();
        QTest::qWait(150);
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QRect shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->isMinimized() && w->width() > 20)
                shown |= w->frameGeometry();
        shown &= screen.rect();
        const QImage image = shown.isEmpty() ? screen : screen.copy(shown);
        ++m_nStep;
        image.save(QStringLiteral("%1/%2_%3.png")
                       .arg(m_strDir)
                       .arg(m_nStep, 2, 10, QLatin1Char('0'))
                       .arg(QLatin1String(name)));
        return screen;
    }

private:
    QString m_strDir;
    int m_nStep = 0;
};

// The boxes nobody expected since the last Take: the guard of the tests (BoxGuard) failed the
// step and closed each as soon as it opened, so an unexpected box never blocks the run.
class UnexpectedBoxes
{
public:
    UnexpectedBoxes() : m_nSeen(BoxGuard::ClosedBoxTexts().size()) {}
    QStringList Take()
    {
        const QStringList closed = BoxGuard::ClosedBoxTexts();
        const QStringList texts = closed.mid(m_nSeen);
        m_nSeen = closed.size();
        return texts;
    }

private:
    int m_nSeen;
};

// Picture census of a cell: distinct colours and the share of the cells' dark background.
struct Census {
    int colours = 0;
    double background = 1;
};

Census Count(const QImage& image)
{
    QSet<QRgb> colours;
    long dark = 0, all = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            colours.insert(p & 0xFFFFFF);
            ++all;
            if (qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 45)
                ++dark;
        }
    Census c;
    c.colours = colours.size();
    c.background = all ? double(dark) / all : 1;
    return c;
}

bool ShowsPicture(const Census& c) { return c.colours >= 100 && c.background <= 0.5; }

// The cell's native window as the X server shows it.
Census CellCensus(CVideoDisplayWndManager* grid, int cell)
{
    QWidget* widget = grid->GetCellWidget(cell);
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(widget->winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    return Count(image.copy(image.rect().adjusted(4, 4, -4, -4)));
}

// Rows of a query through the sqlite3 shell ("|" between columns).
QStringList Sql(const QString& database, const QString& query)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {database, query});
    shell.waitForFinished(60000);
    return QString::fromUtf8(shell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// One value of an ini file as Python's configparser reads it (empty when it has none).
QString IniValue(const QString& file, const QString& section, const QString& key)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser, sys\n"
                                 "c = configparser.ConfigParser(interpolation=None)\n"
                                 "c.optionxform = str\n"
                                 "c.read(sys.argv[1], encoding='utf-8')\n"
                                 "print(c.get(sys.argv[2], sys.argv[3], fallback=''))\n"),
                  file, section, key});
    python.waitForFinished(60000);
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// What the application directory holds besides the database and the texts that TempAppDir
// copies: the function pane's layout and the players' state icons.
void CopyInstalledFiles(const QString& target)
{
    const QDir app(QStringLiteral(QV_APP_DIR));
    QFile::copy(app.filePath(QStringLiteral("FuncPaneCfg.xml")),
                QDir(target).filePath(QStringLiteral("FuncPaneCfg.xml")));
    QDir().mkpath(QDir(target).filePath(QStringLiteral("skin")));
    for (const QString& name : QDir(app.filePath(QStringLiteral("skin"))).entryList(QDir::Files))
        QFile::copy(app.filePath(QStringLiteral("skin/") + name),
                    QDir(target).filePath(QStringLiteral("skin/") + name));
}

// Types the text into the field as the keyboard would, after selecting what it holds.
void TypeInto(QWidget* field, const QString& text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Keys typed to whichever widget of the window has the keyboard focus at each key.
void TypeOnKeyboard(QWidget* window, const QString& text)
{
    for (const QChar c : text) {
        QWidget* focus = window->focusWidget();
        ASSERT_NE(nullptr, focus);
        QTest::keyClicks(focus, QString(c));
    }
}

template <class T> T* Named(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

template <class T> T* Shown(QWidget* parent)
{
    for (T* w : parent->findChildren<T*>())
        if (w->isVisible())
            return w;
    return nullptr;
}

// Picks the entry of a combo box through its pop-up list, from the keyboard: the pop-up's mouse
// handling depends on time (it ignores a release within a double-click of the opening press, and
// a pointer moving over it makes the row under it current), and on a loaded machine a click
// timed for it took another row. The keyboard's choice is the row made current, at once.
void Choose(QComboBox* box, int index)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(WaitForUI([&] { return list->isVisible(); }, kShowLimit));
    list->setCurrentIndex(box->model()->index(index, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(WaitForUI([&] { return !list->isVisible(); }, kShowLimit)) << "the pop-up stays open";
    EXPECT_EQ(index, box->currentIndex()) << "the pop-up did not take the choice";
}

// Clicks the menu entry with the text once a pop-up menu shows; *found turns true when the
// entry was triggered. On a loaded machine a click can reach the menu before it takes clicks:
// while the menu stays open the click is made again. A menu without the entry is closed, so
// the step fails instead of hanging. The watch ends once the menu is gone or after the limit.
void WhenMenuShown(const QString& entry, bool* found)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    auto clicked = std::make_shared<QElapsedTimer>();
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            if (clicked->isValid() || since->elapsed() > kShowLimit) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        QAction* wanted = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == entry)
                wanted = action;
        if (!wanted) {
            menu->close();
            return;
        }
        if (clicked->isValid() && clicked->elapsed() < QApplication::doubleClickInterval() + 100)
            return;
        if (!clicked->isValid())
            QObject::connect(wanted, &QAction::triggered, timer, [found] { *found = true; });
        clicked->start();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(wanted).center());
    });
    timer->start();
}

class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "needs an X display (run under xvfb-run)";
        // Snapshots go to the operator's pictures folder: a home of the test's own.
        ASSERT_TRUE(m_Home.isValid());
        qputenv("HOME", m_Home.path().toUtf8());
        QDir().mkpath(m_Home.filePath(QStringLiteral("Pictures")));
        if (!QCoreApplication::instance())
            qputenv("QT_QPA_PLATFORM", "xcb");
        widgetTestApp();
        ASSERT_EQ(QStringLiteral("xcb"), QGuiApplication::platformName());
        CAppEntry::RegisterMetaTypes();
        // The program's own name, as main() sets it: its ini file is named after it.
        QCoreApplication::setApplicationName(QString::fromLatin1(CAppEntry::APP_NAME));
        m_pApp.reset(new TempAppDir);
        CopyInstalledFiles(m_pApp->path());
        m_pSim = live_test::StartSim(4, E2E_CLIP, 320, 240, 25);
        ASSERT_NE(nullptr, m_pSim);
    }

    void TearDown() override
    {
        if (m_pWindow) {
            DropPendingAnswers();
            delete m_pWindow;
            m_pWindow = nullptr;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            RestoreTestLanguage();
        }
        if (m_pSim)
            m_pSim->Stop();
    }

    QString AppFile(const char* name) const { return m_pApp->file(QString::fromLatin1(name)); }

    // The start-up after the login, as main() runs it, and the window shown at a size of its own.
    void ShowWindow()
    {
        m_pWindow->Ready();
        ASSERT_TRUE(m_pWindow->Start());
        m_pWindow->ShowHistoryView();
        m_pWindow->move(0, 0);
        m_pWindow->resize(1600, 1000);
        m_pWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow, kShowLimit));
        m_pWindow->activateWindow();
    }

    CViewElement* ViewOf(unsigned int type) const
    {
        return CMonitorViewManager::GetInstance()->GetViewContentByType(type);
    }

    // Clicks the tab of the view, as the operator switches to it.
    void OpenTab(unsigned int type)
    {
        CViewElement* view = ViewOf(type);
        ASSERT_NE(nullptr, view);
        CTabButton* tab = m_pWindow->tabCtrl()->FindTab(view->m_dwViewID);
        ASSERT_NE(nullptr, tab);
        QTest::mouseClick(tab, Qt::LeftButton, {}, QPoint(20, tab->height() / 2));
        ASSERT_TRUE(WaitForUI([&] { return m_pWindow->tabCtrl()->CurrentValue() == view->m_dwViewID; },
                              kShowLimit));
    }

    // A start-menu entry chosen with the mouse.
    void StartMenu(const char* entry)
    {
        MainMenuBar* bar = m_pWindow->mainMenuBar();
        QAction* start = bar->actions().value(0);
        ASSERT_NE(nullptr, start);
        bool found = false;
        WhenMenuShown(Text(entry), &found);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(start).center());
        ASSERT_TRUE(WaitForUI([&] { return found; }, kShowLimit)) << entry;
    }

    // The visible link of the command within the widget, once it shows.
    static LinkButton* VisibleLink(QWidget* within, const char* command)
    {
        LinkButton* found = nullptr;
        WaitForUI([&] {
            for (LinkButton* link : within->findChildren<LinkButton*>())
                if (link->isVisible() && link->CMDID() == QLatin1String(command))
                    found = link;
            return found != nullptr;
        }, kShowLimit);
        return found;
    }

    // Clicks the link of the command within the widget and returns the page it opens once
    // the recorder's reply filled it (its OK button shows and no wait box).
    QWidget* OpenLinkedPage(QWidget* within, const char* command)
    {
        LinkButton* link = VisibleLink(within, command);
        if (!link)
            return nullptr;
        QTest::mouseClick(link, Qt::LeftButton);
        QWidget* ok = nullptr;
        WaitForUI([&] {
            ok = nullptr;
            for (QWidget* w : m_pWindow->findChildren<QWidget*>(QStringLiteral("okButton")))
                if (w->isVisible() && w->isEnabled() && !within->isVisible())
                    ok = w;
            return ok != nullptr && !Shown<WaitingDlg>(m_pWindow);
        }, 20000);
        return ok ? ok->parentWidget() : nullptr;
    }

    // The link of the command on the function pane's home page.
    LinkButton* HomeLink(const char* command)
    {
        OpenTab(CViewElement::VIEW_TYPE_FUNC_PANE);
        // From a page, the task panel's link back to the home page first.
        if (CTaskPanel* tasks = Shown<CTaskPanel>(m_pWindow)) {
            QTest::mouseClick(tasks->homeButton(), Qt::LeftButton);
            WaitForUI([&] { return !tasks->isVisible(); }, kShowLimit);
        }
        return VisibleLink(m_pWindow, command);
    }

    // The function pane's page behind the link of the command.
    template <class Page> Page* OpenPanePage(const char* command)
    {
        LinkButton* link = HomeLink(command);
        if (!link)
            return nullptr;
        QTest::mouseClick(link, Qt::LeftButton);
        Page* page = nullptr;
        WaitForUI([&] { return (page = Shown<Page>(m_pWindow)) != nullptr; }, kShowLimit);
        return page;
    }

    // The channels a tree lists under its areas, once there are count of them (else what it has).
    static std::vector<QTreeWidgetItem*> ChannelItems(QTreeWidget* tree, size_t count)
    {
        std::vector<QTreeWidgetItem*> items;
        WaitForUI([&] {
            items.clear();
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->childCount() == 0 && (*it)->parent())
                    items.push_back(*it);
            return items.size() == count;
        }, kShowLimit);
        return items;
    }

    // Window i selected, then channel i double-clicked into it, for every channel given.
    static void OpenInWindows(QTreeWidget* tree, const std::vector<QTreeWidgetItem*>& items,
                              CVideoDisplayWndManager* grid)
    {
        for (size_t window = 0; window < items.size(); ++window) {
            grid->SetCurSel(static_cast<int>(window));
            tree->scrollToItem(items[window]);
            const QPoint at = tree->visualItemRect(items[window]).center();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        }
    }

    CLivePreviewOPCtrl* LiveCtrl() const
    {
        CViewElement* view = ViewOf(CViewElement::VIEW_TYPE_LIVE);
        return view ? dynamic_cast<CLivePreviewOPCtrl*>(view->m_pViewOPCtrl) : nullptr;
    }
    CLivePreviewFuncPageMain* LivePage() const
    {
        CViewElement* view = ViewOf(CViewElement::VIEW_TYPE_LIVE);
        if (!view || !view->m_pViewUI)
            return nullptr;
        return qobject_cast<CLivePreviewFuncPageMain*>(view->m_pViewUI->GetViewWndElement(0x1002));
    }

    // Right-click on a cell and the entry of its menu.
    bool CellMenu(int cell, const char* entry)
    {
        QWidget* target = LiveCtrl()->GetVideoDisplayWndManager()->GetCellWidget(cell);
        const QPoint at = target->rect().center();
        QCursor::setPos(target->mapToGlobal(at));
        bool found = false;
        WhenMenuShown(Text(entry), &found);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        QCoreApplication::processEvents();
        return found;
    }

    QTemporaryDir m_Home;
    std::unique_ptr<TempAppDir> m_pApp;
    std::unique_ptr<devsim::CSimDevice> m_pSim;
    MainWindow* m_pWindow = nullptr;
    ShotBook m_Shots;
};

} // namespace

TEST_F(EndToEnd, AnOperatorFromTheFirstStartToTheClose)
{
    UnexpectedBoxes boxes;
    const QDateTime sessionStart = QDateTime::currentDateTime();

    // ---- first start: registration of the super administrator, then the login ----
    m_pWindow = new MainWindow;
    QStringList registrationTexts, loginTexts;
    bool registered = false, loggedIn = false;
    whenDialogShown("RegisterAdminUserDlg", [&](QWidget* dialog) {
        registrationTexts = LabelTexts(dialog);
        TypeInto(Named<QWidget>(dialog, "nameEdit"), QString::fromLatin1(kAdmin));
        TypeInto(Named<QWidget>(dialog, "passwordEdit"), QString::fromLatin1(kPassword));
        TypeInto(Named<QWidget>(dialog, "confirmEdit"), QString::fromLatin1(kPassword));
        m_Shots.Take("registration");
        registered = true;
        QTest::mouseClick(Named<QWidget>(dialog, "registerButton"), Qt::LeftButton);
    });
    whenDialogShown("LoginDlg", [&](QWidget* dialog) {
        loginTexts = LabelTexts(dialog);
        auto* name = Named<QComboBox>(dialog, "nameCombo");
        TypeInto(name->lineEdit() ? static_cast<QWidget*>(name->lineEdit()) : name,
                 QString::fromLatin1(kAdmin));
        TypeInto(Named<QWidget>(dialog, "passwordEdit"), QString::fromLatin1(kPassword));
        m_Shots.Take("login");
        loggedIn = true;
        QTest::mouseClick(Named<QWidget>(dialog, "loginButton"), Qt::LeftButton);
    });
    ASSERT_TRUE(m_pWindow->Initial());
    EXPECT_TRUE(registered) << "no registration on the first start";
    EXPECT_TRUE(loggedIn) << "no login";
    EXPECT_TRUE(registrationTexts.contains(Text("IDCS_REGISTER_SUPER_USER")))
        << registrationTexts.join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_pWindow, kShowLimit));
    EXPECT_EQ(QStringLiteral("Quillview"), m_pWindow->windowTitle());
    m_Shots.Take("main_window");
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- the function pane: add a device; it asks for an area first ----
    OpenTab(CViewElement::VIEW_TYPE_FUNC_PANE);
    LinkButton* addDevice = VisibleLink(m_pWindow, "CMDID_CREATE_DEVICE");
    ASSERT_NE(nullptr, addDevice);
    EXPECT_EQ(Text("IDCS_CREATE_DEVICE"), addDevice->text());
    m_Shots.Take("function_pane");
    QTest::mouseClick(addDevice, Qt::LeftButton);
    AddDeviceDlg* page = nullptr;
    ASSERT_TRUE(WaitForUI([&] { return (page = Shown<AddDeviceDlg>(m_pWindow)) != nullptr; }, kShowLimit));
    auto* areaBox = Named<QluComboBoxTree>(page, "areaBox");
    EXPECT_FALSE(areaBox->isEnabled()) << "a fresh system has no area";
    m_Shots.Take("add_device_without_area");

    QTest::mouseClick(Named<QWidget>(page, "addAreaLink"), Qt::LeftButton);
    AddAreaDlg* areaPage = nullptr;
    ASSERT_TRUE(WaitForUI([&] { return (areaPage = Shown<AddAreaDlg>(m_pWindow)) != nullptr; }, kShowLimit));
    TypeInto(Named<QWidget>(areaPage, "areaNameEdit"), QStringLiteral("Hall"));
    m_Shots.Take("add_area");
    QTest::mouseClick(Named<QWidget>(areaPage, "okButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return page->isVisible() && areaBox->isEnabled(); }, 20000))
        << "the add-device page did not come back with an area";
    EXPECT_EQ(QStringLiteral("Hall"), areaBox->currentText());
    EXPECT_EQ(QStringList(), boxes.Take());

    auto* type = Named<QComboBox>(page, "deviceTypeBox");
    if (type->currentData().toUInt() != kRecorderType)
        Choose(type, type->findData(kRecorderType));
    ASSERT_EQ(kRecorderType, type->currentData().toUInt());
    TypeInto(Named<QWidget>(page, "nameEdit"), QStringLiteral("Gate recorder"));
    auto* ip = Named<MyIpAddrEdit>(page, "ipEdit");
    QWidget* firstPart = ip->getIpPartLineEdit(MyIpPartLineEdit::PART1);
    QTest::mouseClick(firstPart, Qt::LeftButton);
    TypeOnKeyboard(m_pWindow, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(QStringLiteral("127.0.0.1"), ip->text());
    TypeInto(Named<QWidget>(page, "portEdit"), QString::number(m_pSim->GetPort()));
    TypeInto(Named<QWidget>(page, "userEdit"), QStringLiteral("admin"));
    TypeInto(Named<QWidget>(page, "passwordEdit"), QStringLiteral("123456"));
    m_Shots.Take("add_device_filled");
    QTest::mouseClick(Named<QWidget>(page, "okButton"), Qt::LeftButton);
    const QString database = AppFile("SystemDb.db3");
    ASSERT_TRUE(WaitForUI([&] {
        return !page->isVisible() &&
               Sql(database, QStringLiteral("SELECT COUNT(*) FROM T_DEVICE_NODE")) ==
                   QStringList{QStringLiteral("1")};
    }, 30000)) << "the device was not stored";
    EXPECT_EQ(QStringList(), boxes.Take());
    ASSERT_TRUE(m_pSim->WaitUntil([](const devsim::CSimStats& s) { return s.loginsAccepted >= 1; },
                                  std::chrono::seconds(30)))
        << "the client did not log in to the recorder";
    m_Shots.Take("device_added");

    // ---- live view: the area's four channels by a double-click in the channel panel ----
    OpenTab(CViewElement::VIEW_TYPE_LIVE);
    CLivePreviewFuncPageMain* live = LivePage();
    ASSERT_NE(nullptr, live);
    LiveChannelTreeWidget* tree = live->ChannelPanel()->Tree();
    QTreeWidgetItem* hall = nullptr;
    ASSERT_TRUE(WaitForUI([&] {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == QLatin1String("Hall") && (*it)->childCount() == 4)
                hall = *it;
        return hall != nullptr;
    }, 20000)) << "the channel panel does not list the area with four channels";
    CVideoDisplayWndManager* grid = LiveCtrl()->GetVideoDisplayWndManager();
    QTest::mouseClick(live->VideoPane()->SplitButton(1), Qt::LeftButton);
    ASSERT_EQ(4, grid->GetRegionCellCount());
    grid->SetCurSel(0);
    tree->scrollToItem(hall);
    const QPoint hallAt = tree->visualItemRect(hall).center();
    // A double-click as the window system delivers it: a click, then the second press.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, hallAt);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, hallAt);
    // Every cell decodes pictures of its channel.
    struct PictureCount : CSyncObserver<CDecodeFrameData*> {
        void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>*) override
        {
            if (frame && frame->m_dwKind == CDecodeFrameData::KIND_PICTURE)
                ++pictures;
        }
        std::atomic<int> pictures{0};
    } counts[4];
    ASSERT_TRUE(WaitForUI([&] {
        for (int cell = 0; cell < 4; ++cell) {
            CLivePreviewOPCtrl::CLivePreviewIterator it(LiveCtrl(), static_cast<short>(cell));
            if (!it.HasNext() || !it.IsAttached(it.GetNext()))
                return false;
        }
        return true;
    }, kShowLimit)) << "the double-click on the area did not open its channels";
    for (int cell = 0; cell < 4; ++cell)
        ASSERT_NE(0u, LiveCtrl()->AddObserver(cell, &counts[cell]));
    const bool decoding = WaitForUI([&] {
        for (const PictureCount& c : counts)
            if (c.pictures < 10)
                return false;
        return true;
    }, 30000);
    for (int cell = 0; cell < 4; ++cell)
        LiveCtrl()->DeleteObserver(cell, &counts[cell]);
    ASSERT_TRUE(decoding) << "cells decoded too few pictures; live starts "
                          << m_pSim->GetRequests(0x501).size();
    m_Shots.Take("live_opened");
    std::vector<Census> cells(4);
    const bool playing = WaitForUI([&] {
        bool all = true;
        for (int cell = 0; cell < 4; ++cell) {
            cells[cell] = CellCensus(grid, cell);
            all = all && ShowsPicture(cells[cell]);
        }
        return all;
    }, 40000);
    m_Shots.Take("live_four_channels");
    for (int cell = 0; cell < 4; ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_GE(cells[cell].colours, 100) << "blank cell";
        EXPECT_LE(cells[cell].background, 0.5) << "the cell shows its background";
    }
    ASSERT_TRUE(playing);
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- the mouse over a playing cell: its tool bar shows along the cell's bottom, on the
    // screen and not under the main window (the run's X server has no window manager) ----
    CTXBar* cellBar = live->VideoPane()->CellToolBar();
    QWidget* secondCell = grid->GetCellWidget(1);
    QCursor::setPos(secondCell->mapToGlobal(secondCell->rect().center()));
    ASSERT_TRUE(WaitForUI([&] {
        QCursor::setPos(secondCell->mapToGlobal(secondCell->rect().center() + QPoint(1, 0)));
        QCursor::setPos(secondCell->mapToGlobal(secondCell->rect().center()));
        return cellBar->isVisible();
    }, kShowLimit)) << "no tool bar over the cell under the mouse";
    QRect secondRegion;
    grid->GetRegionCellRect(1, secondRegion);
    const QRect cellOnScreen(live->VideoPane()->VideoArea()->mapToGlobal(secondRegion.topLeft()),
                             secondRegion.size());
    EXPECT_EQ(QPoint(cellOnScreen.left(), cellOnScreen.bottom() - 29), cellBar->geometry().topLeft());
    EXPECT_EQ(cellOnScreen.width(), cellBar->width());
    EXPECT_TRUE(WaitForUI([&] { return shownOnScreen(cellBar); }, kShowLimit))
        << "the tool bar is not on the screen";
    m_Shots.Take("live_cell_tool_bar");
    QCursor::setPos(live->VideoPane()->mapToGlobal(QPoint(-20, -20)));

    // ---- the split: nine cells, the four channels keep playing in the first four ----
    QTest::mouseClick(live->VideoPane()->SplitButton(2), Qt::LeftButton);
    EXPECT_EQ(9, grid->GetRegionCellCount());
    const bool stillPlaying = WaitForUI([&] {
        bool all = true;
        for (int cell = 0; cell < 4; ++cell)
            all = all && ShowsPicture(CellCensus(grid, cell));
        return all && !ShowsPicture(CellCensus(grid, 6));
    }, 20000);
    m_Shots.Take("live_nine_cells");
    EXPECT_TRUE(stillPlaying) << "after the split the channels left their cells";

    // ---- snapshot of the first cell: a BMP in the pictures folder ----
    const QDir pictures(m_Home.filePath(QStringLiteral("Pictures")));
    ASSERT_TRUE(CellMenu(0, "IDCS_SNAP")) << "the cell menu has no snapshot";
    QStringList snaps;
    ASSERT_TRUE(WaitForUI([&] {
        snaps = pictures.entryList({QStringLiteral("*.bmp")}, QDir::Files);
        return !snaps.isEmpty();
    }, 20000)) << "no snapshot file";
    // The file shows before its last byte is written.
    QImage snap;
    ASSERT_TRUE(WaitForUI([&] { return snap.load(pictures.filePath(snaps.first())); }, kShowLimit))
        << snaps.first().toStdString();
    EXPECT_EQ(QSize(320, 240), snap.size());
    EXPECT_GE(Count(snap).colours, 100) << "the snapshot is blank";
    m_Shots.Take("snapshot");
    EXPECT_EQ(QStringList(), boxes.Take());

    Vyre_LiveVideoDisplayAndFuncUI* pane = live->VideoPane();

    // ---- talk with the recorder ----
    // A machine without a microphone is told so in a box, which is answered.
    whenMessageBoxShown([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    ASSERT_TRUE(CellMenu(0, "IDCS_PTZ_TALKBACK")) << "the cell menu has no talk entry";
    ASSERT_TRUE(WaitForUI([&] { return pane->Talkback()->isVisible(); }, kShowLimit));
    EXPECT_TRUE(m_pSim->WaitForRequests(0x701, 1, std::chrono::seconds(60)))
        << "the recorder got no talk start";
    m_Shots.Take("talk");
    QTest::mouseClick(Named<QWidget>(pane->Talkback(), "talkClose"), Qt::LeftButton);
    EXPECT_TRUE(WaitForUI([&] { return !pane->Talkback()->isVisible(); }, kShowLimit));
    DropPendingAnswers();

    // ---- alarms: motion, a sensor and video loss raised on the recorder fill the real-time list ----
    QTest::mouseClick(m_pWindow->frameStatusBar()->alarmListButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return m_pWindow->alarmList()->isVisible(); }, kShowLimit))
        << "the status bar's button did not show the alarm list";
    auto* alarmTable = Named<VistaTreeWidget>(m_pWindow->alarmList(), "alarmListTable");
    ASSERT_NE(nullptr, alarmTable);
    const int alarmsBefore = alarmTable->topLevelItemCount();
    const QDateTime alarmsRaised = QDateTime::currentDateTime();
    {
        // As the simulator program takes them on its standard input.
        std::FILE* answers = std::tmpfile();
        ASSERT_NE(nullptr, answers);
        {
            devsim::CSimAlarmScript script({m_pSim.get()}, answers, nullptr);
            for (const char* line : {"alarm 1 motion 0 on", "alarm 1 sensor 1 on", "alarm 1 vloss 2 on"})
                script.Execute(line);
        }
        std::rewind(answers);
        char answer[64];
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(nullptr, std::fgets(answer, sizeof(answer), answers));
            EXPECT_STREQ("ok 1\n", answer) << "the alarm reached no logged-in connection";
        }
        std::fclose(answers);
    }
    QStringList alarmRows;
    const bool listed = WaitForUI([&] {
        alarmRows.clear();
        for (int i = alarmsBefore; i < alarmTable->topLevelItemCount(); ++i)
            alarmRows << alarmTable->topLevelItem(i)->text(1);
        return alarmRows.size() >= 3;
    }, kShowLimit);
    m_Shots.Take("alarm_list");
    ASSERT_TRUE(listed) << alarmRows.join('|').toStdString();
    EXPECT_EQ((QStringList{QStringLiteral("Gate recorder_CH1 ") + Text("IDCS_MOTION_DETECT"),
                           QStringLiteral("Gate recorder_Sensor2"),
                           QStringLiteral("Gate recorder_CH3 ") + Text("IDCS_VIDEO_LOSS")}),
              alarmRows);
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- alarm linkage: a sensor pops up the first channel's preview and sounds ----
    const QStringList channelIds =
        Sql(database, QStringLiteral("SELECT NODE_ID FROM T_DEVICE_CHLS_INFO ORDER BY CHL_NUMBER"));
    ASSERT_EQ(4, channelIds.size());
    // The sensor joins the area on the sensor page; the device's sensors are in none yet.
    auto* sensorPage = OpenPanePage<AMMAlarmInConfigDlg>("CMDID_CHANGE_ALARM_IN_CONFIG");
    ASSERT_NE(nullptr, sensorPage) << "the sensor page did not open";
    auto* sensorTree = Named<QTreeWidget>(sensorPage, "sensorTree");
    QTreeWidgetItem* hallEntry = nullptr;
    ASSERT_TRUE(WaitForUI([&] { return (hallEntry = e2e::TreeEntry(sensorTree, QStringLiteral("Hall"))) != nullptr; },
                          kShowLimit));
    e2e::ClickEntry(sensorTree, hallEntry);
    QTest::mouseClick(Named<QWidget>(sensorPage, "addRemoveButton"), Qt::LeftButton);
    AMMAddRemoveAlarmInSpotDlg* members = nullptr;
    ASSERT_TRUE(WaitForUI([&] { return (members = Shown<AMMAddRemoveAlarmInSpotDlg>(m_pWindow)) != nullptr; }, kShowLimit));
    auto* freeSensors = Named<QTreeWidget>(members, "leftTree");
    // Listed under the device by its own name, elsewhere by its full name.
    const QString sensorName = QStringLiteral("Sensor1");
    QTreeWidgetItem* freeSensor = nullptr;
    ASSERT_TRUE(WaitForUI([&] {
        return (freeSensor = e2e::TreeEntry(freeSensors, sensorName, Qt::MatchEndsWith)) != nullptr;
    }, kShowLimit)) << "the device's first sensor is not offered";
    ASSERT_TRUE(e2e::Tick(freeSensors, freeSensor));
    QTest::mouseClick(Named<QWidget>(members, "moveRightButton"), Qt::LeftButton);
    m_Shots.Take("sensor_into_area");
    QTest::mouseClick(Named<QWidget>(members, "okButton"), Qt::LeftButton);
    QTreeWidgetItem* sensorEntry = nullptr;
    ASSERT_TRUE(WaitForUI([&] {
        return sensorPage->isVisible()
               && (sensorEntry = e2e::TreeEntry(sensorTree, sensorName, Qt::MatchEndsWith)) != nullptr;
    }, 20000)) << "the sensor did not join the area";

    // Its linkage: the first channel's preview and the sound.
    e2e::ClickEntry(sensorTree, sensorEntry);
    QWidget* relate = Named<QWidget>(sensorPage, "relateButton");
    ASSERT_TRUE(WaitForUI([&] { return relate->isEnabled(); }, kShowLimit));
    QTest::mouseClick(relate, Qt::LeftButton);
    AMMSetAlarmInRelateActionDlg* linkage = nullptr;
    ASSERT_TRUE(WaitForUI([&] { return (linkage = Shown<AMMSetAlarmInRelateActionDlg>(m_pWindow)) != nullptr; }, kShowLimit));
    bool channelPicked = false;
    whenDialogShown("DEVICE::AMMAddRelateMonitorSpotBox", [&](QWidget* box) {
        auto* picker = static_cast<DEVICE::AMMAddRelateMonitorSpotBox*>(box);
        QTreeWidgetItem* channel = picker->GetTreeItemByItemData(channelIds[0].toUInt());
        if (channel) {
            channelPicked = e2e::Tick(Named<QTreeWidget>(box, "channelTree"), channel);
        }
        m_Shots.Take("sensor_preview_channel");
        QTest::mouseClick(Named<QWidget>(box, "okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(Named<QWidget>(linkage, "previewAddButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return channelPicked && linkage->previewList()->topLevelItemCount() == 1; }, kShowLimit))
        << "the channel was not added to the preview";
    if (!linkage->soundBox()->isChecked())
        QTest::mouseClick(linkage->soundBox(), Qt::LeftButton, {}, QPoint(6, linkage->soundBox()->height() / 2));
    ASSERT_TRUE(linkage->soundBox()->isChecked());
    m_Shots.Take("sensor_linkage");
    QTest::mouseClick(Named<QWidget>(linkage, "okButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] {
        return Sql(database, QStringLiteral("SELECT COUNT(*) FROM T_ALARM_TRIGGER")) == QStringList{QStringLiteral("2")};
    }, 20000)) << "the sensor's linkage was not stored";
    ASSERT_TRUE(WaitForUI([&] { return !linkage->isVisible() && sensorPage->isVisible(); }, kShowLimit));

    // The alarm preview pops up by itself.
    auto* previewSettings = OpenPanePage<UpdateAlarmPreviewSetDlg>("CMDID_ALARM_PREVIEW_SETUP");
    ASSERT_NE(nullptr, previewSettings) << "the alarm preview settings did not open";
    if (!previewSettings->autoPopBox()->isChecked())
        QTest::mouseClick(previewSettings->autoPopBox(), Qt::LeftButton, {},
                          QPoint(6, previewSettings->autoPopBox()->height() / 2));
    ASSERT_TRUE(previewSettings->autoPopBox()->isChecked());
    m_Shots.Take("alarm_preview_settings");
    QTest::mouseClick(Named<QWidget>(previewSettings, "okButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return !previewSettings->isVisible(); }, kShowLimit));
    EXPECT_EQ(QStringList(), boxes.Take());

    CViewElement* alarmView = ViewOf(CViewElement::VIEW_TYPE_ALARM_PREVIEW);
    ASSERT_NE(nullptr, alarmView);
    auto* alarmCtrl = dynamic_cast<CAlarmPreviewOPCtrl*>(alarmView->m_pViewOPCtrl);
    ASSERT_NE(nullptr, alarmCtrl);
    e2e::SimCommand(m_pSim.get(), "alarm 1 sensor 0 on");
    ASSERT_TRUE(WaitForUI([&] { return alarmView->IsShowView() && alarmView->IsFloatingMode(); }, 20000))
        << "the alarm preview did not pop up";
    unsigned int shownChannel = 0;
    EXPECT_TRUE(WaitForUI([&] { return alarmCtrl->GetChannelID(0, shownChannel); }, kShowLimit));
    EXPECT_EQ(channelIds[0].toUInt(), shownChannel);
    CPictureDisplayStatic* alarmCell = alarmCtrl->GetVideoDisplayWndManager()->GetCellWidget(0);
    ASSERT_NE(nullptr, alarmCell);
    Census popup;
    EXPECT_TRUE(WaitForUI([&] {
        const QImage image = QGuiApplication::primaryScreen()->grabWindow(alarmCell->winId()).toImage();
        popup = Count(image.copy(image.rect().adjusted(4, 4, -4, -4)));
        return ShowsPicture(popup);
    }, 30000)) << "the pop-up's cell shows no picture: " << popup.colours << " colours";
    // The sound: on while the alarm lasts; heard where the machine has a sound device.
    CAlarmOutToAudio* sound = CAlarmOutToAudio::GetInstance();
    EXPECT_TRUE(WaitForUI([&] { return sound->IsSounding(); }, kShowLimit)) << "the alarm sound is off";
    if (!QAudioDeviceInfo::defaultOutputDevice().isNull()) {
        auto* output = sound->findChild<QAudioOutput*>();
        ASSERT_NE(nullptr, output);
        EXPECT_NE(QAudio::StoppedState, output->state());
        EXPECT_EQ(QAudio::NoError, output->error());
    }
    m_Shots.Take("alarm_preview_popup");
    // Back among the tabs through the floating window's menu.
    auto* floating = qobject_cast<PopupDialog*>(alarmCell->window());
    ASSERT_NE(nullptr, floating);
    bool tabbed = false;
    WhenMenuShown(Text("IDCS_TAB_VIEW"), &tabbed);
    QTest::mouseClick(Named<QWidget>(floating, "floatingMenuButton"), Qt::LeftButton);
    EXPECT_TRUE(WaitForUI([&] { return tabbed && !alarmView->IsFloatingMode(); }, kShowLimit))
        << "the alarm preview did not go back among the tabs";
    e2e::SimCommand(m_pSim.get(), "alarm 1 sensor 0 off");
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- the same alarm while the live view plays: the pop-up floats over it, the operator's
    // tab stays current and its four cells keep their streams ----
    // The alarm's end reaches the outputs first, so that the next start is an alarm of its own.
    ASSERT_TRUE(WaitForUI([&] { return !sound->IsSounding(); }, kShowLimit)) << "the alarm did not end";
    OpenTab(CViewElement::VIEW_TYPE_LIVE);
    const unsigned int liveView = ViewOf(CViewElement::VIEW_TYPE_LIVE)->m_dwViewID;
    QList<unsigned int> fourChannels;
    for (const QString& id : channelIds)
        fourChannels << id.toUInt();
    ASSERT_TRUE(WaitForUI([&] { return e2e::CellChannels(LiveCtrl(), 4) == fourChannels; }, kShowLimit))
        << "the live view did not show its four channels again";
    const auto livePlaying = [&] {
        for (int cell = 0; cell < 4; ++cell)
            if (!ShowsPicture(CellCensus(grid, cell)))
                return false;
        return true;
    };
    ASSERT_TRUE(WaitForUI(livePlaying, 40000)) << "the live cells show no pictures";
    const size_t liveStops = m_pSim->GetRequests(0x502).size();
    const int alarmCellsBefore = alarmCtrl->GetAttachedCount();
    e2e::SimCommand(m_pSim.get(), "alarm 1 sensor 0 on");
    ASSERT_TRUE(WaitForUI([&] { return alarmView->IsShowView() && alarmView->IsFloatingMode(); }, 20000))
        << "the alarm preview did not pop up over the live view";
    EXPECT_TRUE(WaitForUI([&] { return alarmCtrl->GetAttachedCount() > alarmCellsBefore; }, kShowLimit))
        << "the alarm's channel did not open in the pop-up";
    EXPECT_EQ(liveView, m_pWindow->tabCtrl()->CurrentValue()) << "the pop-up switched the tab";
    EXPECT_TRUE(ViewOf(CViewElement::VIEW_TYPE_LIVE)->IsShowView());
    EXPECT_EQ(fourChannels, e2e::CellChannels(LiveCtrl(), 4)) << "the pop-up closed live cells";
    EXPECT_TRUE(WaitForUI(livePlaying, 20000)) << "the live cells stopped playing";
    EXPECT_EQ(liveStops, m_pSim->GetRequests(0x502).size()) << "live streams were stopped";
    m_Shots.Take("alarm_preview_over_live");
    floating = qobject_cast<PopupDialog*>(alarmCell->window());
    ASSERT_NE(nullptr, floating);
    tabbed = false;
    WhenMenuShown(Text("IDCS_TAB_VIEW"), &tabbed);
    QTest::mouseClick(Named<QWidget>(floating, "floatingMenuButton"), Qt::LeftButton);
    EXPECT_TRUE(WaitForUI([&] { return tabbed && !alarmView->IsFloatingMode(); }, kShowLimit));
    e2e::SimCommand(m_pSim.get(), "alarm 1 sensor 0 off");
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- remote configuration: the device's name and time zone, kept by the recorder ----
    // The device's own pages: the device list, a double-click on the device, a link of its menu.
    const auto openDevicePage = [&](const char* command) -> QWidget* {
        auto* list = OpenPanePage<DeviceBodyDlg>("CMDID_CHANGE_AND_DELETE_DEVICE");
        if (!list)
            return nullptr;
        auto* rows = Named<VistaTreeWidget>(list, "deviceList");
        if (!WaitForUI([&] { return rows->topLevelItemCount() == 1; }, kShowLimit))
            return nullptr;
        const QPoint at = rows->visualItemRect(rows->topLevelItem(0)).center();
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, at);
        DeviceChangeDlg* menu = nullptr;
        if (!WaitForUI([&] { return (menu = Shown<DeviceChangeDlg>(m_pWindow)) != nullptr; }, kShowLimit))
            return nullptr;
        return OpenLinkedPage(menu, command);
    };
    const auto pressOk = [&](QWidget* page) {
        const size_t saves = m_pSim->GetRequests(0x904).size();
        QTest::mouseClick(Named<QWidget>(page, "okButton"), Qt::LeftButton);
        return WaitForUI([&] { return m_pSim->GetRequests(0x904).size() > saves && !page->isVisible(); },
                         20000);
    };
    const auto deviceKeeps = [&](const char* element) {
        QDomDocument doc;
        doc.setContent(QString::fromStdString(m_pSim->ConfigCommands().Document().Text()));
        return doc.elementsByTagName(QString::fromLatin1(element)).at(0).toElement().text();
    };

    QWidget* basic = openDevicePage("CMDID_DEVICE_BASIC_CONFIG");
    ASSERT_NE(nullptr, basic) << "the device's basic settings did not open";
    auto* deviceName = Named<QLineEdit>(basic, "nameEdit");
    ASSERT_NE(nullptr, deviceName);
    EXPECT_FALSE(deviceName->text().isEmpty());
    TypeInto(deviceName, QStringLiteral("Gate north"));
    m_Shots.Take("device_basic_settings");
    ASSERT_TRUE(pressOk(basic)) << "the basic settings were not saved";
    EXPECT_EQ(QByteArray("Gate north"), QByteArray::fromBase64(deviceKeeps("name").toLatin1()));

    QWidget* time = openDevicePage("CMDID_DEVICE_TIME_CONFIG");
    ASSERT_NE(nullptr, time) << "the device's time settings did not open";
    auto* zone = Named<QComboBox>(time, "timeZoneCombo");
    ASSERT_NE(nullptr, zone);
    const int newZone = zone->currentIndex() + 2;
    Choose(zone, newZone);
    ASSERT_EQ(newZone, zone->currentIndex());
    const QString zoneText = zone->currentText();
    m_Shots.Take("device_time_settings");
    ASSERT_TRUE(pressOk(time)) << "the time settings were not saved";
    EXPECT_EQ(QString::number(newZone), deviceKeeps("time_zone"));

    // Left and opened again, the pages show what the recorder kept.
    basic = openDevicePage("CMDID_DEVICE_BASIC_CONFIG");
    ASSERT_NE(nullptr, basic);
    EXPECT_EQ(QStringLiteral("Gate north"), Named<QLineEdit>(basic, "nameEdit")->text());
    QTest::mouseClick(Named<QWidget>(basic, "cancelButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return !basic->isVisible(); }, kShowLimit));
    time = openDevicePage("CMDID_DEVICE_TIME_CONFIG");
    ASSERT_NE(nullptr, time);
    EXPECT_EQ(zoneText, Named<QComboBox>(time, "timeZoneCombo")->currentText());
    m_Shots.Take("device_time_again");
    QTest::mouseClick(Named<QWidget>(time, "cancelButton"), Qt::LeftButton);
    EXPECT_EQ(QStringList(), boxes.Take());

    // Saved untouched, the time page gives the recorder back every field as it held it: the
    // daylight saving rule (the last Sundays of March and October at 2, in hours) and its
    // fixed dates beside it.
    const auto recorderTime = [&] {
        return devsim::CSimConfigDocument::SectionLeaves(
            m_pSim->ConfigCommands().Document().Text(),
            {"date_format", "hour_format", "time_zone", "time_server", "daylight_saving_time"});
    };
    const auto timeFields = [&](QWidget* page) {
        QStringList fields;
        for (const char* name : {"weekBeginMonth", "weekBeginWeek", "weekBeginDay", "weekEndMonth"})
            fields << Named<QComboBox>(page, name)->currentText();
        for (const char* name : {"weekBeginTime", "dayBeginDate", "dayBeginTime", "dayEndDate", "dayEndTime"})
            fields << Named<QDateTimeEdit>(page, name)->text();
        return fields;
    };
    const std::vector<std::string> timeHeld = recorderTime();
    time = openDevicePage("CMDID_DEVICE_TIME_CONFIG");
    ASSERT_NE(nullptr, time);
    const QStringList timeShown = timeFields(time);
    EXPECT_EQ((QStringList{Text("IDCS_MAR."), Text("IDCS_DEVC_LAST"), Text("IDCS_DEVC_SUNDAY"), Text("IDCS_OCT."),
                           QStringLiteral("02"), QStringLiteral("03-29"), QStringLiteral("02:00:00"),
                           QStringLiteral("10-25"), QStringLiteral("03:00:00")}),
              timeShown);
    m_Shots.Take("device_time_untouched");
    ASSERT_TRUE(pressOk(time)) << "the untouched time settings were not saved";
    EXPECT_EQ(timeHeld, recorderTime()) << "an untouched save changed the recorder's time settings";
    time = openDevicePage("CMDID_DEVICE_TIME_CONFIG");
    ASSERT_NE(nullptr, time);
    EXPECT_EQ(timeShown, timeFields(time)) << "read again, the page shows other times";
    QTest::mouseClick(Named<QWidget>(time, "cancelButton"), Qt::LeftButton);
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- a channel's pages: its colour and a new PTZ preset, kept by the recorder ----
    // The area page, the first channel chosen in its tree, a link of the channel's pane.
    const auto openChannelPage = [&](const char* command) -> QWidget* {
        auto* areas = OpenPanePage<AreaBodyDlg>("CMDID_CHANGE_AND_DELETE_AREA");
        if (!areas)
            return nullptr;
        auto* areaTree = Named<QTreeWidget>(areas, "areaTree");
        QTreeWidgetItem* first = nullptr;
        WaitForUI([&] {
            for (QTreeWidgetItemIterator it(areaTree); *it && !first; ++it)
                if ((*it)->parent() && (*it)->childCount() == 0)
                    first = *it;
            return first != nullptr;
        }, kShowLimit);
        if (!first)
            return nullptr;
        areaTree->scrollToItem(first);
        QTest::mouseClick(areaTree->viewport(), Qt::LeftButton, {}, areaTree->visualItemRect(first).center());
        // The channel's pane shows its links.
        VisibleLink(areas, command);
        m_Shots.Take("channel_pane");
        return OpenLinkedPage(areas, command);
    };
    QWidget* colour = openChannelPage("CMDID_MONITOR_SPOT_IMG_SETUP");
    ASSERT_NE(nullptr, colour) << "the channel's colour page did not open";
    auto* brightness = Named<QSlider>(colour, "brightness");
    ASSERT_NE(nullptr, brightness);
    const int brighter = brightness->value() + 10;
    // Moved with the arrow keys, as the slider's keyboard focus takes them.
    brightness->setFocus();
    for (int step = 0; step < 10; ++step)
        QTest::keyClick(brightness, Qt::Key_Up);
    ASSERT_EQ(brighter, brightness->value());
    m_Shots.Take("channel_colour");
    QTest::mouseClick(Named<QWidget>(colour, "okButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return !colour->isVisible(); }, 20000)) << "the colour was not saved";
    colour = openChannelPage("CMDID_MONITOR_SPOT_IMG_SETUP");
    ASSERT_NE(nullptr, colour);
    EXPECT_EQ(brighter, Named<QSlider>(colour, "brightness")->value()) << "the recorder did not keep the colour";
    QTest::mouseClick(Named<QWidget>(colour, "cancelButton"), Qt::LeftButton);

    QWidget* presets = openChannelPage("CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP");
    ASSERT_NE(nullptr, presets) << "the channel's preset page did not open";
    auto* presetList = Named<QTreeWidget>(presets, "variablePresets");
    ASSERT_NE(nullptr, presetList);
    const int presetsBefore = presetList->topLevelItemCount();
    bool named = false;
    whenDialogShown("DEVICE::MonitorSpotPTZAddPresetBox", [&](QWidget* box) {
        TypeInto(Named<QWidget>(box, "nameEdit"), QStringLiteral("Dock"));
        named = true;
        QTest::mouseClick(Named<QWidget>(box, "okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(Named<QWidget>(presets, "addPreset"), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return named && presetList->topLevelItemCount() == presetsBefore + 1; }, kShowLimit))
        << "no preset added";
    m_Shots.Take("channel_presets");
    const size_t presetSaves = m_pSim->GetRequests(0x904).size();
    QTest::mouseClick(Named<QWidget>(presets, "okButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return m_pSim->GetRequests(0x904).size() > presetSaves && !presets->isVisible(); },
                          20000)) << "the presets were not saved";
    EXPECT_TRUE(QString::fromStdString(m_pSim->ConfigCommands().Document().Text())
                    .contains(QLatin1String(QByteArray("Dock").toBase64())))
        << "the recorder did not keep the preset";
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- a weekly schedule: every day of the week, stored under its name ----
    auto* schedulePage = OpenPanePage<ScheduleCreateDlg>("CMDID_CREATE_SCHEDULE");
    ASSERT_NE(nullptr, schedulePage) << "the schedule page did not open";
    TypeInto(Named<QWidget>(schedulePage, "nameEdit"), QStringLiteral("Office hours"));
    QTest::mouseClick(Named<QWidget>(schedulePage, "weekAll"), Qt::LeftButton);
    m_Shots.Take("schedule_created");
    QTest::mouseClick(Named<QWidget>(schedulePage, "okButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] {
        return Sql(database, QStringLiteral("SELECT SCH_NAME FROM T_SCHEDULE_NAME"))
            .contains(QStringLiteral("Office hours"));
    }, 20000)) << "the schedule was not stored";
    EXPECT_EQ(QStringList{QStringLiteral("7")},
              Sql(database, QStringLiteral("SELECT COUNT(DISTINCT i.WEEK_DAY) FROM T_SCHEDULE_INFO i "
                                           "JOIN T_SCHEDULE_NAME n ON n.ITEM_ID = i.ITEM_ID "
                                           "WHERE n.SCH_NAME = 'Office hours'")));
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- the schedule attached to the first channel's recording by the client ----
    // The schedule page goes back to the page before it once the schedule is stored.
    ASSERT_TRUE(WaitForUI([&] { return !schedulePage->isVisible(); }, kShowLimit));
    const QString officeHours =
        Sql(database, QStringLiteral("SELECT ITEM_ID FROM T_SCHEDULE_NAME WHERE SCH_NAME = 'Office hours'")).value(0);
    OpenTab(CViewElement::VIEW_TYPE_FUNC_PANE);
    // No link leads to the client's record page of a channel: it opens by its command.
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(
        FUNC_PAGE_CMD_ID::CMDID_MONITOR_SPOT_RECORD_SETUP_SYS, channelIds[0].toUInt(), _tagFunc_Page_Jump_Param());
    DeviceMonitorSpotRecordSetupSysDlg* recordPage = nullptr;
    ASSERT_TRUE(WaitForUI([&] { return (recordPage = Shown<DeviceMonitorSpotRecordSetupSysDlg>(m_pWindow)) != nullptr; },
                          kShowLimit)) << "the client's record page did not open";
    bool picked = false;
    whenDialogShown("ScheduleSelectLocalDlg", [&](QWidget* picker) {
        auto* schedules = Named<QTreeWidget>(picker, "scheduleTree");
        QTreeWidgetItem* entry = schedules ? e2e::TreeEntry(schedules, QStringLiteral("Office hours")) : nullptr;
        if (entry) {
            e2e::ClickEntry(schedules, entry);
            picked = entry->checkState(0) == Qt::Checked;
        }
        m_Shots.Take("record_schedule_picker");
        QTest::mouseClick(Named<QWidget>(picker, "okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(Named<QWidget>(recordPage, "recordSchedule"), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return picked && !QApplication::activeModalWidget(); }, kShowLimit))
        << "the picker did not offer the schedule";
    m_Shots.Take("record_schedule_chosen");
    QTest::mouseClick(Named<QWidget>(recordPage, "okButton"), Qt::LeftButton);
    EXPECT_TRUE(WaitForUI([&] {
        return Sql(database, QStringLiteral("SELECT NODE_ID, SCHEDULE_ID FROM T_RECORD_SCHEDULE_INFO"))
               == QStringList{channelIds[0] + QLatin1Char('|') + officeHours};
    }, 20000)) << "the channel's record schedule was not stored";
    EXPECT_FALSE(recordPage->isVisible());
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- two channel groups, a scheme of both dwelling over the live view ----
    const auto createDwell = [&](const char* command, const QString& name, const QStringList& members) {
        OpenTab(CViewElement::VIEW_TYPE_FUNC_PANE);
        LinkButton* link = HomeLink(command);
        if (!link)
            return false;
        QTest::mouseClick(link, Qt::LeftButton);
        DwellCreatePage* dwellPage = nullptr;
        if (!WaitForUI([&] { return (dwellPage = Shown<DwellCreatePage>(m_pWindow)) != nullptr; }, kShowLimit))
            return false;
        TypeInto(Named<QWidget>(dwellPage, "nameEdit"), name);
        auto* dwell = Named<QComboBox>(dwellPage, "dwellBox");
        Choose(dwell, dwell->findData(10));
        auto* memberTree = Named<QTreeWidget>(dwellPage, "memberTree");
        const bool group = dynamic_cast<AddChannelGroupDlg*>(dwellPage) != nullptr;
        for (const QString& member : members) {
            QTreeWidgetItem* item = group ? static_cast<AddChannelGroupDlg*>(dwellPage)->GetTreeItemByItemData(member.toUInt())
                                          : e2e::TreeEntry(memberTree, member);
            if (!item || !e2e::Tick(memberTree, item))
                return false;
        }
        m_Shots.Take(group ? "channel_group" : "dwell_scheme");
        QTest::mouseClick(Named<QWidget>(dwellPage, "okButton"), Qt::LeftButton);
        return WaitForUI([&] { return !dwellPage->isVisible(); }, kShowLimit);
    };
    ASSERT_TRUE(createDwell("CMDID_CREATE_CAMERA_GROUP", QStringLiteral("Front"), channelIds.mid(0, 2)));
    ASSERT_TRUE(createDwell("CMDID_CREATE_CAMERA_GROUP", QStringLiteral("Back"), channelIds.mid(2, 2)));
    ASSERT_TRUE(createDwell("CMDID_CREATE_CAMERA_SCHEME", QStringLiteral("Tour"),
                            {QStringLiteral("Front"), QStringLiteral("Back")}));
    EXPECT_EQ(QStringList(), boxes.Take());

    OpenTab(CViewElement::VIEW_TYPE_LIVE);
    // The side panel's "Schemes" button shows the scheme panel.
    for (const GatherCtrlWnd::ItemData& item : live->SidePanel()->items())
        if (item.pWidget == live->SchemePanel())
            QTest::mouseClick(item.pButton, Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return live->SchemePanel()->isVisible(); }, kShowLimit)) << "no scheme panel";
    CheckBoxTreeWidget* schemes = live->SchemePanel()->EntryList();
    QTreeWidgetItem* tour = nullptr;
    ASSERT_TRUE(WaitForUI([&] { return (tour = e2e::TreeEntry(schemes, QStringLiteral("Tour"))) != nullptr; }, kShowLimit))
        << "the live view's scheme panel does not list the scheme";
    e2e::ClickEntry(schemes, tour, true);
    // The groups take the grid in turn, each for the scheme's ten seconds.
    const QList<unsigned int> front{channelIds[0].toUInt(), channelIds[1].toUInt()};
    const QList<unsigned int> back{channelIds[2].toUInt(), channelIds[3].toUInt()};
    const auto gridShows = [&](const QList<unsigned int>& channels) {
        return WaitForUI([&] {
            return e2e::CellChannels(LiveCtrl(), 2) == channels && ShowsPicture(CellCensus(grid, 0))
                   && ShowsPicture(CellCensus(grid, 1));
        }, 30000);
    };
    EXPECT_TRUE(gridShows(front)) << "the scheme did not open its first group";
    EXPECT_TRUE(LiveCtrl()->IsCHGroupSchemeDwell());
    m_Shots.Take("scheme_first_group");
    EXPECT_TRUE(gridShows(back)) << "the scheme did not move on to its second group";
    m_Shots.Take("scheme_second_group");
    EXPECT_TRUE(gridShows(front)) << "the scheme did not come back to its first group";
    QTest::mouseClick(pane->CloseAllButton(), Qt::LeftButton);
    EXPECT_TRUE(WaitForUI([&] { return !LiveCtrl()->IsCHGroupSchemeDwell(); }, kShowLimit));
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- playback: the home page's tile, four channels double-clicked into four windows ----
    LinkButton* playbackTile = HomeLink("CMDID_PLAYBACK_RECORD_DATA");
    ASSERT_NE(nullptr, playbackTile) << "the home page has no playback tile";
    QTest::mouseClick(playbackTile, Qt::LeftButton);
    PlaybackViewTopWnd* playback = nullptr;
    ASSERT_TRUE(WaitForUI([&] { return (playback = Shown<PlaybackViewTopWnd>(m_pWindow)) != nullptr; },
                          kShowLimit));
    CViewElement* playbackView = ViewOf(CViewElement::VIEW_TYPE_PLAYBACK);
    ASSERT_NE(nullptr, playbackView);
    auto* playbackCtrl = dynamic_cast<CCompatiblePlaybackOPCtrl*>(playbackView->m_pViewOPCtrl);
    ASSERT_NE(nullptr, playbackCtrl);
    AreaChannelTree* channels = playback->GetControlBar()->ChannelTree();
    const std::vector<QTreeWidgetItem*> channelItems = ChannelItems(channels, 4);
    ASSERT_EQ(4u, channelItems.size()) << "the playback page does not list the four channels";
    OpenInWindows(channels, channelItems, playbackCtrl->GetVideoDisplayWndManager());
    const auto windowPlays = [&](int window) {
        CCompatiblePlaybackOPCtrl::CPlaybackIterator it(playbackCtrl, window);
        int port = 0;
        if (!it.HasNext())
            return false;
        it.GetNext();
        return it.GetPortID(port) && port > 0
               && CPlayerManager::GetInstance()->GetPlayState(port) == CSinglePlay::PLAY_STATE_PLAYING;
    };
    const bool fourPlay = WaitForUI([&] {
        for (int window = 0; window < 4; ++window)
            if (!windowPlays(window))
                return false;
        return true;
    }, 30000);
    QTest::qWait(1500);
    m_Shots.Take("playback_four_windows");
    EXPECT_TRUE(fourPlay) << "not every playback window plays";
    for (int window = 0; window < 4; ++window)
        EXPECT_FALSE(playback->GetTimeSlider()->GetEventDate(window).isNull()) << window;
    playbackCtrl->GetVideoDisplayWndManager()->SetCurSel(0);
    playback->GetVideo()->slot_SpeedChange(4);
    QTest::qWait(1000);
    m_Shots.Take("playback_fast");
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- playback: the first channel's day searched; the scale draws its recordings and gaps ----
    PlaybackTimeSlider* scale = playback->GetTimeSlider();
    const QDate playbackDay = playback->GetControlBar()->Calendar()->m_pCalendar->selectedDate();
    const qint64 playbackDayStart = QDateTime(playbackDay, QTime(0, 0)).toSecsSinceEpoch();
    const std::vector<e2e::Stretch> recorderDay = e2e::RecorderDay(playbackDay);
    ASSERT_FALSE(recorderDay.empty());
    const size_t searchesBefore = m_pSim->GetRequests(0x801).size();
    playbackCtrl->GetVideoDisplayWndManager()->SetCurSel(0);
    channels->scrollToItem(channelItems[0]);
    QTest::mouseClick(channels->viewport(), Qt::LeftButton, {}, channels->visualItemRect(channelItems[0]).center());
    QTest::mouseClick(playback->GetControlBar()->SearchButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] {
        return m_pSim->GetRequests(0x801).size() > searchesBefore && scale->hasChannelEvent(0);
    }, 20000)) << "the search found nothing";
    QStringList scaleDifferences;
    WaitForUI([&] {
        scaleDifferences = e2e::CompareScaleRow(scale->Row(0), recorderDay);
        return scaleDifferences.isEmpty();
    }, kShowLimit);
    m_Shots.Take("playback_day_searched");
    EXPECT_EQ(QStringList(), scaleDifferences) << "the scale does not show the recorder's day";

    // ---- playback: the channel opened again, its handle dragged into the day's longest
    // recording; the player's pictures come from there ----
    OpenInWindows(channels, {channelItems[0]}, playbackCtrl->GetVideoDisplayWndManager());
    ASSERT_TRUE(WaitForUI([&] { return windowPlays(0); }, 30000)) << "the searched channel does not play";
    const e2e::Stretch longest = *std::max_element(
        recorderDay.begin(), recorderDay.end(),
        [](const e2e::Stretch& a, const e2e::Stretch& b) { return a.end - a.start < b.end - b.start; });
    e2e::DragHandle(scale->Row(0), (longest.start + longest.end) / 2);
    const int dragged = scale->GetChannelCurTime(0);
    EXPECT_GT(dragged, longest.start) << "the handle did not follow the mouse";
    EXPECT_LT(dragged, longest.end) << "the handle did not follow the mouse";
    e2e::FrameClock clock;
    int observedPort = 0;
    const auto portOf = [&](int window) {
        CCompatiblePlaybackOPCtrl::CPlaybackIterator it(playbackCtrl, window);
        int port = 0;
        if (it.HasNext()) {
            it.GetNext();
            it.GetPortID(port);
        }
        return port;
    };
    // The drag may give the window a new player: the clock follows the window's.
    const auto observeWindow = [&] {
        const int port = portOf(0);
        if (port > 0 && port != observedPort) {
            if (observedPort > 0)
                CPlayerManager::GetInstance()->DeleteObserver(observedPort, &clock);
            CPlayerManager::GetInstance()->AddObserver(port, &clock);
            observedPort = port;
        }
    };
    const bool follows = WaitForUI([&] {
        observeWindow();
        const long long shown = clock.Seconds() - playbackDayStart;
        return shown >= dragged - 1 && shown <= dragged + 60;
    }, 30000);
    m_Shots.Take("playback_handle_dragged");
    EXPECT_TRUE(follows) << "the player shows " << clock.Seconds() - playbackDayStart
                         << " s after midnight, the handle " << dragged;

    // ---- playback: 4x on the speed slider ----
    PlaybackVideo* playbackPane = playback->GetVideo();
    int rate = 0;
    ASSERT_TRUE(playbackCtrl->GetCurPlaySpeed(rate));
    EXPECT_EQ(1, rate) << "a window opened anew plays at normal speed";
    auto* speedSlider = playbackPane->SpeedSlider()->findChild<QSlider*>();
    ASSERT_NE(nullptr, speedSlider);
    EXPECT_TRUE(e2e::DragSliderTo(speedSlider, playbackPane->SpeedSlider()->GetPosBySpeed(4)));
    ASSERT_TRUE(playbackCtrl->GetCurPlaySpeed(rate));
    EXPECT_EQ(4, rate);
    EXPECT_TRUE(clock.WaitForPictures(25, 20000)) << "no pictures at 4x";
    m_Shots.Take("playback_4x");

    // ---- playback: the window alone (a double-click), Pause, then Next Frame: each step shows
    // exactly the next picture ----
    CVideoDisplayWndManager* playbackGrid = playbackCtrl->GetVideoDisplayWndManager();
    QWidget* firstWindow = playbackGrid->GetCellWidget(0);
    QTest::mouseDClick(firstWindow, Qt::LeftButton, {}, firstWindow->rect().center());
    ASSERT_TRUE(WaitForUI([&] { return playbackGrid->IsRegionCellMaxMode(); }, kShowLimit))
        << "the double-click did not show the window alone";
    ToolbarButton* pauseButton = playbackPane->ToolBar()->itemAt(PlaybackVideo::BTN_PAUSE);
    ToolbarButton* nextButton = playbackPane->ToolBar()->itemAt(PlaybackVideo::BTN_NEXT_FRAME);
    ASSERT_TRUE(pauseButton->isEnabled()) << "no pause for the window playing at 4x";
    QTest::mouseClick(pauseButton, Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] {
        return CPlayerManager::GetInstance()->GetPlayState(portOf(0)) == CSinglePlay::PLAY_STATE_PAUSED
               && nextButton->isEnabled();
    }, kShowLimit)) << "Pause did not pause the window or offer Next Frame";
    // Paused at 4x, the slider says 4x as the window's badge does; play would go on at 4x.
    EXPECT_EQ(playbackPane->SpeedSlider()->GetPosBySpeed(4), playbackPane->SpeedSlider()->GetCurPos());
    ASSERT_TRUE(playbackCtrl->GetCurPlaySpeed(rate));
    EXPECT_EQ(4, rate);
    // Whatever was on its way to the screen has arrived once nothing new comes for a while
    // (long enough for a play clock a loaded machine keeps waiting mid-round).
    for (int shown = -1; shown != clock.Pictures();) {
        shown = clock.Pictures();
        QTest::qWait(2000);
    }
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        const int shown = clock.Pictures();
        const unsigned long long pausedAt = clock.Time();
        QTest::mouseClick(nextButton, Qt::LeftButton);
        ASSERT_TRUE(WaitForUI([&] { return clock.Pictures() > shown; }, 20000)) << "Next Frame showed nothing";
        QTest::qWait(300);
        EXPECT_EQ(shown + 1, clock.Pictures()) << "Next Frame showed more than one picture";
        EXPECT_EQ(pausedAt + 400000ULL, clock.Time()) << "the step did not show the next picture (40 ms on)";
        ASSERT_TRUE(nextButton->isEnabled());
    }
    EXPECT_EQ(CSinglePlay::PLAY_STATE_PAUSED, CPlayerManager::GetInstance()->GetPlayState(portOf(0)));
    m_Shots.Take("playback_frame_step");
    CPlayerManager::GetInstance()->DeleteObserver(observedPort, &clock);
    QTest::mouseClick(playbackPane->ToolBar()->itemAt(PlaybackVideo::BTN_CLOSE_ALL), Qt::LeftButton);
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- download: two channels backed up by time into a folder of the test's own ----
    LinkButton* backupTile = HomeLink("CMDID_BACKUP_BYTIME");
    ASSERT_NE(nullptr, backupTile) << "the home page has no backup link";
    QTest::mouseClick(backupTile, Qt::LeftButton);
    PBBackupByTime* backup = nullptr;
    ASSERT_TRUE(WaitForUI([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* panel = qobject_cast<PBBackupByTime*>(top);
            if (!panel)
                panel = Shown<PBBackupByTime>(top);
            if (panel && panel->isVisible())
                backup = panel;
        }
        return backup != nullptr;
    }, kShowLimit)) << "the backup panel did not show";
    const QList<tuint32> backedUp{AreaChannelTree::itemNodeID(channelItems[0]),
                                  AreaChannelTree::itemNodeID(channelItems[1])};
    AreaChannelTree* backupTree = backup->Tree();
    for (tuint32 node : backedUp) {
        QTreeWidgetItem* item = nullptr;
        ASSERT_TRUE(WaitForUI([&] { return (item = backupTree->GetTreeItemByNodeID(node)) != nullptr; }, kShowLimit));
        backupTree->scrollToItem(item);
        QTest::mouseClick(backupTree->viewport(), Qt::LeftButton, {}, backupTree->visualItemRect(item).center());
        QTest::keyClick(backupTree->viewport(), Qt::Key_Space);
    }
    ASSERT_EQ(backedUp, backup->CheckedChannels()) << "the two channels are not ticked";
    // Four seconds of the day's first recording long enough.
    const auto firstLong = std::find_if(recorderDay.begin(), recorderDay.end(),
                                        [](const e2e::Stretch& s) { return s.end - s.start >= 60; });
    ASSERT_NE(recorderDay.end(), firstLong);
    const qint64 backupStart = playbackDayStart + firstLong->start + 10;
    const qint64 backupEnd = backupStart + 4;
    backup->StartEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(backupStart));
    backup->EndEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(backupEnd));
    QTest::mouseClick(backup->SearchButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] {
        return backup->TimeSlider()->hasChannelEvent(0) && backup->TimeSlider()->hasChannelEvent(1);
    }, 20000)) << "the backup search found nothing";
    m_Shots.Take("backup_searched");

    const QString backupFolder = m_Home.filePath(QStringLiteral("Backups"));
    ASSERT_TRUE(QDir().mkpath(backupFolder));
    bool folderChosen = false;
    // A fresh machine has no movie folder yet: the dialog makes the default one and offers it
    // without a word (an unexpected box fails the step below).
    QString offeredFolder;
    whenDialogShown("PBPathShowAndModify", [&](QWidget* dialog) {
        auto* target = static_cast<PBPathShowAndModify*>(dialog);
        offeredFolder = target->selectPath();
        whenDialogShown("QFileDialog", [&](QWidget* files) {
            auto* folders = qobject_cast<QFileDialog*>(files);
            if (!folders) {
                files->close();
                return;
            }
            m_Shots.Take("backup_folder_browse");
            // Nothing selected in the list: the dialog answers with the folder it shows.
            folders->setDirectory(backupFolder);
            QMetaObject::invokeMethod(folders, "accept", Qt::QueuedConnection);
            // Only against hanging: a dialog that refuses the folder is closed.
            QTimer::singleShot(30000, folders, &QWidget::close);
        });
        for (QluPushButton* button : target->findChildren<QluPushButton*>())
            if (button->text() == Text("IDCS_BROWSE"))
                QTest::mouseClick(button, Qt::LeftButton);
        folderChosen = QDir(target->selectPath()) == QDir(backupFolder);
        m_Shots.Take("backup_folder");
        QTest::mouseClick(target->OkButton(), Qt::LeftButton);
    });
    QTest::mouseClick(backup->DownloadButton(), Qt::LeftButton);
    ASSERT_TRUE(folderChosen) << "the folder dialog did not take the chosen folder";
    const QString movies = m_Home.filePath(QStringLiteral("Movies")) + QLatin1Char('/');
    EXPECT_EQ(movies, offeredFolder);
    EXPECT_TRUE(QFileInfo(movies).isDir()) << "the default folder was not made";
    // The folder chosen for the download is the one the next download offers.
    QString keptFolder;
    LivePaneSnapshots::ReadPathFolder(keptFolder, true);
    EXPECT_EQ(backupFolder + QLatin1Char('/'), keptFolder);
    QStringList aviFiles;
    const bool downloaded = WaitForUI([&] {
        aviFiles = QDir(backupFolder).entryList({QStringLiteral("*.avi")}, QDir::Files, QDir::Name);
        return !CBackupOpHelper::CBackupIterator(backup->Helper()).HasNext() && aviFiles.size() >= 2;
    }, 60000);
    m_Shots.Take("backup_done");
    ASSERT_TRUE(downloaded) << aviFiles.join(' ').toStdString();
    ASSERT_EQ(2, aviFiles.size()) << aviFiles.join(' ').toStdString();
    const auto backupMask = static_cast<uint16_t>(backup->GetEventMask());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(aviFiles[i].toStdString());
        const e2e::AviCheck avi = e2e::CheckAvi(QDir(backupFolder).filePath(aviFiles[i]));
        EXPECT_EQ(QString(), avi.errors);
        // Both channels keep the same recordings.
        EXPECT_EQ(e2e::RecorderPictures(m_pSim->Recordings(), i, static_cast<uint64_t>(backupStart),
                                        static_cast<uint64_t>(backupEnd), backupMask),
                  avi.pictures);
    }
    backup->hide();
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- synchronised playback: the recorder's four channels in four windows stay in step ----
    LinkButton* syncTile = HomeLink("CMDID_DEVSYN_PLAYBACK_RECORD_DATA");
    ASSERT_NE(nullptr, syncTile) << "the home page has no synchronised playback link";
    QTest::mouseClick(syncTile, Qt::LeftButton);
    DevSynPBViewTopWnd* syncPage = nullptr;
    ASSERT_TRUE(WaitForUI([&] { return (syncPage = Shown<DevSynPBViewTopWnd>(m_pWindow)) != nullptr; }, kShowLimit));
    CViewElement* syncView = ViewOf(CViewElement::VIEW_TYPE_DEVSYN_PLAYBACK);
    ASSERT_NE(nullptr, syncView);
    auto* syncCtrl = dynamic_cast<CDevSynPlaybackOPCtrl*>(syncView->m_pViewOPCtrl);
    ASSERT_NE(nullptr, syncCtrl);
    AreaChannelTree* syncTree = syncPage->GetResourceCtrl()->ChannelTree();
    const std::vector<QTreeWidgetItem*> syncItems = ChannelItems(syncTree, 4);
    ASSERT_EQ(4u, syncItems.size()) << "the synchronised playback page does not list the four channels";
    CVideoDisplayWndManager* syncGrid = syncCtrl->GetVideoDisplayWndManager();
    if (syncGrid->GetRegionCellCount() != 4)
        QTest::mouseClick(syncPage->GetVideo()->ToolBar()->itemAt(DevSynPBVideoDisplay::BTN_LAYOUT_1 + 1),
                          Qt::LeftButton);
    ASSERT_EQ(4, syncGrid->GetRegionCellCount());
    OpenInWindows(syncTree, syncItems, syncGrid);
    const auto syncInfo = [&](int window) {
        CDevSynPlaybackOPCtrl::PlayBackInfo info;
        syncCtrl->GetPlayBackInfo(window, info);
        return info;
    };
    const bool fourInStep = WaitForUI([&] {
        for (int window = 0; window < 4; ++window)
            if (syncInfo(window).dwState != CDevSynPlaybackOPCtrl::STATE_PLAYING || syncInfo(window).nPort <= 0)
                return false;
        return true;
    }, 30000);
    ASSERT_TRUE(fourInStep) << "not every synchronised window plays";
    e2e::FrameClock syncClocks[4];
    int syncPorts[4];
    for (int window = 0; window < 4; ++window) {
        syncPorts[window] = syncInfo(window).nPort;
        ASSERT_TRUE(CPlayerManager::GetInstance()->AddObserver(syncPorts[window], &syncClocks[window]));
    }
    for (e2e::FrameClock& c : syncClocks)
        EXPECT_TRUE(c.WaitForPictures(25, 20000)) << "a synchronised window shows no pictures";
    // The frame times the four players show, read together a few times while they play.
    unsigned long long widest = 0;
    for (int sample = 0; sample < 5; ++sample) {
        QTest::qWait(200);
        unsigned long long low = ~0ULL, high = 0;
        for (const e2e::FrameClock& c : syncClocks) {
            low = std::min(low, c.Time());
            high = std::max(high, c.Time());
        }
        widest = std::max(widest, high - low);
    }
    m_Shots.Take("sync_playback_four_windows");
    // The mouse over a playing window: its tool bar, on the screen.
    PlaybackTXBar* windowBar = syncPage->GetVideo()->WindowToolBar();
    QWidget* secondWindow = syncGrid->GetCellWidget(1);
    EXPECT_TRUE(WaitForUI([&] {
        QCursor::setPos(secondWindow->mapToGlobal(secondWindow->rect().center() + QPoint(1, 0)));
        QCursor::setPos(secondWindow->mapToGlobal(secondWindow->rect().center()));
        return windowBar->isVisible() && shownOnScreen(windowBar);
    }, kShowLimit)) << "no window tool bar on the screen over the playing window";
    m_Shots.Take("sync_playback_window_tool_bar");
    EXPECT_LE(widest, 10000000ULL) << "the windows drift " << widest / 10000 << " ms apart";
    for (int window = 0; window < 4; ++window)
        CPlayerManager::GetInstance()->DeleteObserver(syncPorts[window], &syncClocks[window]);

    // ---- synchronised playback: the recorder stopped (its connection open and silent), then
    // continued: the windows say why over their last pictures, and Play opens their stream again
    // at their time ----
    syncGrid->SetCurSel(0);
    const size_t syncOpens = m_pSim->GetRequests(0x803).size();
    const int syncLogins = m_pSim->GetStats().loginsAccepted;
    const auto programsSilenceLimits = [] {
        unsigned int connectMs = 0, keepAliveMs = 0, silenceMs = 0;
        CSingleton<CAppBasicConfig>::GetInstance()->GetDeviceConnectionLimits(connectMs, keepAliveMs, silenceMs);
        COURIER_SetSilenceLimits(keepAliveMs ? keepAliveMs : 4000, silenceMs ? silenceMs : 10000);
    };
    m_pSim->Suspend();
    // Only while the recorder is stopped: its connection is given up after a second and a
    // half of silence, not ten.
    COURIER_SetSilenceLimits(200, 1500);
    const bool syncLost = WaitForUI([&] {
        for (int window = 0; window < 4; ++window)
            if (!syncCtrl->IsStreamLost(window))
                return false;
        return true;
    }, 30000);
    programsSilenceLimits();
    m_Shots.Take("sync_playback_recorder_lost");
    m_pSim->Continue();
    ASSERT_TRUE(syncLost) << "a synchronised window did not notice the recorder's silence";
    const unsigned long long syncLostAt = syncInfo(0).ullCurTime;
    for (int window = 0; window < 4; ++window)
        EXPECT_EQ(CErrorCodeString::GetErrorCodeString(0x20000013),
                  CPlayerManager::GetInstance()->GetStateText(syncInfo(window).nPort)) << window;
    EXPECT_TRUE(syncPage->GetVideo()->IsButtonEnabled(DevSynPBVideoDisplay::BTN_PLAY));
    ASSERT_TRUE(m_pSim->WaitUntil([&](const devsim::CSimStats& s) { return s.loginsAccepted > syncLogins; },
                                  std::chrono::seconds(30)));
    // The client refuses Play until it has taken the login's answer too.
    const unsigned int syncDevice = [&] {
        COneNodeIterator nodes(syncInfo(0).dwChannel);
        CLocalNode* channel = nodes.GetNode();
        return channel ? channel->GetDevID() : 0u;
    }();
    ASSERT_TRUE(WaitForUI([&] { return COURIER_GetConnectState(syncDevice) != 0; }, 30000));
    QTest::mouseClick(syncPage->GetVideo()->ToolBar()->itemAt(DevSynPBVideoDisplay::BTN_PLAY), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return m_pSim->GetRequests(0x803).size() > syncOpens; }, kShowLimit));
    {
        const std::vector<devsim::CSimRequest> opens = m_pSim->GetRequests(0x803);
        unsigned long long start = 0;
        ASSERT_GE(opens.back().payload.size(), 8u);
        std::memcpy(&start, opens.back().payload.data(), 8);
        EXPECT_EQ(syncLostAt, start) << "Play opens the stream again at the windows' time";
    }
    EXPECT_TRUE(WaitForUI([&] {
        for (int window = 0; window < 4; ++window)
            if (syncCtrl->IsStreamLost(window) || syncInfo(window).dwState != CDevSynPlaybackOPCtrl::STATE_PLAYING)
                return false;
        return true;
    }, 30000)) << "the windows do not play again";
    m_Shots.Take("sync_playback_recorder_back");
    QTest::mouseClick(syncPage->GetVideo()->ToolBar()->itemAt(DevSynPBVideoDisplay::BTN_CLOSE_ALL), Qt::LeftButton);
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- the local log: what this session did, found by a search of its time and kind ----
    OpenTab(CViewElement::VIEW_TYPE_LOG);
    LocalLogViewTopWnd* logPage = nullptr;
    ASSERT_TRUE(WaitForUI([&] { return (logPage = Shown<LocalLogViewTopWnd>(m_pWindow)) != nullptr; },
                          kShowLimit));
    // The kinds of every row the search found, page by page, then back on the first page.
    const auto logContents = [&] {
        QStringList contents;
        for (;;) {
            for (int i = 0; i < logPage->logList()->topLevelItemCount(); ++i)
                contents << logPage->logList()->topLevelItem(i)->text(4);
            QluPushButton* next = logPage->button("IDCS_NEXT_PAGE");
            if (!next || !next->isEnabled())
                break;
            QTest::mouseClick(next, Qt::LeftButton);
        }
        if (QluPushButton* first = logPage->button("IDCS_FIRST_PAGE"); first && first->isEnabled())
            QTest::mouseClick(first, Qt::LeftButton);
        return contents;
    };
    logPage->startEdit()->setDateTime(sessionStart.addSecs(-60));
    logPage->endEdit()->setDateTime(QDateTime::currentDateTime().addSecs(60));
    QTest::mouseClick(logPage->button("IDCS_INQUIRE"), Qt::LeftButton);
    QStringList contents = logContents();
    for (const char* id : {"IDCS_LOGIN_SUCCESS", "IDCS_REQUEST_LIVE", "IDCS_DEVICE_ONLINE",
                           "IDCS_CHANGE_DEV_CONFIG", "IDCS_ALARM_MOTION_LOG", "IDCS_SENSOR_ALARM_LOG",
                           "IDCS_VIDEO_LOSS_ALARM_LOG"})
        EXPECT_TRUE(contents.contains(Text(id))) << id << ": " << contents.join('|').toStdString();
    // Basic settings, time (a new zone, then saved untouched), colour and presets.
    EXPECT_EQ(5, contents.count(Text("IDCS_CHANGE_DEV_CONFIG"))) << "one record per saved page";
    // The two downloads ran to their end: so the log says, not that they were stopped.
    EXPECT_EQ(2, contents.count(Text("IDCS_END_PLAYBACK_RECORD") + QStringLiteral(": ") + Text("IDCS_SUCCESS")))
        << contents.join('|').toStdString();
    EXPECT_FALSE(contents.contains(Text("IDCS_STOP_PLAYBACK_RECORD"))) << contents.join('|').toStdString();
    EXPECT_TRUE(logPage->button("IDCS_EXPORT")->isEnabled());
    m_Shots.Take("local_log");

    // Only the sensor alarms of the last minutes.
    OptionButton* sensorKind = nullptr;
    for (OptionButton* b : logPage->childBoard()->subButtons())
        if (b->mask() == 0x80)
            sensorKind = b;
    ASSERT_NE(nullptr, sensorKind) << "the log page offers no sensor alarm kind";
    QTest::mouseClick(sensorKind, Qt::LeftButton);
    logPage->startEdit()->setDateTime(alarmsRaised.addSecs(-60));
    QTest::mouseClick(logPage->button("IDCS_INQUIRE"), Qt::LeftButton);
    contents = logContents();
    // The sensor of the alarms step and the linked one, twice.
    const QString sensorAlarm = Text("IDCS_SENSOR_ALARM_LOG");
    EXPECT_EQ((QStringList{sensorAlarm, sensorAlarm, sensorAlarm}), contents);
    m_Shots.Take("local_log_sensor_alarms");

    // The export writes what the search found to the file named in the save dialog.
    const QString logExport = m_Home.filePath(QStringLiteral("session_log.txt"));
    bool asked = false;
    e2e::AnswerFileDialog(logExport, &asked, [&] { m_Shots.Take("local_log_export"); });
    QTest::mouseClick(logPage->button("IDCS_EXPORT"), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return asked && !logPage->exportRunning() && QFile::exists(logExport); },
                          20000)) << "no export file";
    QFile exported(logExport);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(exported.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(4, lines.size()) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[0].startsWith(logPage->logList()->headerItem()->text(0)));
    for (int line = 1; line < 4; ++line)
        EXPECT_TRUE(lines[line].contains(Text("IDCS_SENSOR_ALARM_LOG"))) << lines[line].toStdString();
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- lock the screen, unlock it with the password ----
    bool lockAsked = false, unlocked = false;
    whenMessageBoxShown([&](QWidget* box) {
        lockAsked = LabelTexts(box).contains(Text("IDCS_LOCK_CLIENT_OR_NOT"));
        whenDialogShown("LockMonitorDlg", [&](QWidget* lock) {
            m_Shots.Take("locked");
            TypeInto(Named<QWidget>(lock, "passwordEdit"), QString::fromLatin1(kPassword));
            unlocked = true;
            QTest::mouseClick(Named<QWidget>(lock, "loginButton"), Qt::LeftButton);
        });
        PressBoxButton(box, Vyre_MessageBox::Yes);
    });
    StartMenu("IDCS_LOCK");
    ASSERT_TRUE(WaitForUI([&] { return unlocked && !QApplication::activeModalWidget(); }, 20000));
    EXPECT_TRUE(lockAsked);
    EXPECT_EQ(nullptr, Shown<LockMonitorDlg>(m_pWindow));
    EXPECT_TRUE(m_pWindow->isVisible());
    m_Shots.Take("unlocked");
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- the configuration exported, the device deleted, the export imported with a restart ----
    const QString configFile = m_Home.filePath(QStringLiteral("configuration.dat"));
    auto* exportPage = OpenPanePage<BackupCfgDlg>("CMDID_EXPORT_SYSTEM_CONFIG");
    ASSERT_NE(nullptr, exportPage) << "the export page did not open";
    bool exportAsked = false;
    e2e::AnswerFileDialog(configFile, &exportAsked, [&] { m_Shots.Take("config_export_file"); });
    QTest::mouseClick(exportPage->browseButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return exportAsked && exportPage->okButton()->isEnabled(); }, kShowLimit))
        << "no export file chosen";
    QTest::mouseClick(exportPage->okButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return QFileInfo(configFile).size() > 0 && !Shown<WaitingDlg>(m_pWindow); }, 30000))
        << "no export file";
    m_Shots.Take("config_exported");
    EXPECT_EQ(QStringList(), boxes.Take());

    auto* deviceList = OpenPanePage<DeviceBodyDlg>("CMDID_CHANGE_AND_DELETE_DEVICE");
    ASSERT_NE(nullptr, deviceList);
    auto* deviceRows = Named<VistaTreeWidget>(deviceList, "deviceList");
    ASSERT_TRUE(WaitForUI([&] { return deviceRows->topLevelItemCount() == 1; }, kShowLimit));
    e2e::ClickEntry(deviceRows, deviceRows->topLevelItem(0));
    QWidget* deleteButton = Named<QWidget>(deviceList, "deleteButton");
    ASSERT_TRUE(WaitForUI([&] { return deleteButton->isEnabled(); }, kShowLimit));
    QTest::mouseClick(deleteButton, Qt::LeftButton);
    DeviceDeleteDlg* deletePage = nullptr;
    ASSERT_TRUE(WaitForUI([&] { return (deletePage = Shown<DeviceDeleteDlg>(m_pWindow)) != nullptr; }, kShowLimit));
    m_Shots.Take("device_delete");
    QTest::mouseClick(Named<QWidget>(deletePage, "okButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] {
        return Sql(database, QStringLiteral("SELECT COUNT(*) FROM T_DEVICE_NODE")) == QStringList{QStringLiteral("0")};
    }, 20000)) << "the device was not deleted";
    ASSERT_TRUE(WaitForUI([&] { return !deletePage->isVisible(); }, kShowLimit));
    EXPECT_EQ(QStringList{QStringLiteral("0")},
              Sql(database, QStringLiteral("SELECT COUNT(*) FROM T_DEVICE_CHLS_INFO")));
    EXPECT_EQ(QStringList(), boxes.Take());

    auto* importPage = OpenPanePage<ResumeCfgDlg>("CMDID_IMPORT_SYSTEM_CONFIG");
    ASSERT_NE(nullptr, importPage) << "the import page did not open";
    bool importAsked = false;
    e2e::AnswerFileDialog(configFile, &importAsked, nullptr);
    QTest::mouseClick(importPage->browseButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return importAsked && importPage->okButton()->isEnabled(); }, kShowLimit));
    m_Shots.Take("config_import");
    bool restartAsked = false;
    whenMessageBoxShown([&](QWidget* box) {
        restartAsked = LabelTexts(box).contains(Text("IDCS_PROMPT_IMPORT_DATA_RESTART_SYSTEM"));
        m_Shots.Take("config_import_restart");
        // The live view is not kept.
        whenMessageBoxShown([](QWidget* next) { PressBoxButton(next, Vyre_MessageBox::AllNo); });
        PressBoxButton(box, Vyre_MessageBox::Yes);
    });
    QTest::mouseClick(importPage->okButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForUI([&] { return !m_pWindow->isVisible(); }, 30000)) << "the program did not close";
    EXPECT_TRUE(restartAsked);
    // The program starts itself again once its window is gone; here the same start-up runs
    // again in this process, over the same files.
    ASSERT_TRUE(qApp->property("restart").toBool());
    qApp->setProperty("restart", false);
    delete m_pWindow;
    m_pWindow = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RestoreTestLanguage();
    EXPECT_EQ(QStringList(), boxes.Take());

    m_pWindow = new MainWindow;
    bool loggedInAgain = false;
    whenDialogShown("LoginDlg", [&](QWidget* dialog) {
        TypeInto(Named<QWidget>(dialog, "passwordEdit"), QString::fromLatin1(kPassword));
        loggedInAgain = true;
        QTest::mouseClick(Named<QWidget>(dialog, "loginButton"), Qt::LeftButton);
    });
    const int loginsBefore = m_pSim->GetStats().loginsAccepted;
    ASSERT_TRUE(m_pWindow->Initial());
    EXPECT_TRUE(loggedInAgain);
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    // The device, its channels, the schedule and its attachment and the user are back.
    EXPECT_EQ(QStringList{QStringLiteral("Gate recorder|4")},
              Sql(database, QStringLiteral("SELECT DEVICE_NAME, DEVICE_CHANNELS FROM T_DEVICE_NODE")));
    EXPECT_EQ(channelIds, Sql(database, QStringLiteral("SELECT NODE_ID FROM T_DEVICE_CHLS_INFO ORDER BY CHL_NUMBER")));
    EXPECT_EQ(QStringList{QStringLiteral("7")},
              Sql(database, QStringLiteral("SELECT COUNT(DISTINCT i.WEEK_DAY) FROM T_SCHEDULE_INFO i "
                                           "JOIN T_SCHEDULE_NAME n ON n.ITEM_ID = i.ITEM_ID "
                                           "WHERE n.SCH_NAME = 'Office hours'")));
    EXPECT_EQ(QStringList{channelIds[0] + QLatin1Char('|') + officeHours},
              Sql(database, QStringLiteral("SELECT NODE_ID, SCHEDULE_ID FROM T_RECORD_SCHEDULE_INFO")));
    EXPECT_EQ(QStringList{QStringLiteral("admin")}, Sql(database, QStringLiteral("SELECT NAME FROM T_USER_INFO")));
    EXPECT_TRUE(m_pSim->WaitUntil([&](const devsim::CSimStats& s) { return s.loginsAccepted > loginsBefore; },
                                  std::chrono::seconds(30)))
        << "the imported device was not logged in to";
    m_Shots.Take("config_imported");
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- close: the exit question, then the live view is not kept ----
    bool exitAsked = false;
    whenMessageBoxShown([&](QWidget* box) {
        exitAsked = LabelTexts(box).contains(Text("IDCS_SURE_EXIT_PROGRAM"));
        m_Shots.Take("exit_question");
        whenMessageBoxShown([](QWidget* next) { PressBoxButton(next, Vyre_MessageBox::AllNo); });
        PressBoxButton(box, Vyre_MessageBox::Yes);
    });
    StartMenu("IDCS_QUIT");
    ASSERT_TRUE(WaitForUI([&] { return !m_pWindow->isVisible(); }, 30000));
    EXPECT_TRUE(exitAsked);
    delete m_pWindow;
    m_pWindow = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RestoreTestLanguage();
    EXPECT_EQ(QStringList(), boxes.Take());

    // ---- what the run left in the files ----
    EXPECT_EQ(QStringList{QStringLiteral("127.0.0.1|%1|Gate recorder|4|258").arg(m_pSim->GetPort())},
              Sql(database, QStringLiteral("SELECT DEVICE_IP, DEVICE_PORT, DEVICE_NAME, "
                                           "DEVICE_CHANNELS, DEVICE_NODE_TYPE FROM T_DEVICE_NODE")));
    EXPECT_EQ(QStringList{QStringLiteral("4|0|3")},
              Sql(database, QStringLiteral("SELECT COUNT(*), MIN(CHL_NUMBER), MAX(CHL_NUMBER) "
                                           "FROM T_DEVICE_CHLS_INFO WHERE NODE_PARENT_ID = "
                                           "(SELECT DEVICE_ID FROM T_DEVICE_NODE)")));
    // Every channel has its stream list, and every channel lies in the area "Hall".
    EXPECT_EQ(QStringList{QStringLiteral("4")},
              Sql(database, QStringLiteral("SELECT COUNT(DISTINCT s.CHANNEL_ID) FROM T_CHL_STREAM_INFO s "
                                           "JOIN T_DEVICE_CHLS_INFO c ON c.NODE_ID = s.CHANNEL_ID "
                                           "WHERE s.STREAMINFO LIKE '%RES%'")));
    EXPECT_EQ(QStringList{QStringLiteral("4")},
              Sql(database, QStringLiteral("SELECT COUNT(*) FROM T_AREA_TREE t JOIN T_VIEW_AREA_INFO a "
                                           "ON a.Node_ID = t.DISPTCH_PARENT_ID JOIN T_DEVICE_CHLS_INFO c "
                                           "ON c.NODE_ID = t.DISPTCH_CHILD_ID WHERE a.Node_Name = 'Hall'")));
    EXPECT_EQ(QStringList{QStringLiteral("admin|%1").arg(CONFIGPACK_STRUCT::USER_LEVEL_SUPER_ADMIN)},
              Sql(database, QStringLiteral("SELECT NAME, USER_LEVEL FROM T_USER_INFO")));
    const QStringList stored = Sql(database, QStringLiteral("SELECT PWD FROM T_USER_INFO"));
    ASSERT_EQ(1, stored.size());
    EXPECT_FALSE(stored.first().isEmpty());
    EXPECT_FALSE(stored.first().contains(QString::fromLatin1(kPassword))) << "a password in the clear";

    // The settings: the login name kept for the next login, the pictures folder the snapshot
    // used, and the password in neither file.
    const QString program = AppFile("Quillview.ini");
    const QString settings = AppFile("AppBasicCfg.ini");
    EXPECT_TRUE(IniValue(program, QStringLiteral("LoginServerList"), QStringLiteral("LOGIN_USERNAME"))
                    .contains(QLatin1String(kAdmin)));
    EXPECT_EQ(m_Home.filePath(QStringLiteral("Pictures/")),
              IniValue(settings, QStringLiteral("PATH_CONFIG"), QStringLiteral("capture_Path")));
    for (const QString& file : {program, settings}) {
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_FALSE(ini.readAll().contains(kPassword)) << file.toStdString();
    }

    // The local log beside the program, owner-only, closed by the logout and the shutdown.
    const QString systemLog = AppFile("SystemLog.dat");
    EXPECT_EQ(QFile::permissions(systemLog) & 0x0077, QFileDevice::Permissions());
    ASSERT_TRUE(LOG_Initial(systemLog.toUtf8().constData(),
                            AppFile("AbnormalLog.dat").toUtf8().constData(), 4609));
    std::list<ULMO_LOG_DEF::_alarm_log_info> records;
    LOG_QueryRecord(0xFFFFFFF0u, 0, 0xFFFFFFFEu, 0, records);
    LOG_Quit();
    ASSERT_GE(records.size(), 4u);
    EXPECT_EQ(0x22u, records.back().dwType) << "the shutdown is the last record";
    const auto logout = std::find_if(records.begin(), records.end(),
                                     [](const auto& r) { return r.dwType == 0x12u; });
    ASSERT_NE(records.end(), logout) << "no logout";
    EXPECT_STREQ(kAdmin, logout->szUserName);

    // ---- the live view kept over a start left at the login: the area's channels in the live
    // view and the program closed; then a start whose login is cancelled writes nothing; the
    // login after it shows the live view with its channels again ----
    const auto login = [&] {
        m_pWindow = new MainWindow;
        whenDialogShown("LoginDlg", [&](QWidget* dialog) {
            TypeInto(Named<QWidget>(dialog, "passwordEdit"), QString::fromLatin1(kPassword));
            QTest::mouseClick(Named<QWidget>(dialog, "loginButton"), Qt::LeftButton);
        });
        ASSERT_TRUE(m_pWindow->Initial());
        ASSERT_NO_FATAL_FAILURE(ShowWindow());
    };
    const auto quit = [&] {
        whenMessageBoxShown([](QWidget* box) { PressBoxButton(box, Vyre_MessageBox::Yes); });
        StartMenu("IDCS_QUIT");
        ASSERT_TRUE(WaitForUI([&] { return !m_pWindow->isVisible(); }, 30000));
        delete m_pWindow;
        m_pWindow = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RestoreTestLanguage();
    };
    const auto fileBytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_NO_FATAL_FAILURE(login());
    OpenTab(CViewElement::VIEW_TYPE_LIVE);
    LiveChannelTreeWidget* channelTree = LivePage()->ChannelPanel()->Tree();
    QTreeWidgetItem* area = nullptr;
    ASSERT_TRUE(WaitForUI([&] {
        return (area = e2e::TreeEntry(channelTree, QStringLiteral("Hall"))) != nullptr && area->childCount() == 4;
    }, 20000));
    LiveCtrl()->GetVideoDisplayWndManager()->SetCurSel(0);
    e2e::ClickEntry(channelTree, area, true);
    ASSERT_TRUE(WaitForUI([&] { return e2e::CellChannels(LiveCtrl(), 4) == fourChannels; }, kShowLimit))
        << "the double-click on the area did not open its channels";
    const unsigned int keptView = ViewOf(CViewElement::VIEW_TYPE_LIVE)->m_dwViewID;
    m_Shots.Take("live_view_to_keep");
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(QStringList(), boxes.Take());
    const QByteArray keptSettings = fileBytes(settings);
    ASSERT_FALSE(keptSettings.isEmpty());

    m_pWindow = new MainWindow;
    bool loginLeft = false;
    whenDialogShown("LoginDlg", [&](QWidget* dialog) {
        m_Shots.Take("login_left");
        loginLeft = true;
        qobject_cast<QDialog*>(dialog)->reject();
    });
    EXPECT_FALSE(m_pWindow->Initial());
    delete m_pWindow;
    m_pWindow = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RestoreTestLanguage();
    EXPECT_TRUE(loginLeft);
    EXPECT_EQ(keptSettings, fileBytes(settings)) << "a start left at the login changed the settings";

    ASSERT_NO_FATAL_FAILURE(login());
    EXPECT_EQ(keptView, m_pWindow->tabCtrl()->CurrentValue()) << "the saved live view is not shown";
    EXPECT_TRUE(WaitForUI([&] { return e2e::CellChannels(LiveCtrl(), 4) == fourChannels; }, kShowLimit))
        << "the saved live view lost its channels";
    EXPECT_EQ(m_Home.filePath(QStringLiteral("Pictures/")),
              IniValue(settings, QStringLiteral("PATH_CONFIG"), QStringLiteral("capture_Path")));
    m_Shots.Take("live_view_kept");
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(QStringList(), boxes.Take());
}
