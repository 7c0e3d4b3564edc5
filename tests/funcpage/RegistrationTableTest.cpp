// The registration table as the views register it: every row (command id, CMDID name, caption,
// command class, element id, mask and page class) in registration order, the groups and default
// pages, the function pane's registrations leaving with their view, pages shared by two
// commands, and the backup panel outside the views.
#include "FuncPageTestSupport.h"
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "funcpage/CFuncPageWorkLayerWidget.h"
#include "funcpage/FuncPageCmdID.h"
#include "app/FuncPageRegistration.h"
#include "device/AreaBodyDlg.h"
#include "device/MonitorSpotFuncItemWnd.h"
#include "live/CLivePreview.h"
#include "playback/PBBackupByTime.h"
#include "shell/CViewElement.h"
#include "shell/CViewTopWidget.h"
#include "shell/CViewUIManagerBase.h"

#include <gtest/gtest.h>

#include <QWidget>

using namespace FUNC_PAGE_CMD_ID;

namespace {

// Sets all 64 bits, so a row with this mask asks for the full set of rights. It is the opposite
// end from mask 0, which asks for none; the rows in between carry a single bit such as 0x4 or
// 0x80.
const unsigned long long ALL = ~0ULL;

// One expected registration. The fields are compared one by one with what the iterator, the
// command object and the page widget report, so a row changed here must match a change in what the
// views register. The strings are literals, so a row owns nothing.
struct GoldenRow
{
    // No id occurs twice in the table, although one page may serve two ids. It also picks out two
    // special rows in the test: CMDID_FUNC_PANE as the pane's default page and CMDID_BACKUP_BYTIME
    // as the row outside the pane's group.
    unsigned int cmdId;
    // Compared exactly with the registered name and also passed to IsCmdName, so it has to be
    // spelled just as the registration spells it, including names such as
    // CMDID_CHNAGE_CAMERA_SCHEME_GROUP.
    const char* cmdName;
    // Not a key: 0x102010 and 0x10200F both read "Set Account Permissions". The caption is also
    // what a refusal shows the user, as the backup panel test checks with "Back Up Recordings".
    const char* caption;
    // The class does not identify the page. CFuncPageUserDelete stands in the rows of both
    // UserDeleteDlg (0x7006) and UserResetPasswordDlg (0x700B), and only the element id tells them
    // apart.
    const char* commandClass;
    // Finds the page widget within its view. Two rows with the same id mean one widget under two
    // commands: 0x7002, 0xB002 and 0xC006 each occur twice among the pane's rows.
    unsigned int elementId;
    // The rights asked for before the command may open its page. With 0 the registry itself asks
    // for nothing, though a page may still name a right of its own.
    unsigned long long mask;
    // The widget's own class, which catches a right element id filed with the wrong page. Rows
    // that share an element id must therefore agree here too, as the two DeviceBodyDlg rows do.
    const char* pageClass;
};

// In registration order: the function pane's 99 rows, then the live, playback, synchronised
// playback, alarm preview and log views' main pages.
const GoldenRow GOLDEN[] = {
    {0x102084, "CMDID_FUNC_PANE", "Function Panel Home",
     "CFuncPageFuncPane", 0x6002, 0, "CFuncPanePage"},
    {0x102004, "CMDID_CREATE_USER_ACCOUNT", "Create an Account",
     "CFuncPageCreateUser", 0x7003, ALL, "AddUserDlg"},
    {0x102010, "CMDID_USER_RIGHT_SETUP", "Set Account Permissions",
     "CFuncPageUserRightChange", 0x7004, ALL, "UserRightChangeDlg"},
    {0x102005, "CMDID_CHANGE_AND_DELETE_USER_ACCOUNT", "Change or Delete Accounts",
     "CFuncPageUserManager", 0x7002, ALL, "UserManagerBodyDlg"},
    {0x10200F, "CMDID_USER_RIGHT_SETUP_MAIN", "Set Account Permissions",
     "CFuncPageUserManager", 0x7002, ALL, "UserManagerBodyDlg"},
    {0x102008, "CMDID_CHANGE_USER_ACCOUNT_PWD", "Change the Account Password",
     "CFuncPageUserModifyPassword", 0x700A, 0, "UserModifyPasswordDlg"},
    {0x102007, "CMDID_CHANGE_USER_ACCOUNT_NAME", "Change the Account Name",
     "CFuncPageUserModifyName", 0x7009, ALL, "UserModifyNameDlg"},
    {0x10200D, "CMDID_CHANGE_USER_ACCOUNT_PHONE", "Change the Account Telephone",
     "CFuncPageUserModifyTelephone", 0x700E, ALL, "UserModifyTelephoneDlg"},
    {0x10200C, "CMDID_CHANGE_USER_ACCOUNT_DESCRIPTION", "Change the Account Description",
     "CFuncPageUserModifyDescript", 0x700F, ALL, "UserModifyDescriptDlg"},
    {0x10200B, "CMDID_CHANGE_USER_ACCOUNT_EMAIL", "Change the Account E-mail",
     "CFuncPageUserModifyEmail", 0x700D, ALL, "UserModifyEmailDlg"},
    {0x102013, "CMDID_CHANGE_USER_LOCK", "Lock or Unlock the Account",
     "CFuncPageUserModifyLockUnlock", 0x7011, ALL, "UserModifyLockUnlockDlg"},
    {0x102012, "CMDID_USER_RIGHT_CLEAR", "Clear the Account Permissions",
     "CFuncPageUserRightClear", 0x7008, ALL, "UserRightClearDlg"},
    {0x102011, "CMDID_USER_RIGHT_DEFAULT", "Restore the Default Permissions",
     "CFuncPageUserRightDefault", 0x7007, ALL, "UserRightDefaultDlg"},
    {0x102014, "CMDID_CHANGE_USER_ENABLE_RIGHT", "Turn Permission Control On or Off",
     "CFuncPageUserModifyEnableRightCtrl", 0x7010, ALL, "UserModifyEnableRightCtrlDlg"},
    {0x102006, "CMDID_CHANGE_USER_ACCOUNT", "Change Account Information",
     "CFuncPageChangeUser", 0x7005, ALL, "ChangeUserDlg"},
    {0x10200E, "CMDID_DELETE_USER_ACCOUNT", "Delete the Account",
     "CFuncPageUserDelete", 0x7006, ALL, "UserDeleteDlg"},
    {0x102009, "CMDID_RESET_USER_ACCOUNT_PWD", "Reset the Account Password",
     "CFuncPageUserDelete", 0x700B, ALL, "UserResetPasswordDlg"},
    {0x102040, "CMDID_CHANGE_AND_DELETE_SCHEDULE", "Change or Delete Schedules",
     "CFuncPageScheduleAddModifyDelete", 0xB02C, 0x4, "ScheduleAddModifyDeleteDlg"},
    {0x10203F, "CMDID_CREATE_SCHEDULE", "Create a Schedule",
     "CFuncPageScheduleCreate", 0xB02D, 0x4, "ScheduleCreateDlg"},
    {0x102041, "CMDID_CHANGE_SCHEDULE", "Change the Schedule",
     "CFuncPageScheduleModify", 0xB02F, 0x4, "ScheduleModifyDlg"},
    {0x102044, "CMDID_DELETE_SCHEDULE", "Delete the Schedule",
     "CFuncPageScheduleDelete", 0xB02E, 0x4, "ScheduleDeleteDlg"},
    {0x102042, "CMDID_CHANGE_SCHEDULE_NAME", "Change the Schedule Name",
     "CFuncPageScheduleModifyName", 0xB030, 0x4, "ScheduleModifyNameDlg"},
    {0x102043, "CMDID_CHANGE_SCHEDULE_TIMESECTION", "Change the Schedule Time",
     "CFuncPageScheduleModifyTimeSection", 0xB031, 0x4, "ScheduleModifyTimeSectionDlg"},
    {0x10203A, "CMDID_CHANGE_AND_DELETE_AREA", "Create, Change or Delete Areas",
     "CFuncPageAreaBody", 0xB00D, 0, "AreaBodyDlg"},
    {0x102024, "CMDID_CHANGE_DEVICE", "Change Device Settings",
     "CFuncPageDeviceChange", 0xB004, 0, "DeviceChangeDlg"},
    {0x102025, "CMDID_DELETE_DEVICE", "Delete the Device",
     "CFuncPageDeviceDelete", 0xB005, 0x2, "DeviceDeleteDlg"},
    {0x102022, "CMDID_CHANGE_AND_DELETE_DEVICE", "Change or Delete Devices",
     "CFuncPageDeviceViewTopWnd", 0xB002, 0, "DeviceBodyDlg"},
    {0x102023, "CMDID_CHANGE_DEVICE_LINK", "View or Change Device Settings",
     "CFuncPageDeviceViewTopWnd", 0xB002, 0, "DeviceBodyDlg"},
    {0x102039, "CMDID_CREATE_AREA", "Add Area",
     "CFuncPageCreateArea", 0xB027, 0x8, "AddAreaDlg"},
    {0x102021, "CMDID_CREATE_DEVICE", "Add a Device",
     "CFuncPageCreateDevice", 0xB003, 0x2, "AddDeviceDlg"},
    {0x102028, "CMDID_CHANGE_DEVICE_ADDRESS", "Change the Device Address",
     "CFuncPageCreateDevice", 0xB017, 0x2, "DeviceModifyAddressDlg"},
    {0x102026, "CMDID_CHANGE_DEVICE_NAME", "Change the Device Name",
     "CFuncPageDeviceModifyName", 0xB015, 0x2, "DeviceModifyNameDlg"},
    {0x102027, "CMDID_CHANGE_DEVICE_PASS", "Change the Device Login Password",
     "CFuncPageDeviceModifyPassword", 0xB016, 0x2, "DeviceModifyPassword"},
    {0x102029, "CMDID_CHANGE_DEVICE_PORT", "Change the Device Port",
     "CFuncPageDeviceModifyPort", 0xB018, 0x2, "DeviceModifyPortDlg"},
    {0x10202C, "CMDID_CHANGE_DEVICE_SN", "Change the Device Number",
     "CFuncPageDeviceModifyDevNum", 0xB01B, 0x2, "DeviceModifyDevNumDlg"},
    {0x10202B, "CMDID_CHANGE_DEVICE_STREAM", "Change the Device Upload Bandwidth",
     "CFuncPageDeviceModifyStream", 0xB01A, 0x2, "DeviceModifyStreamDlg"},
    {0x10202A, "CMDID_CHANGE_DEVICE_USERNAME", "Change the Device User Name",
     "CFuncPageDeviceModifyUserName", 0xB019, 0x2, "DeviceModifyUserNameDlg"},
    {0x10202D, "CMDID_DEVICE_BASIC_CONFIG", "Device Basic Settings",
     "CFuncPageDeviceBaseConfig", 0xB01C, 0, "DeviceBaseConfigDlg"},
    {0x102037, "CMDID_DEVICE_DDNS_CONFIG", "Device DDNS Settings",
     "CFuncPageDeviceDDNSConfig", 0xB026, 0, "DeviceDDNSConfigDlg"},
    {0x102036, "CMDID_DEVICE_EMAIL_CONFIG", "Device E-mail Settings",
     "CFuncPageDeviceEmailConfig", 0xB025, 0, "DeviceEmailConfigDlg"},
    {0x10202F, "CMDID_DEVICE_NETWORK_CONFIG", "Device Network Settings",
     "CFuncPageDeviceModifyNetworkConfig", 0xB01E, 0, "DeviceModifyNetworkConfigDlg"},
    {0x10202E, "CMDID_DEVICE_TIME_CONFIG", "Device Time Settings",
     "CFuncPageDeviceModifyTimeConfig", 0xB01D, 0, "DeviceModifyTimeConfigDlg"},
    {0x102035, "CMDID_DEVICE_USERS_MANAGE", "Device Users",
     "CFuncPageDeviceUserManage", 0xB024, 0, "DeviceUserManageDlg"},
    {0x102031, "CMDID_DEVICE_DISK_MANAGE", "Device Disks",
     "CFuncPageDeviceDiskInfoView", 0xB020, 0, "DeviceDiskInfoViewDlg"},
    {0x102034, "CMDID_DEVICE_OTHER_ALARM_CONFIG", "Device Exception Alarms",
     "CFuncPageDeviceExceptionAlarmConfig", 0xB023, 0, "DeviceExceptionAlarmConfigDlg"},
    {0x102032, "CMDID_DEVICE_ALARM_IN_CONFIG", "Device Alarm Inputs",
     "CFuncPageDeviceAlarmInConfig", 0xB021, 0, "DeviceAlarmInTriggerAndScheduleConfigDlg"},
    {0x102033, "CMDID_DEVICE_ALARM_OUT_CONFIG", "Device Alarm Outputs",
     "CFuncPageDeviceAlarmOutConfig", 0xB022, 0, "DeviceAlarmOutputConfigDlg"},
    {0x102030, "CMDID_DEVICE_LOOKUP_LOG", "View the Device Log",
     "CFuncPageDeviceViewLog", 0xB01F, 0, "DeviceViewLogDlg"},
    {0x102047, "CMDID_MONITOR_SPOT_IMG_DISPLAY", "Channel Display Settings",
     "CFuncPageDeviceMonitorSpotImgDisplay", 0xB034, 0, "DeviceMonitorSpotImgDisplayDlg"},
    {0x102045, "CMDID_MONITOR_SPOT_IMG_SETUP", "Channel Image Settings",
     "CFuncPageDeviceMonitorSpotImgSetup", 0xB032, 0, "DeviceMonitorSpotImgSetupDlg"},
    {0x102046, "CMDID_MONITOR_SPOT_IMG_QUALITY", "Channel Image Quality and Streams",
     "CFuncPageDeviceMonitorSpotImgQuality", 0xB033, 0, "DeviceMonitorSpotImgQualityDlg"},
    {0x102049, "CMDID_MONITOR_SPOT_RECORD_SETUP_SYS", "Channel Recording by the Client",
     "CFuncPageDeviceMonitorSpotRecordSetupSys", 0xB036, 0, "DeviceMonitorSpotRecordSetupSysDlg"},
    {0x102048, "CMDID_MONITOR_SPOT_RECORD_SETUP", "Channel Recording Settings",
     "CFuncPageDeviceMonitorSpotRecordSetup", 0xB035, 0, "DeviceMonitorSpotRecordSetupDlg"},
    {0x10204A, "CMDID_MONITOR_SPOT_MOTION_DETECTION", "Motion Detection Settings",
     "CFuncPageDeviceMonitorSpotMotionDetection", 0xB037, 0, "DeviceMonitorSpotMotionDetectionDlg"},
    {0x10204B, "CMDID_MONITOR_SPOT_MOTION_ALARM_SETUP", "Motion Alarm Settings",
     "CFuncPageDeviceMonitorSpotMotionAlarm", 0xB03D, 0, "DeviceMonitorSpotMotionAlarmDlg"},
    {0x10204C, "CMDID_MONITOR_SPOT_MOTION_ALARM_SYS_SETUP", "Motion Alarm Actions of the Client",
     "CFuncPageDeviceMonitorSpotMotionAlarmSys", 0xB03E, 0, "DeviceMonitorSpotMotionAlarmSysDlg"},
    {0x102053, "CMDID_MONITOR_SPOT_VIDEO_LOSS", "Video Loss Settings",
     "CFuncPageDeviceMonitorSpotVideoLoss", 0xB041, 0, "DeviceMonitorSpotVideoLossDlg"},
    {0x102054, "CMDID_MONITOR_SPOT_VIDEO_LOSS_SYS", "Video Loss Actions of the Client",
     "CFuncPageDeviceMonitorSpotVideoLossSys", 0xB042, 0, "DeviceMonitorSpotVideoLossSysDlg"},
    {0x10204F, "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP", "PTZ Protocol Settings",
     "CFuncPageDeviceMonitorSpotPTZProtocolSetup", 0xB03A, 0, "DeviceMonitorSpotPTZProtocolSetupDlg"},
    {0x102050, "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", "PTZ Preset Settings",
     "CFuncPageDeviceMonitorSpotPTZPresetSetup", 0xB03F, 0, "DeviceMonitorSpotPTZPresetSetupDlg"},
    {0x102051, "CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP", "PTZ Cruise Settings",
     "CFuncPageDeviceMonitorSpotPTZCruiseSetup", 0xB040, 0, "DeviceMonitorSpotPTZCruiseSetupDlg"},
    {0x102052, "CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP", "PTZ Track Settings",
     "CFuncPageDeviceMonitorSpotPTZTrackSetup", 0xB03B, 0, "DeviceMonitorSpotPTZTrackSetupDlg"},
    {0x10203D, "CMDID_DELETE_MONITOR_SPOT_FROM_AREA", "Delete Channels from the Area",
     "CFuncPageDeviceMonitorSpotDelete", 0xB02B, 0, "DeviceMonitorSpotDeleteDlg"},
    {0x10203C, "CMDID_ADD_MONITOR_SPOT_TO_AREA", "Add or Remove Channels of an Area",
     "CFuncPageDeviceMonitorSpotAdd", 0xB02A, 0x8, "DeviceMonitorSpotAddDlg"},
    {0x102056, "CMDID_MONITOR_SPOT_CHANGE_AREA", "Change the Area of a Channel",
     "CFuncPageDeviceMonitorSpotChangeArea", 0xB043, 0x8, "DeviceMonitorSpotChangeAreaDlg"},
    {0x10203E, "CMDID_DELETE_AREA", "Delete the Area",
     "CFuncPageDeviceAreaDelete", 0xB028, 0x8, "DeviceAreaDeleteDlg"},
    {0x10203B, "CMDID_CHANGE_AREA_NAME", "Change the Area Name",
     "CFuncPageDeviceModifyAreaName", 0xB029, 0, "DeviceModifyAreaNameDlg"},
    {0x102015, "CMDID_SYSTEM_BASIC_SETUP", "Basic Settings",
     "CFuncPageBackupCfg", 0xC002, 0x80, "SystemConfigBodyDlg"},
    {0x10201C, "CMDID_EXPORT_SYSTEM_CONFIG", "Export the System Configuration",
     "CFuncPageBackupCfg", 0xC004, 0x80, "BackupCfgDlg"},
    {0x10201D, "CMDID_IMPORT_SYSTEM_CONFIG", "Import a System Configuration",
     "CFuncPageResumeCfg", 0xC005, 0x80, "ResumeCfgDlg"},
    {0x102016, "CMDID_SNAP_PIC_SETUP", "Number of Snapshots",
     "CFuncPageSetCaptureDefaultNumber", 0xC00A, 0x80, "SetCaptureDefaultNumberDlg"},
    {0x102020, "CMDID_MANUAL_TRIGGER_CMD_SETUP", "Trigger Alarm Outputs by Hand",
     "CFuncPageSystemManualTriggerCmd", 0xC00E, 0x80, "SystemManualTriggerCmdDlg"},
    {0x10201B, "CMDID_VIDEO_DISPLAY_TITLE_SETUP", "Video Title Display",
     "CFuncPageVideoFrameAndTitleDisplay", 0xC003, 0x80, "VideoFrameAndTitleDisplayDlg"},
    {0x102057, "CMDID_CREATE_CAMERA_GROUP", "Add Channel Group",
     "CFuncPageAddChannelGroup", 0xB007, 0x10, "AddChannelGroupDlg"},
    {0x10205E, "CMDID_CREATE_CAMERA_SCHEME", "Create a Dwell Scheme",
     "CFuncPageAddScheme", 0xB00F, 0x10, "AddSchemeDlg"},
    {0x102058, "CMDID_CHANGE_AND_DELETE_CAMERA_GROUP", "Change or Delete Channel Groups",
     "CFuncPageChannelGroupBody", 0xB006, 0x10, "ChannelGroupBodyDlg"},
    {0x10205F, "CMDID_CHANGE_AND_DELETE_CAMERA_SCHEME", "Change or Delete Dwell Schemes",
     "CFuncPageSchemeBody", 0xB00E, 0x10, "SchemeBodyDlg"},
    {0x102059, "CMDID_CHANGE_CAMERA_GROUP", "Change the Channel Group",
     "CFuncPageChangeChannelGroup", 0xB008, 0x10, "ChangeChannelGroupDlg"},
    {0x102060, "CMDID_CHANGE_CAMERA_SCHEME", "Change the Dwell Scheme",
     "CFuncPageSchemeChange", 0xB011, 0x10, "SchemeChangeDlg"},
    {0x102061, "CMDID_CHANGE_CAMERA_SCHEME_NAME", "Change the Dwell Scheme Name",
     "CFuncPageSchemeModifyName", 0xB012, 0x10, "SchemeModifyNameDlg"},
    {0x102062, "CMDID_CHNAGE_CAMERA_SCHEME_DWELL_TIME", "Change the Dwell Scheme Time",
     "CFuncPageSchemeModifyDwellTime", 0xB013, 0x10, "SchemeModifyDwellTimeDlg"},
    {0x102063, "CMDID_CHNAGE_CAMERA_SCHEME_GROUP", "Change the Groups of the Scheme",
     "CFuncPageSchemeModifGroup", 0xB014, 0x10, "SchemeModifGroupDlg"},
    {0x102064, "CMDID_DELETE_CAMERA_SCHEME", "Delete the Dwell Scheme",
     "CFuncPageSchemeDeleteDlg", 0xB010, 0x10, "SchemeDeleteDlg"},
    {0x10205A, "CMDID_CHANGE_CAMERA_GROUP_NAME", "Change the Channel Group Name",
     "CFuncPageChangeChannelGroupName", 0xB009, 0x10, "ChangeChannelGroupNameDlg"},
    {0x10205C, "CMDID_CHANGE_CAMERA_GROUP_DWELL_TIME", "Change the Channel Group Dwell Time",
     "CFuncPageChangeChannelGroupDwellTime", 0xB00C, 0x10, "ChangeChannelGroupDwellTimeDlg"},
    {0x10205D, "CMDID_CHANGE_CAMERA_GOURP_MONITOR_SPOT", "Add or Remove Channels of the Group",
     "CFuncPageChangeChannelGroupMonitorSpot", 0xB00B, 0x10, "ChangeChannelGroupMonitorSpotDlg"},
    {0x10205B, "CMDID_DELETE_CAMERA_GROUP", "Delete the Channel Group",
     "CFuncPageDeleteChannelGroup", 0xB00A, 0x10, "DeleteChannelGroupDlg"},
    {0x10201E, "CMDID_AUTO_STARTUP_AND_LOGIN_SETUP", "Start-up and Automatic Login",
     "CFuncPageSystemStartAndMainTain", 0xC006, 0x80, "SystemStartAndMainTainDlg"},
    {0x10201F, "CMDID_OS_SYSTEM_MAINTAIN", "System Maintenance",
     "CFuncPageSystemStartAndMainTain", 0xC006, 0x80, "SystemStartAndMainTainDlg"},
    {0x102018, "CMDID_BACKUP_PATH_SETUP", "Backup File Path",
     "CFuncPageBackupPathSet", 0xC00B, 0x80, "BackupPathSetDlg"},
    {0x102017, "CMDID_SNAP_PIC_PATH_SETUP", "Snapshot Path",
     "CFuncPageCapturePathSet", 0xC00D, 0x80, "CapturePathSetDlg"},
    {0x102085, "CMDID_CHANGE_ALARM_IN_CONFIG", "View or Change Sensor Settings",
     "CFuncPageAMMAlarmInConfig", 0xD002, 0x800, "AMMAlarmInConfigDlg"},
    {0x102002, "CMDID_ALARM_PREVIEW_SETUP", "Change Alarm Preview Settings",
     "CFuncPageUpdateAlarmPreviewSet", 0xC007, 0x80, "UpdateAlarmPreviewSetDlg"},
    {0x102088, "CMDID_ADD_REMOVE_ALARM_IN_SPOT", "Add or Remove Sensors of an Area",
     "CFuncPageAMMAddRemoveAlarmInSpot", 0xD004, 0x800, "AMMAddRemoveAlarmInSpotDlg"},
    {0x102087, "CMDID_CHANGE_ALARM_IN_SPOT_NAME", "Rename",
     "CFuncPageAMMRenameSensor", 0xD003, 0x800, "AMMRenameSensorDlg"},
    {0x10208A, "CMDID_SET_ALARM_IN_RELATE_ACTION", "Set Alarm Actions",
     "CFuncPageAMMSetAlarmInRelateAction", 0xD006, 0x800, "AMMSetAlarmInRelateActionDlg"},
    {0x10208B, "CMDID_CHANGE_AREA_OF_SENSOR", "Change the Area of a Sensor",
     "CFuncPageAMMChangeAreaOfSensor", 0xD007, 0x800, "AMMChangeAreaOfSensorDlg"},
    {0x10207F, "CMDID_LOG_MAINTAIN_SET", "Log Maintenance",
     "CFuncPageLogMaintain", 0xC009, 0x80, "LogMaintainDlg"},
    {0x10208C, "CMDID_BACKUP_BYTIME", "Back Up Recordings",
     "CFuncPageBackupByTime", 0xF000, 0x8, "PBBackupByTime"},
    {0x102000, "CMDID_LIVE_MANUAL_REAL_PREVIEW", "Live Preview",
     "CFuncPageNetPreview", 0x1002, 0, "CLivePreviewFuncPageMain"},
    {0x102080, "CMDID_PLAYBACK_RECORD_DATA", "Playback",
     "CFuncPagePlaybackViewTopWnd", 0x2002, 0, "PlaybackViewTopWnd"},
    {0x102081, "CMDID_DEVSYN_PLAYBACK_RECORD_DATA", "Synchronous Playback",
     "CFuncPageDevSynPlaybackViewTopWnd", 0xE002, 0, "DevSynPBViewTopWnd"},
    {0x102001, "CMDID_ALARM_LIVE_REAL_PREVIEW", "Alarm Preview",
     "CFuncPageAlarmPreview", 0x4002, 0, "Vyre_AlarmPreviewFuncPageMain"},
    {0x10207E, "CMDID_LOOK_AND_EXPORT_LOCAL_LOG", "View and Export Local Logs",
     "CFuncPageLocalLogView", 0x5002, 0x40, "LocalLogViewTopWnd"},
};

} // namespace

