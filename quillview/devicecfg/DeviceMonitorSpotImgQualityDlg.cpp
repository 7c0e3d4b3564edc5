// The page frame: controls, layouts, requests, load and save.
#include "DeviceMonitorSpotImgQualityDlg.h"

#include "CDeviceRequest.h"

#include "CStreamChoiceRules.h"
#include "ChannelPageContent.h"
#include "CChannelRequest.h"
#include "ChannelRequest.h"
#include "device/MonitorSpotWnd.h"
#include "widgets/PortLineEdit.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"
#include "funcpage/PageTitleStyle.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QScopedValueRollback>

#include <algorithm>

using UiText::Text;

namespace {

const Qt::Alignment kRowLabelAlign = Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter;


// A row of a column: its label at labelX, its list at listX, both from the row's top y.
void PlaceRow(QWidget* label, QWidget* list, int labelX, int labelWidth, int listX, int y)
{
    // Either part may be null and is then skipped. The list is 26 high and starts 4 lower than its
    // 30-high label, so both end on the same line: from y = 86, both end at 116.
    if (label)
        ChannelPageContent::Place(label, labelX, y, labelWidth, 30);
    if (list)
        ChannelPageContent::Place(list, listX, y + 4, 150, 26);
}

} // namespace

DeviceMonitorSpotImgQualityDlg::DeviceMonitorSpotImgQualityDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent), m_bIpcMode(false), m_bSupportAudio(false),
      m_nVbrId(0), m_nCbrId(0), m_eLayout(LAYOUT_DVR), m_bFilling(false), m_pContent(nullptr)
{
    // The area is the parent of the controls, so it comes before initWidget; initStyleSheet and
    // initConnect use those controls and come after it. m_eLayout starts as LAYOUT_DVR so that
    // adjustPosition has an arrangement to use before a channel is opened.
    m_pContent = new ChannelPageContent(m_pBodyWidget);
    initWidget();
    initStyleSheet();
    initConnect();
    setMainTitle(Text("IDCS_DEVC_SET_MP_IMAGE_QUALITY_S").arg(QString()));
    setChildTitle(Text("IDCS_DEVC_SET_MP_IMAGE_QUALITY_ILLUSTRATE"));
    m_pOKBtn->setText(Text("IDCS_SAVE"));
    m_pContent->hide();
    adjustPosition();
}

DeviceMonitorSpotImgQualityDlg::~DeviceMonitorSpotImgQualityDlg() = default;

QWidget* DeviceMonitorSpotImgQualityDlg::Content() const
{
    return m_pContent;
}

// ---------------------------------------------------------------------------------------------
// Controls

void DeviceMonitorSpotImgQualityDlg::initWidget()
{
    m_pSectionCaption = new QluLabel(Text("IDCS_DEVICE_LOCAL_STREAM"), m_pContent);
    m_pCaptionLine = new QLabel(m_pContent);
    initDVRWidget();
    initIPCWidget();
    m_pCopyBtn = new QluPushButton(Text("IDCS_COPY_TO"), m_pContent);
    m_pCopyBtn->setObjectName(QStringLiteral("copyButton"));
    // Apply sits on the body and not in the area. showDvrOrIpcCtrl, which hides the area's
    // children, therefore does not touch it, and its geometry is set directly instead of through
    // ChannelPageContent::Place.
    m_pApplyBtn = new QluPushButton(Text("IDCS_APPLY"), m_pBodyWidget);
    m_pApplyBtn->setObjectName(QStringLiteral("applyButton"));
    m_pChannelChooser = new DEVICE::MonitorSpotWnd(m_pContent);
    m_pChannelChooser->hide();
}

