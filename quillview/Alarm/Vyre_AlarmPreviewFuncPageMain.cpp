/*
 * Puts the alarm video pane inside a skinned border and keeps the border sized to the page. The
 * pane is created as a child of the border, so m_pBorder must stay declared before m_pVideoPane.
 */
#include "Vyre_AlarmPreviewFuncPageMain.h"

#include "Vyre_AlarmVideoDisplayandFuncUI.h"
#include "widgets/Vyre_VideoBorderUI.h"

Vyre_AlarmPreviewFuncPageMain::Vyre_AlarmPreviewFuncPageMain(QWidget* parent, unsigned int viewId)
    : CFuncPageViewLayerWidget(parent), m_pBorder(new Vyre_VideoBorderUI(this)),
      m_dwViewID(viewId), m_pVideoPane(new Vyre_AlarmVideoDisplayandFuncUI(m_pBorder, viewId))
{
    m_pBorder->m_pContentWidget = m_pVideoPane;
}

Vyre_AlarmPreviewFuncPageMain::~Vyre_AlarmPreviewFuncPageMain() {}

// For a page of 800 by 600 the corners are (0, 0) and (799, 597), making the border 800 wide and
// 598 high.
void Vyre_AlarmPreviewFuncPageMain::resizeEvent(QResizeEvent* event)
{
    CFuncPageViewLayerWidget::resizeEvent(event);
    // Corners inclusive: one pixel narrower and three lower than the page's size, less one.
    m_pBorder->setGeometry(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 3)));
}
