/*
 * Shows a time ruler above a scrolling stack of rows, one per channel, each holding its events,
 * date, cursor time and backup marks in its Param(). Callers size the stack with resetByCount,
 * then address a row by index or, in the overloads without one, the selected row; a call that
 * finds no row does nothing or returns a default. Playback moves a row's cursor through
 * UpdateCurrentTimeByFrame. Clicks and cursor moves made by the user go the other way, from the
 * row's signals through Notify to the observers. Times within a row are seconds since midnight of
 * its date.
 */
#include "PlaybackTimeSlider.h"

#include "ChannelHandle.h"
#include "ScaleChannel.h"
#include "ScaleChannelItem.h"
#include "ScaleHeader.h"
#include "widgets/QluScrollArea.h"

#include <QApplication>
#include <QDateTime>
#include <QScrollBar>

#include <algorithm>

using MV_INTERACTION_DEF::_event_info;
using PLAYBACK::ScaleChannelItem;
using PLAYBACK::ScaleHeaderItem;

PlaybackTimeSlider::PlaybackTimeSlider(QWidget* parent)
    : QLabel(parent), m_pHeader(new PLAYBACK::ScaleHeader(this)),
      m_pChannel(new PLAYBACK::ScaleChannel()), m_pScrollArea(new QluScrollArea(this))
{
    setObjectName(QStringLiteral("playbackTimeSlider"));
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setObjectName(QStringLiteral("timeScaleScroll"));
    // The rows' container is created without a parent; setWidget makes the scroll area its owner.
    m_pScrollArea->setWidget(m_pChannel);
    connect(Ruler(), &ScaleHeaderItem::sig_Zoom, this, &PlaybackTimeSlider::slot_ScaleZoom);
}

ScaleHeaderItem* PlaybackTimeSlider::Ruler() const { return m_pHeader->Ruler(); }

ScaleChannelItem* PlaybackTimeSlider::Row(int index) const { return m_pChannel->itemAtIndex(index); }

ScaleChannelItem* PlaybackTimeSlider::CurrentRow() const
{
    // The selection is not stored here: it is looked up in the rows on each call, and the first
    // selected one wins.
    for (const PLAYBACK::ScaleChannel::ItemData& data : m_pChannel->activeItems())
        if (data.item->IsSelected())
            return data.item;
    return nullptr;
}

void PlaybackTimeSlider::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    m_pHeader->setGeometry(1, 1, width() - 2, 35);
    // One pixel stays free on each side: at a height of 200 the rows get 163 pixels from y 36,
    // ending just above the last line.
    m_pScrollArea->setGeometry(1, 36, width() - 2, height() - 37);
}

void PlaybackTimeSlider::resetByCount(int count, bool disabled)
{
    count = std::max(count, 0);
    // Rows are taken from and added to the end, so those that stay keep their events and marks.
    // With 4 rows, a count of 2 pops two; a later count of 3 pushes one.
    while (m_pChannel->activeCount() > count)
        m_pChannel->popChannel();
    while (m_pChannel->activeCount() < count) {
        bool created = false;
        ScaleChannelItem* row = m_pChannel->pushChannel(created);
        if (created) {
            // Once per row: a spare taken back must not notify twice.
            connect(Ruler(), &ScaleHeaderItem::sig_ResetScale, row, &ScaleChannelItem::slot_ResetScale);
            connect(row, &ScaleChannelItem::sig_Selected, this, &PlaybackTimeSlider::slot_ClickedChannel);
            connect(row, &ScaleChannelItem::sig_HandSetPlayPos, this,
                    &PlaybackTimeSlider::slot_HandSetPlayPos);
        }
        // Reached only for rows pushed by this call; rows already active keep their handle's
        // state.
        row->Handle()->setEnabled(!disabled);
        // A row just created was not connected for the ruler's earlier scale changes, so it is
        // given the present scale here.
        row->slot_ResetScale(Ruler()->Param());
    }
}

void PlaybackTimeSlider::SelectChannel(int index)
{
    // Every row gets the same index, so the row selected until now hears of the change too.
    for (int i = 0; ScaleChannelItem* row = m_pChannel->itemAtIndex(i); ++i)
        row->slot_SelectChange(index);
}

void PlaybackTimeSlider::AdjustChannelVisible(int index)
{
    ScaleChannelItem* row = Row(index);
    QScrollBar* bar = m_pScrollArea->verticalScrollBar();
    if (!row || !bar || !bar->isActiveWindow())
        return;
    const int pos = bar->value();
    const int hb = bar->height();
    const int hr = row->height();
    const int y = row->y();
    // The row is already in full view, taking the bar's height as the visible height. With the bar
    // at 100, 200 high, and rows of 40, a y from 100 to 260 needs no scrolling.
    if (pos <= y && y <= pos + hb - hr)
        return;
    // Puts the row's top halfway down the view, within the bar's range: y 400 in a height of 200
    // scrolls to 300.
    bar->setValue(std::min(std::max(0, y - hb / 2), bar->maximum()));
}

