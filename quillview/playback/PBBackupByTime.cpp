#include "PBBackupByTime.h"

#include "CBackupOpHelper.h"
#include "CCompatiblePlaybackOPCtrl.h"
#include "DownLoadTaskDlg.h"

#include "Lexa.h"

PBBackupByTime::PBBackupByTime(QWidget* parent)
    : CustomLayerDialog(parent), m_pHelper(new CBackupOpHelper)
{
    setTitle(LANGUAGE_SRC_GetResourceString("IDCS_BACKUP_RECORD"));
    resize(420, 300);
    m_pHelper->Initial();
}

PBBackupByTime::~PBBackupByTime()
{
    m_pHelper->Quit();
    delete m_pHelper;
}

bool PBBackupByTime::StartDownload(const QString& folder, tuint32 channel, tuint64 start,
                                   tuint64 end, int window, tuint32 mask, tuint32 dataSource)
{
    const bool started = m_pHelper->StartDownload(folder, channel, start, end, window, mask, dataSource);
    if (!started)
        CCompatiblePlaybackOPCtrl::LogHooks()->AddLogRecDataBackupDevice(channel, false);
    return started;
}

bool PBBackupByTime::StopDownload(tuint32 streamId)
{
    tuint32 channel = 0;
    CBackupOpHelper::CBackupIterator download(m_pHelper, streamId);
    const bool known = download.HasNext();
    if (known) {
        download.GetNext();
        download.GetChannelID(channel);
    }
    const bool stopped = m_pHelper->StopDownload(streamId);
    if (known)
        CCompatiblePlaybackOPCtrl::LogHooks()->AddLogRecDataBackupDevStop(channel, true);
    DownLoadTaskDlg::RemoveListedTask(streamId);
    return stopped;
}

bool PBBackupByTime::StopDownload(tuint32 streamId, tuint32 channel)
{
    CBackupOpHelper::CBackupIterator download(m_pHelper, streamId);
    if (!download.HasNext())
        return false;
    download.GetNext();
    tuint32 owner = 0;
    if (!download.GetChannelID(owner) || owner != channel)
        return false;
    const bool stopped = m_pHelper->StopDownload(streamId);
    DownLoadTaskDlg::RemoveListedTask(streamId);
    CCompatiblePlaybackOPCtrl::LogHooks()->AddLogRecDataBackupDevStop(channel, true);
    return stopped;
}

void PBBackupByTime::CloseDownloadByChannelNode(tuint32 channel)
{
    m_pHelper->CloseDownloadByChannel(channel);
}
