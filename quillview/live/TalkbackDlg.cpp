/*
 * Runs one talk at a time. AttachNode replaces the current talk, StartTalkback creates and
 * executes a stream task, and the task's events return through Update and a queued signal to
 * slot_OPResultNotify, which opens the audio or fails the talk. While it is open, StreamCapture
 * passes the device's audio to the decoder and sets the encoder's codec, and encoded microphone
 * frames go back to the device. The callbacks match what they receive against the atomic task and
 * encoder ids, where 0 means none; StopTalkback clears both, and every way of ending a talk goes
 * through it.
 */
#include "TalkbackDlg.h"

#include "skin/SkinPictures.h"
#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CAudioDeviceManager.h"
#include "CDecodeProc.h"
#include "CEncodeProc.h"
#include "CLiveLogHooks.h"
#include "CLiveServices.h"

#include "widgets/AdaptImage.h"
#include "widgets/StretchImage.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Pylon.h"

#include <Lexa.h>

#include <QCloseEvent>
#include <QLabel>
#include <QResizeEvent>

using UiText::Text;

namespace {

// The longest device name the status line shows, in bytes with the terminator.
const int kNameBytes = 64;

} // namespace

TalkbackDlg::TalkbackDlg(QWidget* parent, Qt::WindowFlags flags)
    : CustomDialog(parent, flags | Qt::Tool)
    , m_pStreamCtrl(CAppLiveAndTalkbackStreamCtrl::GetInstance())
    , m_pAudio(CAudioDeviceManager::GetInstance())
    , m_pServices(nullptr)
    , m_pLogHooks(nullptr)
    , m_dwNodeID(0)
    , m_dwTaskStreamID(0)
    , m_dwOutStreamID(0)
    , m_dwEncoderID(0)
    , m_bOpened(false)
    , m_bDecodeOpen(false)
{
    RegisterLiveEventMetaType();
    setTitle(Text("IDCS_TALKBACK"));

    m_pTopStrip = new StretchImage(SkinPicture::viewTop, this);
    m_pCaption = new QLabel(Text("IDCS_TALKBACK_DEVICE"), this);
    m_pCaption->setProperty("skinText", "talkCaption");
    m_pTipIcon = new AdaptImage(SkinPicture::TipInfo, this);
    m_pExplanation = new QLabel(Text("IDCS_TALKBACK_DEVICE_ILLUSTRATE"), this);
    m_pExplanation->setProperty("skinText", "talkText");
    m_pSeparator = new QWidget(this);
    m_pSeparator->setObjectName(QStringLiteral("talkSeparator"));
    m_pSeparator->setAttribute(Qt::WA_StyledBackground);
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("talkStatus"));
    m_pStatus->setAlignment(Qt::AlignCenter);
    m_pStatus->setProperty("skinText", "talkText");
    m_pClose = new QluPushButton(Text("IDCS_CLOSE"), this);
    m_pClose->setObjectName(QStringLiteral("talkClose"));
    connect(m_pClose, &QluPushButton::clicked, this, &TalkbackDlg::slot_CloseTalkback);

    // Queued even for an event raised on the interface thread, so it is handled after the stream
    // call that raised it has returned.
    connect(this, &TalkbackDlg::sig_OPResultNotify, this, &TalkbackDlg::slot_OPResultNotify,
            Qt::QueuedConnection);
    // Not forced into the queue: emitted on the dialog's own thread, the slot runs at once, so a
    // talk losing the speaker gives up the microphone before the emitting call returns.
    connect(this, &TalkbackDlg::sig_OPAudioDeviceNotify, this,
            &TalkbackDlg::slot_OPAudioDeviceNotify);

    // The dialog has several observer bases, so the cast picks the one to register; the destructor
    // must pass the same one.
    m_pStreamCtrl->AddObserver(
        static_cast<CSyncObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
    CEncodeProc::GetInstance()->AddObserver(static_cast<CSyncObserver<CEncodeFrameData*>*>(this));
    PYLON_AddTalkbackStreamObserver(this);
    m_pAudio->AddObserver(static_cast<CObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
    resize(WIDTH, HEIGHT);
}

TalkbackDlg::~TalkbackDlg()
{
    // The talk ends before the observers are removed, because its stream task was created with
    // this dialog as owner.
    StopTalkback();
    PYLON_DelTalkbackStreamObserver(this);
    m_pAudio->DeleteObserver(static_cast<CObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
    CEncodeProc::GetInstance()->DeleteObserver(
        static_cast<CSyncObserver<CEncodeFrameData*>*>(this));
    m_pStreamCtrl->DeleteObserver(
        static_cast<CSyncObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
}

void TalkbackDlg::SetServices(CLiveServices* services)
{
    m_pServices = services;
}

void TalkbackDlg::SetLogHooks(CLiveLogHooks* hooks)
{
    m_pLogHooks = hooks;
}

CLiveServices* TalkbackDlg::Services() const
{
    return m_pServices ? m_pServices : CLiveServices::Defaults();
}

CLiveLogHooks* TalkbackDlg::LogHooks() const
{
    return m_pLogHooks ? m_pLogHooks : Services()->GetLogHooks();
}

QString TalkbackDlg::statusText() const
{
    return m_pStatus->text();
}

void TalkbackDlg::SetStatus(const QString& text)
{
    m_pStatus->setText(text);
    // Paints at once instead of waiting for the event loop, so the text shows while the caller's
    // next steps keep the thread busy.
    m_pStatus->repaint();
}

QString TalkbackDlg::DeviceName(bool* exists) const
{
    // A missing node and an unreadable name both give an empty string; only the exists flag tells
    // them apart.
    COneNodeIterator it(m_dwNodeID);
    CLocalNode* node = it.GetNode();
    if (exists)
        *exists = node != nullptr;
    char name[kNameBytes] = {0};
    if (!node || !node->GetNodeName(name, sizeof(name)))
        return QString();
    return QString::fromUtf8(name);
}

bool TalkbackDlg::AttachNode(unsigned int deviceNodeId)
{
    if (deviceNodeId == m_dwNodeID)
        return false;
    // StopTalkback zeroes the node id, so the new one is stored after it. Attached to 5, a call
    // with 5 returns false at once, while a call with 7 ends the talk with 5 first. After any stop
    // the id is 0, so the same device can be attached again.
    StopTalkback();
    m_dwNodeID = deviceNodeId;
    StartTalkback();
    // A failed request has passed through FailTalk by now, which leaves the task id at 0.
    return m_dwTaskStreamID != 0;
}

void TalkbackDlg::StartTalkback()
{
    if (m_dwNodeID == 0 || m_dwTaskStreamID != 0)
        return;
    const unsigned int task = m_pStreamCtrl->CreateRealStream(
        m_dwNodeID, static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(ZORM_DEFINE::STREAM_TYPE_TALK_AUDIO),
        this, 0);
    if (task == 0) {
        // The device went away since the pane looked: a failed open without a task.
        const unsigned int error = PYLON_GetLastError();
        if (CLiveLogHooks* log = LogHooks())
            log->AddLogTalkbackStart(m_dwNodeID, 0);
        FailTalk(Services()->GetErrorCodeString(error));
        return;
    }
    // Stored before the task runs, because StreamCapture drops data whose stream id does not match
    // this one.
    m_dwTaskStreamID = task;
    m_pStreamCtrl->ExecuteTask(task);
}

void TalkbackDlg::StopTalkback()
{
    // Kept in a local because the member is cleared before the stream is destroyed. Without an
    // open talk or a task, the call just zeroes the node id.
    const unsigned int task = m_dwTaskStreamID;
    // Covers what OpenTalk set up; a talk still waiting for its open event skips to destroying the
    // stream. The flag drops first, so a repeated call does not release things twice.
    if (m_bOpened) {
        m_bOpened = false;
        if (m_dwOutStreamID != 0) {
            // The capture is this talk's own: it was started on its 772.
            m_pAudio->ReleaseAudioIN();
            m_dwOutStreamID = 0;
        }
        // Takes and clears the id in one step, so frames arriving from here on no longer match
        // while the engine closes.
        const unsigned int encoder = m_dwEncoderID.exchange(0);
        if (encoder != 0)
            CEncodeProc::GetInstance()->CloseEngine(encoder);
        if (m_bDecodeOpen) {
            CDecodeProc::GetInstance()->CloseEngine(task);
            m_bDecodeOpen = false;
        }
        m_pAudio->CloseSound(task);
        if (CLiveLogHooks* log = LogHooks())
            log->AddLogTalkbackStop(m_dwNodeID, 1);
    }
    if (task != 0) {
        // Cleared first: the 774 this raises belongs to no talk any more.
        m_dwTaskStreamID = 0;
        m_pStreamCtrl->DestroyStream(task);
    }
    // Cleared last, since the stop record above still needs the node id.
    m_dwNodeID = 0;
}

void TalkbackDlg::Update(MV_INTERACTION_DEF::event_notify_param event,
                         CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // Runs on the raising thread, so it filters out other owners' events and touches no widget.
    if (event.pOwner != this || event.ullParam4 != ZORM_DEFINE::STREAM_TYPE_TALK_AUDIO)
        return;
    emit sig_OPResultNotify(event);
}

void TalkbackDlg::slot_OPResultNotify(MV_INTERACTION_DEF::event_notify_param event)
{
    const unsigned int task = static_cast<unsigned int>(event.ullParam1);
    // A queued event can outlive its talk: if task 12 was stopped and 13 started meanwhile, an
    // open event for 12 is dropped here.
    if (task == 0 || task != m_dwTaskStreamID)
        return;
    const unsigned int error = static_cast<unsigned int>(event.ullParam2);
    switch (event.dwEvent) {
    case CAppLiveAndTalkbackStreamCtrl::EVENT_REQUEST_SENT:
        SetStatus(Text("IDCS_REQUESTING_TALKBACK_DEVICE_S").replace(QLatin1String("%1"), DeviceName()));
        break;
    case CAppLiveAndTalkbackStreamCtrl::EVENT_OPENED:
        OpenTalk();
        break;
    case CAppLiveAndTalkbackStreamCtrl::EVENT_OPEN_FAILED:
        if (CLiveLogHooks* log = LogHooks())
            log->AddLogTalkbackStart(m_dwNodeID, 0);
        FailTalk(Services()->GetErrorCodeString(error));
        break;
    // Any other event ends the talk as a failure. No failed start is logged; StopTalkback logs a
    // stop if the talk had opened.
    default:
        FailTalk(Services()->GetErrorCodeString(error));
        break;
    }
}

void TalkbackDlg::OpenTalk()
{
    const unsigned int task = m_dwTaskStreamID;
    COneNodeIterator it(m_dwNodeID);
    CLocalNode* device = it.GetNode();
    const unsigned int deviceType = device ? device->GetNodeType() : 0;
    // A broadcast holds the microphone (it plays nothing, so the speaker is free): refused
    // before the speaker is touched.
    const bool broadcasting = !m_pAudio->TestAudioInDevice() && m_pAudio->TestAudioOutDevice();
    // Another talk holds microphone and speaker alike, so both tests fail, broadcasting is false
    // and the speaker is taken over from it.
    if (!broadcasting) {
        // Another talk that holds the microphone hears 4096 here and lets it go.
        m_pAudio->OpenSound(task);
    }
    // The second test comes after OpenSound, when another talk has had its chance to release the
    // microphone. The sound is closed here because m_bOpened is still false and StopTalkback would
    // skip it.
    if (broadcasting || !m_pAudio->TestAudioInDevice()) {
        m_pAudio->CloseSound(task);
        if (CLiveLogHooks* log = LogHooks())
            log->AddLogTalkbackStart(m_dwNodeID, 0);
        FailTalk(Text("IDCS_AUDIO_OCCUPY"));
        return;
    }
    // Set before the engines open, so a later StopTalkback undoes whatever part of the following
    // succeeded.
    m_bOpened = true;
    m_bDecodeOpen = CDecodeProc::GetInstance()->OpenEngine(task, deviceType);
    const QString name = DeviceName();
    if (m_pAudio->CaptureAudioIN()) {
        // The encoder is opened on the new out stream id, so that id comes first. Until the
        // encoder id is stored, the frame Update sends nothing.
        m_dwOutStreamID = m_pAudio->CreateOutStreamID();
        m_dwEncoderID = CEncodeProc::GetInstance()->OpenEngine(m_dwOutStreamID, m_dwNodeID, deviceType);
        SetStatus(Text("IDCS_TALKBACK_CURRENT_STATE_S").replace(QLatin1String("%1"), name));
    } else {
        // No microphone on this computer: the device is heard, but hears nothing.
        SetStatus(Text("IDCS_TALKBACK_NO_MICROPHONE_S").replace(QLatin1String("%1"), name));
    }
    if (CLiveLogHooks* log = LogHooks())
        log->AddLogTalkbackStart(m_dwNodeID, 1);
}

void TalkbackDlg::FailTalk(const QString& errorText)
{
    AlertMessageBox::message(Text("IDCS_TALKBACK_FAIL_S").replace(QLatin1String("%1"), errorText));
    bool exists = false;
    // Looked up before StopTalkback, which zeroes the node id that the lookup uses.
    const QString name = DeviceName(&exists);
    if (exists)
        SetStatus(Text("IDCS_TALKBACK_CURRENT_STATE_STOP_S_S").arg(name, errorText));
    else
        SetStatus(Text("IDCS_TALKBACK_UNKNOW_DEVICE_STOP_S").replace(QLatin1String("%1"), errorText));
    StopTalkback();
    hide();
}

void TalkbackDlg::Update(CEncodeFrameData* frame, CSyncObservable<CEncodeFrameData*>*)
{
    // Read once, so both tests see the same value even if the interface thread clears the id in
    // between.
    const unsigned int encoder = m_dwEncoderID;
    if (encoder == 0 || frame->m_dwEncoderID != encoder)
        return;
    m_pStreamCtrl->SendTalkStreamData(m_dwNodeID, frame->GetFrameData(),
                                      static_cast<unsigned int>(frame->GetFrameDataLen()));
}

void TalkbackDlg::Update(MV_INTERACTION_DEF::event_notify_param event,
                         CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // The first parameter names the talk that lost the speaker; another talk's loss is ignored.
    if (event.dwEvent != CAudioDeviceManager::EVENT_SPEAKER_TAKEN || m_dwTaskStreamID == 0 ||
        event.ullParam1 != m_dwTaskStreamID)
        return;
    emit sig_OPAudioDeviceNotify();
}

void TalkbackDlg::StreamCapture(unsigned int streamId, const char* data, unsigned long len,
                                unsigned int flag)
{
    if (!data || streamId == 0 || streamId != m_dwTaskStreamID)
        return;
    // Decoding comes before the encoder check, so a one-way talk, whose encoder id stays 0, is
    // still heard.
    CDecodeProc::GetInstance()->StreamCapture(streamId, data, len, flag);
    // The device's own codec chooses the encoder; until its first audio frame nothing is sent.
    unsigned short codec = 0;
    const unsigned int encoder = m_dwEncoderID;
    if (encoder != 0 && CEncodeProc::GetTalkFrameCodec(data, len, codec))
        CEncodeProc::GetInstance()->SetAudioEncodeType(encoder, codec);
}

void TalkbackDlg::slot_OPAudioDeviceNotify()
{
    StopTalkback();
    hide();
}

void TalkbackDlg::slot_CloseTalkback()
{
    if (m_dwTaskStreamID != 0)
        StopTalkback();
    hide();
}

void TalkbackDlg::reject()
{
    if (m_dwTaskStreamID != 0)
        StopTalkback();
    CustomDialog::reject();
}

void TalkbackDlg::closeEvent(QCloseEvent* event)
{
    if (m_dwTaskStreamID != 0)
        StopTalkback();
    CustomDialog::closeEvent(event);
}

void TalkbackDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = event->size().width();
    // Positions are fixed and only widths follow the window: at 515 wide the strip gets 503,
    // leaving 6 pixels on each side.
    m_pTopStrip->setGeometry(6, 35, w - 12, 150);
    m_pCaption->setGeometry(40, 45, w, 20);
    m_pTipIcon->setGeometry(45, 85, 32, 32);
    m_pExplanation->setGeometry(85, 85, w, 20);
    m_pSeparator->setGeometry(6, 140, w - 12, 1);
    m_pStatus->setGeometry(0, 170, w, 20);
    m_pClose->setGeometry(395, 280, 90, 32);
}
