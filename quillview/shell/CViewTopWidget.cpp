#include "CViewTopWidget.h"

CViewTopWidget::CViewTopWidget(QWidget* parent, unsigned int)
    : QFrame(parent, Qt::WindowFlags())
{
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("CViewTopWidget { background-color: black; }"));
}

void CViewTopWidget::resizeEvent(QResizeEvent*)
{
    for (QWidget* page : m_Pages)
        page->setGeometry(0, 0, width(), height());
}
