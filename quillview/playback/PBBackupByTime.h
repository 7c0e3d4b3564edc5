// The backup-by-time panel, one process-wide instance (CSingleton<PBBackupByTime>) created on
// first use without a parent, shown and hidden by its command object. The operator ticks
// channels, gives a time range inside one day and the record types, may search to see each
// channel's recordings on a time scale, and downloads one download per channel into a folder.
// The panel owns the download helper and is where downloads report back: it observes the
// playback stream controller and every backup stream, shows their messages, and keeps the
// download list's rows.
//
// The searches of the rows are the panel's own: each is let go when its rows are replaced by the
// next search, when the panel hides (or closes), and when the panel goes.
//
// Threads: the widgets and the download list on the user-interface thread. Both Update entries
// come on notifying threads and only copy the event and queue it to the user-interface thread.
#pragma once

#include "funcpage/CustomLayerDialog.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "shell/PopupToolHelper.h"

#include "BaseTypes.h"
#include "CSingleton.h"
#include "Observer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <set>

class AreaChannelTree;
class CBackupOpHelper;
class PlaybackTimeSlider;
class QLabel;
class QluCheckBox;
class QluDateTimeEdit;
class QluPushButton;

class PBBackupByTime : public CustomLayerDialog,
                       public CSingleton<PBBackupByTime>,
                       public PopupToolHelper,
                       public CObserver<MV_INTERACTION_DEF::event_notify_param>,
                       public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    // The input check's findings, in the order they are checked.
    enum InputCheck { INPUT_OK, INPUT_TIME_ORDER, INPUT_TWO_DAYS, INPUT_NO_CHANNEL, INPUT_NO_TYPE };
    // Data source kind of the panel's own searches and downloads.
    static const tuint32 DATA_SOURCE = 3077;

    explicit PBBackupByTime(QWidget* parent = nullptr);
    ~PBBackupByTime() override;

    // A download of one channel, after its backup right is checked (a refusal names the
    // channel); a failure writes the backup start record with flag 0.
    bool StartDownload(const QString& folder, tuint32 channel, tuint64 start, tuint64 end,
                       int window, tuint32 mask, tuint32 dataSource);
    // Stops one download, writes its stop record and removes its row.
    bool StopDownload(tuint32 streamId);
    // The same, only when the download belongs to that channel.
    bool StopDownload(tuint32 streamId, tuint32 channel);
    void CloseDownloadByChannelNode(tuint32 channel);

    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

    // start and end in seconds since 1970 (local dates compared).
    static InputCheck CheckInput(tuint64 start, tuint64 end, bool anyChannel, tuint32 mask);
    // Checks the panel's input and shows the first finding; true when it may go on.
    bool CheckParamVaild();
    tuint32 GetEventMask() const;
    void GetTimeRange(tuint64& start, tuint64& end) const;
    // The ticked channel nodes, in tree order.
    QList<tuint32> CheckedChannels() const;

    CBackupOpHelper* Helper() const { return m_pHelper; }
    AreaChannelTree* Tree() const { return m_pTree; }
    QluDateTimeEdit* StartEdit() const { return m_pStartEdit; }
    QluDateTimeEdit* EndEdit() const { return m_pEndEdit; }
    QList<QluCheckBox*> TypeBoxes() const { return m_TypeBoxes; }
    PlaybackTimeSlider* TimeSlider() const { return m_pTimeSlider; }
    QluPushButton* SearchButton() const { return m_pSearchButton; }
    QluPushButton* DownloadButton() const { return m_pDownloadButton; }
    QList<tuint32> ChannelRows() const { return m_ChannelRows; }

signals:
    void sig_DeviceEventDataReach(tuint32 eventTaskId, tuint32 channel);
    void sig_ProcessRequestResult(tuint32 code, QByteArray record);
    void sig_PrecessBackupResult(tuint32 code, tuint32 streamId, tuint64 value);

public slots:
    void slot_SearchRecord();
    void slot_Download();
    void slot_StringMsg(const QString& msg);
    void slot_NotifyDeviceEventDataReach(tuint32 eventTaskId, tuint32 channel);
    void slot_ProcessRequestResult(tuint32 code, const QByteArray& record);
    void slot_ProcessBackupResult(tuint32 code, tuint32 streamId, tuint64 value);
    // Event 786 of a search of the panel: the channel's rows get the recordings.
    void slot_RecordEvents(tuint32 channel, tuint64 day, const QList<MV_INTERACTION_DEF::_event_info>& events);
    // Event 787 of window -1; only a backup search's ends the channel's downloads.
    void slot_NoRecordData(tuint32 channel, bool backupSearch);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // How a download ended, for its log record.
    enum DownloadEnd { END_STOPPED, END_COMPLETE, END_FAILED };
    // Stops the download, writes the record of its end and removes its row.
    bool EndDownload(tuint32 streamId, DownloadEnd how);
    // Shows text(files): the AVI files the download wrote so far, in name order (full paths;
    // the download's folder when there are none), read from the folder on a worker. The paths
    // are taken at once, so the download may be stopped right after.
    void ShowWithWrittenFiles(tuint32 streamId, std::function<QString(const QString&)> text);
    void showBackupTips(tuint32 code, tuint64 value);
    // A backup that failed or ended without writing: IDCS_BACKUP_FAIL_S naming what is left.
    void showBackupFailure(tuint32 streamId);
    // The backup id of a download, 0 when unknown.
    tuint32 BackupOf(tuint32 streamId) const;
    void ShowInputCheck(InputCheck check);
    // Lets the searches of the rows go: their entries and their records at the device source.
    void ReleaseSearches();

    CBackupOpHelper* m_pHelper;
    AreaChannelTree* m_pTree;
    QLabel* m_pStartLabel;
    QLabel* m_pEndLabel;
    QluDateTimeEdit* m_pStartEdit;
    QluDateTimeEdit* m_pEndEdit;
    QluCheckBox* m_pManual;
    QluCheckBox* m_pMotion;
    QluCheckBox* m_pSchedule;
    QluCheckBox* m_pSensor;
    QluCheckBox* m_pMainStream;
    QList<QluCheckBox*> m_TypeBoxes;
    QluPushButton* m_pSearchButton;
    QluPushButton* m_pDownloadButton;
    PlaybackTimeSlider* m_pTimeSlider;
    QList<tuint32> m_ChannelRows;
    // The playback stream controller's entries of the rows' searches.
    QList<tuint32> m_Searches;
    // Downloads that have written a frame: only their write failures are shown, and only
    // their end is a success.
    std::set<tuint32> m_Written;
    // When each download started (wall-clock ms): its files are those written since.
    std::map<tuint32, qint64> m_StartedMs;
};
