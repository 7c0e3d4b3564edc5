/*
 * Describes the scheme menu as a table and leaves the page's behaviour to DwellMenuPage.
 */
#include "SchemeChangeDlg.h"

#include "skin/SkinPictures.h"
#include "CDwellStore.h"
#include "funcpage/FuncPageCmdID.h"

namespace {

// Filled by position: each link gives its text, object name, page command and flag. The three
// links that change the scheme carry true, the one to other schemes false.
const DwellMenuPage::Texts kTexts = {
    DWELL_ITEM_TYPE_SOLUTION,
    "IDCS_CHANGE_MP_GROUP_DWELL_SCHEME",
    "IDCS_CHANGE_MP_GROUP_DWELL_SCHEME_ILLUSTRATE",
    SkinPicture::scheme_des,
    {{"IDCS_CHANGE_GROUP_DWELL_SCHEME_NAME", "nameLink",
      FUNC_PAGE_CMD_ID::CMDID_CHANGE_CAMERA_SCHEME_NAME, true},
     {"IDCS_CHANGE_GROUP_TIME", "dwellTimeLink",
      FUNC_PAGE_CMD_ID::CMDID_CHNAGE_CAMERA_SCHEME_DWELL_TIME, true},
     {"IDCS_ADD_REMOVE_SCHEME_GROUP", "memberLink",
      FUNC_PAGE_CMD_ID::CMDID_CHNAGE_CAMERA_SCHEME_GROUP, true},
     {"IDCS_VIEW_CHANGE_OTHER_SCHEME_INFO", "otherLink",
      FUNC_PAGE_CMD_ID::CMDID_CHANGE_AND_DELETE_CAMERA_SCHEME, false}},
};

} // namespace

SchemeChangeDlg::SchemeChangeDlg(QWidget* parent) : DwellMenuPage(kTexts, parent)
{
}
