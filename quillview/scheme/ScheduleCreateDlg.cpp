/*
 * Puts a name field above the week editor and turns both into a new schedule. slot_Enter checks
 * the name, then its uniqueness, then the sections; the first failure shows a message and returns
 * with the input kept for correction. Only then does Commit get the step that fills the pack.
 */
#include "ScheduleCreateDlg.h"

#include "CScheduleNames.h"
#include "ScheduleWnd.h"
#include "widgets/QluLineEdit.h"
#include "widgets/Vyre_MessageBox.h"

#include <CConfigPack.h>
#include <Lexa.h>
#include <Tessel.h>

#include <QLabel>

ScheduleCreateDlg::ScheduleCreateDlg(QWidget* parent)
    : ScheduleWeekPageBase(parent)
{
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CREATE_SCHEDULE"));
    setChildTitle(LANGUAGE_SRC_GetResourceString("IDCS_CREATE_SCHEDULE_ILLUSTRATE"));
    m_pNameLabel = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_SCHEDULE_SCHEME_NAME"), m_pBodyWidget);
    m_pNameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_pNameEdit = new QluLineEdit(m_pBodyWidget);
    m_pNameEdit->setObjectName(QStringLiteral("nameEdit"));
    // This limit counts UTF-16 units, not bytes: 60 characters of three bytes each make 180 bytes,
    // so the byte limit is left to Clean.
    m_pNameEdit->setMaxLength(60);
}

void ScheduleCreateDlg::showEvent(QShowEvent* event)
{
    ScheduleWeekPageBase::showEvent(event);
    m_pNameEdit->clear();
    m_pNameEdit->setFocus();
    m_pWeek->clear();
}

void ScheduleCreateDlg::slot_Enter()
{
    const QString name = CScheduleNames::Clean(m_pNameEdit->text());
    if (name.isEmpty()) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_NAME_EMPTY"), this);
        return;
    }
    // The cleaned name is compared, as it is the one saved. The new schedule has no id yet, hence
    // 0.
    if (CScheduleNames::IsTaken(name, 0)) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_NAME_EXIST"), this);
        return;
    }
    QVector<SCHE_TIME_SECTION> sections = m_pWeek->readSections();
    if (sections.isEmpty()) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_SCHEDULE_PERIOD_EMPTY"), this);
        return;
    }
    QByteArray utf8 = name.toUtf8();
    // The step captures utf8 and sections by reference, so it must run before slot_Enter returns.
    Commit("IDCS_SAVING_DATA", [&](CConfigPack& pack) {
        if (TESSEL_CreateSchedule(pack, utf8.data(), sections.data(), sections.size()) != 0)
            return true;
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SAVE_DATA_FAIL"), this);
        return false;
    });
}

void ScheduleCreateDlg::resizeEvent(QResizeEvent* event)
{
    ScheduleWeekPageBase::resizeEvent(event);
    m_pNameLabel->setGeometry(90, 25, 140, 30);
    m_pNameEdit->setGeometry(230, 30, 190, 25);
}
