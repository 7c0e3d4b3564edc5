#include "CLineReader.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

CLineReader::CLineReader(int fd, QObject* parent) : QObject(parent), m_fd(fd), m_Wake{-1, -1}
{
    if (pipe2(m_Wake, O_CLOEXEC) != 0)
        m_Wake[0] = m_Wake[1] = -1;
}

CLineReader::~CLineReader()
{
    if (m_Thread.joinable()) {
        const char stop = 0;
        while (write(m_Wake[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_Thread.join();
    }
    for (int fd : m_Wake)
        if (fd >= 0)
            close(fd);
}

void CLineReader::start()
{
    if (m_Thread.joinable())
        return;
    // Without its wake pipe the thread could never be stopped; the input counts as ended.
    if (m_Wake[0] < 0) {
        emit finished();
        return;
    }
    m_Thread = std::thread([this] { Run(); });
}

QString CLineReader::lastLine() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_LastLine;
}

void CLineReader::Run()
{
    QByteArray pending;
    for (;;) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_Wake[0], POLLIN, 0}};
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // Stopped by the destructor: no end of the input, so no finished.
        if (ready < 0 || fds[1].revents != 0)
            return;
        char buffer[4096];
        const ssize_t got = read(m_fd, buffer, sizeof(buffer));
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<int>(got));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            Deliver(pending.left(end));
            pending.remove(0, end + 1);
        }
    }
    if (!pending.isEmpty())
        Deliver(pending);
    emit finished();
}

void CLineReader::Deliver(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    const QString text = QString::fromUtf8(line);
    // Kept and sent under one lock: a receiver that connects and then takes the last line
    // misses none, and once lastLine() returns a line, its signal has been sent.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_LastLine = text;
    emit lineRead(text);
}
