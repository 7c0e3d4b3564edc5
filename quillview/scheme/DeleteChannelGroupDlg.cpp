/*
 * Adds to the pack the relation removals that go with deleting a channel group; nothing is
 * submitted here.
 */
#include "DeleteChannelGroupDlg.h"

DeleteChannelGroupDlg::DeleteChannelGroupDlg(QWidget* parent)
    : DwellDeletePage(DWELL_ITEM_TYPE_GROUP, "IDCS_DELETE_MP_GROUP_S",
                      "IDCS_DELETE_MP_GROUP_ILLUSTRATE", parent)
{
}

void DeleteChannelGroupDlg::AddRelationRemovals(CConfigPack& pack, const CDwellStore::Item& item)
{
    const unsigned int groupId = item.m_dwItemID;
    // If schemes 2 and 5 list group 7, which holds channels 11 and 12, the blocks are {2, 7}, {5,
    // 7}, {7, 11} and {7, 12}, in that order.
    for (const CDwellStore::Item& scheme : CDwellStore::All(DWELL_ITEM_TYPE_SOLUTION))
        for (unsigned int member : scheme.m_ItemList)
            if (member == groupId)
                CDwellStore::AddRelateBlock(pack, scheme.m_dwItemID, groupId,
                                            CONFIGPACK_STRUCT::OPERATOR_DELETE);
    for (unsigned int channelId : item.m_ItemList)
        CDwellStore::AddRelateBlock(pack, groupId, channelId, CONFIGPACK_STRUCT::OPERATOR_DELETE);
}
