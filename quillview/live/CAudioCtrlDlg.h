// Placeholder until the playback pages land: the volume pop-up of the video tool bars, reduced
// to the audio switch. It reports the switch with sig_statuChange and stays inside the
// rectangle its owner gives it.
#pragma once

#include <QRect>
#include <QWidget>

class QPushButton;

class CAudioCtrlDlg : public QWidget
{
    Q_OBJECT
public:
    explicit CAudioCtrlDlg(QWidget* parent = nullptr);

    // The audio state the switch shows.
    void UpdateStatu(bool on);
    bool IsAudioOn() const { return m_bOn; }
    // Global rectangle within which the pop-up is placed.
    void setBoundingRect(const QRect& rect) { m_BoundingRect = rect; }
    QRect boundingRect() const { return m_BoundingRect; }

signals:
    void sig_statuChange(bool on);

private slots:
    void slot_switch();

private:
    QPushButton* m_pSwitch;
    QRect m_BoundingRect;
    bool m_bOn;
};