void DeviceMonitorSpotImgQualityDlg::initDVRWidget()
{
    auto label = [this](const char* id) { return new QluLabel(Text(id), m_pContent); };
    auto list = [this](const QString& name) {
        QluComboBox* box = new QluComboBox(m_pContent);
        box->setObjectName(name);
        return box;
    };
    static const char* const kPrefix[3] = {"main", "sub", "event"};
    static const char* const kTitles[3] = {"IDCS_MAIN_STREAM", "IDCS_SUB_STREAM", "IDCS_DEVC_EVENT_STREAM"};
    // The columns are main, sub and event in this order. ColumnRecord uses the STREAM_ constants
    // as an index into m_Columns, so the order must stay in step with them.
    for (int s = 0; s < 3; ++s) {
        StreamColumn& c = m_Columns[s];
        const QString prefix = QLatin1String(kPrefix[s]);
        c.title = label(kTitles[s]);
        c.resolutionLabel = label("IDCS_RESOLUTION");
        c.resolution = list(prefix + QStringLiteral("Resolution"));
        c.rateLabel = label("IDCS_RATE");
        c.rate = list(prefix + QStringLiteral("Rate"));
        c.bitrateLabel = label("IDCS_BITRATE_CAPS");
        c.bitrate = list(prefix + QStringLiteral("Bitrate"));
        // The sub stream gets no audio list, and the event stream none of the controls below the
        // continue. Code that walks over all the columns must expect null there, as initStyleSheet
        // and Shows do.
        if (s != 1) {
            c.audioLabel = label("IDCS_DEVC_AUDIO");
            c.audio = list(prefix + QStringLiteral("Audio"));
        }
        if (s == 2)
            continue;
        c.bitTypeLabel = label("IDCS_STREAM_TYPE");
        c.bitType = list(prefix + QStringLiteral("BitType"));
        c.qualityLabel = label("IDCS_DEVC_IMAGE_QUALITY");
        c.quality = list(prefix + QStringLiteral("Quality"));
        // Takes a bitrate typed by hand. It counts only while the bitrate list stands on its
        // custom entry; ColumnRecord then reads this field in place of the list's value.
        c.custom = new PortLineEdit(m_pContent);
        c.custom->setObjectName(prefix + QStringLiteral("Custom"));
        c.unit = new QluLabel(QStringLiteral("kbps"), m_pContent);
        c.streamTypeLabel = label("IDCS_STREAM_TYPE");
        c.streamType = list(prefix + QStringLiteral("StreamType"));
    }
}

void DeviceMonitorSpotImgQualityDlg::initIPCWidget()
{
    static const char* const kHeaders[5] = {"IDCS_DEVC_INDEX", "IDCS_RESOLUTION", "IDCS_RATE",
                                            "IDCS_STREAM_TYPE", "IDCS_DEVC_IMAGE_QUALITY"};
    for (int i = 0; i < 5; ++i)
        m_pIpcHeaders[i] = new QluLabel(Text(kHeaders[i]), m_pContent);
    m_pIpcHeaders[0]->setAlignment(Qt::AlignCenter);
}

void DeviceMonitorSpotImgQualityDlg::initStyleSheet()
{
    PageTitleStyle::SectionRule(m_pCaptionLine);
    // A column lacks the labels of the controls it was not given, hence the null test.
    for (const StreamColumn& c : m_Columns)
        for (QluLabel* label : {c.resolutionLabel, c.rateLabel, c.bitTypeLabel, c.qualityLabel,
                                c.bitrateLabel, c.streamTypeLabel, c.audioLabel})
            if (label)
                label->setAlignment(kRowLabelAlign);
}

void DeviceMonitorSpotImgQualityDlg::initConnect()
{
    // currentIndexChanged is overloaded in Qt 5, so the typed pointer picks the version that
    // passes the index.
    typedef void (QComboBox::*IndexSignal)(int);
    const IndexSignal changed = &QComboBox::currentIndexChanged;
    typedef DeviceMonitorSpotImgQualityDlg D;
    // These signals also fire when code changes a list, not only the user, which is why
    // InitialParamer raises m_bFilling while it fills. The lists not connected here, such as
    // quality and audio, are simply read when the page is written.
    connect(m_Columns[0].resolution, changed, this, &D::slot_changeResolution);
    connect(m_Columns[0].rate, changed, this, &D::slot_changeFrameRate);
    connect(m_Columns[0].bitType, changed, this, &D::slot_changeBitType);
    connect(m_Columns[0].bitrate, changed, this, &D::slot_changeStreamLimit);
    connect(m_Columns[1].resolution, changed, this, &D::slot_changeSubResolution);
    connect(m_Columns[1].rate, changed, this, &D::slot_changeSubFrameRate);
    connect(m_Columns[1].bitType, changed, this, &D::slot_changeSubBitType);
    connect(m_Columns[1].bitrate, changed, this, &D::slot_changeSubStreamLimit);
    connect(m_pApplyBtn, &QPushButton::clicked, this, &D::slot_apply);
    connect(m_pCopyBtn, &QPushButton::clicked, this, &D::slot_copyTo);
    connect(m_pChannelChooser, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut, this, &D::slot_getAlarmOut);
}

