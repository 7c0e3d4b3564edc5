#include "CTXBar.h"

#include "CAudioCtrlDlg.h"
#include "device/NodeInfoHelper.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Lexa.h"

#include <QAction>
#include <QEvent>

CTXBar::CTXBar(QWidget* parent)
    : CCellToolBar(parent), m_bAudioSupport(false), m_pTalkback(nullptr), m_pPTZ(nullptr)
{
    connect(m_pAudioCtrl, &CAudioCtrlDlg::sig_statuChange, this, &CTXBar::slot_AudioStatuChange);
    connect(m_pAudioCtrl, &CAudioCtrlDlg::sig_statuChange, this, &CTXBar::sig_AudioStatuChange);
    AddButton(":/skin/Btn_Close_Preview.png", "IDCS_CLOSE_PREVIEW",
              m_pPaneButtons[BTN_CLOSE_PREVIEW]);
    AddButton(":/skin/Btn_Snap_Image.png", "IDCS_SNAP", m_pPaneButtons[BTN_SNAP]);
    m_pPTZ = AddButton(":/skin/Btn_PTZ_Ctrl.png", "IDCS_PTZ_CTRL", m_pPaneButtons[BTN_PTZ]);
    m_pTalkback = AddButton(":/skin/Btn_Audio_Talkback.png", "IDCS_PTZ_TALKBACK",
                            m_pPaneButtons[BTN_TALKBACK]);
    AddButton(":/skin/Btn_Monitor_Spot_Cfg.png", "IDCS_CAMERA_CONFIG",
              m_pPaneButtons[BTN_CAMERA_CONFIG]);
    MyToolbarButton* audio = nullptr;
    m_pAudioOn = AddButton(":/skin/Btn_Audio_Opend.png", "IDCS_OPEN_AUDIO", audio);
    connect(audio, &QAbstractButton::clicked, this, &CCellToolBar::slot_showAudioCtrl);
    m_pAudioOff = AddButton(":/skin/Btn_Audio_Closed.png", "IDCS_CLOSE_AUDIO", audio);
    connect(audio, &QAbstractButton::clicked, this, &CCellToolBar::slot_showAudioCtrl);
    m_pAudioOff->setVisible(false);
    AddButton(":/skin/Btn_Image_Zoom_Out.png", "IDCS_ZOOM_IN", m_pPaneButtons[BTN_ZOOM]);
    AddButton(":/skin/Btn_Image_Corrent_Size.png", "IDCS_DISPLAY_WITH_WINDOW_SIZE",
              m_pPaneButtons[BTN_FIT]);
}

QAction* CTXBar::AddButton(const char* image, const char* tip, MyToolbarButton*& button)
{
    button = new MyToolbarButton(QString::fromLatin1(image), this);
    button->setToolTip(LANGUAGE_SRC_GetResourceString(tip));
    return addWidget(button);
}

void CTXBar::UpdateButtonState(int channel)
{
    const unsigned int id = static_cast<unsigned int>(channel);
    if (id == 0) {
        m_pPTZ->setVisible(false);
        m_pTalkback->setVisible(false);
        m_bAudioSupport = false;
        m_pAudioOff->setVisible(false);
        m_pAudioOn->setVisible(false);
        return;
    }
    m_pPTZ->setVisible(CNodeInfoHelper(id).SupportPTZCtrl() != 0);
    // A channel the node tree does not know has no device to ask: no talkback then.
    unsigned int device = 0;
    {
        COneNodeIterator nodes(id);
        if (CLocalNode* node = nodes.GetNode())
            device = node->GetDevID();
    }
    m_pTalkback->setVisible(device != 0 && CNodeInfoHelper(device).SupportFunTalkback() != 0);
    if (CNodeInfoHelper(id).SupportAudioCtrl()) {
        m_bAudioSupport = true;
        m_pAudioOff->setVisible(false);
        m_pAudioOn->setVisible(true);
    } else {
        m_bAudioSupport = false;
        m_pAudioOff->setVisible(false);
        m_pAudioOn->setVisible(false);
    }
}

bool CTXBar::SetAudioBtnState(bool on)
{
    if (!m_bAudioSupport)
        return false;
    m_pAudioOn->setVisible(on);
    m_pAudioOff->setVisible(!on);
    return true;
}

void CTXBar::slot_AudioStatuChange(bool on)
{
    if (m_bAudioSupport)
        SetAudioBtnState(on);
}
