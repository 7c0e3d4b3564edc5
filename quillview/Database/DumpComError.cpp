/*
 * DumpComError has FormatComError build the report once and sends that same text to qDebug and, as
 * UTF-8, to CDebugLog, so both channels carry the same wording.
 */
#include "DumpComError.h"

#include "CDebugLog.h"
#include "KompexSQLiteException.h"

#include <QDebug>

QString FormatComError(const Kompex::SQLiteException& e, const QString& text, const QString& file,
                       int line)
{
    // One multi-argument arg(): a marker inside a value is never filled again.
    return QStringLiteral(
               "SQLite Error\n\tError = %1\n\tDBString = %2\n\tFileName = %3\n\tLine = %4")
        .arg(QString::fromUtf8(e.GetString().c_str()), text, file, QString::number(line));
}

void DumpComError(const Kompex::SQLiteException& e, const QString& text, const QString& file,
                  int line)
{
    const QString message = FormatComError(e, text, file, line);
    qDebug() << message;
    // The newline is added to the log's copy alone, since qDebug ends its own line.
    const QByteArray utf8 = message.toUtf8() + '\n';
    // __LINE__ is the place of this call; the line of the failed statement is the one inside the
    // message.
    CDebugLog::AbnormalLog(utf8.constData(), "Database/SQLiteConnect", __LINE__);
}
