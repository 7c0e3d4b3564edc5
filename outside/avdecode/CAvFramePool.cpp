#include "CAvFramePool.h"

#include "CHugePageBlock.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/buffer.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>

namespace {

// The decoder's own pool leaves this much room behind each plane for reads past its end.
const size_t kPlaneAlign = 64;
const size_t kPlaneSlack = 16 + kPlaneAlign - 1;
// A slab holds buffers enough to fill this much, so that the huge page its last buffer ends in
// is mostly used; its pages cost memory only once a buffer on them is handed out.
const size_t kSlabBytes = size_t(8) << 20;

size_t AlignUp(size_t n, size_t to)
{
    return (n + to - 1) / to * to;
}

// Each buffer keeps its slab alive.
void FreeBuffer(void* slab, uint8_t*)
{
    delete static_cast<std::shared_ptr<unsigned char>*>(slab);
}

} // namespace

CAvFramePool::CAvFramePool()
    : m_pPool(nullptr), m_ulBufferSize(0), m_slabBuffers(0), m_slabUsed(0)
{
}

CAvFramePool::~CAvFramePool()
{
    Release();
}

void CAvFramePool::Release()
{
    std::lock_guard<std::mutex> guard(m_lock);
    av_buffer_pool_uninit(&m_pPool);
    m_ulBufferSize = 0;
    m_slab.reset();
}

void CAvFramePool::Attach(AVCodecContext* context)
{
    context->opaque = this;
    context->get_buffer2 = &CAvFramePool::GetBuffer;
#if FF_API_THREAD_SAFE_CALLBACKS
    // Frame threads call it at once; Fill serialises what it shares.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    context->thread_safe_callbacks = 1;
#pragma GCC diagnostic pop
#endif
}

int CAvFramePool::GetBuffer(AVCodecContext* context, AVFrame* frame, int flags)
{
    CAvFramePool* self = static_cast<CAvFramePool*>(context->opaque);
    if (self && context->codec_type == AVMEDIA_TYPE_VIDEO && !context->hw_frames_ctx &&
        self->Fill(context, frame))
        return 0;
    return avcodec_default_get_buffer2(context, frame, flags);
}

// Called by av_buffer_pool_get, with m_lock held by Fill. Buffers come zeroed (CHugePageBlock)
// like the decoder's own; the pool hands each one out again without clearing it, as its own does.
AVBufferRef* CAvFramePool::AllocateBuffer(void* opaque, size_t size)
{
    CAvFramePool* self = static_cast<CAvFramePool*>(opaque);
    if (!self->m_slab || self->m_slabUsed == self->m_slabBuffers) {
        const size_t buffers = std::max<size_t>(1, kSlabBytes / size);
        self->m_slab = CHugePageBlock::Allocate(buffers * size);
        self->m_slabBuffers = buffers;
        self->m_slabUsed = 0;
        if (!self->m_slab)
            return nullptr;
    }
    auto* keep = new (std::nothrow) std::shared_ptr<unsigned char>(self->m_slab);
    if (!keep)
        return nullptr;
    uint8_t* data = self->m_slab.get() + self->m_slabUsed * size;
    AVBufferRef* buffer = av_buffer_create(data, size, &FreeBuffer, keep, 0);
    if (!buffer) {
        delete keep;
        return nullptr;
    }
    ++self->m_slabUsed;
    return buffer;
}

bool CAvFramePool::Fill(AVCodecContext* context, AVFrame* frame)
{
    const AVPixelFormat format = static_cast<AVPixelFormat>(frame->format);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    if (!descriptor || (descriptor->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL)))
        return false;
    int width = frame->width;
    int height = frame->height;
    int strideAlign[AV_NUM_DATA_POINTERS];
    avcodec_align_dimensions2(context, &width, &height, strideAlign);
    // As the decoder's own pool: widen until every plane's line meets its alignment.
    int linesize[4] = {};
    for (int tries = 0;; ++tries) {
        if (tries > 16 || av_image_fill_linesizes(linesize, format, width) < 0)
            return false;
        bool aligned = true;
        for (int i = 0; i < 4; ++i)
            aligned = aligned && (strideAlign[i] == 0 || linesize[i] % strideAlign[i] == 0);
        if (aligned)
            break;
        width += width & ~(width - 1);
    }
    ptrdiff_t lines[4];
    for (int i = 0; i < 4; ++i)
        lines[i] = linesize[i];
    size_t planeSize[4] = {};
    if (av_image_fill_plane_sizes(planeSize, format, height, lines) < 0)
        return false;
    size_t offset[4] = {};
    size_t total = 0;
    for (int i = 0; i < 4; ++i) {
        offset[i] = total;
        if (planeSize[i])
            total = AlignUp(total + planeSize[i] + kPlaneSlack, kPlaneAlign);
    }
    if (total == 0 || total > static_cast<size_t>(INT32_MAX))
        return false;

    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_pPool || m_ulBufferSize != total) {
        // Buffers of the old size go when their frames let go of them.
        av_buffer_pool_uninit(&m_pPool);
        m_slab.reset();
        m_pPool = av_buffer_pool_init2(total, this, &CAvFramePool::AllocateBuffer, nullptr);
        m_ulBufferSize = total;
        if (!m_pPool)
            return false;
    }
    frame->buf[0] = av_buffer_pool_get(m_pPool);
    if (!frame->buf[0])
        return false;
    for (int i = 0; i < 4; ++i) {
        frame->data[i] = planeSize[i] ? frame->buf[0]->data + offset[i] : nullptr;
        frame->linesize[i] = planeSize[i] ? linesize[i] : 0;
    }
    frame->extended_data = frame->data;
    return true;
}
