// The 24-hour time scale under a playback grid: a ruler of 120 visible units (1 to 12 minutes
// each) and one row per playback window with its recordings as coloured bars, a backup range
// and a play-position handle. A click on a row sends 2817 (first 0, second the row); a handle
// set by hand (press, drag, typed time) sends 2818 (first the seconds since midnight, second
// the row). Rows removed by resetByCount are kept and come back unchanged.
//
// A row index may name a spare row (see PLAYBACK::ScaleChannel::itemAtIndex); operations on a
// row that does not exist do nothing and answer false, 0 or today's date.
//
// User-interface thread only; the observer list has its own lock, held while events go out.
#pragma once

#include "CLockedObservable.h"
#include "ScaleHeaderItem.h"
#include "shell/MV_INTERACTION_DEF.h"

#include "BaseTypes.h"

#include <QDate>
#include <QLabel>
#include <QList>

class QluScrollArea;

namespace PLAYBACK {
class ScaleChannel;
class ScaleChannelItem;
class ScaleHeader;
} // namespace PLAYBACK

class PlaybackTimeSlider : public QLabel,
                           public CLockedObservable<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    enum : tuint32
    {
        EVENT_ROW_CLICKED = 2817,
        EVENT_PLAY_POS_SET = 2818,
    };

    explicit PlaybackTimeSlider(QWidget* parent = nullptr);

    void resetByCount(int count, bool disabled);
    void SelectChannel(int index);
    void AdjustChannelVisible(int index);
    void AdjustPosTimeVisible(int seconds);
    void UpdateCurrentTimeByFrame(int index, unsigned int seconds);

    bool appendChannelEvent(const MV_INTERACTION_DEF::_event_info& event);
    bool appendChannelEvent(int index, const MV_INTERACTION_DEF::_event_info& event);
    bool resetChannelEvent(const QList<MV_INTERACTION_DEF::_event_info>& events);
    bool resetChannelEvent(int index, const QList<MV_INTERACTION_DEF::_event_info>& events);
    bool clearChannelEvent();
    bool clearChannelEvent(int index);
    bool hasChannelEvent() const;
    bool hasChannelEvent(int index) const;

    void SetEventDate(QDate date);
    void SetEventDate(int index, QDate date);
    QDate GetEventDate() const;
    QDate GetEventDate(int index) const;
    int GetChannelEventFirstTime(int index) const;
    int GetChannelEventLastTime(int index) const;
    int GetChannelCurTime() const;
    int GetChannelCurTime(int index) const;
    void setChannelNodeId(unsigned int nodeId);
    void setChannelNodeId(unsigned int nodeId, int index);
    void SetChannelTips(int index, const QString& tips);

    bool hasBackupRgn() const;
    void getBackupTime(unsigned long long& begin, unsigned long long& end) const;

    PLAYBACK::ScaleHeaderItem* Ruler() const;
    PLAYBACK::ScaleChannel* Rows() const { return m_pChannel; }
    // Row index (active or spare), null when none.
    PLAYBACK::ScaleChannelItem* Row(int index) const;
    // The first active row with its selected flag set, null when none.
    PLAYBACK::ScaleChannelItem* CurrentRow() const;

public slots:
    void slot_SetBackupBeginTime();
    void slot_SetBackupEndTime();
    void slot_SetBackupBeginTime(int index);
    void slot_SetBackupEndTime(int index);
    void slot_ClickedChannel(int index);
    void slot_HandSetPlayPos(tuint32 posTime, int index);
    void slot_ScaleZoom();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Notify(tuint32 code, tuint64 first, tuint64 second);
    void SetBackupBegin(PLAYBACK::ScaleChannelItem* row);
    void SetBackupEnd(PLAYBACK::ScaleChannelItem* row);

    PLAYBACK::ScaleHeader* m_pHeader;
    PLAYBACK::ScaleChannel* m_pChannel;
    QluScrollArea* m_pScrollArea;
};
