// The registration table and the view factories' registration functions. Each row builds its
// page hidden as a child of the view's top widget, files it under its element id and in the
// top widget's page list, and registers it under the view id as group with a command object of
// its own class. A page reached under two command ids is built once and registered twice.
#include "FuncPageRegistration.h"

#include "funcpage/CExeShortcutCmdObject.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "playback/CFuncPageBackupByTime.h"
#include "funcpage/CFuncPageFuncPane.h"
#include "funcpage/CFuncPanePage.h"
#include "funcpage/FuncPaneCfgReader.h"
#include "funcpage/FuncPageCmdID.h"
#include "funcpage/FuncPageCmdObjects.h"

#include "Alarm/Vyre_AlarmPreviewFuncPageMain.h"
#include "Alarm/Vyre_AlarmVideoDisplayandFuncUI.h"
#include "live/CLivePreview.h"
#include "live/CLivePreviewFuncPageMain.h"
#include "live/Vyre_LiveVideoDisplayAndFuncUI.h"
#include "widgets/ToolbarButton.h"
#include "widgets/VideoToolbar.h"
#include "playback/DevSynPBResourceCtrl.h"
#include "playback/DevSynPBVideoDisplay.h"
#include "playback/DevSynPBViewTopWnd.h"
#include "playback/PBBackupByTime.h"
#include "playback/PlaybackControlBar.h"
#include "playback/PlaybackTimeSlider.h"
#include "playback/PlaybackVideo.h"
#include "playback/PlaybackViewTopWnd.h"
#include "Alarm/CAlarmPreviewViewWnds.h"
#include "playback/CDevSynPlaybackViewWnd.h"
#include "funcpage/CFuncPaneViewWnd.h"
#include "live/CLiveViewWnd.h"
#include "system/CLocalLogViewWnd.h"
#include "playback/CPlaybackViewWnd.h"
#include "CViewAlarmPreviewFactory.h"
#include "CViewDevSynPlaybackFactory.h"
#include "shell/CViewElement.h"
#include "CViewFuncPaneFactory.h"
#include "CViewLiveFactory.h"
#include "CViewLogFactory.h"
#include "CViewPlaybackFactory.h"
#include "shell/CViewTopWidget.h"
#include "system/LocalLogViewTopWnd.h"
#include "user/RIGHT_TYPE_DEF.h"

#include "Alarm/AMMAddRemoveAlarmInSpotDlg.h"
#include "Alarm/AMMAlarmInConfigDlg.h"
#include "Alarm/AMMChangeAreaOfSensorDlg.h"
#include "Alarm/AMMRenameSensorDlg.h"
#include "Alarm/AMMSetAlarmInRelateActionDlg.h"
#include "Alarm/UpdateAlarmPreviewSetDlg.h"
#include "device/AddAreaDlg.h"
#include "device/AddDeviceDlg.h"
#include "device/AreaBodyDlg.h"
#include "device/DeviceAreaDeleteDlg.h"
#include "device/DeviceBodyDlg.h"
#include "device/DeviceChangeDlg.h"
#include "device/DeviceDeleteDlg.h"
#include "device/DeviceModifyAddressDlg.h"
#include "device/DeviceModifyAreaNameDlg.h"
#include "device/DeviceModifyDevNumDlg.h"
#include "device/DeviceModifyNameDlg.h"
#include "device/DeviceModifyPassword.h"
#include "device/DeviceModifyPortDlg.h"
#include "device/DeviceModifyStreamDlg.h"
#include "device/DeviceModifyUserNameDlg.h"
#include "device/DeviceMonitorSpotAddDlg.h"
#include "device/DeviceMonitorSpotChangeAreaDlg.h"
#include "device/DeviceMonitorSpotDeleteDlg.h"
#include "devicecfg/DeviceAlarmInTriggerAndScheduleConfigDlg.h"
#include "devicecfg/DeviceAlarmOutputConfigDlg.h"
#include "devicecfg/DeviceBaseConfigDlg.h"
#include "devicecfg/DeviceDDNSConfigDlg.h"
#include "devicecfg/DeviceDiskInfoViewDlg.h"
#include "devicecfg/DeviceEmailConfigDlg.h"
#include "devicecfg/DeviceExceptionAlarmConfigDlg.h"
#include "devicecfg/DeviceModifyNetworkConfigDlg.h"
#include "devicecfg/DeviceModifyTimeConfigDlg.h"
#include "devicecfg/DeviceMonitorSpotImgDisplayDlg.h"
#include "devicecfg/DeviceMonitorSpotImgQualityDlg.h"
#include "devicecfg/DeviceMonitorSpotImgSetupDlg.h"
#include "devicecfg/DeviceMonitorSpotMotionAlarmDlg.h"
#include "devicecfg/DeviceMonitorSpotMotionAlarmSysDlg.h"
#include "devicecfg/DeviceMonitorSpotMotionDetectionDlg.h"
#include "devicecfg/DeviceMonitorSpotPTZCruiseSetupDlg.h"
#include "devicecfg/DeviceMonitorSpotPTZPresetSetupDlg.h"
#include "devicecfg/DeviceMonitorSpotPTZProtocolSetupDlg.h"
#include "devicecfg/DeviceMonitorSpotPTZTrackSetupDlg.h"
#include "devicecfg/DeviceMonitorSpotRecordSetupDlg.h"
#include "devicecfg/DeviceMonitorSpotRecordSetupSysDlg.h"
#include "devicecfg/DeviceMonitorSpotVideoLossDlg.h"
#include "devicecfg/DeviceMonitorSpotVideoLossSysDlg.h"
#include "devicecfg/DeviceUserManageDlg.h"
#include "devicecfg/DeviceViewLogDlg.h"
#include "scheme/AddChannelGroupDlg.h"
#include "scheme/AddSchemeDlg.h"
#include "scheme/ChangeChannelGroupDlg.h"
#include "scheme/ChangeChannelGroupDwellTimeDlg.h"
#include "scheme/ChangeChannelGroupMonitorSpotDlg.h"
#include "scheme/ChangeChannelGroupNameDlg.h"
#include "scheme/ChannelGroupBodyDlg.h"
#include "scheme/DeleteChannelGroupDlg.h"
#include "scheme/ScheduleAddModifyDeleteDlg.h"
#include "scheme/ScheduleCreateDlg.h"
#include "scheme/ScheduleDeleteDlg.h"
#include "scheme/ScheduleModifyDlg.h"
#include "scheme/ScheduleModifyNameDlg.h"
#include "scheme/ScheduleModifyTimeSectionDlg.h"
#include "scheme/SchemeBodyDlg.h"
#include "scheme/SchemeChangeDlg.h"
#include "scheme/SchemeDeleteDlg.h"
#include "scheme/SchemeModifGroupDlg.h"
#include "scheme/SchemeModifyDwellTimeDlg.h"
#include "scheme/SchemeModifyNameDlg.h"
#include "system/BackupCfgDlg.h"
#include "system/BackupPathSetDlg.h"
#include "system/CapturePathSetDlg.h"
#include "system/LogMaintainDlg.h"
#include "system/ResumeCfgDlg.h"
#include "system/SetCaptureDefaultNumberDlg.h"
#include "system/SystemConfigBodyDlg.h"
#include "system/SystemManualTriggerCmdDlg.h"
#include "system/SystemStartAndMainTainDlg.h"
#include "system/VideoFrameAndTitleDisplayDlg.h"
#include "user/AddUserDlg.h"
#include "user/ChangeUserDlg.h"
#include "user/UserDeleteDlg.h"
#include "user/UserManagerBodyDlg.h"
#include "user/UserModifyDescriptDlg.h"
#include "user/UserModifyEmailDlg.h"
#include "user/UserModifyEnableRightCtrlDlg.h"
#include "user/UserModifyLockUnlockDlg.h"
#include "user/UserModifyNameDlg.h"
#include "user/UserModifyPasswordDlg.h"
#include "user/UserModifyTelephoneDlg.h"
#include "user/UserResetPasswordDlg.h"
#include "user/UserRightChangeDlg.h"
#include "user/UserRightClearDlg.h"
#include "user/UserRightDefaultDlg.h"

