/*
 * Keeps the table of downloads, keyed by stream id, and ties each to its stream in the playback
 * controller and its backup in the backup manager. StartDownload makes search, stream and backup
 * in that order, undoes what it made when a later step fails, and starts the stream only once the
 * record is stored. StopDownload, CloseDownloadByChannel and Quit take records out of the table
 * first and then pass them to Stop. These methods hold the helper's lock for their whole run,
 * while a CBackupIterator holds it only while copying.
 */
#include "CBackupOpHelper.h"

#include "CAppPlaybackStreamCtrl.h"
#include "CBackupStreamManage.h"
#include "CSingleBackup.h"
#include "DownLoadTaskDlg.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CMySingleLock.h"

namespace {

// Goes from the channel's node to its device's id, then to the node of that device, whose type is
// the answer. An unknown channel leaves the id at 0, and the result is 0 when no node is found for
// the device.
tuint32 DeviceTypeOf(tuint32 channel)
{
    tuint32 device = 0;
    {
        COneNodeIterator nodes(channel);
        if (CLocalNode* node = nodes.GetNode())
            device = node->GetDevID();
    }
    COneNodeIterator nodes(device);
    CLocalNode* node = nodes.GetNode();
    return node ? node->GetNodeType() : 0;
}

} // namespace

// A null helper leaves the copy empty, so HasNext is false from the start. Both indexes at 0 mean
// that no entry is current yet: GetNext has to run before the getters give values.
CBackupOpHelper::CBackupIterator::CBackupIterator(CBackupOpHelper* helper)
    : m_nCurrent(0), m_nNext(0)
{
    if (!helper)
        return;
    CMySingleLock guard(&helper->m_Lock);
    m_Entries.assign(helper->m_BackupInfoMap.begin(), helper->m_BackupInfoMap.end());
}

CBackupOpHelper::CBackupIterator::CBackupIterator(CBackupOpHelper* helper, tuint32 streamId)
    : m_nCurrent(0), m_nNext(0)
{
    if (!helper)
        return;
    CMySingleLock guard(&helper->m_Lock);
    auto it = helper->m_BackupInfoMap.find(streamId);
    if (it != helper->m_BackupInfoMap.end())
        m_Entries.push_back(*it);
}

// Makes the next entry current. With two entries the first call gives current 0 and next 1, the
// second current 1 and next 2; a third changes nothing, so the last entry stays current.
void CBackupOpHelper::CBackupIterator::GetNext()
{
    if (m_nNext < m_Entries.size())
        m_nCurrent = m_nNext++;
}

// Null until the first GetNext, which is what m_nNext being 0 stands for. The pointer reaches into
// the iterator's own vector and lives as long as the iterator.
const CBackupOpHelper::BackupInfo* CBackupOpHelper::CBackupIterator::Current() const
{
    return m_nNext > 0 ? &m_Entries[m_nCurrent].second : nullptr;
}

tuint32 CBackupOpHelper::CBackupIterator::GetStreamID() const
{
    return m_nNext > 0 ? m_Entries[m_nCurrent].first : 0;
}

bool CBackupOpHelper::CBackupIterator::GetChannelID(tuint32& channel) const
{
    const BackupInfo* info = Current();
    channel = info ? info->dwChannelID : 0;
    return channel != 0;
}

bool CBackupOpHelper::CBackupIterator::GetStreamIndex(tuint32& backupId) const
{
    const BackupInfo* info = Current();
    backupId = info ? info->dwBackupID : 0;
    return backupId != 0;
}

bool CBackupOpHelper::CBackupIterator::GetEventMask(tuint32& mask) const
{
    const BackupInfo* info = Current();
    mask = info ? info->dwEventMask : 0;
    return mask != 0;
}

bool CBackupOpHelper::CBackupIterator::GetBackupPath(QString& folder) const
{
    const BackupInfo* info = Current();
    folder = info ? info->strFolder : QString();
    return !folder.isEmpty();
}

// Unlike the getters above, this returns true even without a current entry and then stores 0, so
// the result can't be used to tell whether there is one.
bool CBackupOpHelper::CBackupIterator::GetBackupStartTime(tuint64& start) const
{
    const BackupInfo* info = Current();
    start = info ? info->ullStart : 0;
    return true;
}

bool CBackupOpHelper::CBackupIterator::GetBackupEndTime(tuint64& end) const
{
    const BackupInfo* info = Current();
    end = info ? info->ullEnd : 0;
    return true;
}

