// The search engine: multicasts a search request every cycle, keeps the devices that answer by
// MAC address and reports them as found, changed or gone. It also answers other searchers when
// an application registers responder callbacks.
//
// Threads: the search thread (one while a search runs) sends the requests and ages the table;
// the receive threads of the sockets call OnReceiveCall. Found and changed notices are made on
// a receive thread and gone notices on the search thread, both holding the table lock.
#pragma once

#include "CLock.h"
#include "CMultiCastPacket.h"
#include "CMulticastSocketPair.h"
#include "CMyEvent.h"
#include "CSearchClock.h"
#include "Sonde.h"

#include <map>
#include <pthread.h>
#include <vector>

class CDevIPTool
{
public:
    struct DEV_INFO {
        std::vector<char> answer;  // the device's last answer, whole
        int nCyclesLeft;
    };

    static const int CYCLES_TO_LIVE = 3;
    static const int NOTIFY_SOURCE_BUFFER_SIZE = 1024;
    static const int MAX_NOTIFY_SOURCE_COUNT =
        NOTIFY_SOURCE_BUFFER_SIZE / static_cast<int>(sizeof(MultiCastSourceInfo));

    CDevIPTool();
    // Stops the search thread and the receive threads and closes the sockets.
    virtual ~CDevIPTool();
    CDevIPTool(const CDevIPTool&) = delete;
    CDevIPTool& operator=(const CDevIPTool&) = delete;

    bool Initial();
    bool Quit();
    // Does nothing while a search runs.
    bool Start_Search(SONDE_SEARCH_CALLBACK callback);
    void Stop_Search();
    bool Start_Notify(SONDE_NOTIFY_SOURCE_CALLBACK source, SONDE_SET_IP_CALLBACK setIP);
    void Stop_Notify();
    int Set_DevIP(char* mac, char* address, char* mask, char* gateway, char* dns1, char* dns2,
                  char* text);

    // Every datagram of the sockets.
    void OnReceiveCall(char* data, int length);

    // Null restores the 3-second clock. Only while no search runs; the clock is not owned.
    void SetSearchClock(CSearchClock* clock);
    CMulticastSocketPair& GetSockets() { return m_sockets; }

protected:
    virtual void SendSearchRequest(const MultiCastInfo& request);
    virtual void SendAnswer(const MultiCastInfo& answer);

private:
    static void* ProcThread(void* arg);
    void ProcOverTime();
    void OnAnswer(const char* data, int length);
    void OnSearchRequest(const MultiCastInfo& request);
    void OnSetIP(const MultiCastInfo& command);
    // Called with the table lock held.
    void Notify(const MultiCastInfo* answer, int length, int status);
    static tuint64 GetIndexFromMAC(const MultiCastInfo& answer);

    CMulticastSocketPair m_sockets;
    SONDE_SEARCH_CALLBACK m_pSearchCallback;
    pthread_t m_hSearchThread;
    CMyEvent m_stopEvent;
    std::map<tuint64, DEV_INFO> m_devices;
    CLock m_tableLock;  // the table and the search callback
    SONDE_NOTIFY_SOURCE_CALLBACK m_pNotifySource;
    SONDE_SET_IP_CALLBACK m_pSetIP;
    CLock m_notifyLock;  // the responder callbacks, also while they run
    CSearchClock m_defaultClock;
    CSearchClock* m_pClock;
};
