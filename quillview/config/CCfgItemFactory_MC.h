// The program's factory: the twelve settings items under their item ids.
#pragma once

#include "CCfgItem_AbstractFactoryBase.h"

class CCfgItemFactory_MC : public CCfgItem_AbstractFactoryBase
{
public:
    // Item ids of the settings items.
    enum
    {
        CFG_ITEM_DWELL_SOLUTION = 256,
        CFG_ITEM_ALARM_PREVIEW = 257,
        CFG_ITEM_TAB_PAGE = 258,
        CFG_ITEM_BASIC_SETTING = 262,
        CFG_ITEM_CH_STREAM = 263,
        CFG_ITEM_SNAP_FRAME_COUNT = 264,
        CFG_ITEM_VIDEO_PARAM = 265,
        CFG_ITEM_PATH = 266,
        CFG_ITEM_SYS_MAINTAIN = 267,
        CFG_ITEM_MANUAL_TRIGGER_ALARM = 268,
        CFG_ITEM_LOG_MAINTAIN = 269,
        CFG_ITEM_USER_RIGHT = 270,
    };

    int CreateCfgItems(std::map<unsigned int, CConfigItemBase*>& items) override;
    void DestroyCfgItems(std::map<unsigned int, CConfigItemBase*>& items) override;
};
