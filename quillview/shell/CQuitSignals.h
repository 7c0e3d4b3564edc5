// The signals by which the system asks the program to end (SIGTERM at a logout, a shutdown or
// a kill; SIGINT from a terminal; SIGHUP when the terminal goes) turned into a Qt signal on the
// GUI thread, so that they end the program through its normal quit road instead of at once.
// The handler only writes the signal's number into a socket pair (async-signal-safe); a socket
// notifier reads it on the GUI thread. One object per process; its destructor gives the three
// signals their default actions back.
#pragma once

#include <QObject>

class QSocketNotifier;

class CQuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit CQuitSignals(QObject* parent = nullptr);
    ~CQuitSignals() override;
    CQuitSignals(const CQuitSignals&) = delete;
    CQuitSignals& operator=(const CQuitSignals&) = delete;

    // False when the socket pair could not be made (the signals then keep their defaults).
    bool IsInstalled() const { return m_pNotifier != nullptr; }

signals:
    // On the GUI thread, once for each signal received.
    void quitRequested(int signalNumber);

private:
    static void Handler(int signalNumber);
    void ReadPending();

    int m_Fds[2];
    QSocketNotifier* m_pNotifier;
};
