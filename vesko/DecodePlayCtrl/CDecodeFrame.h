// One decoded frame: picture bytes in the display's format, PCM samples or an end-of-file
// marker, shared by reference counting between the decode engine's pool, the decode manager,
// the play controllers and the outputs.
#pragma once

#include "BaseTypes.h"
#include "Interlocked.h"
#include "Vesko.h"

#include <cstddef>
#include <memory>

enum {
    DECODE_FRAME_AUDIO = 1,       // samples
    DECODE_FRAME_PICTURE = 2,     // a picture
    DECODE_FRAME_FILE_END = 3,    // the end marker of a file stream
    DECODE_FRAME_AUDIO_EMPTY = 4, // an audio packet without samples
    DECODE_FRAME_VIDEO_EMPTY = 5, // a video packet without a picture
};

class CDecodeFrame
{
public:
    // len bytes, copied from src or, when src is null, zero-filled unless zeroFill is false;
    // one reference. When the bytes cannot be allocated the frame holds none (m_iDataLen 0).
    CDecodeFrame(const unsigned char* src, int len, bool zeroFill = true);
    // len bytes at data inside a block that the frame keeps alive; one reference.
    CDecodeFrame(std::shared_ptr<unsigned char> block, unsigned char* data, int len);
    ~CDecodeFrame();
    CDecodeFrame(const CDecodeFrame&) = delete;
    CDecodeFrame& operator=(const CDecodeFrame&) = delete;

    // Drops one reference; the holder of the last one frees the frame.
    void Release();

    // Bytes for pictures the decoder writes, on huge pages where the system gives them
    // (CHugePageBlock): a fresh picture then costs a few page faults rather than one per 4 KiB
    // (768 for 1080p), which slowed a port's first pictures where faults are dear. Null on
    // failure.
    static std::shared_ptr<unsigned char> AllocatePictures(size_t len);

    bool IsAudioKind() const
    {
        return m_dwKind == DECODE_FRAME_AUDIO || m_dwKind == DECODE_FRAME_AUDIO_EMPTY;
    }

    int m_iDataLen;
    unsigned char* m_pData;
    tuint32 m_dwSeqIndex;
    tuint64 m_ullRecordTime;  // 100-ns units
    tuint64 m_ullDisplayTime; // 100-ns units; what the controllers pace by
    tuint32 m_dwKind;
    union {
        tagBITMAPINFOHEADER m_bitmap; // pictures (kinds 2, 5)
        tWAVEFORMATEX m_wave;         // samples (kinds 1, 4)
        unsigned char m_format[40];
    };
    Interlocked m_Ref;

private:
    std::shared_ptr<unsigned char> m_block; // owns m_pData when set
};
