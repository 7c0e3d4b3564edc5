/*
 * Lets the shared player join a start-together group: the group given to Initial decides whether
 * the play command opens the stream alone or with the others.
 */
#include "CQlu_FileStream_DevSync.h"

#include "CAppDevSynPlaybackStreamCtrl.h"
#include "DevSyncPlaybackSignal.h"

CQlu_FileStream_DevSync::CQlu_FileStream_DevSync()
    : CQlu_FileStreamPlay(END_CODE, DevSyncPlaybackSignal::GetInstance()), m_iGroup(-1)
{
}

// Quit has to run here, while RemoveFromStreamCtrl can still be reached; in the base destructor it
// no longer can.
CQlu_FileStream_DevSync::~CQlu_FileStream_DevSync()
{
    // Normally Quit has run: this leaves nothing registered behind.
    Quit();
}

bool CQlu_FileStream_DevSync::Initial(int groupId)
{
    if (!CQlu_FileStreamPlay::Initial(groupId))
        return false;
    // Stored only after the port exists, so a failed Initial changes no group.
    m_iGroup = groupId;
    return true;
}

void CQlu_FileStream_DevSync::Quit()
{
    CQlu_FileStreamPlay::Quit();
    m_iGroup = -1;
}

void CQlu_FileStream_DevSync::AddToStreamCtrl()
{
    CAppDevSynPlaybackStreamCtrl::GetInstance()->AddOutStreamObsever(this);
}

void CQlu_FileStream_DevSync::RemoveFromStreamCtrl()
{
    CAppDevSynPlaybackStreamCtrl::GetInstance()->DelOutStreamObsever(this);
}

bool CQlu_FileStream_DevSync::OpenPortStream()
{
    if (m_iGroup == -1)
        return CQlu_FileStreamPlay::OpenPortStream();
    return VESKO_OpenSyncStartStream(m_lPort, 0, m_iGroup);
}
