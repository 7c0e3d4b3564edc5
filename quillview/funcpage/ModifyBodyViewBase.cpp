/*
 * Builds a task page with a title band over an empty body that derived pages fill. The constructor
 * passes the band picture to TaskViewBase, which creates both the panel and the picture, and adds
 * the titles, tip icon and body itself. Positions are set in resizeEvent alone, so a title changed
 * later is wrapped and measured when the next resize arrives.
 */
#include "ModifyBodyViewBase.h"

#include "skin/SkinPictures.h"
#include "AdjustText.h"
#include "PageTitleStyle.h"
#include "widgets/AdaptImage.h"
#include "widgets/StretchImage.h"

#include <QLabel>
#include <QResizeEvent>

ModifyBodyViewBase::ModifyBodyViewBase(const QString& panelName, QWidget* parent)
    : TaskViewBase(panelName, SkinPicture::viewTop, parent)
{
    m_pMainTitle = PageTitleStyle::MainTitle(this, QStringLiteral("Main Title"));
    m_pTipIcon = new AdaptImage(SkinPicture::TipInfo, this);
    m_pChildTitle = PageTitleStyle::ChildTitle(this, QStringLiteral("Child Title"));
    m_pBodyWidget = new QWidget(this);
    m_pBodyWidget->setObjectName(QStringLiteral("pageBody"));
    m_pBodyWidget->setProperty("pageBody", QStringLiteral("all"));
}

void ModifyBodyViewBase::setMainTitle(const QString& text) { m_pMainTitle->setText(text); }

void ModifyBodyViewBase::setChildTitle(const QString& text) { m_pChildTitle->setText(text); }

void ModifyBodyViewBase::resizeEvent(QResizeEvent* event)
{
    TaskViewBase::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    const int left = PanelWidth(w);
    // TaskViewBase has just given the picture the full page height, so this line must come after
    // the base call to cut it down to the band. The width is w - left rather than Part(0.8, w):
    // for w = 1003, left is 200 and the band 803 wide, reaching the right edge exactly.
    m_pBodyImage->setGeometry(left, 0, w - left, 150);
    const int mainLines = AdjustText(m_pMainTitle, w - left - 50);
    m_pMainTitle->setGeometry(left + 40, 55, w - left - 50, 25 * mainLines);
    m_pTipIcon->setGeometry(left + 55, 92, 32, 32);
    const int childLines = AdjustText(m_pChildTitle, w - left - 110);
    m_pChildTitle->setGeometry(left + 95, 97, w - left - 110, 20 * childLines);
    m_pBodyWidget->setGeometry(left, 150, w - left, h - 150);
}
