// What the playback and synchronised playback view windows do alike with their events and
// decoded frames.
#pragma once

#include "live/CPlayerManager.h"
#include "live/CVideoDisplayWndManager.h"
#include "live/LivePaneLayout.h"
#include "PlaybackTimeSlider.h"

#include "shell/MV_INTERACTION_DEF.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QThread>

class CDecodeFrameData;
template <typename T>
class CSyncObservable;

class CPlaybackViewEvents
{
public:
    static const int FRAME_TIME_RECORD_SIZE = 32;

    // The 32-byte frame-time record of a decoded picture, as a value: the player's stream id
    // (u32) at byte 0, the frame time in seconds since 1970 (u64) at byte 16, zeros
    // elsewhere. Empty for audio, for a source that is no player, and for a player without a
    // cell (negative item data); cell receives the player's cell.
    static QByteArray MakeFrameTimeRecord(CDecodeFrameData* frame,
                                          CSyncObservable<CDecodeFrameData*>* source, int& cell);
    // Reads a frame-time record back; false when it is too short.
    static bool ReadFrameTimeRecord(const QByteArray& record, tuint32& stream, tuint64& seconds);
    // The record of a request's result, as a value: the event's four parameters as u32.
    static QByteArray MakeRequestRecord(const MV_INTERACTION_DEF::event_notify_param& event);
    // Reads it back; missing values are 0.
    static void ReadRequestRecord(const QByteArray& record, tuint32 (&values)[4]);
    // The recordings event 786 points to, copied.
    static QList<MV_INTERACTION_DEF::_event_info> CopyEventList(tuint64 listAddress);
    static tuint64 ReadDayTime(tuint64 address);
    // Event 786 on the time scale: the row of the cell gets the day and the recordings, and
    // its first recording becomes its current time.
    static void ShowEventList(PlaybackTimeSlider* slider, int cell, tuint64 dayTime,
                              const QList<MV_INTERACTION_DEF::_event_info>& events);
    // Event 786 from any thread: the day and the list (valid only during the call) are copied
    // and shown on the GUI thread of the window. False when the cell or the day is missing.
    template <class SliderOf>
    static bool ShowEventListOnGui(QObject* window, const MV_INTERACTION_DEF::event_notify_param& event,
                                   SliderOf sliderOf)
    {
        const int cell = Signed32(event.ullParam1);
        const tuint64 dayTime = ReadDayTime(event.ullParam2);
        const QList<MV_INTERACTION_DEF::_event_info> events = CopyEventList(event.ullParam3);
        QMetaObject::invokeMethod(
            window, [sliderOf, cell, dayTime, events] { ShowEventList(sliderOf(), cell, dayTime, events); },
            QThread::currentThread() == window->thread() ? Qt::DirectConnection : Qt::QueuedConnection);
        return cell >= 0 && dayTime != 0;
    }
    // Event 2818: the play position chosen by hand, within [first, last) of the row's
    // recordings, else the first one; false when the row has none. dayStart receives 00:00:00
    // of the row's date and dayEnd 23:59:59, in seconds since 1970.
    static bool HandSetPosition(PlaybackTimeSlider* slider, int cell, tuint64 requested,
                                unsigned int& position, tuint64& dayStart, tuint64& dayEnd);
    // A 32-bit value that travelled zero-extended, read back as signed.
    static int Signed32(tuint64 value) { return static_cast<tint32>(static_cast<tuint32>(value)); }

    // The events both playback windows handle alike, from the grid (257 to 259, 261), the
    // stream controller (777) and the time scale (2817). False for any other code. A grid
    // event that moves the selected window's green frame (257 to 260) also has the pane drawn
    // again: its windows cover the pane's inside only, so the old frame would stay around
    // their edges (an enlarged window's round the whole grid).
    template <class Iterator, class Ctrl, class Video>
    static bool HandleCommon(const MV_INTERACTION_DEF::event_notify_param& event,
                             PlaybackTimeSlider* slider, Video* video, Ctrl* ctrl)
    {
        if (video && LivePaneLayout::MovesCellFrame(event.dwEvent))
            video->update();
        const int param2 = Signed32(event.ullParam2);
        switch (event.dwEvent) {
        case 257:
            if (slider)
                slider->resetByCount(param2, false);
            if (video)
                video->UpdateButtonState(static_cast<unsigned int>(param2));
            return true;
        case 258:
        case 259:
            if (video)
                video->UpdateButtonState(static_cast<unsigned int>(param2));
            return true;
        case 261: {
            if (!ctrl)
                return true;
            Iterator cell(ctrl, Signed32(event.ullParam1));
            int port = -1;
            if (cell.HasNext()) {
                cell.GetNext();
                if (cell.GetPortID(port))
                    CPlayerManager::GetInstance()->ResizeDisplayWndArea(port, param2,
                                                                      Signed32(event.ullParam3));
            }
            return true;
        }
        case 777:
            if (slider) {
                slider->clearChannelEvent(param2);
                slider->slot_HandSetPlayPos(0, param2);
            }
            return true;
        case 2817:
            if (ctrl)
                ctrl->GetVideoDisplayWndManager()->SetCurSel(param2);
            return true;
        default:
            return false;
        }
    }
};
