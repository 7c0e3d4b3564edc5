// The Quillview program on a fresh machine, on the test's X display: started from a copy of
// the application directory it shows the first-run registration, then the login, then the main
// window, and closing the main window ends it with exit code 0 and no leak reported.
#include "WidgetTestSupport.h"
#include "XDriver.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Copies the application directory as the build lays it out, without what a run leaves.
void CopyApplication(const QString& target)
{
    const QDir app(QStringLiteral(QV_APP_DIR));
    const QStringList leftOut = {QStringLiteral("NodeIDValue.dat"), QStringLiteral("AppBasicCfg.ini"),
                                 QStringLiteral("Quillview.ini"), QStringLiteral("SystemLog.dat"),
                                 QStringLiteral("AbnormalLog.dat")};
    QDirIterator it(app.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = app.relativeFilePath(source);
        if (leftOut.contains(relative))
            continue;
        const QString copy = QDir(target).filePath(relative);
        QDir().mkpath(QFileInfo(copy).path());
        QFile::copy(source, copy);
    }
}

// Waits for a viewable window of the process that satisfies the test.
bool WaitForWindow(XDriver& x, long pid, const std::function<bool(const XTopWindow&)>& test,
                   XTopWindow& found, int seconds = 60)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        for (const XTopWindow& w : x.WindowsOf(pid))
            if (w.viewable && test(w)) {
                found = w;
                return true;
            }
        QThread::msleep(100);
    }
    return false;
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

} // namespace

TEST(Program, FirstRunRegistrationLoginMainWindowAndACleanExit)
{
    XDriver x;
    ASSERT_TRUE(x.IsOpen()) << "needs the test run's X display";
    QTemporaryDir dir;
    const QString app = dir.filePath(QStringLiteral("app"));
    CopyApplication(app);
    QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    const QString asan = dir.filePath(QStringLiteral("asan"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1"))
                   + QStringLiteral(":log_path=") + asan);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(app);
    program.start(QDir(app).filePath(QStringLiteral("Quillview")), QStringList());
    ASSERT_TRUE(program.waitForStarted(30000));
    const long pid = static_cast<long>(program.processId());

    XTopWindow window;
    ASSERT_TRUE(WaitForWindow(x, pid, [](const XTopWindow& w) { return w.width < 800; }, window))
        << "the registration";
    x.Focus(window.id);
    x.Type("admin");
    x.Press("Tab");
    x.Type("Secret1");
    x.Press("Tab");
    x.Type("Secret1");
    x.Press("Return");

    const unsigned long registration = window.id;
    ASSERT_TRUE(WaitForWindow(
        x, pid, [&](const XTopWindow& w) { return w.width < 800 && w.id != registration; }, window))
        << "the login";
    x.Focus(window.id);
    x.Type("admin");
    x.Press("Tab");
    x.Type("Secret1");
    x.Press("Return");

    ASSERT_TRUE(WaitForWindow(x, pid, [](const XTopWindow& w) { return w.width >= 1280; }, window))
        << "the main window";
    EXPECT_EQ("Quillview", window.title);
    QProcess::execute(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                       QStringLiteral("-f"), QStringLiteral("x11grab"), QStringLiteral("-video_size"),
                       QStringLiteral("1920x1080"), QStringLiteral("-i"),
                       QString::fromLocal8Bit(qgetenv("DISPLAY")), QStringLiteral("-frames:v"),
                       QStringLiteral("1"),
                       QStringLiteral(QV_TEST_BINARY_DIR "/tests/shell_screens/program_main_window.png")});

    const unsigned long main = window.id;
    x.Close(main);
    ASSERT_TRUE(WaitForWindow(
        x, pid, [&](const XTopWindow& w) { return w.id != main && w.width < 800; }, window, 30))
        << "the exit question";
    x.Focus(window.id);
    x.Press("Return");
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(QProcess::NormalExit, program.exitStatus());
    EXPECT_EQ(0, program.exitCode());
    const QString report = ReadAll(dir.path(), QStringLiteral("asan"));
    EXPECT_FALSE(report.contains(QStringLiteral("ERROR:"))) << report.toStdString();
}
