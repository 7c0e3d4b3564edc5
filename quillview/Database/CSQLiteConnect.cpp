/*
 * Opens, checks and closes the SQLite file and counts nested transactions on it. A section starts
 * with OpenConnect, which takes the static lock shared by all connections, and ends with
 * CloseConnect, which gives it back; transactions run inside. The begin and end methods move
 * m_iTransactionDepth, and only its steps from 0 to 1 and from 1 to 0 send a statement to SQLite.
 * NoteFailure marks the running transaction, and the outermost end reads that mark to choose
 * between COMMIT and ROLLBACK.
 */
#include "CSQLiteConnect.h"

#include "CDebugLog.h"
#include "DumpComError.h"
#include "KompexSQLiteDatabase.h"
#include "KompexSQLiteException.h"
#include "KompexSQLiteStatement.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

QRecursiveMutex CSQLiteConnect::m_SQLiteConnectLock;

namespace {
const char SOURCE[] = "Database/SQLiteConnect";
}

CSQLiteConnect::CSQLiteConnect()
    : m_pDatabase(new Kompex::SQLiteDatabase), m_iTransactionDepth(0), m_bTransactionFailed(false),
      m_dwFailureCount(0)
{
}

CSQLiteConnect::~CSQLiteConnect()
{
    delete m_pDatabase;
}

int CSQLiteConnect::SetConnectionString(const QString& path, const QString& user,
                                        const QString& password)
{
    m_strPath = path;
    m_strUser = user;
    m_strPassword = password;
    return 1;
}

bool CSQLiteConnect::IsOpen() const
{
    return m_pDatabase->IsDatabaseOpen();
}

bool CSQLiteConnect::OpenConnect(signed char& flag)
{
    // Locked before the open state is read, so no other thread can open or close in between. In
    // nested sections the outer call gets flag 1 and the inner one 0; handed to CloseConnect, the
    // inner 0 only unlocks while the outer 1 also closes.
    m_SQLiteConnectLock.lock();
    if (m_pDatabase->IsDatabaseOpen()) {
        flag = 0;
        return true;
    }
    flag = 1;
    if (!TryOpenConnect()) {
        m_SQLiteConnectLock.unlock();
        return false;
    }
    return true;
}

bool CSQLiteConnect::OpenConnect()
{
    m_SQLiteConnectLock.lock();
    if (!TryOpenConnect()) {
        m_SQLiteConnectLock.unlock();
        return false;
    }
    return true;
}

void CSQLiteConnect::CloseConnect(signed char flag)
{
    if (flag)
        TryCloseConnect();
    m_SQLiteConnectLock.unlock();
}

void CSQLiteConnect::CloseConnect()
{
    TryCloseConnect();
    m_SQLiteConnectLock.unlock();
}

bool CSQLiteConnect::TryOpenConnect()
{
    // SQLite takes an empty file for an empty database and writes its first page with the
    // journal setting below: an emptied file stays as it is instead of becoming a database
    // without tables.
    const QFileInfo file(m_strPath);
    if (file.exists() && file.size() == 0) {
        const QByteArray line = ("TryOpen " + m_strPath + ": the file is empty\n").toUtf8();
        CDebugLog::AbnormalLog(line.constData(), SOURCE, __LINE__);
        return false;
    }
    try {
        m_pDatabase->Open(m_strPath.toUtf8().toStdString(), SQLITE_OPEN_READWRITE, nullptr);
    } catch (const Kompex::SQLiteException& e) {
        DumpComError(e, QStringLiteral("TryOpen ") + m_strPath, SOURCE, __LINE__);
        return false;
    }
    m_pDatabase->SetBusyTimeout(BUSY_TIMEOUT_MS);
    // A killed writer never leaves a half-written file behind; a power loss may lose the last
    // commits but never corrupts. Failures here leave SQLite's own defaults.
    Kompex::SQLiteStatement pragma(m_pDatabase);
    try {
        pragma.SqlStatement("PRAGMA journal_mode = WAL");
    } catch (const Kompex::SQLiteException&) {
    }
    try {
        pragma.SqlStatement("PRAGMA synchronous = NORMAL");
    } catch (const Kompex::SQLiteException&) {
    }
    return true;
}

