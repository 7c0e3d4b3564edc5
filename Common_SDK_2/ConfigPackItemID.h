// Data item ids of configuration blocks. The values are stored in the database, the export
// file and the outside managers' packs, so they never change. Each comment names the record
// type of the payload and its size; the record types live with their owners.
#pragma once

namespace CONFIGPACK_DATA_ITEM_ID
{

enum data_item_id
{
    // Node tree
    NCFG_ITEM_DEVICE_INFO = 0x201,            // _ncfg_device_info, 276
    NCFG_ITEM_DEVICE_CH_INFO = 0x202,         // _ncfg_device_ch_info, 96
    NCFG_ITEM_STORAGE_INFO = 0x203,           // _ncfg_storage_info, 1764
    NCFG_ITEM_TRANSFER_INFO = 0x204,          // _ncfg_transfer_info, 1816
    NCFG_ITEM_OTHER_SERVER_INFO = 0x205,      // _ncfg_other_server_info, 1760 (alarm, e-map)
    NCFG_ITEM_ID_MAP_INFO = 0x206,            // _ncfg_id_map_info, 24
    NCFG_ITEM_SCHEDULE_TIME_SECTION = 0x207,  // _schedule_time_section, 48
    NCFG_ITEM_SCHEDULE_NAME = 0x208,          // _schedule_name, 260
    NCFG_ITEM_DISPATCH_TREE = 0x209,          // _ncfg_disptch_device_info, 16 (transfer tree)
    NCFG_ITEM_CHANNEL_STORAGE_INFO = 0x20A,   // _ncfg_channel_storage_info, 24
    NCFG_ITEM_AREA_INFO = 0x20C,              // _ncfg_area_info, 72
    NCFG_ITEM_AREA_TREE = 0x20D,              // _ncfg_disptch_device_info, 16 (area tree)
    NCFG_ITEM_DEVICE_SENSOR_INFO = 0x20E,     // _ncfg_device_sensor_info, 92
    NCFG_ITEM_CH_STREAM_INFO = 0x20F,         // _ncfg_ch_stream_info, 260

    // Storage partitions and schedules
    NCFG_ITEM_NET_PARTITION_INFO = 0x301,     // _net_partition_info, 36
    NCFG_ITEM_PARTITION_GROUP = 0x302,        // _partition_group, 36
    NCFG_ITEM_RECORD_SCHEDULE = 0x303,        // _node_schedule_info, 8

    // Users and rights
    NCFG_ITEM_USER_INFO = 0x501,              // _user_info, 520
    NCFG_ITEM_NODE_ACCESS_RIGHTS = 0x502,     // _node_access_rights, 24

    // Alarm schedules and triggers
    NCFG_ITEM_MOTION_SCHEDULE = 0x601,        // _node_schedule_info, 8
    NCFG_ITEM_SENSOR_SCHEDULE = 0x602,        // _node_schedule_info, 8
    NCFG_ITEM_ALARM_TRIGGER = 0x603,          // _alarm_trigger_info, 48

    // Local settings of the program
    NCFG_ITEM_SNAP_FRAME_NUM = 0x20001,           // _tagSnap_Frame_Num, 4
    NCFG_ITEM_VIDEO_DISPLAY_PARAM = 0x20002,      // _tagVideo_Display_Param, 8
    NCFG_ITEM_PATH_INFO = 0x20003,                // _tagPath_Info, 768
    NCFG_ITEM_ALARM_PREVIEW_PARAM = 0x20005,      // _tagAlarm_Preview_Param, 20
    NCFG_ITEM_DWELL_ITEM_INFO = 0x20006,          // _tagDWell_Item_Info, 88
    NCFG_ITEM_DWELL_ITEM_RELATE = 0x20007,        // _tagDWell_Item_Relate, 16
    NCFG_ITEM_PAGE_ITEM_INFO = 0x20008,           // _tagPage_Item_Info, 100
    NCFG_ITEM_PAGE_ITEM_INFO_EXT = 0x20009,       // _tagPage_Item_Info_Ext, 1560
    NCFG_ITEM_DEVICE_STREAM_INFO = 0x2000A,       // _tagDevice_Stream_Info, 8
    NCFG_ITEM_SERVER_START_MAINTAIN = 0x2000B,    // _tagServer_Start_Maintain_Param, 152
    NCFG_ITEM_LOCAL_LOG_MAINTAIN = 0x2000C,       // _tagLocal_Log_Maintian_Param, 4
    NCFG_ITEM_DEFAULT_USER_RIGHT = 0x2000D,       // tuint32, 4
    NCFG_ITEM_ALARM_MANUAL_TRIGGER = 0x2000E,     // _tagAlarm_Manual_Trigger_Param, 80
    NCFG_ITEM_TIME_SETUP = 0x20012,               // time setup record
};

} // namespace CONFIGPACK_DATA_ITEM_ID
