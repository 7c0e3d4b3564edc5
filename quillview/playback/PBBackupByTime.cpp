/*
 * Searches recordings of the checked channels within one day and downloads them to files. Searches
 * go through CAppPlaybackStreamCtrl and fill the time scale row by row; downloads go through
 * m_pHelper and are listed in DownLoadTaskDlg. Reports arrive in the two Update functions, which
 * only copy their values and queue them, and the slots then decide whether a download goes on, is
 * complete or has failed. m_Written and m_StartedMs hold, by stream number, whether anything was
 * written and when the download began. Messages about written files have to be prepared before
 * EndDownload, which erases these entries.
 */
#include "PBBackupByTime.h"

#include "CAppPlaybackStreamCtrl.h"
#include "CBackupOpHelper.h"
#include "CBackupStreamManage.h"
#include "CCompatiblePlaybackOPCtrl.h"
#include "CPlaybackViewEvents.h"
#include "CSingleBackup.h"
#include "DownLoadTaskDlg.h"
#include "PBPathShowAndModify.h"
#include "PlaybackControlBar.h"
#include "PlaybackTimeSlider.h"
#include "RecordTypeGroup.h"
#include "device/AreaChannelTree.h"
#include "device/CAreaHelper.h"
#include "device/CErrorCodeString.h"
#include "device/NodeInfoHelper.h"
#include "funcpage/CWorkerCall.h"
#include "user/RIGHT_TYPE_DEF.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"
#include "QvAssert.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMetaType>
#include <QScreen>
#include <QShowEvent>
#include <QThread>

#include <algorithm>
#include <cstring>

using MV_INTERACTION_DEF::event_notify_param;
using UiText::Text;

namespace {

const int kWidth = 1000;
const int kHeight = 600;

// The iterator comes from the caller, who keeps it alive as long as the node is used. A missing
// node and a node that is not a channel both give null.
CLocalNode* ChannelNode(COneNodeIterator& nodes)
{
    CLocalNode* node = nodes.GetNode();
    return node && CTypeCheck::IsChannel_s(node->GetNodeType()) ? node : nullptr;
}

bool IsChannel(tuint32 node)
{
    COneNodeIterator nodes(node);
    return ChannelNode(nodes) != nullptr;
}

// Gives 0 when the node is missing or is not a channel.
tuint32 DeviceOf(tuint32 channel)
{
    COneNodeIterator nodes(channel);
    CLocalNode* node = ChannelNode(nodes);
    return node ? node->GetDevID() : 0;
}

// The AVI files a download wrote: base path, "_", its first picture's time, maybe a number,
// ".avi", written since it started (an older file of the same base name is another
// download's). Reads the folder: off the GUI thread.
QStringList FilesWritten(const QString& basePath, qint64 startedMs)
{
    const QFileInfo base(basePath);
    // Without a base name the pattern below would become "_*.avi" and pick up files of other
    // downloads.
    if (base.fileName().isEmpty())
        return QStringList();
    // File times may be whole seconds.
    const qint64 since = startedMs - startedMs % 1000;
    const QDir folder = base.absoluteDir();
    QStringList files;
    // The start was rounded down to its second: a download begun at 5.750 s accepts a file stamped
    // 5.000 s but not one stamped 4.999 s. The files come in name order.
    for (const QFileInfo& file : folder.entryInfoList({base.fileName() + QStringLiteral("_*.avi")},
                                                      QDir::Files, QDir::Name))
        if (file.lastModified().toMSecsSinceEpoch() >= since)
            files << file.filePath();
    return files;
}

tuint64 Seconds(const QDateTime& time)
{
    return static_cast<tuint64>(time.toSecsSinceEpoch());
}

QluCheckBox* TypeBox(const char* text, bool checked, const char* type, QWidget* parent)
{
    QluCheckBox* box = new QluCheckBox(Text(text), parent);
    box->setChecked(checked);
    box->setProperty("recordType", QLatin1String(type));
    return box;
}

} // namespace

