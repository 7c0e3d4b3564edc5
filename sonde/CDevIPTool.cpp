/*
 * Plays both sides of a multicast device search. As searcher, a thread sends a request every cycle
 * and ages a table of devices keyed by MAC address, while incoming answers refresh that table and
 * are reported as found or changed. As device, it answers search requests with records taken from
 * the application and hands over commands to set an address. Incoming packets enter through
 * OnReceiveCall, which sorts them by command. m_tableLock guards the table and the search
 * callback, m_notifyLock the two device-side callbacks, and each is held while its callbacks run.
 */
#include "CDevIPTool.h"

#include "CMySingleLock.h"
#include "CMyThread.h"
#include "CTypeCheck.h"

#include <cstdio>
#include <cstring>

namespace {
// The node type of the device kind an answer carries; false for an unknown kind.
bool NodeTypeOfDevKind(tuint32 kind, unsigned int& nodeType)
{
    // Kind 1 has no node type here and is refused like any other unlisted value, leaving nodeType
    // untouched.
    switch (kind) {
    case 0: nodeType = CTypeCheck::CPUTypeCheck::GetObelDVRTypeValue(); return true;
    case 2: nodeType = CTypeCheck::CPUTypeCheck::GetObelIPCTypeValue(); return true;
    case 3: nodeType = CTypeCheck::CPUTypeCheck::GetTarnNVRTypeValue(); return true;
    case 4: nodeType = CTypeCheck::CPUTypeCheck::GetObelMobileDVRTypeValue(); return true;
    default: return false;
    }
}
}

CDevIPTool::CDevIPTool()
    : m_pSearchCallback(nullptr), m_hSearchThread(0), m_stopEvent(0, 0),
      m_pNotifySource(nullptr), m_pSetIP(nullptr), m_pClock(&m_defaultClock)
{
}

CDevIPTool::~CDevIPTool()
{
    // The search thread sends through m_sockets, so it is stopped before the group is left.
    Stop_Search();
    Stop_Notify();
    Quit();
}

bool CDevIPTool::Initial()
{
    return m_sockets.JoinGroup(SONDE_DEF::SEARCH_GROUP, SONDE_DEF::NOTIFY_GROUP,
                               SONDE_DEF::MULTICAST_PORT, this);
}

bool CDevIPTool::Quit()
{
    return m_sockets.LeaveGroup();
}

bool CDevIPTool::Start_Search(SONDE_SEARCH_CALLBACK callback)
{
    // While a search is running the new callback is ignored; call Stop_Search() first to change
    // it.
    if (m_hSearchThread != 0)
        return true;
    {
        // Set before the thread starts, because OnAnswer drops answers while there is no callback.
        CMySingleLock guard(&m_tableLock);
        m_pSearchCallback = callback;
    }
    // Stop_Search() leaves the event set; without the reset a new search loop would meet the old
    // stop signal.
    m_stopEvent.ResetEvent();
    m_hSearchThread = CMyThread::CreateThd(&CDevIPTool::ProcThread, this, __FILE__, __LINE__,
                                           "DevSearch");
    return true;
}

void CDevIPTool::Stop_Search()
{
    m_stopEvent.SetEvent();
    CMyThread::DestroyThd(m_hSearchThread, __FILE__, __LINE__, "DevSearch");

    // Taken after the thread has been dealt with: the search loop needs the same lock, and holding
    // it earlier could block the loop on its way out.
    CMySingleLock guard(&m_tableLock);
    // No device is reported as gone here, and a later search reports each one that answers as
    // found again.
    m_devices.clear();
    m_pSearchCallback = nullptr;
}

bool CDevIPTool::Start_Notify(SONDE_NOTIFY_SOURCE_CALLBACK source, SONDE_SET_IP_CALLBACK setIP)
{
    CMySingleLock guard(&m_notifyLock);
    m_pNotifySource = source;
    m_pSetIP = setIP;
    return true;
}

void CDevIPTool::Stop_Notify()
{
    // OnSearchRequest and OnSetIP hold this lock during their callbacks, so a call from another
    // thread returns once a running callback has finished.
    CMySingleLock guard(&m_notifyLock);
    m_pNotifySource = nullptr;
    m_pSetIP = nullptr;
}

