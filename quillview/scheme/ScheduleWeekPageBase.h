// The base of the pages that edit a schedule's week (create, change of the time sections): the
// tool strip with the add and erase mode buttons and the week buttons (manual input, all,
// invert, clear), and the week editor with rows 880 x 85 (bars 780 wide). The page starts in
// add mode, shown pressed; a mode stays when the page is shown again.
//
// For derived pages: place your own controls in resizeEvent after calling this one, and read
// the week with m_pWeek->readSections() at OK. GUI thread only.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class QluButton;
class ScheduleButton;
class ScheduleWnd;
class StretchImage;

class ScheduleWeekPageBase : public TitleLineViewBase
{
    Q_OBJECT
public:
    bool isAddMode() const { return m_bAddMode; }
    ScheduleWnd* weekEditor() const { return m_pWeek; }

public slots:
    void slot_addSchedule();
    void slot_eraseSchedule();
    void slot_manualInput();
    void slot_allSelect();
    void slot_reverseSelect();
    void slot_clear();

protected:
    explicit ScheduleWeekPageBase(QWidget* parent);

    void resizeEvent(QResizeEvent* event) override;

    bool m_bAddMode;
    StretchImage* m_pToolbar;
    QluButton* m_pAddBtn;
    QluButton* m_pEraseBtn;
    ScheduleButton* m_pManualBtn;
    ScheduleButton* m_pAllBtn;
    ScheduleButton* m_pReverseBtn;
    ScheduleButton* m_pClearBtn;
    ScheduleWnd* m_pWeek;
};
