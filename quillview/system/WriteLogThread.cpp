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

// Whole or not at all: a short write is a failed one.
bool WriteAll(QFile& file, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size();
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
    bool ok = WriteAll(file, m_strHeader);
    QString buffer;
    int index = 0;
    for (const auto& record : m_rows) {
        if (!ok)
            break;
        // Cut short: what was written is not the export.
        if (isInterruptionRequested()) {
            ok = false;
            break;
        }
        buffer += line(LocalLogViewTopWnd::rowFields(record, m_groups, ++index));
        buffer += '\n';
        if (buffer.size() >= kBlockChars) {
            ok = WriteAll(file, buffer);
            buffer.clear();
        }
    }
    if (ok && !buffer.isEmpty())
        ok = WriteAll(file, buffer);
    ok = file.flush() && ok;
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    // No part of an export is left to be taken for the whole of it.
    if (!ok)
        ::unlink(path.constData());
    return ok;
}
