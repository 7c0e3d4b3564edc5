#include "CLineReader.h"

#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

CLineReader::CLineReader(int fd, QObject* parent)
    : QObject(parent), m_fd(fd), m_pNotifier(new QSocketNotifier(fd, QSocketNotifier::Read, this)),
      m_bFinished(false)
{
    connect(m_pNotifier, &QSocketNotifier::activated, this, [this] { OnReadable(); });
}

void CLineReader::OnReadable()
{
    char buffer[4096];
    const ssize_t got = read(m_fd, buffer, sizeof(buffer));
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (got <= 0) {
        Finish();
        return;
    }
    m_Pending.append(buffer, static_cast<int>(got));
    int end;
    while ((end = m_Pending.indexOf('\n')) >= 0) {
        Deliver(m_Pending.left(end));
        m_Pending.remove(0, end + 1);
    }
}

void CLineReader::Deliver(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    emit lineRead(QString::fromUtf8(line));
}

void CLineReader::Finish()
{
    if (m_bFinished)
        return;
    m_bFinished = true;
    m_pNotifier->setEnabled(false);
    if (!m_Pending.isEmpty()) {
        const QByteArray last = m_Pending;
        m_Pending.clear();
        Deliver(last);
    }
    emit finished();
}
