/*
 * Fills the base cell tool bar with buttons through one helper: the audio pair opens the volume
 * pop-up, the other clicks leave directly as signals of the bar. A state change in the pop-up
 * comes back to switch the audio pair and is passed on as a signal. No more than one of that pair
 * is visible at a time.
 */
#include "PlaybackTXBar.h"

#include "skin/SkinPictures.h"
#include "device/NodeInfoHelper.h"
#include "live/CAudioCtrlDlg.h"
#include "widgets/MyToolbarButton.h"

#include "Lexa.h"

#include <QAction>
#include <QEvent>

PlaybackTXBar::PlaybackTXBar(QWidget* parent)
    : CCellToolBar(parent)
{
    setObjectName(QStringLiteral("playbackCellToolBar"));
    AddButton(SkinPicture::Btn_Close_Preview, "IDCS_CLOSE_PREVIEW", "txClose",
              &PlaybackTXBar::sig_Close);
    AddButton(SkinPicture::Btn_Snap_Image, "IDCS_SNAP", "txSnap", &PlaybackTXBar::sig_Snap);
    m_pAudioOn = AddButton(SkinPicture::Btn_Audio_Opend, "IDCS_OPEN_AUDIO", "txAudioOn",
                           &CCellToolBar::slot_showAudioCtrl);
    m_pAudioOff = AddButton(SkinPicture::Btn_Audio_Closed, "IDCS_CLOSE_AUDIO", "txAudioOff",
                            &CCellToolBar::slot_showAudioCtrl);
    m_pAudioOff->setVisible(false);
    AddButton(SkinPicture::Btn_Image_Zoom_Out, "IDCS_ZOOM_IN", "txZoom",
              &PlaybackTXBar::sig_ZoomOut);
    AddButton(SkinPicture::Btn_Image_Corrent_Size, "IDCS_DISPLAY_WITH_WINDOW_SIZE", "txNormalSize",
              &PlaybackTXBar::sig_NormalSize);
    // Direct connections run in the order they were made, so the bar shows the new state before
    // its own signal tells anyone else.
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
    // The action is handed back because a widget in a tool bar is shown and hidden through its
    // action, not by its own setVisible.
    return addWidget(button);
}

void PlaybackTXBar::UpdateAudioState(int channel, bool opened)
{
    // Channel 0 skips the node lookup and ends with both buttons hidden.
    if (channel != 0 && CNodeInfoHelper(static_cast<unsigned int>(channel)).SupportAudioCtrl()) {
        UpdateAudioState(opened);
        return;
    }
    m_pAudioOn->setVisible(false);
    m_pAudioOff->setVisible(false);
}

void PlaybackTXBar::UpdateAudioState(bool opened)
{
    // Brings one button back even after the other overload hid both.
    m_pAudioOn->setVisible(opened);
    m_pAudioOff->setVisible(!opened);
}

void PlaybackTXBar::slot_AudioStatuChange(bool opened) { UpdateAudioState(opened); }
