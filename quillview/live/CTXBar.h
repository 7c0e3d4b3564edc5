// The cell tool bar: a small frameless tool window that a video pane shows along the bottom of
// the cell under the pointer. Its buttons call the owning pane's slots (close preview,
// snapshot, PTZ, talkback, camera settings, zoom, fit; connected by connectTo) and open the
// volume pop-up; the bar shows or hides the PTZ, talkback and audio buttons by what the cell's
// channel can do, and passes the pop-up's audio switch on.
//
// User-interface thread only.
#pragma once

#include "CCellToolBar.h"
#include "widgets/MyToolbarButton.h"

class CTXBar : public CCellToolBar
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

signals:
    void sig_AudioStatuChange(bool on);

public slots:
    void slot_AudioStatuChange(bool on);

private:
    QAction* AddButton(const char* image, const char* tip, MyToolbarButton*& button);
    template <class Pane>
    void Connect(PaneButton button, Pane* pane, void (Pane::*slot)())
    {
        connect(m_pPaneButtons[button], &QAbstractButton::clicked, pane, slot);
    }

    MyToolbarButton* m_pPaneButtons[PANE_BUTTON_COUNT];

    bool m_bAudioSupport;
    QAction* m_pTalkback;
    QAction* m_pPTZ;
};
