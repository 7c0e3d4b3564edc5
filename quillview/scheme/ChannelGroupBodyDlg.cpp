/*
 * Sets up the shared list page for channel groups through a constant table and supplies the rows
 * below each group. AddMemberRows() looks up each stored channel id in the node tree, so the rows
 * show current names.
 */
#include "ChannelGroupBodyDlg.h"

#include "skin/SkinPictures.h"
#include "DwellChannelTree.h"
#include "funcpage/FuncPageCmdID.h"

#include <CIteratorBase.h>
#include <CLocalNode.h>

namespace {

// Values are matched to DwellListPage::Texts by position; keep the order of that struct.
const DwellListPage::Texts kTexts = {
    DWELL_ITEM_TYPE_GROUP,
    "CMDID_CHANGE_AND_DELETE_CAMERA_GROUP",
    "IDCS_CREATE_CHANGE_DELETE_CHANNEL_GROUP",
    "IDCS_CREATE_CHANGE_DELETE_CHANNEL_GROUP_ILLUSTRATE",
    "IDCS_BTN_CREATE_CAMERA_GROUP",
    SkinPicture::btn_create_camera_group,
    "IDCS_BELONG_AREA",
    150,
    "IDCS_MP_NAME",
    350,
    FUNC_PAGE_CMD_ID::CMDID_CREATE_CAMERA_GROUP,
    FUNC_PAGE_CMD_ID::CMDID_CHANGE_CAMERA_GROUP,
    FUNC_PAGE_CMD_ID::CMDID_DELETE_CAMERA_GROUP,
};

} // namespace

ChannelGroupBodyDlg::ChannelGroupBodyDlg(QWidget* parent) : DwellListPage(kTexts, parent)
{
}

void ChannelGroupBodyDlg::AddMemberRows(QTreeWidgetItem* row, const CDwellStore::Item& item)
{
    for (unsigned int channelId : item.m_ItemList) {
        COneNodeIterator channel(channelId);
        const CLocalNode* node = channel.GetNode();
        // A stored id that no longer leads to a channel gets no row, but it stays in the group's
        // list.
        if (node == nullptr || !node->IsChannel())
            continue;
        QString areaName;
        // If the parent node is missing or is not an area, the row is still added, with an empty
        // area name.
        COneNodeIterator area(node->GetAreaParentNodeID());
        if (area.GetNode() != nullptr && area.GetNode()->IsArea())
            areaName = DwellChannelTree::FullName(area.GetNode());
        AddChildRow(row, areaName, DwellChannelTree::FullName(node));
    }
}
