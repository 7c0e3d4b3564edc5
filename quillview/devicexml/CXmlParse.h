// One device configuration document (a DOM tree): request skeletons are built with it,
// replies are loaded into it, read into the family records and edited in place, and the
// edited document is printed as the save request. GUI thread only; no locks.
#pragma once

#include "XML_DEVICE_INFO.h"

#include <QByteArray>
#include <QString>
#include <QtXml/QDomDocument>
#include <QtXml/QDomElement>
#include <QtXml/QDomNode>

#include <cstddef>
#include <map>
#include <vector>

class QXmlStreamReader;

namespace XML_DEVICE_INFO
{

class CXmlParse
{
public:
    // Device types of a reply's root attribute dev_type (GetDeviceType; -1 for another).
    enum { DEVICE_TYPE_IPC = 0, DEVICE_TYPE_DVR = 1, DEVICE_TYPE_NVR = 2 };

    // Returned for a missing node or attribute; never written into a document.
    static constexpr const char NODE_NOT_EXIST[] = "node is not exist !";

    // Replies longer than this are refused before parsing.
    static constexpr int MAX_REPLY_BYTES = 2 * 1024 * 1024;
    // Deeper element nesting is refused while parsing (the DOM recurses per level).
    static constexpr int MAX_ELEMENT_DEPTH = 256;
    // A min..max choice range with more options than this counts as absent.
    static constexpr int MAX_RANGE_OPTIONS = 10000;
    // Options one reader call generates from all the ranges it reads (a reply may hold a
    // range per resolution item); ranges beyond it count as absent.
    static constexpr int MAX_GENERATED_OPTIONS = 100000;

    CXmlParse();
    ~CXmlParse();

    // --- Document ---------------------------------------------------------------------
    bool CreateDocument(const QString& rootName);
    void ReleaseDocument();
    // Parses reply bytes in the encoding their XML declaration names (UTF-8 by default).
    bool LoadXml(const QByteArray& text);
    bool LoadXml(const char* text, std::size_t length);
    // Parses an already decoded text; the declaration's encoding is not applied again.
    bool LoadXml(const QString& text);
    bool load(const QString& path);
    bool Save(const QString& path);
    QString GetXml() const;

    QDomElement GetRootEment() const;
    QDomElement GetDOMElementPtr(const QString& name) const;
    QString GetSingleNodeText(const QString& name) const;

    QDomElement AddElement(QDomElement parent, const QString& name, const QString& text);
    bool AddAttribute(QDomElement element, const QString& name, const QString& value);
    void SetAttrByNode(QDomElement element, const QString& name, const QString& value);
    QString GetAttrValueByAttrName(const QDomNode& node, const QString& name) const;
    QString GetAttrValueByAttrNameEx(const QDomNode& node, const QString& name) const;
    void GetNodeAttributeInfo(const QDomNode& node, std::map<QString, QString>& attributes) const;
    QString GetNodeText(const QDomNode& node) const;
    QString GetNodeTextEx(const QDomNode& node) const;
    void SetNodeText(QDomNode node, const QString& text);

    static QString Base64CoderToQString(const QString& base64);
    static QString QStringToSBase64Coder(const QString& text);

    void SetCommonParamer();
    QDomNode GetChannelNode(int channel, const QString& group, const QString& item) const;
    void GetChildNodeIDValues(const QDomNode& node, ID_VALUE_LIST& list) const;
    void GetChildNodeIDValues(const QDomNode& node, std::map<int, QString>& map) const;
    void InitialTimeListByMinMax(const QString& min, const QString& max, ID_VALUE_LIST& list) const;

    // --- Alarm linkage shapes ---------------------------------------------------------
    bool GetSchduleInfo(const QDomNode& family, WEEK_SCHEDULE_MAP& schedule) const;
    void SetSchduleInfo(const QDomNode& family, const WEEK_SCHEDULE_MAP& schedule);
    bool GetEmailTriggerInfo(const QDomNode& family, _EMAIL_TRIGGER_INFO_& email) const;
    void SetEmailTriggerInfo(const QDomNode& family, const _EMAIL_TRIGGER_INFO_& email);
    bool GetPTZTriggerInfo(const QDomNode& ptzTrigger, PTZ_TRIGGER_MAP& triggers) const;
    void SetPTZTriggerInfo(const QDomNode& ptzTrigger, PTZ_TRIGGER_MAP& triggers);

