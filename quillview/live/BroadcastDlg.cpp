/*
 * Sends captured audio to a list of devices, with one talk stream and one encoder for each device
 * that answers. A start takes the microphone, then requests a stream per device; the opened event
 * makes the encoder, whose frames Update passes on to the stream controller. Four maps under
 * m_Lock tie stream, device, encoder and output stream together. Stream and audio device events
 * are queued to the dialog's thread, while frames are handled on the thread that brings them and
 * touch only the maps. Stopping asks the controller to close the streams; the maps are cleaned as
 * the closed events arrive.
 */
#include "BroadcastDlg.h"

#include "skin/SkinPictures.h"
#include "BroadcastAddDevDlg.h"
#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CAudioDeviceManager.h"
#include "CEncodeProc.h"
#include "CLiveLogHooks.h"
#include "CLiveServices.h"
#include "LiveListWidget.h"

#include "widgets/AdaptImage.h"
#include "widgets/StretchImage.h"
#include "widgets/CustomButton.h"
#include "widgets/QluMenu.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CMySingleLock.h"
#include "Pylon.h"

#include <Lexa.h>

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>

#include <cmath>
#include <vector>

using UiText::Text;

namespace {

typedef MV_INTERACTION_DEF::event_notify_param Event;

const int kNameBytes = 128;
// The state kept beside the device in m_BroadcastStreamMap uses the controller's event numbers as
// its values.
const unsigned int kStateRequested = CAppLiveAndTalkbackStreamCtrl::EVENT_REQUEST_SENT;
const unsigned int kStateOpened = CAppLiveAndTalkbackStreamCtrl::EVENT_OPENED;

// How many lines the label's text takes when wrapped at the width.
int LineCount(QLabel* label, int width)
{
    // The style may set the label's font only when it is polished, so this must come before the
    // font is measured.
    label->ensurePolished();
    const QFontMetrics metrics(label->font());
    // The width is raised to at least 1, as a narrow dialog gives a negative one; the large height
    // leaves the wrapped text room to grow.
    const QRect rect = metrics.boundingRect(QRect(0, 0, std::max(width, 1), 100000),
                                            Qt::TextWordWrap, label->text());
    // Rounded up because the measured height can fall short of whole lines: with a spacing of 16,
    // a height of 31 gives 1.94 and so 2 lines. An empty text still counts as 1.
    return std::max(1, static_cast<int>(std::ceil(rect.height() /
                                                  static_cast<double>(metrics.lineSpacing()))));
}

} // namespace

