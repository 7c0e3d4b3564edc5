// The cell tool bar: a small frameless tool window that a video pane shows along the bottom of
// the cell under the pointer. Its buttons call the owning pane's slots by name (close preview,
// snapshot, PTZ, talkback, camera settings, zoom, fit) and open the volume pop-up; the bar
// shows or hides the PTZ, talkback and audio buttons by what the cell's channel can do, and
// passes the pop-up's audio switch on.
//
// User-interface thread only.
#pragma once

#include "CCellToolBar.h"

class CTXBar : public CCellToolBar
{
    Q_OBJECT
public:
    // parent: the owning pane, not null.
    explicit CTXBar(QWidget* parent);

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
    QAction* AddButton(const char* image, const char* tip, QObject* receiver, const char* slot);

    bool m_bAudioSupport;
    QAction* m_pTalkback;
    QAction* m_pPTZ;
};
