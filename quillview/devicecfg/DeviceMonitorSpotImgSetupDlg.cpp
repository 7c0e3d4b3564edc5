/*
 * Loads the four colour values of a channel, sends each change to the device as it is made, and
 * writes the values into the configuration document on saving. SetExeParam sends the query and
 * InitialParamer fills the sliders from the reply; from then on a slider move passes through
 * ColourChanged, SendLiveColour and SendNext to a worker call. m_Values holds what the page shows,
 * m_LoadValues what leaving puts back, and m_Wanted the set to send next. RestoreLoadedColour
 * needs the channel's node id, so it has to run before ResetParamer clears it.
 */
#include "DeviceMonitorSpotImgSetupDlg.h"

#include "CAppConfigCtrl.h"
#include "ChannelPageContent.h"
#include "CChannelRequest.h"
#include "ChannelRequest.h"
#include "funcpage/CWorkerCall.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/QluSlider.h"
#include "widgets/UiText.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"

#include <QHideEvent>
#include <QResizeEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <iterator>

using UiText::Text;

namespace {

// This table and the next two are indexed by COLOUR, so their order must follow the enum.
const char* const kLabels[DeviceMonitorSpotImgSetupDlg::COLOUR_COUNT] = {
    "IDCS_DEVC_BRIGHTNESS", "IDCS_DEVC_CONTRAST", "IDCS_DEVC_SATURATION", "IDCS_DEVC_CHROMA"};
// These texts stand in the labels until InitialParamer writes the device's values; the content is
// hidden until then.
const char* const kInitialTexts[DeviceMonitorSpotImgSetupDlg::COLOUR_COUNT] = {"100", "100", "140", "128"};
const char* const kNames[DeviceMonitorSpotImgSetupDlg::COLOUR_COUNT] = {"brightness", "contrast",
                                                                        "saturation", "hue"};

} // namespace

DeviceMonitorSpotImgSetupDlg::DeviceMonitorSpotImgSetupDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent), m_LoadValues{0, 0, 0, 0}, m_bLiveChanged(false),
      m_bLoading(false), m_dwWantedNode(0), m_Wanted{0, 0, 0, 0}, m_bWantedPending(false),
      m_bSending(false), m_pContent(nullptr)
{
    m_pContent = new ChannelPageContent(m_pBodyWidget);
    for (int i = 0; i < COLOUR_COUNT; ++i) {
        m_pLabels[i] = new QluLabel(Text(kLabels[i]), m_pContent);
        m_pSliders[i] = new QluSlider(Qt::Horizontal, m_pContent);
        m_pSliders[i]->setObjectName(QLatin1String(kNames[i]));
        // A provisional range. InitialParamer replaces it with the device's own maximum, where the
        // reply gives one.
        m_pSliders[i]->setRange(0, 100);
        m_pSliders[i]->setPageStep(1);
        m_pValues[i] = new QluLabel(QLatin1String(kInitialTexts[i]), m_pContent);
        // Slider and label share a stem: "brightness" is the slider and "brightnessValue" its
        // label.
        m_pValues[i]->setObjectName(QLatin1String(kNames[i]) + QStringLiteral("Value"));
    }
    m_pRestoreBtn = new QluPushButton(Text("IDCS_DEVC_RESTORE_DEFAULT"), m_pContent);
    m_pRestoreBtn->setObjectName(QStringLiteral("restoreButton"));
    m_pOKBtn->setText(Text("IDCS_SAVE"));
    // The empty argument removes the placeholder from the title until SetExeParam puts the
    // channel's name there.
    setMainTitle(Text("IDCS_DEVC_SET_MP_FRONT_PARAMETER_S").arg(QString()));
    setChildTitle(Text("IDCS_DEVC_SET_MP_FRONT_PARAMETER_ILLUSTRATE"));

    typedef DeviceMonitorSpotImgSetupDlg D;
    connect(m_pSliders[BRIGHTNESS], &QSlider::valueChanged, this, &D::slot_brightnessChange);
    connect(m_pSliders[CONTRAST], &QSlider::valueChanged, this, &D::slot_contrastChange);
    connect(m_pSliders[SATURATION], &QSlider::valueChanged, this, &D::slot_saturationChange);
    connect(m_pSliders[HUE], &QSlider::valueChanged, this, &D::slot_toneChange);
    connect(m_pRestoreBtn, &QPushButton::clicked, this, &D::slot_btnResetValue);
    m_pContent->hide();
    adjustPosition();
}

