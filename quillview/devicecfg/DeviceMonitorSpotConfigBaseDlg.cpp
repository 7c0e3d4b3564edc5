/*
 * Shared ground for the pages that configure one channel of a device: a live preview, a column of
 * links to sibling pages, and the read and save of the device's document. SetExeParam fixes the
 * channel and must come before RequestChannel, whose answer travels from Update over a queued
 * signal to slot_getCFgInfo, ParseXMLInfo and InitialParamer. SaveEdits reads the device again,
 * SendEdits lays the page's edits on that newer document, and SaveConfig sends it. The outcome
 * returns through the end handler of SaveKind. m_XmlParse holds the page's document, while
 * m_Baseline and m_CopiedSections keep track of what has to be sent.
 */
#include "DeviceMonitorSpotConfigBaseDlg.h"

#include "CDeviceRequest.h"

#include "CAppConfigCtrl.h"
#include "CChannelRequest.h"
#include "CDeviceReply.h"
#include "CDeviceSaveTarget.h"
#include "CDeviceValueLimits.h"
#include "device/CErrorCodeString.h"
#include "device/NodeInfoHelper.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/CSavePath.h"
#include "funcpage/LinkButton.h"
#include "live/CAppLiveAndTalkbackStreamCtrl.h"
#include "live/CLiveVideoOPCtrl.h"
#include "live/CNodeStreamHelper.h"
#include "live/CPlayerManager.h"
#include "shell/CHelperBase.h"
#include "user/RIGHT_TYPE_DEF.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"
#include "Lexa.h"

#include <QByteArray>
#include <QFontMetrics>
#include <QHideEvent>
#include <QShowEvent>

