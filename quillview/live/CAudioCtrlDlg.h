// The volume pop-up of the video tool bars: a vertical volume slider for the media library's
// output volume and a mute button that switches the audio of the tool bar's window. It hides
// itself when the mouse leaves the window the tool bar belongs to (the bounding rectangle, in
// global coordinates). Shown, it keeps inside the available area of its screen.
//
// User-interface thread only.
#pragma once

#include <QMenu>
#include <QRect>

class QluButton;
class VolumeSlider;

class CAudioCtrlDlg : public QMenu
{
    Q_OBJECT
public:
    explicit CAudioCtrlDlg(QWidget* parent = nullptr);

    // The audio state the mute button and the slider show.
    void UpdateStatu(bool on);
    bool IsAudioOn() const { return m_bAudioOn; }
    void setBoundingRect(const QRect& rect) { m_BoundingRect = rect; }
    QRect boundingRect() const { return m_BoundingRect; }
    VolumeSlider* Slider() const { return m_pSlider; }
    QluButton* MuteButton() const { return m_pMute; }

signals:
    void sig_statuChange(bool on);

public slots:
    void slot_ClickAudio();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    VolumeSlider* m_pSlider;
    QluButton* m_pMute;
    bool m_bAudioOn;
    QRect m_BoundingRect;
};
