#include "WriteLogThread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace {

const int kBlockChars = 102400;

QString OneLine(QString field)
{
    field.replace('\t', ' ').replace('\r', ' ').replace('\n', ' ');
    return field;
}

} // namespace

WriteLogThread::WriteLogThread(const QString& path, const QString& header,
                               std::list<LocalLogViewTopWnd::LogRecord> rows,
                               LocalLogViewTopWnd::GroupMap groups)
    : m_strPath(path)
    , m_strHeader(header)
    , m_rows(std::move(rows))
    , m_groups(std::move(groups))
{
}

QString WriteLogThread::line(const QStringList& fields)
{
    QStringList clean;
    for (const QString& field : fields)
        clean << OneLine(field);
    return clean.join('\t');
}

void WriteLogThread::run()
{
    emit sig_finish(writeFile());
}

bool WriteLogThread::writeFile()
{
    const QByteArray path = QFile::encodeName(m_strPath);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // An existing file the user chose to replace keeps no wider rights than a new one.
    ::fchmod(fd, 0600);
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    bool ok = file.write(m_strHeader.toUtf8()) >= 0;
    QString buffer;
    int index = 0;
    for (const auto& record : m_rows) {
        if (!ok || isInterruptionRequested())
            break;
        buffer += line(LocalLogViewTopWnd::rowFields(record, m_groups, ++index));
        buffer += '\n';
        if (buffer.size() >= kBlockChars) {
            ok = file.write(buffer.toUtf8()) >= 0;
            buffer.clear();
        }
    }
    if (ok && !buffer.isEmpty())
        ok = file.write(buffer.toUtf8()) >= 0;
    ok = file.flush() && ok;
    file.close();
    return ok;
}
