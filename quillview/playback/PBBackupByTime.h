// The backup-by-time panel, one process-wide instance (CSingleton<PBBackupByTime>) created on
// first use without a parent, shown and hidden by its command object. So far it holds the
// download operations (the helper, its starts and stops with their log records); its page of
// channels, times and record types is still a placeholder.
//
// User-interface thread only.
#pragma once

#include "funcpage/CustomLayerDialog.h"

#include "BaseTypes.h"
#include "CSingleton.h"

#include <QString>

class CBackupOpHelper;

class PBBackupByTime : public CustomLayerDialog, public CSingleton<PBBackupByTime>
{
public:
    explicit PBBackupByTime(QWidget* parent = nullptr);
    ~PBBackupByTime() override;

    // The helper's start; a failure writes the backup start record with flag 0.
    bool StartDownload(const QString& folder, tuint32 channel, tuint64 start, tuint64 end,
                       int window, tuint32 mask, tuint32 dataSource);
    // Stops one download, writes its stop record and removes its row.
    bool StopDownload(tuint32 streamId);
    // The same, only when the download belongs to that channel.
    bool StopDownload(tuint32 streamId, tuint32 channel);
    void CloseDownloadByChannelNode(tuint32 channel);

    CBackupOpHelper* Helper() const { return m_pHelper; }

private:
    CBackupOpHelper* m_pHelper;
};
