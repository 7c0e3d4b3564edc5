// The decoder's picture buffers, on huge pages where the system gives them. With libavcodec's
// own buffers a new decoder's first pictures fault in every 4 KiB page (some 800 for a 1080p
// picture), which is most of the time to the first picture where faults are dear. Buffers are
// cut from slabs of several, so that pictures smaller than a huge page (720p, D1) sit on huge
// pages too; a slab goes back to the system once none of its buffers is held.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

struct AVBufferPool;
struct AVBufferRef;
struct AVCodecContext;
struct AVFrame;

class CAvFramePool
{
public:
    CAvFramePool();
    ~CAvFramePool(); // buffers still held by frames live on until they are released
    CAvFramePool(const CAvFramePool&) = delete;
    CAvFramePool& operator=(const CAvFramePool&) = delete;

    // Makes `context` take its pictures from this pool; set before the decoder is opened.
    void Attach(AVCodecContext* context);
    // Lets go of the buffers once the context is freed.
    void Release();

private:
    static int GetBuffer(AVCodecContext* context, AVFrame* frame, int flags);
    static AVBufferRef* AllocateBuffer(void* opaque, size_t size);
    bool Fill(AVCodecContext* context, AVFrame* frame);

    std::mutex m_lock; // frame threads ask for buffers at once
    AVBufferPool* m_pPool;
    unsigned long m_ulBufferSize; // of each buffer in m_pPool
    // The slab new buffers of m_pPool are cut from, and how many of its buffers are out.
    std::shared_ptr<unsigned char> m_slab;
    size_t m_slabBuffers;
    size_t m_slabUsed;
};
