// The Quillview program on a fresh machine, on the test's X display: started from a copy of
// the application directory it shows the first-run registration, then the login, then the main
// window, and closing the main window ends it with exit code 0 and no leak reported. SIGTERM
// while live video plays ends it through the same quit road.
#include "WidgetTestSupport.h"
#include "XDriver.h"

#include "CCfgLE32Array.h"
#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "Tessel.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Copies an application directory as the build lays it out, without what a run leaves. The
// database is made afresh from the schema script, as the build makes it: a run of the program in
// place (scripts/run) has registered users in the source's.
void CopyApplication(const QString& source, const QString& target)
{
    const QDir app(source);
    const QStringList leftOut = {QStringLiteral("NodeIDValue.dat"), QStringLiteral("AppBasicCfg.ini"),
                                 QStringLiteral("Quillview.ini"), QStringLiteral("SystemLog.dat"),
                                 QStringLiteral("AbnormalLog.dat"), QStringLiteral("SystemDb.db3")};
    QDirIterator it(app.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = app.relativeFilePath(source);
        if (leftOut.contains(relative) || leftOut.contains(relative.section(QLatin1Char('-'), 0, 0)))
            continue;
        const QString copy = QDir(target).filePath(relative);
        QDir().mkpath(QFileInfo(copy).path());
        QFile::copy(source, copy);
    }
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), QDir(target).filePath(QStringLiteral("SystemDb.db3")),
                                             QStringLiteral(".read " QV_SYSTEM_DB_SCHEMA)});
    EXPECT_TRUE(sqlite.waitForFinished(-1)) << "sqlite3 did not run: " << sqlite.errorString().toStdString();
    EXPECT_EQ(QProcess::NormalExit, sqlite.exitStatus());
    EXPECT_EQ(0, sqlite.exitCode()) << "the schema did not load: "
                                    << sqlite.readAllStandardError().toStdString();
}

// Waits for a viewable window of the program that satisfies the test; false once the program
// has ended without one. There is no time limit of its own: how long a start takes depends on
// the processors the machine lends it (a loaded two-processor run under the sanitizers took
// minutes), and the test run's own limit ends a program that hangs.
bool WaitForWindow(XDriver& x, QProcess& program,
                   const std::function<bool(const XTopWindow&)>& test, XTopWindow& found)
{
    const long pid = static_cast<long>(program.processId());
    for (;;) {
        for (const XTopWindow& w : x.WindowsOf(pid))
            if (w.viewable && test(w)) {
                found = w;
                return true;
            }
        if (program.state() == QProcess::NotRunning || program.waitForFinished(100))
            return false;
    }
}