    // --- Channel name and image values ------------------------------------------------
    int GetNameByChNum(int channel, QString& name) const;
    void SetNameByChNum(int channel, const QString& name);
    void GetImgInfoByChNum(int channel, _IMG_INFO_& info) const;

    // --- Channel streams and the frame-rate budget --------------------------------------
    bool GetStreamInfoByChNum(int channel, std::map<int, _STREAM_INFO_>& streams) const;
    bool IsStreamSupportCopyToAll(int channel) const;
    bool IsSupportCustomDefBitrate(int channel) const;
    void SetStreamInfoByChNum(int channel, int streamIndex, const _STREAM_SAVE_INFO_& values);
    void SetCurRateByChNum(int channel, int streamIndex, int rate);
    void SetMainResByChNum(int channel, int resolutionId);
    int GetCHsTotalRate() const;
    bool IsCalculationByTotalRate() const;
    int GetCHMainMinLimitRate(int channel, int resolutionId) const;
    int GetCurCHUseRate(int channel) const;
    static int GetCurrentUsedRate(int rate, const QString& resolutionName);

    // --- OSD stamps, image values and motion detection grid ----------------------------
    bool GetOSDStampInfoByChNum(int channel, _OSD_STAMP_INFO_& stamp) const;
    void SetOSDStampInfoByChNum(int channel, const _OSD_STAMP_INFO_& stamp);
    bool GetTimeStampInfoByChNum(int channel, _TIME_STAMP_INFO_& stamp) const;
    void SetTimeStampInfoByChNum(int channel, const _TIME_STAMP_INFO_& stamp);
    bool GetMotionDetectionInfoByChNum(int channel, _MOTION_DETECTION_INFO_& info) const;
    void SetMotionDetectionInfoByChNum(int channel, const _MOTION_DETECTION_INFO_& info);
    void SetImgCurInfoByChNum(int channel, int brightness, int contrast, int saturation, int hue);
    bool GetAllCHCurResSel(int streamIndex, const QString& wanted, std::map<int, int>& values) const;

    // --- Motion alarm and video loss ----------------------------------------------------
    bool GetMotionAlarmInfoByChNum(int channel, _MOTION_ALARM_INFO_& info) const;
    void SetMotionAlarmInfoByChNum(int channel, _MOTION_ALARM_INFO_& info);
    bool GetVideoLossInfoByChNum(int channel, _VIDEO_LOSS_INFO_& info) const;
    void SetVideoLossInfoByChNum(int channel, _VIDEO_LOSS_INFO_& info);
    bool GetMonitonAlarmSchduleInfo(int channel, WEEK_SCHEDULE_MAP& schedule) const;
    void SetMonitonAlarmSchduleInfo(int channel, const WEEK_SCHEDULE_MAP& schedule);

    // --- Record settings and record schedule --------------------------------------------
    bool GetRecordInfoByChNum(int channel, _RECORD_INFO_& info) const;
    void SetRecordInfoByChNum(int channel, const _RECORD_INFO_& info);
    bool GetRecordSchduleInfo(int channel, WEEK_SCHEDULE_MAP& schedule) const;
    void SetRecordSchduleInfo(int channel, const WEEK_SCHEDULE_MAP& schedule);

    // --- PTZ protocol, presets and cruises ----------------------------------------------
    bool GetPTZProtocolInfoByChNum(int channel, _PTZ_PRO_CONFIG_& config) const;
    void SetPTZProtocolInfoByChNum(int channel, const _PTZ_PRO_CONFIG_& config);
    bool GetPTZPresetInfoByChNum(int channel, _PRESET_INFO_& info) const;
    void SetPTZPresetInfoByChNum(int channel, const _PRESET_INFO_& info);
    bool GetPTZCruiseInfoByChNum(int channel, _CRUISE_CONFIG_& config) const;
    // Writes the cruises and leaves the presets out (the cruise save request carries none).
    void SetPTZCruiseInfoByChNum(int channel, std::list<_CRUISE_ITEM_> cruises);
    void LeaveOutPTZPresets(int channel);

