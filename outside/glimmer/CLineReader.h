// Reads text lines from a file descriptor (the program's standard input) on the GUI thread's
// event loop: lineRead for every complete line, decoded as UTF-8 without its line feed (and a
// carriage return before it); finished once at the end of the input or on a read error. A
// line may arrive in any number of pieces; a last line without a line feed is delivered at
// the end.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

class CLineReader : public QObject
{
    Q_OBJECT
public:
    // The reader does not own fd.
    explicit CLineReader(int fd, QObject* parent = nullptr);

signals:
    void lineRead(const QString& line);
    void finished();

private:
    void OnReadable();
    void Deliver(QByteArray line);
    void Finish();

    int m_fd;
    QSocketNotifier* m_pNotifier;
    QByteArray m_Pending;
    bool m_bFinished;
};
