// One login: a state machine that connects to a node (or takes over a socket the node opened),
// checks the device's head packet, registers the node with the transport, sends the login
// request and waits for the reply. Driven by the login thread only (RefreshState, Login);
// see NET_LOGIN_DEFINE::LOGIN_STATE for the states.
#pragma once

#include "CDelayTimer.h"
#include "CNetNodeInfo.h"
#include "CTypeCheck.h"
#include "Courier.h"
#include "Interlocked.h"
#include "NetLoginDefine.h"

#include <list>
#include <vector>

class CLoginStateObserver;

class CAppLoginCtrl
{
public:
    explicit CAppLoginCtrl(std::vector<unsigned int>* channelIDs);
    virtual ~CAppLoginCtrl();
    CAppLoginCtrl(const CAppLoginCtrl&) = delete;
    CAppLoginCtrl& operator=(const CAppLoginCtrl&) = delete;

    // Starts the connect (TCP when the address holds a '.', else P2P). Always true; a connect
    // that cannot start ends in state 2 with 0x20000017.
    virtual bool Start(const CNetNodeInfo& node, const _ulmo_net_login_info& request,
                       signed char restartOnFailure);
    // A connection the device opened itself: state 3 at once, no head read (it came already).
    bool StartDevice(int socket, unsigned int nodeID, CTypeCheck::_ulmo_node_type_def_ type,
                     const _ulmo_net_login_info& request);

    void RefreshState();
    bool Login();
    void Restart();
    bool Stop();
    void FreeResource();
    int GetState() const { return m_State; }

    void AddObserver(CLoginStateObserver* observer);
    void DeleteObserver(CLoginStateObserver* observer);
    void NotifyObserver(int state, unsigned int error, _net_login_success_info* info,
                        const char* extra, unsigned long extraLength);

    tuint32 GetNodeID() const { return m_NodeInfo.m_dwNodeID; }
    tuint32 GetNodeType() const { return m_NodeInfo.m_dwNodeType; }
    tuint32 GetErrorCode() const { return m_dwErrorCode; }
    signed char GetRestartFlag() const { return m_bRestartOnFailure; }
    bool IsAutoReport() const { return m_byAutoReport != 0; }
    const _ulmo_net_login_info& GetLoginInfo() const { return m_LoginInfo; }
    // Where and with which credentials it connects.
    const CNetNodeInfo& GetNodeInfo() const { return m_NodeInfo; }
    const _net_login_success_info& GetSuccessInfo() const { return m_SuccessInfo; }
    const char* GetExtraData() const { return m_pExtraData; }
    unsigned long long GetExtraLength() const { return m_ullExtraLength; }

private:
    // Reads what has come of the head packet; decides once 64 bytes are there or the wait
    // is over.
    void ReadHead();
    void AcceptHead(const DEVICE_TYPE_DEF::_net_device_type_info& head);
    void RejectHead();
    void CloseConnection();
    void WaitReply();
    void Fail(tuint32 error, int state);

    signed char m_bRestartOnFailure;
    _ulmo_net_login_info m_LoginInfo;
    Interlocked m_State;
    CNetNodeInfo m_NodeInfo;
    int m_iConnectHandle;
    CCmdProcParameter* m_pResult;
    CNetNode* m_pNetNode;
    tuint64 m_ullRestartTime;
    tuint32 m_dwErrorCode;
    _net_login_success_info m_SuccessInfo;
    char* m_pExtraData;
    unsigned long long m_ullExtraLength;
    std::list<CLoginStateObserver*> m_Observers;
    CDelayTimer m_ReplyTimer;
    tuint8 m_byAutoReport;
    std::vector<unsigned int> m_ChannelIDs;

    // Head packet gathering: the connect has finished, bytes so far, when to give up.
    bool m_bConnectDone;
    unsigned char m_HeadBuffer[DEVICE_TYPE_DEF::HEAD_LENGTH];
    int m_iHeadBytes;
    _file_time m_HeadDeadline;
};
