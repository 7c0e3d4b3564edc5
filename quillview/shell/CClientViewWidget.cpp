/*
 * Resizes the views' top widgets whenever this area changes size, finding them through the view
 * manager, whose list also covers views held elsewhere.
 */
#include "CClientViewWidget.h"

#include "CMonitorViewManager.h"
#include "CViewElement.h"
#include "CViewTopWidget.h"
#include "CViewUIManagerBase.h"

CClientViewWidget::CClientViewWidget(QWidget* parent) : QFrame(parent, Qt::WindowFlags()) {}

void CClientViewWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    CMonitorViewManager* manager = CMonitorViewManager::GetInstance();
    for (CViewElement* element : manager->GetAllViews()) {
        CViewTopWidget* top = element->m_pViewUI ? element->m_pViewUI->GetViewTopWnd() : nullptr;
        // Coordinates are relative to the parent, so a top widget under another parent must be
        // left alone.
        if (top && top->parentWidget() == this)
            top->setGeometry(0, 0, width(), height());
    }
}
