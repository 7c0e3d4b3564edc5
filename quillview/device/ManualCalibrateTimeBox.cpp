#include "ManualCalibrateTimeBox.h"

#include "widgets/QluCheckBox.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluPushButton.h"

#include <Lexa.h>

#include <QLabel>

namespace DEVICE {

ManualCalibrateTimeBox::ManualCalibrateTimeBox(QWidget* parent)
    : CustomDialog(parent)
{
    m_pSyncPC = new QluCheckBox(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SYC_PC"), this);
    m_pSyncPC->setObjectName(QStringLiteral("syncBox"));
    m_pSyncPC->setChecked(true);
    m_pLabel = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_MANUSLLY_MODIFY"), this);
    m_pLabel->setProperty("skinText", "caption");
    m_pTime = new QluDateTimeEdit(QDateTime::currentDateTime(), this);
    m_pTime->setObjectName(QStringLiteral("timeEdit"));
    m_pTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    m_pTime->setEnabled(false);
    m_pSave = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_SAVE"), this);
    m_pSave->setObjectName(QStringLiteral("saveButton"));
    m_pSave->setDefault(true);
    m_pCancel = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    setTitle(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_MANUSLLY_CALIBRATE"));
    resize(425, 230);
    connect(m_pSyncPC, &QluCheckBox::toggled, this, &ManualCalibrateTimeBox::slot_checkSynPCTime);
    connect(m_pSave, &QluPushButton::clicked, this, &ManualCalibrateTimeBox::slot_save);
    connect(m_pCancel, &QluPushButton::clicked, this, &ManualCalibrateTimeBox::slot_cancel);
}

void ManualCalibrateTimeBox::getManualTime(QDateTime& time) const
{
    time = m_pTime->dateTime();
}

void ManualCalibrateTimeBox::slot_checkSynPCTime(bool checked)
{
    m_pTime->setEnabled(!checked);
}

void ManualCalibrateTimeBox::slot_save()
{
    accept();
}

void ManualCalibrateTimeBox::slot_cancel()
{
    reject();
}

void ManualCalibrateTimeBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    m_pSyncPC->setGeometry(60, 60, 300, 24);
    m_pLabel->setGeometry(60, 100, 100, 26);
    m_pTime->setGeometry(165, 100, 180, 26);
    m_pCancel->setGeometry(100, 170, 90, 30);
    m_pSave->setGeometry(220, 170, 90, 30);
}

} // namespace DEVICE
