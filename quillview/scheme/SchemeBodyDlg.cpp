/*
 * Sets up the shared dwell list page for schemes and adds the groups of each scheme as child rows.
 */
#include "SchemeBodyDlg.h"

#include "skin/SkinPictures.h"
#include "funcpage/FuncPageCmdID.h"

namespace {

// The values are matched to the fields of Texts by position, so their order must follow that
// struct.
const DwellListPage::Texts kTexts = {
    DWELL_ITEM_TYPE_SOLUTION,
    "CMDID_CHANGE_AND_DELETE_CAMERA_SCHEME",
    "IDCS_CREATE_CHANGE_DELETE_GROUP_SCHEME",
    "IDCS_CREATE_CHANGE_DELETE_GROUP_SCHEME_ILLUSTRATE",
    "IDCS_BTN_CREATE_SCHEME",
    SkinPicture::btn_create_scheme,
    "IDCS_GROUP_NAME",
    150,
    "IDCS_GROUP_NUMBER",
    150,
    FUNC_PAGE_CMD_ID::CMDID_CREATE_CAMERA_SCHEME,
    FUNC_PAGE_CMD_ID::CMDID_CHANGE_CAMERA_SCHEME,
    FUNC_PAGE_CMD_ID::CMDID_DELETE_CAMERA_SCHEME,
};

} // namespace

SchemeBodyDlg::SchemeBodyDlg(QWidget* parent) : DwellListPage(kTexts, parent)
{
}

void SchemeBodyDlg::AddMemberRows(QTreeWidgetItem* row, const CDwellStore::Item& item)
{
    for (unsigned int groupId : item.m_ItemList) {
        CDwellStore::Item group;
        // A group id that the store can't find gets no row; the others keep the order of the
        // member list.
        if (CDwellStore::Find(DWELL_ITEM_TYPE_GROUP, groupId, group))
            AddChildRow(row, group.m_strItemName, QString::number(groupId));
    }
}
