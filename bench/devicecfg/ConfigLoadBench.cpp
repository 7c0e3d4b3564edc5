// devicecfg_bench: a 64-channel device's configuration replies, from small (one device section)
// to its whole document, taken from the result event to the loaded document model as a page
// gets it: the configuration controller keeps the reply and announces it, the page copies it
// inside its notice, and the page's GUI-thread slot loads it into XML_DEVICE_INFO::CXmlParse.
// Beside it, measured in the same run on the same text: a bare QDomDocument::setContent, the
// least any DOM load must do. Time is the median of several rounds; peak memory is the most
// heap the step held above what was in use before it (every allocation of the process is
// counted, Qt's included).
// Usage: devicecfg_bench [rounds]
#include "CBufferData.h"
#include "CSimConfigDocument.h"
#include "devicecfg/CAppConfigCtrl.h"
#include "devicecfg/CDeviceReply.h"
#include "devicexml/CXmlParse.h"

#include "BenchStats.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDomDocument>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// --- Heap accounting: the process's allocations pass through here ---------------------------

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void Grew(void* pointer)
{
    if (!pointer)
        return;
    const long long now = g_live += static_cast<long long>(malloc_usable_size(pointer));
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

void Shrank(void* pointer)
{
    if (pointer)
        g_live -= static_cast<long long>(malloc_usable_size(pointer));
}

} // namespace

extern "C" {
void* malloc(size_t size)
{
    void* p = __libc_malloc(size);
    Grew(p);
    return p;
}
void* calloc(size_t count, size_t size)
{
    void* p = __libc_calloc(count, size);
    Grew(p);
    return p;
}
void* realloc(void* pointer, size_t size)
{
    Shrank(pointer);
    void* p = __libc_realloc(pointer, size);
    // A failed reallocation keeps the old block.
    Grew(p ? p : (size ? pointer : nullptr));
    return p;
}
void free(void* pointer)
{
    Shrank(pointer);
    __libc_free(pointer);
}
void* memalign(size_t alignment, size_t size)
{
    void* p = __libc_memalign(alignment, size);
    Grew(p);
    return p;
}
int posix_memalign(void** out, size_t alignment, size_t size)
{
    *out = __libc_memalign(alignment, size);
    Grew(*out);
    return *out ? 0 : 12; // ENOMEM
}
void* aligned_alloc(size_t alignment, size_t size)
{
    void* p = __libc_memalign(alignment, size);
    Grew(p);
    return p;
}
}

namespace {

using bench::Median;
using bench::Ms;

// The most heap the work held above what was in use before it, in bytes.
long long PeakOf(const std::function<void()>& work)
{
    const long long before = g_live.load();
    g_peak = before;
    work();
    return g_peak.load() - before;
}

// The page's part of the road: registered, it copies the reply inside its notice.
class Page : public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    ~Page() override { DetachFromAll(); }
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        CAppConfigCtrl::GetInstance()->GetResultInfo(static_cast<unsigned int>(event.ullParam1), reply);
    }
    CMarkupSTL reply;
};

struct Reply {
    const char* name;
    std::string text;
};

// Replies of a 64-channel recorder, each as the simulated device answers its query.
std::vector<Reply> Replies()
{
    devsim::CSimConfigDocument::Shape shape;
    shape.channels = 64;
    shape.sensors = 16;
    shape.alarmOutputs = 4;
    shape.streams = 3;
    shape.password = "123456";
    devsim::CSimConfigDocument document(shape);
    const struct {
        const char* name;
        const char* query;
    } queries[] = {
        {"time settings", "<request url=\"queryTimeCfg\"/>"},
        {"image colour, 64 channels", "<request url=\"queryChlVideoParam\"/>"},
        {"streams, 64 channels", "<request url=\"queryNodeEncodeInfo\"/>"},
        {"alarm inputs", "<device_config_info><sensors/><email_info/></device_config_info>"},
        {"video loss, 64 channels", "<request url=\"queryVideoLossTrigger\"/>"},
        {"motion, 64 channels", "<request url=\"queryMotion\"/>"},
    };
    std::vector<Reply> replies;
    for (const auto& query : queries) {
        std::string text;
        const std::string body(query.query);
        document.Answer(std::vector<unsigned char>(body.begin(), body.end()), text);
        replies.push_back({query.name, text});
    }
    // The whole document, cut to the model's 2 MB bound at the last channel that fits.
    std::string whole = document.Text();
    const size_t bound = static_cast<size_t>(XML_DEVICE_INFO::CXmlParse::MAX_REPLY_BYTES) - 64;
    if (whole.size() > bound) {
        const size_t cut = whole.rfind("<channel index=", bound);
        whole = whole.substr(0, cut) + "</channels>\n</device_config_info>\n";
    }
    replies.push_back({"whole document (to 2 MB)", whole});
    std::sort(replies.begin(), replies.end(),
              [](const Reply& a, const Reply& b) { return a.text.size() < b.text.size(); });
    return replies;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    CAppConfigCtrl* ctrl = CAppConfigCtrl::GetInstance();
    CAppConfigCtrl::Sdk sdk = CAppConfigCtrl::DeviceSdk();
    unsigned int nextTask = 1;
    sdk.RequestConfig = [&](unsigned int, const char*, int, void*, CWaitObserver*) { return nextTask++; };
    sdk.Run = [](unsigned int) {};
    sdk.LastError = [] { return 0u; };
    ctrl->SetSdk(sdk);
    Page page;
    ctrl->CSyncObservable<MV_INTERACTION_DEF::event_notify_param>::AddObserver(&page);

    std::printf("reply                          size     road ms  road peak   QDom ms  QDom peak\n");
    for (const Reply& reply : Replies()) {
        CBufferData bytes(reply.text.data(), static_cast<int>(reply.text.size()), 1);
        std::vector<double> roadMs, domMs;
        long long roadPeak = 0, domPeak = 0;
        bool loaded = true;
        for (int round = 0; round < rounds; ++round) {
            XML_DEVICE_INFO::CXmlParse model;
            const unsigned int task = ctrl->GetConfig(1, "<q/>", 5);
            roadPeak = std::max(roadPeak, PeakOf([&] {
                roadMs.push_back(Ms([&] {
                    ctrl->OnWaitForResult(task, 1, 1, &bytes,
                                          reinterpret_cast<void*>(CAppConfigCtrl::KIND_GET_CONFIG));
                    const std::string text = page.reply.m_strDocText;
                    page.reply = CMarkupSTL();
                    loaded = CDeviceReply::Load(model, text, "</device_config_info>") && loaded;
                }));
            }));
            model.ReleaseDocument();
            domPeak = std::max(domPeak, PeakOf([&] {
                domMs.push_back(Ms([&] {
                    QDomDocument document;
                    document.setContent(QByteArray::fromRawData(reply.text.data(),
                                                                static_cast<int>(reply.text.size())));
                }));
            }));
        }
        std::printf("%-28s %7.1f KB %8.2f %7.2f MB %8.2f %7.2f MB%s\n", reply.name,
                    reply.text.size() / 1024.0, Median(roadMs), roadPeak / 1048576.0, Median(domMs),
                    domPeak / 1048576.0, loaded ? "" : "  (did not load)");
    }
    ctrl->CSyncObservable<MV_INTERACTION_DEF::event_notify_param>::DeleteObserver(&page);
    CAppConfigCtrl::ReleaseInstance();
    return 0;
}
