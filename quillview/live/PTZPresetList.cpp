/*
 * Fills and lays out a two-column list whose rows carry an index beside the number they show.
 * Titles set the starting column widths, appendEntry adds rows one by one, and entryIndex reads
 * the index back from a row. The message label lies over the viewport and does not remove rows.
 */
#include "PTZPresetList.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>

PTZPresetList::PTZPresetList(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTextElideMode(Qt::ElideRight);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setDefaultAlignment(Qt::AlignCenter);
    m_pMessage = new QLabel(viewport());
    m_pMessage->setObjectName(QStringLiteral("ptzListMessage"));
    m_pMessage->setAlignment(Qt::AlignCenter);
    m_pMessage->setWordWrap(true);
    m_pMessage->hide();
}

void PTZPresetList::setMessage(const QString& text)
{
    m_pMessage->setText(text);
    // The label is in no layout, so its place is set here and again on each resize, 6 pixels
    // inside the viewport.
    m_pMessage->setGeometry(viewport()->rect().adjusted(6, 6, -6, -6));
    m_pMessage->setVisible(!text.isEmpty());
}

QString PTZPresetList::message() const
{
    return m_pMessage->text();
}

void PTZPresetList::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    m_pMessage->setGeometry(viewport()->rect().adjusted(6, 6, -6, -6));
}

void PTZPresetList::setColumnTitles(const QString& first, const QString& second)
{
    setHeaderLabels(QStringList() << first << second);
    const QFontMetrics metrics(header()->font());
    setColumnWidth(0, metrics.horizontalAdvance(first) + 20);
    setColumnWidth(1, metrics.horizontalAdvance(second) + 20);
}

void PTZPresetList::appendEntry(unsigned int index, const QString& name)
{
    auto* item = new QTreeWidgetItem;
    // Counted before the item is added, so the first row shows 1; the number is the row's
    // position, not its index.
    item->setText(0, QString::number(topLevelItemCount() + 1));
    item->setData(0, Qt::UserRole, index);
    item->setText(1, name);
    item->setToolTip(1, name);
    item->setTextAlignment(0, Qt::AlignCenter);
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setSizeHint(0, QSize(0, ROW_HEIGHT));
    addTopLevelItem(item);
}

unsigned int PTZPresetList::entryIndex(const QTreeWidgetItem* item)
{
    // A null item gives 0, the same result as a row stored with index 0.
    return item ? item->data(0, Qt::UserRole).toUInt() : 0;
}
