// Records of the device configuration document: plain copyable values that the family
// getters fill from a loaded reply and the family setters write back into it.
#pragma once

#include <QString>
#include <QtGlobal>

#include <list>
#include <map>

namespace XML_DEVICE_INFO
{

// Weekday element names of a weekly schedule, in the order the writers emit them.
inline constexpr const char* WeekVec[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// One option of a choice list.
struct _ID_VALUE_ {
    int id = 0;
    QString value;
};
typedef std::list<_ID_VALUE_> ID_VALUE_LIST;

// Brightness, contrast, saturation and hue of a channel with their defaults and maxima.
struct _IMG_INFO_ {
    int brightness_default = 0;
    int brightness_max = 0;
    int brightness = 0;
    int contrast_default = 0;
    int contrast_max = 0;
    int contrast = 0;
    int saturation_default = 0;
    int saturation_max = 0;
    int saturation = 0;
    int hue_default = 0;
    int hue_max = 0;
    int hue = 0;
};

// One resolution a stream offers, with the frame rates and bitrates allowed at it.
struct _RESOLUTION_INFO_ {
    int id = 0;
    QString name;
    ID_VALUE_LIST rates;
    ID_VALUE_LIST bitrates;
};

// One encoding stream of a channel as read.
struct _STREAM_INFO_ {
    int index = 0;
    int resolution_sel = 0;
    int bitrate_sel = 0;
    int quality_sel = 0;
    int encode_mode_sel = 0;
    int rate = 0;
    QString stream_type_sel;
    bool bitrate_readonly = false;
    bool encode_mode_readonly = false;
    bool audio = false;
    std::list<_RESOLUTION_INFO_> resolutions;
    ID_VALUE_LIST qualities;
    ID_VALUE_LIST encode_modes;
    ID_VALUE_LIST stream_types;
    quint32 average_bitrate_max = 0;
    quint32 average_bitrate_min = 0;
    quint32 average_bitrate = 0; // all bits set when the stream has no average bitrate
};

// The values of one stream to be written.
struct _STREAM_SAVE_INFO_ {
    int resolution = 0;
    int rate = 0;
    int encode_mode = 0;
    int bitrate = 0;
    int quality = 0;
    int stream_type = 0;
    int average_bitrate = -1; // -1 leaves the document's value as it is
    bool audio = false;
};

// One time section of a day.
struct _TIME_SECTION_INFO_ {
    QString start_time;
    QString end_time;
};
typedef std::list<_TIME_SECTION_INFO_> TIME_SECTION_LIST;
// Weekday key ("sun" .. "sat") to the sections of that day.
typedef std::map<QString, TIME_SECTION_LIST> WEEK_SCHEDULE_MAP;

// One e-mail receiver the device knows.
struct _RECEIVER_INFO_ {
    int id = 0;
    QString name;
    QString email_addr;
};

// E-mail linkage of one alarm source.
struct _EMAIL_TRIGGER_INFO_ {
    bool enable = false;
    bool has_detail = false;
    bool attachment = false;
    int title_max_len = 0;
    QString title;
    int context_max_len = 0;
    QString context;
    std::list<_RECEIVER_INFO_> receivers;
    std::list<int> email_list;
};

// One PTZ action type (preset, cruise, track ...) a PTZ channel offers.
struct _PTZ_TRIGGER_TYPE_ {
    int count = 0;
    int id = 0;
    QString name;
};

// PTZ linkage towards one PTZ channel.
struct _PTZ_TRIGGER_INFO_ {
    int index = -1;
    int sel = -1;
    bool enable = false;
    int number = 0;
    std::map<int, _PTZ_TRIGGER_TYPE_> types;
};
// PTZ channel index to its linkage.
typedef std::map<int, _PTZ_TRIGGER_INFO_> PTZ_TRIGGER_MAP;

// Channel-name stamp of the picture.
struct _OSD_STAMP_INFO_ {
    bool show = false;
    int x_pos = 0;
    int y_pos = 0;
    int x_max = 0;
    int x_min = 0;
    int y_max = 0;
    int y_min = 0;
};

// Time stamp: the name stamp's fields, then the chosen placement and the placements offered.
struct _TIME_STAMP_INFO_ : _OSD_STAMP_INFO_ {
    QString sel;
    ID_VALUE_LIST positions;
};

// Motion detection grid: rows of ((width - 1) / 32 + 1) words, bit c % 32 of word
// r * wordsPerRow + c / 32 marks cell (r, c).
struct _MOTION_DETECTION_INFO_ {
    int width = 0;
    int height = 0;
    int bit_width = 0;
    int sensitivity = 0;
    int sensitivity_max = 0;
    int sensitivity_min = 0;
    std::list<quint32> area;
};

// Motion alarm of a channel and what it sets off.
struct _MOTION_ALARM_INFO_ {
    bool switch_on = false;
    QString buzzer;
    QString alarmout_mask;
    quint64 record_mask = 0;
    bool singlesel = false;
    QString big_view_mask;
    QString hold_time;
    ID_VALUE_LIST hold_time_list;
    WEEK_SCHEDULE_MAP schedule;
    _EMAIL_TRIGGER_INFO_ email;
    PTZ_TRIGGER_MAP ptz_trigger;
};

// Video-loss alarm of a channel.
struct _VIDEO_LOSS_INFO_ {
    QString switch_text;
    QString buzzer;
    QString sms;
    QString pop_msg_switch;
    bool email_enable = false;
    bool singlesel = false;
    QString big_view_mask;
    QString alarmout_mask;
    PTZ_TRIGGER_MAP ptz_trigger;
};

// Record settings of a channel.
struct _RECORD_INFO_ {
    QString switch_text;
    QString audio;
    int pre_time = 0;
    QString save_time;
    QString post_time;
    ID_VALUE_LIST save_time_list;
    ID_VALUE_LIST pre_time_list;
    ID_VALUE_LIST post_time_list;
};

// Serial PTZ protocol of a channel.
struct _PTZ_PRO_CONFIG_ {
    QString switch_text;
    int protocol = 0;
    int baudrate = 0;
    int address_max = 0;
    int address_min = 0;
    int address = 0;
    ID_VALUE_LIST protocols;
    ID_VALUE_LIST baudrates;
};

// One preset slot.
struct _PRESET_ITEM_ {
    int index = 0;
    bool switch_on = false;
    QString switch_text;
    QString name;
};

// Presets of a channel.
struct _PRESET_INFO_ {
    int max_count = 0;
    int name_max_len = 0;
    QString char_encode;
    bool fixed_count = false;
    bool namereadonly = false;
    std::list<_PRESET_ITEM_> presets;
};

// One stop of a cruise.
struct _CRUISE_POINT_ITEM_ {
    int preset_index = 0;
    int dwell_speed = 0;
    int dwell_time = 0;
};

// One cruise.
struct _CRUISE_ITEM_ {
    int index = 0;
    QString name;
    std::list<_CRUISE_POINT_ITEM_> points;
};

// Cruises of a channel with their limits.
struct _CRUISE_CONFIG_ {
    bool fixed_count = false;
    bool namereadonly = false;
    int cruise_point_max_count = 0;
    int cruise_max_count = 0;
    int name_max_len = 0;
    int speed_max = 0;
    int speed_min = 0;
    QString char_encode;
    std::list<_CRUISE_ITEM_> cruises;
    ID_VALUE_LIST dwell_time_list;
};

// Alarm input (sensor) settings.
struct _SENSOR_INFO_ {
    bool switch_on = false;
    bool sms_on = false;
    bool name_readonly = false;
    int index = 0;
    int name_max_len = 0;
    QString buzzer;
    QString sms;
    QString name;
    int type = 0;
    quint64 record_mask = 0;
    bool singlesel = false;
    QString big_view_mask;
    QString hold_time;
    QString alarmout_mask;
    ID_VALUE_LIST types;
    ID_VALUE_LIST hold_time_list;
    WEEK_SCHEDULE_MAP schedule;
    _EMAIL_TRIGGER_INFO_ email;
    PTZ_TRIGGER_MAP ptz_trigger;
};


// =====================================================================================
// Device-level families: identity, time, network, exceptions, users, 3G
// =====================================================================================

// Version attributes of the reply's root.
struct _VERSION_INFO_ {
    QString sn;
    QString hardwarever;
    QString mcuver;
    QString kernelver;
    QString firmwarever;
    QString buildate;
};

// Network time server.
struct _TIME_SERVER_INFO_ {
    bool sync = false;
    int max_len = 0;
    QString server;
    QString char_encode;
};

// One change of a daylight saving rule by week: month 0..11, week id, weekday 0 = Sunday.
struct _DST_WEEK_RULE_ {
    int month = 0;
    int week = 0;
    int day = 0;
    bool hourmode = false;
    QString hour = QStringLiteral("01:00:00");
};

// Daylight saving time; week_rules[0] begins it, week_rules[1] ends it.
struct _DAYLIGHT_SAVING_TIME_ {
    bool enable = false;
    bool week_mode_sel = false;
    int time_offset_sel = 0;
    bool has_week_mode = false;
    bool has_day_mode = false;
    _DST_WEEK_RULE_ week_rules[2];
    QString day_begin_time = QStringLiteral("01-01 00:00:00");
    QString day_end_time = QStringLiteral("01-01 00:00:00");
    ID_VALUE_LIST week_list;
    ID_VALUE_LIST time_offset_list;
};

// Addressing and ports of the device.
struct _NETWORK_INFO_ {
    int http_port_max = 0;
    int http_port_min = 0;
    int http_port = 0;
    int server_port_max = 0;
    int server_port_min = 0;
    int server_port = 0;
    QString dns1;
    QString dns2;
    bool dhcp = false;
    QString ipaddr;
    QString submask;
    QString gateway;
};

// One DDNS service and the fields it uses.
struct _DDNS_PROTOCOL_INFO_ {
    int id = 0;
    QString name;
    bool support_username = false;
    bool support_password = false;
    bool support_serveraddr = false;
    bool support_domain = false;
    bool support_serverport = false;
};

// DDNS registration. The password is plain text here; never log a record.
struct _DDNS_INFO_ {
    bool enable = false;
    bool has_server_port = false;
    int protocol_sel = 0;
    int server_addr_max_len = 0;
    QString server_addr;
    int password_max_len = 0;
    QString password;
    int username_max_len = 0;
    QString username;
    int domain_max_len = 0;
    QString domain;
    int server_port_max = 0;
    int server_port_min = 0;
    int server_port = 0;
    std::list<_DDNS_PROTOCOL_INFO_> protocols;
};

// Outgoing e-mail server and the receivers. The password is plain text here.
struct _EMAIL_INFO_ {
    int smtp_addr_max_len = 0;
    QString smtp_addr;
    int smtp_port_max = 0;
    int smtp_port_min = 0;
    int smtp_port = 0;
    int security_sel = 0;
    ID_VALUE_LIST security_list;
    QString attachment;
    QString authentication;
    int username_max_len = 0;
    QString username;
    int password_max_len = 0;
    QString password;
    int from_email_max_len = 0;
    QString from_email;
    bool noname = false;
    int name_max_len = 0;
    int email_addr_max_len = 0;
    int max_count = 0;
    std::map<int, _RECEIVER_INFO_> receivers;
};

// What one device exception sets off, as the device wrote it.
struct _OTHER_ALARM_INFO_ {
    QString buzzer;
    QString alarmout_mask;
    QString email;
};

// One alarm output.
struct _ALARM_OUT_INFO_ {
    QString name;
    QString char_encode;
    int name_max_len = 0;
    int hold_time_sel = 0;
    int count = 0;
    ID_VALUE_LIST hold_time_list;
};

// The device buzzer.
struct _DEV_BUZZER_INFO_ {
    QString switch_state;
    int hold_time_sel = 0;
    ID_VALUE_LIST hold_time_list;
};

// One disk, attributes as written (sizes in megabytes).
struct _DISK_INFO_ {
    QString type;
    QString totalspace_m;
    QString freespace_m;
    QString status;
    QString property;
    QString ownedby;
};

// A right the device defines; per-channel rights list the channels.
struct _RIGHT_ITEM_ {
    int id = 0;
    QString name;
    bool ch_right = false;
    std::map<qint64, bool> channels;
};

// One right of an account; chmask bit i grants it on channel i.
struct _USER_ITEM_RIGHT_ {
    qint64 id = 0;
    quint64 chmask = 0;
    bool right = false;
};

// One device account. The password is plain text here; never log a record.
struct _USER_ITEM_INFO_ {
    qint64 id = 0;
    bool bind = false;
    QString mac;
    QString name;
    QString password;
    int level = 0;
    std::map<qint64, _USER_ITEM_RIGHT_> ChRightMap;
};

// Accounts of the device with their limits, levels and rights.
struct _USER_INFO_ {
    int user_max_num = 0;
    int name_max_len = 0;
    int pwd_max_len = 0;
    QString char_encode;
    ID_VALUE_LIST level_list;
    std::list<_RIGHT_ITEM_> user_right;
    std::map<qint64, _USER_ITEM_INFO_> users;
};

// 3G connection. The password is plain text here.
struct _3GNET_INFO_ {
    bool switch_on = false;
    int type_sel = 0;
    ID_VALUE_LIST type_list;
    int connectpoint_max_len = 0;
    QString connectpoint;
    int apn_max_len = 0;
    QString apn;
    int username_max_len = 0;
    QString username;
    int password_max_len = 0;
    QString password;
};

// =====================================================================================
// Vehicle recorder families: vehicle, messages, Wi-Fi, server, power, vehicle alarms
// =====================================================================================

// Vehicle information; every text travels Base64.
struct _CAR_INFO_ {
    int driver_max_len = 0;
    QString driver;
    int car_number_max_len = 0;
    QString car_number;
    int company_max_len = 0;
    QString company;
    int property1_max_len = 0;
    QString property1;
    int property2_max_len = 0;
    QString property2;
};

// One message list entry: a telephone receiver (code = number) or a numbered range
// (code = begin, code_end = end).
struct _CAR_MSG_CODE_INFO_ {
    int id = 0;
    bool enable = false;
    QString code;
    QString code_end;
};

// Message settings.
struct _CAR_MSG_INFO_ {
    int country_code_max_len = 0;
    quint32 country_code = 0;
    int type_sel = 0;
    int receiver_list_max_num = 0;
    int name_list_max_num = 0;
    bool show_msg = false;
    ID_VALUE_LIST type_list;
    std::list<_CAR_MSG_CODE_INFO_> receiver_list;
    std::list<_CAR_MSG_CODE_INFO_> name_list;
};

// Wi-Fi interface. The password travels and is held as plain text.
struct _WIFI_INFO_ {
    bool switch_on = false;
    int authmode_sel = 0;
    int encryptype_sel = 0;
    int channel_sel = 0;
    bool dhcp = false;
    QString ipaddr;
    QString submask;
    QString gateway;
    QString dns;
    QString mac;
    int ssid_max_len = 0;
    QString ssid;
    int password_max_len = 0;
    QString password;
    ID_VALUE_LIST authmode_list;
    ID_VALUE_LIST encryptype_list;
    ID_VALUE_LIST channel_list;
};

// One access point the device sees.
struct _WIFI_ITEM_INFO_ {
    QString channel;
    QString ssid;
    int authmode_id = 0;
    QString authmode;
    int encryptype_id = 0;
    QString encryptype;
    QString signal;
    QString connect;
};

// Connection to the central server.
struct _SERVER_INFO_ {
    bool sn_readonly = false;
    QString switch_text;
    int addr_max_len = 0;
    QString addr;
    int port_max = 0;
    int port_min = 0;
    quint32 port = 0;
    int sn_max_len = 0;
    quint32 sn = 0;
};

// Additional power-on or power-off times.
struct _ADVANCED_INFO_ {
    int max_num = 0;
    bool switch_on = false;
    std::list<QString> times;
};

// Power on/off settings.
struct _OFF_ON_INFO_ {
    bool off_time_switch = false;
    bool on_time_switch = false;
    bool enable_press_enter_off = false;
    int acc_off_delay_sel = 0;
    int acc_on_delay_sel = 0;
    QString off_time;
    QString on_time;
    ID_VALUE_LIST acc_off_delay_list;
    ID_VALUE_LIST acc_on_delay_list;
    _ADVANCED_INFO_ advance_off;
    _ADVANCED_INFO_ advance_on;
};

// High-speed or low-speed alarm; value is the speed or the overtime in minutes.
struct _CAR_SPEED_TYPE_ITEM_ {
    int hold_time = 0;
    bool switch_on = false;
    bool singlesel = false;
    bool email_on = false;
    bool buzzer_on = false;
    bool sms_on = false;
    int max = 0;
    int min = 0;
    int value = 0;
    quint64 record_mask = 0;
    QString name;
    QString big_view_mask;
    QString alarmout_mask;
    PTZ_TRIGGER_MAP ptz_trigger;
    ID_VALUE_LIST hold_time_list;
};

// Speed alarm; alarms key 0 = high speed, 1 = low speed.
struct _CAR_SPEED_INFO_ {
    int unit_sel = 0;
    int source_sel = 0;
    ID_VALUE_LIST source_list;
    ID_VALUE_LIST unit_list;
    std::map<int, _CAR_SPEED_TYPE_ITEM_> alarms;
};

// Acceleration alarm of one axis (index 0 x, 1 y, 2 z).
struct _CAR_ACCE_AXIS_ITEM_ {
    bool switch_on = false;
    bool singlesel = false;
    bool email_on = false;
    bool sms_on = false;
    bool buzzer_on = false;
    int index = 0;
    int hold_time = 0;
    int detect_level_sel = 0;
    quint64 record_mask = 0;
    QString name;
    QString big_view_mask;
    QString alarmout_mask;
    ID_VALUE_LIST hold_time_list;
    ID_VALUE_LIST detect_level_list;
    PTZ_TRIGGER_MAP ptz_trigger;
};

// Acceleration alarm; axes in the order x, y, z.
struct _CAR_ACCE_INFO_ {
    int vertical_direction_sel = 0;
    ID_VALUE_LIST vertical_direction_list;
    _CAR_ACCE_AXIS_ITEM_ axes[3];
};

// One temperature unit with the ranges of the low and high thresholds.
struct _TEMP_UNIT_INFO_ {
    int id = 0;
    QString name;
    int l_min = 0;
    int l_max = 0;
    int h_min = 0;
    int h_max = 0;
};

// High-temperature or low-temperature alarm.
struct _CAR_TEMP_ALARM_ITEM_ {
    bool switch_on = false;
    bool buzzer_on = false;
    bool email_on = false;
    bool sms_on = false;
    int hold_time = 0;
    QString temperature;
    QString alarmout_mask;
    ID_VALUE_LIST hold_time_list;
};

// Temperature alarm.
struct _CAR_TEMP_INFO_ {
    int unit_sel = 0;
    std::list<_TEMP_UNIT_INFO_> unit_list;
    _CAR_TEMP_ALARM_ITEM_ high;
    _CAR_TEMP_ALARM_ITEM_ low;
};

} // namespace XML_DEVICE_INFO