#include "CSingleton.h"
#include "Lexa.h"
#include "QvAssert.h"

#include <vector>

using namespace FUNC_PAGE_CMD_ID;

namespace {

// The view kinds whose factories register the rows.
const unsigned int PANE = CViewElement::VIEW_TYPE_FUNC_PANE;
// This kind and the ones below have one row each, for their main page; the many rows belong to
// PANE.
const unsigned int LIVE = CViewElement::VIEW_TYPE_LIVE;
const unsigned int PLAYBACK = CViewElement::VIEW_TYPE_PLAYBACK;
const unsigned int DEVSYN = CViewElement::VIEW_TYPE_DEVSYN_PLAYBACK;
const unsigned int ALARM_PREVIEW = CViewElement::VIEW_TYPE_ALARM_PREVIEW;
const unsigned int LOG = CViewElement::VIEW_TYPE_LOG;

// The masks: none, all 64 bits (the account pages), or one named right.
const unsigned long long NONE = 0;
// Carried by the account rows except CMDID_CHANGE_USER_ACCOUNT_PWD, whose mask is NONE.
const unsigned long long ALL = ~0ULL;
const unsigned long long DEVICE = RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE;
// Carried by the six schedule rows, elements 0xB02C to 0xB031.
const unsigned long long SCHEDULE = RIGHT_TYPE_DEF::SYSTEM_RIGHT_SCHEDULE_MANAGE;
const unsigned long long SPOT = RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE;
// Carried by the rows for camera groups and camera schemes.
const unsigned long long MATRIX = RIGHT_TYPE_DEF::SYSTEM_RIGHT_VIRTUAL_MATRIX;
// Named apart from LOG, which is the view kind above; the row of the log page uses both.
const unsigned long long LOG_RIGHT = RIGHT_TYPE_DEF::SYSTEM_RIGHT_LOG;
const unsigned long long CONFIG = RIGHT_TYPE_DEF::SYSTEM_RIGHT_CONFIG;
const unsigned long long ALARM = RIGHT_TYPE_DEF::SYSTEM_RIGHT_ALARM_MANAGE;
// The one mask here taken from the MONITOR_SPOT_RIGHT names instead of the SYSTEM_RIGHT ones; it
// belongs to the CMDID_BACKUP_BYTIME row.
const unsigned long long BACKUP = RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_BACKUP;

// The rows whose page the factory builds itself (the home page, the backup panel, the main
// pages of the other view kinds).
struct NoPage
{
};

// Gives each command class a plain function of one signature, so that its address can stand in a
// table row. The caller owns the new object until it is registered.
template <class Command>
CExeShortcutCmdObject* NewCommand()
{
    return new Command;
}

// The same for pages: the constructor becomes a function that can be stored. The parent owns the
// page, as usual for Qt widgets.
template <class Page>
QWidget* NewPage(QWidget* parent)
{
    return new Page(parent);
}

// Lets a row without a page fill its column too. The specialisations stand before the table
// because they must be declared before ROW first names them; otherwise the general template would
// be instantiated.
template <>
QWidget* NewPage<NoPage>(QWidget*)
{
    // Null must not reach AddPage, which uses the page at once; rows with NoPage are handled in
    // branches of their own.
    return nullptr;
}

// The area page's channel pane previews through the live view's stream tasks and players.
template <>
QWidget* NewPage<AreaBodyDlg>(QWidget* parent)
{
    auto* page = new AreaBodyDlg(parent);
    // The preview is set after the constructor has returned, when the page's pane exists. Each
    // area page gets a CLivePreview of its own.
    page->pane()->setPreview(new CLivePreview);
    return page;
}

// One command of the program: what it is called, which object runs it, which page it leads to and
// which right it carries. The two function pointers delay building, so reading the table for a
// name or a right creates no widget and no command object.
struct PageRow
{
    // Selects the factory that registers the row; MainPageRight searches by it too.
    unsigned int dwViewType;
    // The key for RegisterShortcut, UnRegisterShortcut and RowOf. RowOf takes the first match, so
    // an id must not be given to two rows.
    unsigned int dwCmdID;
    // The constant's own spelling, by which the layout file names the command; IsCmdName compares
    // against it.
    const char* szCmdName;
    // The key of a language text, not the text itself. Rows may share one, as
    // CMDID_USER_RIGHT_SETUP and CMDID_USER_RIGHT_SETUP_MAIN do.
    const char* szCaptionID;
    // Makes a new object for each registration. The object stores a view id and an element id, so
    // one could not serve two views.
    CExeShortcutCmdObject* (*pfnCommand)();
    // The id the command object is given. For function pane pages it is also the id the page is
    // filed under, and two rows with the same id share one page.
    unsigned int dwElementID;
    // Passed on unchanged to RegisterShortcut, and returned by MainPageRight for the first row of
    // a view kind.
    unsigned long long ullMask;
    // Builds the page under the given parent; gives null in the rows marked NoPage.
    QWidget* (*pfnPage)(QWidget* parent);
};

// #cmd turns the constant's name into text without expanding it: CMDID_DELETE_AREA yields the id
// and the string "CMDID_DELETE_AREA". Renaming a constant therefore also changes the name accepted
// from the layout file. The addresses of the two template functions create them for exactly the
// classes named in the rows.
#define ROW(view, cmd, caption, Command, element, mask, Page) \
    PageRow { view, cmd, #cmd, caption, &NewCommand<Command>, element, mask, &NewPage<Page> }

// In registration order: the function pane's 99 rows, then the main pages of the live,
// playback, synchronised playback, alarm preview and log views.
const std::vector<PageRow>& Rows()
{
    // Built at the first call and unchanged afterwards, so references to its rows stay valid until
    // the program ends. Order counts in two places: MainPageRight takes the first row of a kind,
    // and RowOf falls back to the first row of all. Three element ids occur twice, 0x7002, 0xB002
    // and 0xC006; in each pair both rows name the same page class, because the page is built from
    // whichever comes first.
    static const std::vector<PageRow> rows = {
    ROW(PANE, CMDID_FUNC_PANE, "IDCS_FUNCTION_PANEL_HOME",
        CFuncPageFuncPane, 0x6002, NONE, NoPage),
    ROW(PANE, CMDID_CREATE_USER_ACCOUNT, "IDCS_CREATE_ACCOUNT",
        CFuncPageCreateUser, 0x7003, ALL, AddUserDlg),
    ROW(PANE, CMDID_USER_RIGHT_SETUP, "IDCS_SET_ACCOUNT_PERMISSION",
        CFuncPageUserRightChange, 0x7004, ALL, UserRightChangeDlg),
    ROW(PANE, CMDID_CHANGE_AND_DELETE_USER_ACCOUNT, "IDCS_CHANGE_OR_DELETE_USER",
        CFuncPageUserManager, 0x7002, ALL, UserManagerBodyDlg),
    ROW(PANE, CMDID_USER_RIGHT_SETUP_MAIN, "IDCS_SET_ACCOUNT_PERMISSION",
        CFuncPageUserManager, 0x7002, ALL, UserManagerBodyDlg),
    ROW(PANE, CMDID_CHANGE_USER_ACCOUNT_PWD, "IDCS_CHANGE_ACCOUNT_PSW",
        CFuncPageUserModifyPassword, 0x700A, NONE, UserModifyPasswordDlg),
    ROW(PANE, CMDID_CHANGE_USER_ACCOUNT_NAME, "IDCS_CHANGE_ACCOUNT_NAME",
        CFuncPageUserModifyName, 0x7009, ALL, UserModifyNameDlg),
    ROW(PANE, CMDID_CHANGE_USER_ACCOUNT_PHONE, "IDCS_CHANGE_ACCOUNT_TELEPHONE",
        CFuncPageUserModifyTelephone, 0x700E, ALL, UserModifyTelephoneDlg),
    ROW(PANE, CMDID_CHANGE_USER_ACCOUNT_DESCRIPTION, "IDCS_CHANGE_ACCOUNT_DESCRIPTION",
        CFuncPageUserModifyDescript, 0x700F, ALL, UserModifyDescriptDlg),
    ROW(PANE, CMDID_CHANGE_USER_ACCOUNT_EMAIL, "IDCS_CHANGE_ACCOUNT_EMAIL",
        CFuncPageUserModifyEmail, 0x700D, ALL, UserModifyEmailDlg),
    ROW(PANE, CMDID_CHANGE_USER_LOCK, "IDCS_LOCK_UNLOCK_ACCOUNT_ILLUSTRATE",
        CFuncPageUserModifyLockUnlock, 0x7011, ALL, UserModifyLockUnlockDlg),
    ROW(PANE, CMDID_USER_RIGHT_CLEAR, "IDCS_CLEAR_ACCOUNT_PERMISSION",
        CFuncPageUserRightClear, 0x7008, ALL, UserRightClearDlg),
    ROW(PANE, CMDID_USER_RIGHT_DEFAULT, "IDCS_RESTORE_DEFAULT_PERMISSION",
        CFuncPageUserRightDefault, 0x7007, ALL, UserRightDefaultDlg),
    ROW(PANE, CMDID_CHANGE_USER_ENABLE_RIGHT, "IDCS_OPEN_OR_CLOSE_PERMISSION",
        CFuncPageUserModifyEnableRightCtrl, 0x7010, ALL, UserModifyEnableRightCtrlDlg),
    ROW(PANE, CMDID_CHANGE_USER_ACCOUNT, "IDCS_CHANG_ACCOUNT_INFO",
        CFuncPageChangeUser, 0x7005, ALL, ChangeUserDlg),
    ROW(PANE, CMDID_DELETE_USER_ACCOUNT, "IDCS_DELETE_USER",
        CFuncPageUserDelete, 0x7006, ALL, UserDeleteDlg),
    ROW(PANE, CMDID_RESET_USER_ACCOUNT_PWD, "IDCS_RESET_ACCOUNT_PSW",
        CFuncPageUserDelete, 0x700B, ALL, UserResetPasswordDlg),
    ROW(PANE, CMDID_CHANGE_AND_DELETE_SCHEDULE, "IDCS_CHANGE_DELETE_SCHEDULE",
        CFuncPageScheduleAddModifyDelete, 0xB02C, SCHEDULE, ScheduleAddModifyDeleteDlg),
    ROW(PANE, CMDID_CREATE_SCHEDULE, "IDCS_CREATE_SCHEDULE",
        CFuncPageScheduleCreate, 0xB02D, SCHEDULE, ScheduleCreateDlg),
    ROW(PANE, CMDID_CHANGE_SCHEDULE, "IDCS_CHANGE_SCHEDULE",
        CFuncPageScheduleModify, 0xB02F, SCHEDULE, ScheduleModifyDlg),
    ROW(PANE, CMDID_DELETE_SCHEDULE, "IDCS_DELETE_SCHEDULE",
        CFuncPageScheduleDelete, 0xB02E, SCHEDULE, ScheduleDeleteDlg),
    ROW(PANE, CMDID_CHANGE_SCHEDULE_NAME, "IDCS_CHANGE_SCHEDULE_NAME",
        CFuncPageScheduleModifyName, 0xB030, SCHEDULE, ScheduleModifyNameDlg),
    ROW(PANE, CMDID_CHANGE_SCHEDULE_TIMESECTION, "IDCS_CHANGE_SCHEDULE_TIME",
        CFuncPageScheduleModifyTimeSection, 0xB031, SCHEDULE, ScheduleModifyTimeSectionDlg),
    ROW(PANE, CMDID_CHANGE_AND_DELETE_AREA, "IDCS_CREATE_MODIFY_DELETE_AREA",
        CFuncPageAreaBody, 0xB00D, NONE, AreaBodyDlg),
    ROW(PANE, CMDID_CHANGE_DEVICE, "IDCS_CHANGE_DEVICE_SET",
        CFuncPageDeviceChange, 0xB004, NONE, DeviceChangeDlg),
    ROW(PANE, CMDID_DELETE_DEVICE, "IDCS_DELETE_DEVICE",
        CFuncPageDeviceDelete, 0xB005, DEVICE, DeviceDeleteDlg),
    ROW(PANE, CMDID_CHANGE_AND_DELETE_DEVICE, "IDCS_CHANGE_DELETE_DEVICE",
        CFuncPageDeviceViewTopWnd, 0xB002, NONE, DeviceBodyDlg),
    ROW(PANE, CMDID_CHANGE_DEVICE_LINK, "IDCS_VIEW_CHANGE_DEVICE_SET",
        CFuncPageDeviceViewTopWnd, 0xB002, NONE, DeviceBodyDlg),
    ROW(PANE, CMDID_CREATE_AREA, "IDCS_ADD_AREA",
        CFuncPageCreateArea, 0xB027, SPOT, AddAreaDlg),
    ROW(PANE, CMDID_CREATE_DEVICE, "IDCS_CREATE_DEVICE",
        CFuncPageCreateDevice, 0xB003, DEVICE, AddDeviceDlg),
    ROW(PANE, CMDID_CHANGE_DEVICE_ADDRESS, "IDCS_CHANGE_DEVICE_ADDRESS",
        CFuncPageCreateDevice, 0xB017, DEVICE, DeviceModifyAddressDlg),
    ROW(PANE, CMDID_CHANGE_DEVICE_NAME, "IDCS_CHANGE_DEVICE_NAME",
        CFuncPageDeviceModifyName, 0xB015, DEVICE, DeviceModifyNameDlg),
    ROW(PANE, CMDID_CHANGE_DEVICE_PASS, "IDCS_CHANGE_DEVICE_LOADING_PSW",
        CFuncPageDeviceModifyPassword, 0xB016, DEVICE, DeviceModifyPassword),
    ROW(PANE, CMDID_CHANGE_DEVICE_PORT, "IDCS_CHANGE_DEVICE_PORT",
        CFuncPageDeviceModifyPort, 0xB018, DEVICE, DeviceModifyPortDlg),
    ROW(PANE, CMDID_CHANGE_DEVICE_SN, "IDCS_CHANGE_DEVICE_NUMBER",
        CFuncPageDeviceModifyDevNum, 0xB01B, DEVICE, DeviceModifyDevNumDlg),
    ROW(PANE, CMDID_CHANGE_DEVICE_STREAM, "IDCS_CHANGE_DEVICE_UPLOAD_BANDWIDTH",
        CFuncPageDeviceModifyStream, 0xB01A, DEVICE, DeviceModifyStreamDlg),
    ROW(PANE, CMDID_CHANGE_DEVICE_USERNAME, "IDCS_CHANGE_DEVICE_USER_NAME",
        CFuncPageDeviceModifyUserName, 0xB019, DEVICE, DeviceModifyUserNameDlg),
    ROW(PANE, CMDID_DEVICE_BASIC_CONFIG, "IDCS_DEVICE_BASIC_CONFIG",
        CFuncPageDeviceBaseConfig, 0xB01C, NONE, DeviceBaseConfigDlg),
    ROW(PANE, CMDID_DEVICE_DDNS_CONFIG, "IDCS_DEVICE_DDNS_SET",
        CFuncPageDeviceDDNSConfig, 0xB026, NONE, DeviceDDNSConfigDlg),
    ROW(PANE, CMDID_DEVICE_EMAIL_CONFIG, "IDCS_DEVICE_EMAIL_SET",
        CFuncPageDeviceEmailConfig, 0xB025, NONE, DeviceEmailConfigDlg),
    ROW(PANE, CMDID_DEVICE_NETWORK_CONFIG, "IDCS_DEVICE_NETWORK_CONFIG",
        CFuncPageDeviceModifyNetworkConfig, 0xB01E, NONE, DeviceModifyNetworkConfigDlg),
    ROW(PANE, CMDID_DEVICE_TIME_CONFIG, "IDCS_DEVICE_TIME_CONFIG",
        CFuncPageDeviceModifyTimeConfig, 0xB01D, NONE, DeviceModifyTimeConfigDlg),
    ROW(PANE, CMDID_DEVICE_USERS_MANAGE, "IDCS_DEVICE_USER_INFO_MANAMGEMENT",
        CFuncPageDeviceUserManage, 0xB024, NONE, DeviceUserManageDlg),
    ROW(PANE, CMDID_DEVICE_DISK_MANAGE, "IDCS_DEVICE_DISK_MANAGEMENT",
        CFuncPageDeviceDiskInfoView, 0xB020, NONE, DeviceDiskInfoViewDlg),
    ROW(PANE, CMDID_DEVICE_OTHER_ALARM_CONFIG, "IDCS_DEVICE_ABNORMAL_ALARM_CONFIG",
        CFuncPageDeviceExceptionAlarmConfig, 0xB023, NONE, DeviceExceptionAlarmConfigDlg),
    ROW(PANE, CMDID_DEVICE_ALARM_IN_CONFIG, "IDCS_DEVICE_ALARM_IN_CONFIG",
        CFuncPageDeviceAlarmInConfig, 0xB021, NONE, DeviceAlarmInTriggerAndScheduleConfigDlg),
    ROW(PANE, CMDID_DEVICE_ALARM_OUT_CONFIG, "IDCS_DEVICE_ALARM_OUT_CONFIG",
        CFuncPageDeviceAlarmOutConfig, 0xB022, NONE, DeviceAlarmOutputConfigDlg),
    ROW(PANE, CMDID_DEVICE_LOOKUP_LOG, "IDCS_VIEW_DEVICE_LOG",
        CFuncPageDeviceViewLog, 0xB01F, NONE, DeviceViewLogDlg),
    ROW(PANE, CMDID_MONITOR_SPOT_IMG_DISPLAY, "IDCS_MP_DISPLAY_SET",
        CFuncPageDeviceMonitorSpotImgDisplay, 0xB034, NONE, DeviceMonitorSpotImgDisplayDlg),
    ROW(PANE, CMDID_MONITOR_SPOT_IMG_SETUP, "IDCS_MP_IMAGE_SET",
        CFuncPageDeviceMonitorSpotImgSetup, 0xB032, NONE, DeviceMonitorSpotImgSetupDlg),
    ROW(PANE, CMDID_MONITOR_SPOT_IMG_QUALITY, "IDCS_MP_IMAGE_QUALITY_SET",
        CFuncPageDeviceMonitorSpotImgQuality, 0xB033, NONE, DeviceMonitorSpotImgQualityDlg),
    ROW(PANE, CMDID_MONITOR_SPOT_RECORD_SETUP_SYS, "IDCS_MP_RECORD_SET_SYS",
        CFuncPageDeviceMonitorSpotRecordSetupSys, 0xB036, NONE, DeviceMonitorSpotRecordSetupSysDlg),
    ROW(PANE, CMDID_MONITOR_SPOT_RECORD_SETUP, "IDCS_MP_RECORD_SET",
        CFuncPageDeviceMonitorSpotRecordSetup, 0xB035, NONE, DeviceMonitorSpotRecordSetupDlg),
    ROW(PANE, CMDID_MONITOR_SPOT_MOTION_DETECTION, "IDCS_MOTION_DETECTION_SET",
        CFuncPageDeviceMonitorSpotMotionDetection, 0xB037, NONE, DeviceMonitorSpotMotionDetectionDlg),
    ROW(PANE, CMDID_MONITOR_SPOT_MOTION_ALARM_SETUP, "IDCS_MOTION_ALARM_SET",
        CFuncPageDeviceMonitorSpotMotionAlarm, 0xB03D, NONE, DeviceMonitorSpotMotionAlarmDlg),
    ROW(PANE, CMDID_MONITOR_SPOT_MOTION_ALARM_SYS_SETUP, "IDCS_MOTION_SYSTEM_TRIGGER",
        CFuncPageDeviceMonitorSpotMotionAlarmSys, 0xB03E, NONE, DeviceMonitorSpotMotionAlarmSysDlg),
    ROW(PANE, CMDID_MONITOR_SPOT_VIDEO_LOSS, "IDCS_MP_VIDEO_LOSS",
        CFuncPageDeviceMonitorSpotVideoLoss, 0xB041, NONE, DeviceMonitorSpotVideoLossDlg),
    ROW(PANE, CMDID_MONITOR_SPOT_VIDEO_LOSS_SYS, "IDCS_VIDEO_LOSS_SYS",
        CFuncPageDeviceMonitorSpotVideoLossSys, 0xB042, NONE, DeviceMonitorSpotVideoLossSysDlg),
    ROW(PANE, CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP, "IDCS_PTZ_PROTOCOL_SET",
        CFuncPageDeviceMonitorSpotPTZProtocolSetup, 0xB03A, NONE, DeviceMonitorSpotPTZProtocolSetupDlg),
    ROW(PANE, CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP, "IDCS_PTZ_PRESET_POINT_SET",
        CFuncPageDeviceMonitorSpotPTZPresetSetup, 0xB03F, NONE, DeviceMonitorSpotPTZPresetSetupDlg),
    ROW(PANE, CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP, "IDCS_PTZ_CRUISE_LINE_SET",
        CFuncPageDeviceMonitorSpotPTZCruiseSetup, 0xB040, NONE, DeviceMonitorSpotPTZCruiseSetupDlg),
    ROW(PANE, CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP, "IDCS_PTZ_TRACK_SET",
        CFuncPageDeviceMonitorSpotPTZTrackSetup, 0xB03B, NONE, DeviceMonitorSpotPTZTrackSetupDlg),
    ROW(PANE, CMDID_DELETE_MONITOR_SPOT_FROM_AREA, "IDCS_DEVC_DELETE_MONITOR",
        CFuncPageDeviceMonitorSpotDelete, 0xB02B, NONE, DeviceMonitorSpotDeleteDlg),
    ROW(PANE, CMDID_ADD_MONITOR_SPOT_TO_AREA, "IDCS_ADD_REMOVE_MP_IN_AREA",
        CFuncPageDeviceMonitorSpotAdd, 0xB02A, SPOT, DeviceMonitorSpotAddDlg),
    ROW(PANE, CMDID_MONITOR_SPOT_CHANGE_AREA, "IDCS_CHANGE_MP_AREA",
        CFuncPageDeviceMonitorSpotChangeArea, 0xB043, SPOT, DeviceMonitorSpotChangeAreaDlg),
    ROW(PANE, CMDID_DELETE_AREA, "IDCS_DELETE_AREA",
        CFuncPageDeviceAreaDelete, 0xB028, SPOT, DeviceAreaDeleteDlg),
    ROW(PANE, CMDID_CHANGE_AREA_NAME, "IDCS_CHANGE_AREA_NAME",
        CFuncPageDeviceModifyAreaName, 0xB029, NONE, DeviceModifyAreaNameDlg),
    ROW(PANE, CMDID_SYSTEM_BASIC_SETUP, "IDCS_BASIC_CONFIG",
        CFuncPageBackupCfg, 0xC002, CONFIG, SystemConfigBodyDlg),
    ROW(PANE, CMDID_EXPORT_SYSTEM_CONFIG, "IDCS_BACKUP_SYSTEM_CONFIG_DATA",
        CFuncPageBackupCfg, 0xC004, CONFIG, BackupCfgDlg),
    ROW(PANE, CMDID_IMPORT_SYSTEM_CONFIG, "IDCS_RESTORE_SYSTEM",
        CFuncPageResumeCfg, 0xC005, CONFIG, ResumeCfgDlg),
    ROW(PANE, CMDID_SNAP_PIC_SETUP, "IDCS_SET_DEFAULT_NUMBER_OF_SNAP",
        CFuncPageSetCaptureDefaultNumber, 0xC00A, CONFIG, SetCaptureDefaultNumberDlg),
    ROW(PANE, CMDID_MANUAL_TRIGGER_CMD_SETUP, "IDCS_MANUALLY_TRIGGER_ALARM_OUT",
        CFuncPageSystemManualTriggerCmd, 0xC00E, CONFIG, SystemManualTriggerCmdDlg),
    ROW(PANE, CMDID_VIDEO_DISPLAY_TITLE_SETUP, "IDCS_SET_VIDEO_DISPLAY_TITLE",
        CFuncPageVideoFrameAndTitleDisplay, 0xC003, CONFIG, VideoFrameAndTitleDisplayDlg),
    ROW(PANE, CMDID_CREATE_CAMERA_GROUP, "IDCS_ADD_CHANNEL_GROUP",
        CFuncPageAddChannelGroup, 0xB007, MATRIX, AddChannelGroupDlg),
    ROW(PANE, CMDID_CREATE_CAMERA_SCHEME, "IDCS_CREATE_GROUP_DWELL_SCHEME",
        CFuncPageAddScheme, 0xB00F, MATRIX, AddSchemeDlg),
    ROW(PANE, CMDID_CHANGE_AND_DELETE_CAMERA_GROUP, "IDCS_CHANGE_DELETE_MP_GROUP",
        CFuncPageChannelGroupBody, 0xB006, MATRIX, ChannelGroupBodyDlg),
    ROW(PANE, CMDID_CHANGE_AND_DELETE_CAMERA_SCHEME, "IDCS_CHANGE_DELETE_GROUP_DWELL_TIME",
        CFuncPageSchemeBody, 0xB00E, MATRIX, SchemeBodyDlg),
    ROW(PANE, CMDID_CHANGE_CAMERA_GROUP, "IDCS_CHANGE_MP_GROUP",
        CFuncPageChangeChannelGroup, 0xB008, MATRIX, ChangeChannelGroupDlg),
    ROW(PANE, CMDID_CHANGE_CAMERA_SCHEME, "IDCS_CHANGE_GROUP_DWELL_SCHEME",
        CFuncPageSchemeChange, 0xB011, MATRIX, SchemeChangeDlg),
    ROW(PANE, CMDID_CHANGE_CAMERA_SCHEME_NAME, "IDCS_CHANGE_GROUP_DWELL_SCHEME_NAME",
        CFuncPageSchemeModifyName, 0xB012, MATRIX, SchemeModifyNameDlg),
    ROW(PANE, CMDID_CHNAGE_CAMERA_SCHEME_DWELL_TIME, "IDCS_CHANGE_GROUP_DWELL_SCHEME_TIME",
        CFuncPageSchemeModifyDwellTime, 0xB013, MATRIX, SchemeModifyDwellTimeDlg),
    ROW(PANE, CMDID_CHNAGE_CAMERA_SCHEME_GROUP, "IDCS_CHANGE_SCHEME_GROUP",
        CFuncPageSchemeModifGroup, 0xB014, MATRIX, SchemeModifGroupDlg),
    ROW(PANE, CMDID_DELETE_CAMERA_SCHEME, "IDCS_DELETE_GROUP_DWELL_SCHEME",
        CFuncPageSchemeDeleteDlg, 0xB010, MATRIX, SchemeDeleteDlg),
    ROW(PANE, CMDID_CHANGE_CAMERA_GROUP_NAME, "IDCS_CHANGE_MP_NAME",
        CFuncPageChangeChannelGroupName, 0xB009, MATRIX, ChangeChannelGroupNameDlg),
    ROW(PANE, CMDID_CHANGE_CAMERA_GROUP_DWELL_TIME, "IDCS_CHANGE_MP_GROUP_DWELL_TIME",
        CFuncPageChangeChannelGroupDwellTime, 0xB00C, MATRIX, ChangeChannelGroupDwellTimeDlg),
    ROW(PANE, CMDID_CHANGE_CAMERA_GOURP_MONITOR_SPOT, "IDCS_ADD_OR_REMOVE_MP_FROM_GROUP",
        CFuncPageChangeChannelGroupMonitorSpot, 0xB00B, MATRIX, ChangeChannelGroupMonitorSpotDlg),
    ROW(PANE, CMDID_DELETE_CAMERA_GROUP, "IDCS_DELETE_MP_GROUP",
        CFuncPageDeleteChannelGroup, 0xB00A, MATRIX, DeleteChannelGroupDlg),
    ROW(PANE, CMDID_AUTO_STARTUP_AND_LOGIN_SETUP, "IDCS_SET_AUTO_STARTUP_AND_LOGIN",
        CFuncPageSystemStartAndMainTain, 0xC006, CONFIG, SystemStartAndMainTainDlg),
    ROW(PANE, CMDID_OS_SYSTEM_MAINTAIN, "IDCS_OPERATE_SYSTEM_MAINTENANCE",
        CFuncPageSystemStartAndMainTain, 0xC006, CONFIG, SystemStartAndMainTainDlg),
    ROW(PANE, CMDID_BACKUP_PATH_SETUP, "IDCS_BACKUP_FILE_PATH",
        CFuncPageBackupPathSet, 0xC00B, CONFIG, BackupPathSetDlg),
    ROW(PANE, CMDID_SNAP_PIC_PATH_SETUP, "IDCS_SET_DEFAULT_PATH_OF_SNAP",
        CFuncPageCapturePathSet, 0xC00D, CONFIG, CapturePathSetDlg),
    ROW(PANE, CMDID_CHANGE_ALARM_IN_CONFIG, "IDCS_VIEW_CHANGE_SENSOR_SET",
        CFuncPageAMMAlarmInConfig, 0xD002, ALARM, AMMAlarmInConfigDlg),
    ROW(PANE, CMDID_ALARM_PREVIEW_SETUP, "IDCS_CHANG_ALARM_PREVIEW_SETTINGS",
        CFuncPageUpdateAlarmPreviewSet, 0xC007, CONFIG, UpdateAlarmPreviewSetDlg),
    ROW(PANE, CMDID_ADD_REMOVE_ALARM_IN_SPOT, "IDCS_ADD_REMOVE_ALARMIN_IN_AREA",
        CFuncPageAMMAddRemoveAlarmInSpot, 0xD004, ALARM, AMMAddRemoveAlarmInSpotDlg),
    ROW(PANE, CMDID_CHANGE_ALARM_IN_SPOT_NAME, "IDCS_CHANGE_NAME",
        CFuncPageAMMRenameSensor, 0xD003, ALARM, AMMRenameSensorDlg),
    ROW(PANE, CMDID_SET_ALARM_IN_RELATE_ACTION, "IDCS_SET_ALARM_TRGGER",
        CFuncPageAMMSetAlarmInRelateAction, 0xD006, ALARM, AMMSetAlarmInRelateActionDlg),
    ROW(PANE, CMDID_CHANGE_AREA_OF_SENSOR, "IDCS_CHANGE_AREA_OF_SENSOR",
        CFuncPageAMMChangeAreaOfSensor, 0xD007, ALARM, AMMChangeAreaOfSensorDlg),
    ROW(PANE, CMDID_LOG_MAINTAIN_SET, "IDCS_LOG_MAINTENANCE",
        CFuncPageLogMaintain, 0xC009, CONFIG, LogMaintainDlg),
    ROW(PANE, CMDID_BACKUP_BYTIME, "IDCS_BACKUP_RECORD",
        CFuncPageBackupByTime, 0xF000, BACKUP, NoPage),
    ROW(LIVE, CMDID_LIVE_MANUAL_REAL_PREVIEW, "IDCS_SENCE_REALTIME_PREVIEW",
        CFuncPageNetPreview, 0x1002, NONE, NoPage),
    ROW(PLAYBACK, CMDID_PLAYBACK_RECORD_DATA, "IDCS_PLAY_RECORD",
        CFuncPagePlaybackViewTopWnd, 0x2002, NONE, NoPage),
    ROW(DEVSYN, CMDID_DEVSYN_PLAYBACK_RECORD_DATA, "IDCS_DEVSYN_PLAYBACK_RECORD",
        CFuncPageDevSynPlaybackViewTopWnd, 0xE002, NONE, NoPage),
    ROW(ALARM_PREVIEW, CMDID_ALARM_LIVE_REAL_PREVIEW, "IDCS_ALARM_PREVIEW",
        CFuncPageAlarmPreview, 0x4002, NONE, NoPage),
    ROW(LOG, CMDID_LOOK_AND_EXPORT_LOCAL_LOG, "IDCS_VIEW_AND_EXPORT_LOCAL_LOG",
        CFuncPageLocalLogView, 0x5002, LOG_RIGHT, NoPage),
    };
    return rows;
}

#undef ROW

// Finds a row by its command id with a linear search. RegisterMainPage uses it, so it runs once
// for each main page registered and needs no index.
const PageRow& RowOf(unsigned int cmdID)
{
    for (const PageRow& row : Rows())
        if (row.dwCmdID == cmdID)
            return row;
    // A string literal is a non-null pointer, so its negation is false: reaching this line fails
    // the assertion and shows the text.
    QV_ASSERT(!"a command id of the table");
    // A reference has to refer to something: if the assertion lets the program go on, the home
    // page's row stands in for the unknown id.
    return Rows().front();
}

// The page hidden, filed under its element id and in the top widget's page list.
void AddPage(CViewUIManagerBase* uiManager, unsigned int elementID, QWidget* page)
{
    // An explicit hide, before the page is handed on: Qt shows a child together with its parent
    // unless the child was hidden explicitly, and without this the pages would appear on top of
    // each other.
    page->setVisible(false);
    uiManager->AddElementToViewWnd(elementID, page);
    // The page list belongs to the top widget, so the view's window must have been created before
    // pages are added. Parts inside a page are filed as elements but do not go into this list.
    uiManager->GetViewTopWnd()->AddPage(page);
}

// Makes the command object, tells it its element and view, and hands it to the shortcut manager
// together with the row's texts and mask. The view id tells the command where its page is, while
// the group is part of the key it is registered under; they are equal for every row but the backup
// panel's, where both are 0 as well but name no view.
void RegisterRow(const PageRow& row, unsigned int viewID, unsigned int group)
{
    // Passes to the manager with the registration; UnRegisterRow gets it back and deletes it.
    CExeShortcutCmdObject* command = row.pfnCommand();
    // Both ids are set before the registration, so the manager does not receive a half-filled
    // command.
    command->SetElementID(row.dwElementID);
    command->SetViewID(viewID);
    // The caption is looked up now, not when it is shown, so the language texts must have been
    // opened before the first view is created.
    CFunPageShortcutManager::GetInstance()->RegisterShortcut(
        row.dwCmdID, QString::fromLatin1(row.szCmdName),
        LANGUAGE_SRC_GetResourceString(row.szCaptionID), command, row.ullMask, group);
}

// The main page of a view kind other than the function pane: registered under the view's one
// command id and set as the group's default page.
void RegisterMainPage(unsigned int viewID, unsigned int cmdID)
{
    // The view id serves as group too, which keeps two views of one kind apart: live views 3 and 4
    // register the same command id under groups 3 and 4, each with its own command object.
    RegisterRow(RowOf(cmdID), viewID, viewID);
    // Comes after the registration, so that the default names a command the group already holds.
    CFunPageShortcutManager::GetInstance()->SetGroupDefaultPage(viewID, cmdID);
}

// The counterpart of RegisterRow. The group must be the one used there, since the command id alone
// does not tell the registrations of two views apart.
void UnRegisterRow(unsigned int cmdID, unsigned int group)
{
    // Filled by UnRegisterShortcut. Starting from null keeps the delete below harmless if the
    // manager hands nothing back.
    CExeShortcutCmdObject* command = nullptr;
    CFunPageShortcutManager::GetInstance()->UnRegisterShortcut(cmdID, group, command);
    // Ends the ownership that began in RegisterRow. The page is left alone; being a child widget,
    // it goes with its parent.
    delete command;
}

} // namespace

// Tells whether a name is one of the table's commands, for the reader of the layout file. The
// comparison is exact and case-sensitive, and covers the rows of all view kinds:
// "CMDID_DELETE_AREA" and "CMDID_PLAYBACK_RECORD_DATA" pass, "cmdid_delete_area" does not.
bool FuncPageRegistration::IsCmdName(const QString& name)
{
    for (const PageRow& row : Rows())
        if (name == QLatin1String(row.szCmdName))
            return true;
    return false;
}

// Gives the mask of the first row of a view kind, which is its main page. For LOG that is
// LOG_RIGHT; for LIVE, and for PANE whose first row is the home page, it is 0.
unsigned long long FuncPageRegistration::MainPageRight(unsigned int viewKind)
{
    for (const PageRow& row : Rows())
        if (row.dwViewType == viewKind)
            return row.ullMask;
    // The same value as NONE, so a caller cannot tell an unknown kind from a main page without a
    // mask.
    return 0;
}

// Walks the table once, building and registering the pages of the function pane. Three kinds of
// row need different handling: the home page takes the view id in its constructor, the backup
// panel exists once for the process, and the others are built through their row, unless an earlier
// row has already built the same page.
bool CViewFuncPaneFactory::CreateAndRegisterFuncPage(unsigned int viewID,
                                                     CViewUIManagerBase* uiManager,
                                                     QWidget* parent)
{
    // The home page and the task panels read the layout file as they are built.
    FuncPaneCfgReader::SetCmdNameCheck(&FuncPageRegistration::IsCmdName);
    // Table order puts the home page first, so it is the first page filed and the group has its
    // default before the other commands are registered.
    for (const PageRow& row : Rows()) {
        if (row.dwViewType != PANE)
            continue;
        unsigned int group = viewID;
        if (row.dwCmdID == CMDID_FUNC_PANE) {
            // Built here because its constructor needs the view id, which the row's page function
            // has no parameter for. The row says NoPage for that reason.
            AddPage(uiManager, row.dwElementID, new CFuncPanePage(parent, viewID));
        } else if (row.dwCmdID == CMDID_BACKUP_BYTIME) {
            // The process-wide panel, outside the view: filed as an element only (the top
            // widget's page list would give the floating panel the view's size and place).
            PBBackupByTime* panel = CSingleton<PBBackupByTime>::GetInstance();
            // Hidden here because this branch does not go through AddPage, which hides the other
            // pages.
            panel->setVisible(false);
            uiManager->AddElementToViewWnd(row.dwElementID, panel);
            // View 0 and group 0 mark the panel as belonging to no single view.
            // UnRegisterAndDestoryFuncPage has to use group 0 for this row as well.
            RegisterRow(row, 0, 0);
            // Skips the common registration below, which would enter the command a second time
            // under this view.
            continue;
        } else if (!uiManager->GetViewWndElement(row.dwElementID)) {
            // Reached when no element has this id yet. CMDID_CHANGE_AND_DELETE_USER_ACCOUNT builds
            // the page 0x7002; the next row, CMDID_USER_RIGHT_SETUP_MAIN, finds it and goes
            // straight on to its registration. Building it again would file two widgets under one
            // id.
            AddPage(uiManager, row.dwElementID, row.pfnPage(parent));
        }
        // Runs for a shared page too: each command id gets its own registration and command
        // object, even where both lead to the same element.
        RegisterRow(row, viewID, group);
        if (row.dwCmdID == CMDID_FUNC_PANE)
            CFunPageShortcutManager::GetInstance()->SetGroupDefaultPage(viewID, CMDID_FUNC_PANE);
    }
    return true;
}

// Goes through the same rows as the registration and picks the same group for each, 0 for the
// backup panel and the view id for the rest. It gives back the command objects; the pages go with
// the view's widgets, and the backup panel stays, since it belongs to the process.
void CViewFuncPaneFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    // A function pane created again registers anew: its registrations go with the view.
    for (const PageRow& row : Rows())
        if (row.dwViewType == PANE)
            UnRegisterRow(row.dwCmdID, row.dwCmdID == CMDID_BACKUP_BYTIME ? 0 : viewID);
}