void PlaybackTimeSlider::AdjustPosTimeVisible(int seconds) { Ruler()->AdjustPosTimeVisible(seconds); }

void PlaybackTimeSlider::UpdateCurrentTimeByFrame(int index, unsigned int seconds)
{
    ScaleChannelItem* row = Row(index);
    // A handle the user is dragging is not pulled away by arriving frames, and further frames
    // within the same second cause no update.
    if (!row || row->IsDragging() || static_cast<int>(seconds) == row->Param().cursorTime
        || row->Param().events.isEmpty())
        return;
    // The scale follows a handle the user can see; one scrolled out of view stays there.
    const bool follow = row == CurrentRow() && row->Handle()->isVisibleTo(row);
    // The decision to follow is taken before this call, as moving the handle can change whether it
    // is shown.
    row->slot_UpdateTime(static_cast<int>(seconds));
    if (follow)
        AdjustPosTimeVisible(static_cast<int>(seconds));
}

bool PlaybackTimeSlider::appendChannelEvent(const _event_info& event)
{
    ScaleChannelItem* row = CurrentRow();
    return row && appendChannelEvent(row->index(), event);
}

bool PlaybackTimeSlider::appendChannelEvent(int index, const _event_info& event)
{
    ScaleChannelItem* row = Row(index);
    if (!row)
        return false;
    // Events are kept in order of arrival, without sorting or a check for duplicates. Each append
    // repaints at once, so a whole list is cheaper through resetChannelEvent.
    row->Param().events.append(event);
    row->repaint();
    return true;
}

bool PlaybackTimeSlider::resetChannelEvent(const QList<_event_info>& events)
{
    ScaleChannelItem* row = CurrentRow();
    return row && resetChannelEvent(row->index(), events);
}

bool PlaybackTimeSlider::resetChannelEvent(int index, const QList<_event_info>& events)
{
    ScaleChannelItem* row = Row(index);
    if (!row)
        return false;
    row->Param().events = events;
    // The marks go with the old events; the row's date and cursor time stay.
    row->Param().backupBegin = 0;
    row->Param().backupEnd = 0;
    row->repaint();
    return true;
}

bool PlaybackTimeSlider::clearChannelEvent()
{
    ScaleChannelItem* row = CurrentRow();
    return row && clearChannelEvent(row->index());
}

bool PlaybackTimeSlider::clearChannelEvent(int index) { return resetChannelEvent(index, {}); }

bool PlaybackTimeSlider::hasChannelEvent() const
{
    ScaleChannelItem* row = CurrentRow();
    return row && !row->Param().events.isEmpty();
}

bool PlaybackTimeSlider::hasChannelEvent(int index) const
{
    ScaleChannelItem* row = Row(index);
    return row && !row->Param().events.isEmpty();
}

void PlaybackTimeSlider::SetEventDate(QDate date)
{
    if (ScaleChannelItem* row = CurrentRow())
        row->Param().date = date;
}

void PlaybackTimeSlider::SetEventDate(int index, QDate date)
{
    if (ScaleChannelItem* row = Row(index))
        row->Param().date = date;
}

QDate PlaybackTimeSlider::GetEventDate() const
{
    ScaleChannelItem* row = CurrentRow();
    return row ? row->Param().date : QDateTime::currentDateTime().date();
}

QDate PlaybackTimeSlider::GetEventDate(int index) const
{
    ScaleChannelItem* row = Row(index);
    return row ? row->Param().date : QDateTime::currentDateTime().date();
}

int PlaybackTimeSlider::GetChannelEventFirstTime(int index) const
{
    ScaleChannelItem* row = Row(index);
    if (!row || row->Param().events.isEmpty())
        return 0;
    // Starts at the day's end so that an earlier start replaces it; the list need not be sorted.
    // Events from 3600 to 7200 and from 1800 to 2400 give 1800. A result of 0 can also mean no row
    // or no events, which hasChannelEvent tells apart.
    int first = ScaleHeaderItem::DAY_SECONDS;
    for (const _event_info& e : row->Param().events)
        first = std::min(first, e.nStartTime);
    return first;
}

