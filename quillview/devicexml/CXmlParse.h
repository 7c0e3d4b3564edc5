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

class QXmlStreamReader;

namespace XML_DEVICE_INFO
{

class CXmlParse
{
public:
    // Returned for a missing node or attribute; never written into a document.
    static constexpr const char NODE_NOT_EXIST[] = "node is not exist !";

    // Replies longer than this are refused before parsing.
    static constexpr int MAX_REPLY_BYTES = 2 * 1024 * 1024;
    // Deeper element nesting is refused while parsing (the DOM recurses per level).
    static constexpr int MAX_ELEMENT_DEPTH = 256;
    // A min..max choice range with more options than this counts as absent.
    static constexpr int MAX_RANGE_OPTIONS = 10000;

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
    void SetPTZCruiseInfoByChNum(int channel, std::list<_CRUISE_ITEM_> cruises);

    // --- Alarm input (sensor) settings --------------------------------------------------
    bool GetSensorInfoBySensorNum(int sensor, _SENSOR_INFO_& info) const;
    void SetSensorInfoBySensorNum(int sensor, _SENSOR_INFO_& info);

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
    static QString OnOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }
    static QString YesNo(bool yes) { return yes ? QStringLiteral("yes") : QStringLiteral("no"); }

    QDomElement ChannelElement(int channel) const;
    // Appends a new `channel` with the index below `channels`; null without `channels`.
    QDomElement AppendChannel(int channel);
    // Appends a deep copy of the current channel's family element, if it has one.
    void CopyFromCurrentChannel(QDomElement target, const QString& family);
    // Choice list whose `min`..`max` options come before its item children.
    void ReadRangeList(const QDomElement& list, ID_VALUE_LIST& options) const;
    // Writes the Base64 of a free text into an existing element (never the marker text).
    void SetNodeTextBase64(QDomNode node, const QString& text);
    static void RemoveChildNodes(QDomNode node);
    static QDomElement FindStream(const QDomElement& streams, int streamIndex);

    QDomDocument m_ptrDocument;
};

} // namespace XML_DEVICE_INFO
