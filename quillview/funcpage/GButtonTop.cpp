/*
 * Keeps the expanded state of the title bar and turns arrow clicks into requests. A click flips
 * the stored state and emits it; the receiver answers with changeStatu, which stores the same
 * value again and updates caption and arrow.
 */
#include "GButtonTop.h"

#include "skin/SkinPictures.h"
#include "widgets/StretchImage.h"
#include "widgets/QluButton.h"
#include "widgets/SkinStyleSheet.h"

#include <QResizeEvent>

GButtonTop::GButtonTop(const QString& caption, QWidget* parent)
    : QLabel(parent), m_bExpanded(true)
{
    m_pMiddle = new StretchImage(SkinPicture::PaneHeadM, this);
    m_pLeft = new StretchImage(SkinPicture::PaneHeadL, this);
    m_pRight = new StretchImage(SkinPicture::PaneHeadR, this);
    m_pCaption = new QLabel(caption, this);
    m_pCaption->setObjectName(QStringLiteral("caption"));
    m_pArrow = new QluButton(this);
    m_pArrow->setObjectName(QStringLiteral("arrowButton"));
    connect(m_pArrow, &QluButton::clicked, this, &GButtonTop::slot_statuChanged);
    // Gives the arrow its first look without emitting, as nobody is connected yet.
    changeStatu(true);
}

void GButtonTop::setText(const QString& text) { m_pCaption->setText(text); }

QString GButtonTop::text() const { return m_pCaption->text(); }

void GButtonTop::changeStatu(bool expanded)
{
    m_bExpanded = expanded;
    m_pCaption->setVisible(expanded);
    SkinStyleSheet::setLook(m_pArrow, "expanded", expanded);
}

void GButtonTop::slot_statuChanged(bool)
{
    // The button's own checked argument is ignored; the stored state alone decides, so it must
    // match the look when a click arrives.
    m_bExpanded = !m_bExpanded;
    emit sig_statuChanged(m_bExpanded);
}

void GButtonTop::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    m_pMiddle->setGeometry(0, 0, w, h);
    m_pLeft->setGeometry(0, 0, 50, h);
    m_pRight->setGeometry(w - 40, 0, 40, h);
    m_pCaption->setGeometry(10, 5, w - 20, h - 10);
    // Placed from the right edge, the arrow still fits a collapsed bar: at a width of 33 it covers
    // 3 to 28.
    m_pArrow->setGeometry(w - 30, 3, 25, 25);
}
