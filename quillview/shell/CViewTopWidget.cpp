/*
 * Stretches each listed page over the whole widget on every resize; adding a page does not size
 * it.
 */
#include "CViewTopWidget.h"

CViewTopWidget::CViewTopWidget(QWidget* parent, unsigned int)
    : QFrame(parent, Qt::WindowFlags())
{
    setAutoFillBackground(true);
}

void CViewTopWidget::resizeEvent(QResizeEvent*)
{
    for (QWidget* page : m_Pages)
        page->setGeometry(0, 0, width(), height());
}