BroadcastDlg::BroadcastDlg(QWidget* parent)
    : CustomDialog(parent)
    , m_pStreamCtrl(CAppLiveAndTalkbackStreamCtrl::GetInstance())
    , m_pAudio(CAudioDeviceManager::GetInstance())
    , m_pServices(nullptr)
    , m_pLogHooks(nullptr)
    , m_bCapturing(false)
    , m_bTalkObserver(false)
{
    RegisterLiveEventMetaType();
    setTitle(Text("IDCS_BROADCAST"));

    // Made before the caption, the icon and the explanation, so that they are drawn above it.
    m_pTopStrip = new StretchImage(SkinPicture::viewTop, this);
    m_pCaption = new QLabel(Text("IDCS_BROAD_TO_DEVICE"), this);
    m_pCaption->setProperty("skinText", "talkCaption");
    m_pCaption->setWordWrap(true);
    m_pTipIcon = new AdaptImage(SkinPicture::TipInfo, this);
    m_pExplanation = new QLabel(Text("IDCS_BROAD_TO_DEVICE_ILLUSTRATE"), this);
    m_pExplanation->setProperty("skinText", "talkText");
    m_pExplanation->setWordWrap(true);

    m_pToolStrip = new StretchImage(SkinPicture::MenuMiddle, this);
    auto* tools = new QHBoxLayout(m_pToolStrip);
    tools->setContentsMargins(6, 2, 6, 2);
    m_pAdd = new CustomButton(Text("IDCS_BTN_ADD_BROADCAST_DEVICE"), m_pToolStrip);
    m_pAdd->setObjectName(QStringLiteral("broadcastAdd"));
    m_pAdd->setIcon(QIcon(SkinPicture::btn_add_resource));
    m_pRemove = new CustomButton(Text("IDCS_BTN_REMOVE_BROADCAST_DEVICE"), m_pToolStrip);
    m_pRemove->setObjectName(QStringLiteral("broadcastRemove"));
    m_pRemove->setIcon(QIcon(SkinPicture::btn_remove_resource));
    // Enabled by slot_itemSelectionChanged while a row is selected.
    m_pRemove->setEnabled(false);
    tools->addWidget(m_pAdd);
    tools->addWidget(m_pRemove);
    // The expanding space takes the spare width and keeps the two buttons at the left.
    tools->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_pList = new LiveListWidget(this);
    m_pList->setObjectName(QStringLiteral("broadcastDevices"));
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setHeaderLabels(QStringList() << Text("IDCS_DEVICE_NAME") << Text("IDCS_TYPE")
                                           << Text("IDCS_STATUS"));
    m_pList->setColumnWidth(COL_NAME, 150);
    m_pList->setColumnWidth(COL_TYPE, 150);
    m_pList->setColumnWidth(COL_STATE, 120);

    m_pStart = new QluPushButton(Text("IDCS_START_BROADCAST"), this);
    m_pStart->setObjectName(QStringLiteral("broadcastStart"));
    m_pStart->setEnabled(false);
    m_pStop = new QluPushButton(Text("IDCS_STOP_BROADCAST"), this);
    m_pStop->setObjectName(QStringLiteral("broadcastStop"));
    m_pStop->setEnabled(false);

    connect(m_pAdd, &CustomButton::clicked, this, &BroadcastDlg::slot_addDevice);
    connect(m_pRemove, &CustomButton::clicked, this, &BroadcastDlg::slot_deleteDevice);
    connect(m_pStart, &QluPushButton::clicked, this, &BroadcastDlg::OnBnClickedBeginBroadcask);
    connect(m_pStop, &QluPushButton::clicked, this, &BroadcastDlg::OnBnClickedBtnEndBroadcask);
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            &BroadcastDlg::slot_itemSelectionChanged);

    // The dialog is an observer of several kinds, and each cast picks the base meant for that
    // subject. The destructor must use the same casts, so that the pointer taken out is the one
    // put in.
    m_pStreamCtrl->AddObserver(static_cast<CSyncObserver<Event>*>(this));
    CEncodeProc::GetInstance()->AddObserver(static_cast<CSyncObserver<CEncodeFrameData*>*>(this));
    m_pAudio->AddObserver(static_cast<CObserver<Event>*>(this));
    resize(WIDTH, HEIGHT);
}

// The talkback observer is removed here as well as in hideEvent: a dialog destroyed while visible
// is hidden by the base class, when this class's hideEvent can no longer run. Handlers still
// queued for the dialog are dropped by Qt with the object.
BroadcastDlg::~BroadcastDlg()
{
    // Nobody calls in any more; then every stream this dialog requested goes, opened or not.
    if (m_bTalkObserver)
        PYLON_DelTalkbackStreamObserver(this);
    m_pAudio->DeleteObserver(static_cast<CObserver<Event>*>(this));
    CEncodeProc::GetInstance()->DeleteObserver(static_cast<CSyncObserver<CEncodeFrameData*>*>(this));
    m_pStreamCtrl->DeleteObserver(static_cast<CSyncObserver<Event>*>(this));
    std::vector<unsigned int> tasks;
    std::map<unsigned int, unsigned int> encoders;
    {
        // The ids are copied and the maps emptied under the lock; the controller, audio and
        // encoder calls follow after it is released.
        CMySingleLock guard(&m_Lock);
        for (const auto& entry : m_BroadcastStreamMap)
            tasks.push_back(entry.first);
        encoders = m_EncoderOutStreamMap;
        m_BroadcastStreamMap.clear();
        m_DevStreamMap.clear();
        m_EncoderOutStreamMap.clear();
        m_EncoderDevMap.clear();
    }
    for (unsigned int task : tasks)
        m_pStreamCtrl->DestroyStream(task);
    for (const auto& encoder : encoders) {
        m_pAudio->DestoryOutStreamID(encoder.second);
        CEncodeProc::GetInstance()->CloseEngine(encoder.first);
    }
    if (m_bCapturing)
        m_pAudio->ReleaseAudioIN();
}

void BroadcastDlg::SetServices(CLiveServices* services)
{
    // Only the pointer is kept and the dialog does not delete it, so it must outlive its use here.
    // Null brings back the defaults.
    m_pServices = services;
}

void BroadcastDlg::SetLogHooks(CLiveLogHooks* hooks)
{
    m_pLogHooks = hooks;
}

