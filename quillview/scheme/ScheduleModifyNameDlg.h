// Renames one schedule: the new name is trimmed, cut to 60 UTF-8 bytes and must differ from
// every other schedule's name (its own current name is not compared, so a change of case is
// accepted). Saved through libTessel and the page save cycle; a schedule gone meanwhile is not.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class QLabel;
class QluLineEdit;

class ScheduleModifyNameDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit ScheduleModifyNameDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int scheduleId, _tagFunc_Page_Jump_Param param) override;

protected slots:
    void slot_Enter() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    unsigned int m_dwScheduleID;
    QLabel* m_pLabel;
    QluLineEdit* m_pNameEdit;
    QLabel* m_pHint;
};
