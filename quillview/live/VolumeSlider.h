// The vertical volume slider of the volume pop-up: the volume rises upwards, a press or drag
// sets the media library's output volume (for all sound at once), and the lit part grows from
// the bottom. While the audio is off it shows only the dark picture and ignores the mouse.
//
// User-interface thread only.
#pragma once

#include <QPixmap>
#include <QWidget>

class VolumeSlider : public QWidget
{
    Q_OBJECT
public:
    explicit VolumeSlider(QWidget* parent = nullptr);

    void UpdateStatu(bool on);
    // As a press at height y.
    void UpdateVolume(int y);
    int Volume() const { return m_nVolume; }
    int HandlePos() const { return m_nHandlePos; }
    bool IsOn() const { return m_bOn; }

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap m_OnImage;
    QPixmap m_OffImage;
    int m_nHandlePos;
    int m_nVolume;
    int m_nMinVolume;
    int m_nMaxVolume;
    bool m_bOn;
    QPixmap m_OnSource;
    QPixmap m_OffSource;
};