DeviceMonitorSpotImgSetupDlg::~DeviceMonitorSpotImgSetupDlg() = default;

QWidget* DeviceMonitorSpotImgSetupDlg::Content() const
{
    return m_pContent;
}

void DeviceMonitorSpotImgSetupDlg::adjustPosition()
{
    DeviceMonitorSpotConfigBaseDlg::adjustPosition();
    // The base calls this while m_pContent is still null, so the members created after it may not
    // be used before this test.
    if (!m_pContent)
        return; // the base's constructor
    for (int i = 0; i < COLOUR_COUNT; ++i) {
        // The rows are 40 apart: y is 40, 80, 120 and 160, which leaves the restore button at 210
        // below the last one.
        const int y = 40 + 40 * i;
        ChannelPageContent::Place(m_pLabels[i], 390, y, 95, 20);
        ChannelPageContent::Place(m_pSliders[i], 515, y, 200, 20);
        ChannelPageContent::Place(m_pValues[i], 810, y, 60, 20);
    }
    ChannelPageContent::Place(m_pRestoreBtn, 590, 210, 120, 32);
    m_pOKBtn->setGeometry(755, 310, 90, 32);
    m_pCancelBtn->setGeometry(645, 310, 90, 32);
    m_pContent->Fit(260);
    // The buttons end at 342, so the body needs this height for the scroll area to reach them. A
    // larger minimum already set is kept.
    m_pBodyWidget->setMinimumHeight(std::max(m_pBodyWidget->minimumHeight(), 360));
}

void DeviceMonitorSpotImgSetupDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::resizeEvent(event);
    adjustPosition();
}

// ---------------------------------------------------------------------------------------------
// Opening and loading

void DeviceMonitorSpotImgSetupDlg::ResetParamer()
{
    // With the node id at 0, slider signals update just the page and RestoreLoadedColour does
    // nothing. A live colour already queued is not affected, since it carries its own node id.
    m_dwChannelNodeID = 0;
    m_dwDeviceNodeID = 0;
    m_XmlParse.ReleaseDocument();
}

bool DeviceMonitorSpotImgSetupDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    // Opened for another channel before saving: this one's colour goes back first.
    RestoreLoadedColour();
    ResetParamer();
    {
        COneNodeIterator nodes(node);
        const CLocalNode* channel = nodes.GetNode();
        Q_ASSERT_X(channel, "DeviceMonitorSpotImgSetupDlg", "__null != OneNodeIter");
        if (channel && CTypeCheck::IsChannel_s(channel->GetNodeType()))
            setMainTitle(Text("IDCS_DEVC_SET_MP_FRONT_PARAMETER_S").arg(CChannelRequest::FullName(node, 128, false)));
    }
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(node, param);
    m_pContent->hide();
    // The id was cleared above, so 0 here means that the base found no device for the node. The
    // content then stays hidden and no query goes out.
    if (m_dwDeviceNodeID == 0)
        return true;
    QString request = ChannelRequest::For(
        m_dwDeviceNodeID, m_dwChannelIndex, m_dwChannelNodeID, "queryChlVideoParam",
        {QStringLiteral("brightness"), QStringLiteral("contrast"), QStringLiteral("saturation"), QStringLiteral("hue")},
        false, m_nDeviceType);
    ShowWaitWnd(Text("IDCS_DEVC_REQUESTING_DATA"));
    // The wait window is closed here if the query could not be sent; otherwise InitialParamer
    // closes it when the reply has been read.
    if (!GetConfig(m_dwDeviceNodeID, request))
        HiddenWaitWnd();
    return true;
}

