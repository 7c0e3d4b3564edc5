// Placeholder until the playback subsystem lands: the 24-hour time scale of a playback view,
// one row per cell; it sends 2817 and 2818 to its observers.
#pragma once

#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

#include <QDate>
#include <QList>
#include <QWidget>

class PlaybackTimeSlider : public QWidget,
                           public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    explicit PlaybackTimeSlider(QWidget* parent = nullptr) : QWidget(parent) {}

    void resetByCount(int, bool) {}
    void SelectChannel(int) {}
    void AdjustChannelVisible(int) {}
    bool hasChannelEvent(int) const { return false; }
    int GetChannelCurTime(int) const { return 0; }
    void AdjustPosTimeVisible(int) {}
    void clearChannelEvent() {}
    void clearChannelEvent(int) {}
    void slot_HandSetPlayPos(unsigned int, int) {}
    void SetEventDate(int, QDate) {}
    QDate GetEventDate(int) const { return QDate(); }
    bool resetChannelEvent(int, const QList<MV_INTERACTION_DEF::_event_info>&) { return false; }
    int GetChannelEventFirstTime(int) const { return 0; }
    int GetChannelEventLastTime(int) const { return 0; }
    void UpdateCurrentTimeByFrame(int, unsigned int) {}
};
