/*
 * Turns each request into an SDK call and files a record under the id the SDK returns. The request
 * hands the SDK its kind as the user value and this object as the observer, and OnWaitForResult
 * reads the kind back to choose the event it reports. A record search is run as soon as its record
 * is filed; playback and download streams are only created here and run through ExecuteTask. Later
 * calls look the id up first and make no SDK call for one without a record of a fitting kind.
 */
#include "CPB_DeviceStreamCtrl.h"

#include "CRecordSearchReply.h"

#include "CBufferData.h"
#include "CMySingleLock.h"
#include "Pylon.h"
#include "QvAssert.h"

#include <utility>

namespace {

// The number itself travels in the pointer: kind 101 becomes the address 101. It points to no
// memory, so it must never be dereferenced or freed, only cast back as OnWaitForResult does.
void* UserValue(tuint32 kind)
{
    return reinterpret_cast<void*>(static_cast<tuint_ptr>(kind));
}

const signed char kFromDevice = 1;
const signed char kNoWait = 0;

} // namespace

CPB_DeviceStreamCtrl::CPB_DeviceStreamCtrl(
    CLockedObservable<MV_INTERACTION_DEF::event_notify_param>* events)
    : m_pEvents(events)
{
}

tuint32 CPB_DeviceStreamCtrl::TypeOf(tuint32 id)
{
    return GetStreamType(id);
}

tuint32 CPB_DeviceStreamCtrl::CreateFileStream(tuint32 channel, tuint64 start, tuint64 end,
                                               tuint32 typeMask)
{
    // Held from the SDK call until the record is filed, so another thread that asks for the kind
    // of the new id waits and then finds it.
    CMySingleLock guard(&m_TaskLock);
    const tuint32 id =
        PYLON_PlaybackControlPlay(channel, typeMask, start, end, 0,
                                  UserValue(CStreamTask::FILE_STREAM), kFromDevice, this);
    if (id == 0)
        return 0;
    AddStreamTask(new CFileStreamTask(CStreamTask::FILE_STREAM, id, typeMask, start, end));
    return id;
}

tuint32 CPB_DeviceStreamCtrl::CreateFindRecEventInfo(tuint32 channel, tuint64 start,
                                                     tuint64 end, tuint32 typeMask)
{
    // Held until the record is filed: the answer, which may come at once, needs it.
    CMySingleLock guard(&m_TaskLock);
    const tuint32 id = PYLON_PlaybackRequestEvent(channel, typeMask, start, end,
                                                  UserValue(CStreamTask::EVENT_STREAM),
                                                  kFromDevice, this);
    if (id == 0)
        return 0;
    AddStreamTask(new CEventStreamTask(id, typeMask, start));
    PYLON_Run(id);
    return id;
}

tuint32 CPB_DeviceStreamCtrl::BackupStreamStart(tuint32 channel, tuint64 start, tuint64 end,
                                                tuint32 typeMask)
{
    CMySingleLock guard(&m_TaskLock);
    const tuint32 id =
        PYLON_RecDataBackupStart(channel, typeMask, start, end, 0,
                                 UserValue(CStreamTask::BACKUP_STREAM), kFromDevice, this);
    if (id == 0)
        return 0;
    AddStreamTask(new CFileStreamTask(CStreamTask::BACKUP_STREAM, id, typeMask, start, end));
    return id;
}

bool CPB_DeviceStreamCtrl::BackupStreamStop(tuint32 id, bool flag)
{
    CMySingleLock guard(&m_TaskLock);
    if (TypeOf(id) == 0)
        return false;
    // Stopping leaves the record in place; it goes when DeleteStreamTask is called for the id.
    return PYLONRecDataBackupStop(id, flag ? 1 : 0);
}

bool CPB_DeviceStreamCtrl::OpenKeyFrameStream(tuint32 id)
{
    CMySingleLock guard(&m_TaskLock);
    if (TypeOf(id) == 0)
        return false;
    _file_time from = ZERO_FILE_TIME;
    return PYLON_OpenOnlyKeyFrame(id, from);
}

