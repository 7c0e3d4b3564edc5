/*
 * Pairs the alarm preview window, built under TOP_ELEMENT_ID, with its controller, which gets null
 * where the live view's controller gets the application log.
 */
#include "CViewAlarmPreviewFactory.h"

#include "Alarm/CAlarmPreviewOPCtrl.h"
#include "Alarm/CAlarmPreviewViewWnds.h"

bool CViewAlarmPreviewFactory::CreateViewUI(unsigned int viewID, CViewUIManagerBase*& pViewUIElement,
                       QWidget* pParentWnd)
{
    return CreateViewUIOf<CAlarmPreviewViewWnds>(viewID, pViewUIElement, pParentWnd, TOP_ELEMENT_ID);
}

CViewOPCtrlBase* CViewAlarmPreviewFactory::CreateOPCtrl(unsigned int viewID)
{
    return new CAlarmPreviewOPCtrl(viewID, nullptr);
}
