// Asks whether to delete one schedule and deletes it through libTessel and the page save cycle.
// Channels and alarm inputs that use it are left without a schedule of that kind (libTessel
// adds their schedule records' deletes to the pack). A schedule gone meanwhile is not saved.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class ScheduleDeleteDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit ScheduleDeleteDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int scheduleId, _tagFunc_Page_Jump_Param param) override;
    unsigned int scheduleId() const { return m_dwScheduleID; }

protected slots:
    void slot_Enter() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    unsigned int m_dwScheduleID;
};