PBBackupByTime::PBBackupByTime(QWidget* parent)
    : CustomLayerDialog(parent), m_pHelper(new CBackupOpHelper),
      m_pTree(new AreaChannelTree(this, true, false)), m_pStartLabel(new QLabel(Text("IDCS_START_TIME"), this)),
      m_pEndLabel(new QLabel(Text("IDCS_END_TIME"), this)), m_pStartEdit(new QluDateTimeEdit(this)),
      m_pEndEdit(new QluDateTimeEdit(this)),
      m_pManual(TypeBox("IDCS_MANUSLLY", true, "manual", this)),
      m_pMotion(TypeBox("IDCS_MOTION_DETECT", true, "motion", this)),
      m_pSchedule(TypeBox("IDCS_SCHEDULE", true, "schedule", this)),
      m_pSensor(TypeBox("IDCS_SENSOR", true, "sensor", this)),
      m_pMainStream(TypeBox("IDCS_MAIN_STREAM_TIP", false, "mainStream", this)),
      m_pSearchButton(new QluPushButton(Text("IDCS_RECORD_INFO_SEARCH"), this)),
      m_pDownloadButton(new QluPushButton(Text("IDCS_DOWNLOAD_EVENT_D"), this)),
      m_pTimeSlider(new PlaybackTimeSlider(this))
{
    setTitle(Text("IDCS_BACKUP_RECORD"));
    setFixedSize(kWidth, kHeight);
    // This is the order in which resizeEvent places the boxes from left to right.
    m_TypeBoxes = {m_pManual, m_pMotion, m_pSchedule, m_pSensor, m_pMainStream};
    for (QLabel* label : {m_pStartLabel, m_pEndLabel}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setProperty("skinText", "playbackCaption");
    }
    const QDate today = QDate::currentDate();
    m_pStartEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    m_pEndEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    m_pStartEdit->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    m_pEndEdit->setDateTime(QDateTime(today, QTime(23, 59, 59)));
    m_pTimeSlider->resetByCount(0, true);

    connect(m_pSearchButton, &QluPushButton::clicked, this, &PBBackupByTime::slot_SearchRecord);
    connect(m_pDownloadButton, &QluPushButton::clicked, this, &PBBackupByTime::slot_Download);
    // The three queued connections carry events from the sender's thread to the panel's. They also
    // let the sender's call return first, so a slot that stops a download does not do so from
    // inside that download's own notification.
    connect(this, &PBBackupByTime::sig_DeviceEventDataReach, this,
            &PBBackupByTime::slot_NotifyDeviceEventDataReach, Qt::QueuedConnection);
    connect(this, &PBBackupByTime::sig_ProcessRequestResult, this, &PBBackupByTime::slot_ProcessRequestResult,
            Qt::QueuedConnection);
    connect(this, &PBBackupByTime::sig_PrecessBackupResult, this, &PBBackupByTime::slot_ProcessBackupResult,
            Qt::QueuedConnection);

    m_pHelper->Initial();
    // Registered last, once the widgets and the helper exist, because events can arrive from here
    // on.
    CAppPlaybackStreamCtrl::GetInstance()->AddObserver(this);
    CBackupStreamManage::GetInstance()->SetBackupObserver(this);
}

// The searches are let go while the panel is still registered, then each source of events is cut
// off, and the helper is deleted only after that. HasInstance is asked first because the
// controllers may already be gone when the program ends.
PBBackupByTime::~PBBackupByTime()
{
    ReleaseSearches();
    if (CAppPlaybackStreamCtrl::HasInstance())
        CAppPlaybackStreamCtrl::GetInstance()->DeleteObserver(this);
    m_pHelper->Quit();
    if (CBackupStreamManage::HasInstance())
        CBackupStreamManage::GetInstance()->SetBackupObserver(nullptr);
    // No backup may call into the panel once its widgets start going.
    DetachFromAll();
    delete m_pHelper;
}

// ---------------------------------------------------------------------------------------------
// Input

PBBackupByTime::InputCheck PBBackupByTime::CheckInput(tuint64 start, tuint64 end, bool anyChannel,
                                                      tuint32 mask)
{
    // The order of the tests decides which message the user sees when several things are wrong.
    // Equal times are refused as well as reversed ones.
    if (start >= end)
        return INPUT_TIME_ORDER;
    // The days are compared in local time: 23:00 to 01:00 of the next day is refused although it
    // spans only two hours.
    if (QDateTime::fromSecsSinceEpoch(static_cast<qint64>(start)).date()
        != QDateTime::fromSecsSinceEpoch(static_cast<qint64>(end)).date())
        return INPUT_TWO_DAYS;
    if (!anyChannel)
        return INPUT_NO_CHANNEL;
    if (mask == 0)
        return INPUT_NO_TYPE;
    return INPUT_OK;
}

