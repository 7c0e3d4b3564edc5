/*
 * Lets only audio frames through, judged by the type in their header, and feeds them to one media
 * play port that is opened on demand and released by the destructor.
 */
#include "CQluDecodeEngine.h"

#include "CFrameData.h"
#include "StreamHeader.h"

CQluDecodeEngine::CQluDecodeEngine() : m_iPort(0) {}

CQluDecodeEngine::~CQluDecodeEngine()
{
    if (m_iPort != 0) {
        VESKO_Stop(m_iPort);
        VESKO_DestroyPort(m_iPort);
    }
}

int CQluDecodeEngine::StreamDecode(CFrameData* frame, CDecodeFrameData*&)
{
    ZORM_DEFINE::_frame_header_info header;
    if (!frame || !frame->GetHeaderInfoOfFrame(header) ||
        header.frameType != ZORM_DEFINE::FRAME_TYPE_AUDIO)
        return 1;
    if (m_iPort == 0) {
        int port = 0;
        if (!VESKO_CreatePort(port))
            return 1; // the next audio frame tries again
        // Stored only after the port was made, so 0 keeps meaning that there is none to release.
        m_iPort = port;
        VESKO_SetStreamOpenMode(m_iPort, VESKO_STREAM_AUDIO);
        VESKO_OpenStream(m_iPort, 0);
        VESKO_PlaySound(m_iPort);
    }
    VESKO_InputData(m_iPort, frame->GetFrameData(), frame->GetFrameDataLen());
    return 0;
}