CLiveServices* BroadcastDlg::Services() const
{
    return m_pServices ? m_pServices : CLiveServices::Defaults();
}

CLiveLogHooks* BroadcastDlg::LogHooks() const
{
    // Hooks set on the dialog win over those of the services. The result may be null, which the
    // callers test before they log.
    return m_pLogHooks ? m_pLogHooks : Services()->GetLogHooks();
}

QTreeWidgetItem* BroadcastDlg::deviceRow(unsigned int device) const
{
    // The device id in the name column's user data is the key of a row. Null is a normal answer:
    // events still arrive for a device whose row has been deleted.
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pList->topLevelItem(i);
        if (item->data(COL_NAME, Qt::UserRole).toUInt() == device)
            return item;
    }
    return nullptr;
}

bool BroadcastDlg::IsDeviceActive(unsigned int device)
{
    CMySingleLock guard(&m_Lock);
    // Active covers the time from the request on, not just an opened stream, so a device that has
    // yet to answer is not requested a second time.
    return m_DevStreamMap.count(device) != 0;
}

size_t BroadcastDlg::ActiveDeviceCount()
{
    CMySingleLock guard(&m_Lock);
    return m_DevStreamMap.size();
}

size_t BroadcastDlg::EncoderCount()
{
    CMySingleLock guard(&m_Lock);
    // Counts only the devices whose stream has opened, as an encoder is entered with the opened
    // event.
    return m_EncoderDevMap.size();
}

std::list<unsigned int> BroadcastDlg::ListedDevices() const
{
    std::list<unsigned int> devices;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        devices.push_back(m_pList->topLevelItem(i)->data(COL_NAME, Qt::UserRole).toUInt());
    return devices;
}

void BroadcastDlg::UpdateBroadcastState(unsigned int device, const char* textId)
{
    // Without a row there is nothing to show, and the call does nothing.
    if (QTreeWidgetItem* row = deviceRow(device))
        row->setText(COL_STATE, Text(textId));
}

void BroadcastDlg::slot_addDevice()
{
    // The devices already listed are kept out of the chooser, so that no device gets two rows.
    const std::list<unsigned int> listed = ListedDevices();
    BroadcastAddDevDlg chooser(std::set<unsigned int>(listed.begin(), listed.end()));
    // The result is tested first because after a cancel chosen() still holds the devices already
    // listed.
    if (chooser.exec() != QDialog::Accepted || chooser.chosen().empty())
        return;
    m_pStart->setEnabled(true);
    for (unsigned int device : chooser.chosen()) {
        COneNodeIterator it(device);
        CLocalNode* node = it.GetNode();
        // The node is looked up anew, as the chooser has run an event loop meanwhile; one that is
        // no longer found, or is no PU, gets no row.
        if (!node || !node->IsPU(nullptr))
            continue;
        char name[kNameBytes] = {0};
        node->GetNodeName(name, sizeof(name));
        QTreeWidgetItem* row = m_pList->appendRow(
            QStringList() << QString::fromUtf8(name)
                          << Services()->GetStringByNodeType(node->GetNodeType())
                          << Text("IDCS_NOT_BROADCAST"));
        // deviceRow, ListedDevices, the delete button and the context menu all read the id from
        // here.
        row->setData(COL_NAME, Qt::UserRole, device);
    }
}

void BroadcastDlg::slot_deleteDevice()
{
    QTreeWidgetItem* row = m_pList->currentItem();
    if (!row)
        return;
    const unsigned int device = row->data(COL_NAME, Qt::UserRole).toUInt();
    unsigned int task = 0;
    {
        // The lock covers just the lookup, so that the controller is not called while it is held.
        // Task 0 stands for no stream.
        CMySingleLock guard(&m_Lock);
        auto it = m_DevStreamMap.find(device);
        if (it != m_DevStreamMap.end())
            task = it->second;
    }
    // Its bookkeeping goes when the 774 of this close arrives.
    if (task != 0)
        m_pStreamCtrl->DestroyStream(task);
    delete row;
    // The device just closed still counts as active here, because its closed event is queued.
    // ClearStream turns the stop button off later if that was the last stream.
    if (m_pList->topLevelItemCount() == 0) {
        m_pStart->setEnabled(false);
        m_pStop->setEnabled(false);
    } else if (ActiveDeviceCount() == 0) {
        m_pStop->setEnabled(false);
    }
}