namespace {

QString Text(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// The one open failure that makes Update ask for another stream; the page does nothing about other
// codes.
const unsigned int kDeviceBusy = 0x20000021;

// The command column: label, page, in field order.
const struct {
    // Rows are looked up by LINK value, so their order must match the enum: a row out of place
    // gives a button the wrong label and page. This field is a string resource id.
    const char* label;
    // Used twice: as the shortcut looked up on a click and as the button's object name.
    const char* command;
} kLinks[DeviceMonitorSpotConfigBaseDlg::LINK_COUNT] = {
    {"IDCS_IMAGE_VIDEO_PARAM", "CMDID_MONITOR_SPOT_IMG_SETUP"},
    {"IDCS_IMAGE_DISPLAY", "CMDID_MONITOR_SPOT_IMG_DISPLAY"},
    {"IDCS_IMAGE_QUALITY", "CMDID_MONITOR_SPOT_IMG_QUALITY"},
    {"IDCS_MP_RECORD_SET_DEV", "CMDID_MONITOR_SPOT_RECORD_SETUP"},
    {"IDCS_MP_RECORD_SET_SYS", "CMDID_MONITOR_SPOT_RECORD_SETUP_SYS"},
    {"IDCS_AREA_SENSITIVITY", "CMDID_MONITOR_SPOT_MOTION_DETECTION"},
    {"IDCS_MOTION_ALARM_SET", "CMDID_MONITOR_SPOT_MOTION_ALARM_SETUP"},
    {"IDCS_MOTION_SYSTEM_TRIGGER", "CMDID_MONITOR_SPOT_MOTION_ALARM_SYS_SETUP"},
    {"IDCS_VIDEO_LOSS", "CMDID_MONITOR_SPOT_VIDEO_LOSS"},
    {"IDCS_VIDEO_LOSS_SYS", "CMDID_MONITOR_SPOT_VIDEO_LOSS_SYS"},
    {"IDCS_PTZ_PROTOCOL_CONFIG", "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP"},
    {"IDCS_PRESET_POINT_CONFIG", "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP"},
    {"IDCS_CRUISE_LINE_CONFIG", "CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP"},
    {"IDCS_PTZ_TRACK_SET", "CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP"},
    {"IDCS_DEVICE_CONFIG", "CMDID_CHANGE_AND_DELETE_DEVICE"},
};

// The order the shown links are listed in, top to bottom.
const DeviceMonitorSpotConfigBaseDlg::LINK kListOrder[] = {
    DeviceMonitorSpotConfigBaseDlg::LINK_IMAGE_PARAM,   DeviceMonitorSpotConfigBaseDlg::LINK_IMAGE_QUALITY,
    DeviceMonitorSpotConfigBaseDlg::LINK_IMAGE_DISPLAY, DeviceMonitorSpotConfigBaseDlg::LINK_RECORD_DEVICE,
    DeviceMonitorSpotConfigBaseDlg::LINK_MOTION_AREA,   DeviceMonitorSpotConfigBaseDlg::LINK_MOTION_ALARM,
    DeviceMonitorSpotConfigBaseDlg::LINK_MOTION_CLIENT, DeviceMonitorSpotConfigBaseDlg::LINK_VIDEO_LOSS,
    DeviceMonitorSpotConfigBaseDlg::LINK_VIDEO_LOSS_CLIENT,
    DeviceMonitorSpotConfigBaseDlg::LINK_PTZ_PROTOCOL,  DeviceMonitorSpotConfigBaseDlg::LINK_PTZ_PRESET,
    DeviceMonitorSpotConfigBaseDlg::LINK_PTZ_CRUISE,    DeviceMonitorSpotConfigBaseDlg::LINK_PTZ_TRACK,
    DeviceMonitorSpotConfigBaseDlg::LINK_DEVICE,
};

// Whether the channel offers the link's page.
bool LinkShown(DeviceMonitorSpotConfigBaseDlg::LINK link, CNodeInfoHelper& helper)
{
    typedef DeviceMonitorSpotConfigBaseDlg D;
    switch (link) {
    // Links without a case of their own, such as the motion links and LINK_DEVICE, fall to the
    // default and are shown for every channel.
    case D::LINK_IMAGE_PARAM:
        return helper.SuppotrFunColorRegulate() != 0;
    case D::LINK_IMAGE_QUALITY:
        return helper.SupportFunEncodeInfoCfg() != 0;
    case D::LINK_RECORD_DEVICE:
        return helper.SupportFunRecord() != 0;
    // This link is also absent from kListOrder, so showing it would take a change in both places.
    case D::LINK_RECORD_CLIENT:
        return false;
    case D::LINK_VIDEO_LOSS:
    case D::LINK_VIDEO_LOSS_CLIENT:
        return helper.SupportFunVideoLoss() != 0;
    case D::LINK_PTZ_PROTOCOL:
        // The PTZ links need two answers: the channel has PTZ at all, and it has the single
        // feature the page sets.
        return helper.SupportFunPTZ() && helper.SupportFunPTZProtocol();
    case D::LINK_PTZ_PRESET:
        return helper.SupportFunPTZ() && helper.SupportFunPresetPoint();
    case D::LINK_PTZ_CRUISE:
        return helper.SupportFunPTZ() && helper.SupportFunCruiseLine();
    case D::LINK_PTZ_TRACK:
        return helper.SupportFunPTZ() && helper.SupportFunPTZTrajectory();
    default:
        return true;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Preview cell

DeviceMonitorSpotConfigBaseDlg::CameraLabel::CameraLabel(CLiveVideoOPCtrl* live, QWidget* parent)
    : QLabel(parent), m_pLiveVideoCtrl(live)
{
}

void DeviceMonitorSpotConfigBaseDlg::CameraLabel::paintEvent(QPaintEvent* event)
{
    // The label paints its background first, so that the player's refresh is asked for after it
    // and not before.
    QLabel::paintEvent(event);
    const unsigned int player = m_pLiveVideoCtrl->GetVideoDisplayWndManager()->GetItemData(0);
    // A zero item is taken as no player in the cell. The HasInstance check keeps a mere repaint
    // from reaching for a player manager that does not exist.
    if (player != 0 && CPlayerManager::HasInstance())
        CPlayerManager::GetInstance()->RefreshPlay(static_cast<int>(player));
}

// ---------------------------------------------------------------------------------------------
// Construction

DeviceMonitorSpotConfigBaseDlg::DeviceMonitorSpotConfigBaseDlg(QWidget* parent)
    : TitleLineViewBase(parent, true), m_pConfigCtrl(nullptr), m_dwChannelNodeID(0),
      m_dwDeviceNodeID(0), m_dwChannelIndex(0), m_dwChannelCount(0), m_nDeviceType(0),
      m_nAlarmOutCount(0), m_nProductType(0), m_dwTaskID(0), m_nLeaveAfterSave(1),
      m_pLiveVideoCtrl(nullptr), m_pCameraLabel(nullptr), m_pLogHooks(nullptr),
      m_bSavingEdits(false)
{
    SetOpenRight(RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG, OPEN_RIGHT_NODE);
    // The save's failure messages stand on their own, as the read's do.
    SetSaveMessageParent(nullptr);
    for (int i = 0; i < LINK_COUNT; ++i) {
        // The index is the LINK value, which is how updatePaneItemList later finds the button for
        // a link.
        m_pLinks[i] = initButton(Text(kLinks[i].label), QString::fromLatin1(kLinks[i].command));
        m_pLinks[i]->setObjectName(QString::fromLatin1(kLinks[i].command));
    }

    // The order matters: the label keeps a pointer to the control, so the control is made first,
    // and Initial then gives the control the label to work in.
    m_pLiveVideoCtrl = new CLiveVideoOPCtrl(nullptr);
    m_pCameraLabel = new CameraLabel(m_pLiveVideoCtrl, m_pBodyWidget);
    m_pCameraLabel->setObjectName(QStringLiteral("previewLabel"));
    m_pCameraLabel->setMouseTracking(true);
    m_pLiveVideoCtrl->Initial(m_pCameraLabel, QColor(20, 25, 30, 255), 1, 0);
    m_pLiveVideoCtrl->SetDivideMode(1);

    m_pBodyWidget->setProperty("pageBody", QStringLiteral("bottom"));

    m_pConfigCtrl = CAppConfigCtrl::GetInstance();
    // From this point Update may be called, so the subscriptions come after the control and
    // preview it compares against have been set.
    m_pConfigCtrl->CSyncObservable<MV_INTERACTION_DEF::event_notify_param>::AddObserver(this);
    static_cast<CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*>(
        CAppLiveAndTalkbackStreamCtrl::GetInstance())
        ->AddObserver(this);

    // Queued, so the slot runs from the page's event loop after Update has returned. It opens
    // message boxes and may leave the page, which should not happen inside a notification.
    connect(this, &DeviceMonitorSpotConfigBaseDlg::sig_getCfgInfo, this,
            &DeviceMonitorSpotConfigBaseDlg::slot_getCFgInfo, Qt::QueuedConnection);
    // Queued for the same reason: the slot closes and reopens the stream that the notification is
    // about.
    connect(this, &DeviceMonitorSpotConfigBaseDlg::sig_AgainOpenVideo, this,
            &DeviceMonitorSpotConfigBaseDlg::slot_AgainOpenVideo, Qt::QueuedConnection);
    adjustPosition();
}

DeviceMonitorSpotConfigBaseDlg::~DeviceMonitorSpotConfigBaseDlg()
{
    // Both notifiers first: no event may reach a half-destroyed page.
    CSyncObserver<MV_INTERACTION_DEF::event_notify_param>::DetachFromAll();
    // The page made this control itself and deletes it here, after Quit.
    m_pLiveVideoCtrl->Quit();
    delete m_pLiveVideoCtrl;
    m_XmlParse.ReleaseDocument();
    m_Baseline.Release();
}

LinkButton* DeviceMonitorSpotConfigBaseDlg::initButton(const QString& text, const QString& command)
{
    LinkButton* link = new LinkButton(text, command, m_pBodyWidget);
    link->setLinkLook("child13");
    // All links share one slot; the command carried by the signal tells it which page was chosen.
    connect(link, &LinkButton::sig_CMDIDSel, this, &DeviceMonitorSpotConfigBaseDlg::slot_CMDIDSel);
    return link;
}

// ---------------------------------------------------------------------------------------------
// Opening and the command column

bool DeviceMonitorSpotConfigBaseDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    CFuncPageWorkLayerWidget::SetExeParam(node, param);
    // Done even when the same channel is opened again: a read begun for an earlier save must not
    // go on to send edits after the page was reopened.
    DropSaveRead();
    // The same channel keeps its ids and links. Node 0 does not stop here, so it passes through
    // the reset below and leaves the page without a channel.
    if (node == m_dwChannelNodeID && node != 0)
        return true;
    m_dwChannelNodeID = node;
    // Cleared before the lookup, so a node that is not a channel ends with device id 0, and
    // RequestChannel then asks for nothing.
    m_dwDeviceNodeID = 0;
    m_dwChannelIndex = 0;
    m_dwChannelCount = 0;
    {
        COneNodeIterator nodes(node);
        CLocalNode* channel = nodes.GetNode();
        if (channel && CTypeCheck::IsChannel_s(channel->GetNodeType())) {
            m_dwDeviceNodeID = channel->GetDevID();
            // GetChannelNum is read in two ways: on a channel node as its index in the device, and
            // on the device node below as the number of channels. That count serves until
            // ParseXMLInfo replaces it with the one in the reply.
            m_dwChannelIndex = channel->GetChannelNum();
        }
    }
    if (m_dwDeviceNodeID != 0) {
        COneNodeIterator nodes(m_dwDeviceNodeID);
        if (CLocalNode* device = nodes.GetNode())
            m_dwChannelCount = static_cast<unsigned int>(CDeviceValueLimits::Count(
                device->GetChannelNum(), CDeviceValueLimits::MAX_CHANNELS));
    }
    updatePaneItemList();
    // Opened again for another channel while shown: the preview follows.
    if (isVisible())
        StartPreview();
    return true;
}

void DeviceMonitorSpotConfigBaseDlg::updatePaneItemList()
{
    // Rebuilds the column for the current channel. m_ShownLinks takes the links in kListOrder
    // order, and adjustPosition places them in that same order.
    m_ShownLinks.clear();
    // Every button is hidden first, since the previous channel may have offered links this one
    // lacks.
    for (LinkButton* link : m_pLinks)
        link->setVisible(false);
    if (m_dwChannelNodeID != 0) {
        CNodeInfoHelper helper(m_dwChannelNodeID);
        for (LINK link : kListOrder) {
            if (!LinkShown(link, helper))
                continue;
            m_pLinks[link]->setVisible(true);
            m_ShownLinks.append(m_pLinks[link]);
        }
    }
    // Also run when no channel is set, so the body loses the height of the old links.
    adjustPosition();
}

void DeviceMonitorSpotConfigBaseDlg::adjustPosition()
{
    m_pCameraLabel->setGeometry(55, 5, 335, 275);
    // The display manager is told after the label has its new geometry, so that it can fit its
    // cell to the new size.
    m_pLiveVideoCtrl->GetVideoDisplayWndManager()->OnSize();
    int y = 300;
    for (LinkButton* link : m_ShownLinks) {
        // The width follows the translated text, with 4 pixels to spare: a text 100 pixels wide
        // gets a link 104 wide.
        const int width = link->fontMetrics().horizontalAdvance(link->text()) + 4;
        link->setGeometry(60, y, width, 20);
        y += 25;
    }
    // After the loop y is already one step past the last link. Three links stand at 300, 325 and
    // 350, the last ending at 370, and the body becomes 375 high; without links it is 300.
    const int height = m_ShownLinks.isEmpty() ? 300 : y;
    m_pBodyWidget->setMinimumSize(1220, height);
}

void DeviceMonitorSpotConfigBaseDlg::slot_CMDIDSel(QString command)
{
    CFunPageShortcutManager::CShortcutIterator shortcut(command);
    // A command with no registered shortcut is ignored. Otherwise the page opens for the current
    // channel's node, and that holds for the device link too.
    if (!shortcut.HasItem())
        return;
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(
        shortcut.GetShortcutID(), m_dwChannelNodeID, _tagFunc_Page_Jump_Param());
}

// ---------------------------------------------------------------------------------------------
// Requests

bool DeviceMonitorSpotConfigBaseDlg::GetConfig(unsigned int device, QString& request)
{
    // Remembered so that SaveEdits can later read the same part of the device's document again.
    m_SaveRead.SetRequest(request);
    const QByteArray text = request.toUtf8();
    // The length includes the terminating zero that QByteArray keeps after its data. The id is
    // stored before ExecuteTask, because Update matches the answer against it.
    m_dwTaskID = m_pConfigCtrl->GetConfig(device, text.constData(), text.size() + 1);
    if (m_dwTaskID == 0)
        return false;
    m_pConfigCtrl->ExecuteTask(m_dwTaskID);
    // True means only that the task was started; its result arrives through Update.
    return true;
}

CSaveRun::Kind DeviceMonitorSpotConfigBaseDlg::SaveKind(unsigned int device)
{
    // The handlers for logging, message text and ending that SaveConfig and FailUnsentSave share,
    // so a save that was never sent ends the same way as one the device refused.
    CSaveRun::Kind kind;
    kind.log = [this, device](const CSaveOutcome& outcome) {
        // The page's own log hook wins over the save path's; with neither, nothing is logged.
        if (CHelperBase* log = m_pLogHooks ? m_pLogHooks : CSavePath::Current().Log())
            log->AddLogDeviceCfgSave(device, CDeviceSaveTarget::LogFlag(outcome));
    };
    // The device's answers are the page's save events, with their messages there.
    kind.failureText = [](const CSaveOutcome& outcome) {
        if (outcome.result == CSaveOutcome::NO_ANSWER)
            return Text("IDCS_DEVC_SAVE_OUTCOME_UNKNOWN");
        // A refusal with error 0 has no code to explain, so it gets the general text; any other
        // error is put into the message. Other outcomes give an empty text.
        if (outcome.result == CSaveOutcome::REFUSED)
            return outcome.error == 0 ? Text("IDCS_DEVC_SAVE_DATA_FAIL")
                                      : Text("IDCS_DEVC_SAVE_CONFIG_FAIL_S")
                                            .arg(CErrorCodeString::GetErrorCodeString(outcome.error));
        return QString();
    };
    kind.end = [this](const CSaveOutcome& outcome) {
        // Read and cleared before anything else runs, since the steps below may leave the page and
        // must not find the flag of a finished save.
        const bool edits = m_bSavingEdits;
        m_bSavingEdits = false;
        if (edits && outcome.Stored()) {
            // The device holds what the page sent: later edits count from here.
            m_Baseline.Stored(m_XmlParse);
            m_CopiedSections.clear();
            EditsStored();
        }
        // Comes after the baseline update on purpose: slot_getCFgInfo may release m_XmlParse,
        // which the baseline has just been taken from.
        if (outcome.Answered())
            slot_getCFgInfo(outcome.Stored() ? CAppConfigCtrl::EVENT_SAVE_CONFIG_OK
                                             : CAppConfigCtrl::EVENT_SAVE_CONFIG_FAIL,
                            static_cast<long>(outcome.error));
        else
            SaveEndedWithoutAnswer();
    };
    return kind;
}

bool DeviceMonitorSpotConfigBaseDlg::SaveConfig(unsigned int device, const QString& document)
{
    // When this returns false the page has already been left, so callers have only to stop.
    if (!CheckNodeExists())
        return false;
    CSaveRun::Kind kind = SaveKind(device);
    CDeviceTarget* target = CSavePath::Current().Device();
    // The save path's device target is used if there is one, otherwise the config control's. The
    // waiting time on the next line belongs to the chosen target.
    CDeviceTarget& deviceTarget = target ? *target : m_pConfigCtrl->SaveTarget();
    kind.storeWaitMs = deviceTarget.AnswerWaitMs();
    const QByteArray text = document.toUtf8();
    // The sender refers to text and deviceTarget by reference, so it has to run before this method
    // returns.
    return RunSave("IDCS_DEVC_UPADATE_CONFIG",
                   [&](const CSaveAnswer& answer, unsigned int& error) {
                       return deviceTarget.SaveDocument(device, text, answer, error);
                   },
                   kind);
}

void DeviceMonitorSpotConfigBaseDlg::SaveEdits()
{
    // Nothing is saved while no document is loaded, and a second press during a running read is
    // ignored.
    if (m_XmlParse.GetRootEment().isNull() || m_SaveRead.IsRunning())
        return;
    if (!CheckNodeExists())
        return;
    // The device's document as it is now, read the way the page read it.
    ShowWaitWnd(Text("IDCS_DEVC_UPADATE_CONFIG"));
    unsigned int error = 0;
    // The answer comes to SendEdits, with a null document if the read failed. A read that cannot
    // even start is reported at once as a failed save.
    if (!m_SaveRead.Start(m_pConfigCtrl, m_dwDeviceNodeID,
                          [this](XML_DEVICE_INFO::CXmlParse* fresh, unsigned int code) { SendEdits(fresh, code); },
                          error))
        FailUnsentSave(error);
}

void DeviceMonitorSpotConfigBaseDlg::SendEdits(XML_DEVICE_INFO::CXmlParse* fresh, unsigned int error)
{
    if (!fresh) {
        FailUnsentSave(error);
        return;
    }
    // The node may have been deleted while the device was being read.
    if (!CheckNodeExists())
        return;
    // The newly read document must point at the same channel as the page's own before edits are
    // moved across.
    fresh->m_nCurChannel = static_cast<int>(m_dwChannelIndex);
    QString refusal;
    if (!ApplyEdits(*fresh, refusal)) {
        FailUnsentSave(0, refusal);
        return;
    }
    // Set before the call, because the end handler reads it to decide whether the baseline moves.
    // If the save does not start it is taken back, so that a later save is not mistaken for one of
    // edits.
    m_bSavingEdits = true;
    if (!SaveConfig(m_dwDeviceNodeID, fresh->GetXml()))
        m_bSavingEdits = false;
}

bool DeviceMonitorSpotConfigBaseDlg::ApplyEdits(XML_DEVICE_INFO::CXmlParse& fresh, QString& refusal)
{
    // The page's own channel, gone from the device, takes nothing.
    if (fresh.GetChannelNode(static_cast<int>(m_dwChannelIndex), QStringLiteral("channels"), QStringLiteral("channel"))
            .isNull() ||
        !m_Baseline.PutEdits(fresh, m_XmlParse, refusal)) {
        // Replaces any text PutEdits may have left, so a missing channel and a missing entry give
        // the same message.
        refusal = Text("IDCS_DEVC_EDITED_ENTRY_GONE");
        return false;
    }
    // Sections copied to other channels are taken over whole, channel by channel. If one fails,
    // the half-changed document does no harm: SendEdits stops and sends nothing.
    for (const auto& copied : m_CopiedSections)
        for (const QString& section : copied.second)
            if (!fresh.TakeChannelSection(copied.first, m_XmlParse, section)) {
                refusal = Text("IDCS_DEVC_EDITED_ENTRY_GONE");
                return false;
            }
    return true;
}

void DeviceMonitorSpotConfigBaseDlg::MarkCopied(int channel, const QStringList& sections)
{
    // The first mark for a channel creates its list, and later marks add only new names: A and B
    // followed by B and C leaves A, B, C. The marks last until the edits are stored or a new reply
    // is parsed.
    QStringList& marked = m_CopiedSections[channel];
    for (const QString& section : sections)
        if (!marked.contains(section))
            marked << section;
}

void DeviceMonitorSpotConfigBaseDlg::FailUnsentSave(unsigned int error, const QString& text)
{
    // Runs a save whose sender refuses at once, so the message, log entry and cleanup are those of
    // a real save. A given text takes the place of the one built from the error.
    CSaveRun::Kind kind = SaveKind(m_dwDeviceNodeID);
    if (!text.isEmpty())
        kind.failureText = [text](const CSaveOutcome&) { return text; };
    RunSave("IDCS_DEVC_UPADATE_CONFIG",
            [error](const CSaveAnswer&, unsigned int& code) {
                code = error;
                return false;
            },
            kind);
}

void DeviceMonitorSpotConfigBaseDlg::DropSaveRead()
{
    m_SaveRead.Drop();
    // With the flag cleared, a save still under way no longer moves the baseline when it ends, by
    // which time the page may hold another channel's document.
    m_bSavingEdits = false;
}

bool DeviceMonitorSpotConfigBaseDlg::CheckNodeExists()
{
    // Both the channel and its device must still be in the node tree. If not, this reports it and
    // leaves the page itself, so a caller returns without touching the page further.
    bool exists;
    {
        // Only the result leaves this block: both iterators are gone before the message box opens
        // and the page changes.
        COneNodeIterator channel(m_dwChannelNodeID);
        COneNodeIterator device(m_dwDeviceNodeID);
        exists = m_dwChannelNodeID != 0 && channel.GetNode() && device.GetNode();
    }
    if (exists)
        return true;
    HiddenWaitWnd();
    Vyre_MessageBox::Error(CErrorCodeString::GetErrorCodeString(CErrorCodeString::NODE_NOT_FOUND));
    slot_Cancel();
    return false;
}

// ---------------------------------------------------------------------------------------------
// Events and results

void DeviceMonitorSpotConfigBaseDlg::Update(
    MV_INTERACTION_DEF::event_notify_param event,
    CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source)
{
    const long error = static_cast<long>(event.ullParam2);
    if (source == static_cast<CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*>(m_pConfigCtrl)) {
        // The read made for a save has a task of its own and takes its events first; the test
        // against m_dwTaskID below would drop them.
        if (m_SaveRead.Take(event))
            return;
        // The config control is shared, so answers to other requests arrive here as well.
        if (event.ullParam1 != m_dwTaskID)
            return;
        switch (event.dwEvent) {
        case CAppConfigCtrl::EVENT_GET_CONFIG_OK:
            // Fetched before the signal is sent, because ParseXMLInfo finds the reply in
            // m_ReplyDoc when the queued slot runs.
            m_pConfigCtrl->GetResultInfo(m_dwTaskID, m_ReplyDoc);
            emit sig_getCfgInfo(static_cast<long>(event.dwEvent), error);
            break;
        case CAppConfigCtrl::EVENT_GET_CONFIG_FAIL:
            emit sig_getCfgInfo(static_cast<long>(event.dwEvent), error);
            break;
        default:
            break;
        }
        return;
    }
    // The preview's own stream, refused by a busy device: tried again with the next stream.
    if (event.dwEvent == CAppLiveAndTalkbackStreamCtrl::EVENT_OPEN_FAILED &&
        event.pOwner == static_cast<void*>(m_pLiveVideoCtrl) &&
        static_cast<unsigned int>(error) == kDeviceBusy)
        emit sig_AgainOpenVideo(static_cast<tuint32>(event.ullParam3),
                                static_cast<tuint32>(event.ullParam4));
}

bool DeviceMonitorSpotConfigBaseDlg::ParseXMLInfo()
{
    const std::string reply = m_ReplyDoc.m_strDocText;
    // The text has been copied out, so the stored reply is emptied and is used for one parse only.
    m_ReplyDoc = CMarkupSTL();
    if (!CDeviceReply::Load(m_XmlParse, reply, "</device_config_info>")) {
        m_XmlParse.ReleaseDocument();
        // A reply that cannot be read is a failed read.
        Vyre_MessageBox::Error(Text("IDCS_DEVC_REQUEST_CONFIG_FAIL_S").arg(Text("IDCS_DEVC_INVALID_REPLY")));
        return false;
    }
    m_XmlParse.m_nCurChannel = static_cast<int>(m_dwChannelIndex);
    // Taken from the reply as it was read, before InitialParamer gets the document, so that edits
    // are counted from what the device reported.
    m_Baseline.Reset(m_XmlParse);
    m_CopiedSections.clear();
    m_dwChannelCount = static_cast<unsigned int>(
        CDeviceValueLimits::Count(m_XmlParse.GetChannelNum(), CDeviceValueLimits::MAX_CHANNELS));
    // The index counts from zero: a device with 16 channels accepts 0 to 15. Returning false makes
    // slot_getCFgInfo leave the page, as it also does when InitialParamer fails.
    if (m_dwChannelIndex >= m_dwChannelCount)
        return false;
    m_nDeviceType = m_XmlParse.GetDeviceType();
    m_nAlarmOutCount =
        CDeviceValueLimits::Count(m_XmlParse.GetAlarmOutNum(), CDeviceValueLimits::MAX_ALARM_OUTS);
    m_nProductType = m_XmlParse.GetProductType();
    return InitialParamer();
}

void DeviceMonitorSpotConfigBaseDlg::slot_getCFgInfo(long dwParam, long lParam)
{
    // dwParam is the event and lParam the error code. Reads arrive here by the queued signal,
    // saves by a direct call from the end handler in SaveKind.
    switch (dwParam) {
    case CAppConfigCtrl::EVENT_GET_CONFIG_OK: {
        HiddenWaitWnd();
        // The channel may have been deleted between the request and its reply.
        if (!CheckNodeExists())
            return;
        if (!ParseXMLInfo()) {
            slot_Cancel();
            return;
        }
        StartPreview();
        break;
    }
    case CAppConfigCtrl::EVENT_GET_CONFIG_FAIL:
        HiddenWaitWnd();
        ShowMsgByErrorCode(dwParam, lParam);
        slot_Cancel();
        break;
    case CAppConfigCtrl::EVENT_SAVE_CONFIG_OK:
        HiddenWaitWnd();
        // The device took the save, but the connection dropped meanwhile: said, not hidden.
        if (static_cast<unsigned int>(lParam) == CAppConfigCtrl::ERROR_NETWORK)
            Vyre_MessageBox::Warning(CErrorCodeString::GetErrorCodeString(CAppConfigCtrl::ERROR_NETWORK));
        // With any other value the page stays open after a save, keeping its document and preview
        // for further edits.
        if (m_nLeaveAfterSave == 1) {
            ClosePreview();
            m_XmlParse.ReleaseDocument();
            OpenManagementPage();
        }
        break;
    case CAppConfigCtrl::EVENT_SAVE_CONFIG_FAIL:
        HiddenWaitWnd();
        ShowMsgByErrorCode(dwParam, lParam);
        // For this device type a failed save also closes the page; for others it stays open with
        // the edits still in it.
        if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_DVR)
            slot_Cancel();
        break;
    default:
        break;
    }
}

void DeviceMonitorSpotConfigBaseDlg::ShowMsgByErrorCode(long code, long error)
{
    const char* id = code == CAppConfigCtrl::EVENT_GET_CONFIG_FAIL   ? "IDCS_DEVC_REQUEST_CONFIG_FAIL_S"
                     : code == CAppConfigCtrl::EVENT_SAVE_CONFIG_FAIL ? "IDCS_DEVC_SAVE_CONFIG_FAIL_S"
                                                                      : nullptr;
    // Events other than a failed read or save have no message here.
    if (!id)
        return;
    Vyre_MessageBox::Error(
        Text(id).arg(CErrorCodeString::GetErrorCodeString(static_cast<unsigned int>(error))));
}

// ---------------------------------------------------------------------------------------------
// Leaving and the preview

void DeviceMonitorSpotConfigBaseDlg::slot_Cancel()
{
    // The pending read is dropped before the document is released, so a late answer cannot send
    // edits from a document that is gone.
    DropSaveRead();
    m_XmlParse.ReleaseDocument();
    ClosePreview();
    OpenManagementPage();
}

void DeviceMonitorSpotConfigBaseDlg::OpenManagementPage()
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(MANAGEMENT_PAGE_CMD, m_dwChannelNodeID,
                                                           _tagFunc_Page_Jump_Param());
}

void DeviceMonitorSpotConfigBaseDlg::RequestChannel(const char* corvaleUrl, bool requireField,
                                                    const QString& skeleton)
{
    // Without a device nothing is requested, and no wait window is left standing.
    if (m_dwDeviceNodeID == 0)
        return;
    QString request = skeleton;
    if (CDeviceRequest::IsCorvale(m_dwDeviceNodeID)) {
        // For a Corvale device the caller's skeleton is replaced by a request built from the URL
        // and channel; other devices get the skeleton as given.
        request = CChannelRequest::Corvale(corvaleUrl, m_dwChannelIndex, m_dwChannelNodeID,
                                          requireField ? QStringList{QStringLiteral("param")} : QStringList());
        m_nDeviceType = XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR;
    }
    ShowWaitWnd(Text("IDCS_DEVC_REQUESTING_DATA"));
    // Closed here only if the request did not start; otherwise slot_getCFgInfo closes it when the
    // answer comes.
    if (!GetConfig(m_dwDeviceNodeID, request))
        HiddenWaitWnd();
}

bool DeviceMonitorSpotConfigBaseDlg::SetChannelTitle(const char* textId, unsigned int node)
{
    COneNodeIterator nodes(node);
    const CLocalNode* channel = nodes.GetNode();
    // A node that is gone or is not a channel leaves the title as it was.
    if (!channel || !CTypeCheck::IsChannel_s(channel->GetNodeType()))
        return false;
    char name[128] = {};
    channel->GetNodeFullName(name, sizeof(name));
    // The last byte is forced to zero, so a name that fills the buffer still ends inside it; at
    // most 127 bytes are used.
    name[sizeof(name) - 1] = '\0';
    setMainTitle(Text(textId).arg(QString::fromUtf8(name)));
    return true;
}

void DeviceMonitorSpotConfigBaseDlg::showEvent(QShowEvent* event)
{
    TitleLineViewBase::showEvent(event);
    // Spontaneous events come from the window system, such as a restored window. The stream was
    // kept through the minimising, so there is nothing to start.
    if (!event->spontaneous())
        StartPreview();
}

void DeviceMonitorSpotConfigBaseDlg::hideEvent(QHideEvent* event)
{
    TitleLineViewBase::hideEvent(event);
    // Left for another page: the stream goes. A minimised window keeps it.
    if (!event->spontaneous())
        ClosePreview();
}

void DeviceMonitorSpotConfigBaseDlg::StartPreview()
{
    m_pLiveVideoCtrl->GetVideoDisplayWndManager()->OnSize();
    CLiveVideoOPCtrl::_Preview_Image_info_ info;
    // Opening, showing and a finished read all call this, often for the same channel. A live
    // picture already running for it is left alone rather than restarted.
    if (m_pLiveVideoCtrl->GetImageInfo(0, info) && info.dwNodeID == m_dwChannelNodeID &&
        info.unImageType == CLiveVideoOPCtrl::IMAGE_TYPE_LIVE)
        return;
    // Another channel's picture, or one that is not live, is closed first. With no channel set the
    // cell then stays empty.
    m_pLiveVideoCtrl->CloseStream(0);
    if (m_dwChannelNodeID != 0)
        m_pLiveVideoCtrl->OpenStream(m_dwChannelNodeID, 0);
}

void DeviceMonitorSpotConfigBaseDlg::ClosePreview()
{
    m_pLiveVideoCtrl->CloseStream(0);
}

void DeviceMonitorSpotConfigBaseDlg::slot_AgainOpenVideo(tuint32 node, tuint32 streamType)
{
    CLiveVideoOPCtrl::_Preview_Image_info_ info;
    // The signal was queued, so the page may have moved to another channel meanwhile; a retry for
    // the old one is dropped.
    if (!m_pLiveVideoCtrl->GetImageInfo(0, info) || info.dwNodeID != node ||
        node != m_dwChannelNodeID)
        return;
    const int next = CNodeStreamHelper::GetNextStreamType(static_cast<int>(streamType));
    m_pLiveVideoCtrl->GetVideoDisplayWndManager()->OnSize();
    m_pLiveVideoCtrl->CloseStream(0);
    // Getting the same type back means there is no other stream to try, and the preview stays
    // closed instead of repeating the refused request.
    if (next != static_cast<int>(streamType))
        m_pLiveVideoCtrl->OpenCHStream(node, static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(next), 0);
}