QString ReadAll(const QString& dir, const QString& prefix)
{
    QString text;
    for (const QString& name : QDir(dir).entryList({prefix + QStringLiteral("*")}, QDir::Files)) {
        QFile file(QDir(dir).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

// Writes the screen as the X server shows it, GL windows included, into a PNG file.
void ShotTo(const QString& file)
{
    QProcess::execute(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                       QStringLiteral("-f"), QStringLiteral("x11grab"), QStringLiteral("-video_size"),
                       QStringLiteral("1920x1080"), QStringLiteral("-i"),
                       QString::fromLocal8Bit(qgetenv("DISPLAY")), QStringLiteral("-frames:v"),
                       QStringLiteral("1"), file});
}

// A copy of the application directory with a runtime directory and an empty home of its own,
// from which the program starts as a user starts it: on the test's X display, leaks reported
// into files.
struct ProgramCopy
{
    QTemporaryDir dir;
    QString app = dir.filePath(QStringLiteral("app"));

    explicit ProgramCopy(const QString& source = QStringLiteral(QV_APP_DIR))
    {
        CopyApplication(source, app);
        for (const char* name : {"runtime", "home"}) {
            const QString own = dir.filePath(QString::fromLatin1(name));
            QDir().mkpath(own);
            QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    bool Start(QProcess& program)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1"))
                       + QStringLiteral(":log_path=") + dir.filePath(QStringLiteral("asan")));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(app);
        program.start(QDir(app).filePath(QStringLiteral("Quillview")), QStringList());
        return program.waitForStarted(120000);
    }

    QString AsanReport() const { return ReadAll(dir.path(), QStringLiteral("asan")); }
};

QStringList Query(const QString& database, const QString& sql)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {database, sql});
    sqlite.waitForFinished(60000);
    return QString::fromUtf8(sqlite.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Waits for the first-run registration, registers "admin" and waits for the login that follows
// it (a message box in the login's place would end the registration instead); false with the
// step that did not come.
bool RegisterFirstUser(XDriver& x, QProcess& program, XTopWindow& login, std::string& missing)
{
    XTopWindow registration;
    if (!WaitForWindow(x, program, [](const XTopWindow& w) { return w.width < 800; }, registration)) {
        missing = "the registration";
        return false;
    }
    x.Focus(registration.id);
    x.Type("admin");
    x.Press("Tab");
    x.Type("Secret1");
    x.Press("Tab");
    x.Type("Secret1");
    x.Press("Return");
    if (!WaitForWindow(
            x, program,
            [&](const XTopWindow& w) { return w.width < 800 && w.id != registration.id; }, login)) {
        missing = "the login";
        return false;
    }
    return true;
}

// Types the name and the password into the login window and confirms.
void LogIn(XDriver& x, const XTopWindow& login)
{
    x.Focus(login.id);
    x.Type("admin");
    x.Press("Tab");
    x.Type("Secret1");
    x.Press("Return");
}

} // namespace

TEST(Program, FirstRunRegistrationLoginMainWindowAndACleanExit)
{
    XDriver x;
    ASSERT_TRUE(x.IsOpen()) << "needs the test run's X display";
    ProgramCopy copy;
    QProcess program;
    ASSERT_TRUE(copy.Start(program));

    XTopWindow window;
    std::string missing;
    ASSERT_TRUE(RegisterFirstUser(x, program, window, missing)) << missing;
    LogIn(x, window);

    ASSERT_TRUE(
        WaitForWindow(x, program, [](const XTopWindow& w) { return w.width >= 1280; }, window))
        << "the main window";
    EXPECT_EQ("Quillview", window.title);
    ShotTo(QStringLiteral(QV_TEST_BINARY_DIR "/tests/shell_screens/program_main_window.png"));

    const unsigned long main = window.id;
    x.Close(main);
    ASSERT_TRUE(WaitForWindow(
        x, program, [&](const XTopWindow& w) { return w.id != main && w.width < 800; }, window))
        << "the exit question";
    x.Focus(window.id);
    x.Press("Return");
    ASSERT_TRUE(program.waitForFinished(-1));
    EXPECT_EQ(QProcess::NormalExit, program.exitStatus());
    EXPECT_EQ(0, program.exitCode());
    const QString report = copy.AsanReport();
    EXPECT_FALSE(report.contains(QStringLiteral("ERROR:"))) << report.toStdString();
}

#ifdef QV_RELEASE_APP_DIR
// The program that scripts/run builds and starts: the release tree compiles each source on its
// own, where this tree compiles them in batches, so only this start shows that it was built.
// On an empty home it registers the first user, and SIGTERM at the login ends it cleanly.
TEST(ReleaseProgram, RegistersTheFirstUserAndEndsCleanlyOnSigterm)
{
    const QString release = QStringLiteral(QV_RELEASE_APP_DIR);
    ASSERT_TRUE(QFileInfo(QDir(release).filePath(QStringLiteral("Quillview"))).isExecutable())
        << "no release program in " << release.toStdString() << ": scripts/build makes it";
    XDriver x;
    ASSERT_TRUE(x.IsOpen()) << "needs the test run's X display";
    ProgramCopy copy(release);
    QProcess program;
    ASSERT_TRUE(copy.Start(program));

    XTopWindow login;
    std::string missing;
    ASSERT_TRUE(RegisterFirstUser(x, program, login, missing)) << missing;
    ShotTo(QStringLiteral(QV_TEST_BINARY_DIR "/tests/shell_screens/release_program_login.png"));

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(-1));
    EXPECT_EQ(QProcess::NormalExit, program.exitStatus());
    EXPECT_EQ(0, program.exitCode());
    EXPECT_EQ(QStringList{QStringLiteral("admin")},
              Query(QDir(copy.app).filePath(QStringLiteral("SystemDb.db3")),
                    QStringLiteral("SELECT NAME FROM T_USER_INFO;")));
}
#endif

