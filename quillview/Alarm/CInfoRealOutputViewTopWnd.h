// The real-time alarm list under the views: every device alarm start of a configured node, as
// the transport (libCourier) reports it, listed with its time, its source and the word for an
// alarm that happened, coloured by alarm type (motion yellow, sensor red, video loss grey) and
// filtered by three check boxes. It collects alarms while hidden; the history keeps the newest
// 3001 and the table shows the history's entries of the types ticked, in order.
//
// Threads: UpdateState runs on the transport's threads and only appends to the pending list
// under its lock. Everything else runs on the GUI thread, which every 500 ms takes the pending
// alarms out under that lock and builds texts and rows without it.
#pragma once

#include "BaseTypes.h"
#include "CAlarmStateObserver.h"
#include "CLock.h"

#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <vector>

class CustomButton;
class QFrame;
class QTreeWidgetItem;
class QluCheckBox;
class QluMenu;
class VistaTreeWidget;

class CInfoRealOutputViewTopWnd : public QWidget, public CAlarmStateObserver
{
    Q_OBJECT
public:
    // One listed alarm.
    struct ALARM_INFO_OUT
    {
        tuint32 dwTime; // seconds since 1970 UTC, when it was listed
        tuint32 dwAlarmType;
        QString strSource;
    };

    static const size_t MAX_HISTORY = 3001;
    static const int TIMER_MS = 500;
    // Filter bits.
    static const unsigned int MASK_MOTION = 0x1;
    static const unsigned int MASK_SENSOR = 0x2;
    static const unsigned int MASK_VIDEO_LOSS = 0x4;

    explicit CInfoRealOutputViewTopWnd(QWidget* parent = nullptr);
    ~CInfoRealOutputViewTopWnd() override;

    // The transport's threads: an alarm start waits for the next tick; an end is ignored.
    void UpdateState(signed char flag, unsigned int value, ALARM_INDEX index,
                     signed char on) override;

    // Device name, "_", the channel or sensor name and, for a channel, the alarm kind's text.
    // Empty when the node is gone, its type does not fit the alarm type, or the type is none of
    // motion, sensor and video loss: such alarms are dropped.
    QString GetAlarmSourceString(const ALARM_INDEX& index) const;
    static QColor GetColorByAlarmType(unsigned int type);
    bool IsShowTheAlarmType(unsigned int type) const;
    // Applies a filter mask; rebuilds the table when it no longer matches the history.
    void FilterAlarmTypeList(unsigned int mask);
    // The mask of the ticked boxes, applied.
    void RefreshAlarmList();
    // "yyyy/M/d h:mm:ss" in local time.
    static QString TimeText(tuint32 seconds);

    const std::deque<ALARM_INFO_OUT>& GetHistory() const { return m_AlarmInfoOutList; }
    unsigned int GetAlarmTypeMask() const { return m_dwAlarmTypeMask; }

public slots:
    void slot_timeout();
    void slot_motionCheck(bool checked);
    void slot_sensorCheck(bool checked);
    void slot_videoLossCheck(bool checked);
    void slot_clear();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static unsigned int MaskOf(unsigned int type);
    void AddRow(const ALARM_INFO_OUT& entry);

    CLock m_AlarmIndexLock;
    std::vector<ALARM_INDEX> m_AlarmIndexList;
    std::deque<ALARM_INFO_OUT> m_AlarmInfoOutList;
    unsigned int m_dwAlarmTypeMask;
    QTimer m_Timer;

    QFrame* m_pToolFrame;
    CustomButton* m_pClearButton;
    QluCheckBox* m_pMotionBox;
    QluCheckBox* m_pSensorBox;
    QluCheckBox* m_pVideoLossBox;
    VistaTreeWidget* m_pTable;
    QWidget* m_pBottomLine;
    QluMenu* m_pMenu;
};
