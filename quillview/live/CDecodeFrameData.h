// A decoded picture or audio block lent to observers, or a captured microphone block: the bytes
// of a CFrameData with what they are and which stream they belong to.
#pragma once

#include "CFrameData.h"
#include "Vesko.h"

class CDecodeFrameData : public CFrameData
{
public:
    enum {
        KIND_PICTURE = 2,
        KIND_AUDIO = 3,
    };

    // Every added field starts at 0.
    CDecodeFrameData(const void* data, int len, signed char copy);

    // Pictures: width, height and the pixel format (FOURCC in biCompression); all else 0.
    tagBITMAPINFOHEADER m_BitmapHeader;
    // Microphone blocks: the capture format; 0 otherwise.
    tWAVEFORMATEX m_WaveFormat;
    unsigned int m_dwKind;
    // A player's video or audio stream id, or a microphone output stream id.
    unsigned int m_dwStreamID;
    unsigned long long m_ullTime;
};
