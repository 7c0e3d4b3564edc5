// Transport library under the device SDK: the registry of connected device nodes, command
// framing over TCP (README.md), dispatch to command processors by command id and device type,
// task life cycle, connection-state and alarm-state observers.
//
// Threads: one reader thread per node (processor hooks and observer calls run there). All
// functions may be called from any thread; observers are called with their list's lock held,
// so no call reaches an observer after its Del function has returned.
#pragma once

#include "courier_global.h"

#include "CAlarmStateObserver.h"
#include "CCmProcParamAlarmInfo.h"
#include "CCmProcParamDevRecordInfo.h"
#include "CCmdProcObject.h"
#include "CCmdProcParam.h"
#include "CCmdProcParamNotice.h"
#include "CCmdProcParameter.h"
#include "CConnectStateObserver.h"
#include "CLoginCmdProcBase.h"
#include "CNetNode.h"
#include "CNetNodeIterator.h"
#include "CourierDefine.h"

extern "C" {

COURIER_API bool COURIER_Initial(unsigned int appNodeType);
COURIER_API bool COURIER_Start();
// Drops every connection and waits until their reader threads have finished.
COURIER_API void COURIER_Stop();
// Stop, then forgets the registered processors.
COURIER_API void COURIER_Quit();

COURIER_API unsigned int COURIER_GetCurrentAppNodeType();
COURIER_API unsigned int COURIER_GetCurrentAppNodeID();
COURIER_API void COURIER_SetCurrentAppNodeID(unsigned int nodeID);

// Keeps a clone of the prototype for the device type and the prototype's command id (an
// earlier registration of the pair is replaced). The caller keeps the prototype.
COURIER_API bool COURIER_RegistCmdProcObject(unsigned int deviceType, signed char reserved,
                                             CCmdProcObject* prototype);

// Takes over the connection handle in info.dwSocket (the socket library forgets it) and
// registers the node. On success *node holds one reference for the caller, under key
// COURIER_DEFINE::REF_KEY_LOGIN. Refused when the handle is not a connection of the socket
// library or a live node with the same id exists (a dead one is replaced).
COURIER_API bool COURIER_AddNetNode(const NET_NODE_INFO& info, unsigned int* channelIDs,
                                    int count, CNetNode** node);
// Drops the node's connection and takes it out of the registry at once.
COURIER_API void COURIER_DelNetNode(CNetNode* node);
// True while a node with this id is registered and its connection is alive.
COURIER_API bool COURIER_HasNetNode(unsigned int nodeID);

// Non-zero while the node (a device, or one of its channels) is logged in.
COURIER_API int COURIER_GetConnectState(unsigned int nodeID);
COURIER_API void COURIER_AddConnectStateObserver(CConnectStateObserver* observer);
COURIER_API void COURIER_DelConnectStateObserver(CConnectStateObserver* observer);
COURIER_API void COURIER_AddAlarmStateObserver(CAlarmStateObserver* observer);
COURIER_API void COURIER_DelAlarmStateObserver(CAlarmStateObserver* observer);

// Reports an alarm state to the alarm-state observers: UpdateState(1, alarmValue,
// {nodeID, kind}, state).
COURIER_API void COURIER_SetAlarmState(unsigned int deviceNodeID, unsigned int alarmValue,
                                       unsigned int nodeID, unsigned char kind,
                                       unsigned char state);
// Accepts a device record state; nothing in this client reads it back.
COURIER_API void COURIER_SetDevRecordState(unsigned int deviceNodeID, unsigned int nodeType,
                                           unsigned int nodeID, unsigned char state);

// Longest wait of ExecuteCommandWaitForResult and life of an unanswered command, in ms
// (default 60000; 0 keeps the current value).
COURIER_API void COURIER_SetCommandWaitLimit(unsigned int milliseconds);
COURIER_API unsigned int COURIER_GetCommandWaitLimit();

// Silence of a connection, in ms: one on which nothing has arrived for keepAliveMs gets a
// keep-alive request (command 0x102, no payload; again every keepAliveMs), one on which
// nothing has arrived for silenceMs is lost, as if the peer had closed it (defaults 4000 and
// 10000; 0 keeps a value). A silence limit not above the keep-alive period is raised to twice
// that period.
COURIER_API void COURIER_SetSilenceLimits(unsigned int keepAliveMs, unsigned int silenceMs);

} // extern "C"