// ---------------------------------------------------------------------------------------------
// Layouts

void DeviceMonitorSpotImgQualityDlg::showDvrOrIpcCtrl()
{
    // Camera mode wins over the device type. The type matters only for the rest, where an NVR gets
    // its own layout and anything else falls to the DVR one.
    m_eLayout = m_bIpcMode ? LAYOUT_IPC : m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR ? LAYOUT_NVR : LAYOUT_DVR;
    // Everything is hidden first and each layout then shows its own controls, so nothing of the
    // last device stays behind. Only direct children are taken: an inner part hidden by itself
    // would stay hidden when its parent is shown again.
    for (QWidget* child : m_pContent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->hide();
    m_pChannelChooser->hide();
    m_pSectionCaption->show();
    m_pCaptionLine->show();
    m_pApplyBtn->show();
    if (m_eLayout == LAYOUT_IPC) {
        for (QluLabel* header : m_pIpcHeaders)
            header->show();
        return;
    }
    const bool nvr = m_eLayout == LAYOUT_NVR;
    // The first column is shared by two layouts that name it differently, so its title is set each
    // time.
    m_Columns[0].title->setText(Text(nvr ? "IDCS_DEVC_TIME_STREAM" : "IDCS_MAIN_STREAM"));
    // A recorder of the NVR kind shows three columns, a DVR the first two. The custom bitrate
    // fields and the copy button are not shown by this loop; they stay hidden until the filling
    // code decides.
    for (int s = 0; s < (nvr ? 3 : 2); ++s) {
        const StreamColumn& c = m_Columns[s];
        for (QWidget* w : {static_cast<QWidget*>(c.title), static_cast<QWidget*>(c.resolutionLabel),
                           static_cast<QWidget*>(c.resolution), static_cast<QWidget*>(c.rateLabel),
                           static_cast<QWidget*>(c.rate), static_cast<QWidget*>(c.bitrateLabel),
                           static_cast<QWidget*>(c.bitrate)})
            w->show();
        if (nvr && c.audio) {
            c.audioLabel->show();
            c.audio->show();
        }
        if (!nvr) {
            for (QWidget* w : {static_cast<QWidget*>(c.bitTypeLabel), static_cast<QWidget*>(c.bitType),
                               static_cast<QWidget*>(c.qualityLabel), static_cast<QWidget*>(c.quality),
                               static_cast<QWidget*>(c.streamTypeLabel), static_cast<QWidget*>(c.streamType)})
                w->show();
        }
    }
}

void DeviceMonitorSpotImgQualityDlg::PlaceColumns(int titleY, int bitTypeY, int qualityY, int bitrateY,
                                                  int streamTypeY)
{
    // Index 0 is the left column, the main stream, and 1 the right, the sub stream. The event
    // stream has no place here; adjustNvrPos puts it below.
    const int labelX[2] = {390, 665};
    const int labelW[2] = {120, 140};
    const int listX[2] = {515, 810};
    const int titleX[2] = {425, 715};
    for (int s = 0; s < 2; ++s) {
        const StreamColumn& c = m_Columns[s];
        ChannelPageContent::Place(c.title, titleX[s], titleY, 290, 30);
        PlaceRow(c.resolutionLabel, c.resolution, labelX[s], labelW[s], listX[s], 86);
        PlaceRow(c.rateLabel, c.rate, labelX[s], labelW[s], listX[s], 121);
        PlaceRow(c.bitrateLabel, c.bitrate, labelX[s], labelW[s], listX[s], bitrateY);
        // A negative bitTypeY means that the layout has no rows for stream type and quality. The
        // custom fields are then not placed either, and the caller has to do it.
        if (bitTypeY >= 0) {
            PlaceRow(c.bitTypeLabel, c.bitType, labelX[s], labelW[s], listX[s], bitTypeY);
            PlaceRow(c.qualityLabel, c.quality, labelX[s], labelW[s], listX[s], qualityY);
            PlaceRow(c.streamTypeLabel, c.streamType, labelX[s], labelW[s], listX[s], streamTypeY);
            // 265 is the place of a list in the free row between bitrate at 226 and stream type at
            // 296: 226 + 35 + 4. The unit starts 10 right of the 150-wide field.
            ChannelPageContent::Place(c.custom, listX[s], 265, 150, 26);
            ChannelPageContent::Place(c.unit, listX[s] + 160, 265, 40, 30);
        }
    }
}

void DeviceMonitorSpotImgQualityDlg::adjustDvrPos()
{
    // Rows go down by 35 from 86: resolution, rate, then 156, 191 and 226 for the values given
    // here. The row at 261 is left for the custom bitrate, so the last one is at 296.
    PlaceColumns(60, 156, 191, 226, 296);
    ChannelPageContent::Place(m_pCopyBtn, 460, 370, 90, 32);
    m_pApplyBtn->setGeometry(665, 435, 90, 32);
    m_pOKBtn->setGeometry(885, 435, 90, 32);
    m_pCancelBtn->setGeometry(785, 435, 90, 32);
}

void DeviceMonitorSpotImgQualityDlg::adjustNvrPos()
{
    // With no stream type and quality rows, the bitrate moves up to 156, right below the rate, and
    // the main stream's audio follows at 191.
    PlaceColumns(56, -1, -1, 156, -1);
    PlaceRow(m_Columns[0].audioLabel, m_Columns[0].audio, 390, 120, 515, 191);
    // The recorder layout has no rows of its own for the custom bitrates: the main stream's
    // sits right of its audio row, the sub stream's right of its bitrate list.
    ChannelPageContent::Place(m_Columns[0].custom, 675, 195, 90, 26);
    // The numbers follow from the lists: the main list ends at 515 + 150 = 665 and its field
    // starts at 675; the sub list ends at 960 and its field starts at 970. A field is 4 below its
    // row's top, as a list is, so 191 gives 195.
    ChannelPageContent::Place(m_Columns[0].unit, 770, 193, 40, 30);
    ChannelPageContent::Place(m_Columns[1].custom, 970, 160, 90, 26);
    ChannelPageContent::Place(m_Columns[1].unit, 1065, 158, 40, 30);
    // The event stream goes under the main stream in the left column, starting where the main
    // stream's audio row ends, with the same 35 step from 261 to 366.
    const StreamColumn& e = m_Columns[2];
    ChannelPageContent::Place(e.title, 425, 226, 290, 30);
    PlaceRow(e.resolutionLabel, e.resolution, 390, 120, 515, 261);
    PlaceRow(e.rateLabel, e.rate, 390, 120, 515, 296);
    PlaceRow(e.bitrateLabel, e.bitrate, 390, 120, 515, 331);
    PlaceRow(e.audioLabel, e.audio, 390, 120, 515, 366);
    ChannelPageContent::Place(m_pCopyBtn, 460, 415, 90, 32);
    m_pApplyBtn->setGeometry(665, 415, 90, 32);
    m_pOKBtn->setGeometry(885, 415, 90, 32);
    m_pCancelBtn->setGeometry(785, 415, 90, 32);
}

void DeviceMonitorSpotImgQualityDlg::adjustPosition()
{
    DeviceMonitorSpotConfigBaseDlg::adjustPosition();
    if (!m_pContent)
        return; // the base's constructor
    // The rule starts where the caption's box ends, whatever the language: a text 80 wide gives a
    // box from 405 to 495, and the line starts at 80 + 415 = 495.
    const int width = m_pSectionCaption->fontMetrics().horizontalAdvance(m_pSectionCaption->text());
    ChannelPageContent::Place(m_pSectionCaption, 405, 20, width + 10, 30);
    ChannelPageContent::Place(m_pCaptionLine, width + 415, 35, 500, 1);
    if (m_eLayout == LAYOUT_IPC)
        adjustIpcPos();
    else if (m_eLayout == LAYOUT_NVR)
        adjustNvrPos();
    else
        adjustDvrPos();
    // QRect::bottom() is the last row inside the rectangle, top + height - 1. In the DVR layout
    // that gives 435 + 32 - 1 = 466, and 486 with the margin.
    const int bottom = std::max(m_pApplyBtn->geometry().bottom(), m_pOKBtn->geometry().bottom()) + 20;
    m_pContent->Fit(bottom);
    // The maximum keeps a larger height already set, so going from a tall layout to a low one does
    // not lower it.
    m_pBodyWidget->setMinimumHeight(std::max(m_pBodyWidget->minimumHeight(), bottom));
}

void DeviceMonitorSpotImgQualityDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::resizeEvent(event);
    adjustPosition();
}

