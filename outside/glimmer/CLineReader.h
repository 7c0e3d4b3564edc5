// Reads text lines from a file descriptor (the program's standard input) on a thread of its own,
// from start() on, so that a line is read while the GUI thread is still busy starting.
// lineRead for every complete line, decoded as UTF-8 without its line feed (and a carriage
// return before it); finished once at the end of the input or on a read error. A line may
// arrive in any number of pieces; a last line without a line feed is delivered at the end.
// Both signals are emitted on the reading thread: a receiver there acts at once, a receiver on
// the GUI thread is called through its event loop (queued).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <mutex>
#include <thread>

class CLineReader : public QObject
{
    Q_OBJECT
public:
    // The reader does not own fd.
    explicit CLineReader(int fd, QObject* parent = nullptr);
    // Stops the reading thread and waits for it.
    ~CLineReader() override;

    void start();
    // The last line delivered so far; empty before the first. A receiver connected late takes
    // it from here: every line after it still reaches the receiver as a signal. A line being
    // delivered while the receiver connects may reach it both ways.
    QString lastLine() const;

signals:
    void lineRead(const QString& line);
    void finished();

private:
    void Run();
    void Deliver(QByteArray line);

    int m_fd;
    // Its read end wakes the reading thread to stop; written by the destructor.
    int m_Wake[2];
    std::thread m_Thread;
    // Recursive: a receiver on the reading thread may ask for the last line.
    mutable std::recursive_mutex m_Lock;
    QString m_LastLine;
};