    // --- Alarm input (sensor) settings --------------------------------------------------
    bool GetSensorInfoBySensorNum(int sensor, _SENSOR_INFO_& info) const;
    void SetSensorInfoBySensorNum(int sensor, _SENSOR_INFO_& info);

    // =================================================================================
    // Device-level families
    // =================================================================================

    // --- Device identity and basic settings ---------------------------------------------
    // 1 "dvr", 0 "ipc", 2 "nvr", -1 anything else.
    int GetDeviceType() const;
    int GetProductType() const;
    int GetDeviceName(QString& name) const;
    QString GetDeviceID(int& min, int& max) const;
    int GetSensorNum() const;
    int GetChannelNum() const;
    int GetAlarmOutNum() const;
    QString GetAuthorization() const;
    QString GetRecRecycle() const;
    bool IsAllCHOneResMain() const;
    bool IsAllCHSubUseSameRate() const;
    QString GetVideoFormat(ID_VALUE_LIST& list) const;
    QString GetResolution(ID_VALUE_LIST& list) const;
    QString GetUserNumber(int& min, int& max) const;
    bool GetVersionInfo(_VERSION_INFO_& version) const;
    QString GetVersionInfo(const QString& item) const;
    void SetDeviceName(const QString& name);
    void SetDeviceID(int id);
    void SetAuthorization(const QString& value);
    void SetRecRecycle(const QString& value);
    void SetVideoFormat(int sel);
    void RemoveVideoFormat();
    void SetResolution(int sel);
    void RemoveResolution();
    void SetUserNum(int number);
    void SetUrl(const QString& command);

    // --- Time settings ------------------------------------------------------------------
    int GetDateFormat(ID_VALUE_LIST& list) const;
    void SetDateFormat(int sel);
    int GetTimeFormat(ID_VALUE_LIST& list) const;
    void SetTimeFormat(int sel);
    int GetTimeZone() const;
    void SetTimeZone(int zone);
    bool GetTimeServerInfo(_TIME_SERVER_INFO_& info) const;
    void SetTimeServer(const QString& sync, const QString& server);
    bool GetDaylightSavingTimeInfo(_DAYLIGHT_SAVING_TIME_& info) const;
    void SetDaylightSavingTimeInfo(const _DAYLIGHT_SAVING_TIME_& info);

    // --- Network, DDNS, e-mail server and 3G --------------------------------------------
    bool GetNetWorkInfo(_NETWORK_INFO_& info) const;
    void SetNetWorkInfo(const _NETWORK_INFO_& info);
    bool GetDDNSInfo(_DDNS_INFO_& info) const;
    void SetDDNSInfo(const _DDNS_INFO_& info);
    bool GetEmailInfo(_EMAIL_INFO_& info) const;
    void SetEmailInfo(const _EMAIL_INFO_& info);
    bool Get3GNetInfo(_3GNET_INFO_& info) const;
    void Set3GNetInfo(const _3GNET_INFO_& info);

    // --- Exception alarms, alarm outputs, buzzer and disks ------------------------------
    bool GetAbnormalItemInfo(const QString& item, _OTHER_ALARM_INFO_& info) const;
    void SetAbnormalItemInfo(const QString& item, const _OTHER_ALARM_INFO_& info);
    QString GetFreeSizeInfo(ID_VALUE_LIST& list) const;
    QString GetFreeSizeSel() const;
    void SetFreeSizeSel(int sel);
    bool GetAlarmOutInfo(int index, _ALARM_OUT_INFO_& info) const;
    void SetAlarmOutInfo(int index, const _ALARM_OUT_INFO_& info);
    bool GetAlarmOutSchduleInfo(int index, WEEK_SCHEDULE_MAP& schedule) const;
    void SetAlarmOutSchduleInfo(int index, const WEEK_SCHEDULE_MAP& schedule);
    bool GetSensorSchduleInfo(int index, WEEK_SCHEDULE_MAP& schedule) const;
    void SetSensorSchduleInfo(int index, const WEEK_SCHEDULE_MAP& schedule);
    bool GetDevBuzzerInfo(_DEV_BUZZER_INFO_& info) const;
    void SetDevBuzzerInfo(const _DEV_BUZZER_INFO_& info);
    bool GetDiskInfo(std::list<_DISK_INFO_>& disks) const;