// ---------------------------------------------------------------------------------------------
// Opening and loading

void DeviceMonitorSpotImgQualityDlg::ResetParamer()
{
    m_Columns[0].custom->setText(QStringLiteral("0"));
    m_Columns[1].custom->setText(QStringLiteral("0"));
    // The stream map goes together with the document, since its size later decides which streams
    // GetConfigParamer writes.
    m_StreamInfoMap.clear();
    m_dwChannelNodeID = 0;
    m_dwDeviceNodeID = 0;
    m_nDeviceType = 0;
    // A save pressed before the new reply has nothing to send, never the last channel's.
    m_XmlParse.ReleaseDocument();
    // Copies noted for the last channel must not be applied to the device of the next one.
    m_Edits.Clear();
    clearIpcCtrl();
}

bool DeviceMonitorSpotImgQualityDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    ResetParamer();
    // Stays false unless the lookup below finds the channel, its device and the camera type, so a
    // camera opened before cannot pass its mode on.
    m_bIpcMode = false;
    {
        COneNodeIterator nodes(nodeId);
        const CLocalNode* channel = nodes.GetNode();
        if (channel && CTypeCheck::IsChannel_s(channel->GetNodeType())) {
            setMainTitle(Text("IDCS_DEVC_SET_MP_IMAGE_QUALITY_S").arg(CChannelRequest::FullName(nodeId, 128, false)));
            const unsigned int device = channel->GetDevID();
            COneNodeIterator devices(device);
            // A device id of 0 means that the channel has no device to look up, and the page stays
            // out of camera mode.
            const CLocalNode* deviceNode = device != 0 ? devices.GetNode() : nullptr;
            if (deviceNode && CTypeCheck::IsPU_s(deviceNode->GetNodeType()))
                m_bIpcMode = deviceNode->GetNodeType() == CTypeCheck::CPUTypeCheck::GetObelIPCTypeValue();
        }
    }
    m_pContent->hide();
    ShowWaitWnd(Text("IDCS_REQUESTING_DATA"));
    // The base fills the ids that ResetParamer set to 0. The request below needs them, so it is
    // built only after this call.
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(nodeId, param);
    QString request;
    if (CDeviceRequest::IsCorvale(m_dwDeviceNodeID)) {
        // The type is set here because showDvrOrIpcCtrl, GetConfigParamer and Save go by it: it
        // brings the three-column layout and the edit command that matches queryNodeEncodeInfo.
        m_nDeviceType = XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR;
        request = CChannelRequest::Corvale(
            "queryNodeEncodeInfo", m_dwChannelIndex, m_dwChannelNodeID,
            {QStringLiteral("rec"), QStringLiteral("preRecordTimeNote"), QStringLiteral("delayedRecordTimeNote"),
             QStringLiteral("mainCaps"), QStringLiteral("subCaps"), QStringLiteral("sub"), QStringLiteral("mn"),
             QStringLiteral("me"), QStringLiteral("an"), QStringLiteral("ae"),
             QStringLiteral("mainStreamQualityNote"), QStringLiteral("subStreamQualityNote")});
    } else {
        request = SetRequestParamer();
    }
    // With no device, GetConfig is not called at all. In both failing cases no reply will reach
    // InitialParamer, which otherwise hides the wait window, so it is hidden here.
    if (m_dwDeviceNodeID == 0 || !GetConfig(m_dwDeviceNodeID, request))
        HiddenWaitWnd();
    return true;
}