// Adds nothing to its base and only gives these tests a suite name of their own. The tests expect
// the program's views to exist already when their bodies start, and take manager(), registry(),
// Element(), History() and CreateView() from the base.
class RegistrationTable : public ProgramViewsTest
{
};

// Walks the live table and GOLDEN in step, so the order of registration is checked along with the
// contents. A row inserted in the middle makes the later rows fail as well; the first failing row
// is the one to look at.
TEST_F(RegistrationTable, EveryRowIsRegisteredAsTheTableGivesIt)
{
    // Groups of the last five rows, in the same order as those rows: index 99 is LIVE and index
    // 103 is LOG. Moving a main page in GOLDEN means moving its group here.
    const unsigned int groups[] = {LIVE, PLAYBACK, DEVSYN, ALARM_PREVIEW, LOG};
    std::vector<std::string> problems;
    // Declared outside the loop because the count is needed after it, to show that no row was left
    // over.
    size_t i = 0;
    for (CFunPageShortcutManager::CShortcutIterator it; it.HasItem(); it.SetNext(), ++i) {
        // Has to come before the row is read: with one registration too many, i would reach 104
        // and GOLDEN[i] would lie past the end. ASSERT leaves the test at once, where EXPECT would
        // go on to that read.
        ASSERT_LT(i, std::size(GOLDEN)) << "more registrations than rows";
        const GoldenRow& row = GOLDEN[i];
        // Adds the command name to the failures reported in this pass, since a bare mismatch of
        // two numbers would not tell which of the 104 rows it came from.
        SCOPED_TRACE(row.cmdName);
        // The backup row is the exception in the pane's block: it is registered with group 0, yet
        // its page is looked up under PANE. The flag is used for both lookups below.
        const bool backup = row.cmdId == CMDID_BACKUP_BYTIME;
        // Indices 0 to 98 are the function pane's rows, and from 99 on the group comes from the
        // array. For example i = 101 gives groups[2], DEVSYN. The subtraction is evaluated only
        // when i is at least 99, so it cannot wrap. Adding a pane row means raising 99 here and in
        // the default page check.
        const unsigned int group = i < 99 ? (backup ? 0u : unsigned(PANE)) : groups[i - 99];
        CExeShortcutCmdObject* command = it.GetCmdObjectShortcut();
        // Stops before the object is dereferenced by typeid and the getters below.
        ASSERT_NE(nullptr, command);
        EXPECT_EQ(row.cmdId, it.GetShortcutID());
        EXPECT_EQ(QString::fromLatin1(row.cmdName), it.GetStrIDShortcut());
        EXPECT_EQ(QString::fromUtf8(row.caption), it.GetStrUIName());
        // typeid on the dereferenced pointer gives the class of the object itself, not of the
        // CExeShortcutCmdObject pointer it is held by. That is what lets the row name a derived
        // command class.
        EXPECT_EQ(row.commandClass, ClassName(typeid(*command)));
        EXPECT_EQ(row.elementId, command->GetElementID());
        EXPECT_EQ(row.mask, it.GetRightMask());
        // The group is held in two places, the registration and the command's view id. Both are
        // compared with the same value, so a command registered in one group but aimed at another
        // view is caught.
        EXPECT_EQ(group, it.GetGroupID());
        EXPECT_EQ(group, command->GetViewID());
        // The page is filed under the element id of its view (the backup panel in the pane's).
        QWidget* page = Element(backup ? unsigned(PANE) : group, row.elementId);
        // A missing page ends the test here, because the next line dereferences the pointer.
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(row.pageClass, ClassName(typeid(*page)));
        // Six rows are default pages: the pane's home page and the five main pages from index 99
        // on. That is one for each of the six view groups; the backup row, in group 0, is not one.
        const bool defaultPage = i >= 99 || row.cmdId == CMDID_FUNC_PANE;
        EXPECT_EQ(defaultPage, it.IsDefaultPage());
        EXPECT_TRUE(FuncPageRegistration::IsCmdName(QString::fromLatin1(row.cmdName)));
    }
    // The other half of the bounds check in the loop: too many registrations stop there, while too
    // few end the loop early and show up here. With one missing at the end, i is 103 instead of
    // 104.
    EXPECT_EQ(std::size(GOLDEN), i);
    // The counterpart to the check in the loop; without it, an IsCmdName that accepted any string
    // would pass.
    EXPECT_FALSE(FuncPageRegistration::IsCmdName(QStringLiteral("CMDID_NO_SUCH_PAGE")));
}

