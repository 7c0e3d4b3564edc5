// One backup stream: records one playback stream of a device channel into files on the local
// disk and tells its observers how that goes (backup events 779, 780, 782, 783, 784). The base
// records nothing; CQlu_BackupStream is the recording one.
//
// Threads: created, started and stopped by the backup stream manager; events come on the thread
// that relays frames or on the media library's write thread.
#pragma once

#include "shell/MV_INTERACTION_DEF.h"

#include "BaseTypes.h"
#include "Observer.h"

#include <QString>

#include <atomic>

class CSingleBackup : public CSyncObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    enum {
        STATE_IDLE = 522,
        STATE_RECORDING = 523,
    };
    // Backup event codes.
    enum {
        EVENT_WRITE_FAIL = 779,
        EVENT_END = 780,
        EVENT_DISK_FULL = 782,
        EVENT_PROGRESS_TIME = 783,
        EVENT_PROGRESS_PERCENT = 784,
    };
    // Second parameter of a 779 that ends the stream (a write failure carries 0).
    static const tuint64 END_FAILED = 1;

    CSingleBackup();
    virtual ~CSingleBackup() {}

    virtual int Initial(const QString& folder);
    virtual void Quit() {}
    virtual int Attach(tuint32 streamId, tuint64 start, tuint64 end);
    virtual tuint32 Detach();
    virtual QString GetStreamFileFullPath() const { return QString(); }

    tuint32 GetCurrentState() const { return m_dwState; }
    void SetCurrentState(tuint32 state) { m_dwState = state; }
    void SetItemData(tuint32 tag) { m_dwItemData = tag; }
    tuint32 GetItemData() const { return m_dwItemData; }
    QString GetFolder() const { return m_strFolder; }

    // folder + "/" + the start as local "yyyyMMdd_hhmmss" + "_" + the stream id: digits only
    // after the folder, so the files stay in it. No second "/" after a folder ending in one.
    static QString MakeBasePath(const QString& folder, tuint64 start, tuint32 streamId);

protected:
    void Notify(tuint32 code, tuint64 value);

    QString m_strFolder;
    QString m_strBasePath;
    // Written on the GUI thread, read by the device's reader thread for every frame.
    std::atomic<tuint32> m_dwStreamID;
    tuint32 m_dwState;
    tuint32 m_dwItemData;
};
