/*
 * Carries playback events to the view as plain bytes and applies them to the time slider. The Make
 * methods pack values into byte arrays, and the Read methods unpack them by the same layout.
 * CopyEventList and ReadDayTime copy data out of addresses passed as numbers, so the result no
 * longer depends on the sender's memory. ShowEventList and HandSetPosition then work on the slider
 * with such values.
 */
#include "CPlaybackViewEvents.h"

#include "shell/CMonitorViewManager.h"
#include "live/CDecodeFrameData.h"
#include "live/CSinglePlay.h"
#include "PlaybackTimeSlider.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>

QByteArray CPlaybackViewEvents::MakeFrameTimeRecord(CDecodeFrameData* frame,
                                                    CSyncObservable<CDecodeFrameData*>* source,
                                                    int& cell)
{
    if (!frame || frame->m_dwKind != CDecodeFrameData::KIND_PICTURE)
        return QByteArray();
    CSinglePlay* player = dynamic_cast<CSinglePlay*>(source);
    if (!player)
        return QByteArray();
    // The player's item data serves as the cell number; a negative one yields no record, though
    // cell has been overwritten by then.
    cell = static_cast<int>(player->GetItemData());
    if (cell < 0)
        return QByteArray();
    const tuint32 streamID = player->GetVideoStreamID();
    // Converts 100-ns units since 1601 to Unix seconds: 116444736050000000 becomes 11644473605,
    // then 5.
    const tuint64 seconds = frame->m_ullTime / 10000000ULL - 11644473600ULL;
    // The stream id fills bytes 0 to 3 and the seconds bytes 16 to 23; the rest stays zero.
    // ReadFrameTimeRecord relies on the same offsets, so change both together.
    QByteArray record(FRAME_TIME_RECORD_SIZE, '\0');
    std::memcpy(record.data(), &streamID, sizeof(streamID));
    std::memcpy(record.data() + 16, &seconds, sizeof(seconds));
    return record;
}

bool CPlaybackViewEvents::ReadFrameTimeRecord(const QByteArray& record, tuint32& stream,
                                              tuint64& seconds)
{
    if (record.size() < FRAME_TIME_RECORD_SIZE)
        return false;
    std::memcpy(&stream, record.constData(), sizeof(stream));
    std::memcpy(&seconds, record.constData() + 16, sizeof(seconds));
    return true;
}

void CPlaybackViewEvents::ReadRequestRecord(const QByteArray& record, tuint32 (&values)[4])
{
    std::memset(values, 0, sizeof(values));
    // A short record leaves the remaining values 0: 8 bytes fill only the first two. A longer one
    // is cut at 16 bytes.
    std::memcpy(values, record.constData(),
                std::min(sizeof(values), static_cast<size_t>(record.size())));
}

QByteArray CPlaybackViewEvents::MakeRequestRecord(const MV_INTERACTION_DEF::event_notify_param& event)
{
    // Each parameter is cut to 32 bits, so an event that carries a 64-bit address must not go
    // through here.
    const tuint32 values[4] = {
        static_cast<tuint32>(event.ullParam1), static_cast<tuint32>(event.ullParam2),
        static_cast<tuint32>(event.ullParam3), static_cast<tuint32>(event.ullParam4)};
    return QByteArray(reinterpret_cast<const char*>(values), sizeof(values));
}

QList<MV_INTERACTION_DEF::_event_info> CPlaybackViewEvents::CopyEventList(tuint64 listAddress)
{
    QList<MV_INTERACTION_DEF::_event_info> events;
    // The list must still exist during this call; address 0 gives an empty result.
    const auto* list =
        reinterpret_cast<const MV_INTERACTION_DEF::_event_info_list*>(listAddress);
    if (list)
        for (const MV_INTERACTION_DEF::_event_info& entry : *list)
            events.append(entry);
    return events;
}

tuint64 CPlaybackViewEvents::ReadDayTime(tuint64 address)
{
    return address ? *reinterpret_cast<const tuint64*>(address) : 0;
}

void CPlaybackViewEvents::ShowEventList(PlaybackTimeSlider* slider, int cell, tuint64 dayTime,
                                        const QList<MV_INTERACTION_DEF::_event_info>& events)
{
    // A day time of 0 is what ReadDayTime gives for a missing address.
    if (!slider || cell < 0 || dayTime == 0)
        return;
    slider->SetEventDate(cell,
                         QDateTime::fromSecsSinceEpoch(static_cast<qint64>(dayTime)).date());
    slider->resetChannelEvent(cell, events);
    // Read after the reset, so that the slider moves to the start of the new list.
    const int first = slider->GetChannelEventFirstTime(cell);
    slider->UpdateCurrentTimeByFrame(cell, static_cast<unsigned int>(first));
    slider->AdjustChannelVisible(cell);
    slider->AdjustPosTimeVisible(first);
}

bool CPlaybackViewEvents::HandSetPosition(PlaybackTimeSlider* slider, int cell,
                                          tuint64 requested, unsigned int& position,
                                          tuint64& dayStart, tuint64& dayEnd)
{
    if (!slider || !slider->hasChannelEvent(cell))
        return false;
    const QDate date = slider->GetEventDate(cell);
    dayStart = static_cast<tuint64>(QDateTime(date, QTime(0, 0, 0)).toSecsSinceEpoch());
    dayEnd = static_cast<tuint64>(QDateTime(date, QTime(23, 59, 59)).toSecsSinceEpoch());
    const unsigned int first = static_cast<unsigned int>(slider->GetChannelEventFirstTime(cell));
    const unsigned int last = static_cast<unsigned int>(slider->GetChannelEventLastTime(cell));
    position = static_cast<unsigned int>(requested);
    // The last time itself is already outside: with events from 36000 to 39600, a request for
    // 39599 stays, while 39600 or 35999 goes to 36000.
    if (position < first || position >= last)
        position = first;
    return true;
}