int CDevIPTool::Set_DevIP(char*, char*, char*, char*, char*, char*, char*)
{
    return 0;
}

void CDevIPTool::SetSearchClock(CSearchClock* clock)
{
    // The clock is not owned and must outlive its use. Set it while no search runs, as the loop
    // reads the pointer on its own thread.
    m_pClock = clock ? clock : &m_defaultClock;
}

void CDevIPTool::SendSearchRequest(const MultiCastInfo& request)
{
    m_sockets.SendTo_WhenSearch(&request, sizeof(request));
}

void CDevIPTool::SendAnswer(const MultiCastInfo& answer)
{
    m_sockets.SendTo_WhenNotify(&answer, sizeof(answer));
}

void* CDevIPTool::ProcThread(void* arg)
{
    static_cast<CDevIPTool*>(arg)->ProcOverTime();
    return nullptr;
}

void CDevIPTool::ProcOverTime()
{
    // Waiting comes first, so the first request goes out after one cycle; any result other than a
    // time-out ends the thread.
    while (m_pClock->WaitNextCycle(m_stopEvent) == WAIT_TIMEOUT) {
        MultiCastInfo request;
        CMultiCastPacket::MakeSearchRequest(request);
        SendSearchRequest(request);

        // Released at the end of each pass, so answers can update the table during the wait.
        CMySingleLock guard(&m_tableLock);
        for (auto it = m_devices.begin(); it != m_devices.end();) {
            DEV_INFO& device = it->second;
            // An answer refills the counter in OnAnswer. With a CYCLES_TO_LIVE of 3, say, a silent
            // device goes 3, 2, 1, 0 and is dropped in the third pass.
            if (--device.nCyclesLeft > 0) {
                ++it;
                continue;
            }
            // Must come before the erase, since the reported answer lives in the table entry.
            Notify(reinterpret_cast<const MultiCastInfo*>(device.answer.data()),
                   static_cast<int>(device.answer.size()), SONDE_STATUS_GONE);
            it = m_devices.erase(it);
        }
    }
}

void CDevIPTool::OnReceiveCall(char* data, int length)
{
    if (!CMultiCastPacket::IsAcceptable(data, length))
        return;
    const MultiCastInfo* packet = reinterpret_cast<const MultiCastInfo*>(data);
    switch (packet->dwCommand) {
    case SONDE_DEF::CMD_ANSWER:
        OnAnswer(data, length);
        break;
    case SONDE_DEF::CMD_SEARCH:
        OnSearchRequest(*packet);
        break;
    case SONDE_DEF::CMD_SET_IP:
        OnSetIP(*packet);
        break;
    default:
        break;
    }
}

tuint64 CDevIPTool::GetIndexFromMAC(const MultiCastInfo& answer)
{
    tuint64 key = 0;
    // Byte 5 ends up highest and byte 0 lowest: 00:11:22:33:44:55 becomes 0x554433221100. The key
    // serves just to tell devices apart.
    for (int i = 5; i >= 0; --i)
        key = (key << 8) | answer.byMAC[i];
    return key;
}

void CDevIPTool::OnAnswer(const char* data, int length)
{
    CMySingleLock guard(&m_tableLock);
    if (!m_pSearchCallback)
        return;

    const tuint64 key = GetIndexFromMAC(*reinterpret_cast<const MultiCastInfo*>(data));
    auto it = m_devices.find(key);
    if (it != m_devices.end()) {
        DEV_INFO& device = it->second;
        // Even an unchanged answer proves the device alive, so the counter is refilled before the
        // comparison that may return early.
        device.nCyclesLeft = CYCLES_TO_LIVE;
        // Compare before the assignment below overwrites the old answer.
        if (CMultiCastPacket::IsSameAnswer(device.answer.data(), data))
            return;
        device.answer.assign(data, data + length);
        Notify(reinterpret_cast<const MultiCastInfo*>(device.answer.data()), length,
               SONDE_STATUS_CHANGED);
        return;
    }

    DEV_INFO& device = m_devices[key];
    device.answer.assign(data, data + length);
    device.nCyclesLeft = CYCLES_TO_LIVE;
    Notify(reinterpret_cast<const MultiCastInfo*>(device.answer.data()), length,
           SONDE_STATUS_FOUND);
}

