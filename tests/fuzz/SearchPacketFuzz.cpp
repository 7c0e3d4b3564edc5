// libFuzzer target: a search datagram of any bytes, received while a search runs and a
// responder is registered, is refused or turned into notices and answers within its bytes.
#include "CDevIPTool.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// No cycle ever comes: the table changes only through the datagrams.
class CStillClock : public CSearchClock
{
public:
    unsigned int WaitNextCycle(CMyEvent& stopEvent) override
    {
        return stopEvent.WaitEvent(INFINITE);
    }
};

// Answers are dropped instead of sent.
class CQuietTool : public CDevIPTool
{
protected:
    void SendSearchRequest(const MultiCastInfo&) override {}
    void SendAnswer(const MultiCastInfo& answer) override
    {
        volatile char sink = answer.szMagic[0];
        (void)sink;
    }
};

void OnNotice(char* mac, char* address, char* mask, char* gateway, char* dns1, char* dns2,
              unsigned int, unsigned int, char* version, int, char* nicName)
{
    // Every text must end inside its buffer.
    volatile size_t sum = 0;
    for (const char* text : {mac, address, mask, gateway, dns1, dns2, version, nicName})
        sum = sum + std::strlen(text);
}

void OnSource(char* buffer, int size, int& count)
{
    std::memset(buffer, 0x41, static_cast<size_t>(size));
    count = 1000; // more than fit: only the records inside the buffer may be read
}

void OnSetIP(char* mac, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int,
             char* text)
{
    volatile size_t sum = mac[5] + std::strlen(text);
    (void)sum;
}

CStillClock g_clock;
CQuietTool* g_tool = nullptr;
int g_runs = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    if (!g_tool) {
        g_tool = new CQuietTool;
        g_tool->SetSearchClock(&g_clock);
        g_tool->Start_Notify(&OnSource, &OnSetIP);
    }
    // A fresh table now and then, so that it does not grow without end.
    if (g_runs++ % 1000 == 0) {
        g_tool->Stop_Search();
        g_tool->Start_Search(&OnNotice);
    }
    // An exact-size heap copy, so that ASan sees a read one byte beyond the datagram.
    std::vector<char> bytes(data, data + size);
    g_tool->OnReceiveCall(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(size));
    return 0;
}
