/*
 * Keeps a table of running downloads, with entry i of m_Tasks describing row i of the tree; adding
 * and removing change both together, and the tree must not be sorted. Progress reports find their
 * row by stream number and rewrite its percentage and elapsed time. Check marks and row selection
 * mirror each other through the item slots, with signals blocked where the two would call each
 * other in a circle. Stops are passed to PBBackupByTime, which calls back to take the row out.
 */
#include "DownLoadTaskDlg.h"

#include "skin/SkinPictures.h"
#include "DownloadTipsLabel.h"
#include "PBBackupByTime.h"
#include "widgets/CheckBoxHeaderView.h"
#include "widgets/CustomButton.h"
#include "widgets/QluCheckBox.h"
#include "widgets/StretchImage.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"

#include "CLocalNode.h"
#include "CTypeCheck.h"
#include "Garnet.h"

#include <QDateTime>
#include <QIcon>
#include <QResizeEvent>
#include <QSignalBlocker>

using UiText::Text;

namespace {

const int kTopHeight = 35;

// Shown in the computer's local time zone.
QString LocalTime(tuint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds))
        .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

} // namespace

DownLoadTaskDlg::DownLoadTaskDlg()
    : QMenu(nullptr), m_pBackground(new StretchImage(SkinPicture::MenuMiddle, this)),
      m_pStopButton(new CustomButton(Text("IDCS_BTN_STOP_DOWNLOAD"), this)),
      m_pTree(new VistaTreeWidget(this)), m_pHeaderCheck(new QluCheckBox)
{
    setObjectName(QStringLiteral("downloadTaskList"));
    setMinimumSize(720, 600);
    m_pStopButton->setIcon(QIcon(SkinPicture::btn_stop_download));
    m_pStopButton->setEnabled(false);
    // Several rows can be selected at once, which the mirroring of check marks and selection
    // depends on.
    m_pTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pTree->setObjectName(QStringLiteral("downloadTaskTree"));
    m_pTree->setRootIsDecorated(false);
    m_pTree->setColumnCount(COLUMN_COUNT);
    auto* header = new CheckBoxHeaderView(Qt::Horizontal, m_pTree);
    m_pTree->setHeader(header);
    m_pHeaderCheck->setObjectName(QStringLiteral("downloadHeaderCheck"));
    header->setSectionWidget(COL_NUMBER, m_pHeaderCheck);
    QTreeWidgetItem* titles = m_pTree->headerItem();
    const char* ids[COLUMN_COUNT] = {"IDCS_SERIAL_NUMBER", "IDCS_START_TIME", "IDCS_END_TIME",
                                     "IDCS_HAD_DOWNLOADED", "IDCS_HAD_TAKETIME"};
    const int widths[COLUMN_COUNT] = {130, 170, 170, 130, 130};
    for (int c = 0; c < COLUMN_COUNT; ++c) {
        titles->setText(c, Text(ids[c]));
        titles->setTextAlignment(c, Qt::AlignCenter);
        m_pTree->setColumnWidth(c, widths[c]);
    }
    titles->setCheckState(COL_NUMBER, Qt::Unchecked);

    connect(m_pStopButton, &QAbstractButton::clicked, this, &DownLoadTaskDlg::slot_StopDownload);
    connect(m_pHeaderCheck, &QAbstractButton::toggled, this,
            &DownLoadTaskDlg::slot_changeHeaderCheckBoxState);
    connect(m_pTree, &QTreeWidget::itemClicked, this, &DownLoadTaskDlg::slot_enableBtn);
    // This and the next connection form a loop: a changed check mark selects the row, and a
    // changed selection rewrites the check marks.
    connect(m_pTree, &QTreeWidget::itemChanged, this, &DownLoadTaskDlg::slot_itemChanged);
    connect(m_pTree, &QTreeWidget::itemSelectionChanged, this,
            &DownLoadTaskDlg::slot_temSelectionChanged);
    // Queued because the signal is emitted on the node manager's thread, while stopping works on
    // widgets.
    connect(this, &DownLoadTaskDlg::sig_ProcessStopDownload, this,
            &DownLoadTaskDlg::slot_ProcessStopDownload, Qt::QueuedConnection);
    GARNET_AddNodeUpdateObserver(this);
}

DownLoadTaskDlg::~DownLoadTaskDlg()
{
    GARNET_DelNodeUpdateObserver(this);
    m_pTree->clear();
    m_Tasks.clear();
}