void PBBackupByTime::ShowInputCheck(InputCheck check)
{
    switch (check) {
    case INPUT_TIME_ORDER:
        Vyre_MessageBox::Error(Text("IDCS_TIMELIMIT_A"), this);
        break;
    case INPUT_TWO_DAYS:
        Vyre_MessageBox::Error(Text("IDCS_TIMELIMIT_B"), this);
        break;
    case INPUT_NO_CHANNEL:
        Vyre_MessageBox::Error(Text("IDCS_SELECT_MONITOR_SPOT"), this);
        break;
    case INPUT_NO_TYPE:
        Vyre_MessageBox::Warning(Text("IDCS_RECORD_TYPE_EMPTY"), nullptr);
        break;
    case INPUT_OK:
        break;
    }
}

// Shows the message itself, so a caller that gets false just returns.
bool PBBackupByTime::CheckParamVaild()
{
    tuint64 start = 0;
    tuint64 end = 0;
    GetTimeRange(start, end);
    const InputCheck check = CheckInput(start, end, !CheckedChannels().isEmpty(), GetEventMask());
    ShowInputCheck(check);
    return check == INPUT_OK;
}

tuint32 PBBackupByTime::GetEventMask() const
{
    // MaskOf takes the schedule before the motion flag, unlike the order of the boxes on screen.
    // All five are plain bools, so a swap would compile unnoticed.
    return PLAYBACK::RecordTypeGroup::MaskOf(m_pManual->isChecked(), m_pSchedule->isChecked(),
                                             m_pMotion->isChecked(), m_pSensor->isChecked(),
                                             m_pMainStream->isChecked());
}

void PBBackupByTime::GetTimeRange(tuint64& start, tuint64& end) const
{
    start = Seconds(m_pStartEdit->dateTime());
    end = Seconds(m_pEndEdit->dateTime());
}

// The tree's check list may hold nodes that are not channels, and the same channel more than once;
// the result has each channel once, in the order of the list.
QList<tuint32> PBBackupByTime::CheckedChannels() const
{
    QList<tuint32> channels;
    for (unsigned int node : m_pTree->itemCheckList())
        if (IsChannel(node) && !channels.contains(node))
            channels.append(node);
    return channels;
}

// ---------------------------------------------------------------------------------------------
// Search and download

void PBBackupByTime::slot_SearchRecord()
{
    if (!CheckParamVaild())
        return;
    tuint64 start = 0;
    tuint64 end = 0;
    GetTimeRange(start, end);
    const tuint32 mask = GetEventMask();
    // The old rows are cleared while m_ChannelRows still tells how many there are.
    for (int row = 0; row < m_ChannelRows.size(); ++row)
        m_pTimeSlider->clearChannelEvent(row);
    m_ChannelRows.clear();
    // The former searches end before new ones are made, so that m_Searches holds just the current
    // ones.
    ReleaseSearches();
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
    // A channel the user may not play back gets neither a search nor a row.
    for (tuint32 channel : CheckedChannels()) {
        if (!PlaybackControlBar::CheckPlaybackRight(channel))
            continue;
        // The window number -1 marks the search as the panel's own; Update compares it with -1 to
        // tell these answers from those for playback windows.
        const tuint32 search = streams->CreateFindRecEventInfo(channel, start, end, -1, mask, DATA_SOURCE);
        // A search number of 0 means that none was made. The channel still gets its row, which
        // then stays empty.
        if (search != 0)
            m_Searches.append(search);
        m_ChannelRows.append(channel);
    }
    // A channel's place in m_ChannelRows is its row on the time scale; slot_RecordEvents relies on
    // the two having the same order.
    m_pTimeSlider->resetByCount(m_ChannelRows.size(), true);
    for (int row = 0; row < m_ChannelRows.size(); ++row) {
        QString channelName;
        unsigned int area = 0;
        // A channel shown outside any area has no area to name.
        if (!CAreaHelper::FindInAreaTree(m_ChannelRows[row], channelName, &area) || area == 0) {
            m_pTimeSlider->SetChannelTips(row, CAreaHelper::NodeFullName(m_ChannelRows[row]));
            continue;
        }
        m_pTimeSlider->SetChannelTips(row, CAreaHelper::NodeFullName(area) + QStringLiteral(": ") + channelName);
    }
}

