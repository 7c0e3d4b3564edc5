#include "PlaybackTXBar.h"

#include "device/NodeInfoHelper.h"
#include "live/CAudioCtrlDlg.h"
#include "widgets/MyToolbarButton.h"

#include "Lexa.h"

#include <QAction>
#include <QEvent>

PlaybackTXBar::PlaybackTXBar(QWidget* parent)
    : QluToolBar(parent), m_pAudioOn(nullptr), m_pAudioOff(nullptr),
      m_pAudioCtrl(new CAudioCtrlDlg(this))
{
    setObjectName(QStringLiteral("playbackCellToolBar"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setStyleSheet(QStringLiteral("QToolBar { background-color:rgb(28,35,41); border:none;}"));
    hide();
    AddButton(":/skin/Btn_Close_Preview.png", "IDCS_CLOSE_PREVIEW", "txClose", &PlaybackTXBar::sig_Close);
    AddButton(":/skin/Btn_Snap_Image.png", "IDCS_SNAP", "txSnap", &PlaybackTXBar::sig_Snap);
    m_pAudioOn = AddButton(":/skin/Btn_Audio_Opend.png", "IDCS_OPEN_AUDIO", "txAudioOn",
                           &PlaybackTXBar::slot_showAudioCtrl);
    m_pAudioOff = AddButton(":/skin/Btn_Audio_Closed.png", "IDCS_CLOSE_AUDIO", "txAudioOff",
                            &PlaybackTXBar::slot_showAudioCtrl);
    m_pAudioOff->setVisible(false);
    AddButton(":/skin/Btn_Image_Zoom_Out.png", "IDCS_ZOOM_IN", "txZoom", &PlaybackTXBar::sig_ZoomOut);
    AddButton(":/skin/Btn_Image_Corrent_Size.png", "IDCS_DISPLAY_WITH_WINDOW_SIZE", "txNormalSize",
              &PlaybackTXBar::sig_NormalSize);
    connect(m_pAudioCtrl, &CAudioCtrlDlg::sig_statuChange, this, &PlaybackTXBar::slot_AudioStatuChange);
    connect(m_pAudioCtrl, &CAudioCtrlDlg::sig_statuChange, this, &PlaybackTXBar::sig_AudioStatuChange);
}

template <typename Slot>
QAction* PlaybackTXBar::AddButton(const char* image, const char* tip, const char* name, Slot slot)
{
    MyToolbarButton* button = new MyToolbarButton(QString::fromLatin1(image), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(LANGUAGE_SRC_GetResourceString(tip));
    connect(button, &QPushButton::clicked, this, slot);
    return addWidget(button);
}

void PlaybackTXBar::UpdateAudioState(int channel, bool opened)
{
    if (channel != 0 && CNodeInfoHelper(static_cast<unsigned int>(channel)).SupportAudioCtrl()) {
        UpdateAudioState(opened);
        return;
    }
    m_pAudioOn->setVisible(false);
    m_pAudioOff->setVisible(false);
}

void PlaybackTXBar::UpdateAudioState(bool opened)
{
    m_pAudioOn->setVisible(opened);
    m_pAudioOff->setVisible(!opened);
}

void PlaybackTXBar::slot_AudioStatuChange(bool opened) { UpdateAudioState(opened); }

void PlaybackTXBar::setBoundingRect(const QRect& rect) { m_pAudioCtrl->setBoundingRect(rect); }

void PlaybackTXBar::slot_showAudioCtrl()
{
    QWidget* button = qobject_cast<QWidget*>(sender());
    if (!button)
        return;
    const QPoint p = button->mapToGlobal(QPoint(0, 0));
    m_pAudioCtrl->UpdateStatu(m_pAudioOn->isVisible());
    m_pAudioCtrl->move(p.x(), p.y() - m_pAudioCtrl->height());
    m_pAudioCtrl->show();
}

void PlaybackTXBar::hideEvent(QHideEvent* event)
{
    QluToolBar::hideEvent(event);
    m_pAudioCtrl->hide();
}

void PlaybackTXBar::mousePressEvent(QMouseEvent* event)
{
    QluToolBar::mousePressEvent(event);
    lower();
}

void PlaybackTXBar::changeEvent(QEvent* event)
{
    QluToolBar::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && parentWidget())
        parentWidget()->activateWindow();
}
