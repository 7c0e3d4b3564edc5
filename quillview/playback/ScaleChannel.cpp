/*
 * Keeps two lists of row widgets, active and spare, which together run through the row indexes
 * without a gap. Pushing moves the first spare to the end of the active list or builds a new row;
 * popping moves the last active row to the front of the spares. The column's fixed height follows
 * the active count.
 */
#include "ScaleChannel.h"

#include "ScaleChannelItem.h"

#include <QVariant>

namespace PLAYBACK {

ScaleChannel::ScaleChannel(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("scaleRows"));
    setFixedHeight(0);
}

ScaleChannelItem* ScaleChannel::pushChannel(bool& created)
{
    ItemData data;
    created = m_Spare.isEmpty();
    if (created) {
        // No spares means that every row built so far is active, so the active count is the next
        // free index.
        const int index = m_Active.size();
        data.number = new QLabel(QString::asprintf("%.2d", index + 1), this);
        data.number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        data.number->setProperty("skinText", "scaleNumber");
        data.separator = new QLabel(this);
        data.separator->setProperty("scaleLine", true);
        data.item = new ScaleChannelItem(index, this);
        connect(data.item, &ScaleChannelItem::sig_Selected, this, &ScaleChannel::sig_Selected);
        // A row's selection goes through the column's signal back to all rows, which deselects the
        // others; slot_SelectChange emits nothing, so this cannot loop.
        connect(this, &ScaleChannel::sig_Selected, data.item, &ScaleChannelItem::slot_SelectChange);
    } else {
        data = m_Spare.takeFirst();
    }
    m_Active.append(data);
    Place(data, m_Active.size() - 1);
    data.number->show();
    data.separator->show();
    data.item->show();
    setFixedHeight(ROW_PITCH * m_Active.size());
    return data.item;
}

void ScaleChannel::popChannel()
{
    if (m_Active.isEmpty())
        return;
    ItemData data = m_Active.takeLast();
    data.number->hide();
    data.separator->hide();
    data.item->hide();
    // Prepending keeps the spares in index order: popping rows 2 and 1 leaves 1, 2, and the next
    // push takes 1.
    m_Spare.prepend(data);
    setFixedHeight(ROW_PITCH * m_Active.size());
}

ScaleChannelItem* ScaleChannel::itemAtIndex(int index) const
{
    if (index < 0)
        return nullptr;
    if (index < m_Active.size())
        return m_Active.at(index).item;
    index -= m_Active.size();
    return index < m_Spare.size() ? m_Spare.at(index).item : nullptr;
}

void ScaleChannel::Place(const ItemData& data, int row) const
{
    const int y = ROW_PITCH * row;
    const int w = width();
    data.number->setGeometry(0, y, NUMBER_WIDTH, ROW_HEIGHT);
    data.item->setGeometry(NUMBER_WIDTH, y, w - NUMBER_WIDTH, ROW_HEIGHT);
    data.separator->setGeometry(0, y + ROW_HEIGHT, w, ROW_PITCH - ROW_HEIGHT);
}

void ScaleChannel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Spares are skipped here because pushChannel places them at the current width when they
    // return.
    for (int row = 0; row < m_Active.size(); ++row)
        Place(m_Active.at(row), row);
}

} // namespace PLAYBACK