// Covers the state before anything has been opened, then the first opening of the group. The order
// matters, since the hidden checks hold only until the group is executed.
TEST_F(RegistrationTable, PagesStartHiddenAndTheGroupOpensItsHomePage)
{
    // Asks the pane's top window for its pages directly, so the count below is of widgets and not
    // of registrations.
    CViewTopWidget* top = manager()->GetViewContentByID(PANE)->m_pViewUI->GetViewTopWnd();
    // 99 rows: three pairs share a page, and the backup panel is outside the view.
    ASSERT_EQ(95, top->Pages().size());
    // isHidden() reads the widget's own state. isVisible() would also be false for a page that was
    // not hidden but sat in a window not yet shown, and so would prove less.
    for (QWidget* page : top->Pages())
        EXPECT_TRUE(page->isHidden()) << ClassName(typeid(*page));
    // Checked through its singleton because the panel is not among the top window's pages and the
    // loop above does not reach it.
    EXPECT_TRUE(CSingleton<PBBackupByTime>::GetInstance()->isHidden());

    // The overload with one argument takes a group, not a command. The group has no history yet,
    // so its default page opens and is recorded.
    registry()->ExecuteShortcut(PANE);
    EXPECT_FALSE(Element(PANE, 0x6002)->isHidden());
    // One entry, command first and group second. The extra parentheses keep the commas of the
    // braced list from being read as separate macro arguments.
    EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{CMDID_FUNC_PANE, PANE}}),
              History());
}

