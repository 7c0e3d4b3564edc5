// The one exception of the wrapper: where it was raised and SQLite's own message.
#pragma once

#include <exception>
#include <string>

namespace Kompex
{

class SQLiteException : public std::exception
{
public:
    SQLiteException(const std::string& file, int line, const std::string& message,
                    int resultCode = 0);

    // "file: <source>\nline: <n>\nerror: <SQLite's message>\n".
    std::string GetString() const;
    const std::string& GetErrorDescription() const { return m_strMessage; }
    // SQLite's primary or extended result code; 0 when the wrapper itself refused the call.
    int GetSqliteResultCode() const { return m_iResultCode; }

    const char* what() const noexcept override { return m_strMessage.c_str(); }

private:
    std::string m_strFile;
    int m_iLine;
    std::string m_strMessage;
    int m_iResultCode;
};

} // namespace Kompex

#define KOMPEX_EXCEPT(message, code)                                                               \
    throw Kompex::SQLiteException(__FILE__, __LINE__, (message), (code))
