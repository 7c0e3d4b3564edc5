// The channel page of the encoding streams: resolution, frame rate, bitrate type, quality or
// bitrate (with a custom value), stream type and audio of each stream the device reports, in
// one of three layouts chosen after each reply: a table of rows for the maker's IP cameras, a
// recorder layout (time, sub and event streams) for replies of device type 2, and a DVR layout
// (main and sub stream) otherwise. The lists constrain each other by the reply's choices and
// by the device's total-rate budget; settings can be copied to other channels of the device.
// Apply saves and stays, OK saves and leaves.
//
// GUI thread only; the reply reaches the page through the base's queued signal.
#pragma once

#include "devicecfg/CStreamEdits.h"
#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"

#include "devicexml/XML_DEVICE_INFO.h"

#include <map>
#include <vector>

class ChannelPageContent;
class PortLineEdit;
class QluComboBox;
class QluLabel;
class QluLineEdit;
class QluPushButton;
namespace DEVICE {
class MonitorSpotWnd;
}

class DeviceMonitorSpotImgQualityDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    // The layout shown after a reply.
    enum LAYOUT { LAYOUT_DVR, LAYOUT_NVR, LAYOUT_IPC };
    // Stream indexes of a reply.
    enum { STREAM_MAIN = 0, STREAM_SUB = 1, STREAM_EVENT = 2 };

    explicit DeviceMonitorSpotImgQualityDlg(QWidget* parent);
    ~DeviceMonitorSpotImgQualityDlg() override;

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;

    // One stream's controls of the DVR and recorder layouts; a control a column lacks is null.
    struct StreamColumn {
        QluLabel* title = nullptr;
        QluLabel* resolutionLabel = nullptr;
        QluComboBox* resolution = nullptr;
        QluLabel* rateLabel = nullptr;
        QluComboBox* rate = nullptr;
        QluLabel* bitTypeLabel = nullptr;
        QluComboBox* bitType = nullptr;
        QluLabel* qualityLabel = nullptr;
        QluComboBox* quality = nullptr;
        QluLabel* bitrateLabel = nullptr;
        QluComboBox* bitrate = nullptr;
        PortLineEdit* custom = nullptr;
        QluLabel* unit = nullptr;
        QluLabel* streamTypeLabel = nullptr;
        QluComboBox* streamType = nullptr;
        QluLabel* audioLabel = nullptr;
        QluComboBox* audio = nullptr;
    };
    // One row of the IP camera table.
    struct IpcRow {
        int stream = 0; // the stream's index in the reply
        QluLabel* number = nullptr;
        QluComboBox* resolution = nullptr;
        QluComboBox* rate = nullptr;
        QluComboBox* bitType = nullptr;
        QluComboBox* quality = nullptr;
        QluLineEdit* custom = nullptr;
        QluLabel* unit = nullptr;
    };

    // What tests and the bench look at and press.
    LAYOUT GetLayout() const { return m_eLayout; }
    const StreamColumn& Column(int stream) const { return m_Columns[stream]; }
    int IpcRowCount() const { return static_cast<int>(m_IpcRows.size()); }
    const IpcRow& GetIpcRow(int row) const { return m_IpcRows[static_cast<size_t>(row)]; }
    QluPushButton* ApplyButton() const { return m_pApplyBtn; }
    QluPushButton* CopyButton() const { return m_pCopyBtn; }
    DEVICE::MonitorSpotWnd* ChannelChooser() const { return m_pChannelChooser; }
    XML_DEVICE_INFO::CXmlParse& Document() { return m_XmlParse; }
    QWidget* Content() const;

protected slots:
    void slot_Enter() override;
    void slot_changeResolution(int index);
    void slot_changeFrameRate(int index);
    void slot_changeBitType(int index);
    void slot_changeStreamLimit(int index);
    void slot_changeSubResolution(int index);
    void slot_changeSubFrameRate(int index);
    void slot_changeSubBitType(int index);
    void slot_changeSubStreamLimit(int index);
    void slot_apply();
    void slot_copyTo();
    void slot_getAlarmOut();
    void slot_changeIpcResolution(int index);
    void slot_changeIpcStreamType(int index);
    void slot_changeIpcQuality(int index);

