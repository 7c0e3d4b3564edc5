/*
 * Shows the number of downloads and brings up the task list when the mouse enters. Its constructor
 * creates the list, so the list's constructor must not ask for this label in turn.
 */
#include "DownloadTipsLabel.h"

#include "DownLoadTaskDlg.h"
#include "widgets/UiText.h"

DownloadTipsLabel::DownloadTipsLabel() : QLabel(nullptr), m_nCount(0)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DownLoadTaskDlg::GetInstance()->hide();
    hide();
}

void DownloadTipsLabel::updateTips(int count)
{
    m_nCount = count;
    if (count < 1) {
        setText(QString());
        hide();
        return;
    }
    setText(UiText::Text("IDCS_BACKUP_NUM_D").arg(count));
    show();
}

void DownloadTipsLabel::enterEvent(QEvent* event)
{
    QLabel::enterEvent(event);
    DownLoadTaskDlg* list = DownLoadTaskDlg::GetInstance();
    if (m_nCount < 1) {
        list->hide();
        return;
    }
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    // The list's bottom edge meets the label's top.
    list->move(topLeft.x(), topLeft.y() - list->height());
    list->show();
}