bool DeviceMonitorSpotImgSetupDlg::InitialParamer()
{
    XML_DEVICE_INFO::_IMG_INFO_ info;
    m_XmlParse.GetImgInfoByChNum(static_cast<int>(m_dwChannelIndex), info);
    // One row per colour in COLOUR order, with the columns maximum, current and default.
    const int replies[COLOUR_COUNT][3] = {
        {info.brightness_max, info.brightness, info.brightness_default},
        {info.contrast_max, info.contrast, info.contrast_default},
        {info.saturation_max, info.saturation, info.saturation_default},
        {info.hue_max, info.hue, info.hue_default},
    };
    m_bLiveChanged = false;
    // All four values are stored before any slider moves. Each slider signal sends the complete
    // set, so a single loop would send the first new value together with three from the previous
    // channel.
    for (int i = 0; i < COLOUR_COUNT; ++i) {
        m_Values[i].nCurrent = replies[i][1];
        m_Values[i].nDefault = replies[i][2];
        m_LoadValues[i] = replies[i][1];
    }
    // While this is set, ColourChanged still sends but does not set m_bLiveChanged, so loading
    // alone gives RestoreLoadedColour nothing to undo.
    m_bLoading = true;
    for (int i = 0; i < COLOUR_COUNT; ++i) {
        // A colour the device gives no range for cannot be set: its slider would send 0.
        const bool ranged = replies[i][0] > 0;
        m_pSliders[i]->setEnabled(ranged);
        // Signals are blocked just for a slider without a range; a null pointer makes the blocker
        // do nothing.
        const QSignalBlocker blocker(ranged ? nullptr : m_pSliders[i]);
        if (ranged)
            m_pSliders[i]->setRange(0, replies[i][0]);
        // Must follow setRange, which limits what the slider accepts. If the old position was 100
        // and the new maximum is 60, setRange moves the slider to 60 and signals that; setValue
        // then brings the reply's value.
        m_pSliders[i]->setValue(replies[i][1]);
        // Written directly because a slider whose value does not change sends no signal, and a
        // blocked one sends none either.
        m_pValues[i]->setText(QString::number(replies[i][1]));
    }
    m_bLoading = false;
    CountAsRead([this] { WriteColour(); });
    HiddenWaitWnd();
    m_pContent->show();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Live colour

void DeviceMonitorSpotImgSetupDlg::slot_brightnessChange(int value)
{
    ColourChanged(BRIGHTNESS, value);
}

void DeviceMonitorSpotImgSetupDlg::slot_contrastChange(int value)
{
    ColourChanged(CONTRAST, value);
}

void DeviceMonitorSpotImgSetupDlg::slot_saturationChange(int value)
{
    ColourChanged(SATURATION, value);
}

void DeviceMonitorSpotImgSetupDlg::slot_toneChange(int value)
{
    ColourChanged(HUE, value);
}

// The common end of the four slider slots. The label and m_Values follow even without a channel,
// but nothing is sent then. The device call takes all four colours together, so the other three
// are sent along with the changed one.
void DeviceMonitorSpotImgSetupDlg::ColourChanged(int colour, int value)
{
    m_pValues[colour]->setText(QString::number(value));
    m_Values[colour].nCurrent = value;
    if (m_dwChannelNodeID == 0)
        return;
    const int values[COLOUR_COUNT] = {m_Values[BRIGHTNESS].nCurrent, m_Values[CONTRAST].nCurrent,
                                      m_Values[SATURATION].nCurrent, m_Values[HUE].nCurrent};
    if (!m_bLoading)
        m_bLiveChanged = true;
    SendLiveColour(m_dwChannelNodeID, values);
}

void DeviceMonitorSpotImgSetupDlg::slot_btnResetValue()
{
    for (int i = 0; i < COLOUR_COUNT; ++i) {
        // With the signals blocked, the reset goes out as one call with all four values instead of
        // up to four calls with mixed ones.
        const QSignalBlocker blocker(m_pSliders[i]);
        if (m_pSliders[i]->isEnabled())
            m_pSliders[i]->setValue(m_Values[i].nDefault);
        // A disabled slider's colour keeps its current value, because the device gave no range for
        // it.
        m_Values[i].nCurrent = m_pSliders[i]->isEnabled() ? m_Values[i].nDefault : m_Values[i].nCurrent;
        m_pValues[i]->setText(QString::number(m_Values[i].nCurrent));
    }
    const int values[COLOUR_COUNT] = {m_Values[BRIGHTNESS].nCurrent, m_Values[CONTRAST].nCurrent,
                                      m_Values[SATURATION].nCurrent, m_Values[HUE].nCurrent};
    m_bLiveChanged = true;
    SendLiveColour(m_dwChannelNodeID, values);
}

// Holds one waiting set, and a newer one overwrites it. If 20 and then 30 arrive while a call with
// 10 is out, the next call carries 30 and 20 is dropped. The node id is stored with the values, so
// the page may move on to another channel before they go.
void DeviceMonitorSpotImgSetupDlg::SendLiveColour(unsigned int channel, const int (&values)[COLOUR_COUNT])
{
    m_dwWantedNode = channel;
    std::copy(std::begin(values), std::end(values), std::begin(m_Wanted));
    m_bWantedPending = true;
    if (!m_bSending)
        SendNext();
}

void DeviceMonitorSpotImgSetupDlg::SendNext()
{
    if (!m_bWantedPending || m_dwWantedNode == 0)
        return;
    // Cleared before the call starts: a move made during the call sets it again, and the
    // completion then sends once more.
    m_bWantedPending = false;
    m_bSending = true;
    CAppConfigCtrl* ctrl = m_pConfigCtrl;
    const unsigned int node = m_dwWantedNode;
    // The worker gets copies, since m_Wanted may change while the call is out. SetChannelColor
    // takes hue before saturation, unlike the order of COLOUR.
    const int b = m_Wanted[BRIGHTNESS], c = m_Wanted[CONTRAST], s = m_Wanted[SATURATION], h = m_Wanted[HUE];
    // The device's answer is not reported: a failed live colour only shows in the preview.
    CWorkerCall::Run(
        this, [ctrl, node, b, c, h, s]() { return ctrl->SetChannelColor(node, b, c, h, s); },
        [this](bool) {
            // Must come before SendNext, which sets the flag again if another set is waiting. In
            // the reverse order the flag would read false during a running call.
            m_bSending = false;
            SendNext();
        });
}

void DeviceMonitorSpotImgSetupDlg::RestoreLoadedColour()
{
    if (!m_bLiveChanged || m_dwChannelNodeID == 0)
        return;
    // Cleared first, so that a Cancel followed by the hide of the page restores once.
    m_bLiveChanged = false;
    // A slider moved and then moved back needs no call: with 50 loaded and 50 shown, nothing is
    // sent.
    bool differs = false;
    for (int i = 0; i < COLOUR_COUNT; ++i)
        differs = differs || m_Values[i].nCurrent != m_LoadValues[i];
    if (differs)
        SendLiveColour(m_dwChannelNodeID, m_LoadValues);
}

// ---------------------------------------------------------------------------------------------
// Saving and leaving

void DeviceMonitorSpotImgSetupDlg::WriteColour()
{
    m_XmlParse.SetImgCurInfoByChNum(static_cast<int>(m_dwChannelIndex), m_Values[BRIGHTNESS].nCurrent,
                                    m_Values[CONTRAST].nCurrent, m_Values[SATURATION].nCurrent,
                                    m_Values[HUE].nCurrent);
}

void DeviceMonitorSpotImgSetupDlg::slot_Enter()
{
    if (m_XmlParse.GetRootEment().isNull())
        return; // nothing loaded
    // The sliders do not touch the document, so the values have to be written into it before
    // SaveEdits.
    WriteColour();
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR)
        m_XmlParse.SetUrl(QStringLiteral("editChlVideoParam"));
    SaveEdits();
}

