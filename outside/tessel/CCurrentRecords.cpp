#include "CCurrentRecords.h"

#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Garnet.h"
#include "Warden.h"

#include <cstring>

using namespace CONFIGPACK_STRUCT;

namespace {

// The node's record as the node manager lists it, when it is of the expected kind.
template <class Record>
bool NodeRecord(unsigned int nodeID, unsigned int itemID, Record& record)
{
    CConfigPack pack;
    if (nodeID == 0 || !GARNET_GetNodeInfo(pack, nodeID, OPERATOR_MODIFY))
        return false;
    CBlockInfoIterator blocks(pack, static_cast<int>(itemID));
    if (!blocks.HasNext())
        return false;
    CExplainBlock block(blocks.GetNext());
    const Record* found = block.GetNext<Record>();
    if (found == nullptr)
        return false;
    std::memcpy(&record, found, sizeof(record));
    return true;
}

template <class Iterator>
std::vector<unsigned int> ChildIDs(unsigned int deviceID)
{
    std::vector<unsigned int> ids;
    Iterator children(deviceID);
    while (children.HasNext())
        ids.push_back(children.GetNext()->GetNodeID());
    return ids;
}

} // namespace

bool CCurrentRecords::User(unsigned int userID, _user_info& record)
{
    return userID != 0 && WARDEN_GetUserInfo(userID, record);
}

bool CCurrentRecords::UserRights(unsigned int userID, std::map<unsigned int, unsigned long long>& rights)
{
    CUserIterator it(userID);
    if (!it.HasUser())
        return false;
    it.GetNext()->GetRightsList(rights);
    return true;
}

bool CCurrentRecords::Device(unsigned int nodeID, _ncfg_device_info& record)
{
    return NodeRecord(nodeID, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_INFO, record);
}

bool CCurrentRecords::Channel(unsigned int nodeID, _ncfg_device_ch_info& record)
{
    return NodeRecord(nodeID, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_CH_INFO, record);
}

bool CCurrentRecords::Sensor(unsigned int nodeID, _ncfg_device_sensor_info& record)
{
    return NodeRecord(nodeID, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_SENSOR_INFO, record);
}

bool CCurrentRecords::Area(unsigned int nodeID, _ncfg_area_info& record)
{
    return NodeRecord(nodeID, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_INFO, record);
}

bool CCurrentRecords::IsArea(unsigned int nodeID)
{
    if (nodeID == 0)
        return false;
    COneNodeIterator it(nodeID);
    const CLocalNode* node = it.GetNode();
    return node != nullptr && node->IsArea();
}

unsigned int CCurrentRecords::AreaOf(unsigned int nodeID)
{
    unsigned int parent = 0;
    {
        COneNodeIterator it(nodeID);
        const CLocalNode* node = it.GetNode();
        if (node == nullptr)
            return 0;
        parent = node->GetAreaParentNodeID();
    }
    return IsArea(parent) ? parent : 0;
}

std::vector<unsigned int> CCurrentRecords::Channels(unsigned int deviceID)
{
    return ChildIDs<CDevCHIterator>(deviceID);
}

std::vector<unsigned int> CCurrentRecords::Sensors(unsigned int deviceID)
{
    return ChildIDs<CDevSensorIterator>(deviceID);
}

bool CCurrentRecords::HasStreamInfo(unsigned int nodeID)
{
    COneNodeIterator it(nodeID);
    const CLocalNode* node = it.GetNode();
    const char* text = node ? node->GetChStreamInfo() : nullptr;
    return text != nullptr && text[0] != '\0';
}