// Builds the live page, files the parts that are looked up by element id, and registers the main
// page last, when everything its command may lead to is in place.
bool CViewLiveFactory::CreateAndRegisterFuncPage(unsigned int viewID,
                                                 CViewUIManagerBase* uiManager, QWidget* parent)
{
    // Built here and not from the table because it takes the view id; its row is marked NoPage.
    CLivePreviewFuncPageMain* page = new CLivePreviewFuncPageMain(parent, viewID);
    // The page is filed under this constant, while its command gets the id written in the table
    // row, 0x1002. The two are set in different places, so a change to one has to be made in the
    // other.
    AddPage(uiManager, CLiveViewWnd::ELEMENT_PAGE, page);
    // The video pane's display frame (the parent of the cells), tool bar, split buttons 0 to 5,
    // split-box button and close-all button.
    Vyre_LiveVideoDisplayAndFuncUI* pane = page->VideoPane();
    // From here on the parts are filed as elements without AddPage: they sit inside the page, and
    // the top widget's page list would give them the size and place of the whole view.
    uiManager->AddElementToViewWnd(CLiveViewWnd::ELEMENT_DISPLAY_FRAME, pane->VideoArea());
    uiManager->AddElementToViewWnd(CLiveViewWnd::ELEMENT_TOOLBAR, pane->ToolBar());
    // Button id and element id run in step: 0 gives ELEMENT_SPLIT_1 itself and 5 gives
    // ELEMENT_SPLIT_1 + 5. The six element ids must therefore stay consecutive, with none of them
    // used for another part.
    for (int id = 0; id <= 5; ++id)
        uiManager->AddElementToViewWnd(CLiveViewWnd::ELEMENT_SPLIT_1 + static_cast<unsigned int>(id),
                                       pane->SplitButton(id));
    // The split-box button has an id of its own outside the loop's 0 to 5, so it is filed
    // separately.
    uiManager->AddElementToViewWnd(CLiveViewWnd::ELEMENT_GRID_SELECT,
                                   pane->SplitButton(Vyre_LiveVideoDisplayAndFuncUI::BUTTON_SPLIT_BOX));
    // A lookup of ELEMENT_PTZ in this view yields the close-all button, whatever the constant's
    // name suggests.
    uiManager->AddElementToViewWnd(CLiveViewWnd::ELEMENT_PTZ, pane->CloseAllButton());
    RegisterMainPage(viewID, CMDID_LIVE_MANUAL_REAL_PREVIEW);
    return true;
}

