/*
 * Lays out a slider and a mute button in a small pop-up, keeps both showing one audio state, and
 * hides the pop-up once the pointer leaves the bounding rectangle.
 */
#include "CAudioCtrlDlg.h"

#include "VolumeSlider.h"
#include "shell/PopupToolHelper.h"
#include "widgets/QluButton.h"
#include "widgets/SkinStyleSheet.h"

#include <QMouseEvent>

CAudioCtrlDlg::CAudioCtrlDlg(QWidget* parent)
    : QMenu(parent), m_pSlider(new VolumeSlider(this)), m_pMute(new QluButton(this)),
      m_bAudioOn(true)
{
    setObjectName(QStringLiteral("volumePopup"));
    setFixedSize(40, 125);
    // Delivers mouse moves without a pressed button, which the hiding in mouseMoveEvent relies on.
    setMouseTracking(true);
    m_pMute->setObjectName(QStringLiteral("muteButton"));
    connect(m_pMute, &QPushButton::clicked, this, &CAudioCtrlDlg::slot_ClickAudio);
    UpdateStatu(true);
}

void CAudioCtrlDlg::UpdateStatu(bool on)
{
    m_bAudioOn = on;
    SkinStyleSheet::setLook(m_pMute, "audioOn", on);
    m_pSlider->UpdateStatu(on);
}

// The signal follows the update, so receivers already see the new state; UpdateStatu alone does
// not emit it.
void CAudioCtrlDlg::slot_ClickAudio()
{
    UpdateStatu(!m_bAudioOn);
    emit sig_statuChange(m_bAudioOn);
}

void CAudioCtrlDlg::mouseMoveEvent(QMouseEvent* event)
{
    // Until setBoundingRect is called the rectangle is empty and contains no point, so the first
    // move hides the pop-up.
    if (!m_BoundingRect.contains(event->globalPos())) {
        hide();
        return;
    }
    QMenu::mouseMoveEvent(event);
}

void CAudioCtrlDlg::resizeEvent(QResizeEvent* event)
{
    QMenu::resizeEvent(event);
    m_pSlider->setGeometry(10, 15, 20, 64);
    m_pMute->setGeometry(8, 90, 24, 24);
}

void CAudioCtrlDlg::showEvent(QShowEvent* event)
{
    // Opened above its button, it would reach past the top of the screen in a cell there.
    PopupToolHelper::KeepOnScreen(this);
    QMenu::showEvent(event);
}
