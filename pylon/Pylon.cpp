/*
 * Turns the exported calls into work on the controller singletons and on the libraries beneath
 * them. Two flags track the lifecycle, and each lifecycle call tests the one it depends on before
 * touching a controller. Initialising wires the stream controller into the data controller as an
 * observer, and quitting undoes that wiring before either object is released. The other exports
 * keep no state here: they forward their arguments, apart from the talk sender, which finds a
 * logged-in connection and runs a command on it directly.
 */
#include "Pylon.h"
#include "PylonTiming.h"

#include "CAppCommonCtrl.h"
#include "CAppNetDataCtrl.h"
#include "CAppStreamCtrl.h"
#include "CCmdProcParamAudioStream.h"
#include "CLoginManager.h"
#include "CNetFactory.h"
#include "CNodeAutoConnectMan.h"
#include "CRequestSupport.h"
#include "CPylonTiming.h"
#include "CSysHelper.h"
#include "Conduit.h"
#include "Courier.h"
#include "Garnet.h"
#include "ObelDVR.h"
#include "ObelIPC.h"
#include "ObelTarn.h"

namespace {

// Plain bools without a lock, which relies on lifecycle calls coming one at a time. g_bStarted is
// true only while g_bInitialised is true.
bool g_bInitialised = false;
bool g_bStarted = false;
CNetFactory g_NetFactory;

const unsigned int CMD_TALK_DATA = 0x30001;

} // namespace

// The arguments of a repeated call are ignored: a different server or port takes effect only after
// PYLON_Quit.
bool PYLON_Initial(unsigned int appNodeType, const char* p2pServer, unsigned int p2pPort,
                   unsigned short dvrPort)
{
    // A second call would register every prototype again and replace live controllers.
    if (g_bInitialised)
        return true;
    g_bStarted = false;
    CAppNetDataCtrl::GetInstance();
    NET_DEV_DVRSDK_Initial(dvrPort);
    NET_DEV_IPCSDK_Initial();
    NET_DEV_TARNSDK_Initial(0);
    g_NetFactory.RegistCmdProcObject();
    CONDUIT_Initial(p2pServer, p2pPort);
    CNodeAutoConnectMan::Instance()->Initial();
    COURIER_Initial(appNodeType);
    CLoginManager::GetInstance()->Initial();
    CAppCommonCtrl::GetInstance()->Initial();
    CAppStreamCtrl* streams = CAppStreamCtrl::GetInstance();
    streams->Initial();
    CAppNetDataCtrl* data = CAppNetDataCtrl::GetInstance();
    // One object is registered under five interfaces. Each cast selects the base class pointer to
    // hand over, and PYLON_Quit repeats the same five casts so that the pointers match on removal.
    data->AddObserver(static_cast<CTalkbackStreamObserver*>(streams));
    data->AddObserver(static_cast<CStreamObserver*>(streams));
    data->AddObserver(static_cast<CTaskStreamObserver*>(streams));
    data->AddObserver(static_cast<CLiveTaskCompleteObserver*>(streams));
    data->AddObserver(static_cast<CTalkbackCompleteObserver*>(streams));
    g_bInitialised = true;
    return true;
}

bool PYLON_Start()
{
    if (!g_bInitialised)
        return false;
    // The transport starts before the controllers and managers that use it; PYLON_Stop takes it
    // down after them.
    COURIER_Start();
    CAppCommonCtrl::GetInstance()->Start();
    CAppStreamCtrl::GetInstance()->Start();
    CNodeAutoConnectMan::Instance()->Start();
    CLoginManager::GetInstance()->Start();
    g_bStarted = true;
    return true;
}

bool PYLON_Stop()
{
    if (!g_bStarted)
        return false;
    CAppCommonCtrl::GetInstance()->Stop();
    CAppStreamCtrl::GetInstance()->Stop();
    CNodeAutoConnectMan::Instance()->Stop();
    CLoginManager* logins = CLoginManager::GetInstance();
    // The automatic connection was stopped just above, so it does not begin new attempts while the
    // existing logins are being ended.
    logins->StopAllLogin();
    logins->Stop();
    // No login state comes any more: test logins still waiting end now.
    CAppCommonCtrl::GetInstance()->AbortTestLogins();
    COURIER_Stop();
    // Node information is dropped on each completed stop, not only on quit, so a later PYLON_Start
    // does not find the earlier entries.
    GARNET_ClearNodeInfo();
    g_bStarted = false;
    return true;
}