// Uses the pair on element 0x7002. Opening through either command must show the same widget, and
// going back must hide it again, so the second pass starts with the page closed.
TEST_F(RegistrationTable, OnePageUnderTwoCommandsIsShownByEither)
{
    // Fetched once, before the loop, so both passes look at the same widget and a second instance
    // opened by the other command would be noticed.
    QWidget* users = Element(PANE, 0x7002);
    for (unsigned int cmd : {CMDID_USER_RIGHT_SETUP_MAIN, CMDID_CHANGE_AND_DELETE_USER_ACCOUNT}) {
        // Puts the home page into the history first. A rollback needs an earlier page to return
        // to: with a single entry in the history it would do nothing and the page would stay open.
        registry()->ExecuteShortcut(PANE);
        registry()->ExecuteShortcut(cmd, 0, _tagFunc_Page_Jump_Param());
        EXPECT_FALSE(users->isHidden());
        // The widget cannot tell which command opened it, so the history is asked: its newest
        // entry must carry the command just used and not the other one of the pair.
        EXPECT_EQ(cmd, History().back().first);
        registry()->RollbackGroup(PANE);
        EXPECT_TRUE(users->isHidden());
    }
}

// Ties the area page to the real preview class. The table test sees only the outer AreaBodyDlg and
// would not notice another widget in its channel pane.
TEST_F(RegistrationTable, TheAreaPagesChannelPanePreviewsLiveVideo)
{
    // The cast gives null both for a missing page and for a page of another class, so the one
    // assertion after it covers the two cases.
    auto* area = qobject_cast<AreaBodyDlg*>(Element(PANE, 0xB00D));
    ASSERT_NE(nullptr, area);
    // A pane without a preview and a pane with some other kind of preview both end as null here.
    EXPECT_NE(nullptr, dynamic_cast<CLivePreview*>(area->pane()->preview()));
}

