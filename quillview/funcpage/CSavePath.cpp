#include "CSavePath.h"

#include <atomic>

namespace {

std::atomic<const CSavePath*> s_pCurrent(nullptr);

// Never freed: a page may save until the process ends.
const CSavePath& ProcessPath()
{
    static const CSavePath* path =
        new CSavePath(*new CStoreTarget, *new CSettingsTarget, nullptr, nullptr);
    return *path;
}

} // namespace

const CSavePath& CSavePath::Current()
{
    const CSavePath* path = s_pCurrent.load();
    return path ? *path : ProcessPath();
}

void CSavePath::SetCurrent(const CSavePath* path) { s_pCurrent = path; }