bool PYLON_Quit()
{
    if (!g_bInitialised)
        return false;
    // Deleting the managers under running threads would crash: stop them first.
    PYLON_Stop();
    // Detach while both objects still exist: the data controller was given raw pointers into the
    // stream controller.
    CAppStreamCtrl* streams = CAppStreamCtrl::GetInstance();
    CAppNetDataCtrl* data = CAppNetDataCtrl::GetInstance();
    data->DeleteObserver(static_cast<CTalkbackStreamObserver*>(streams));
    data->DeleteObserver(static_cast<CStreamObserver*>(streams));
    data->DeleteObserver(static_cast<CTaskStreamObserver*>(streams));
    data->DeleteObserver(static_cast<CLiveTaskCompleteObserver*>(streams));
    data->DeleteObserver(static_cast<CTalkbackCompleteObserver*>(streams));
    CLoginManager::GetInstance()->Quit();
    CNodeAutoConnectMan::Instance()->Quit();
    CAppCommonCtrl::GetInstance()->Quit();
    streams->Quit();
    COURIER_Quit();
    CONDUIT_Quit();
    NET_DEV_DVRSDK_Quit();
    NET_DEV_IPCSDK_Quit();
    NET_DEV_TARNSDK_Quit();
    // Instances are released only after the managers and libraries have quit, so no Quit call
    // above meets a deleted object.
    CNodeAutoConnectMan::DesoryInstance();
    CLoginManager::ReleaseInstance();
    CAppCommonCtrl::ReleaseInstance();
    CAppStreamCtrl::ReleaseInstance();
    CAppNetDataCtrl::ReleaseInstance();
    g_bInitialised = false;
    return true;
}

unsigned int PYLON_GetLastError()
{
    return static_cast<unsigned int>(CSysHelper::GetLastError());
}

void PYLON_SetPeriods(unsigned int loginPassMs, unsigned int connectPassMs,
                      unsigned int loginReplyLimitMs, unsigned int headWaitMs)
{
    CPylonTiming::Set(loginPassMs, connectPassMs, loginReplyLimitMs, headWaitMs);
}

void PYLON_SetConnectionLimits(unsigned int connectMs, unsigned int keepAliveMs,
                               unsigned int silenceMs)
{
    // connectMs feeds two settings, so the connection limit and the refused-login wait change
    // together.
    CONDUIT_SetWaitLimits(0, connectMs);
    CPylonTiming::SetRefusedLoginWait(connectMs);
    COURIER_SetSilenceLimits(keepAliveMs, silenceMs);
}

void PYLON_Run(unsigned int taskID)
{
    // The id does not tell which controller issued it, so both are offered it.
    CAppCommonCtrl::GetInstance()->Run(taskID);
    CAppStreamCtrl::GetInstance()->Run(taskID);
}

bool PYLON_AddWaitForResultObserver(CWaitObserver* observer)
{
    CAppCommonCtrl::GetInstance()->AddObserver(observer);
    CAppStreamCtrl::GetInstance()->AddObserver(observer);
    return true;
}

bool PYLON_DeleteWaitForResultObserver(CWaitObserver* observer)
{
    CAppCommonCtrl::GetInstance()->DeleteObserver(observer);
    CAppStreamCtrl::GetInstance()->DeleteObserver(observer);
    return true;
}

bool PYLON_SendTalkStreamData(unsigned int nodeID, const void* data, unsigned int length)
{
    CNetNodeIterator connections(nodeID);
    CNetNode* node = CRequestSupport::LoggedInNode(connections);
    // A connection still logging in counts as none, so the block is dropped, not queued. No last
    // error is set here.
    if (!node)
        return false;
    CCmdProcParamAudioStream param;
    // Null data forces the length to 0: null with length 320 becomes an empty block, and the
    // pointer is not read for 320 bytes.
    param.SetDataCopy(data, data ? length : 0);
    param.m_dwTargetNodeID = nodeID;
    return node->ExecuteCommand(CMD_TALK_DATA, &param) != 0;
}

int PYLON_GetNodeConnectTimes(unsigned int nodeID)
{
    return CNodeAutoConnectMan::Instance()->GetNodeConnectTimes(nodeID);
}

bool PYLON_StartAutoReport(unsigned short port)
{
    return CLoginManager::GetInstance()->StartAutoReport(port);
}

void PYLON_StopAutoReport()
{
    CLoginManager::GetInstance()->StopAutoReport();
}

void PYLON_AddAutoReportFirstConnectObserver(CAutoReportDevObserver* observer)
{
    CLoginManager::GetInstance()->AddAutoReportFirstConnect(observer);
}

void PYLON_DeleteAutoReportFirstConnectObserver(CAutoReportDevObserver* observer)
{
    CLoginManager::GetInstance()->DelAutoReportFirstConnect(observer);
}