// One row to take back, in the group RegisterMainPage used. The page and the parts filed from it
// are widgets under the view and need no step here.
void CViewLiveFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    UnRegisterRow(CMDID_LIVE_MANUAL_REAL_PREVIEW, viewID);
}
// Builds the playback page and joins it to its view window: the window's signals drive the page's
// slots, and the page's parts are filed in the window by element id. The connections are made
// before the page is registered, so a page that can be opened by command already receives its
// messages.
bool CViewPlaybackFactory::CreateAndRegisterFuncPage(unsigned int viewID,
                                                     CViewUIManagerBase* uiManager,
                                                     QWidget* parent)
{
    PlaybackViewTopWnd* page = new PlaybackViewTopWnd(parent, viewID);
    // uiManager comes in as the base class, but the signals belong to CPlaybackViewWnd. The cast
    // gives null for a window of another class, so this factory has to be used with the window
    // that its own CreateViewUI makes.
    CPlaybackViewWnd* window = qobject_cast<CPlaybackViewWnd*>(uiManager);
    QV_ASSERT(window);
    // Queued throughout: a slot runs later from the page's event loop, on the page's thread,
    // whichever thread emitted the signal, and the emitter does not wait for it. The arguments are
    // copied for the journey, so their types must be known to Qt by name;
    // CAppEntry::RegisterMetaTypes sees to the integer aliases and the pointer types.
    const Qt::ConnectionType queued = Qt::QueuedConnection;
    QObject::connect(window, &CPlaybackViewWnd::sig_SynTimerTimeout, page,
                     &PlaybackViewTopWnd::slot_SynTimerTimeout, queued);
    QObject::connect(window, &CPlaybackViewWnd::sig_PlayBackErrorMsg, page,
                     &PlaybackViewTopWnd::slot_PlayBackErrorMsg, queued);
    QObject::connect(window, &CPlaybackViewWnd::sig_NoSearchEventData, page,
                     &PlaybackViewTopWnd::slot_NoSearchEventData, queued);
    QObject::connect(window, &CPlaybackViewWnd::sig_StringMsg, page,
                     &PlaybackViewTopWnd::slot_StringMsg, queued);
    QObject::connect(window, &CPlaybackViewWnd::sig_ProcessRequestResult, page,
                     &PlaybackViewTopWnd::slot_ProcessRequestResult, queued);
    // Being queued, calls arrive in the order in which one thread emitted them, but the position
    // shown can lag behind the frame that caused it.
    QObject::connect(window, &CPlaybackViewWnd::sig_UpdateTimeByFrame, page,
                     &PlaybackViewTopWnd::slot_UpdateTimeByFrame, queued);
    QObject::connect(window, &CPlaybackViewWnd::sig_NotifyDeviceEventDataReach, page,
                     &PlaybackViewTopWnd::slot_NotifyDeviceEventDataReach, queued);
    // The parts come from the page's getters, so the page must have built them in its constructor.
    // They are filed as elements alone, without AddPage.
    uiManager->AddElementToViewWnd(CPlaybackViewWnd::ELEMENT_CONTROL_BAR, page->GetControlBar());
    uiManager->AddElementToViewWnd(CPlaybackViewWnd::ELEMENT_VIDEO, page->GetVideo());
    // The area inside the video part has an id of its own, so it can be found without going
    // through the part around it.
    uiManager->AddElementToViewWnd(CPlaybackViewWnd::ELEMENT_DISPLAY_FRAME, page->GetVideo()->DisplayArea());
    uiManager->AddElementToViewWnd(CPlaybackViewWnd::ELEMENT_TIME_SLIDER, page->GetTimeSlider());
    // The page itself goes in after its parts, and here alone is the top widget's page list
    // involved.
    AddPage(uiManager, CPlaybackViewWnd::ELEMENT_PAGE, page);
    RegisterMainPage(viewID, CMDID_PLAYBACK_RECORD_DATA);
    return true;
}

