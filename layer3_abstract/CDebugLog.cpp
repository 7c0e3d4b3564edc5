#include "CDebugLog.h"

#include <cstdio>
#include <cstring>

namespace {

void Print(const char* text, const char* file, unsigned line)
{
    const char* base = file ? std::strrchr(file, '/') : nullptr;
    base = base ? base + 1 : (file ? file : "?");
    std::printf("[%s:%u] %s", base, line, text ? text : "");
    // Flushed so the text is out before a later abort.
    std::fflush(stdout);
}

} // namespace

void CDebugLog::AbnormalLog(const char* text, const char* file, unsigned line)
{
    Print(text, file, line);
}

void CDebugLog::NormalLog(const char* text, const char* file, unsigned line)
{
    Print(text, file, line);
}
