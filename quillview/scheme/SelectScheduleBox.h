// Edits the weekly schedule of a device setting: the operator paints or erases sections on a
// seven-row week grid, types one in, selects, inverts or clears, or copies one of the stored
// schedules into the grid. Nothing is written anywhere: after exec() returned 1 the page reads
// the week with getSchedule.
#pragma once

#include "tagPairPointAndTime.h"
#include "widgets/CustomDialog.h"

#include <QMap>
#include <QVector>

class QluButton;
class QluMenu;
class QluPushButton;
class ScheduleButton;
class ScheduleWnd;
class StretchImage;

namespace DEVICE {

// Weekday 0 (Sunday) to 6, each with its sections as consecutive (start, end) pairs.
typedef QMap<int, QVector<tagPairPointAndTime>> WeekSchedule;

class SelectScheduleBox : public CustomDialog
{
    Q_OBJECT
public:
    explicit SelectScheduleBox(QWidget* parent);

    // Clears the grid and draws every complete (start, end) pair of every day.
    void setSchedule(WeekSchedule& week);
    // Puts all seven days into the map (an empty vector for an empty day).
    void getSchedule(WeekSchedule& week);

    ScheduleWnd* grid() const { return m_pGrid; }
    bool isAddMode() const { return m_bAddMode; }

public slots:
    void slot_addSchedule();
    void slot_eraseSchedule();
    void slot_manualInput();
    void slot_allSelect();
    void slot_reverseSelect();
    void slot_clear();
    void slot_selectSchedule();
    void slot_enter();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillStoredSchedules();

    StretchImage* m_pToolBar;
    QluButton* m_pAddButton;
    QluButton* m_pEraseButton;
    ScheduleButton* m_pManualInput;
    ScheduleButton* m_pAllSelect;
    ScheduleButton* m_pReverseSelect;
    ScheduleButton* m_pClearAll;
    ScheduleWnd* m_pGrid;
    QluMenu* m_pStoredMenu;
    QWidget* m_pRule;
    QluPushButton* m_pStoredButton;
    QluPushButton* m_pOk;
    QluPushButton* m_pCancel;
    bool m_bAddMode = true;
};

} // namespace DEVICE
