// A port's decoder state: turns one stored packet into one decoded frame, picks the decoders
// from the codec extension, restarts the video decoder when the picture format changes, and
// keeps a pool of picture frames so that decoding waits while the display holds them all.
// One decode thread at a time works in an engine (the decode manager's busy mark).
#pragma once

#include "CDecodeFrame.h"
#include "StreamHeader.h"
#include "Vesko.h"

class CAudioDecoderBase;
class CVideoDecoderBase;

class CDecodeEngine
{
public:
    static constexpr int POOL_SIZE = 11;
    static constexpr int PCM_BUFFER_SIZE = 16384;

    CDecodeEngine();
    ~CDecodeEngine();
    CDecodeEngine(const CDecodeEngine&) = delete;
    CDecodeEngine& operator=(const CDecodeEngine&) = delete;

    // data: what follows the frame header (codec extension, then payload), len bytes. True
    // when a frame was produced (out holds one reference for the caller).
    bool DecodeFrame(const ZORM_DEFINE::_stream_header_info& sh,
                     const ZORM_DEFINE::_frame_header_info& fh, unsigned char* data, int len,
                     CDecodeFrame*& out);
    // The end of the stream: one picture that the video decoder still holds back for
    // reordering, stamped with its own unit's index and times (out holds one reference for
    // the caller). False when none is left.
    bool DrainVideo(CDecodeFrame*& out);
    // (Re)starts the video decoder for the extension's picture format and rebuilds the pool.
    bool BeginDecodeVideo(const ZORM_DEFINE::_frame_extension_info& ext);
    // True when every pooled frame is held elsewhere; otherwise the current index moves to a
    // free one.
    bool IsEmptyFreeDecodeFrame();
    // The stream header's record time when it is set, else the frame header's timestamp.
    static tuint64 GetRecTime(const ZORM_DEFINE::_stream_header_info& sh,
                              const ZORM_DEFINE::_frame_header_info& fh);

    // Stored only: nothing calls it.
    void SetDecodeCBFun(VESKO_DECODE_CALLBACK fn, void* user);

    const tagBITMAPINFOHEADER& GetOutputFormat() const { return m_outHeader; }

    // Owned by the decode manager, under its lock.
    bool m_bBusy;
    bool m_bClosing;

private:
    // The index and times of a unit given to the video decoder, found again by the unit's tag
    // when its picture comes out, possibly some units later.
    struct _tag_unit_stamp {
        tuint64 tag;
        tuint32 seqIndex;
        tuint64 recordTime;
        tuint64 displayTime;
    };
    // More than a decoder can hold back (at most 16 reference pictures).
    static constexpr int STAMP_COUNT = 64;

    tuint64 RememberStamp(const CDecodeFrame& frame);
    bool RestoreStamp(CDecodeFrame& frame, tuint64 tag) const;
    bool DecodeAudioFrame(const ZORM_DEFINE::_stream_header_info& sh,
                          const ZORM_DEFINE::_frame_header_info& fh, unsigned char* data, int len,
                          CDecodeFrame*& out);
    bool DecodeVideoFrame(const ZORM_DEFINE::_stream_header_info& sh,
                          const ZORM_DEFINE::_frame_header_info& fh, unsigned char* data, int len,
                          CDecodeFrame*& out);
    bool HasInputFormat() const;
    void ClearFormat();
    void ReleasePool();
    CDecodeFrame* TakePoolFrame();

    tagBITMAPINFOHEADER m_inHeader;
    tagBITMAPINFOHEADER m_outHeader;
    unsigned char* m_pPcm;
    CDecodeFrame* m_pool[POOL_SIZE];
    int m_iPoolIndex;
    long m_lOutLen;
    CAudioDecoderBase* m_pAudioDecoder;
    CVideoDecoderBase* m_pVideoDecoder;
    tuint64 m_ullBaseRecTime;
    tuint64 m_ullBaseTimestamp;
    VESKO_DECODE_CALLBACK m_pfnDecode;
    void* m_pDecodeUser;
    _tag_unit_stamp m_stamps[STAMP_COUNT];
    tuint64 m_ullLastTag;
    bool m_bVideoHeld; // units went to the video decoder since it last ran dry
};
