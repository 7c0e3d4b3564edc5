#include "CLivePreview.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CNodeStreamHelper.h"
#include "CPlayerManager.h"

#include "widgets/NativeSurface.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSingleton.h"

#include <QWidget>

CLivePreview::~CLivePreview() { Close(); }

void CLivePreview::Open(unsigned int nodeId, QWidget* surface)
{
    Close();
    if (!CSingleton<CAppLiveAndTalkbackStreamCtrl>::HasInstance() ||
        !CSingleton<CPlayerManager>::HasInstance())
        return;
    unsigned int devType = 0;
    {
        COneNodeIterator channel(nodeId);
        const CLocalNode* node = channel.GetNode();
        if (node == nullptr || !node->IsChannel())
            return;
        COneNodeIterator device(node->GetDevID());
        if (device.GetNode() == nullptr)
            return;
        devType = device.GetNode()->GetNodeType();
    }
    const int stream = CNodeStreamHelper(nodeId).GetSteamType(surface->width(), surface->height(), 1);
    if (stream == 0)
        return;
    CAppLiveAndTalkbackStreamCtrl* streams = CSingleton<CAppLiveAndTalkbackStreamCtrl>::GetInstance();
    CPlayerManager* players = CSingleton<CPlayerManager>::GetInstance();
    m_dwTask = streams->CreateRealStream(nodeId, static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(stream), this, 0);
    if (m_dwTask == 0)
        return;
    if (!players->CreatePlayPort(static_cast<int>(devType), 1, m_nPlayer, -1)) {
        m_nPlayer = -1;
        Close();
        return;
    }
    players->SetItemData(m_nPlayer, m_dwTask);
    // The picture goes into the surface's own native window; the page around it stays as it is.
    if (!players->Attach(m_nPlayer, reinterpret_cast<void*>(NativeSurface::window(surface)), m_dwTask, 0) ||
        !players->Play(m_nPlayer) || !streams->ExecuteTask(m_dwTask))
        Close();
}

void CLivePreview::Close()
{
    if (m_nPlayer >= 0 && CSingleton<CPlayerManager>::HasInstance()) {
        CPlayerManager* players = CSingleton<CPlayerManager>::GetInstance();
        players->Stop(m_nPlayer);
        players->Detach(m_nPlayer);
        players->DestoryPort(m_nPlayer, false);
    }
    m_nPlayer = -1;
    if (m_dwTask != 0 && CSingleton<CAppLiveAndTalkbackStreamCtrl>::HasInstance())
        CSingleton<CAppLiveAndTalkbackStreamCtrl>::GetInstance()->DestroyStream(m_dwTask);
    m_dwTask = 0;
}

void CLivePreview::Refresh()
{
    if (m_nPlayer >= 0 && CSingleton<CPlayerManager>::HasInstance())
        CSingleton<CPlayerManager>::GetInstance()->RefreshPlay(m_nPlayer);
}

CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* CLivePreview::Events()
{
    if (!CSingleton<CAppLiveAndTalkbackStreamCtrl>::HasInstance())
        return nullptr;
    return CSingleton<CAppLiveAndTalkbackStreamCtrl>::GetInstance();
}