// Follows the pane through destruction and creation under a new id. The counts show what belongs
// to the view: its 98 rows and also the backup row in group 0, which comes and goes with the pane.
TEST_F(RegistrationTable, TheFunctionPanesRegistrationsGoWithItsView)
{
    // Counts by walking the whole table anew on each call, so it can be used before and after a
    // view is destroyed without holding an iterator across the change.
    auto countIn = [](unsigned int group) {
        int count = 0;
        for (CFunPageShortcutManager::CShortcutIterator it; it.HasItem(); it.SetNext())
            count += it.GetGroupID() == group;
        return count;
    };
    // 98 and not 99, because the backup row of the pane's block is registered under group 0.
    EXPECT_EQ(98, countIn(PANE));
    manager()->DestroyView(PANE);
    EXPECT_EQ(0, countIn(PANE));
    // The backup registration goes too, although its group is not the pane's. Removing by group id
    // alone would leave it behind.
    EXPECT_EQ(0, countIn(0));
    // Looks the command up by name as well, so a name that outlived its registration would show.
    EXPECT_FALSE(CFunPageShortcutManager::CShortcutIterator(QStringLiteral("CMDID_FUNC_PANE")).HasItem());
    // The other views are untouched: 104 rows less the pane's 99 leave the five main pages.
    EXPECT_EQ(5, countIn(LIVE) + countIn(PLAYBACK) + countIn(DEVSYN) + countIn(ALARM_PREVIEW) +
                     countIn(LOG));

    // A pane created again registers its rows under its own id, and its pages open.
    CreateView(107, CViewElement::VIEW_TYPE_FUNC_PANE);
    // The rows follow the id of the view that registers them. A registration with PANE written
    // into it would be missing from this count.
    EXPECT_EQ(98, countIn(107));
    // The backup row is back exactly once and still in group 0, whatever id the new pane has.
    EXPECT_EQ(1, countIn(0));
    // Names a command and no group. With the old pane gone, the new one holds the only
    // registration, so the page must open there.
    registry()->ExecuteShortcut(CMDID_CREATE_USER_ACCOUNT, 0, _tagFunc_Page_Jump_Param());
    QWidget* page = Element(107, 0x7003);
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(page->isHidden());
    // The page has to know its new group as well, since a rollback is made per group and one aimed
    // at PANE would not reach view 107. The static_cast is not checked at run time; it relies on
    // element 0x7003 being a CFuncPageWorkLayerWidget.
    EXPECT_EQ(107u, static_cast<CFuncPageWorkLayerWidget*>(page)->GetRollbackGroup());
}