// Runs before each new search, when the panel is hidden and when it is destroyed. A second call
// finds an empty list and has nothing to do.
void PBBackupByTime::ReleaseSearches()
{
    // Without a controller (gone with the main window) there is nothing left to let go. Forgotten
    // without the notice of a deleted search: no playback window has these rows.
    if (CAppPlaybackStreamCtrl::HasInstance()) {
        CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
        for (tuint32 search : m_Searches)
            streams->DeleteStreamTask(search);
    }
    m_Searches.clear();
}

// Works from the present input and needs no search beforehand.
void PBBackupByTime::slot_Download()
{
    if (!CheckParamVaild())
        return;
    QString folder;
    // False ends the command before any download is started.
    if (!PBPathShowAndModify::AskFolder(this, folder))
        return;
    tuint64 start = 0;
    tuint64 end = 0;
    GetTimeRange(start, end);
    const tuint32 mask = GetEventMask();
    for (tuint32 channel : CheckedChannels()) {
        // A channel that cannot be saved to a file is named in a warning and passed over; the
        // others still download.
        if (CNodeInfoHelper(channel).SupportStreamToFile() == 0) {
            Vyre_MessageBox::Warning(Text("IDCS_CHANNEL_NOTSUPPORT_BACKUP")
                                         .arg(CAreaHelper::NodeFullName(channel),
                                              CAreaHelper::NodeFullName(DeviceOf(channel))),
                                     nullptr);
            continue;
        }
        StartDownload(folder, channel, start, end, -1, mask, DATA_SOURCE);
    }
}

