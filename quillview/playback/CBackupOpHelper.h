// Starts and stops downloads: a download is one channel's recordings between two times copied
// into a local folder. Starting has the playback stream controller look the segments up and set
// a stream up, registers a backup stream for it, remembers the download and only then lets the
// stream run, so no frame comes before it is recorded. Stopping closes the stream, stops the
// backup and removes the download's row from the download list.
//
// Threads: the user-interface thread; the helper's lock guards the downloads.
#pragma once

#include "BaseTypes.h"
#include "CLock.h"

#include <QString>

#include <map>
#include <vector>

class CBackupOpHelper
{
public:
    struct BackupInfo
    {
        tuint32 dwChannelID = 0;
        tuint32 dwEventMask = 0;
        tuint64 ullStart = 0; // seconds since 1970
        tuint64 ullEnd = 0;
        tuint32 dwBackupID = 0;
        QString strFolder;
    };

    // A copy of the downloads taken at construction (all, by stream id, or the one of a
    // stream), so it may outlive a stop.
    class CBackupIterator
    {
    public:
        explicit CBackupIterator(CBackupOpHelper* helper);
        CBackupIterator(CBackupOpHelper* helper, tuint32 streamId);

        bool HasNext() const { return m_nNext < m_Entries.size(); }
        void GetNext();
        tuint32 GetStreamID() const;
        bool GetChannelID(tuint32& channel) const;
        bool GetStreamIndex(tuint32& backupId) const;
        bool GetEventMask(tuint32& mask) const;
        bool GetBackupPath(QString& folder) const;
        bool GetBackupStartTime(tuint64& start) const;
        bool GetBackupEndTime(tuint64& end) const;

    private:
        const BackupInfo* Current() const;

        std::vector<std::pair<tuint32, BackupInfo>> m_Entries;
        size_t m_nCurrent;
        size_t m_nNext;
    };

    void Initial() {}
    // False when nothing was started (no search, no stream, or no backup stream: then the
    // stream and its search are dropped again).
    bool StartDownload(const QString& folder, tuint32 channel, tuint64 start, tuint64 end,
                       int window, tuint32 mask, tuint32 dataSource);
    bool StopDownload(tuint32 streamId);
    void CloseDownloadByChannel(tuint32 channel);
    // Downloads whose backup stream records.
    tuint32 GetDownloadingTaskCount();
    void Quit();

private:
    // Closes the stream and retires its backup (lock held).
    void Stop(tuint32 streamId, const BackupInfo& info);

    std::map<tuint32, BackupInfo> m_BackupInfoMap;
    CLock m_Lock;
};
