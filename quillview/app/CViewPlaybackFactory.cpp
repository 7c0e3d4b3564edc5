/*
 * Pairs the playback window, built under TOP_ELEMENT_ID, with a new CCompatiblePlaybackOPCtrl that
 * is told its view id.
 */
#include "CViewPlaybackFactory.h"

#include "playback/CPlaybackViewWnd.h"
#include "playback/CCompatiblePlaybackOPCtrl.h"

bool CViewPlaybackFactory::CreateViewUI(unsigned int viewID, CViewUIManagerBase*& pViewUIElement,
                       QWidget* pParentWnd)
{
    return CreateViewUIOf<CPlaybackViewWnd>(viewID, pViewUIElement, pParentWnd, TOP_ELEMENT_ID);
}

CViewOPCtrlBase* CViewPlaybackFactory::CreateOPCtrl(unsigned int viewID)
{
    return new CCompatiblePlaybackOPCtrl(viewID);
}
