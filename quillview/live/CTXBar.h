// The cell tool bar: a small frameless tool window that a video pane shows along the bottom of
// the cell under the pointer. Its buttons call the owning pane's slots (close preview,
// snapshot, PTZ, talkback, camera settings, zoom, fit; connected by connectTo) and open the
// volume pop-up; the bar shows or hides the PTZ, talkback and audio buttons by what the cell's
// channel can do, and passes the pop-up's audio switch on. While shown, it follows the stream
// description of its channel (what the device reports of its streams, audio and PTZ): a
// change in the node tree shows at once, the audio button keeping the state its owner gave.
//
// User-interface thread only, but for the node-update calls, which come on the node manager's
// thread and reach the bar queued; it registers with the node manager in its constructor and
// unregisters in its destructor.
#pragma once

#include "BaseTypes.h"
#include "CCellToolBar.h"
#include "CUpdateOperator.h"
#include "widgets/MyToolbarButton.h"

class CTXBar : public CCellToolBar, public CUpdateOperator
{
    Q_OBJECT
public:
    // The buttons that call the pane.
    enum PaneButton {
        BTN_CLOSE_PREVIEW,
        BTN_SNAP,
        BTN_PTZ,
        BTN_TALKBACK,
        BTN_CAMERA_CONFIG,
        BTN_ZOOM,
        BTN_FIT,
        PANE_BUTTON_COUNT
    };

    // parent: the owning pane, not null.
    explicit CTXBar(QWidget* parent);
    ~CTXBar() override;

    // Connects the buttons to the pane's slots of the same names; a renamed slot does not
    // compile.
    template <class Pane>
    void connectTo(Pane* pane)
    {
        Connect(BTN_CLOSE_PREVIEW, pane, &Pane::slot_ClosePreview);
        Connect(BTN_SNAP, pane, &Pane::slot_Snap);
        Connect(BTN_PTZ, pane, &Pane::slot_PTZCtrl);
        Connect(BTN_TALKBACK, pane, static_cast<void (Pane::*)()>(&Pane::slot_PTZTalkBack));
        Connect(BTN_CAMERA_CONFIG, pane, &Pane::slot_CarmeraConfig);
        Connect(BTN_ZOOM, pane, &Pane::slot_zoomOut);
        Connect(BTN_FIT, pane, &Pane::slot_DispalyWithWindowSize);
    }

    void UpdateButtonState(int channel);
    // False (nothing changes) for a channel without audio.
    bool SetAudioBtnState(bool on);
    bool SetRecBtnState(bool) { return true; }

    bool IsAudioSupport() const { return m_bAudioSupport; }
    QAction* PTZAction() const { return m_pPTZ; }
    QAction* TalkbackAction() const { return m_pTalkback; }

    // Node-update observer (node manager's thread): a channel's stream description changed.
    void AddStreamInfoItem(const CLocalNode* node, CConfigPack& pack) override;
    void ModifyStreamInfoItem(const CLocalNode* oldNode, const CLocalNode* newNode,
                              CConfigPack& pack) override;

signals:
    void sig_AudioStatuChange(bool on);
    // Emitted on the node manager's thread; reaches slot_StreamInfoChanged queued.
    void sig_StreamInfoChanged(tuint32 node);

public slots:
    void slot_AudioStatuChange(bool on);

private slots:
    // A shown bar of that channel takes its buttons from the node again.
    void slot_StreamInfoChanged(tuint32 node);

private:
    QAction* AddButton(const char* image, const char* tip, MyToolbarButton*& button);
    template <class Pane>
    void Connect(PaneButton button, Pane* pane, void (Pane::*slot)())
    {
        connect(m_pPaneButtons[button], &QAbstractButton::clicked, pane, slot);
    }

    MyToolbarButton* m_pPaneButtons[PANE_BUTTON_COUNT];

    bool m_bAudioSupport;
    // The channel last given to UpdateButtonState and the audio state last given to
    // SetAudioBtnState: what a refresh shows again.
    unsigned int m_dwChannel;
    bool m_bAudioOpened;
    QAction* m_pTalkback;
    QAction* m_pPTZ;
};
