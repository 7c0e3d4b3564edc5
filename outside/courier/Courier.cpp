/*
 * Puts a flat C interface over the one CCourierManager instance: each call that has an effect is
 * forwarded to that shared object, and no state is kept here. Results come back as the manager
 * gives them, except that starting up reports success in every case. A few parameters are accepted
 * for the signature alone and go unused.
 */
#include "Courier.h"

#include "CCourierManager.h"

bool COURIER_Initial(unsigned int appNodeType)
{
    CCourierManager::Instance().Initial(appNodeType);
    // The manager's Initial hands nothing back here, so true tells the caller only that the call
    // was made.
    return true;
}

bool COURIER_Start()
{
    CCourierManager::Instance().Start();
    return true;
}

void COURIER_Stop()
{
    CCourierManager::Instance().Stop();
}

void COURIER_Quit()
{
    CCourierManager::Instance().Quit();
}

unsigned int COURIER_GetCurrentAppNodeType()
{
    return CCourierManager::Instance().GetAppNodeType();
}

unsigned int COURIER_GetCurrentAppNodeID()
{
    return CCourierManager::Instance().GetAppNodeID();
}

void COURIER_SetCurrentAppNodeID(unsigned int nodeID)
{
    CCourierManager::Instance().SetAppNodeID(nodeID);
}

// The unnamed signed char plays no part in the registration: two calls that differ only in it
// address the same device type and command.
bool COURIER_RegistCmdProcObject(unsigned int deviceType, signed char, CCmdProcObject* prototype)
{
    return CCourierManager::Instance().RegisterPrototype(deviceType, prototype);
}

bool COURIER_AddNetNode(const NET_NODE_INFO& info, unsigned int* channelIDs, int count,
                        CNetNode** node)
{
    return CCourierManager::Instance().AddNode(info, channelIDs, count, node);
}

void COURIER_DelNetNode(CNetNode* node)
{
    CCourierManager::Instance().DeleteNode(node);
}

bool COURIER_HasNetNode(unsigned int nodeID)
{
    return CCourierManager::Instance().HasLiveNode(nodeID);
}

int COURIER_GetConnectState(unsigned int nodeID)
{
    return CCourierManager::Instance().GetConnectState(nodeID);
}

void COURIER_AddConnectStateObserver(CConnectStateObserver* observer)
{
    CCourierManager::Instance().AddConnectObserver(observer);
}

void COURIER_DelConnectStateObserver(CConnectStateObserver* observer)
{
    CCourierManager::Instance().DelConnectObserver(observer);
}

void COURIER_AddAlarmStateObserver(CAlarmStateObserver* observer)
{
    CCourierManager::Instance().AddAlarmObserver(observer);
}

void COURIER_DelAlarmStateObserver(CAlarmStateObserver* observer)
{
    CCourierManager::Instance().DelAlarmObserver(observer);
}

// The unnamed first argument, the device's node id, is dropped; observers get only the node id
// that goes into the index.
void COURIER_SetAlarmState(unsigned int, unsigned int alarmValue, unsigned int nodeID,
                           unsigned char kind, unsigned char state)
{
    ALARM_INDEX index;
    index.dwNodeID = nodeID;
    index.byAlarmType = kind;
    // The state changes from unsigned to signed on the way: 1 stays 1, but 255 reaches the manager
    // as -1.
    CCourierManager::Instance().NotifyAlarmState(alarmValue, index,
                                                 static_cast<signed char>(state));
}

// Empty on purpose of the interface: callers can report a record state, and nothing is stored or
// sent on.
void COURIER_SetDevRecordState(unsigned int, unsigned int, unsigned int, unsigned char) {}

void COURIER_SetCommandWaitLimit(unsigned int milliseconds)
{
    CCourierManager::Instance().SetWaitLimit(milliseconds);
}

unsigned int COURIER_GetCommandWaitLimit()
{
    // The limit is held as a duration; count() takes out its bare number, narrowed to the unsigned
    // int of the C interface.
    return static_cast<unsigned int>(CCourierManager::Instance().GetWaitLimit().count());
}

void COURIER_SetSilenceLimits(unsigned int keepAliveMs, unsigned int silenceMs)
{
    CCourierManager::Instance().SetSilenceLimits(keepAliveMs, silenceMs);
}