// Undoes the registration alone. The signal connections need no step of their own: Qt drops them
// when the window or the page is destroyed.
void CViewPlaybackFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    UnRegisterRow(CMDID_PLAYBACK_RECORD_DATA, viewID);
}

// The same course as for playback: build the page, connect the window's signals to it, file its
// parts, then register it. The difference is that one of the signals goes past the page, directly
// to its video display.
bool CViewDevSynPlaybackFactory::CreateAndRegisterFuncPage(unsigned int viewID,
                                                           CViewUIManagerBase* uiManager,
                                                           QWidget* parent)
{
    DevSynPBViewTopWnd* page = new DevSynPBViewTopWnd(parent, viewID);
    // Null unless the view window is a CDevSynPlaybackViewWnd; the connections below need the
    // derived class because it declares the signals.
    CDevSynPlaybackViewWnd* window = qobject_cast<CDevSynPlaybackViewWnd*>(uiManager);
    QV_ASSERT(window);
    // Queued for the same reason as in playback: the slots touch widgets and must run on the GUI
    // thread, even for a signal emitted on another one.
    const Qt::ConnectionType queued = Qt::QueuedConnection;
    QObject::connect(window, &CDevSynPlaybackViewWnd::sig_StringMsg, page,
                     &DevSynPBViewTopWnd::slot_StringMsg, queued);
    QObject::connect(window, &CDevSynPlaybackViewWnd::sig_RequestResult, page,
                     &DevSynPBViewTopWnd::slot_RequestResult, queued);
    QObject::connect(window, &CDevSynPlaybackViewWnd::sig_UpdateTimeByFrame, page,
                     &DevSynPBViewTopWnd::slot_UpdateTimeByFrame, queued);
    QObject::connect(window, &CDevSynPlaybackViewWnd::sig_NoSearchEventData, page,
                     &DevSynPBViewTopWnd::slot_NoSearchEventData, queued);
    QObject::connect(window, &CDevSynPlaybackViewWnd::sig_NotifyDeviceEventDataReach, page,
                     &DevSynPBViewTopWnd::slot_NotifyDeviceEventDataReach, queued);
    // The receiver is the video display, not the page. It must exist by now, and the connection
    // ends with the display if that is destroyed before the page.
    QObject::connect(window, &CDevSynPlaybackViewWnd::sig_ThreadUpdateUI, page->GetVideo(),
                     &DevSynPBVideoDisplay::slot_ThreadUpdateUI, queued);
    // This page files a resource part, where the playback page files a control bar.
    uiManager->AddElementToViewWnd(CDevSynPlaybackViewWnd::ELEMENT_RESOURCE, page->GetResourceCtrl());
    uiManager->AddElementToViewWnd(CDevSynPlaybackViewWnd::ELEMENT_VIDEO, page->GetVideo());
    // Here the page itself hands out the display area, whereas the playback page's is reached
    // through its video part.
    uiManager->AddElementToViewWnd(CDevSynPlaybackViewWnd::ELEMENT_DISPLAY_FRAME, page->DisplayArea());
    uiManager->AddElementToViewWnd(CDevSynPlaybackViewWnd::ELEMENT_TIME_SLIDER,
                                   page->GetTimeSlider());
    AddPage(uiManager, CDevSynPlaybackViewWnd::ELEMENT_PAGE, page);
    // Registers under the view's own id as group; the row gives the command element 0xE002, which
    // has to agree with the ELEMENT_PAGE used just above.
    RegisterMainPage(viewID, CMDID_DEVSYN_PLAYBACK_RECORD_DATA);
    return true;
}