// Each id is checked before the next step uses it, since 0 means failure at all three steps. The
// lock is held throughout, so a stop from another thread sees either no record or a complete one.
bool CBackupOpHelper::StartDownload(const QString& folder, tuint32 channel, tuint64 start,
                                    tuint64 end, int window, tuint32 mask, tuint32 dataSource)
{
    CMySingleLock guard(&m_Lock);
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
    const tuint32 search =
        streams->CreateFindBackupEventInfo(channel, start, end, window, mask, dataSource);
    if (search == 0)
        return false;
    const tuint32 stream = streams->BackupStreamStart(channel, start, end, window, mask, search);
    if (stream == 0) {
        // Without a stream there is nothing else that would release the search made above.
        streams->DeleteEventStream(search);
        return false;
    }
    CBackupStreamManage* backups = CBackupStreamManage::GetInstance();
    const tuint32 backup = backups->SaveStreamToFile(stream, start, end, DeviceTypeOf(channel), folder);
    if (backup == 0) {
        // Nothing would record: the stream and its search go again.
        streams->BackupStreamStop(stream, false);
        return false;
    }
    // The tag leads from a backup id back to its stream id, the key of the download table.
    backups->SetItemData(backup, stream);
    if (m_BackupInfoMap.find(stream) != m_BackupInfoMap.end()) {
        // A stream id still in use would lose the running download's record.
        QString path;
        backups->StopSaveFile(backup, path);
        streams->BackupStreamStop(stream, false);
        return false;
    }
    BackupInfo& info = m_BackupInfoMap[stream];
    info.dwChannelID = channel;
    info.dwEventMask = mask;
    info.ullStart = start;
    info.ullEnd = end;
    info.dwBackupID = backup;
    info.strFolder = folder;
    // Comes last on purpose: from here on data may arrive, and both the backup and the record that
    // a stop needs are in place.
    streams->ExecuteTask(stream);
    return true;
}

void CBackupOpHelper::Stop(tuint32 streamId, const BackupInfo& info)
{
    CAppPlaybackStreamCtrl::GetInstance()->BackupStreamStop(streamId, false);
    QString path;
    CBackupStreamManage::GetInstance()->StopSaveFile(info.dwBackupID, path);
}

bool CBackupOpHelper::StopDownload(tuint32 streamId)
{
    CMySingleLock guard(&m_Lock);
    auto it = m_BackupInfoMap.find(streamId);
    if (it == m_BackupInfoMap.end())
        return false;
    // A copy, because the erase below destroys the record that Stop still needs for the backup id.
    const BackupInfo info = it->second;
    m_BackupInfoMap.erase(it);
    Stop(streamId, info);
    DownLoadTaskDlg::RemoveListedTask(streamId);
    return true;
}

// One channel may have several downloads, so the walk goes through the whole table and doesn't end
// at the first match.
void CBackupOpHelper::CloseDownloadByChannel(tuint32 channel)
{
    CMySingleLock guard(&m_Lock);
    for (auto it = m_BackupInfoMap.begin(); it != m_BackupInfoMap.end();) {
        if (it->second.dwChannelID != channel) {
            ++it;
            continue;
        }
        const tuint32 stream = it->first;
        const BackupInfo info = it->second;
        // The erase hands back the following entry; stepping on from the erased one would be
        // undefined.
        it = m_BackupInfoMap.erase(it);
        Stop(stream, info);
        DownLoadTaskDlg::RemoveListedTask(stream);
    }
}

// Counts by the manager's present state and not by the table's size: a download whose backup has
// left the recording state, or is no longer known there, stays in the table but isn't counted.
tuint32 CBackupOpHelper::GetDownloadingTaskCount()
{
    CMySingleLock guard(&m_Lock);
    tuint32 count = 0;
    CBackupStreamManage* backups = CBackupStreamManage::GetInstance();
    for (const auto& entry : m_BackupInfoMap)
        if (backups->GetBackupState(entry.second.dwBackupID) == CSingleBackup::STATE_RECORDING)
            ++count;
    return count;
}

void CBackupOpHelper::Quit()
{
    CMySingleLock guard(&m_Lock);
    std::map<tuint32, BackupInfo> all;
    // The swap empties the table before the first stop, so a second Quit finds nothing to stop.
    all.swap(m_BackupInfoMap);
    for (const auto& entry : all)
        Stop(entry.first, entry.second);
    DownLoadTaskDlg::RemoveAllListedTasks();
}