QString DownLoadTaskDlg::PercentText(tuint64 start, tuint64 end, tuint64 recordTime)
{
    // An empty range is done as soon as anything of it came.
    if (end <= start)
        return QStringLiteral("100.00%");
    // Clamping keeps the subtraction below from wrapping round, as the values are unsigned, and
    // the result within 0 to 100 percent.
    const tuint64 t = recordTime < start ? start : (recordTime > end ? end : recordTime);
    // Hundredths of a percent in whole numbers: for 1000 to 3000 and a record time of 1241, 241 *
    // 10000 / 2000 = 1205, shown as "12.05%". The padding to two digits keeps the 5 from reading
    // as "12.5%".
    const tuint64 p = (t - start) * 10000ULL / (end - start);
    return QStringLiteral("%1.%2%").arg(p / 100).arg(p % 100, 2, 10, QLatin1Char('0'));
}

QString DownLoadTaskDlg::ElapsedText(qint64 ms)
{
    // A clock set back gives a negative span, which shows as zero. 90061000 ms is 90061 s, shown
    // as "25:01:01".
    const qint64 seconds = ms < 0 ? 0 : ms / 1000;
    return QString::asprintf("%.2lld:%.2lld:%.2lld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

// Gives -1 for a stream without a row, such as one whose last progress report was still queued
// when it was removed.
int DownLoadTaskDlg::RowOf(tuint32 streamId) const
{
    for (int i = 0; i < m_Tasks.size(); ++i)
        if (m_Tasks.at(i).dwStreamID == streamId)
            return i;
    return -1;
}

void DownLoadTaskDlg::AddDownloadTask(tuint32 streamId, tuint64 start, tuint64 end)
{
    TaskInfo task;
    task.dwStreamID = streamId;
    task.ullStart = start;
    task.ullEnd = end;
    // The elapsed time counts from here, when the row is added.
    task.llAddedMs = QDateTime::currentMSecsSinceEpoch();
    m_Tasks.append(task);
    // The row is filled before it joins the tree, so setting its check mark raises no itemChanged.
    auto* row = new QTreeWidgetItem;
    row->setText(COL_NUMBER, QString::number(m_Tasks.size()));
    row->setCheckState(COL_NUMBER, Qt::Unchecked);
    // Streams() reads the stream number back from here to know what to stop.
    row->setData(COL_NUMBER, Qt::UserRole, streamId);
    row->setText(COL_START, LocalTime(start));
    row->setText(COL_END, LocalTime(end));
    row->setText(COL_PERCENT, QStringLiteral("0.0%"));
    row->setText(COL_ELAPSED, QStringLiteral("00:00:00"));
    for (int c = 0; c < COLUMN_COUNT; ++c)
        row->setTextAlignment(c, Qt::AlignCenter);
    m_pTree->addTopLevelItem(row);
    DownloadTipsLabel::GetInstance()->updateTips(m_pTree->topLevelItemCount());
}

void DownLoadTaskDlg::RemoveDownloadTask(tuint32 streamId)
{
    // Backwards, because removing an entry shifts the ones after it.
    for (int i = m_Tasks.size() - 1; i >= 0; --i) {
        if (m_Tasks.at(i).dwStreamID != streamId)
            continue;
        // Taking the item out of the tree hands it to the caller, so it has to be deleted here.
        delete m_pTree->takeTopLevelItem(i);
        m_Tasks.removeAt(i);
    }
    DownloadTipsLabel::GetInstance()->updateTips(m_Tasks.size());
}

void DownLoadTaskDlg::RemoveAllDownloadTask()
{
    for (tuint32 stream : Streams(false))
        RemoveDownloadTask(stream);
}

void DownLoadTaskDlg::RemoveListedTask(tuint32 streamId)
{
    if (HasInstance())
        GetInstance()->RemoveDownloadTask(streamId);
}

void DownLoadTaskDlg::RemoveAllListedTasks()
{
    if (HasInstance())
        GetInstance()->RemoveAllDownloadTask();
}

// The row must exist; both callers have tested it with RowOf.
void DownLoadTaskDlg::SetElapsed(int row)
{
    m_pTree->topLevelItem(row)->setText(
        COL_ELAPSED, ElapsedText(QDateTime::currentMSecsSinceEpoch() - m_Tasks.at(row).llAddedMs));
}

void DownLoadTaskDlg::UpdatePercentByFrameTime(tuint32 streamId, tuint64 recordTime)
{
    const int row = RowOf(streamId);
    if (row < 0)
        return;
    const TaskInfo& task = m_Tasks.at(row);
    m_pTree->topLevelItem(row)->setText(COL_PERCENT, PercentText(task.ullStart, task.ullEnd, recordTime));
    SetElapsed(row);
}

void DownLoadTaskDlg::UpdatePercentByDirect(tuint32 streamId, tuint32 percent)
{
    const int row = RowOf(streamId);
    if (row < 0)
        return;
    m_pTree->topLevelItem(row)->setText(COL_PERCENT, QStringLiteral("%1%").arg(percent));
    SetElapsed(row);
}

// Returns a copy of the numbers, so callers can loop over it while each stop or removal takes rows
// out of the tree.
QList<tuint32> DownLoadTaskDlg::Streams(bool checkedOnly) const
{
    QList<tuint32> streams;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_pTree->topLevelItem(i);
        if (!checkedOnly || row->checkState(COL_NUMBER) == Qt::Checked)
            streams.append(row->data(COL_NUMBER, Qt::UserRole).toUInt());
    }
    return streams;
}

void DownLoadTaskDlg::Stop()
{
    for (tuint32 stream : Streams(false))
        PBBackupByTime::GetInstance()->StopDownload(stream);
}

// Only the node's number goes into the signal, as the node may be gone by the time the queued slot
// runs.
void DownLoadTaskDlg::DeleteAreaTree(const CLocalNode*, const CLocalNode* node, CConfigPack&)
{
    if (node && CTypeCheck::IsChannel_s(node->GetNodeType()))
        emit sig_ProcessStopDownload(node->GetNodeID());
}

// Every listed stream is offered; the panel stops just those that belong to the channel.
void DownLoadTaskDlg::slot_ProcessStopDownload(tuint32 channel)
{
    for (tuint32 stream : Streams(false))
        PBBackupByTime::GetInstance()->StopDownload(stream, channel);
}

void DownLoadTaskDlg::slot_StopDownload()
{
    for (tuint32 stream : Streams(true))
        PBBackupByTime::GetInstance()->StopDownload(stream);
}

// Each change of a mark raises itemChanged, which brings the selection along.
void DownLoadTaskDlg::slot_changeHeaderCheckBoxState(bool checked)
{
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        m_pTree->topLevelItem(i)->setCheckState(COL_NUMBER, checked ? Qt::Checked : Qt::Unchecked);
    m_pStopButton->setEnabled(checked);
}

// With two of three rows checked the stop button is enabled and the header box is clear; the
// header is ticked when all rows are, and an empty list does not count as all.
void DownLoadTaskDlg::slot_enableBtn(QTreeWidgetItem*)
{
    bool any = false;
    bool all = m_pTree->topLevelItemCount() > 0;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        const bool checked = m_pTree->topLevelItem(i)->checkState(COL_NUMBER) == Qt::Checked;
        any = any || checked;
        all = all && checked;
    }
    m_pStopButton->setEnabled(any);
    // Unblocked, clearing the header box would run its toggled slot and uncheck every row.
    const QSignalBlocker quiet(m_pHeaderCheck);
    m_pHeaderCheck->setChecked(all);
}