// Handles the result of a save before the base sees the event, and passes every event on.
void DeviceMonitorSpotImgSetupDlg::slot_getCFgInfo(long dwParam, long lParam)
{
    // Saved: the live colour is now the device's own.
    if (dwParam == CAppConfigCtrl::EVENT_SAVE_CONFIG_OK) {
        // The saved values become the ones to go back to, so a later Cancel undoes just what was
        // changed after this save.
        for (int i = 0; i < COLOUR_COUNT; ++i)
            m_LoadValues[i] = m_Values[i].nCurrent;
        m_bLiveChanged = false;
    }
    // Called last: if the base hides the page in response, hideEvent finds m_bLiveChanged already
    // cleared and leaves the saved colour alone.
    DeviceMonitorSpotConfigBaseDlg::slot_getCFgInfo(dwParam, lParam);
}

void DeviceMonitorSpotImgSetupDlg::slot_Cancel()
{
    // Comes before the base's handling, while the node id and the values of this channel are still
    // in place.
    RestoreLoadedColour();
    DeviceMonitorSpotConfigBaseDlg::slot_Cancel();
}

// A spontaneous hide comes from the window system, for example when the window is minimised. The
// user has not left the page then, so the live colour stays.
void DeviceMonitorSpotImgSetupDlg::hideEvent(QHideEvent* event)
{
    // Left by a link of the command column or another page.
    if (!event->spontaneous())
        RestoreLoadedColour();
    DeviceMonitorSpotConfigBaseDlg::hideEvent(event);
}
