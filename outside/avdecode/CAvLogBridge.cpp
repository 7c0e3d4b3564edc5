#include "CAvLogBridge.h"

#include "CAvLogRate.h"
#include "CDebugLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

CAvLogRate g_rate;

void Forward(void* context, int level, const char* format, va_list arguments)
{
    // Higher numbers are less severe in libavutil. Testing first keeps informational messages from
    // using up the limiter's allowance.
    if (level > AV_LOG_WARNING)
        return;
    char line[512];
    int prefix = 1;
    av_log_format_line2(context, level, format, arguments, line, sizeof(line), &prefix);
    // The steady clock keeps the rate unaffected when the system time is set.
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    unsigned long heldBack = 0;
    if (!g_rate.Admit(now, heldBack))
        return;
    std::string text = "libavcodec: ";
    text += line;
    // A message cut to fit the 512-byte buffer loses its newline; adding one keeps the held-back
    // note on its own line.
    if (text.empty() || text.back() != '\n')
        text += '\n';
    if (heldBack) {
        char note[96];
        std::snprintf(note, sizeof(note), "libavcodec: %lu more messages were held back\n",
                      heldBack);
        text += note;
    }
    DEBUG_ABNORMAL(text.c_str());
}

} // namespace

void CAvLogBridge::Install()
{
    static std::once_flag installed;
    // The callback is global to libavutil, so setting it once serves the whole process.
    std::call_once(installed, [] { av_log_set_callback(&Forward); });
}
