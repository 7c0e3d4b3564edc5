/*
 * Builds a task page whose content scrolls below titles that stay in place. The scroll area
 * belongs to the page, the content widget to the scroll area and the description box to the
 * content widget, so the box scrolls while titles, icon and line do not. After TaskViewBase has
 * placed the panel and picture, resizeEvent places the rest, measuring the titles at that moment.
 */
#include "TaskBlackViewBase.h"

#include "skin/SkinPictures.h"
#include "AdjustText.h"
#include "DescriptionLabel.h"
#include "PageTitleStyle.h"
#include "widgets/AdaptImage.h"
#include "widgets/StretchImage.h"
#include "widgets/QluScrollArea.h"

#include <QLabel>
#include <QResizeEvent>

TaskBlackViewBase::TaskBlackViewBase(const QString& panelName, QWidget* parent)
    : TaskViewBase(panelName, SkinPicture::funcPaneView, parent)
{
    m_pMainTitle = PageTitleStyle::MainTitle(this);
    m_pTipIcon = new AdaptImage(SkinPicture::TipInfo, this);
    m_pChildTitle = PageTitleStyle::ChildTitle(this);
    m_pLine = new QWidget(this);
    m_pLine->setObjectName(QStringLiteral("titleLine"));
    m_pScrollArea = new QluScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("taskScrollArea"));
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    m_pContentWidget = new QWidget;
    m_pContentWidget->setObjectName(QStringLiteral("pageContent"));
    m_pContentWidget->setMinimumSize(800, 400);
    m_pContentWidget->setProperty("pageBody", QStringLiteral("clear"));
    m_pDescription = new DescriptionLabel(m_pContentWidget);
    m_pScrollArea->setWidget(m_pContentWidget);
}

void TaskBlackViewBase::setMainTitle(const QString& text) { m_pMainTitle->setText(text); }

void TaskBlackViewBase::setChildTitle(const QString& text) { m_pChildTitle->setText(text); }

void TaskBlackViewBase::resizeEvent(QResizeEvent* event)
{
    TaskViewBase::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    const int left = PanelWidth(w);
    const int right = Part(0.8, w);
    // Cut once, after the subtraction: for w = 1003 it is trunc(792.4) = 792, with left 200 and
    // right 802. Note that right is a width, not an x position.
    const int titleWidth = static_cast<int>(0.8 * w - 10);
    m_pBodyImage->setGeometry(left, 0, right, h);
    const int mainLines = AdjustText(m_pMainTitle, titleWidth);
    m_pMainTitle->setGeometry(static_cast<int>(0.2 * w + 40), 45, titleWidth, 25 * mainLines);
    m_pTipIcon->setGeometry(static_cast<int>(0.2 * w + 55), 82, 32, 32);
    const int childLines = AdjustText(m_pChildTitle, titleWidth);
    m_pChildTitle->setGeometry(static_cast<int>(0.2 * w + 95), 87, titleWidth, 20 * childLines);
    m_pScrollArea->setGeometry(left, 150, right, h - 150);
    m_pLine->setGeometry(left, 140, right, 1);
    // These coordinates are relative to the content widget, so the box keeps its place at any page
    // size; only its height is asked for anew.
    m_pDescription->setGeometry(300, 40, 300, m_pDescription->boxHeight());
}
