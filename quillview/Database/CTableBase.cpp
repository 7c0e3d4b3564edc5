/*
 * Runs SQL for the table classes and turns library exceptions into return values. Each runner
 * opens a section on the connection, prepares and steps a statement, frees it, and closes the
 * section with the flag that OpenConnect filled in. Failures go through ReportFailure, except in
 * CountRows, which stays silent. The statement object is shared by all calls on a table, so a new
 * query must not start on it while rows are still being read.
 */
#include "CTableBase.h"

#include "DumpComError.h"

#include <string>

namespace {
const char SOURCE[] = "Database/TableBase";
} // namespace

// Keeps a reference, so the connection must outlive the table.
CTableBase::CTableBase(CSQLiteConnect& connect)
    : m_Connect(connect), m_pStatement(new Kompex::SQLiteStatement(connect.GetDatabase()))
{
}

CTableBase::~CTableBase()
{
    m_pStatement->FreeQuery();
    delete m_pStatement;
}

void CTableBase::ReportFailure(const Kompex::SQLiteException& e, const QString& sql, int line)
{
    // Besides the log entry, the connection is told, so code working at connection level can learn
    // of a failure whose return value was dropped.
    DumpComError(e, sql, SOURCE, line);
    m_Connect.NoteFailure();
}

void CTableBase::PrepareBound(const CSqlText& sql)
{
    PrepareBound(*m_pStatement, sql);
}

void CTableBase::PrepareBound(Kompex::SQLiteStatement& statement, const CSqlText& sql)
{
    statement.Prepare(sql.GetText().toUtf8().toStdString());
    const std::vector<QVariant>& values = sql.GetValues();
    // SQLite treats an unbound marker as NULL, which would let a statement with too few values run
    // and give wrong results. Throwing here sends the mismatch down the same path as any SQL
    // error.
    if (statement.GetParameterCount() != static_cast<int>(values.size()))
        KOMPEX_EXCEPT("the statement's markers and its values differ in number", 0);
    for (size_t i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1, so values[0] goes to marker 1.
        const int index = static_cast<int>(i) + 1;
        // Whatever is not a string is bound as an integer; an invalid QVariant would become 0.
        if (values[i].type() == QVariant::String)
            statement.BindString(index, values[i].toString().toUtf8().toStdString());
        else
            statement.BindInt64(index, values[i].toLongLong());
    }
}

signed char CTableBase::ExecuteSQL(const CSqlText& sql)
{
    signed char flag = 0;
    if (!m_Connect.OpenConnect(flag))
        return 0;
    signed char result = 1;
    try {
        PrepareBound(sql);
        m_pStatement->ExecuteAndFree();
    } catch (const Kompex::SQLiteException& e) {
        ReportFailure(e, sql.GetText(), __LINE__);
        result = 0;
    }
    // Needed when preparing or running threw before ExecuteAndFree could release the statement.
    m_pStatement->FreeQuery();
    m_Connect.CloseConnect(flag);
    return result;
}

long CTableBase::ExecuteSQL(const std::list<QString>& sqls)
{
    signed char flag = 0;
    if (!m_Connect.OpenConnect(flag))
        return 0;
    long ran = 0;
    for (const QString& sql : sqls) {
        try {
            // These texts carry no bound values, so they skip PrepareBound. If the second of three
            // fails, the other two still run and the result is 2.
            m_pStatement->SqlStatement(sql.toUtf8().toStdString());
            ++ran;
        } catch (const Kompex::SQLiteException& e) {
            ReportFailure(e, sql, __LINE__);
        }
    }
    m_Connect.CloseConnect(flag);
    return ran;
}

tint64 CTableBase::QueryOneValue(const CSqlText& sql)
{
    signed char flag = 0;
    if (!m_Connect.OpenConnect(flag))
        return -1;
    // Stays -1 when the query yields no row, so callers cannot tell that from a failure or a
    // stored -1.
    tint64 value = -1;
    try {
        PrepareBound(sql);
        if (m_pStatement->FetchRow())
            value = m_pStatement->GetColumnInt64(0);
    } catch (const Kompex::SQLiteException& e) {
        ReportFailure(e, sql.GetText(), __LINE__);
        value = -1;
    }
    m_pStatement->FreeQuery();
    m_Connect.CloseConnect(flag);
    return value;
}

tint64 CTableBase::CountRows(const CSqlText& select)
{
    signed char flag = 0;
    if (!m_Connect.OpenConnect(flag))
        return -1;
    tint64 count = -1;
    {
        // Its own statement: the table's may be reading the select's rows right now.
        Kompex::SQLiteStatement counter(m_Connect.GetDatabase());
        // The inner block destroys counter before CloseConnect, so no statement outlives the
        // section.
        try {
            // The select becomes a subquery, so it must not end in a semicolon. Joining CSqlText
            // objects brings its values along in marker order.
            PrepareBound(counter, CSqlText("SELECT COUNT(*) FROM (") + select + CSqlText(")"));
            if (counter.FetchRow())
                count = counter.GetColumnInt64(0);
        } catch (const Kompex::SQLiteException&) {
            count = -1;
        }
        counter.FreeQuery();
    }
    m_Connect.CloseConnect(flag);
    return count;
}

long CTableBase::GetTableRecordCount(const QString& table)
{
    // A table name cannot be a bound value, so it goes into the text as a quoted identifier.
    const QString sql =
        QStringLiteral("SELECT COUNT(*) FROM %1").arg(CSqlText::QuoteIdentifier(table));
    signed char flag = 0;
    if (!m_Connect.OpenConnect(flag))
        return 0;
    // Unlike CountRows, a failure gives 0 here, the same as an empty table.
    long count = 0;
    try {
        count = static_cast<long>(m_pStatement->SqlAggregateFuncResult(sql.toUtf8().toStdString()));
    } catch (const Kompex::SQLiteException& e) {
        ReportFailure(e, sql, __LINE__);
        count = 0;
    }
    m_pStatement->FreeQuery();
    m_Connect.CloseConnect(flag);
    return count;
}