protected:
    bool InitialParamer() override;
    void ResetParamer() override;
    // The values the user changed, then the copies' and the spread values' stream writes made
    // again in the device's fresh document.
    bool ApplyEdits(XML_DEVICE_INFO::CXmlParse& fresh, QString& refusal) override;
    void EditsStored() override;
    void adjustPosition() override;
    void resizeEvent(QResizeEvent* event) override;

    // Frame.
    void initWidget();
    void initDVRWidget();
    void initIPCWidget();
    void initStyleSheet();
    void initConnect();
    void showDvrOrIpcCtrl();
    void adjustDvrPos();
    void adjustNvrPos();
    // The rows main and sub share, at the layout's tops (a negative top: the layout lacks the
    // row, and the custom edits are placed by the layout).
    void PlaceColumns(int titleY, int bitTypeY, int qualityY, int bitrateY, int streamTypeY);
    QString SetRequestParamer() const;
    void initNvrParamer();
    void initialDvrParamer();
    // Writes the shown values into the document for the page's channel or, for another
    // channel, the values the operator can see and change (a copy, kept for the save); false,
    // nothing written, when a shown custom bitrate is empty (said unless quiet).
    bool GetConfigParamer(int channelIndex, bool quiet = false);
    // The shown values of the layout into the document for the page's channel, as a save
    // writes them, without a message.
    void WriteShown();
    void Save(int leaveAfterSave);

    // Choice rules.
    void initMainStream(const XML_DEVICE_INFO::_STREAM_INFO_& info);
    void initSubStream(const XML_DEVICE_INFO::_STREAM_INFO_& info);
    void initMeStream(const XML_DEVICE_INFO::_STREAM_INFO_& info);
    bool SetBitrateByRes(int stream, int resolutionId, QluComboBox* list);
    bool GetMaxRateByRes(int stream, int resolutionId, XML_DEVICE_INFO::ID_VALUE_LIST& rates) const;
    void GetQualityMinMaxByRes(int stream, int resolutionId, int& min, int& max) const;
    bool AdjustMainFrameRate();
    void ShowOrHiddenSubStream(bool show);
    // The bitrate list of a column filled for the stream (steps shared by main and sub).
    void InitBitrate(int stream, const XML_DEVICE_INFO::_STREAM_INFO_& info);
    // A bitrate-type list filled from the stream; takes the ids of "vbr" and "cbr".
    void FillBitrateType(QluComboBox* list, const XML_DEVICE_INFO::_STREAM_INFO_& info);
    // A stream type row filled or hidden.
    void InitStreamType(const StreamColumn& column, const XML_DEVICE_INFO::_STREAM_INFO_& info);
    void InitAudio(QluComboBox* list, bool on);
    // Refills a column's bitrate and frame-rate lists for a new resolution, keeping indexes.
    void RefillForResolution(int stream, int resolutionId);
    void ChangeStreamLimit(int stream, int index);
    // Whether the operator can see the control in the current layout.
    bool Shows(const QWidget* control) const;
    // Whether the operator can see and change it.
    bool Changeable(const QWidget* control) const;
    // The values a column writes and which of them it sets (CStreamEdits::Field): those its
    // lists show with a current entry, or for a copy only those the operator can change; the
    // rest stay as the channel's stream holds them.
    XML_DEVICE_INFO::_STREAM_SAVE_INFO_ ColumnRecord(int stream, bool copy, unsigned int& fields) const;

    // IP camera table.
    void initialIpcParamer();
    bool CreateCtrl();
    void InitialCtrl();
    void InitialRate(int rate, const XML_DEVICE_INFO::ID_VALUE_LIST& rates, QluComboBox* list);
    void SetRate(const XML_DEVICE_INFO::ID_VALUE_LIST& rates, QluComboBox* list);
    void InitialQuality(int resolutionId, int encodeMode, const XML_DEVICE_INFO::_STREAM_INFO_& stream,
                        QluComboBox* list);
    void SetQualityVBR(QluComboBox* list);
    void SetQualityCBR(const XML_DEVICE_INFO::_RESOLUTION_INFO_& resolution, QluComboBox* list);
    // The camera table into the document; false when a custom bitrate is empty (said unless
    // quiet, which also leaves the rows as they are).
    bool SaveConfigInfo(bool quiet = false);
    void clearIpcCtrl();
    void adjustIpcPos();
    int IpcRowOf(QObject* sender, int list) const;
    // Refills a row's quality or bitrate list for its bitrate type: with the stream's own
    // quality or bitrate current after a switch of the bitrate type (deviceValue), the first
    // entry after a change of resolution.
    void RefillIpcQuality(int row, bool deviceValue);

    bool m_bIpcMode;
    bool m_bSupportAudio;
    std::map<int, XML_DEVICE_INFO::_STREAM_INFO_> m_StreamInfoMap;
    int m_nVbrId;
    int m_nCbrId;
    std::map<int, QString> m_QualityTextMap;
    std::map<int, std::vector<QluComboBox*>> m_BoBoxMap;
    std::vector<IpcRow> m_IpcRows;
    LAYOUT m_eLayout;
    // True while a reply fills the lists: their change handlers then adjust the other lists but
    // write nothing into the document; only what the operator picks is written.
    bool m_bFilling;
    // Every stream write into the document since it was read or last stored.
    CStreamEdits m_Edits;

    ChannelPageContent* m_pContent;
    QluLabel* m_pSectionCaption;
    QLabel* m_pCaptionLine;
    StreamColumn m_Columns[3]; // main (time), sub, event
    QluLabel* m_pIpcHeaders[5];
    QluPushButton* m_pCopyBtn;
    QluPushButton* m_pApplyBtn;
    DEVICE::MonitorSpotWnd* m_pChannelChooser;
};
