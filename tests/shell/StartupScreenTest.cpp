// The start-up screen driver against stand-in programs: the lines it sends and when, a program
// path with a blank, a replaced screen, a missing program, and a program that does not quit.
#include "WidgetTestSupport.h"

#include "shell/Vyre_StartupScreen.h"

#include "CAppHelper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Writes every line it reads beside itself (<program>.log) and ends on "quit".
const char RECORDER[] =
    "#!/bin/sh\n"
    "while IFS= read -r line; do\n"
    "  printf '%s\\n' \"$line\" >> \"$0.log\"\n"
    "  [ \"$line\" = quit ] && exit 0\n"
    "done\n";

// Reads and drops every line, and never ends by itself.
const char STUBBORN[] =
    "#!/bin/sh\n"
    "while IFS= read -r line; do :; done\n"
    "exec sleep 600\n";

QString Install(const QString& dir, const char* script)
{
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QStringLiteral("Glimmer"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(script);
    file.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    return path;
}

QByteArray Log(const QString& program)
{
    QFile file(program + QStringLiteral(".log"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Until the program has logged the text (a program killed before it read its line logs
// nothing); false when it has not within a minute (the bound is only against hanging).
bool WaitForLog(const QString& program, const QByteArray& text)
{
    QElapsedTimer clock;
    clock.start();
    while (Log(program) != text) {
        if (clock.elapsed() > 60000)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// The wait for the program to start, take its lines and end: only against hanging, a stand-in
// that does its part ends the wait at once however busy the machine is.
const int kWaitLimitMs = 60000;

class StartupScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        Vyre_StartupScreen::setLinePause(0);
        Vyre_StartupScreen::setWaitLimit(kWaitLimitMs);
    }
    void TearDown() override
    {
        Vyre_StartupScreen::endStartup();
        Vyre_StartupScreen::setProgramPath(QString());
        Vyre_StartupScreen::setLinePause(500);
        Vyre_StartupScreen::setWaitLimit(Vyre_StartupScreen::DEFAULT_WAIT_LIMIT_MS);
        Vyre_StartupScreen::setClock(nullptr);
        CAppHelper::SetApplicationDir(QString());
    }
    QTemporaryDir m_Dir;
};

} // namespace

TEST_F(StartupScreen, EachTextIsOneLineAndTheEndIsQuit)
{
    const QString program = Install(m_Dir.path(), RECORDER);
    Vyre_StartupScreen::setProgramPath(program);
    Vyre_StartupScreen::startStartup(QStringLiteral("Logging in..."));
    Vyre_StartupScreen::showMessage(QString::fromUtf8("正在导入配置"));
    QProcess* process = Vyre_StartupScreen::current()->process();
    ASSERT_NE(nullptr, process);
    Vyre_StartupScreen::endStartup();
    EXPECT_EQ(nullptr, Vyre_StartupScreen::current());
    EXPECT_EQ(QByteArray("Logging in...\n") + QString::fromUtf8("正在导入配置").toUtf8()
                  + QByteArray("\nquit\n"),
              Log(program));
}

// Fixed: each line slept its pause on the GUI thread, after the line, "quit" included.
TEST_F(StartupScreen, ALineStaysItsPauseWhileTheGuiThreadServesEvents)
{
    const int pause = 300;
    const QString program = Install(m_Dir.path(), RECORDER);
    Vyre_StartupScreen::setProgramPath(program);
    Vyre_StartupScreen::setLinePause(pause);
    // How long the line has been shown is the test's to say: however slowly a loaded machine
    // runs the calls, the line was shown just now unless the clock is moved.
    qint64 now = 0;
    Vyre_StartupScreen::setClock([&now] { return now; });
    QElapsedTimer shown;
    shown.start();
    Vyre_StartupScreen::startStartup(QStringLiteral("Logging in..."));
    bool served = false;
    QTimer::singleShot(0, [&served] { served = true; });
    Vyre_StartupScreen::endStartup();
    EXPECT_GE(shown.elapsed(), pause) << "the line was not on screen for its pause";
    EXPECT_TRUE(served) << "the GUI thread slept through the pause";
    EXPECT_EQ(QByteArray("Logging in...\nquit\n"), Log(program));

    // Work that outlasts the pause leaves nothing to wait for.
    Vyre_StartupScreen::startStartup(QStringLiteral("Loading"));
    now += pause + 50;
    served = false;
    QTimer::singleShot(0, [&served] { served = true; });
    Vyre_StartupScreen::endStartup();
    EXPECT_FALSE(served) << "waited although the line had been shown long enough";
}

TEST_F(StartupScreen, WithoutAScreenNothingHappens)
{
    Vyre_StartupScreen::showMessage(QStringLiteral("ignored"));
    Vyre_StartupScreen::endStartup();
    EXPECT_EQ(nullptr, Vyre_StartupScreen::current());
}

TEST_F(StartupScreen, AnApplicationDirectoryWithABlankStillStartsTheProgram)
{
    const QString dir = m_Dir.filePath(QStringLiteral("Program Files/Quill view"));
    const QString program = Install(dir, RECORDER);
    CAppHelper::SetApplicationDir(dir);
    Vyre_StartupScreen::startStartup(QStringLiteral("hello"));
    Vyre_StartupScreen::endStartup();
    EXPECT_EQ(QByteArray("hello\nquit\n"), Log(program));
}

TEST_F(StartupScreen, ANewScreenEndsTheOldOneWithoutQuit)
{
    const QString first = Install(m_Dir.filePath(QStringLiteral("first")), RECORDER);
    const QString second = Install(m_Dir.filePath(QStringLiteral("second")), RECORDER);
    Vyre_StartupScreen::setProgramPath(first);
    Vyre_StartupScreen::startStartup(QStringLiteral("one"));
    ASSERT_TRUE(WaitForLog(first, QByteArray("one\n")));
    Vyre_StartupScreen::setProgramPath(second);
    Vyre_StartupScreen::startStartup(QStringLiteral("two"));
    Vyre_StartupScreen::endStartup();
    EXPECT_EQ(QByteArray("one\n"), Log(first));
    EXPECT_EQ(QByteArray("two\nquit\n"), Log(second));
}

TEST_F(StartupScreen, AMissingProgramOnlyWarns)
{
    Vyre_StartupScreen::setProgramPath(m_Dir.filePath(QStringLiteral("none/Glimmer")));
    MessageLog messages;
    Vyre_StartupScreen::startStartup(QStringLiteral("dropped"));
    Vyre_StartupScreen::showMessage(QStringLiteral("dropped too"));
    QElapsedTimer clock;
    clock.start();
    Vyre_StartupScreen::endStartup();
    EXPECT_LT(clock.elapsed(), kWaitLimitMs) << "nothing to wait for";
    EXPECT_TRUE(messages.messages().join(QLatin1Char('\n')).contains(QStringLiteral("QProcess::ProcessError")));
}

TEST_F(StartupScreen, AProgramThatDoesNotQuitIsEndedAfterTheWaitLimit)
{
    Vyre_StartupScreen::setProgramPath(Install(m_Dir.path(), STUBBORN));
    Vyre_StartupScreen::startStartup(QStringLiteral("stuck"));
    QProcess* process = Vyre_StartupScreen::current()->process();
    const qint64 pid = process->processId();
    ASSERT_GT(pid, 0);
    // Short only for the end, which the program never takes: its start and its line are
    // waited for as long as a loaded machine needs.
    Vyre_StartupScreen::setWaitLimit(300);
    Vyre_StartupScreen::endStartup();
    EXPECT_NE(0, ::kill(static_cast<pid_t>(pid), 0)) << "the program is gone";
}
