/*
 * Shows one body widget at a time above a separator strip. setMidView and resizeEvent both compute
 * the body's geometry, so a widget set between two resizes fits at once.
 */
#include "GMiddleView.h"

#include "skin/SkinPictures.h"
#include "widgets/StretchImage.h"

#include <QResizeEvent>

GMiddleView::GMiddleView(QWidget* parent) : QWidget(parent), m_pCurrent(nullptr)
{
    m_pBackground = new QWidget(this);
    m_pBackground->setObjectName(QStringLiteral("middleBackground"));
    m_pSeparatorLeft = new StretchImage(SkinPicture::View_Left_Separation_Left, this);
    m_pSeparatorMiddle =
        new StretchImage(SkinPicture::View_Left_Separation_Middle, this);
    m_pSeparatorRight =
        new StretchImage(SkinPicture::View_Left_Separation_Right, this);
}

void GMiddleView::setMidView(QWidget* w)
{
    if (!w)
        return;
    // Changing the parent hides a widget, hence the show below. The widget replaced stays a hidden
    // child and can be set again.
    w->setParent(this);
    // Setting the current widget again must not hide it.
    if (m_pCurrent && m_pCurrent != w)
        m_pCurrent->hide();
    m_pCurrent = w;
    w->show();
    w->setGeometry(0, 0, width(), height() - 2);
}

void GMiddleView::changeStatu(bool show)
{
    if (m_pCurrent)
        m_pCurrent->setVisible(show);
    m_pSeparatorLeft->setVisible(show);
    m_pSeparatorMiddle->setVisible(show);
    m_pSeparatorRight->setVisible(show);
}

void GMiddleView::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    m_pBackground->setGeometry(0, 0, w, h);
    if (m_pCurrent)
        m_pCurrent->setGeometry(0, 0, w, h - 2);
    m_pSeparatorLeft->setGeometry(0, h - 2, 38, 2);
    // The middle piece takes what the ends leave, 38 + 45 = 83: at a width of 278 it is 195 wide.
    m_pSeparatorMiddle->setGeometry(38, h - 2, w - 83, 2);
    m_pSeparatorRight->setGeometry(w - 45, h - 2, 45, 2);
}
