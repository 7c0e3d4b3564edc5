#include "CLivePreview.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CLiveVideoOPCtrl.h"
#include "CPictureDisplayStatic.h"
#include "CPlayerManager.h"

#include "widgets/NativeSurface.h"

#include "CSingleton.h"

#include <QColor>
#include <QWidget>

CLivePreview::CLivePreview() = default;

CLivePreview::~CLivePreview()
{
    if (m_pLive)
        m_pLive->Quit();
}

void CLivePreview::Open(unsigned int nodeId, QWidget* surface)
{
    Close();
    // The controller takes the services as it is made: without them (a page without the
    // program around it) the surface stays empty.
    if (!CSingleton<CAppLiveAndTalkbackStreamCtrl>::HasInstance() ||
        !CSingleton<CPlayerManager>::HasInstance())
        return;
    if (!m_pLive) {
        // The surface, then its cell, get native windows without making the page's frames
        // native over them; the cell's window sits in the surface's, which moves with the page.
        NativeSurface::window(surface);
        m_pLive.reset(new CLiveVideoOPCtrl(nullptr));
        m_pLive->Initial(surface, QColor(20, 25, 30), 1, 0);
        m_pLive->SetDivideMode(1);
        if (QWidget* cell = m_pLive->GetVideoDisplayWndManager()->GetCellWidget(0))
            NativeSurface::window(cell);
    }
    m_pLive->GetVideoDisplayWndManager()->OnSize();
    m_pLive->OpenStream(nodeId, 0);
}

void CLivePreview::Close()
{
    if (m_pLive)
        m_pLive->CloseStream(0);
}

void CLivePreview::Refresh()
{
    if (m_pLive)
        m_pLive->RefreshPlay(0);
}

CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* CLivePreview::Events()
{
    if (!CSingleton<CAppLiveAndTalkbackStreamCtrl>::HasInstance())
        return nullptr;
    return CSingleton<CAppLiveAndTalkbackStreamCtrl>::GetInstance();
}