bool CSQLiteConnect::CheckFile() const
{
    const QFileInfo file(m_strPath);
    if (!file.exists() || file.size() == 0) {
        const QString why = file.exists() ? QStringLiteral(": the file is empty\n")
                                          : QStringLiteral(": no such file\n");
        const QByteArray line = (QStringLiteral("Check ") + m_strPath + why).toUtf8();
        CDebugLog::AbnormalLog(line.constData(), SOURCE, __LINE__);
        return false;
    }
    // Full encoding keeps a ? in the path from starting the query part: a?b becomes a%3Fb, and
    // only the appended immutable=1 is read as a parameter.
    const QString uri = QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                        QStringLiteral("?immutable=1");
    static const char sql[] = "PRAGMA quick_check";
    Kompex::SQLiteDatabase database;
    QString verdict;
    try {
        database.Open(uri.toUtf8().toStdString(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        Kompex::SQLiteStatement check(&database);
        check.Prepare(sql);
        // One row is enough: SQLite answers a single ok for a sound file, otherwise the rows name
        // problems, and the first of them goes to the log.
        if (check.FetchRow())
            verdict = QString::fromStdString(check.GetColumnString(0));
        check.FreeQuery();
    } catch (const Kompex::SQLiteException& e) {
        DumpComError(e, QStringLiteral("Check ") + m_strPath, SOURCE, __LINE__);
        return false;
    }
    if (verdict == QLatin1String("ok"))
        return true;
    const QByteArray line = ("Check " + m_strPath + ": " + verdict + "\n").toUtf8();
    CDebugLog::AbnormalLog(line.constData(), SOURCE, __LINE__);
    return false;
}

void CSQLiteConnect::TryCloseConnect()
{
    // The transaction state is reset only once Close has succeeded; after an exception the
    // transaction may still be open.
    try {
        m_pDatabase->Close();
        // Closing ends any transaction still open (SQLite rolls it back).
        m_iTransactionDepth = 0;
        m_bTransactionFailed = false;
    } catch (const Kompex::SQLiteException& e) {
        DumpComError(e, QStringLiteral("TryClose ") + m_strPath, SOURCE, __LINE__);
    }
}

// The line comes from the caller, so the log points at the begin or end that failed.
bool CSQLiteConnect::RunControlStatement(const char* sql, int line)
{
    Kompex::SQLiteStatement statement(m_pDatabase);
    try {
        statement.SqlStatement(sql);
    } catch (const Kompex::SQLiteException& e) {
        DumpComError(e, QString::fromLatin1(sql), SOURCE, line);
        return false;
    }
    return true;
}

bool CSQLiteConnect::BeginTransaction()
{
    return BeginTransaction("BEGIN IMMEDIATE", __LINE__);
}

bool CSQLiteConnect::BeginReadTransaction()
{
    return BeginTransaction("BEGIN", __LINE__);
}

bool CSQLiteConnect::BeginTransaction(const char* sql, int line)
{
    // SQLite has no nested BEGIN, so an inner begin only counts and its sql is ignored: a write
    // transaction begun inside a read one stays deferred.
    if (m_iTransactionDepth > 0) {
        ++m_iTransactionDepth;
        return true;
    }
    if (!RunControlStatement(sql, line)) {
        NoteFailure();
        return false;
    }
    m_iTransactionDepth = 1;
    m_bTransactionFailed = false;
    return true;
}

bool CSQLiteConnect::EndTransaction()
{
    if (m_iTransactionDepth <= 0)
        return false;
    if (--m_iTransactionDepth > 0)
        return true;
    // With two begins and a failure noted, the first end goes from 2 to 1 and returns true; the
    // second reaches 0, skips COMMIT, rolls back and returns false. A failed COMMIT also falls
    // through to ROLLBACK, because SQLite can leave the transaction open then.
    if (!m_bTransactionFailed && RunControlStatement("COMMIT", __LINE__))
        return true;
    RunControlStatement("ROLLBACK", __LINE__);
    m_bTransactionFailed = false;
    return false;
}

void CSQLiteConnect::NoteFailure()
{
    // Failures outside a transaction are counted too, and the count is not reset, so new ones show
    // by comparing it before and after.
    ++m_dwFailureCount;
    if (m_iTransactionDepth > 0)
        m_bTransactionFailed = true;
}