QString DeviceMonitorSpotImgQualityDlg::SetRequestParamer() const
{
    // Only the camera request asks for video_format in front of the streams; for a DVR the list
    // stays empty.
    const QStringList rootFirst = m_bIpcMode ? QStringList{QStringLiteral("video_format")} : QStringList();
    return ChannelRequest::Skeleton(m_dwChannelIndex, {QStringLiteral("streams"), QStringLiteral("stream")},
                                    true, rootFirst);
}

bool DeviceMonitorSpotImgQualityDlg::InitialParamer()
{
    m_Edits.Clear();
    // The layout is chosen before the lists are filled, since the branch below and the later
    // reading of the page depend on it. Positions are set again after the filling.
    showDvrOrIpcCtrl();
    {
        // The lists' handlers run as they are filled (a main resolution other than the first,
        // the sub-stream rates) before the lists they read are: they write nothing meanwhile.
        const QScopedValueRollback<bool> filling(m_bFilling, true);
        if (m_eLayout == LAYOUT_IPC)
            initialIpcParamer();
        else if (m_eLayout == LAYOUT_NVR)
            initNvrParamer();
        else
            initialDvrParamer();
    }
    adjustPosition();
    // Runs the page's own writing code on the values just filled, under the base's CountAsRead. It
    // comes after the block above, so m_bFilling is back to its former value by then.
    CountAsRead([this] { WriteShown(); });
    HiddenWaitWnd();
    m_pContent->show();
    return true;
}

