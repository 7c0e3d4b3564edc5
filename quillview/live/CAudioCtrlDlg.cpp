#include "CAudioCtrlDlg.h"

#include "Lexa.h"

#include <QHBoxLayout>
#include <QPushButton>

CAudioCtrlDlg::CAudioCtrlDlg(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_pSwitch(new QPushButton(this)),
      m_bOn(false)
{
    QHBoxLayout* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pSwitch);
    setStyleSheet(QStringLiteral("QWidget { background-color:rgb(28,35,41); color: rgb(192,193,194); }"));
    connect(m_pSwitch, &QPushButton::clicked, this, &CAudioCtrlDlg::slot_switch);
    UpdateStatu(false);
    adjustSize();
}

void CAudioCtrlDlg::UpdateStatu(bool on)
{
    m_bOn = on;
    m_pSwitch->setText(LANGUAGE_SRC_GetResourceString(on ? "IDCS_CLOSE_AUDIO" : "IDCS_OPEN_AUDIO"));
}

void CAudioCtrlDlg::slot_switch()
{
    UpdateStatu(!m_bOn);
    emit sig_statuChange(m_bOn);
}