    // --- Device users and rights ----------------------------------------------------------
    bool GetUserInfo(_USER_INFO_& info) const;
    // Replaces the change blocks of an earlier call, so saving the same edit twice sends
    // it once; the caller's record is left as it is.
    void SetUserInfo(const _USER_INFO_& info);
    // Why the account changes of a page do not fit a later list of the device's, and the name
    // of the account it is about.
    struct UserChangesFault {
        enum Reason {
            NONE,
            GONE,        // an account the page changed is no longer on the device
            NAME_TAKEN,  // the device holds the name of the page's new account for another one
            RENAME_TAKEN // ... or the new name of an account the page renamed
        } reason = NONE;
        QString name;
    };
    // The change blocks of the accounts in edited against those of read (the list the page
    // started from), written into this document, which may hold a later list of the device's.
    // An account of read is still on the device while this list holds its number under the
    // same name (or, changed in edited, under its new name: a rename already taken): changed in
    // edited it is modified, lacking in edited deleted; otherwise it is gone, and a change of it
    // is a fault. An account read lacks is added under a number this list leaves free, unless
    // this list has one of that name other than an account of read under that name: the same
    // in what the page gives it, it is there already and nothing is sent for it; else a fault.
    // A rename to a name such an account holds is a fault too. Accounts of this list that read
    // lacks are left alone. On a fault no change block is written.
    UserChangesFault SetUserChanges(const _USER_INFO_& edited, const _USER_INFO_& read);
    bool IsChangeUserInfo(const _USER_ITEM_INFO_& before, const _USER_ITEM_INFO_& after) const;
    // Whether the device's account holds what the page gives its new one (list: the device's,
    // for the rights given per channel).
    bool HasAccountAsGiven(const _USER_ITEM_INFO_& device, const _USER_ITEM_INFO_& page,
                           const _USER_INFO_& list) const;
    void AddUserItemInfo(QDomElement parent, const _USER_INFO_& device, qint64 number, const _USER_ITEM_INFO_& user);
    bool CheckChRight(const std::list<_RIGHT_ITEM_>& rights, qint64 id) const;

    // =================================================================================
    // Vehicle recorder families
    // =================================================================================

    // --- Vehicle information, messages and vehicle sensors ------------------------------
    bool GetCarInfo(_CAR_INFO_& info) const;
    void SetCarInfo(const _CAR_INFO_& info);
    bool GetCarMessageInfo(_CAR_MSG_INFO_& info) const;
    void SetCarMessageInfo(const _CAR_MSG_INFO_& info);
    int GetCarSensorNum() const;
    bool GetCarSensorInfoBySensorNum(int sensor, _SENSOR_INFO_& info) const;
    void SetCarSensorInfoBySensorNum(int sensor, _SENSOR_INFO_& info);
    bool GetCarSensorSchduleInfo(int sensor, WEEK_SCHEDULE_MAP& schedule) const;
    void SetCarSensorSchduleInfo(int sensor, const WEEK_SCHEDULE_MAP& schedule);

    // --- Wi-Fi, central server and power on/off -----------------------------------------
    bool GetWifiInfo(_WIFI_INFO_& info) const;
    void SetWifiInfo(const _WIFI_INFO_& info);
    bool GetWifiItemInfo(std::list<_WIFI_ITEM_INFO_>& items) const;
    bool GetServerInfo(_SERVER_INFO_& info) const;
    void SetServerInfo(const _SERVER_INFO_& info);
    bool GetOffOnInfo(_OFF_ON_INFO_& info) const;
    void SetOffOnInfo(const _OFF_ON_INFO_& info);

    // --- Vehicle speed, acceleration and temperature alarms -----------------------------
    bool GetCarSpeedAlarmInfo(_CAR_SPEED_INFO_& info) const;
    void SetCarSpeedAlarmInfo(_CAR_SPEED_INFO_& info);
    bool GetCarAcceAlarmInfo(_CAR_ACCE_INFO_& info) const;
    void SetCarAcceAlarmInfo(_CAR_ACCE_INFO_& info);
    bool GetCarTempAlarmInfo(_CAR_TEMP_INFO_& info) const;
    void SetCarTempAlarmInfo(const _CAR_TEMP_INFO_& info);