bool CPB_DeviceStreamCtrl::CloseKeyFrameStream(tuint32 id)
{
    CMySingleLock guard(&m_TaskLock);
    if (TypeOf(id) == 0)
        return false;
    _file_time from = ZERO_FILE_TIME;
    return PYLON_CloseOnlyKeyFrame(id, from);
}

bool CPB_DeviceStreamCtrl::ExecuteTask(tuint32 id)
{
    CMySingleLock guard(&m_TaskLock);
    if (TypeOf(id) == 0)
        return false;
    PYLON_Run(id);
    return true;
}

void CPB_DeviceStreamCtrl::DestroyStream(tuint32 id)
{
    CMySingleLock guard(&m_TaskLock);
    // Only playback streams end here. A download is stopped by BackupStreamStop, and a search is
    // dropped by DeleteEventStream.
    if (TypeOf(id) != CStreamTask::FILE_STREAM)
        return;
    PYLON_PlaybackControlStop(id, kNoWait);
    DeleteStreamTask(id);
}

void CPB_DeviceStreamCtrl::Pause(tuint32 id)
{
    CMySingleLock guard(&m_TaskLock);
    const tuint32 type = TypeOf(id);
    // A search, or an id without a record (kind 0), is passed over silently.
    if (type == CStreamTask::FILE_STREAM || type == CStreamTask::BACKUP_STREAM)
        PYLON_PlaybackControlPause(id, kNoWait);
}

void CPB_DeviceStreamCtrl::Resume(tuint32 id)
{
    CMySingleLock guard(&m_TaskLock);
    const tuint32 type = TypeOf(id);
    if (type == CStreamTask::FILE_STREAM || type == CStreamTask::BACKUP_STREAM)
        PYLON_PlaybackControlResume(id, kNoWait);
}

void CPB_DeviceStreamCtrl::Notify(tuint32 code, tuint32 first, tuint32 second, tuint32 third,
                                  tuint32 fourth)
{
    MV_INTERACTION_DEF::event_notify_param event = {code, nullptr, first, second, third, fourth};
    // The observers run inside this call, on the thread that brought the answer, so a slow
    // observer holds that thread up.
    m_pEvents->NotifyObserver(event);
}

void CPB_DeviceStreamCtrl::OnWaitForResult(unsigned int taskId, unsigned int nodeId,
                                           signed char ok, CBufferData* reply, void* user)
{
    const tuint32 kind = static_cast<tuint32>(reinterpret_cast<tuint_ptr>(user));
    switch (kind) {
    case CStreamTask::BACKUP_STREAM:
    case CStreamTask::FILE_STREAM: {
        // Both stream kinds are answered alike and differ only in their codes: a refused playback
        // gives 773, a refused download 779.
        const bool backup = kind == CStreamTask::BACKUP_STREAM;
        if (ok)
            Notify(backup ? EVENT_BACKUP_OPENED : EVENT_PLAYBACK_OPENED, taskId, nodeId,
                   DATA_SOURCE_DEVICE, 0);
        else
            Notify(backup ? EVENT_BACKUP_REFUSED : EVENT_PLAYBACK_REFUSED, taskId, nodeId,
                   DATA_SOURCE_DEVICE, CRecordSearchReply::RefusalCode(reply));
        return;
    }
    case CStreamTask::EVENT_STREAM: {
        // The recordings of a search that was dropped meanwhile would never be freed.
        if (ok && reply && reply->GetBufferDataLen() > 0 && HasStreamTask(taskId)) {
            std::vector<CRecordSearchReply::Entry> records;
            if (CRecordSearchReply::ReadRecords(reply->GetBufferData(), reply->GetBufferDataLen(),
                                                records)) {
                // The stretches must be made before the next line moves the records away; in the
                // other order they would come from an emptied list.
                _SetEventTimeSectionVec(taskId, CRecordSearchReply::Sections(records));
                StoreRecords(taskId, std::move(records));
            }
        }
        // Sent for failed, empty and unreadable answers too, so whoever waits for the search is
        // told that it ended. It comes after the storing, so an observer can fetch the results
        // from inside its call.
        Notify(EVENT_SEARCH_ANSWERED, taskId, nodeId, 0, 0);
        return;
    }
    default:
        QV_ASSERT(!"an answer to a request this controller never made");
        return;
    }
}
