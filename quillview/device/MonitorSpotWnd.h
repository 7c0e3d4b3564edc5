// The pop-up in which a page ticks alarm outputs or channels: one check box per entry, four to
// a row, with select all, invert and OK. OK emits sig_sendAlarmOut() and hides; closing it by
// clicking elsewhere emits nothing, so the page keeps its list.
#pragma once

#include "AlarmOutItem.h"

#include <QMenu>

#include <map>

class QFrame;
class QluCheckBox;
class QluPushButton;

namespace DEVICE {

class MonitorSpotWnd : public QMenu
{
    Q_OBJECT
public:
    explicit MonitorSpotWnd(QWidget* parent);

    // Replaces every check box; of entries with one id only the first is kept.
    void AddAlarmOut(const ALARM_OUT_LIST& items);
    // Appends one entry per check box, in ascending id.
    void GetAlarmOut(ALARM_OUT_LIST& items) const;

signals:
    void sig_sendAlarmOut();

public slots:
    void slot_allSelect();
    void slot_reverseSelect();
    void slot_Enter();

private:
    void LayOut();

    QFrame* m_pBackground;
    std::map<int, QluCheckBox*> m_Boxes;
    QluPushButton* m_pAll;
    QluPushButton* m_pReverse;
    QluPushButton* m_pOk;
};

} // namespace DEVICE
