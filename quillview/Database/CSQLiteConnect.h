// The connection to "SystemDb.db3". Every use of the database runs inside a section opened by
// OpenConnect and ended by the matching CloseConnect; the process-wide recursive lock is held
// for the whole section, so no two threads ever use the database at once and the owner may
// nest sections freely. The file is never created here.
//
// Writers group their statements in transactions (Begin/EndTransaction, nestable inside one
// section): the outermost end commits when no statement failed inside, else rolls back, so a
// pack is written whole or not at all.
#pragma once

#include "BaseTypes.h"

#include <QRecursiveMutex>
#include <QString>

namespace Kompex {
class SQLiteDatabase;
}

class CSQLiteConnect
{
public:
    // Milliseconds a statement waits while another process holds the database.
    static const int BUSY_TIMEOUT_MS = 5000;

    CSQLiteConnect();
    virtual ~CSQLiteConnect();
    CSQLiteConnect(const CSQLiteConnect&) = delete;
    CSQLiteConnect& operator=(const CSQLiteConnect&) = delete;

    // Stores the database path; user and password are kept and never used. Returns 1.
    virtual int SetConnectionString(const QString& path, const QString& user,
                                    const QString& password);
    virtual int CompactDatabase() { return 0; }
    long GetDBFileLen() const { return -1; }
    const QString& GetPath() const { return m_strPath; }

    // Takes the lock. Already open: flag 0, nothing opened. Else flag 1 and the file is
    // opened; on failure the lock is released and false returned. True leaves the lock held.
    bool OpenConnect(signed char& flag);
    // Takes the lock and (re)opens the file whether or not it is open.
    bool OpenConnect();
    // Closes when flag is non-zero; releases the lock once in every case.
    void CloseConnect(signed char flag);
    void CloseConnect();

    // Opens read-write without create, then sets the journal (WAL, synchronous NORMAL) and the
    // busy timeout. An empty file is refused, untouched. Reports a failure with "TryOpen " and
    // the path. Takes no lock.
    bool TryOpenConnect();
    void TryCloseConnect();
    bool IsOpen() const;
    // Whether the file is a whole database: SQLite's quick check of every page, on a read-only
    // open that takes the file as unchanging, so nothing is written into or beside it whatever
    // it holds. False (logged) for a missing, empty or damaged file. Takes no lock: for the
    // start, before any writer runs.
    bool CheckFile() const;

    Kompex::SQLiteDatabase* GetDatabase() { return m_pDatabase; }

    // Inside an open section. The outermost begin starts an immediate transaction; false (and
    // nothing started) when that fails.
    bool BeginTransaction();
    // The same for readers: the outermost begin starts a deferred transaction, which takes no
    // write lock and reads one state of the file until its end.
    bool BeginReadTransaction();
    // The outermost end commits when no failure was noted since the outermost begin, else
    // rolls back, and returns whether it committed. Inner ends return true.
    bool EndTransaction();
    bool InTransaction() const { return m_iTransactionDepth > 0; }

    // Every failed statement (and every refused input of a writer) is noted here; a noted
    // failure inside a transaction makes it roll back.
    void NoteFailure();
    tuint32 GetFailureCount() const { return m_dwFailureCount; }

    static QRecursiveMutex m_SQLiteConnectLock;

private:
    bool RunControlStatement(const char* sql, int line);
    bool BeginTransaction(const char* sql, int line);

    Kompex::SQLiteDatabase* m_pDatabase;
    QString m_strUser;
    QString m_strPassword;
    QString m_strPath;
    int m_iTransactionDepth;
    bool m_bTransactionFailed;
    tuint32 m_dwFailureCount;
};