void DeviceMonitorSpotImgQualityDlg::WriteShown()
{
    // Both calls pass true for quiet, so opening a page brings up no message box; their results
    // are not used.
    if (m_eLayout == LAYOUT_IPC)
        SaveConfigInfo(true);
    else
        GetConfigParamer(static_cast<int>(m_dwChannelIndex), true);
}

void DeviceMonitorSpotImgQualityDlg::initNvrParamer()
{
    adjustNvrPos();
    const int channel = static_cast<int>(m_dwChannelIndex);
    m_pCopyBtn->setVisible(m_XmlParse.IsStreamSupportCopyToAll(channel));
    m_StreamInfoMap.clear();
    m_XmlParse.GetStreamInfoByChNum(channel, m_StreamInfoMap);
    const QDomNode element = m_XmlParse.GetChannelNode(channel, QStringLiteral("channels"), QStringLiteral("channel"));
    // Set before the streams are filled below. A missing channel node or any text other than yes,
    // in upper or lower case, means no audio support.
    m_bSupportAudio = !element.isNull() &&
                      m_XmlParse.GetAttrValueByAttrName(element, QStringLiteral("supportAudio"))
                              .compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    // The map's key picks the column, so the order in which the device lists its streams does not
    // matter, and a key with no column is passed over.
    for (const auto& stream : m_StreamInfoMap) {
        if (stream.first == STREAM_MAIN)
            initMainStream(stream.second);
        else if (stream.first == STREAM_SUB)
            initSubStream(stream.second);
        else if (stream.first == STREAM_EVENT)
            initMeStream(stream.second);
    }
}

void DeviceMonitorSpotImgQualityDlg::initialDvrParamer()
{
    adjustDvrPos();
    const int channel = static_cast<int>(m_dwChannelIndex);
    m_pCopyBtn->setVisible(m_XmlParse.IsStreamSupportCopyToAll(channel));
    m_StreamInfoMap.clear();
    m_XmlParse.GetStreamInfoByChNum(channel, m_StreamInfoMap);
    for (const auto& stream : m_StreamInfoMap) {
        if (stream.first == STREAM_MAIN)
            initMainStream(stream.second);
        else if (stream.first == STREAM_SUB)
            initSubStream(stream.second);
    }
    // With one stream in the reply there is nothing to show in the right column. GetConfigParamer
    // agrees with this: it writes the sub stream only when the map holds more than one.
    if (m_StreamInfoMap.size() == 1)
        ShowOrHiddenSubStream(false);
}

