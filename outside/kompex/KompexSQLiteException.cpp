/*
 * Stores the place, message and result code of a failure by value, so the exception stays valid
 * after the SQLite handle is closed.
 */
#include "KompexSQLiteException.h"

namespace Kompex
{

SQLiteException::SQLiteException(const std::string& file, int line, const std::string& message,
                                 int resultCode)
    : m_strFile(file), m_iLine(line), m_strMessage(message), m_iResultCode(resultCode)
{
}

std::string SQLiteException::GetString() const
{
    return "file: " + m_strFile + "\nline: " + std::to_string(m_iLine) +
           "\nerror: " + m_strMessage + "\n";
}

} // namespace Kompex
