/*
 * Lets the user type a new name for the schedule whose id SetExeParam stored. Each time the page
 * is shown, the current name is read again and placed in the title and the edit field. OK cleans
 * the text, runs three checks in turn and only then hands the change to the base page's Commit.
 * Each failed check shows a message and leaves the page open with the typed text.
 */
#include "ScheduleModifyNameDlg.h"

#include "CScheduleNames.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include <CConfigPack.h>
#include <Lexa.h>
#include <Tessel.h>

#include <QLabel>

ScheduleModifyNameDlg::ScheduleModifyNameDlg(QWidget* parent)
    : TitleLineViewBase(parent, true), m_dwScheduleID(0)
{
    m_pBodyWidget->setMinimumSize(800, 195);
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_SCHEDULE_NAME_S"));
    setChildTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_SCHEDULE_NAME_ILLUSTRATE"));
    m_pLabel = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_NEW_NAME"), m_pBodyWidget);
    m_pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pNameEdit = new QluLineEdit(m_pBodyWidget);
    m_pNameEdit->setObjectName(QStringLiteral("nameEdit"));
    // This limit counts UTF-16 units, not bytes: 60 characters of 3 bytes each make 180 bytes in
    // UTF-8, so it can't stand in for the byte limit on the cleaned name.
    m_pNameEdit->setMaxLength(60);
    m_pHint = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_NAME_INFO"), m_pBodyWidget);
}

bool ScheduleModifyNameDlg::SetExeParam(unsigned int scheduleId, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(scheduleId, param);
    m_dwScheduleID = scheduleId;
    return true;
}

void ScheduleModifyNameDlg::showEvent(QShowEvent* event)
{
    TitleLineViewBase::showEvent(event);
    // A schedule that is gone leaves the title and the field as they were; OK repeats this test
    // before saving.
    if (!CScheduleNames::Exists(m_dwScheduleID))
        return;
    const QString name = CScheduleNames::NameOf(m_dwScheduleID);
    // The text is fetched again for each show, because a title already filled in has no place
    // marker left for another name.
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_SCHEDULE_NAME_S").arg(name));
    m_pNameEdit->setText(name);
    m_pNameEdit->selectAll();
    m_pNameEdit->setFocus();
}

void ScheduleModifyNameDlg::slot_Enter()
{
    const QString name = CScheduleNames::Clean(m_pNameEdit->text());
    if (name.isEmpty()) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_INPUT_SCHEDULE_NAME"), this);
        return;
    }
    if (!CScheduleNames::Exists(m_dwScheduleID)) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_SCHEDULE_NOT_EXIST"), this);
        return;
    }
    if (CScheduleNames::IsTaken(name, m_dwScheduleID)) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_NAME_EXIST"), this);
        return;
    }
    // The lambda uses this buffer by reference, so it must not be kept and run after slot_Enter
    // returns.
    QByteArray utf8 = name.toUtf8();
    Commit("IDCS_UPDATA_DATA", [&](CConfigPack& pack) {
        TESSEL_ModifyScheduleName(pack, m_dwScheduleID, utf8.data());
        return true;
    });
}

void ScheduleModifyNameDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_pLabel->setGeometry(0, 40, 255, 30);
    m_pNameEdit->setGeometry(275, 40, 280, 28);
    m_pHint->setGeometry(575, 40, qMax(100, m_pBodyWidget->width() - 575), 30);
    m_pOKBtn->setGeometry(635, 165, 90, 30);
    m_pCancelBtn->setGeometry(535, 165, 90, 30);
}