void BroadcastDlg::slot_itemSelectionChanged()
{
    m_pRemove->setEnabled(!m_pList->selectedItems().isEmpty());
}

bool BroadcastDlg::StartCapture()
{
    // Both directions are tested before the microphone is taken. On each failure path the user is
    // told and m_bCapturing stays false, so nothing is released later.
    if (!m_pAudio->TestAudioInDevice() || !m_pAudio->TestAudioOutDevice()) {
        Vyre_MessageBox::Error(Text("IDCS_AUDIO_OCCUPY"), this);
        return false;
    }
    if (!m_pAudio->CaptureAudioIN()) {
        Vyre_MessageBox::Error(Text("IDCS_NO_MICROPHONE"), this);
        return false;
    }
    m_bCapturing = true;
    return true;
}

void BroadcastDlg::ReleaseCaptureIfIdle()
{
    // The flag pairs each release with a successful capture, so this may be called after any
    // change, even when no capture runs. With two active devices the first to go leaves the
    // microphone on, and the second releases it.
    if (m_bCapturing && ActiveDeviceCount() == 0) {
        m_pAudio->ReleaseAudioIN();
        m_bCapturing = false;
    }
}

bool BroadcastDlg::OpenDevBroadcast(unsigned int device)
{
    // The dialog is given as the stream's owner; Update uses that to tell its own events from
    // those of other users of the controller.
    const unsigned int task = m_pStreamCtrl->CreateRealStream(
        device, static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(ZORM_DEFINE::STREAM_TYPE_TALK_AUDIO),
        this, 1);
    if (task == 0) {
        // The device left the node tree since it was listed.
        UpdateBroadcastState(device, "IDCS_REQUEST_BROADCAST_FAIL");
        return false;
    }
    {
        // Both maps are filled under one lock, so another thread does not find the stream in one
        // and miss it in the other.
        CMySingleLock guard(&m_Lock);
        m_BroadcastStreamMap[task] = std::make_pair(device, kStateRequested);
        m_DevStreamMap[device] = task;
    }
    // The results of the run are queued here, so the maps are filled before they are read.
    m_pStreamCtrl->ExecuteTask(task);
    // Set after the run without covering up its result: the result is queued, so its text is
    // written later than this one.
    UpdateBroadcastState(device, "IDCS_REQUEST_BROADCAST");
    return true;
}

void BroadcastDlg::OnBnClickedBeginBroadcask()
{
    // With a device already active the microphone is in use by this dialog, and a second capture
    // must not be started.
    if (ActiveDeviceCount() == 0 && !StartCapture())
        return;
    const std::list<unsigned int> devices = ListedDevices();
    for (unsigned int device : devices)
        if (!IsDeviceActive(device))
            OpenDevBroadcast(device);
    // If every request failed at once, no event will come to release the microphone, so it is done
    // here.
    ReleaseCaptureIfIdle();
    if (CLiveLogHooks* log = LogHooks())
        log->AddLogBroadcastStart(devices, 1);
}

unsigned int BroadcastDlg::ActionDevice() const
{
    // sender() is set only while a slot runs for a signal, so this is for the two menu slots.
    // Anything but an action gives 0, which they treat as no device.
    const QAction* action = qobject_cast<const QAction*>(sender());
    return action ? action->data().toUInt() : 0;
}

void BroadcastDlg::slot_startBroadcast()
{
    const unsigned int device = ActionDevice();
    // Tested again although the menu has chosen the entry by it: events are handled while the menu
    // is open, and the state may have changed.
    if (device == 0 || IsDeviceActive(device))
        return;
    if (ActiveDeviceCount() == 0 && !StartCapture())
        return;
    const bool opened = OpenDevBroadcast(device);
    // Needed when the request failed and this device was to be the only one.
    ReleaseCaptureIfIdle();
    if (CLiveLogHooks* log = opened ? LogHooks() : nullptr)
        log->AddLogBroadcastStart(std::list<unsigned int>(1, device), 1);
}

void BroadcastDlg::slot_stopBroadcast()
{
    const unsigned int device = ActionDevice();
    unsigned int task = 0;
    {
        CMySingleLock guard(&m_Lock);
        auto it = m_DevStreamMap.find(device);
        if (it != m_DevStreamMap.end())
            task = it->second;
    }
    // The stream may have ended while the menu was open, and then there is nothing to close or to
    // log.
    if (task == 0)
        return;
    // The row's text and the maps change when the closed event is handled, not here.
    m_pStreamCtrl->DestroyStream(task);
    if (CLiveLogHooks* log = LogHooks())
        log->AddLogBroadcastStop(std::list<unsigned int>(1, device), 1);
}

