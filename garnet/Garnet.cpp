/*
 * Exposes the node library as plain functions, nearly all of which forward to one of two
 * singletons: the device manager for the node tree, and a second manager for other configuration
 * packs. The two have separate observers and separate updates, so a pack given to one does not
 * reach the other through these functions. Tree state lives in the managers and none is kept here.
 * GARNET_Quit releases both singletons, so it belongs after the last use of either.
 */
#include "Garnet.h"

#include "CDeviceManager.h"
#include "COtherConfigManager.h"
#include "CSaveDeviceManager.h"
#include "CSingleton.h"

namespace
{

CDeviceManager* Manager()
{
    return CDeviceManager::Instance();
}

COtherConfigManager* OtherManager()
{
    return CSingleton<COtherConfigManager>::GetInstance();
}

// The first storage assignment of a channel (lowest storage server id), if any.
bool FirstAssignment(unsigned int channelID, CONFIGPACK_STRUCT::_ncfg_channel_storage_info& out)
{
    // The list is a local copy of the assignments, so choosing one changes nothing in the tree.
    // Taking the front entry as the lowest storage id relies on GetChannelStorageInfo filling the
    // list in that order.
    std::list<CONFIGPACK_STRUCT::_ncfg_channel_storage_info> assignments;
    Manager()->GetChannelStorageInfo(channelID, assignments);
    // With no assignment, out is left untouched, so callers must test the result before reading
    // it.
    if (assignments.empty())
        return false;
    out = assignments.front();
    return true;
}

} // namespace

int GARNET_Initial(unsigned int ownNodeType)
{
    return Manager()->Initial(ownNodeType);
}

void GARNET_Quit()
{
    // Quit has to run first, since it works on the instance that the next call releases.
    Manager()->Quit();
    CDeviceManager::ReleaseInstance();
    CSingleton<COtherConfigManager>::ReleaseInstance();
}

void GARNET_ClearNodeInfo()
{
    Manager()->ClearNodeInfo();
}

void GARNET_UpdateNodeInfo(CConfigPack* pack)
{
    Manager()->Update(pack, nullptr);
}

void GARNET_AddNodeUpdateObserver(CUpdateOperator* observer)
{
    Manager()->AddObserver(observer);
}

void GARNET_DelNodeUpdateObserver(CUpdateOperator* observer)
{
    Manager()->DeleteObserver(observer);
}

void GARNET_UpdateOtherInfo(CConfigPack* pack)
{
    OtherManager()->Update(pack);
}

void GARNET_AddOtherUpdateObserver(CObserver<CConfigPack*>* observer)
{
    OtherManager()->AddObserver(observer);
}

void GARNET_DelOtherUpdateObserver(CObserver<CConfigPack*>* observer)
{
    OtherManager()->DeleteObserver(observer);
}

unsigned int GARNET_GetChannelID(unsigned int deviceID, unsigned char channelIndex)
{
    return Manager()->GetChannelID(deviceID, channelIndex);
}

int GARNET_GetAllNodeInfo(CConfigPack& pack)
{
    // This goes through a static function of CSaveDeviceManager instead of the Manager() accessor
    // used by its neighbours.
    return CSaveDeviceManager::GetAllDeviceInfo(pack);
}

unsigned int GARNET_GetChannelStorageServer(unsigned int channelID)
{
    CONFIGPACK_STRUCT::_ncfg_channel_storage_info first;
    return FirstAssignment(channelID, first) ? static_cast<unsigned int>(first.storageID) : 0;
}

unsigned int GARNET_GetChannelPartitionGroup(unsigned int channelID)
{
    CONFIGPACK_STRUCT::_ncfg_channel_storage_info first;
    // Server and partition group are looked up by separate calls. If a pack changes the
    // assignments between the two, they can describe different assignments.
    return FirstAssignment(channelID, first) ? static_cast<unsigned int>(first.partitionID) : 0;
}

unsigned int GARNET_GetEMapNodeID()
{
    return Manager()->GetEMapID();
}

unsigned int GARNET_GetADUNodeID()
{
    return Manager()->GetADUID();
}

unsigned int GARNET_GetRSUNodeID()
{
    return Manager()->GetRootNodeID();
}

unsigned int GARNET_GetTarnNodeID()
{
    return Manager()->GetTarnNodeID();
}

bool GARNET_IsNodeCfgID(unsigned int itemID)
{
    // The static call avoids Manager(), which would create the instance.
    return CDeviceManager::IsNodeCfgID(itemID);
}

bool GARNET_SetServiceIPPort(unsigned int nodeID, const char** addressList,
                             const char** addressList2, int count, unsigned short port,
                             CConfigPack* pack)
{
    return Manager()->SetServiceIPPort(nodeID, addressList, addressList2, count, port, pack);
}

bool GARNET_GetNodeCfgInfo(unsigned short itemID, CConfigPack& pack, unsigned int nodeID)
{
    return Manager()->GetNodeCfgInfo(itemID, pack, nodeID);
}

bool GARNET_GetNodeInfo(CConfigPack& pack, unsigned int nodeID,
                        CONFIGPACK_STRUCT::OPERATOR_TYPE operation)
{
    return Manager()->GetNodeInfo(nodeID, &pack, operation);
}

bool GARNET_GetConfigPackByID(unsigned int* itemIDs, int count, CConfigPack& pack)
{
    return Manager()->GetConfigPackByID(itemIDs, count, pack);
}
