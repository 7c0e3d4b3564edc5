/*
 * Reacts to stored configuration changes by closing a device's connection when its login data no
 * longer matches or its record is deleted. Each handler ignores a missing node and passes the
 * change through NotifyEveryOne, whose two notify hooks have empty bodies here. ModifyItem
 * compares the old and new node to decide on a drop, while DeleteItem decides by the item id in
 * the pack. The order differs on purpose of the flow: a modified device is dropped before the
 * notification, a deleted one after it.
 */
#include "CUpdateRSUCfg.h"

#include "CConfigPack.h"
#include "CLocalNode.h"
#include "CNetNode.h"
#include "CNetNodeIterator.h"

#include <cstring>
#include <strings.h>

namespace {

// Device records.
const unsigned int kDeviceItemID = 513;

} // namespace

// Compares port, then both addresses, then credentials, and stops at the first difference. A
// missing node on either side counts as no change, so no connection is dropped for it. "Admin"
// against "admin" is a change as a user name but not as a host name.
bool CUpdateRSUCfg::IsNeedReLogin(const CLocalNode* oldNode, const CLocalNode* newNode) const
{
    if (oldNode == nullptr || newNode == nullptr)
        return false;
    tuint16 oldPort = 0;
    tuint16 newPort = 0;
    oldNode->GetPort(oldPort);
    newNode->GetPort(newPort);
    if (oldPort != newPort)
        return true;
    // Host names and addresses do not depend on letter case; credentials do.
    char oldAddress[128] = {}, oldSecond[128] = {};
    char newAddress[128] = {}, newSecond[128] = {};
    oldNode->GetConnectIP(oldAddress, sizeof(oldAddress), oldSecond, sizeof(oldSecond));
    newNode->GetConnectIP(newAddress, sizeof(newAddress), newSecond, sizeof(newSecond));
    if (strcasecmp(oldAddress, newAddress) != 0 || strcasecmp(oldSecond, newSecond) != 0)
        return true;
    // Nodes that are not devices are judged by port and address alone.
    if (!newNode->IsPU())
        return false;
    char oldUser[256] = {}, newUser[256] = {};
    // When the new user name cannot be read, the names are not compared and the password decides.
    if (newNode->GetUserName(newUser, sizeof(newUser))) {
        oldNode->GetUserName(oldUser, sizeof(oldUser));
        if (std::strcmp(oldUser, newUser) != 0)
            return true;
    }
    char oldPassword[128] = {}, newPassword[128] = {};
    oldNode->GetPassword(oldPassword, sizeof(oldPassword));
    newNode->GetPassword(newPassword, sizeof(newPassword));
    return std::strcmp(oldPassword, newPassword) != 0;
}

void CUpdateRSUCfg::NotifyEveryOne(unsigned int nodeID, unsigned int itemID, CConfigPack& pack)
{
    CNetNodeIterator all;
    while (CNetNode* peer = all.GetNext())
        NotifyClient(peer, nodeID, itemID, pack);
    NotifyConfigClient(pack);
}

void CUpdateRSUCfg::DropConnection(unsigned int nodeID)
{
    CNetNodeIterator it(nodeID);
    if (CNetNode* connection = it.GetNode())
        connection->Close();
}

unsigned int CUpdateRSUCfg::ItemID(const CConfigPack& pack)
{
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetConfigDataList(blocks);
    // The length is tested before the copy, so a block shorter than the item head gives 0 instead
    // of a read past its end. memcpy avoids any demand on the alignment of pData.
    if (blocks.empty() || blocks.front().pData == nullptr ||
        blocks.front().dataLen < static_cast<tint32>(sizeof(CONFIGPACK_STRUCT::NCFG_ITEM_HEAD)))
        return 0;
    CONFIGPACK_STRUCT::NCFG_ITEM_HEAD head;
    std::memcpy(&head, blocks.front().pData, sizeof(head));
    return static_cast<unsigned int>(head.itemID);
}

void CUpdateRSUCfg::AddItem(const CLocalNode* node, CConfigPack& pack)
{
    if (node)
        NotifyEveryOne(node->GetNodeID(), ItemID(pack), pack);
}

void CUpdateRSUCfg::ModifyItem(const CLocalNode* oldNode, const CLocalNode* newNode,
                               CConfigPack& pack)
{
    if (newNode == nullptr)
        return;
    // Only a device with changed login data is disconnected; a new name, for example, leaves the
    // connection open.
    if (newNode->IsPU() && IsNeedReLogin(oldNode, newNode))
        DropConnection(newNode->GetNodeID());
    NotifyEveryOne(newNode->GetNodeID(), ItemID(pack), pack);
}

void CUpdateRSUCfg::DeleteItem(const CLocalNode* node, CConfigPack& pack)
{
    if (node == nullptr)
        return;
    const unsigned int itemID = ItemID(pack);
    NotifyEveryOne(node->GetNodeID(), itemID, pack);
    // The item id limits the drop to deleted device records; a pack that deletes another kind of
    // item for a device keeps its connection.
    if (itemID == kDeviceItemID && node->IsPU())
        DropConnection(node->GetNodeID());
}

void CUpdateRSUCfg::AddTransferTree(const CLocalNode*, const CLocalNode* node, CConfigPack& pack)
{
    if (node)
        NotifyEveryOne(node->GetNodeID(), ItemID(pack), pack);
}

void CUpdateRSUCfg::DeleteTransferTree(const CLocalNode*, const CLocalNode* node, CConfigPack& pack)
{
    if (node)
        NotifyEveryOne(node->GetNodeID(), ItemID(pack), pack);
}

void CUpdateRSUCfg::AddAreaTree(const CLocalNode*, const CLocalNode* node, CConfigPack& pack)
{
    if (node)
        NotifyEveryOne(node->GetNodeID(), ItemID(pack), pack);
}

void CUpdateRSUCfg::DeleteAreaTree(const CLocalNode*, const CLocalNode* node, CConfigPack& pack)
{
    if (node)
        NotifyEveryOne(node->GetNodeID(), ItemID(pack), pack);
}
