/*
 * Pairs the window of the synchronised playback view, built under TOP_ELEMENT_ID, with a new
 * controller that is told its view id.
 */
#include "CViewDevSynPlaybackFactory.h"

#include "playback/CDevSynPlaybackViewWnd.h"
#include "playback/CDevSynPlaybackOPCtrl.h"

bool CViewDevSynPlaybackFactory::CreateViewUI(unsigned int viewID, CViewUIManagerBase*& pViewUIElement,
                       QWidget* pParentWnd)
{
    return CreateViewUIOf<CDevSynPlaybackViewWnd>(viewID, pViewUIElement, pParentWnd, TOP_ELEMENT_ID);
}

CViewOPCtrlBase* CViewDevSynPlaybackFactory::CreateOPCtrl(unsigned int viewID)
{
    return new CDevSynPlaybackOPCtrl(viewID);
}