    // --- A page's edits put into a freshly read document (CXmlParse_Merge.cpp) ----------
    // Makes this document a deep copy of other's (none for an empty other).
    void CopyDocument(const CXmlParse& other);
    // Puts into this document each value that edited holds differently from base, the document
    // it was edited from, at the same place: an attribute, an element's text, an element edited
    // added or dropped. Elements are matched by name, and siblings of one name by their "index"
    // (else "id") attribute where each of them has one of its own, else by position; a run of
    // siblings of one name told apart by position only, or of "item" entries without a key (a
    // day's times), that differs at all is taken whole. Every other value stays as this
    // document holds it. An entry edited changed that this document lacks is not put in: each
    // is returned as its path ("sensors/sensor[index=3]").
    std::vector<QString> TakeValueEdits(const CXmlParse& edited, const CXmlParse& base);
    // Sets on this document's root each attribute that edited's root holds and read's root
    // lacks or holds with another value (the url of an edit command, say).
    void TakeRootEdits(const CXmlParse& edited, const CXmlParse& read);
    // Puts a deep copy of edited's element `section` of the channel of that index in place of
    // this document's (appended when the channel lacks it; nothing when edited lacks it); false,
    // nothing changed, when this document lacks the channel.
    bool TakeChannelSection(int channel, const CXmlParse& edited, const QString& section);

    // Channel whose family elements serve as the template for a channel the reply lacks;
    // -1 = none.
    int m_nCurChannel;

private:
    CXmlParse(const CXmlParse&) = delete;
    CXmlParse& operator=(const CXmlParse&) = delete;

    bool LoadReply(QXmlStreamReader& reader);
    // True (and the document emptied) for a reply over the size limit.
    bool RefuseOversized(std::size_t length);

    // Decimal conversions; anything that is not a number (the marker text included) is 0.
    static int ToInt(const QString& text);
    static quint32 ToUInt(const QString& text);
    static quint64 ToUInt64(const QString& text);
    static qint64 ToInt64(const QString& text);
    static QString OnOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }
    static QString YesNo(bool yes) { return yes ? QStringLiteral("yes") : QStringLiteral("no"); }

    QDomElement ChannelElement(int channel) const;
    // Appends a new `channel` with the index below `channels`; null without `channels`.
    QDomElement AppendChannel(int channel);
    // Appends a deep copy of the current channel's family element, if it has one.
    void CopyFromCurrentChannel(QDomElement target, const QString& family);
    // Choice list whose `min`..`max` options come before its item children.
    void ReadRangeList(const QDomElement& list, ID_VALUE_LIST& options) const;
    // As above, the generated options taken from a budget shared by one reader call.
    void ReadRangeList(const QDomElement& list, ID_VALUE_LIST& options, qint64& budget) const;
    // Options a min..max range generates; 0 when it is absent, reversed or over the cap.
    static qint64 RangeOptionCount(const QString& min, const QString& max);
    // Writes the Base64 of a free text into an existing element (never the marker text).
    void SetNodeTextBase64(QDomNode node, const QString& text);
    static void RemoveChildNodes(QDomNode node);
    static QDomElement FindStream(const QDomElement& streams, int streamIndex);

    // --- Helpers of the device-level and vehicle families ---------------------------
    // A choice list below the root: its options appended, its `sel` returned (marker: absent).
    QString ReadRootChoice(const QString& name, ID_VALUE_LIST& list) const;
    // `sel` of an element as an integer (0 when absent), options appended.
    int ReadChoice(const QDomElement& list, ID_VALUE_LIST& options) const;
    // Text and `max_len` of a child; Base64-decoded when asked.
    int ReadLimitedText(const QDomElement& parent, const QString& name, bool base64, QString& text) const;
    // Text of a child as an integer, with its `min` and `max` attributes.
    int ReadBoundedNumber(const QDomElement& parent, const QString& name, int& min, int& max) const;
    // Text of the first child of that name.
    QString ChildText(const QDomElement& parent, const QString& name) const;
    void SetChildText(const QDomElement& parent, const QString& name, const QString& text);
    void SetChildAttr(const QDomElement& parent, const QString& name, const QString& attribute, const QString& value);
    // Replaces an element's children by `item` elements holding the texts.
    void RewriteTextItems(QDomElement list, const std::list<QString>& texts);

    QDomDocument m_ptrDocument;
};

} // namespace XML_DEVICE_INFO
