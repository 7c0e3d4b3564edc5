// Replaces the week of one schedule: the page shows the stored sections merged per day and
// saves the whole edited week (at least one section) through libTessel and the page save
// cycle. A schedule gone meanwhile is not saved.
#pragma once

#include "ScheduleWeekPageBase.h"

class ScheduleModifyTimeSectionDlg : public ScheduleWeekPageBase
{
    Q_OBJECT
public:
    explicit ScheduleModifyTimeSectionDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int scheduleId, _tagFunc_Page_Jump_Param param) override;

protected slots:
    void slot_Enter() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    unsigned int m_dwScheduleID;
};
