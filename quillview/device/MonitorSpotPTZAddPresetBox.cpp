#include "MonitorSpotPTZAddPresetBox.h"

#include "config/CAppHelper.h"
#include "widgets/FormRow.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include <Lexa.h>

#include <QLabel>

namespace DEVICE {

MonitorSpotPTZAddPresetBox::MonitorSpotPTZAddPresetBox(const QString& title, QWidget* parent)
    : CustomDialog(parent)
{
    m_pLabel = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_NEW_NAME"), this);
    m_pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pLabel->setProperty("skinText", "caption");
    m_pName = new QluLineEdit(this);
    m_pName->setObjectName(QStringLiteral("nameEdit"));
    m_pName->setMaxLength(MAX_NAME_BYTES);
    m_pOk = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this);
    m_pOk->setObjectName(QStringLiteral("okButton"));
    m_pOk->setDefault(true);
    m_pCancel = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    setTitle(title);
    resize(445, 175);
    m_pName->setFocus();
    connect(m_pOk, &QluPushButton::clicked, this, &MonitorSpotPTZAddPresetBox::slot_enter);
    connect(m_pCancel, &QluPushButton::clicked, this, &MonitorSpotPTZAddPresetBox::slot_cancel);
}

void MonitorSpotPTZAddPresetBox::setName(const QString& name)
{
    m_pName->setText(name);
    m_pName->selectAll();
}

void MonitorSpotPTZAddPresetBox::slot_enter()
{
    QString name = m_pName->text().trimmed();
    if (name.isEmpty()) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_PROMPT_PRESET_NAME_EMPTY"));
        return;
    }
    CAppHelper::StringCutBytesByUTF8(name, MAX_NAME_BYTES);
    m_strName = name;
    accept();
}

void MonitorSpotPTZAddPresetBox::slot_cancel()
{
    reject();
}

void MonitorSpotPTZAddPresetBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    FormRow(m_pLabel, m_pName).Place({10, 110, 130, 240, 0, 0, 26}, 60);
    m_pCancel->setGeometry(120, 120, 90, 30);
    m_pOk->setGeometry(240, 120, 90, 30);
}

} // namespace DEVICE
