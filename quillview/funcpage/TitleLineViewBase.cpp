/*
 * Adds a one-pixel line inside the lower edge of the 150-pixel title band; being created after the
 * band picture, it is drawn over it.
 */
#include "TitleLineViewBase.h"


#include <QLabel>
#include <QResizeEvent>

TitleLineViewBase::TitleLineViewBase(QWidget* parent, bool scrolling)
    : TitleViewBase(parent, scrolling)
{
    m_pLine = new QLabel(this);
    m_pLine->setObjectName(QStringLiteral("titleLine"));
}

void TitleLineViewBase::resizeEvent(QResizeEvent* event)
{
    TitleViewBase::resizeEvent(event);
    m_pLine->setGeometry(0, 140, event->size().width(), 1);
}
