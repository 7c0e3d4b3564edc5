/*
 * Hands out node ids from a counter kept in a text file. Next and KeepAbove each pass a small
 * function to Update, which opens, locks, reads, asks the function for the new value, then writes
 * and syncs. The file lock is held from before the read until the descriptor closes, so
 * cooperating draws cannot read the same value. m_mutex guards just the directory string.
 */
#include "CNodeIDCounter.h"

#include "CDebugLog.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const CNodeIDCounter::FILE_NAME = "NodeIDValue.dat";

namespace {

// Closes the descriptor (which also drops its flock) on every path.
class CFileGuard
{
public:
    explicit CFileGuard(int fd) : m_fd(fd) {}
    ~CFileGuard()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    CFileGuard(const CFileGuard&) = delete;
    CFileGuard& operator=(const CFileGuard&) = delete;

private:
    int m_fd;
};

// Takes the reason from errno, so a caller whose failure did not come from a system call sets
// errno first.
void LogFailure(const std::string& what, const std::string& path)
{
    const std::string text = what + " " + path + ": " + std::strerror(errno) + "\n";
    CDebugLog::AbnormalLog(text.c_str(), __FILE__, __LINE__);
}

// The counter text: optional blanks, decimal digits, optional blanks. An empty file is 0.
bool ParseCounter(const char* text, size_t len, tuint64& value)
{
    size_t i = 0;
    while (i < len && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t'))
        ++i;
    value = 0;
    size_t digits = 0;
    while (i < len && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + static_cast<tuint64>(text[i] - '0');
        // Checked after each digit, so value reaches at most 42949672959 before it is refused and
        // cannot wrap.
        if (value > UINT32_MAX)
            return false;
        ++i;
        ++digits;
    }
    while (i < len && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t'))
        ++i;
    // Leftover text, as in "12x", is refused, and so is a file of blanks alone.
    return i == len && (digits > 0 || len == 0);
}

} // namespace

CNodeIDCounter::CNodeIDCounter() : m_strDirectory(ExecutableDirectory()) {}

CNodeIDCounter& CNodeIDCounter::Instance()
{
    static CNodeIDCounter counter;
    return counter;
}

void CNodeIDCounter::SetDirectory(const std::string& dir)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_strDirectory = dir;
}

std::string CNodeIDCounter::GetFilePath() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    std::string path = m_strDirectory;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + FILE_NAME;
}

std::string CNodeIDCounter::ExecutableDirectory()
{
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return ".";
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool CNodeIDCounter::Update(const std::function<bool(tuint64 last, tuint64& store)>& change)
{
    const std::string path = GetFilePath();
    // Opened without truncation, because the old value must survive until it is read under the
    // lock.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        LogFailure("cannot open node id counter", path);
        return false;
    }
    CFileGuard guard(fd);
    // A counter file made earlier with a wider mode is narrowed before it is written again.
    struct stat st;
    if (fstat(fd, &st) != 0 || ((st.st_mode & 077) != 0 && fchmod(fd, 0600) != 0)) {
        LogFailure("cannot make node id counter owner-only", path);
        return false;
    }
    int rc;
    do {
        rc = flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        LogFailure("cannot lock node id counter", path);
        return false;
    }

    char text[64];
    const ssize_t got = pread(fd, text, sizeof(text), 0);
    if (got < 0) {
        LogFailure("cannot read node id counter", path);
        return false;
    }
    tuint64 last = 0;
    // A read that fills the buffer is refused, since the file may go on beyond it.
    if (static_cast<size_t>(got) >= sizeof(text) ||
        !ParseCounter(text, static_cast<size_t>(got), last)) {
        // Starting again from 1 would hand out ids that are already in use.
        errno = EINVAL;
        LogFailure("damaged node id counter", path);
        return false;
    }
    tuint64 store = last;
    if (!change(last, store))
        return false;
    // An unchanged value needs no write, except in an empty file: KeepAbove(0) on a new one still
    // stores "0".
    if (store == last && got > 0)
        return true;

    char out[16];
    const int len = std::snprintf(out, sizeof(out), "%u\n", static_cast<tuint32>(store));
    // Writing before cutting to length avoids a moment with an empty file, which would read as 0.
    if (pwrite(fd, out, static_cast<size_t>(len), 0) != len || ftruncate(fd, len) != 0 ||
        fdatasync(fd) != 0) {
        LogFailure("cannot write node id counter", path);
        return false;
    }
    return true;
}

tuint32 CNodeIDCounter::Next()
{
    tuint32 next = 0;
    const bool drawn = Update([&next, this](tuint64 last, tuint64& store) {
        if (last >= CNodeIDCounter::MAX_ID) {
            errno = EOVERFLOW;
            // GetFilePath locks m_mutex, so Update must not hold it while it calls change.
            LogFailure("node ids used up in", GetFilePath());
            return false;
        }
        store = last + 1;
        next = static_cast<tuint32>(store);
        return true;
    });
    // next is already set if the write fails afterwards, so drawn decides. A file holding 41
    // becomes 42 and 42 is returned.
    return drawn ? next : 0;
}

bool CNodeIDCounter::KeepAbove(tuint32 used)
{
    return Update([used](tuint64 last, tuint64& store) {
        // The counter never goes down: with 41 stored, 40 changes nothing, while 50 makes the next
        // id 51.
        store = last < used ? used : last;
        return true;
    });
}
