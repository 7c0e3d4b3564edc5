// Elements of the local settings blocks 0x20001 to 0x2000E. Pages of other subsystems fill
// them and hand them over in configuration packs: packed to 4 bytes, little endian, texts
// UTF-8 and zero-terminated inside their fixed fields.
#pragma once

#include "BaseTypes.h"

#include <cstddef>

#pragma pack(push, 4)

// 0x20001: pictures per snapshot command.
struct _tagSnap_Frame_Num
{
    tuint32 dwSnapNum;
};

// 0x20002: scaling of the picture in a display cell and the title shown in it.
struct _tagVideo_Display_Param
{
    tint32 nDisplayProportion; // 3 fill the cell, 4 keep the picture's aspect ratio
    tint32 nTitleFormat;       // 1 none, 2 and 3 the page's two title choices
};

// 0x20003: the backup, recording and snapshot folders.
struct _tagPath_Info
{
    char szBackupPath[256];
    char szRecordPath[256];
    char szCapturePath[256];
};

// 0x20005: behaviour of the alarm preview view.
struct _tagAlarm_Preview_Param
{
    tint32 nAutoPopPreview;
    tint32 nAutoFullScreen;
    tint32 nFullScreenMonitor;
    tint32 nImageDefaultCount;
    tint32 nDelayTime;
};

// 0x20006: a dwell scheme (type 1) or channel group (type 2). An add with id 0 asks for a
// new id.
struct _tagDWell_Item_Info
{
    tuint64 dwItemID;
    char szItemName[64];
    tint64 nDWellTime;
    tuint8 byItemType;
    tuint8 byReserved[7];
};

// 0x20007: one member of a scheme or channel group. Item id 0 in an add block stands for the
// id given out last in the same update.
struct _tagDWell_Item_Relate
{
    tuint64 dwItemID;
    tuint64 dwSubItemID;
};

// 0x20008: a view of the main window. The rectangle keeps the shell's assignment: Left holds
// the vertical position, Top the horizontal one.
struct _tagPage_Item_Info
{
    tuint32 dwItemID;
    tint32 nPageType;
    char szItemName[64];
    tint32 nPageDisplayState;
    tint32 nMonitorIndex;
    tint32 nLeft;
    tint32 nTop;
    tint32 nRight;
    tint32 nBottom;
    tuint32 dwViewDisplayState;
};

// 0x20009: the cells of a live, playback or alarm preview view.
struct _tagPage_Item_Info_Ext
{
    static const int MAX_CELLS = 128;

    tuint32 dwItemID;
    tuint8 bySolutionDWell;
    tuint8 byReserved1[3];
    tuint32 dwSolutionDWellID;
    tuint8 byReserved2[8];
    tint32 nDivideCount;
    tint32 nSubItemState[MAX_CELLS];
    tuint32 dwSubItemID[MAX_CELLS];
    tuint8 byReserved3[512];
};

// 0x2000A: the lowest stream a device's channels are opened with (0 = no restriction).
struct _tagDevice_Stream_Info
{
    tuint32 dwDeviceID;
    tint32 nStream;
};

// 0x2000B: start-up and maintenance choices.
struct _tagServer_Start_Maintain_Param
{
    tint32 nAutoLogin;
    tint32 nAutoStart;
    tint32 nRestartPC;
    char szUserName[64];
    char szPassword[64];
    tint32 nIntervalDay;
    tuint64 ullRebootTime; // milliseconds since 1970-01-01 00:00 UTC
};

// 0x2000C: days the local logs are kept.
struct _tagLocal_Log_Maintian_Param
{
    tint32 nLogLiveDays;
};

// 0x2000E: the alarm output switched from the status bar.
struct _tagAlarm_Manual_Trigger_Param
{
    tuint64 dwDeviceID;
    tint32 nAlarmOutIndex;
    char szAlarmName[64];
    tint32 nEnable;
};

#pragma pack(pop)

// 0x2000D carries one tuint32: non-zero gives new resources default permissions.
typedef tuint32 _tagUser_Right_Param;

static_assert(sizeof(_tagSnap_Frame_Num) == 4, "_tagSnap_Frame_Num is 4 bytes");
static_assert(sizeof(_tagVideo_Display_Param) == 8, "_tagVideo_Display_Param is 8 bytes");
static_assert(sizeof(_tagPath_Info) == 768, "_tagPath_Info is 768 bytes");
static_assert(sizeof(_tagAlarm_Preview_Param) == 20, "_tagAlarm_Preview_Param is 20 bytes");
static_assert(sizeof(_tagDWell_Item_Info) == 88, "_tagDWell_Item_Info is 88 bytes");
static_assert(offsetof(_tagDWell_Item_Info, nDWellTime) == 72, "dwell time at 72");
static_assert(offsetof(_tagDWell_Item_Info, byItemType) == 80, "item type at 80");
static_assert(sizeof(_tagDWell_Item_Relate) == 16, "_tagDWell_Item_Relate is 16 bytes");
static_assert(sizeof(_tagPage_Item_Info) == 100, "_tagPage_Item_Info is 100 bytes");
static_assert(offsetof(_tagPage_Item_Info, dwViewDisplayState) == 96, "view state at 96");
static_assert(sizeof(_tagPage_Item_Info_Ext) == 1560, "_tagPage_Item_Info_Ext is 1560 bytes");
static_assert(offsetof(_tagPage_Item_Info_Ext, nDivideCount) == 20, "cell count at 20");
static_assert(offsetof(_tagPage_Item_Info_Ext, dwSubItemID) == 536, "cell ids at 536");
static_assert(sizeof(_tagDevice_Stream_Info) == 8, "_tagDevice_Stream_Info is 8 bytes");
static_assert(sizeof(_tagServer_Start_Maintain_Param) == 152,
              "_tagServer_Start_Maintain_Param is 152 bytes");
static_assert(offsetof(_tagServer_Start_Maintain_Param, ullRebootTime) == 144,
              "restart time at 144");
static_assert(sizeof(_tagLocal_Log_Maintian_Param) == 4, "_tagLocal_Log_Maintian_Param is 4 bytes");
static_assert(sizeof(_tagAlarm_Manual_Trigger_Param) == 80,
              "_tagAlarm_Manual_Trigger_Param is 80 bytes");
static_assert(offsetof(_tagAlarm_Manual_Trigger_Param, nEnable) == 76, "enabled at 76");
static_assert(sizeof(_tagUser_Right_Param) == 4, "the default right element is 4 bytes");