void BroadcastDlg::StopAll()
{
    // The ids are copied because the controller is called without the lock. The maps stay filled
    // until the closed events reach ClearStream, which needs them to find the encoders.
    std::vector<unsigned int> tasks;
    {
        CMySingleLock guard(&m_Lock);
        for (const auto& entry : m_BroadcastStreamMap)
            tasks.push_back(entry.first);
    }
    for (unsigned int task : tasks)
        m_pStreamCtrl->DestroyStream(task);
    // The rows are reset at once, without waiting for the closed events.
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        m_pList->topLevelItem(i)->setText(COL_STATE, Text("IDCS_NOT_BROADCAST"));
    m_pStop->setEnabled(false);
    if (CLiveLogHooks* log = LogHooks())
        log->AddLogBroadcastStop(ListedDevices(), 1);
}

void BroadcastDlg::OnBnClickedBtnEndBroadcask()
{
    StopAll();
}

void BroadcastDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // The event's own position is relative to the dialog, while itemAt wants the viewport's
    // coordinates. The viewport also leaves out the header, so a click there opens no menu.
    const QPoint at = m_pList->viewport()->mapFromGlobal(event->globalPos());
    if (!m_pList->viewport()->rect().contains(at))
        return;
    QTreeWidgetItem* row = m_pList->itemAt(at);
    if (!row)
        return;
    const unsigned int device = row->data(COL_NAME, Qt::UserRole).toUInt();
    // A device that has been requested but has not answered counts as active and is offered the
    // stop entry.
    const bool active = IsDeviceActive(device);
    QluMenu menu(this);
    QAction* action = menu.addAction(Text(active ? "IDCS_STOP_BROADCAST" : "IDCS_START_BROADCAST"));
    action->setData(device);
    if (active)
        connect(action, &QAction::triggered, this, &BroadcastDlg::slot_stopBroadcast);
    else
        connect(action, &QAction::triggered, this, &BroadcastDlg::slot_startBroadcast);
    // Returns only when the menu has closed, so the menu on the stack and its action outlive the
    // slot they trigger.
    menu.exec(event->globalPos());
}

void BroadcastDlg::Update(MV_INTERACTION_DEF::event_notify_param event,
                          CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // The controller is shared, and events of streams requested by others are left to them.
    if (event.pOwner != this)
        return;
    // The event is copied into the call and handled later on the dialog's thread, where widgets
    // may be touched. This holds even if the caller is on that thread already, so no handler runs
    // in the middle of a controller call.
    QMetaObject::invokeMethod(this, [this, event] { OnNetEventNotify(event); },
                              Qt::QueuedConnection);
}

