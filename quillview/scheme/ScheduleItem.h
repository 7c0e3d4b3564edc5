// One weekday row of the week editor: the day's name, its 24-hour bar, the list of its
// sections, the range being dragged, and four buttons acting on this day alone (manual input,
// all, invert, clear).
#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QScheduleCtl;
class ScheduleButton;

class ScheduleItem : public QWidget
{
    Q_OBJECT
public:
    ScheduleItem(const QString& dayName, QWidget* parent);

    void resizeItem(int width, int height);
    // Read-only: the bar ignores the mouse and the four buttons are hidden.
    void setReadOnly(bool readOnly);
    QScheduleCtl* bar() const { return m_pBar; }
    QString sectionText() const;

public slots:
    void slot_setTime(const QString& text);
    void slot_setTmpTime(const QString& text);
    void slot_manualInput();
    void slot_allSchedule();
    void slot_reverseSchedule();
    void slot_clearSchedule();

private:
    QFrame* m_pBackground;
    QLabel* m_pDayName;
    QLabel* m_pSections;
    QLabel* m_pDragText;
    QScheduleCtl* m_pBar;
    ScheduleButton* m_pManualInput;
    ScheduleButton* m_pAll;
    ScheduleButton* m_pReverse;
    ScheduleButton* m_pClear;
};
