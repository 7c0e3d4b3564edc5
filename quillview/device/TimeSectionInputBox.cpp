/*
 * Shows two time fields and lets OK close the dialog only for a begin before the end. The fields
 * themselves hold the result: the getters read them directly, also after the dialog has closed, so
 * nothing is copied on OK.
 */
#include "TimeSectionInputBox.h"

#include "TimeSectionInputWarningBox.h"
#include "widgets/FormRow.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluPushButton.h"

#include <Lexa.h>

#include <QLabel>

namespace DEVICE {

TimeSectionInputBox::TimeSectionInputBox(const QString& title, QWidget* parent)
    : CustomDialog(parent)
{
    m_pBeginLabel = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_START_TIME"), this);
    m_pEndLabel = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_END_TIME"), this);
    for (QLabel* label : {m_pBeginLabel, m_pEndLabel})
        label->setProperty("skinText", "timeCaption");
    // Both fields start at 00:00, so OK without any input is refused, as the two times are equal.
    m_pBegin = new QluDateTimeEdit(QTime(0, 0), this);
    m_pBegin->setObjectName(QStringLiteral("beginTime"));
    m_pEnd = new QluDateTimeEdit(QTime(0, 0), this);
    m_pEnd->setObjectName(QStringLiteral("endTime"));
    for (QluDateTimeEdit* edit : {m_pBegin, m_pEnd})
        edit->setDisplayFormat(QStringLiteral("HH:mm"));
    m_pOk = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this);
    m_pOk->setObjectName(QStringLiteral("okButton"));
    m_pOk->setDefault(true);
    m_pCancel = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    setTitle(title);
    resize(425, 230);
    connect(m_pOk, &QluPushButton::clicked, this, &TimeSectionInputBox::slot_Enter);
    connect(m_pCancel, &QluPushButton::clicked, this, &TimeSectionInputBox::slot_cancel);
}

QTime TimeSectionInputBox::getBeginTime() const
{
    return m_pBegin->time();
}

QTime TimeSectionInputBox::getEndTime() const
{
    return m_pEnd->time();
}

void TimeSectionInputBox::slot_Enter()
{
    // 08:00 to 08:00 and 22:00 to 06:00 are refused; 00:00 to 23:59 passes.
    if (getBeginTime() < getEndTime()) {
        accept();
        return;
    }
    // exec() returns when the warning is closed; no accept() follows, so the typed times remain
    // for correction.
    TimeSectionInputWarningBox warning(this);
    warning.exec();
}

void TimeSectionInputBox::slot_cancel()
{
    // The getters still return the typed times after this, so the caller must go by the dialog's
    // result.
    reject();
}

void TimeSectionInputBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const FormRow::Columns columns = {100, 65, 170, 150, 0, 0, 25};
    FormRow(m_pBeginLabel, m_pBegin).Place(columns, 70);
    FormRow(m_pEndLabel, m_pEnd).Place(columns, 110);
    m_pCancel->setGeometry(100, 170, 90, 30);
    m_pOk->setGeometry(220, 170, 90, 30);
}

} // namespace DEVICE
