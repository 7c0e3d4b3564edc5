/*
 * Places the ruler between its buttons and wires each button's click straight to a ruler slot; it
 * holds no scale state of its own. Resizing the bar resizes the ruler, which then works out its
 * pixels per unit again and announces the new scale.
 */
#include "ScaleHeader.h"

#include "skin/SkinPictures.h"
#include "ScaleHeaderItem.h"
#include "widgets/QluButton.h"

namespace PLAYBACK {

namespace {

// A three-state strip: normal, hover and pressed side by side, each `step` pixels wide.
QluButton* StripButton(const char* name, const char* image, int step, QWidget* parent)
{
    QluButton* button = new QluButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    const QString url = QString::fromLatin1(image);
    // The slice widths cut away the two unwanted pictures and leave the wanted one as the
    // stretched centre. For step 18, normal cuts 36 from the right, hover 18 from each side and
    // pressed 36 from the left. The arg calls are chained, so the image path must not contain %2
    // or %3.
    button->setStyleSheet(QStringLiteral("QPushButton{border-image:url(%1) 0 %2 0 0;}"
                                         "QPushButton:hover{border-image:url(%1) 0 %3 0 %3;}"
                                         "QPushButton:pressed{border-image:url(%1) 0 0 0 %2;}")
                              .arg(url)
                              .arg(2 * step)
                              .arg(step));
    return button;
}

} // namespace

ScaleHeader::ScaleHeader(QWidget* parent)
    : QLabel(parent),
      m_pMoveLeft(StripButton("scaleMoveLeft", SkinPicture::playback_kedu003, 18, this)),
      m_pMoveRight(StripButton("scaleMoveRight", SkinPicture::playback_kedu004, 18, this)),
      m_pZoomIn(StripButton("scaleZoomIn", SkinPicture::playback_kedu002, 15, this)),
      m_pZoomOut(StripButton("scaleZoomOut", SkinPicture::playback_kedu001, 15, this)),
      m_pRuler(new ScaleHeaderItem(this))
{
    connect(m_pMoveLeft, &QPushButton::clicked, m_pRuler, &ScaleHeaderItem::slot_ScaleMoveLeft);
    connect(m_pMoveRight, &QPushButton::clicked, m_pRuler, &ScaleHeaderItem::slot_ScaleMoveRight);
    connect(m_pZoomIn, &QPushButton::clicked, m_pRuler, &ScaleHeaderItem::slot_ZoomInScale);
    connect(m_pZoomOut, &QPushButton::clicked, m_pRuler, &ScaleHeaderItem::slot_ZoomOutScale);
}

void ScaleHeader::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_pMoveLeft->setGeometry(7, 7, 18, 25);
    m_pMoveRight->setGeometry(w - 75, 7, 18, 25);
    m_pZoomIn->setGeometry(w - 47, 13, 15, 10);
    m_pZoomOut->setGeometry(w - 25, 13, 15, 10);
    // The ruler starts where the left button ends and stops where the right one starts: at a width
    // of 700 it covers 25 to 625.
    m_pRuler->setGeometry(25, 2, w - 100, h - 3);
}

} // namespace PLAYBACK
