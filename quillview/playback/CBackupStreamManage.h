// The registry of running backup streams: creates them through the stream factory, gives each
// a backup id (from 2000 on), and retires stopped ones, deleted only at the next start or with
// the manager, so a stop asked from inside a backup's own notification never deletes the
// backup that notifies. New backups report to the observer set here (the download panel).
//
// Threads: any; the map and the retired list each have their lock.
#pragma once

#include "CStreamCtrlConcreteFactory.h"
#include "shell/MV_INTERACTION_DEF.h"

#include "BaseTypes.h"
#include "CLock.h"
#include "CSingleton.h"
#include "Observer.h"

#include <QString>

#include <list>
#include <map>

class CSingleBackup;

class CBackupStreamManage : public CSingleton<CBackupStreamManage>
{
public:
    static const tuint32 FIRST_BACKUP_ID = 2000;

    CBackupStreamManage();
    virtual ~CBackupStreamManage();

    virtual bool Initial() { return true; }
    virtual bool Quit() { return false; }
    // The backup's state; 522 for an unknown id.
    virtual tuint32 GetBackupState(tuint32 id);
    virtual bool SetBackupState(tuint32 id, tuint32 state);
    virtual QString GetStreamFileFullPath(tuint32 id);
    virtual QString GetStreamFileDir(tuint32 id);
    // Stops and retires the backup; path receives its base path ("" when unknown).
    virtual bool StopSaveFile(tuint32 id, QString& path);
    // A recording backup of the stream into the folder: its id, 0 when none could be made.
    virtual tuint32 SaveStreamToFile(tuint32 streamId, tuint64 start, tuint64 end, tuint32 devType,
                                     const QString& folder);

    void SetItemData(tuint32 id, tuint32 tag);
    tuint32 GetItemData(tuint32 id);
    void ClearInvalidBackupStream();

    // The observer every new backup reports to; null for none.
    void SetBackupObserver(CSyncObserver<MV_INTERACTION_DEF::event_notify_param>* observer);
    // For tests of a wrapped counter.
    void SetNextBackupID(tuint32 id);

private:
    CSingleBackup* Find(tuint32 id);

    std::map<tuint32, CSingleBackup*> m_Backups;
    CLock m_MapLock;
    std::list<CSingleBackup*> m_Retired;
    CLock m_RetiredLock;
    CStreamCtrlConcreteFactory* m_pFactory;
    tuint32 m_dwNextID;
    CSyncObserver<MV_INTERACTION_DEF::event_notify_param>* m_pObserver;
};
