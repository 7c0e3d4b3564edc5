#include "TitleLineViewBase.h"

#include "PageTitleStyle.h"

#include <QLabel>
#include <QResizeEvent>

TitleLineViewBase::TitleLineViewBase(QWidget* parent, bool scrolling)
    : TitleViewBase(parent, scrolling)
{
    m_pLine = new QLabel(this);
    m_pLine->setObjectName(QStringLiteral("titleLine"));
    m_pLine->setStyleSheet(PageTitleStyle::LineStyle(QStringLiteral("QLabel")));
}

void TitleLineViewBase::resizeEvent(QResizeEvent* event)
{
    TitleViewBase::resizeEvent(event);
    m_pLine->setGeometry(0, 140, event->size().width(), 1);
}
