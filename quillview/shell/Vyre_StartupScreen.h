// The client's side of the start-up screen: the Glimmer program in the application directory,
// started without a shell and driven by text lines on its standard input (UTF-8, one line feed
// each; "quit" ends it). One instance at a time: startStartup replaces the running one,
// showMessage adds a line, endStartup asks the program to quit and waits for it. Starting and
// ending are bounded: a program that does not end within the wait limit is killed. A missing
// program only writes a warning; its lines are dropped. GUI thread only.
#pragma once

#include <QObject>
#include <QProcess>

#include <functional>

class Vyre_StartupScreen : public QObject
{
    Q_OBJECT
public:
    static const int DEFAULT_WAIT_LIMIT_MS = 30000;

    static void startStartup(const QString& text);
    static void showMessage(const QString& text);
    static void endStartup();
    static Vyre_StartupScreen* current() { return m_startupScreen; }

    // For tests: another program path, the least time a line stays before the next one or
    // "quit" (500 ms by default), the limit of each wait for the program (30 s by default) and
    // the clock (ms) that tells how long a line has been shown (the steady clock; null
    // restores it). The rest of a pause is waited in real time.
    static void setProgramPath(const QString& path);
    static void setLinePause(int ms);
    static void setWaitLimit(int ms);
    static void setClock(const std::function<qint64()>& clock);

    Vyre_StartupScreen(const QString& text, QObject* parent = nullptr);
    ~Vyre_StartupScreen() override;

    void setMessage(const QString& text);
    void stop();
    QProcess* process() const { return m_pProcess; }

private slots:
    void slot_finish(int exitCode, QProcess::ExitStatus exitStatus);
    void slot_error(QProcess::ProcessError error);

private:
    // Waits until the last line has been on screen for the line pause.
    void WaitForLinePause();

    QProcess* m_pProcess;
    qint64 m_llLineShownMs; // < 0: no line shown yet
    static Vyre_StartupScreen* m_startupScreen;
    static QString m_strProgramPath;
    static int m_nLinePauseMs;
    static int m_nWaitLimitMs;
    static std::function<qint64()> m_Clock;
};
