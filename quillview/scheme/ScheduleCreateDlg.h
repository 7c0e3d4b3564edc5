// Creates a schedule: a name (trimmed, cut to 60 UTF-8 bytes, unlike every other schedule's
// name) and a week with at least one section, saved through libTessel and the page save cycle.
// Showing the page empties the name and the week; the mode stays.
#pragma once

#include "ScheduleWeekPageBase.h"

class QLabel;
class QluLineEdit;

class ScheduleCreateDlg : public ScheduleWeekPageBase
{
    Q_OBJECT
public:
    explicit ScheduleCreateDlg(QWidget* parent = nullptr);

protected slots:
    void slot_Enter() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_pNameLabel;
    QluLineEdit* m_pNameEdit;
};
