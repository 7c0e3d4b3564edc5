/*
 * Holds the id received in SetExeParam, names that schedule in the title when shown, and on OK
 * hands its deletion to Commit. The id must be set before the page is shown, because showEvent
 * reads it for the title.
 */
#include "ScheduleDeleteDlg.h"

#include "CScheduleNames.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include <CConfigPack.h>
#include <Lexa.h>
#include <Tessel.h>

ScheduleDeleteDlg::ScheduleDeleteDlg(QWidget* parent)
    : TitleLineViewBase(parent, true), m_dwScheduleID(0)
{
    m_pBodyWidget->setMinimumSize(800, 60);
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_SURE_DELETE_SCHEDULE_S"));
    setChildTitle(LANGUAGE_SRC_GetResourceString("IDCS_SURE_DELETE_SCHEDULE_ILLUSTRATE"));
}

bool ScheduleDeleteDlg::SetExeParam(unsigned int scheduleId, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(scheduleId, param);
    m_dwScheduleID = scheduleId;
    return true;
}

void ScheduleDeleteDlg::showEvent(QShowEvent* event)
{
    TitleLineViewBase::showEvent(event);
    // The text is fetched afresh on each showing because arg() replaces the place marker in its
    // result. For an id that does not exist the title stays as it was.
    if (CScheduleNames::Exists(m_dwScheduleID))
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_SURE_DELETE_SCHEDULE_S")
                         .arg(CScheduleNames::NameOf(m_dwScheduleID)));
}

void ScheduleDeleteDlg::slot_Enter()
{
    // Checked again here, since the schedule can disappear while the question is open.
    if (!CScheduleNames::Exists(m_dwScheduleID)) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_SCHEDULE_NOT_EXIST"), this);
        return;
    }
    Commit("IDCS_DELETING_DATA", [this](CConfigPack& pack) {
        TESSEL_DeleteSchedule(pack, m_dwScheduleID);
        return true;
    });
}

void ScheduleDeleteDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_pOKBtn->setGeometry(600, 30, 90, 30);
    m_pCancelBtn->setGeometry(463, 30, 90, 30);
}
