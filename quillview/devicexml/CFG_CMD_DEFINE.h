// Command names of the configuration request protocol: the texts that travel in the `url`
// attribute of requests and save requests.
#pragma once

namespace CFG_CMD_DEFINE
{

// Sent by the configuration pages.
inline constexpr char HTTP_CMD_QUERY_BASICCFG[] = "queryBasicCfg";
// In this block an edit name follows the query name for the same settings. The text is what the
// device receives, so changing it changes the protocol, while renaming the constant does not. Each
// constant is an array with its closing zero: sizeof gives 13 here for 12 letters. Compare
// contents, since == on two of these arrays compares addresses.
inline constexpr char HTTP_CMD_EDIT_BASICCFG[] = "editBasicCfg";
inline constexpr char HTTP_CMD_QUERY_DDNS[] = "queryDDNSCfg";
inline constexpr char HTTP_CMD_EDIT_DDNS[] = "editDDNSCfg";
inline constexpr char HTTP_CMD_QUERY_EMAILCFG[] = "queryEmailCfg";
inline constexpr char HTTP_CMD_EDIT_EMAILCFG[] = "editEmailCfg";
inline constexpr char HTTP_CMD_QUERY_TIMECFG[] = "queryTimeCfg";
inline constexpr char HTTP_CMD_EDIT_TIMECFG[] = "editTimeCfg";
inline constexpr char HTTP_CMD_QUERY_NETCFG[] = "queryNetCfg";
inline constexpr char HTTP_CMD_EDIT_NETCFG[] = "editNetCfg";
inline constexpr char HTTP_CMD_QUERYUSERLIST[] = "queryUserList";
// Names a single user, while its reading counterpart above asks for the whole list.
inline constexpr char HTTP_CMD_EDITUSER[] = "editUser";
inline constexpr char HTTP_CMD_QUERY_ABNORMAL_TRIGGER[] = "queryAbnormalTrigger";
inline constexpr char HTTP_CMD_EDIT_ABNORMAL_TRIGGER[] = "editAbnormalTrigger";
// Has no edit partner. DeviceViewLogDlg::LogRequest writes the same text as a literal of its own,
// so the two must be kept equal.
inline constexpr char HTTP_CMD_QUERY_LOG[] = "queryLog";
// The IPCHL_OR_CHL part of a constant's name does not tell how the text is spelled: here it is
// "Chl", for motion it is left out, and for the OSD it is written in full. Take the text from the
// constant, never build it from the name.
inline constexpr char HTTP_CMD_QUERY_IPCHL_OR_CHL_VIDEO_PARAM[] = "queryChlVideoParam";
inline constexpr char HTTP_CMD_EDIT_IPCHL_OR_CHL_VIDEO_PARAM[] = "editChlVideoParam";
inline constexpr char HTTP_CMD_QUERY_NODE_ENCODEINFO[] = "queryNodeEncodeInfo";
inline constexpr char HTTP_CMD_EDIT_NODE_ENCODEINFO[] = "editNodeEncodeInfo";
inline constexpr char HTTP_CMD_QUERY_VIDEO_LOSS_TRIGGER[] = "queryVideoLossTrigger";
inline constexpr char HTTP_CMD_EDIT_VIDEO_LOSS_TRIGGER[] = "editVideoLossTrigger";
// Reading asks for the list of schedules, while the edit command below names one schedule.
inline constexpr char HTTP_CMD_QUERY_IPCHL_OR_CHL_REC_SCHEDULE_LIST[] = "queryRecordScheduleList";
inline constexpr char HTTP_CMD_EDIT_IPCHL_OR_CHL_REC_SCHEDULE[] = "editRecordSchedule";
inline constexpr char HTTP_CMD_QUERY_CHL_PTZ_PROTOCOL[] = "queryPtzProtocol";
inline constexpr char HTTP_CMD_EDIT_CHL_PTZ_PROTOCOL[] = "editPtzProtocol";
inline constexpr char HTTP_CMD_QUERY_CHL_CRUISE_LIST[] = "queryChlCruiseList";
// Cruises have separate commands to create, edit and delete, next to the one that lists them;
// presets below follow the same pattern.
inline constexpr char HTTP_CMD_CREATE_CHL_CRUISE[] = "createChlCruise";
inline constexpr char HTTP_CMD_EDIT_CHL_CRUISE[] = "editChlCruise";
inline constexpr char HTTP_CMD_DEL_CHL_CRUISE[] = "delChlCruise";
inline constexpr char HTTP_CMD_QUERY_CHL_PRESET_LIST[] = "queryChlPresetList";
inline constexpr char HTTP_CMD_CREATE_CHL_PRESET[] = "createChlPreset";
inline constexpr char HTTP_CMD_EDIT_CHL_PRESET[] = "editChlPreset";
inline constexpr char HTTP_CMD_DEL_CHL_PRESET[] = "delChlPreset";
inline constexpr char HTTP_CMD_QUERY_IPCHL_OR_CHL_MOTION[] = "queryMotion";
inline constexpr char HTTP_CMD_EDIT_IPCHL_OR_CHL_MOTION[] = "editMotion";
// The capitals in "ORChl" are part of the command, since XML attribute values are compared with
// their case.
inline constexpr char HTTP_CMD_QUERY_IPCHL_OR_CHL_OSD[] = "queryIPChlORChlOSD";
inline constexpr char HTTP_CMD_EDIT_IPCHL_OR_CHL_OSD[] = "editIPChlORChlOSD";

// Defined for the protocol, sent by no page.
inline constexpr char HTTP_CMD_QUERY_DEV_LIST[] = "queryDevList";
inline constexpr char HTTP_CMD_QUERY_STORAGE_DEV_INFO[] = "queryStorageDevInfo";
// The constant says PROT, the text says Port; a search for one spelling misses the other.
inline constexpr char HTTP_CMD_QUERY_NET_PROT_CFG[] = "queryNetPortCfg";
inline constexpr char HTTP_CMD_EDIT_NET_PROT_CFG[] = "editNetPortCfg";
inline constexpr char HTTP_CMD_QUERYAUTHGROUPLIST[] = "queryAuthGroupList";
inline constexpr char HTTP_CMD_QUERY_VIDEO_LINKS[] = "queryVideoLinks";
inline constexpr char HTTP_CMD_QUERY_DISK_DETAIL_INFO[] = "queryDiskDetailInfo";
inline constexpr char HTTP_CMD_QUERY_IPCHL_OR_CHL_PRIVACY_MASK[] = "queryPrivacyMask";
inline constexpr char HTTP_CMD_EDIT_IPCHL_OR_CHL_PRIVACY_MASK[] = "editPrivacyMask";
inline constexpr char HTTP_CMD_EDIT_DEV[] = "editDev";
// Creating and deleting a user have their own names here, apart from the list and edit commands in
// the block above.
inline constexpr char HTTP_CMD_CREATEUSER[] = "createUser";
inline constexpr char HTTP_CMD_DELUSER[] = "delUser";
// From here to SetPerimeterConfig and the Vfd pair the texts start with a capital Get or Set
// instead of query or edit. This first one has no Set partner.
inline constexpr char HTTP_CMD_QUERY_IPCHL_OR_CHL_DEVICEINFO[] = "GetDeviceInfo";
inline constexpr char HTTP_CMD_QUERY_IPCHL_OR_CHL_OSCCONFIG[] = "GetOscConfig";
inline constexpr char HTTP_CMD_EDIT_IPCHL_OR_CHL_OSCCONFIG[] = "SetOscConfig";
inline constexpr char HTTP_CMD_QUERY_IPCHL_OR_CHL_AVDCONFIG[] = "GetAvdConfig";
inline constexpr char HTTP_CMD_EDIT_IPCHL_OR_CHL_AVDCONFIG[] = "SetAvdConfig";
inline constexpr char HTTP_CMD_QUERY_IPCHL_OR_CHL_TRIPWIRECONFIG[] = "GetTripwireConfig";
inline constexpr char HTTP_CMD_EDIT_IPCHL_OR_CHL_TRIPWIRECONFIG[] = "SetTripwireConfig";
inline constexpr char HTTP_CMD_QUERY_IPCHL_OR_CHL_PERIMETERCONFIG[] = "GetPerimeterConfig";
inline constexpr char HTTP_CMD_EDIT_IPCHL_OR_CHL_PERIMETERCONFIG[] = "SetPerimeterConfig";
inline constexpr char HTTP_CMD_QUERY_IPCHL_OR_CHL_VFDCONFIG[] = "GetVfdConfig";
inline constexpr char HTTP_CMD_EDIT_IPCHL_OR_CHL_VFDCONFIG[] = "SetVfdConfig";
inline constexpr char HTTP_CMD_QUERY_ALARM_OUT_PARAM[] = "queryAlarmOutParam";
inline constexpr char HTTP_CMD_EDIT_ALARM_OUT_PARAM[] = "editAlarmOutParam";
// Asks for one cruise; the similar constant ending in _LIST asks for a channel's list.
inline constexpr char HTTP_CMD_QUERY_CHL_CRUISE[] = "queryChlCruise";
inline constexpr char HTTP_CMD_QUERY_SCHEDULE_LIST[] = "queryScheduleList";

} // namespace CFG_CMD_DEFINE

namespace WEB_CMD_DEFINE
{
// Lives in a namespace of its own, so it is reached through WEB_CMD_DEFINE and not through
// CFG_CMD_DEFINE.
inline constexpr char HTTP_CMD_QUERY_NODE_LIST[] = "queryNodeList";
} // namespace WEB_CMD_DEFINE