int PlaybackTimeSlider::GetChannelEventLastTime(int index) const
{
    ScaleChannelItem* row = Row(index);
    if (!row)
        return 0;
    // Without events this 0 is the answer; otherwise the latest end wins, wherever it stands in
    // the list.
    int last = 0;
    for (const _event_info& e : row->Param().events)
        last = std::max(last, e.nEndTime);
    return last;
}

int PlaybackTimeSlider::GetChannelCurTime() const
{
    ScaleChannelItem* row = CurrentRow();
    return row ? row->Param().cursorTime : 0;
}

int PlaybackTimeSlider::GetChannelCurTime(int index) const
{
    ScaleChannelItem* row = Row(index);
    return row ? row->Param().cursorTime : 0;
}

void PlaybackTimeSlider::setChannelNodeId(unsigned int nodeId)
{
    if (ScaleChannelItem* row = CurrentRow())
        row->Param().nodeId = nodeId;
}

// The index comes second here, unlike in the other setters for a row; swapped arguments would
// still compile.
void PlaybackTimeSlider::setChannelNodeId(unsigned int nodeId, int index)
{
    if (ScaleChannelItem* row = Row(index))
        row->Param().nodeId = nodeId;
}

void PlaybackTimeSlider::SetChannelTips(int index, const QString& tips)
{
    if (ScaleChannelItem* row = Row(index))
        row->SetTips(tips);
}

bool PlaybackTimeSlider::hasBackupRgn() const
{
    ScaleChannelItem* row = CurrentRow();
    // A begin of 0 counts as unmarked, the value resetChannelEvent leaves. Marks of 3600 and 7200
    // make a range; 7200 and 3600 do not.
    return row && 0 < row->Param().backupBegin && row->Param().backupBegin < row->Param().backupEnd;
}

void PlaybackTimeSlider::getBackupTime(unsigned long long& begin, unsigned long long& end) const
{
    ScaleChannelItem* row = CurrentRow();
    if (!row)
        return;
    // Local midnight of the row's date as epoch seconds; marks of 3600 and 7200 are added to it as
    // they are. The marks are not checked here, so ask hasBackupRgn first. Without a selected row
    // both outputs keep the caller's values.
    const qint64 midnight = QDateTime(row->Param().date, QTime(0, 0, 0)).toSecsSinceEpoch();
    begin = static_cast<unsigned long long>(midnight + row->Param().backupBegin);
    end = static_cast<unsigned long long>(midnight + row->Param().backupEnd);
}

void PlaybackTimeSlider::SetBackupBegin(ScaleChannelItem* row)
{
    if (!row)
        return;
    // The mark is wherever the cursor stands now and does not move with it later. Its order
    // against the end mark is judged only in hasBackupRgn.
    row->Param().backupBegin = row->Param().cursorTime;
    row->repaint();
}

void PlaybackTimeSlider::SetBackupEnd(ScaleChannelItem* row)
{
    if (!row)
        return;
    row->Param().backupEnd = row->Param().cursorTime;
    row->repaint();
}

void PlaybackTimeSlider::slot_SetBackupBeginTime() { SetBackupBegin(CurrentRow()); }

void PlaybackTimeSlider::slot_SetBackupEndTime() { SetBackupEnd(CurrentRow()); }

void PlaybackTimeSlider::slot_SetBackupBeginTime(int index) { SetBackupBegin(Row(index)); }

void PlaybackTimeSlider::slot_SetBackupEndTime(int index) { SetBackupEnd(Row(index)); }

void PlaybackTimeSlider::Notify(tuint32 code, tuint64 first, tuint64 second)
{
    MV_INTERACTION_DEF::event_notify_param param{};
    param.dwEvent = code;
    param.ullParam1 = first;
    param.ullParam2 = second;
    NotifyObserver(param);
}

void PlaybackTimeSlider::slot_ClickedChannel(int index)
{
    // The cast through 32 bits keeps a negative index from being sign-extended: -1 arrives as
    // 0xFFFFFFFF.
    Notify(EVENT_ROW_CLICKED, 0, static_cast<tuint64>(static_cast<tuint32>(index)));
}

void PlaybackTimeSlider::slot_HandSetPlayPos(tuint32 posTime, int index)
{
    Notify(EVENT_PLAY_POS_SET, posTime, static_cast<tuint64>(static_cast<tuint32>(index)));
    // The row is looked up after the observers have run, so a change they make to the rows is
    // taken into account.
    if (ScaleChannelItem* row = Row(index))
        row->slot_UpdateTime(static_cast<int>(posTime));
}

void PlaybackTimeSlider::slot_ScaleZoom()
{
    // Brings the selected row's cursor back into view after the ruler's scale has changed.
    if (ScaleChannelItem* row = CurrentRow())
        AdjustPosTimeVisible(row->Param().cursorTime);
}