// Two views of the same type register the same command, told apart by group alone. Destroying one
// must remove its own registration and leave the other.
TEST_F(RegistrationTable, EachLiveViewRegistersAndRemovesItsOwnMainPage)
{
    // The fixture's live view already holds one registration of the command, so this makes the
    // second.
    CreateView(108, CViewElement::VIEW_TYPE_LIVE);
    std::vector<unsigned int> groups;
    for (CFunPageShortcutManager::CShortcutIterator it(CMDID_LIVE_MANUAL_REAL_PREVIEW); it.HasItem();
         it.SetNext())
        groups.push_back(it.GetGroupID());
    // Registration order again: the fixture's view comes first and 108 after it. An iterator made
    // from an id visits both, where one made from a name would stop after the first.
    EXPECT_EQ((std::vector<unsigned int>{LIVE, 108}), groups);

    manager()->DestroyView(LIVE);
    CFunPageShortcutManager::CShortcutIterator left(CMDID_LIVE_MANUAL_REAL_PREVIEW);
    // The group is read from the item next, so an empty iterator has to end the test here.
    ASSERT_TRUE(left.HasItem());
    EXPECT_EQ(108u, left.GetGroupID());
    // Stepping once more shows that 108 is the only registration left and not merely the first.
    left.SetNext();
    EXPECT_FALSE(left.HasItem());
    // The command's mask lives as long as one registration remains. Had destroying the first view
    // dropped it, this would be false and the second live view's page could not be opened.
    EXPECT_TRUE(registry()->HasRightToJump(CMDID_LIVE_MANUAL_REAL_PREVIEW));
}

