// Writes an exported log: the header line, then one tab-separated line per row, built from
// its own copy of the rows so the page stays usable meanwhile. The file is created readable
// by its owner only. Tabs and line breaks inside a field become spaces, so every row stays one
// line of seven fields. An export that could not be written whole (a failed or short write,
// or one cut short by requestInterruption) is reported as not written and its file removed.
#pragma once

#include "LocalLogViewTopWnd.h"

#include <QThread>

class WriteLogThread : public QThread
{
    Q_OBJECT
public:
    WriteLogThread(const QString& path, const QString& header,
                   std::list<LocalLogViewTopWnd::LogRecord> rows,
                   LocalLogViewTopWnd::GroupMap groups);

    // One exported line without its newline.
    static QString line(const QStringList& fields);

signals:
    // written: false when the file could not be opened or written.
    void sig_finish(bool written);

protected:
    void run() override;

private:
    bool writeFile();

    const QString m_strPath;
    const QString m_strHeader;
    const std::list<LocalLogViewTopWnd::LogRecord> m_rows;
    const LocalLogViewTopWnd::GroupMap m_groups;
};
