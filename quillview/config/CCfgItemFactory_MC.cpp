/*
 * Fills a caller's map with one newly allocated settings item per item id and later deletes them
 * through the same map, which is the only record of the items between the two calls.
 */
#include "CCfgItemFactory_MC.h"

#include "CCfgItem_AlarmPreviewSet.h"
#include "CCfgItem_BasicSetting.h"
#include "CCfgItem_CHStreamSet.h"
#include "CCfgItem_DWellSolution.h"
#include "CCfgItem_LogMaintainInfo.h"
#include "CCfgItem_ManualTriggerAlarmSet.h"
#include "CCfgItem_PathSet.h"
#include "CCfgItem_SnapFrameCount.h"
#include "CCfgItem_SysMaintainSet.h"
#include "CCfgItem_TabPage.h"
#include "CCfgItem_UserRightSet.h"
#include "CCfgItem_VideoParam.h"

int CCfgItemFactory_MC::CreateCfgItems(std::map<unsigned int, CConfigItemBase*>& items)
{
    // The map should come in empty: each assignment replaces the pointer held under its id without
    // deleting it, so filling a map twice would leak the first set.
    items[CFG_ITEM_ALARM_PREVIEW] = new CCfgItem_AlarmPreviewSet;
    items[CFG_ITEM_DWELL_SOLUTION] = new CCfgItem_DWellSolution;
    items[CFG_ITEM_TAB_PAGE] = new CCfgItem_TabPage;
    items[CFG_ITEM_BASIC_SETTING] = new CCfgItem_BasicSetting;
    items[CFG_ITEM_CH_STREAM] = new CCfgItem_CHStreamSet;
    items[CFG_ITEM_SNAP_FRAME_COUNT] = new CCfgItem_SnapFrameCount;
    items[CFG_ITEM_VIDEO_PARAM] = new CCfgItem_VideoParam;
    items[CFG_ITEM_PATH] = new CCfgItem_PathSet;
    items[CFG_ITEM_SYS_MAINTAIN] = new CCfgItem_SysMaintainSet;
    items[CFG_ITEM_MANUAL_TRIGGER_ALARM] = new CCfgItem_ManualTriggerAlarmSet;
    items[CFG_ITEM_LOG_MAINTAIN] = new CCfgItem_LogMaintainInfo;
    items[CFG_ITEM_USER_RIGHT] = new CCfgItem_UserRightSet;
    return 1;
}

void CCfgItemFactory_MC::DestroyCfgItems(std::map<unsigned int, CConfigItemBase*>& items)
{
    for (auto& entry : items)
        delete entry.second;
    // Removes the dangling pointers, so a second call finds nothing to delete.
    items.clear();
}