// Progress texts raise this signal too, so other columns are passed over.
void DownLoadTaskDlg::slot_itemChanged(QTreeWidgetItem* item, int column)
{
    if (column != COL_NUMBER || !item || item->data(COL_NUMBER, Qt::CheckStateRole).isNull())
        return;
    item->setSelected(item->checkState(COL_NUMBER) == Qt::Checked);
}

void DownLoadTaskDlg::slot_temSelectionChanged()
{
    // Unblocked, each mark set below would raise itemChanged and change the selection again while
    // it is being read.
    const QSignalBlocker quiet(m_pTree);
    bool any = false;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_pTree->topLevelItem(i);
        row->setCheckState(COL_NUMBER, row->isSelected() ? Qt::Checked : Qt::Unchecked);
        any = any || row->isSelected();
    }
    if (!any) {
        const QSignalBlocker header(m_pHeaderCheck);
        m_pHeaderCheck->setChecked(false);
    }
    m_pStopButton->setEnabled(any);
}

void DownLoadTaskDlg::resizeEvent(QResizeEvent* event)
{
    QMenu::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The background was created first, so the stop button lies on top of it.
    m_pBackground->setGeometry(0, 0, w, kTopHeight);
    m_pStopButton->setGeometry(10, 3, 135, 30);
    m_pTree->setGeometry(0, kTopHeight, w, h - kTopHeight);
}