namespace {

// A loopback port nobody listens on now.
unsigned short FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    unsigned short port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The super administrator and a four-channel recorder at the simulator's port, written by the
// program's own database manager and node-id store, in a child process so that both are let go
// before the program starts.
bool FillDatabase(const QString& app, unsigned short port)
{
    const pid_t pid = fork();
    if (pid == 0) {
        TESSEL_SetExePath(app.toUtf8().constData());
        CDatabaseManager manager;
        manager.Initial(4609, app + QStringLiteral("/SystemDb.db3"));
        if (!manager.CreateDefaultInfo("admin", "Secret1"))
            _exit(2);
        CConfigPack pack;
        const unsigned int area = TESSEL_CreateArea(pack, 0, "Hall");
        if (TESSEL_CreateDev(pack, area, 0x102, "Recorder", "127.0.0.1", port, "admin", "123456", 2,
                             4, 0, 0, ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, 0, 0) == 0)
            _exit(3);
        _exit(manager.UpdateDataToDataBase(&pack) ? 0 : 4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The screen as the X server shows it, GL windows included.
QImage Screen()
{
    const QString shot = QDir::temp().filePath(QStringLiteral("quit_signal_shot_%1.png").arg(getpid()));
    ShotTo(shot);
    const QImage image(shot);
    QFile::remove(shot);
    return image;
}

// Live video plays in the main window (at the screen's top left): two looks at its cells a
// moment apart differ (the status bar's clock below them is left out).
bool VideoPlays()
{
    const QRect cells(0, 60, 1280, 680);
    const QImage first = Screen().copy(cells);
    QThread::msleep(400);
    const QImage second = Screen().copy(cells);
    if (first.isNull() || first.size() != second.size())
        return false;
    long changed = 0;
    for (int y = 0; y < first.height(); y += 2)
        for (int x = 0; x < first.width(); x += 2)
            changed += first.pixel(x, y) != second.pixel(x, y);
    return changed > 500;
}

} // namespace

// SIGTERM (a logout, a shutdown, kill) while live video plays ends the program through its
// quit road: the settings are saved, the database is closed (no -wal file left), the guard is
// let go, and the next start is a clean one.
TEST(Program, SigtermWhileLiveVideoPlaysEndsThroughTheQuitRoad)
{
    XDriver x;
    ASSERT_TRUE(x.IsOpen()) << "needs the test run's X display";
    ProgramCopy copy;
    const QString& app = copy.app;

    const unsigned short port = FreePort();
    ASSERT_NE(0, port);
    ASSERT_TRUE(FillDatabase(app, port));
    QProcess sim;
    sim.start(QDir(QStringLiteral(QV_APP_DIR)).filePath(QStringLiteral("devsim")),
              {QStringLiteral("--port"), QString::number(port), QStringLiteral("--devices"),
               QStringLiteral("1"), QStringLiteral("--channels"), QStringLiteral("4")});
    ASSERT_TRUE(sim.waitForReadyRead(120000)) << "the simulator";
    const QString database = QDir(app).filePath(QStringLiteral("SystemDb.db3"));
    const QStringList channels =
        Query(database, QStringLiteral("SELECT NODE_ID FROM T_DEVICE_CHLS_INFO ORDER BY CHL_NUMBER;"));
    ASSERT_EQ(4, channels.size());

    // A saved live view with the four channels in its four cells: they play from the start.
    std::vector<tuint32> ids;
    for (const QString& id : channels)
        ids.push_back(id.toUInt());
    const QString ini = QDir(app).filePath(QStringLiteral("AppBasicCfg.ini"));
    {
        QSettings settings(ini, QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        settings.setValue(QStringLiteral("PAGE_INFO/ItemNumber"), 1);
        settings.beginGroup(QStringLiteral("PAGE_0"));
        settings.setValue(QStringLiteral("PageType"), 1);
        settings.setValue(QStringLiteral("ItemID"), 900001);
        settings.setValue(QStringLiteral("ItemName"), QStringLiteral("Hall"));
        settings.setValue(QStringLiteral("PageDisplayState"), 3); // shown
        settings.setValue(QStringLiteral("ViewDisplayState"), 2);
        settings.setValue(QStringLiteral("DivideCount"), 4);
        settings.setValue(QStringLiteral("SubItemState"), CCfgLE32Array::Pack({1, 1, 1, 1}));
        settings.setValue(QStringLiteral("SubItemID"), CCfgLE32Array::Pack(ids));
        settings.endGroup();
    }
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);

    QProcess program;
    ASSERT_TRUE(copy.Start(program));
    const long pid = static_cast<long>(program.processId());
    XTopWindow window;
    ASSERT_TRUE(WaitForWindow(x, program, [](const XTopWindow& w) { return w.width < 800; }, window))
        << "the login";
    LogIn(x, window);
    ASSERT_TRUE(
        WaitForWindow(x, program, [](const XTopWindow& w) { return w.width >= 1280; }, window))
        << "the main window";
    QElapsedTimer playing;
    playing.start();
    bool plays = false;
    while (!(plays = VideoPlays()) && playing.elapsed() < 90000)
        QThread::msleep(200);
    if (!plays)
        Screen().save(QStringLiteral(QV_TEST_BINARY_DIR "/tests/shell_screens/program_no_live_video.png"));
    ASSERT_TRUE(plays) << "no live video in the cells";
    Screen().save(QStringLiteral(QV_TEST_BINARY_DIR "/tests/shell_screens/program_live_before_sigterm.png"));

    // The quit road has a limit of its own (the program's alarm), so the end needs no other.
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(-1));
    EXPECT_EQ(QProcess::NormalExit, program.exitStatus());
    EXPECT_EQ(0, program.exitCode());

    // The quit road saved every settings item with the view as it stood, and closed the
    // database.
    QSettings saved(ini, QSettings::IniFormat);
    saved.setIniCodec("UTF-8");
    EXPECT_TRUE(saved.contains(QStringLiteral("PATH_CONFIG/capture_Path")));
    EXPECT_EQ(CCfgLE32Array::Pack(ids), saved.value(QStringLiteral("PAGE_0/SubItemID")).toByteArray());
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-shm")));

    // The next start is clean: the login, not the "already running" box.
    QProcess next;
    ASSERT_TRUE(copy.Start(next));
    ASSERT_TRUE(WaitForWindow(x, next, [](const XTopWindow& w) { return w.width < 800; }, window));
    EXPECT_NE("error", window.title);
    x.Focus(window.id);
    x.Press("Escape");
    ASSERT_TRUE(next.waitForFinished(-1));
    EXPECT_EQ(0, next.exitCode());
    sim.terminate();
    sim.waitForFinished(10000);
    const QString report = copy.AsanReport();
    EXPECT_FALSE(report.contains(QStringLiteral("ERROR:"))) << report.toStdString();
}

// The program as it starts on a database cut to half (a disk that filled up, a copy stopped
// midway): an error window before any login, Return ends the program, and the file is as it
// was. Fixed: the login came, and the right password was "wrong".
TEST(Program, ADatabaseCutToHalfIsSaidUnreadableBeforeTheLogin)
{
    XDriver x;
    ASSERT_TRUE(x.IsOpen()) << "needs the test run's X display";
    ProgramCopy copy;
    const QString& app = copy.app;
    ASSERT_TRUE(FillDatabase(app, FreePort()));
    const QString database = QDir(app).filePath(QStringLiteral("SystemDb.db3"));
    QByteArray bytes;
    {
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        bytes = file.readAll();
        bytes.truncate(bytes.size() / 2);
        ASSERT_TRUE(file.resize(bytes.size()));
    }

    QProcess program;
    ASSERT_TRUE(copy.Start(program));
    XTopWindow window;
    ASSERT_TRUE(WaitForWindow(x, program, [](const XTopWindow& w) { return w.width < 1280; }, window))
        << "the message";
    ShotTo(QStringLiteral(QV_TEST_BINARY_DIR "/tests/shell_screens/program_database_unreadable.png"));
    x.Focus(window.id);
    x.Press("Return");
    ASSERT_TRUE(program.waitForFinished(60000)) << "a login came after the message";
    EXPECT_EQ(QProcess::NormalExit, program.exitStatus());
    QFile after(database);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, after.readAll()) << "the damaged file was written";
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-wal")));
    const QString report = copy.AsanReport();
    EXPECT_FALSE(report.contains(QStringLiteral("ERROR:"))) << report.toStdString();
}