// Uses the command id and the group of the registration above, so an ordinary playback view, with
// another command id, is not affected.
void CViewDevSynPlaybackFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    UnRegisterRow(CMDID_DEVSYN_PLAYBACK_RECORD_DATA, viewID);
}

// Builds the alarm preview page and files two elements, the page and its video area. No signals
// are connected here, unlike in the playback factories.
bool CViewAlarmPreviewFactory::CreateAndRegisterFuncPage(unsigned int viewID,
                                                         CViewUIManagerBase* uiManager,
                                                         QWidget* parent)
{
    Vyre_AlarmPreviewFuncPageMain* page = new Vyre_AlarmPreviewFuncPageMain(parent, viewID);
    AddPage(uiManager, CAlarmPreviewViewWnds::ELEMENT_PAGE, page);
    // The pane's video area: the parent of the controller's cells.
    uiManager->AddElementToViewWnd(CAlarmPreviewViewWnds::ELEMENT_DISPLAY_FRAME,
                                   page->VideoPane()->VideoArea());
    // The row's mask is NONE, so the page is registered without a right of its own.
    RegisterMainPage(viewID, CMDID_ALARM_LIVE_REAL_PREVIEW);
    return true;
}

// Gives back the one command object of this view; another alarm preview view keeps its
// registration, since that is in another group.
void CViewAlarmPreviewFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    UnRegisterRow(CMDID_ALARM_LIVE_REAL_PREVIEW, viewID);
}

// The shortest of the registrations: the page takes no view id, has no parts filed by element id
// and needs no connections.
bool CViewLogFactory::CreateAndRegisterFuncPage(unsigned int viewID,
                                                CViewUIManagerBase* uiManager, QWidget* parent)
{
    AddPage(uiManager, CLocalLogViewWnd::ELEMENT_PAGE, new LocalLogViewTopWnd(parent));
    // Registers with LOG_RIGHT, the only main page row with a mask other than NONE; MainPageRight
    // returns the same mask for this view kind.
    RegisterMainPage(viewID, CMDID_LOOK_AND_EXPORT_LOCAL_LOG);
    return true;
}

// Frees the log command of this view. As in the other factories, a view created again then starts
// with a new registration.
void CViewLogFactory::UnRegisterAndDestoryFuncPage(unsigned int viewID)
{
    UnRegisterRow(CMDID_LOOK_AND_EXPORT_LOCAL_LOG, viewID);
}

