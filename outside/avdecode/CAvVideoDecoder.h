// One libavcodec video decoder fed one access unit at a time.
//
// Pictures leave in display order. Each carries the stamp given with the unit it was coded
// in, so a picture held back for reordering keeps its own. An empty unit ends the stream: the
// decoder gives up what it holds, one picture per such call, and the next unit starts a new
// stream. Every picture is handed out as 8-bit 4:2:0 planes in limited (video) range; pictures
// the decoder gives in another layout (4:2:2, 4:4:4, full range, more bits) are converted.
#pragma once

#include "CAvFramePool.h"

#include <deque>

struct AVBufferRef;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

class CAvVideoDecoder
{
public:
    enum Codec { CODEC_H264, CODEC_HEVC };
    enum Result { RESULT_OK = 0, RESULT_NO_MEMORY, RESULT_ERROR };

    struct Picture {
        int width;
        int height;
        const unsigned char* planes[3]; // Y, U (Cb), V (Cr)
        int strides[3];
        unsigned long long stamp;
    };

    CAvVideoDecoder();
    ~CAvVideoDecoder();
    CAvVideoDecoder(const CAvVideoDecoder&) = delete;
    CAvVideoDecoder& operator=(const CAvVideoDecoder&) = delete;

    // threads: 1 decodes on the calling thread only, 0 lets the decoder choose. Reopening
    // closes first.
    Result Open(Codec codec, int threads);
    void Close();
    bool IsOpen() const { return m_pContext != nullptr; }

    // Decodes one unit (null or empty: end of stream). picture is the next picture in display
    // order, or null when none is ready; it stays valid until the next call. A unit the
    // decoder rejects gives RESULT_ERROR, and pictures held from before stay held.
    Result Decode(const unsigned char* unit, long length, unsigned long long stamp,
                  const Picture*& picture);

private:
    Result Send(const unsigned char* unit, long length, unsigned long long stamp);
    Result ReceiveAll();
    Result Convert(const AVFrame* frame);
    void DropHeld();

    AVCodecContext* m_pContext;
    AVPacket* m_pPacket;
    AVBufferRef* m_pInput; // the buffer of the last unit
    AVFrame* m_pCurrent;   // the picture handed out last
    AVFrame* m_pConverted; // its 4:2:0 limited-range copy when it needed one
    SwsContext* m_pScaler;
    struct {
        int width;
        int height;
        int format;
        bool fullRange;
    } m_scaler; // what m_pScaler was made for
    std::deque<AVFrame*> m_held; // decoded, not handed out yet
    bool m_bDraining;
    Picture m_picture;
    CAvFramePool m_frames; // the pictures of m_pContext
};
