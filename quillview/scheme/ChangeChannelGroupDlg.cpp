/*
 * Describes the menu of a single channel group as a constant table and hands it to DwellMenuPage,
 * which supplies all the behaviour.
 */
#include "ChangeChannelGroupDlg.h"

#include "skin/SkinPictures.h"
#include "CDwellStore.h"
#include "funcpage/FuncPageCmdID.h"

namespace {

// The values are matched to DwellMenuPage::Texts by position, so their order must follow that
// struct. The final flag is false only for the link that leads to the other groups.
const DwellMenuPage::Texts kTexts = {
    DWELL_ITEM_TYPE_GROUP,
    "IDCS_CHANGE_MONITORING_POINT_GROUP_INFO",
    "IDCS_CHANGE_MONITORING_POINT_GROUP_INFO_ILLUSTRATE",
    SkinPicture::ch_group_des,
    {{"IDCS_CHANGE_GROUP_NAME", "nameLink", FUNC_PAGE_CMD_ID::CMDID_CHANGE_CAMERA_GROUP_NAME, true},
     {"IDCS_CHANGE_GROUP_TIME", "dwellTimeLink",
      FUNC_PAGE_CMD_ID::CMDID_CHANGE_CAMERA_GROUP_DWELL_TIME, true},
     {"IDCS_ADD_OR_REMOVE_MP_FROM_GROUP", "memberLink",
      FUNC_PAGE_CMD_ID::CMDID_CHANGE_CAMERA_GOURP_MONITOR_SPOT, true},
     {"IDCS_CHECK_OR_CHANGE_MP_OF_OTHER_GROUP", "otherLink",
      FUNC_PAGE_CMD_ID::CMDID_CHANGE_AND_DELETE_CAMERA_GROUP, false}},
};

} // namespace

ChangeChannelGroupDlg::ChangeChannelGroupDlg(QWidget* parent) : DwellMenuPage(kTexts, parent)
{
}