void BroadcastDlg::OnNetEventNotify(MV_INTERACTION_DEF::event_notify_param event)
{
    const unsigned int task = static_cast<unsigned int>(event.ullParam1);
    const unsigned int error = static_cast<unsigned int>(event.ullParam2);
    const unsigned int device = static_cast<unsigned int>(event.ullParam3);
    {
        // Events for a stream no longer known are dropped. A broken stream is cleared before it is
        // destroyed, so a closed event that follows finds no entry and the interruption text
        // stays. Entries are erased on the dialog's thread alone, so the lock may be released
        // between this test and the handling below.
        CMySingleLock guard(&m_Lock);
        if (!m_BroadcastStreamMap.count(task))
            return;
    }
    switch (event.dwEvent) {
    case CAppLiveAndTalkbackStreamCtrl::EVENT_OPENED: {
        COneNodeIterator it(device);
        CLocalNode* node = it.GetNode();
        // The output stream comes first because the encoder is opened with its id.
        const unsigned int out = m_pAudio->CreateOutStreamID();
        const unsigned int encoder =
            CEncodeProc::GetInstance()->OpenEngine(out, device, node ? node->GetNodeType() : 0);
        {
            // Until the encoder is entered here, Update drops its frames.
            CMySingleLock guard(&m_Lock);
            m_EncoderOutStreamMap[encoder] = out;
            m_EncoderDevMap[encoder] = device;
            m_BroadcastStreamMap[task].second = kStateOpened;
        }
        UpdateBroadcastState(device, "IDCS_BROADCASTING");
        m_pStop->setEnabled(true);
        break;
    }
    case CAppLiveAndTalkbackStreamCtrl::EVENT_OPEN_FAILED:
        UpdateBroadcastState(device, error == CAppLiveAndTalkbackStreamCtrl::ERROR_NOT_CONNECTED
                                         ? "IDCS_DEVICE_NOT_ONLINE"
                                         : "IDCS_REQUEST_BROADCAST_FAIL");
        {
            // No encoder has been made for a stream that did not open, so only the two stream maps
            // need cleaning. The device's entry goes only if it still names this task.
            CMySingleLock guard(&m_Lock);
            m_BroadcastStreamMap.erase(task);
            auto it = m_DevStreamMap.find(device);
            if (it != m_DevStreamMap.end() && it->second == task)
                m_DevStreamMap.erase(it);
        }
        // Comes after the erase, so that a closed event for the task cannot replace the failure
        // text.
        m_pStreamCtrl->DestroyStream(task);
        ReleaseCaptureIfIdle();
        break;
    case CAppLiveAndTalkbackStreamCtrl::EVENT_CLOSED:
        UpdateBroadcastState(device, "IDCS_NOT_BROADCAST");
        ClearStream(device, task);
        break;
    case CAppLiveAndTalkbackStreamCtrl::EVENT_BROKEN:
        UpdateBroadcastState(device, error == CAppLiveAndTalkbackStreamCtrl::ERROR_NOT_CONNECTED
                                         ? "IDCS_DEVICE_NOT_ONLINE_BROADCAST_INTERRUPT"
                                         : "IDCS_BROADCAST_INTERRUPT");
        // Clearing before destroying keeps the interruption text, as a later closed event no
        // longer finds the task.
        ClearStream(device, task);
        m_pStreamCtrl->DestroyStream(task);
        break;
    default:
        break;
    }
}

void BroadcastDlg::ClearStream(unsigned int device, unsigned int task)
{
    // 0 means none was found: a stream closed before it opened has no encoder, and the two calls
    // at the end are skipped.
    unsigned int encoder = 0;
    unsigned int out = 0;
    bool idle;
    {
        CMySingleLock guard(&m_Lock);
        m_BroadcastStreamMap.erase(task);
        auto dev = m_DevStreamMap.find(device);
        if (dev != m_DevStreamMap.end() && dev->second == task)
            m_DevStreamMap.erase(dev);
        // The map is keyed by encoder, so the device is searched by value. Say streams 7 and 8
        // serve devices 31 and 32 through encoders 3 and 4: closing 7 removes encoder 3 and its
        // output stream, and the stop button stays on for 8.
        for (auto it = m_EncoderDevMap.begin(); it != m_EncoderDevMap.end(); ++it) {
            if (it->second == device) {
                encoder = it->first;
                m_EncoderDevMap.erase(it);
                break;
            }
        }
        auto outIt = m_EncoderOutStreamMap.find(encoder);
        if (outIt != m_EncoderOutStreamMap.end()) {
            out = outIt->second;
            m_EncoderOutStreamMap.erase(outIt);
        }
        // Read under the same lock as the erase, and used once the lock is released.
        idle = m_BroadcastStreamMap.empty();
    }
    // Called outside the block because it takes the lock itself to count the active devices.
    ReleaseCaptureIfIdle();
    if (out != 0)
        m_pAudio->DestoryOutStreamID(out);
    if (encoder != 0)
        CEncodeProc::GetInstance()->CloseEngine(encoder);
    if (idle)
        m_pStop->setEnabled(false);
}

void BroadcastDlg::Update(MV_INTERACTION_DEF::event_notify_param event,
                          CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // The overload is chosen by the type of the second parameter; this one serves the audio
    // devices. Their other events are ignored, and this one is queued because its handler touches
    // widgets.
    if (event.dwEvent == CAudioDeviceManager::EVENT_SPEAKER_TAKEN)
        QMetaObject::invokeMethod(this, &BroadcastDlg::OnAudioDeviceMessage, Qt::QueuedConnection);
}

void BroadcastDlg::OnAudioDeviceMessage()
{
    // Only a running broadcast is ended; an idle dialog stays as it is.
    if (ActiveDeviceCount() == 0)
        return;
    StopAll();
    // Hiding goes through neither reject nor closeEvent, so the listed devices are still there
    // when the dialog is shown again.
    hide();
}

