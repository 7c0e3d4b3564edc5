/*
 * Connects the shared player to its stream controller and signal object. It has no group, so it
 * opens its stream alone and sends pause and speed to its own port.
 */
#include "CQlu_FileStream_Intelligent.h"

#include "CAppPlaybackStreamCtrl.h"
#include "IntelligentPlaybackSignal.h"

#include "CDebugLog.h"

CQlu_FileStream_Intelligent::CQlu_FileStream_Intelligent()
    : CQlu_FileStreamPlay(END_CODE, IntelligentPlaybackSignal::GetInstance())
{
}

CQlu_FileStream_Intelligent::~CQlu_FileStream_Intelligent()
{
    // Normally Quit has run: this leaves nothing registered behind.
    Quit();
}

void CQlu_FileStream_Intelligent::AddToStreamCtrl()
{
    CAppPlaybackStreamCtrl::GetInstance()->AddOutStreamObsever(this);
}

void CQlu_FileStream_Intelligent::RemoveFromStreamCtrl()
{
    CAppPlaybackStreamCtrl::GetInstance()->DelOutStreamObsever(this);
}

bool CQlu_FileStream_Intelligent::ConvertToBMPFile(const unsigned char* frame, int len,
                                                   tagBITMAPINFOHEADER header, QString path)
{
    // Logged before writing, so the path is on record even if the write fails. The temporary UTF-8
    // text is valid only until this statement ends.
    CDebugLog::NormalLog(path.toUtf8().constData(), __FILE__, __LINE__);
    return CQlu_FileStreamPlay::ConvertToBMPFile(frame, len, header, path);
}