bool PBBackupByTime::StartDownload(const QString& folder, tuint32 channel, tuint64 start,
                                   tuint64 end, int window, tuint32 mask, tuint32 dataSource)
{
    // Taken before the start, so that even a file created at once is not older than it.
    // FilesWritten depends on this.
    const qint64 startedMs = QDateTime::currentMSecsSinceEpoch();
    // The helper reports only success or failure, not the number of the new stream. The numbers
    // are therefore noted before the start and compared afterwards: with 5 and 8 before and 5, 8
    // and 9 after, the start time belongs to 9.
    std::set<tuint32> running;
    for (CBackupOpHelper::CBackupIterator it(m_pHelper); it.HasNext();) {
        it.GetNext();
        running.insert(it.GetStreamID());
    }
    // The pane's and the synchronised display's buttons come here without the command's check.
    const bool started = PlaybackControlBar::CheckChannelRight(channel, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_BACKUP,
                                                               "IDCS_NO_PERMISSION_MP_BACKUP")
                         && m_pHelper->StartDownload(folder, channel, start, end, window, mask, dataSource);
    // A missing right and a failed start are both logged as a failed backup. Without the right the
    // helper is not asked at all.
    if (!started) {
        CCompatiblePlaybackOPCtrl::LogHooks()->AddLogRecDataBackupDevice(channel, false);
        return false;
    }
    for (CBackupOpHelper::CBackupIterator it(m_pHelper); it.HasNext();) {
        it.GetNext();
        if (!running.count(it.GetStreamID()))
            m_StartedMs[it.GetStreamID()] = startedMs;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Stopping

bool PBBackupByTime::StopDownload(tuint32 streamId)
{
    return EndDownload(streamId, END_STOPPED);
}

// The common way out for a download, whether stopped, complete or failed. A stream the helper does
// not know is not logged, but its row and its entries are removed all the same.
bool PBBackupByTime::EndDownload(tuint32 streamId, DownloadEnd how)
{
    tuint32 channel = 0;
    // The channel is read for the log before the stop, after which the helper no longer lists the
    // download.
    CBackupOpHelper::CBackupIterator download(m_pHelper, streamId);
    const bool known = download.HasNext();
    if (known) {
        download.GetNext();
        download.GetChannelID(channel);
    }
    const bool stopped = m_pHelper->StopDownload(streamId);
    if (known && how == END_STOPPED)
        CCompatiblePlaybackOPCtrl::LogHooks()->AddLogRecDataBackupDevStop(channel, true);
    else if (known)
        CCompatiblePlaybackOPCtrl::LogHooks()->AddLogRecDataBackupDevEnd(channel, how == END_COMPLETE);
    DownLoadTaskDlg::RemoveListedTask(streamId);
    // An entry left behind would make a later download with the same stream number look as if it
    // had already written something.
    m_Written.erase(streamId);
    m_StartedMs.erase(streamId);
    return stopped;
}

// Stops the stream only if it belongs to the channel. The task list calls it for each of its
// streams when a channel is removed, so a stream of another channel has to come through unchanged.
bool PBBackupByTime::StopDownload(tuint32 streamId, tuint32 channel)
{
    CBackupOpHelper::CBackupIterator download(m_pHelper, streamId);
    if (!download.HasNext())
        return false;
    download.GetNext();
    tuint32 owner = 0;
    // A download whose channel cannot be read is left running, just like one of another channel.
    if (!download.GetChannelID(owner) || owner != channel)
        return false;
    const bool stopped = m_pHelper->StopDownload(streamId);
    DownLoadTaskDlg::RemoveListedTask(streamId);
    m_Written.erase(streamId);
    m_StartedMs.erase(streamId);
    CCompatiblePlaybackOPCtrl::LogHooks()->AddLogRecDataBackupDevStop(channel, true);
    return stopped;
}

void PBBackupByTime::CloseDownloadByChannelNode(tuint32 channel)
{
    m_pHelper->CloseDownloadByChannel(channel);
}

// ---------------------------------------------------------------------------------------------
// Events

void PBBackupByTime::Update(event_notify_param event, CObservable<event_notify_param>*)
{
    // May run on the sender's thread, so no widget is touched here; each case takes its values out
    // of the event and queues them.
    switch (event.dwEvent) {
    case 778:
    case 779:
        // The parameters are packed into a byte array by value, which slot_ProcessRequestResult
        // unpacks.
        emit sig_ProcessRequestResult(event.dwEvent, CPlaybackViewEvents::MakeRequestRecord(event));
        return;
    case 786:
        // Only the panel's own searches (window -1); the list lives during the call only.
        if (CPlaybackViewEvents::Signed32(event.ullParam1) == -1) {
            const tuint32 channel = static_cast<tuint32>(event.ullParam4);
            const tuint64 day = CPlaybackViewEvents::ReadDayTime(event.ullParam2);
            // Copied now, because the queued call runs after the sender's list is gone.
            const QList<MV_INTERACTION_DEF::_event_info> events = CPlaybackViewEvents::CopyEventList(event.ullParam3);
            // The lambda holds copies only. With the panel as its context, Qt drops the call if
            // the panel is destroyed before it runs.
            QMetaObject::invokeMethod(this, [this, channel, day, events] { slot_RecordEvents(channel, day, events); },
                                      Qt::QueuedConnection);
        }
        return;
    case 787:
        if (CPlaybackViewEvents::Signed32(event.ullParam1) == -1) {
            const tuint32 channel = static_cast<tuint32>(event.ullParam2);
            // A third parameter of 0 marks a search made for a download; slot_NoRecordData ends a
            // download only in that case.
            const bool backupSearch = event.ullParam3 == 0;
            QMetaObject::invokeMethod(this, [this, channel, backupSearch] { slot_NoRecordData(channel, backupSearch); },
                                      Qt::QueuedConnection);
        }
        return;
    case 788:
        emit sig_DeviceEventDataReach(static_cast<tuint32>(event.ullParam1), static_cast<tuint32>(event.ullParam2));
        return;
    default:
        qDebug() << "PBBackupByTime::Update code not hande<CObservable>........." << event.dwEvent;
        return;
    }
}

// Reports from the running backups, each with the stream number first. The second value depends on
// the code: a record time for EVENT_PROGRESS_TIME, a percentage for EVENT_PROGRESS_PERCENT, a
// failure code for EVENT_WRITE_FAIL.
void PBBackupByTime::Update(event_notify_param event, CSyncObservable<event_notify_param>*)
{
    switch (event.dwEvent) {
    case CSingleBackup::EVENT_WRITE_FAIL:
    case CSingleBackup::EVENT_END:
    case CSingleBackup::EVENT_DISK_FULL:
    case CSingleBackup::EVENT_PROGRESS_TIME:
        emit sig_PrecessBackupResult(event.dwEvent, static_cast<tuint32>(event.ullParam1), event.ullParam2);
        return;
    case CSingleBackup::EVENT_PROGRESS_PERCENT:
        emit sig_PrecessBackupResult(event.dwEvent, static_cast<tuint32>(event.ullParam1),
                                     static_cast<tuint32>(event.ullParam2));
        return;
    default:
        qDebug() << "PBBackupByTime::Update code not hande<CSyncObserver>........." << event.dwEvent;
        return;
    }
}

void PBBackupByTime::slot_StringMsg(const QString& msg)
{
    if (!msg.isEmpty())
        AlertMessageBox::message(msg);
}

// Hands the notice back to the stream controller, now on the panel's thread.
void PBBackupByTime::slot_NotifyDeviceEventDataReach(tuint32 eventTaskId, tuint32)
{
    CAppPlaybackStreamCtrl::GetInstance()->DeviceEventDataReach(eventTaskId);
}

void PBBackupByTime::slot_RecordEvents(tuint32 channel, tuint64 day,
                                       const QList<MV_INTERACTION_DEF::_event_info>& events)
{
    // The row is looked up when the answer arrives and not when the search is made. An answer for
    // a channel that a newer search no longer includes finds no row and is dropped.
    for (int row = 0; row < m_ChannelRows.size(); ++row)
        if (m_ChannelRows[row] == channel)
            CPlaybackViewEvents::ShowEventList(m_pTimeSlider, row, day, events);
}

void PBBackupByTime::slot_NoRecordData(tuint32 channel, bool backupSearch)
{
    // A playback search that found nothing ends no download.
    if (backupSearch)
        CloseDownloadByChannelNode(channel);
    // Shown for playback searches as well as for downloads.
    slot_StringMsg(Text("IDCS_CAN_NOT_SEARCH_RECORD_DATA"));
}

// Handles the answer to a stream request: 778 for accepted, 779 for refused. Answers to other
// users of the same stream controller come here too and are sorted out by asking the helper.
void PBBackupByTime::slot_ProcessRequestResult(tuint32 code, const QByteArray& record)
{
    tuint32 values[4] = {0, 0, 0, 0};
    // The copy below needs exactly four 32-bit values, 16 bytes; a record of any other size is
    // ignored.
    if (record.size() != static_cast<int>(sizeof(values)))
        return;
    std::memcpy(values, record.constData(), sizeof(values));
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
    // The answer may concern a stream made on behalf of another one, while the helper, the list
    // and the per-download entries know the main stream only.
    const tuint32 main = streams->GetMainStream(values[0], values[2]);
    if (!CBackupOpHelper::CBackupIterator(m_pHelper, main).HasNext())
        return; // not a download of this panel
    if (code == 779) {
        // A refusal is not final as long as another stream can be requested. The download then
        // goes on without a message and waits for the next answer.
        if (streams->RequestSwitchStream(main))
            return;
        showBackupTips(779, values[3]);
        EndDownload(main, END_FAILED);
        return;
    }
    if (code != 778)
        return;
    streams->SetStreamSuccess(main, true);
    // Starts above zero, so that if no segment number is filled in, the function returns below and
    // adds no row.
    int segment = 100;
    streams->GetSegmentIndex(main, segment);
    // A download may be accepted once per segment. Segment 0 announces it and adds its row;
    // segment 1 and later ones belong to the row already there.
    if (segment > 0)
        return;
    showBackupTips(778, main);
    // The iterator has to step onto the download before its times can be read. That it exists was
    // tested above.
    CBackupOpHelper::CBackupIterator backupIter(m_pHelper, main);
    QV_ASSERT(backupIter.HasNext());
    backupIter.GetNext();
    tuint64 start = 0;
    tuint64 end = 0;
    backupIter.GetBackupStartTime(start);
    backupIter.GetBackupEndTime(end);
    // The row appears on acceptance and not when the download is asked for, so a refused request
    // never shows in the list.
    DownLoadTaskDlg::GetInstance()->AddDownloadTask(main, start, end);
}

// The end, failure and disk-full cases show their message first and end the download second,
// because the message needs the backup's path and the entries that EndDownload erases.
void PBBackupByTime::slot_ProcessBackupResult(tuint32 code, tuint32 streamId, tuint64 value)
{
    if (!CBackupOpHelper::CBackupIterator(m_pHelper, streamId).HasNext())
        return; // stopped meanwhile
    switch (code) {
    case CSingleBackup::EVENT_END:
        // An end with nothing written left no file: that download failed.
        if (m_Written.count(streamId)) {
            showBackupTips(CSingleBackup::EVENT_END, streamId);
            EndDownload(streamId, END_COMPLETE);
        } else {
            showBackupFailure(streamId);
            EndDownload(streamId, END_FAILED);
        }
        break;
    // The value tells two kinds of failure apart. An ordinary one counts only once something has
    // been written, while END_FAILED counts at any time.
    case CSingleBackup::EVENT_WRITE_FAIL:
        // Failures before the first key frame was written are the frames the file cannot start
        // with; an end that failed stops the download in any case.
        if (!m_Written.count(streamId) && value != CSingleBackup::END_FAILED)
            break;
        showBackupFailure(streamId);
        EndDownload(streamId, END_FAILED);
        break;
    // The disk is full, so the download ends as failed, but the message names the files written up
    // to then.
    case CSingleBackup::EVENT_DISK_FULL:
        showBackupTips(CSingleBackup::EVENT_DISK_FULL, streamId);
        EndDownload(streamId, END_FAILED);
        break;
    case CSingleBackup::EVENT_PROGRESS_TIME:
        // The first progress report is the proof that data reached the file. From then on an end
        // counts as complete and a write failure as final.
        m_Written.insert(streamId);
        DownLoadTaskDlg::GetInstance()->UpdatePercentByFrameTime(streamId, value);
        break;
    case CSingleBackup::EVENT_PROGRESS_PERCENT:
        // Backups that report percentages need the same mark, or their normal end would be taken
        // for a failure.
        m_Written.insert(streamId);
        DownLoadTaskDlg::GetInstance()->UpdatePercentByDirect(streamId, static_cast<tuint32>(value));
        break;
    default:
        break;
    }
}

// Translates the stream number used by the panel into the one CBackupStreamManage knows the file
// by; 0 when the download is unknown.
tuint32 PBBackupByTime::BackupOf(tuint32 streamId) const
{
    CBackupOpHelper::CBackupIterator download(m_pHelper, streamId);
    tuint32 backup = 0;
    if (download.HasNext()) {
        download.GetNext();
        download.GetStreamIndex(backup);
    }
    return backup;
}

// Collects paths and start time at once and builds the message later, when the folder has been
// read. It has to be called before EndDownload, but its message may appear after it.
void PBBackupByTime::ShowWithWrittenFiles(tuint32 streamId, std::function<QString(const QString&)> text)
{
    CBackupStreamManage* backups = CBackupStreamManage::GetInstance();
    const tuint32 backup = BackupOf(streamId);
    const QString basePath = backups->GetStreamFileFullPath(backup);
    const QString folder = backups->GetStreamFileDir(backup);
    const auto started = m_StartedMs.find(streamId);
    // Without a noted start the time is 0, so every file with the base name counts, whatever its
    // age.
    const qint64 startedMs = started == m_StartedMs.end() ? 0 : started->second;
    // Only copies are captured, since the download's entries are erased while the folder is being
    // read. If no file is found, the message names the folder instead.
    CWorkerCall::Run(
        this, [basePath, startedMs] { return FilesWritten(basePath, startedMs); },
        [text, folder](const QStringList& files) {
            AlertMessageBox::message(text(files.isEmpty() ? folder : files.join(QStringLiteral(", "))));
        });
}

// The meaning of the value depends on the code: an error code for 779, the stream number for the
// others.
void PBBackupByTime::showBackupTips(tuint32 code, tuint64 value)
{
    CBackupStreamManage* backups = CBackupStreamManage::GetInstance();
    QString text;
    switch (code) {
    case 778:
        text = Text("IDCS_BACKUP_START_PATH") + backups->GetStreamFileDir(BackupOf(static_cast<tuint32>(value)));
        break;
    case 779:
        text = Text("IDCS_BACKUP_FAIL_S").arg(CErrorCodeString::GetErrorCodeString(static_cast<tuint32>(value)));
        break;
    case 780:
        // The message is shown by ShowWithWrittenFiles once the files are known, so this case
        // returns and skips the alert at the end; 782 does the same.
        ShowWithWrittenFiles(static_cast<tuint32>(value),
                             [](const QString& files) { return Text("IDCS_BACKUP_SUCCESS_DONE") + files; });
        return;
    case 782:
        ShowWithWrittenFiles(static_cast<tuint32>(value), [](const QString& files) {
            return Text("IDCS_BACKUP_DISK_FULL") + files + Text("IDCS_BACKUP_AUTO_END");
        });
        return;
    default:
        return;
    }
    AlertMessageBox::message(text);
}

// Tells a partial file from none at all by m_Written, so it has to run before EndDownload.
void PBBackupByTime::showBackupFailure(tuint32 streamId)
{
    // What was written stays and plays (the stop closes the file), but it is not all.
    if (m_Written.count(streamId)) {
        ShowWithWrittenFiles(streamId, [](const QString& files) {
            return Text("IDCS_BACKUP_FAIL_S").arg(Text("IDCS_BACKUP_FILE_INCOMPLETE_S").arg(files));
        });
        return;
    }
    AlertMessageBox::message(Text("IDCS_BACKUP_FAIL_S").arg(Text("IDCS_BACKUP_NOTHING_WRITTEN")));
}

// ---------------------------------------------------------------------------------------------
// Look

void PBBackupByTime::resizeEvent(QResizeEvent* event)
{
    CustomLayerDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The tree and the time scale end on the same line: at a height of 600 the tree is 556 high
    // from 35 and the scale 396 high from 195, both reaching 591.
    m_pTree->setGeometry(6, 35, 200, h - 10 - 35 + 1);
    m_pStartLabel->setGeometry(226, 55, 80, 30);
    m_pStartEdit->setGeometry(316, 55, 180, 30);
    m_pEndLabel->setGeometry(566, 55, 80, 30);
    m_pEndEdit->setGeometry(656, 55, 180, 30);
    const QFontMetrics metrics(m_pManual->font());
    int x = 226;
    for (QluCheckBox* box : m_TypeBoxes) {
        // The width follows the translated text. A text of 60 pixels gives a box 95 wide, and the
        // next box starts at 226 + 95 + 16 = 337.
        const int span = metrics.horizontalAdvance(box->text()) + 35;
        box->setGeometry(x, 110, span, 20);
        x += span + 16;
    }
    // The buttons widen to fit their texts; the second moves along.
    const QFontMetrics buttonMetrics(m_pSearchButton->font());
    // The download button's place below depends on this width: a text of 100 pixels makes the
    // search button 124 wide and puts the download button at 226 + 124 + 36 = 386.
    const int search = std::max(105, buttonMetrics.horizontalAdvance(m_pSearchButton->text()) + 24);
    m_pSearchButton->setGeometry(226, 150, search, 30);
    const int download = std::max(105, buttonMetrics.horizontalAdvance(m_pDownloadButton->text()) + 24);
    m_pDownloadButton->setGeometry(std::max(366, 226 + search + 36), 150, download, 30);
    m_pTimeSlider->setGeometry(206, 195, w - 7 - 206 + 1, h - 10 - 195 + 1);
}

void PBBackupByTime::showEvent(QShowEvent* event)
{
    CustomLayerDialog::showEvent(event);
    // Restored from minimised (by the window manager or the panel's command), the show is
    // spontaneous: the panel stays where it stood, and the keyboard where the user has it.
    if (event->spontaneous())
        return;
    // Centred on the area left free by task bars and docks; without a screen the panel stays where
    // it is.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    // A tool window is not made active by being shown; the keyboard comes to it here, when the
    // program shows it.
    activateWindow();
    setFocus();
}

// Opened again, the panel shows an empty scale and needs a new search. Running downloads are not
// touched and go on while it is hidden.
void PBBackupByTime::hideEvent(QHideEvent* event)
{
    CustomLayerDialog::hideEvent(event);
    m_pTimeSlider->resetByCount(0, true);
    // The rows' recordings are gone from the scale, and so are their searches.
    ReleaseSearches();
}