// ---------------------------------------------------------------------------------------------
// Saving

void DeviceMonitorSpotImgQualityDlg::slot_apply()
{
    Save(0);
}

void DeviceMonitorSpotImgQualityDlg::slot_Enter()
{
    Save(1);
}

void DeviceMonitorSpotImgQualityDlg::Save(int leaveAfterSave)
{
    // 0 stays on the page after the save and 1 leaves it. The value is kept in a member because
    // the reply to the save comes later.
    m_nLeaveAfterSave = leaveAfterSave;
    // Nothing loaded yet (or the page was left): nothing to save.
    if (m_XmlParse.GetRootEment().isNull())
        return;
    if (m_eLayout == LAYOUT_IPC) {
        if (!SaveConfigInfo())
            return;
    } else {
        // False means that an empty custom bitrate was refused and the user told. Nothing has been
        // written to the document then, and the page stays as it is.
        if (!GetConfigParamer(static_cast<int>(m_dwChannelIndex)))
            return;
        if (m_eLayout == LAYOUT_NVR)
            m_XmlParse.SetUrl(QStringLiteral("editNodeEncodeInfo"));
    }
    SaveEdits();
}

bool DeviceMonitorSpotImgQualityDlg::ApplyEdits(XML_DEVICE_INFO::CXmlParse& fresh, QString& refusal)
{
    // The base's edits go in first and can refuse the whole save; the copies are laid over them
    // only when it agrees.
    if (!DeviceMonitorSpotConfigBaseDlg::ApplyEdits(fresh, refusal))
        return false;
    // Each write sets what the copy or the spread set and takes the rest from the device's
    // fresh streams.
    m_Edits.ApplyTo(fresh);
    return true;
}

void DeviceMonitorSpotImgQualityDlg::EditsStored()
{
    // The noted copies have been stored, so a later save must not make them again.
    m_Edits.Clear();
}

bool DeviceMonitorSpotImgQualityDlg::Shows(const QWidget* control) const
{
    // isVisibleTo asks whether the control would show if the area did. isVisible would not do:
    // InitialParamer writes the page before it shows the area, and every control would then count
    // as hidden. A null control, such as the sub stream's audio list, counts as not shown.
    return control && control->isVisibleTo(m_pContent);
}

bool DeviceMonitorSpotImgQualityDlg::Changeable(const QWidget* control) const
{
    // A control that is shown but locked still counts for a save, through Shows, but not for a
    // copy.
    return Shows(control) && control->isEnabled();
}

XML_DEVICE_INFO::_STREAM_SAVE_INFO_ DeviceMonitorSpotImgQualityDlg::ColumnRecord(int stream, bool copy,
                                                                         unsigned int& fields) const
{
    typedef CStreamChoiceRules R;
    typedef CStreamEdits E;
    const StreamColumn& c = m_Columns[stream];
    // What the operator sees is written from its list (a copy takes only what the operator can
    // also change); what the layout leaves out, a list without a current entry and a locked
    // list of a copy keep the channel's own value, so that a save changes nothing the operator
    // was not shown, and a copy gives no channel what the page's channel is locked to.
    auto taken = [&](const QWidget* control) { return copy ? Changeable(control) : Shows(control); };
    // Starts from zero on each call, so a caller may use the same variable for several streams.
    fields = 0;
    // Returns the current entry's id and sets the field's bit. A list that is not taken gives 0
    // with its bit clear, so a 0 in the record means nothing by itself: look at fields first.
    auto value = [&](const QComboBox* list, unsigned int field) {
        if (!taken(list) || list->currentIndex() < 0)
            return 0;
        fields |= field;
        return list->currentData().toInt();
    };
    XML_DEVICE_INFO::_STREAM_SAVE_INFO_ record;
    record.resolution = value(c.resolution, E::RESOLUTION);
    record.rate = value(c.rate, E::RATE);
    record.bitrate = value(c.bitrate, E::BITRATE);
    record.encode_mode = value(c.bitType, E::ENCODE_MODE);
    record.quality = value(c.quality, E::QUALITY);
    record.stream_type = value(c.streamType, E::STREAM_TYPE);
    // The audio entries carry numbers as well; any id other than 0 means on.
    record.audio = value(c.audio, E::AUDIO) != 0;
    if ((fields & E::BITRATE) && record.bitrate == R::CUSTOM_ID) {
        if (taken(c.custom)) {
            // Kept within the resolution's range, as the camera table does (an empty one is
            // refused before).
            int min = 0, max = 0;
            // The limits depend on the resolution now chosen in the same column. If they were 64
            // and 4096, a typed 9000 would be written as 4096 and a 10 as 64.
            GetQualityMinMaxByRes(stream, R::CurrentId(c.resolution), min, max);
            record.bitrate = R::ClampBitrate(c.custom->text().trimmed().toInt(), min, max);
        } else {
            // The custom entry is no bitrate of the device's: without its edit nothing is written.
            fields &= ~static_cast<unsigned int>(E::BITRATE);
        }
    }
    return record;
}

