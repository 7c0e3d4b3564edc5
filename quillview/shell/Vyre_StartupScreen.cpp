/*
 * Runs a helper program as a child process and feeds it lines of text through a pipe. The static
 * calls work on one shared instance, whose constructor starts the program and sends the first
 * line. Each line passes through setMessage, which first lets the previous one stay up for its
 * minimum time; stop sends its "quit" the same way.
 */
#include "Vyre_StartupScreen.h"

#include "CAppHelper.h"

#include <QDebug>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace
{

qint64 SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

Vyre_StartupScreen* Vyre_StartupScreen::m_startupScreen = nullptr;
QString Vyre_StartupScreen::m_strProgramPath;
int Vyre_StartupScreen::m_nLinePauseMs = 500;
int Vyre_StartupScreen::m_nWaitLimitMs = DEFAULT_WAIT_LIMIT_MS;
std::function<qint64()> Vyre_StartupScreen::m_Clock = SteadyMs;

void Vyre_StartupScreen::setProgramPath(const QString& path) { m_strProgramPath = path; }
void Vyre_StartupScreen::setLinePause(int ms) { m_nLinePauseMs = ms; }
void Vyre_StartupScreen::setWaitLimit(int ms) { m_nWaitLimitMs = ms; }
void Vyre_StartupScreen::setClock(const std::function<qint64()>& clock)
{
    m_Clock = clock ? clock : std::function<qint64()>(SteadyMs);
}

void Vyre_StartupScreen::startStartup(const QString& text)
{
    // The running program goes without "quit": deleting its process object ends it.
    delete m_startupScreen;
    // The pointer is set only once the constructor has returned, so current() is null while the
    // program starts.
    m_startupScreen = new Vyre_StartupScreen(text);
}

void Vyre_StartupScreen::showMessage(const QString& text)
{
    if (m_startupScreen)
        m_startupScreen->setMessage(text);
}

void Vyre_StartupScreen::endStartup()
{
    if (!m_startupScreen)
        return;
    m_startupScreen->stop();
    delete m_startupScreen;
    m_startupScreen = nullptr;
}

Vyre_StartupScreen::Vyre_StartupScreen(const QString& text, QObject* parent)
    : QObject(parent), m_pProcess(new QProcess(this)), m_llLineShownMs(-1)
{
    connect(m_pProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &Vyre_StartupScreen::slot_finish);
    connect(m_pProcess, &QProcess::errorOccurred, this, &Vyre_StartupScreen::slot_error);
    // The path is the program itself, never a command line: blanks need no quoting.
    const QString program = m_strProgramPath.isEmpty()
                                ? CAppHelper::GetApplicationDir() + QStringLiteral("/Glimmer")
                                : m_strProgramPath;
    m_pProcess->start(program, QStringList(), QIODevice::ReadWrite);
    // After a failed start the state is not Running, so setMessage drops the text instead of
    // writing it.
    m_pProcess->waitForStarted(m_nWaitLimitMs);
    setMessage(text);
}

Vyre_StartupScreen::~Vyre_StartupScreen()
{
    // An instance made directly, not through startStartup, leaves the shared pointer alone.
    if (m_startupScreen == this)
        m_startupScreen = nullptr;
    // Null after stop(), which makes this a no-op; otherwise QProcess's destructor kills a program
    // still running.
    delete m_pProcess;
}

void Vyre_StartupScreen::setMessage(const QString& text)
{
    if (!m_pProcess || m_pProcess->state() != QProcess::Running)
        return;
    WaitForLinePause();
    m_pProcess->write(text.toUtf8() + '\n');
    // Taken after the pause, so the next line's wait counts from this write and includes the time
    // spent flushing it.
    m_llLineShownMs = m_Clock();
    m_pProcess->waitForBytesWritten(m_nWaitLimitMs);
}

void Vyre_StartupScreen::WaitForLinePause()
{
    if (m_llLineShownMs < 0)
        return;
    // With a pause of 500 and a line shown 180 ms ago, 320 ms are left; after 700 ms the result is
    // -200 and nothing is waited.
    const qint64 left = m_nLinePauseMs - (m_Clock() - m_llLineShownMs);
    if (left <= 0)
        return;
    // The start-up work since the last line counts towards its time on screen; what is left
    // is waited with the GUI thread serving its events.
    QEventLoop pause;
    QTimer::singleShot(static_cast<int>(left), &pause, &QEventLoop::quit);
    pause.exec(QEventLoop::ExcludeUserInputEvents);
}

void Vyre_StartupScreen::stop()
{
    if (!m_pProcess)
        return;
    setMessage(QStringLiteral("quit"));
    // waitForFinished also returns false for a process that is not running, so the state is tested
    // first; otherwise a program that never started would be reported as killed.
    if (m_pProcess->state() != QProcess::NotRunning
        && !m_pProcess->waitForFinished(m_nWaitLimitMs)) {
        qWarning() << "start-up screen did not end; killed";
        m_pProcess->kill();
        m_pProcess->waitForFinished(m_nWaitLimitMs);
    }
    // Later calls of setMessage and stop see the null pointer and return at once.
    delete m_pProcess;
    m_pProcess = nullptr;
}

void Vyre_StartupScreen::slot_finish(int, QProcess::ExitStatus exitStatus)
{
    if (exitStatus != QProcess::NormalExit)
        qWarning() << "QProcess::ExitStatus = " << exitStatus;
}

void Vyre_StartupScreen::slot_error(QProcess::ProcessError error)
{
    qWarning() << "QProcess::ProcessError = " << error;
}
