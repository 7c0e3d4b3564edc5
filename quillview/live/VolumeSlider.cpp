/*
 * Maps between a handle position measured from the top and a volume that rises from the bottom.
 * Mouse input goes through UpdateVolume to the media library; showing the widget reads the volume
 * back and places the handle. Painting lays the lit picture over the dark one.
 */
#include "VolumeSlider.h"

#include "skin/SkinPictures.h"
#include "Vesko.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

VolumeSlider::VolumeSlider(QWidget* parent)
    : QWidget(parent), m_nHandlePos(0), m_nVolume(70), m_nMinVolume(0), m_nMaxVolume(100),
      m_bOn(true), m_OnSource(SkinPicture::audio_slider_on),
      m_OffSource(SkinPicture::audio_slider_off)
{
    setObjectName(QStringLiteral("volumeSlider"));
}

void VolumeSlider::UpdateStatu(bool on)
{
    m_bOn = on;
    repaint();
}

void VolumeSlider::UpdateVolume(int y)
{
    if (!m_bOn)
        return;
    const int h = height();
    // A drag can leave the widget, so y is held between 0 and the height.
    m_nHandlePos = std::min(std::max(y, 0), h);
    repaint();
    if (h <= 0)
        return;
    // With height 200 and y 50 this gives 100 * 150 / 200 = 75.
    m_nVolume = m_nMinVolume + (m_nMaxVolume - m_nMinVolume) * (h - m_nHandlePos) / h;
    VESKO_SetVolume(static_cast<unsigned short>(m_nVolume));
}

void VolumeSlider::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    unsigned short volume = static_cast<unsigned short>(m_nVolume);
    // If the read fails, the last known volume stays, 70 at first.
    if (VESKO_GetVolume(volume))
        m_nVolume = volume;
    const int h = height();
    // The inverse mapping: volume 75 at height 200 puts the handle at 50.
    m_nHandlePos = static_cast<int>(h - static_cast<double>(m_nVolume - m_nMinVolume)
                                            / (m_nMaxVolume - m_nMinVolume) * h);
}

void VolumeSlider::mousePressEvent(QMouseEvent* event) { UpdateVolume(event->y()); }

void VolumeSlider::mouseMoveEvent(QMouseEvent* event) { UpdateVolume(event->y()); }

void VolumeSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_OffImage);
    if (m_bOn && m_nHandlePos < height())
        painter.drawPixmap(0, m_nHandlePos, m_OnImage, 0, m_nHandlePos, width(),
                           height() - m_nHandlePos);
}

void VolumeSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Scaled from the untouched source each time, so repeated resizing does not blur the picture
    // further.
    if (!m_OnSource.isNull())
        m_OnImage = m_OnSource.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!m_OffSource.isNull())
        m_OffImage = m_OffSource.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
