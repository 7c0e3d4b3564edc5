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

} // namespace XML_DEVICE_INFO
