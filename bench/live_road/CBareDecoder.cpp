#include "CBareDecoder.h"

#include "CStreamClip.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <ctime>
#include <vector>

namespace {

double ThreadCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

double CBareDecoder::CpuPerPicture(const std::string& path, bool hevc, int pictures)
{
    CStreamClip clip;
    if (!clip.Load(path, hevc))
        return -1.0;
    std::vector<std::vector<unsigned char>> padded;
    for (const CStreamClip::AccessUnit& unit : clip.Units()) {
        padded.push_back(unit.bytes);
        padded.back().resize(unit.bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    }
    const AVCodec* codec = avcodec_find_decoder(hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!context)
        return -1.0;
    context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    context->thread_count = 1;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    long decoded = 0;
    double used = -1.0;
    if (avcodec_open2(context, codec, nullptr) == 0 && packet && frame) {
        const double start = ThreadCpuSeconds();
        while (decoded < pictures) {
            const long before = decoded;
            for (size_t i = 0; i < padded.size(); ++i) {
                packet->data = padded[i].data();
                packet->size = static_cast<int>(clip.Units()[i].bytes.size());
                avcodec_send_packet(context, packet);
                while (avcodec_receive_frame(context, frame) == 0) {
                    ++decoded;
                    av_frame_unref(frame);
                }
            }
            if (decoded == before)
                break;
        }
        if (decoded > 0)
            used = (ThreadCpuSeconds() - start) / static_cast<double>(decoded);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return used;
}
