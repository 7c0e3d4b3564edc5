// Owns the login controllers and drives them from the login thread (one pass every 100 ms),
// and accepts the connections of self-reporting devices (automatic report listener).
//
// Locks: the call lock, then the list lock (both recursive). The list lock is held for a
// whole pass of the login thread, observer calls included. The auto-report observer lock is
// held while those observers are called.
#pragma once

#include "CAppLoginCtrl.h"
#include "CListenSocketObserver.h"
#include "CLock.h"
#include "CMyEvent.h"
#include "CSingleton.h"

#include <atomic>
#include <list>
#include <map>
#include <unordered_map>
#include <pthread.h>
#include <vector>

class CAutoReportDevObserver;
class CLocalNode;

class CLoginManager : public CListenSocketObserver, public CSingleton<CLoginManager>
{
public:
    CLoginManager();
    ~CLoginManager() override;

    bool Initial();
    // Stops the auto-report listener if the program left it running.
    void Quit();
    bool Start();
    void Stop();
    // Between Start and Stop: logins can be started.
    bool IsRunning() const { return m_bRunning; }

    // A new controller (owned by the manager) started for the node; null when not running.
    CAppLoginCtrl* LoginServer(const CNetNodeInfo& node, const _ulmo_net_login_info& request,
                               std::vector<unsigned int>* channelIDs,
                               signed char restartOnFailure, CLoginStateObserver* observer);
    // Starts the login of a configured node: a device only once all its channel nodes exist.
    void LoginNode(const CLocalNode* node);
    void LoginNode(unsigned int type, unsigned int nodeID, std::vector<unsigned int>* channelIDs,
                   const char* user, const char* password, const char* address,
                   unsigned short port, signed char reserved);

    bool StopLogin(CAppLoginCtrl* controller);
    // Hands the node's first controller to the login thread, which stops and deletes it.
    bool StopLogin(int nodeID);
    bool HasNode(int nodeID);
    void StopAllLogin();

    // Why the node has no connection: the device's refusal of its last login (a wrong
    // password, an unknown user), or 0x20000017 when it was not refused. Any thread.
    unsigned int GetNoConnectionCode(unsigned int nodeID);
    // Whether a configured node is left alone for now: the device refused its last login less
    // than CPylonTiming::RefusedLoginWaitMs ago, with the address, port and credentials the
    // node still holds (changed ones are tried at once). Any thread.
    bool WaitsAfterRefusal(const CLocalNode& node);

    bool StartAutoReport(unsigned short port);
    void StopAutoReport();
    void OnAcceptCreateSocket(int socket, unsigned short port, unsigned int address) override;
    void AddAutoReportFirstConnect(CAutoReportDevObserver* observer);
    void DelAutoReportFirstConnect(CAutoReportDevObserver* observer);

    // Largest channel, sensor or alarm-output count a first-connect document may announce.
    static const unsigned long MAX_REPORTED_COUNT = 256;
    // True when every count element of the document is a number within that bound.
    static bool ReportedCountsValid(const char* document, unsigned long long length);

private:
    static void* LoginThread(void* param);
    void LoginPass();
    void FinishLoggedIn(CAppLoginCtrl* controller);
    // Keeps or forgets the device's refusal of the node's login as the login ends.
    void NoteLoginEnd(const CAppLoginCtrl& controller, int state, unsigned int error);
    // True when the tree now holds other connect data for the controller's node than the login
    // used (a change stored while the login was under way).
    static bool IsOutdated(const CAppLoginCtrl& controller);
    void CloseReport(int socket, const char* why);
    // The login list and its index by node id change together (under the list lock).
    void AddToList(CAppLoginCtrl* controller);
    std::list<CAppLoginCtrl*>::iterator EraseFromList(std::list<CAppLoginCtrl*>::iterator it);

    std::atomic<bool> m_bRunning;
    pthread_t m_hLoginThread;
    std::list<CAppLoginCtrl*> m_LoginList;
    // Controllers in the login list per node id: the connection pass asks about every node.
    std::unordered_map<tuint32, int> m_LoginCounts;
    std::list<CAppLoginCtrl*> m_StopList;
    CLock m_ListLock;
    mutable CLock m_CallLock;
    char m_szRootUserName[256];
    char m_szRootPassword[128];
    bool m_bListening;
    unsigned short m_wListenPort;
    std::list<CAutoReportDevObserver*> m_AutoReportObservers;
    CLock m_AutoReportLock;
    CMyEvent m_WakeEvent; // cuts the pause between passes short when stopping
    // The device's refusal of each node's last login: its code, when it came, and a digest of
    // the address, port and credentials it refused (no password is kept). The refusal lock
    // stands alone.
    struct Refusal
    {
        unsigned int error;
        _file_time when;
        size_t connectDigest;
    };
    std::map<unsigned int, Refusal> m_Refusals;
    CLock m_RefusalLock;
};