void BroadcastDlg::StreamCapture(unsigned int streamId, const char* data, unsigned long len,
                                 unsigned int)
{
    // Data that is missing, or from which no codec can be read, leaves the encoder as it is.
    unsigned short codec = 0;
    if (!data || !CEncodeProc::GetTalkFrameCodec(data, len, codec))
        return;
    unsigned int encoder = 0;
    {
        // Goes from the stream to its device and from the device to its encoder, so that the
        // encoder takes the codec of the frames on that stream. For stream 7 of device 31 with
        // encoder 3, encoder 3 is set. Streams of others, and those not yet opened, give no
        // encoder.
        CMySingleLock guard(&m_Lock);
        auto task = m_BroadcastStreamMap.find(streamId);
        if (task == m_BroadcastStreamMap.end())
            return;
        for (const auto& entry : m_EncoderDevMap) {
            if (entry.second == task->second.first) {
                encoder = entry.first;
                break;
            }
        }
    }
    // Outside the lock: the encode processing's lock comes before the dialog's.
    if (encoder != 0)
        CEncodeProc::GetInstance()->SetAudioEncodeType(encoder, codec);
}

void BroadcastDlg::Update(CEncodeFrameData* frame, CSyncObservable<CEncodeFrameData*>*)
{
    {
        // The encode processing is shared, so frames of encoders that are not this dialog's are
        // passed over. Once ClearStream has removed an encoder, its late frames stop here too.
        CMySingleLock guard(&m_Lock);
        if (!m_EncoderDevMap.count(frame->m_dwEncoderID))
            return;
    }
    // Sent outside the lock: the user-interface thread takes it for every state change.
    m_pStreamCtrl->SendTalkStreamData(frame->m_dwDeviceNodeID, frame->GetFrameData(),
                                      static_cast<unsigned int>(frame->GetFrameDataLen()));
}

void BroadcastDlg::CloseBroadcast()
{
    bool requested;
    {
        // Tests the requested streams, so that closing an idle dialog writes no stop entry to the
        // log.
        CMySingleLock guard(&m_Lock);
        requested = !m_BroadcastStreamMap.empty();
    }
    if (requested)
        StopAll();
    // Must follow StopAll, which reads the rows for the log. Closed events that come later find no
    // row but still release the encoders and the microphone.
    m_pList->clear();
    m_pRemove->setEnabled(false);
    m_pStart->setEnabled(false);
    m_pStop->setEnabled(false);
}

void BroadcastDlg::reject()
{
    // Esc leads to reject without a close event, so the clean-up is done on both ways out.
    CloseBroadcast();
    CustomDialog::reject();
}

void BroadcastDlg::closeEvent(QCloseEvent* event)
{
    CloseBroadcast();
    CustomDialog::closeEvent(event);
}

void BroadcastDlg::showEvent(QShowEvent* event)
{
    CustomDialog::showEvent(event);
    // A window can get several show events, for instance when it is restored, and the flag keeps
    // the observer from being added twice.
    if (!m_bTalkObserver) {
        PYLON_AddTalkbackStreamObserver(this);
        m_bTalkObserver = true;
    }
}

void BroadcastDlg::hideEvent(QHideEvent* event)
{
    CustomDialog::hideEvent(event);
    // While the dialog is hidden no frames are looked at for their codec; the flag keeps adding
    // and removing in pairs.
    if (m_bTalkObserver) {
        PYLON_DelTalkbackStreamObserver(this);
        m_bTalkObserver = false;
    }
}

void BroadcastDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = event->size().width();
    m_pTopStrip->setGeometry(6, 35, w - 12, 100);
    // Each line gets 20 pixels. A caption of two lines ends at 45 + 40 = 85, just where the icon
    // and the explanation begin.
    m_pCaption->setGeometry(40, 45, w - 50, 20 * LineCount(m_pCaption, w - 50));
    m_pTipIcon->setGeometry(45, 85, 32, 32);
    m_pExplanation->setGeometry(85, 85, w - 100, 20 * LineCount(m_pExplanation, w - 100));
    m_pToolStrip->setGeometry(6, 135, w - 12, 33);
    // The list ends at 168 + 340 = 508, which leaves 8 above the buttons. Their places are fixed
    // and do not follow the width.
    m_pList->setGeometry(8, 168, w - 16, 340);
    m_pStart->setGeometry(390, 516, 130, 32);
    m_pStop->setGeometry(530, 516, 130, 32);
}
