/*
 * Keeps running backups in a map by id and moves them through three stages: created and attached
 * in SaveStreamToFile, taken out of the map and shut down in StopSaveFile, and deleted from the
 * retired list in ClearInvalidBackupStream. The manager owns the backups in both containers as
 * well as the factory. The queries look a backup up under the map lock and answer with a neutral
 * value for an unknown id.
 */
#include "CBackupStreamManage.h"

#include "CSingleBackup.h"
#include "live/CHeapTrim.h"

#include "CMySingleLock.h"

CBackupStreamManage::CBackupStreamManage()
    : m_pFactory(new CStreamCtrlConcreteFactory), m_dwNextID(FIRST_BACKUP_ID), m_pObserver(nullptr)
{
    // A virtual call in a constructor runs this class's own Initial, not that of a derived class.
    Initial();
}

CBackupStreamManage::~CBackupStreamManage()
{
    ClearInvalidBackupStream();
    CMySingleLock guard(&m_MapLock);
    // A backup still running leaves the stream controller and its port before it goes.
    for (auto& entry : m_Backups) {
        entry.second->Detach();
        entry.second->Quit();
        delete entry.second;
    }
    m_Backups.clear();
    delete m_pFactory;
}

// Takes no lock itself: the caller holds m_MapLock for as long as it uses the pointer, since
// StopSaveFile may otherwise retire the backup meanwhile.
CSingleBackup* CBackupStreamManage::Find(tuint32 id)
{
    auto it = m_Backups.find(id);
    return it == m_Backups.end() ? nullptr : it->second;
}

tuint32 CBackupStreamManage::GetBackupState(tuint32 id)
{
    CMySingleLock guard(&m_MapLock);
    CSingleBackup* backup = Find(id);
    return backup ? backup->GetCurrentState() : static_cast<tuint32>(CSingleBackup::STATE_IDLE);
}

bool CBackupStreamManage::SetBackupState(tuint32 id, tuint32 state)
{
    CMySingleLock guard(&m_MapLock);
    CSingleBackup* backup = Find(id);
    if (backup)
        backup->SetCurrentState(state);
    return backup != nullptr;
}

QString CBackupStreamManage::GetStreamFileFullPath(tuint32 id)
{
    CMySingleLock guard(&m_MapLock);
    CSingleBackup* backup = Find(id);
    return backup ? backup->GetStreamFileFullPath() : QString();
}

QString CBackupStreamManage::GetStreamFileDir(tuint32 id)
{
    CMySingleLock guard(&m_MapLock);
    CSingleBackup* backup = Find(id);
    return backup ? backup->GetFolder() : QString();
}

void CBackupStreamManage::SetItemData(tuint32 id, tuint32 tag)
{
    CMySingleLock guard(&m_MapLock);
    if (CSingleBackup* backup = Find(id))
        backup->SetItemData(tag);
}

tuint32 CBackupStreamManage::GetItemData(tuint32 id)
{
    CMySingleLock guard(&m_MapLock);
    CSingleBackup* backup = Find(id);
    return backup ? backup->GetItemData() : 0;
}

bool CBackupStreamManage::StopSaveFile(tuint32 id, QString& path)
{
    CSingleBackup* backup = nullptr;
    {
        CMySingleLock guard(&m_MapLock);
        auto it = m_Backups.find(id);
        if (it != m_Backups.end()) {
            backup = it->second;
            // Out of the map under the lock, so of two stops for the same id only one gets the
            // backup and the other returns false.
            m_Backups.erase(it);
        }
    }
    if (!backup) {
        path.clear();
        return false;
    }
    path = backup->GetStreamFileFullPath();
    // Runs after the map lock is released, so other threads can go on querying other backups while
    // this one shuts down.
    backup->Detach();
    backup->Quit();
    if (m_pObserver)
        backup->DeleteObserver(m_pObserver);
    {
        CMySingleLock guard(&m_RetiredLock);
        m_Retired.push_back(backup);
    }
    // The download's buffers were freed by several threads: their pages go back to the system.
    CHeapTrim::Request();
    return true;
}

tuint32 CBackupStreamManage::SaveStreamToFile(tuint32 streamId, tuint64 start, tuint64 end,
                                              tuint32 devType, const QString& folder)
{
    if (streamId == 0 || folder.isEmpty())
        return 0;
    // A new start is the moment when backups stopped earlier are finally deleted.
    ClearInvalidBackupStream();
    CSingleBackup* backup = m_pFactory->CreateBackupStream(devType);
    if (!backup)
        return 0;
    // Added before Initial and Attach, so the observer is already there for whatever these report.
    if (m_pObserver)
        backup->AddObserver(m_pObserver);
    backup->Initial(folder);
    {
        CMySingleLock guard(&m_MapLock);
        const tuint32 id = m_dwNextID;
        if (m_Backups.find(id) == m_Backups.end()) {
            // Attached and entered under one lock, so no other thread can find an id whose backup
            // has no stream yet. The counter moves only when an id is handed out: the first three
            // backups get 2000, 2001 and 2002.
            backup->Attach(streamId, start, end);
            m_Backups[id] = backup;
            ++m_dwNextID;
            return id;
        }
    }
    // The counter has wrapped onto a running backup: this one goes and reports to nobody.
    backup->Quit();
    if (m_pObserver)
        backup->DeleteObserver(m_pObserver);
    // Deleted at once and not retired, because it was never attached to the stream nor entered in
    // the map.
    delete backup;
    return 0;
}

void CBackupStreamManage::ClearInvalidBackupStream()
{
    CMySingleLock guard(&m_RetiredLock);
    for (CSingleBackup* backup : m_Retired)
        delete backup;
    m_Retired.clear();
}

void CBackupStreamManage::SetBackupObserver(
    CSyncObserver<MV_INTERACTION_DEF::event_notify_param>* observer)
{
    m_pObserver = observer;
}

// Setting an id that is still in the map makes the next SaveStreamToFile return 0.
void CBackupStreamManage::SetNextBackupID(tuint32 id)
{
    CMySingleLock guard(&m_MapLock);
    m_dwNextID = id;
}