bool DeviceMonitorSpotImgQualityDlg::GetConfigParamer(int channelIndex, bool quiet)
{
    // Any index other than the page's own means a copy, which narrows what ColumnRecord takes and
    // decides where the edits are noted.
    const bool copy = channelIndex != static_cast<int>(m_dwChannelIndex);
    // The page's own channel goes by the values the user changed; a copy is made again at the
    // save as it was made.
    CStreamEdits own;
    // For the own channel the notes go into a local object that ends with this call; what remains
    // is the change in m_XmlParse. A copy is noted in m_Edits, from which ApplyEdits repeats it.
    CStreamEdits& edits = copy ? m_Edits : own;
    // An empty custom bitrate that would be written is refused before anything is written.
    for (int stream : {STREAM_MAIN, STREAM_SUB}) {
        const StreamColumn& c = m_Columns[stream];
        // The sub stream is tested only when the reply has more than one stream, and either stream
        // only while the custom entry is selected and its field shown. An empty field left over
        // under another entry does no harm.
        if ((stream == STREAM_MAIN || m_StreamInfoMap.size() > 1) && Shows(c.bitrate) && Shows(c.custom) &&
            CStreamChoiceRules::CurrentId(c.bitrate) == CStreamChoiceRules::CUSTOM_ID &&
            c.custom->text().trimmed().isEmpty()) {
            // Only the message is left out when quiet; the refusal itself stands.
            if (!quiet)
                Vyre_MessageBox::Error(Text("IDCS_DEVC_CUSTOM_STREAM_VALUE_NOTNULL"), this);
            return false;
        }
    }
    unsigned int mainFields = 0, fields = 0;
    const XML_DEVICE_INFO::_STREAM_SAVE_INFO_ main = ColumnRecord(STREAM_MAIN, copy, mainFields);
    if (m_StreamInfoMap.size() > 1) {
        const XML_DEVICE_INFO::_STREAM_SAVE_INFO_ sub = ColumnRecord(STREAM_SUB, copy, fields);
        edits.SetStream(m_XmlParse, channelIndex, STREAM_SUB, sub, fields);
    }
    // The event stream is written only for an NVR whose reply held exactly three streams, as no
    // other layout shows its column.
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR && m_StreamInfoMap.size() == 3) {
        const XML_DEVICE_INFO::_STREAM_SAVE_INFO_ event = ColumnRecord(STREAM_EVENT, copy, fields);
        edits.SetStream(m_XmlParse, channelIndex, STREAM_EVENT, event, fields);
    }
    edits.SetStream(m_XmlParse, channelIndex, STREAM_MAIN, main, mainFields);
    // When the device keeps one main resolution for its channels, the new one is spread to them.
    // The bit is tested because main.resolution is 0 when the list was not taken, and that 0 must
    // not be spread.
    if (m_XmlParse.IsAllCHOneResMain() && (mainFields & CStreamEdits::RESOLUTION))
        edits.SetMainResolution(m_XmlParse, channelIndex, main.resolution);
    return true;
}
