/*
 * Lays out a fixed-size dialog around one time edit. The buttons only end the dialog as accepted
 * or rejected; the typed time stays in the edit, where time() reads it, so the dialog has to
 * outlive that call.
 */
#include "PB_InputTimeDlg.h"

#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/QluTimeEdit.h"

#include "Lexa.h"

#include <QApplication>

PB_InputTimeDlg::PB_InputTimeDlg(QWidget* parent)
    : CustomDialog(parent), m_pLabel(new QluLabel(LANGUAGE_SRC_GetResourceString("IDCS_INPUT_TIME"), this)),
      m_pTimeEdit(new QluTimeEdit(this)),
      m_pOK(new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this)),
      m_pCancel(new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this))
{
    setObjectName(QStringLiteral("inputTimeDialog"));
    setFixedSize(425, 230);
    m_pLabel->setGeometry(10, 90, 150, 26);
    m_pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = QApplication::font();
    font.setPixelSize(12);
    m_pLabel->setFont(font);
    m_pLabel->setProperty("skinText", "playbackCaption");
    m_pTimeEdit->setObjectName(QStringLiteral("timeEdit"));
    m_pTimeEdit->setGeometry(170, 90, 150, 26);
    m_pTimeEdit->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    // Only a starting value: a caller that wants another time calls setTime before running the
    // dialog.
    m_pTimeEdit->setTime(QTime::currentTime());
    m_pOK->setObjectName(QStringLiteral("okButton"));
    m_pOK->setGeometry(110, 170, 90, 32);
    m_pOK->setDefault(true);
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    m_pCancel->setGeometry(230, 170, 90, 32);
    connect(m_pOK, &QPushButton::clicked, this, &PB_InputTimeDlg::slot_enter);
    connect(m_pCancel, &QPushButton::clicked, this, &PB_InputTimeDlg::slot_cancel);
}

QTime PB_InputTimeDlg::time() const { return m_pTimeEdit->time(); }

void PB_InputTimeDlg::setTime(const QTime& time) { m_pTimeEdit->setTime(time); }

void PB_InputTimeDlg::slot_enter() { accept(); }

// Cancelling does not put the edit back, so time() still returns what was typed; the dialog's
// result has to be looked at first.
void PB_InputTimeDlg::slot_cancel() { reject(); }
