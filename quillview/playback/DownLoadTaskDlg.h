// The download task list: one row per running download with its number (given once, never
// renumbered), time range, percentage done and time spent, and a stop button for the checked
// rows. It pops up above the status bar's download count label. Rows are added and updated by
// the backup-by-time panel and removed by the download helper; every stop it starts goes
// through the panel. A channel removed from the area tree has its downloads stopped.
//
// Threads: the user-interface thread; DeleteAreaTree comes on the node manager's thread and
// only queues the stop.
#pragma once

#include "BaseTypes.h"
#include "CSingleton.h"
#include "CUpdateOperator.h"

#include <QList>
#include <QMenu>
#include <QString>

class CustomButton;
class QluCheckBox;
class QTreeWidgetItem;
class StretchImage;
class VistaTreeWidget;

class DownLoadTaskDlg : public QMenu, public CSingleton<DownLoadTaskDlg>, public CUpdateOperator
{
    Q_OBJECT
public:
    struct TaskInfo
    {
        tuint32 dwStreamID = 0;
        tuint64 ullStart = 0; // seconds since 1970
        tuint64 ullEnd = 0;
        qint64 llAddedMs = 0; // wall clock, ms since 1970
    };
    enum Column { COL_NUMBER, COL_START, COL_END, COL_PERCENT, COL_ELAPSED, COLUMN_COUNT };

    DownLoadTaskDlg();
    ~DownLoadTaskDlg() override;

    void AddDownloadTask(tuint32 streamId, tuint64 start, tuint64 end);
    void RemoveDownloadTask(tuint32 streamId);
    void RemoveAllDownloadTask();
    // The same on the list if it was made (a list never made has no rows, and is not made here).
    static void RemoveListedTask(tuint32 streamId);
    static void RemoveAllListedTasks();
    void UpdatePercentByFrameTime(tuint32 streamId, tuint64 recordTime);
    void UpdatePercentByDirect(tuint32 streamId, tuint32 percent);
    void Start() {}
    // Stops every listed download (the program stops its services).
    void Stop();

    void DeleteItem(const CLocalNode*, CConfigPack&) override {}
    void DeleteAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack& pack) override;

    // "12.05%" from a record time clamped into the range; "100.00%" for an empty range.
    static QString PercentText(tuint64 start, tuint64 end, tuint64 recordTime);
    // "hh:mm:ss" with the hours not wrapped.
    static QString ElapsedText(qint64 ms);

    VistaTreeWidget* Tree() const { return m_pTree; }
    CustomButton* StopButton() const { return m_pStopButton; }
    QluCheckBox* HeaderCheckBox() const { return m_pHeaderCheck; }
    int TaskCount() const { return m_Tasks.size(); }

signals:
    void sig_ProcessStopDownload(tuint32 channel);

public slots:
    void slot_StopDownload();
    void slot_changeHeaderCheckBoxState(bool checked);
    void slot_enableBtn(QTreeWidgetItem* item);
    void slot_itemChanged(QTreeWidgetItem* item, int column);
    void slot_temSelectionChanged();
    void slot_ProcessStopDownload(tuint32 channel);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int RowOf(tuint32 streamId) const;
    QList<tuint32> Streams(bool checkedOnly) const;
    void SetElapsed(int row);

    StretchImage* m_pBackground;
    CustomButton* m_pStopButton;
    VistaTreeWidget* m_pTree;
    QluCheckBox* m_pHeaderCheck;
    QList<TaskInfo> m_Tasks;
};