// Runs the command twice, first with the right and then without it, and reads the result from the
// panel's visibility.
TEST_F(RegistrationTable, TheBackupPanelOpensWhicheverViewIsInFront)
{
    // Puts a view other than the pane in front, so the panel cannot be showing merely because the
    // pane is.
    manager()->ShowView(LIVE);
    registry()->ExecuteShortcut(CMDID_BACKUP_BYTIME, 0, _tagFunc_Page_Jump_Param());
    PBBackupByTime* panel = CSingleton<PBBackupByTime>::GetInstance();
    EXPECT_TRUE(panel->isVisible());
    // Opening the panel must not switch views: the live view is still shown afterwards.
    EXPECT_TRUE(manager()->GetViewContentByID(LIVE)->IsShowView());
    // Needed for the second half. A panel left open would still be visible after the refusal, and
    // the last check would fail for the wrong reason.
    panel->hide();

    // Its right is the backup right: an operator without it is refused.
    test_users::LogIn(test_users::OPERATOR);
    // The refusal is a message box, so the command runs inside a helper that returns the texts of
    // the boxes it raised. The lambda captures this because registry() belongs to the fixture.
    const QStringList texts = MessageBoxTextsOf([this] {
        registry()->ExecuteShortcut(CMDID_BACKUP_BYTIME, 0, _tagFunc_Page_Jump_Param());
    });
    // The sentence is built around the row's caption, so a change to the caption in GOLDEN has to
    // be made here too.
    EXPECT_TRUE(texts.contains(QStringLiteral("You have no right to use Back Up Recordings.")));
    // The message alone would not prove the refusal; the panel must also have stayed closed.
    EXPECT_FALSE(panel->isVisible());
}
