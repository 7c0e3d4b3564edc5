/*
 * Builds the cell's buttons and shows or hides some of them by what the current channel supports.
 * UpdateButtonState sets the channel and its buttons, and SetAudioBtnState then picks which of the
 * two audio buttons is seen. Node changes arrive on another thread, cross over as a queued signal
 * carrying only the node id, and run both steps again if the bar is visible and on that channel.
 */
#include "CTXBar.h"

#include "skin/SkinPictures.h"
#include "CAudioCtrlDlg.h"
#include "device/NodeInfoHelper.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Garnet.h"
#include "Lexa.h"

#include <QAction>
#include <QEvent>

CTXBar::CTXBar(QWidget* parent)
    : CCellToolBar(parent), m_bAudioSupport(false), m_dwChannel(0), m_bAudioOpened(false),
      m_pTalkback(nullptr), m_pPTZ(nullptr)
{
    // Qt calls connected slots in the order of connection, so the bar's own button changes before
    // the signal is passed on to its listeners.
    connect(m_pAudioCtrl, &CAudioCtrlDlg::sig_statuChange, this, &CTXBar::slot_AudioStatuChange);
    connect(m_pAudioCtrl, &CAudioCtrlDlg::sig_statuChange, this, &CTXBar::sig_AudioStatuChange);
    AddButton(SkinPicture::Btn_Close_Preview, "IDCS_CLOSE_PREVIEW",
              m_pPaneButtons[BTN_CLOSE_PREVIEW]);
    AddButton(SkinPicture::Btn_Snap_Image, "IDCS_SNAP", m_pPaneButtons[BTN_SNAP]);
    m_pPTZ = AddButton(SkinPicture::Btn_PTZ_Ctrl, "IDCS_PTZ_CTRL", m_pPaneButtons[BTN_PTZ]);
    m_pTalkback = AddButton(SkinPicture::Btn_Audio_Talkback, "IDCS_PTZ_TALKBACK",
                            m_pPaneButtons[BTN_TALKBACK]);
    AddButton(SkinPicture::Btn_Monitor_Spot_Cfg, "IDCS_CAMERA_CONFIG",
              m_pPaneButtons[BTN_CAMERA_CONFIG]);
    // One pointer serves both audio buttons: the second AddButton overwrites it, so each connect
    // has to follow its own AddButton directly.
    MyToolbarButton* audio = nullptr;
    m_pAudioOn = AddButton(SkinPicture::Btn_Audio_Opend, "IDCS_OPEN_AUDIO", audio);
    connect(audio, &QAbstractButton::clicked, this, &CCellToolBar::slot_showAudioCtrl);
    m_pAudioOff = AddButton(SkinPicture::Btn_Audio_Closed, "IDCS_CLOSE_AUDIO", audio);
    connect(audio, &QAbstractButton::clicked, this, &CCellToolBar::slot_showAudioCtrl);
    m_pAudioOff->setVisible(false);
    AddButton(SkinPicture::Btn_Image_Zoom_Out, "IDCS_ZOOM_IN", m_pPaneButtons[BTN_ZOOM]);
    AddButton(SkinPicture::Btn_Image_Corrent_Size, "IDCS_DISPLAY_WITH_WINDOW_SIZE",
              m_pPaneButtons[BTN_FIT]);
    // The node manager calls from its update thread, with its locks held: the bar reads the
    // node later, on its own thread.
    connect(this, &CTXBar::sig_StreamInfoChanged, this, &CTXBar::slot_StreamInfoChanged,
            Qt::QueuedConnection);
    GARNET_AddNodeUpdateObserver(this);
}

CTXBar::~CTXBar()
{
    // Returns once no call is running; none arrives afterwards, and a queued one is dropped.
    GARNET_DelNodeUpdateObserver(this);
}

// Stores the button through the reference for click connections and returns the toolbar action,
// which is what the other methods use to show or hide it.
QAction* CTXBar::AddButton(const char* image, const char* tip, MyToolbarButton*& button)
{
    button = new MyToolbarButton(QString::fromLatin1(image), this);
    button->setToolTip(LANGUAGE_SRC_GetResourceString(tip));
    return addWidget(button);
}

// Channel 0 means no channel and hides the PTZ, talkback and audio buttons. For a channel with
// audio this always ends with m_pAudioOn visible, whatever m_bAudioOpened says, so a caller that
// knows the real state must call SetAudioBtnState afterwards.
void CTXBar::UpdateButtonState(int channel)
{
    const unsigned int id = static_cast<unsigned int>(channel);
    m_dwChannel = id;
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
        // Talkback is asked of the device, not the channel, so the node is looked up for its
        // device id; only that number leaves the block.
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
    // Remembered even when the channel has no audio, so a refresh can show the right button if the
    // channel gains audio later.
    m_bAudioOpened = on;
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

void CTXBar::AddStreamInfoItem(const CLocalNode* node, CConfigPack&)
{
    if (node)
        emit sig_StreamInfoChanged(node->GetNodeID());
}

// Only the new node's id is sent, so the queued slot never touches a node pointer that may have
// changed by then.
void CTXBar::ModifyStreamInfoItem(const CLocalNode*, const CLocalNode* node, CConfigPack&)
{
    if (node)
        emit sig_StreamInfoChanged(node->GetNodeID());
}

// Node 0 is refused explicitly because m_dwChannel is also 0 while the bar has no channel, and the
// two would match.
void CTXBar::slot_StreamInfoChanged(tuint32 node)
{
    // A hidden bar is brought up to date by its owner when it is shown next.
    if (!isVisible() || node == 0 || node != m_dwChannel)
        return;
    const bool opened = m_bAudioOpened;
    UpdateButtonState(static_cast<int>(node));
    // Must come second: UpdateButtonState has just made m_pAudioOn visible, and with opened false
    // this call swaps it for m_pAudioOff.
    SetAudioBtnState(opened);
}
