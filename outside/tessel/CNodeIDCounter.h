// The node id counter kept in "NodeIDValue.dat": the decimal text of the last id handed out.
// Each draw opens the file, takes an exclusive flock on it, reads, writes the next value and
// syncs it, so threads and processes sharing the directory never get the same id. The file is
// readable by its owner only (an older file with a wider mode is narrowed at the next draw).
#pragma once

#include "BaseTypes.h"

#include <functional>
#include <mutex>
#include <string>

class CNodeIDCounter
{
public:
    static const char* const FILE_NAME;
    // Ids stay below 2^31: some records and callers carry them as signed 32-bit values.
    static const tuint32 MAX_ID = 0x7FFFFFFF;

    static CNodeIDCounter& Instance();

    void SetDirectory(const std::string& dir);
    std::string GetFilePath() const;

    // The next id, or 0 on failure (see TESSEL_GetNodeIDValue).
    tuint32 Next();
    // Raises the counter to `used` when it is below (see TESSEL_KeepNodeIDsAbove).
    bool KeepAbove(tuint32 used);

    // Directory of the running executable, "." when it cannot be found.
    static std::string ExecutableDirectory();

private:
    CNodeIDCounter();
    // Opens and locks the file, reads the last id, asks `change` for the value to store
    // (false: store nothing) and writes it. False on any failure, with a log line.
    bool Update(const std::function<bool(tuint64 last, tuint64& store)>& change);

    mutable std::mutex m_mutex;
    std::string m_strDirectory;
};