void CDevIPTool::OnSearchRequest(const MultiCastInfo& request)
{
    if (request.dwProtocolVer < SONDE_DEF::PROTOCOL_VERSION)
        return;
    CMySingleLock guard(&m_notifyLock);
    if (!m_pNotifySource)
        return;

    // Zeroed, so a record the application counts but does not fill reads as zeros.
    alignas(MultiCastSourceInfo) char buffer[NOTIFY_SOURCE_BUFFER_SIZE] = {};
    int count = 0;
    m_pNotifySource(buffer, NOTIFY_SOURCE_BUFFER_SIZE, count);
    if (count <= 0)
        return;
    // Whatever count the application reports, only records inside the buffer are read.
    if (count > MAX_NOTIFY_SOURCE_COUNT)
        count = MAX_NOTIFY_SOURCE_COUNT;
    for (int i = 0; i < count; ++i) {
        MultiCastSourceInfo source;
        // Each record is copied out of the raw bytes and sent as an answer of its own.
        std::memcpy(&source, buffer + i * sizeof(MultiCastSourceInfo), sizeof(source));
        MultiCastInfo answer;
        CMultiCastPacket::MakeAnswer(source, answer);
        SendAnswer(answer);
    }
}

void CDevIPTool::OnSetIP(const MultiCastInfo& command)
{
    if (command.dwProtocolVer < SONDE_DEF::PROTOCOL_VERSION)
        return;
    CMySingleLock guard(&m_notifyLock);
    if (!m_pSetIP)
        return;
    // Copies, so that the text the application reads always ends inside the field.
    char mac[sizeof(command.byMAC)];
    // Raw address bytes without a terminator, unlike the MAC text that Notify passes on.
    std::memcpy(mac, command.byMAC, sizeof(mac));
    char text[sizeof(command.szCmdText) + 1] = {};
    std::memcpy(text, command.szCmdText, sizeof(command.szCmdText));
    m_pSetIP(mac, command.dwIP, command.dwMask, command.dwGateway, command.dwDNS1,
             command.dwDNS2, text);
}

// Callers hold m_tableLock, which also covers m_pSearchCallback. The texts are local buffers, so
// the callback must copy what it wants to keep.
void CDevIPTool::Notify(const MultiCastInfo* answer, int, int status)
{
    char mac[CMultiCastPacket::TEXT_SIZE];
    char address[CMultiCastPacket::TEXT_SIZE];
    char mask[CMultiCastPacket::TEXT_SIZE];
    char gateway[CMultiCastPacket::TEXT_SIZE];
    char dns1[CMultiCastPacket::TEXT_SIZE];
    char dns2[CMultiCastPacket::TEXT_SIZE];
    char version[CMultiCastPacket::TEXT_SIZE];
    char nicName[CMultiCastPacket::NIC_NAME_TEXT_SIZE];
    CMultiCastPacket::MACText(answer->byMAC, mac);
    CMultiCastPacket::IPText(answer->dwIP, address);
    CMultiCastPacket::IPText(answer->dwMask, mask);
    CMultiCastPacket::IPText(answer->dwGateway, gateway);
    CMultiCastPacket::IPText(answer->dwDNS1, dns1);
    CMultiCastPacket::IPText(answer->dwDNS2, dns2);
    CMultiCastPacket::VersionText(answer->dwSoftVer, version);
    CMultiCastPacket::NICNameText(answer->szNICName, nicName);

    unsigned int nodeType = 0;
    // A device of unknown kind is logged but not reported. It still has its table entry, so its
    // later changes and its removal end here too.
    if (!NodeTypeOfDevKind(answer->dwDevType, nodeType)) {
        std::printf("CDevIPTool::Notify, devtype=%d\n", static_cast<int>(answer->dwDevType));
        std::fflush(stdout);
        return;
    }
    if (m_pSearchCallback)
        m_pSearchCallback(mac, address, mask, gateway, dns1, dns2, nodeType, answer->wPort,
                          version, status, nicName);
}
