// Node manager library: the in-memory tree of devices, channels, sensors, areas and servers,
// built and changed only by configuration packs, read through the node iterators
// (CIteratorBase.h) and the CLocalNode getters, and announced to CUpdateOperator observers.
//
// Threads: the library has none; everything runs on the caller's thread under one recursive
// lock. Observer calls happen on the thread that applies the pack. Every function may be called
// from any thread; the first call creates the manager (normally GARNET_Initial from the main
// thread, before any worker uses the library). Nothing throws; failures are reported through
// the result and, where stated, the calling thread's last error (CSysHelper::GetLastError).
//
// Last errors: GARNET_ERR_NODE_NOT_FOUND for a node id the tree does not hold,
// GARNET_ERR_ITEM_NOT_SERVED for an item id an operation does not serve.
#pragma once

#include "garnet_global.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CUpdateOperator.h"
#include "ConfigPackStruct.h"
#include "Observer.h"

class CConfigPack;

enum {
    GARNET_ERR_ITEM_NOT_SERVED = 0x2000000A,
    GARNET_ERR_NODE_NOT_FOUND = 0x2000000B,
};

extern "C" {

// Keeps the program's own node type (4609). Always 1.
GARNET_API int GARNET_Initial(unsigned int ownNodeType);
// Empties the tree, logs nodes that some holder never released, then deletes the manager; a
// later call starts with a new, empty one.
GARNET_API void GARNET_Quit();
// Empties the tree without telling any observer.
GARNET_API void GARNET_ClearNodeInfo();
// Applies a pack (item ids outside the node tree are passed over). The pack stays the caller's.
GARNET_API void GARNET_UpdateNodeInfo(CConfigPack* pack);

// Registers a node-update observer (again: moved to the end) and calls its OnAddObserver.
// The observer is not owned; unregister it before destroying it.
GARNET_API void GARNET_AddNodeUpdateObserver(CUpdateOperator* observer);
GARNET_API void GARNET_DelNodeUpdateObserver(CUpdateOperator* observer);

// Observers of other configuration information: Update(pack, subject) per observer in
// registration order. Not locked: use from one thread.
GARNET_API void GARNET_UpdateOtherInfo(CConfigPack* pack);
GARNET_API void GARNET_AddOtherUpdateObserver(CObserver<CConfigPack*>* observer);
GARNET_API void GARNET_DelOtherUpdateObserver(CObserver<CConfigPack*>* observer);

// The channel of a device with that channel index; 0 when none.
GARNET_API unsigned int GARNET_GetChannelID(unsigned int deviceID, unsigned char channelIndex);
// Appends the whole tree (fixed item order, readable by GARNET_UpdateNodeInfo). Always 1.
GARNET_API int GARNET_GetAllNodeInfo(CConfigPack& pack);
// Storage server and partition group of a channel's first assignment (lowest storage id); 0
// when it has none.
GARNET_API unsigned int GARNET_GetChannelStorageServer(unsigned int channelID);
GARNET_API unsigned int GARNET_GetChannelPartitionGroup(unsigned int channelID);

GARNET_API unsigned int GARNET_GetEMapNodeID();
GARNET_API unsigned int GARNET_GetADUNodeID();
GARNET_API unsigned int GARNET_GetRSUNodeID();
GARNET_API unsigned int GARNET_GetTarnNodeID();
// True for the item ids GARNET_UpdateNodeInfo applies. Does not create the manager.
GARNET_API bool GARNET_IsNodeCfgID(unsigned int itemID);

// Sets the address tables (count entries of each list, at most 8 used) and port of a server
// node, announces the change and, with a pack, adds the new record to it (operation 4).
GARNET_API bool GARNET_SetServiceIPPort(unsigned int nodeID, const char** addressList,
                                        const char** addressList2, int count,
                                        unsigned short port, CConfigPack* pack);
// The 521, 525 or 522 link record of one node as one block.
GARNET_API bool GARNET_GetNodeCfgInfo(unsigned short itemID, CConfigPack& pack,
                                      unsigned int nodeID);
// One node's record as one block with the given operation.
GARNET_API bool GARNET_GetNodeInfo(CConfigPack& pack, unsigned int nodeID,
                                   CONFIGPACK_STRUCT::OPERATOR_TYPE operation);
// The listings of the given item ids in order; false at the first id that is not listed.
GARNET_API bool GARNET_GetConfigPackByID(unsigned int* itemIDs, int count, CConfigPack& pack);

} // extern "C"
