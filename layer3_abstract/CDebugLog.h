// Diagnostic print to standard output. The text is printed as it stands (never used as a
// format), prefixed with the caller's file and line.
#pragma once

class CDebugLog
{
public:
    static void AbnormalLog(const char* text, const char* file, unsigned line);
    static void NormalLog(const char* text, const char* file, unsigned line);
};

#define DEBUG_ABNORMAL(text) CDebugLog::AbnormalLog((text), __FILE__, __LINE__)
#define DEBUG_NORMAL(text) CDebugLog::NormalLog((text), __FILE__, __LINE__)
