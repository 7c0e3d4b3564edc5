#include "CHeapTrim.h"

#include <QThreadPool>

#include <atomic>
#include <malloc.h>

namespace {

std::atomic<bool> s_queued{false};
std::atomic<int> s_busy{0};

} // namespace

void CHeapTrim::Request()
{
    // A trim queued and not yet begun covers this request too.
    if (s_queued.exchange(true))
        return;
    // Gone at the program's end, when the last players may close.
    QThreadPool* pool = QThreadPool::globalInstance();
    if (!pool) {
        s_queued = false;
        return;
    }
    ++s_busy;
    pool->start([] {
        s_queued = false;
        malloc_trim(0);
        --s_busy;
    });
}

bool CHeapTrim::Busy()
{
    return s_busy.load() != 0;
}
