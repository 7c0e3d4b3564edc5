/*
 * Edits the time sections of the schedule whose id SetExeParam stored, using the week editor of
 * the base page. Showing the page loads the stored week into the editor, and OK reads the whole
 * week back and passes it to Commit as one array.
 */
#include "ScheduleModifyTimeSectionDlg.h"

#include "CScheduleNames.h"
#include "ScheduleWnd.h"
#include "widgets/Vyre_MessageBox.h"

#include <CConfigPack.h>
#include <Lexa.h>
#include <Tessel.h>

ScheduleModifyTimeSectionDlg::ScheduleModifyTimeSectionDlg(QWidget* parent)
    : ScheduleWeekPageBase(parent), m_dwScheduleID(0)
{
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_SELECT_SCHEDULE_TIME_S"));
    setChildTitle(LANGUAGE_SRC_GetResourceString("IDCS_SELECT_SCHEDULE_TIME_ILLUSTRATE"));
}

bool ScheduleModifyTimeSectionDlg::SetExeParam(unsigned int scheduleId,
                                               _tagFunc_Page_Jump_Param param)
{
    ScheduleWeekPageBase::SetExeParam(scheduleId, param);
    m_dwScheduleID = scheduleId;
    return true;
}

// The id must be set before the page is shown. Each show reloads the week, so edits that were not
// saved are replaced by the stored sections.
void ScheduleModifyTimeSectionDlg::showEvent(QShowEvent* event)
{
    ScheduleWeekPageBase::showEvent(event);
    if (!CScheduleNames::Exists(m_dwScheduleID))
        return;
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_SELECT_SCHEDULE_TIME_S")
                     .arg(CScheduleNames::NameOf(m_dwScheduleID)));
    m_pWeek->loadSchedule(m_dwScheduleID);
}

void ScheduleModifyTimeSectionDlg::slot_Enter()
{
    QVector<SCHE_TIME_SECTION> sections = m_pWeek->readSections();
    if (sections.isEmpty()) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_SCHEDULE_PERIOD_EMPTY"), this);
        return;
    }
    // Checked again at OK, since the schedule can disappear while the page is open.
    if (!CScheduleNames::Exists(m_dwScheduleID)) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_SCHEDULE_NOT_EXIST"), this);
        return;
    }
    // Array and count come from the same vector, which the lambda holds by reference, so it is
    // valid only during this call.
    Commit("IDCS_UPDATA_DATA", [&](CConfigPack& pack) {
        TESSEL_ModifyScheduleTimeSect(pack, m_dwScheduleID, sections.data(), sections.size());
        return true;
    });
}
