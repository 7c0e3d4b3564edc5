/*
 * Measures what one decoded picture costs in CPU time when libavcodec does all the work on the
 * calling thread. The clip is copied into padded buffers, one context per stream is opened, and
 * the contexts then take one access unit each in turn until enough pictures have come out. The
 * clock runs over the decoding loop alone, so loading and opening are left out.
 */
#include "CBareDecoder.h"

#include "CStreamClip.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <ctime>
#include <vector>

namespace {

// CPU time of the calling thread, so waiting and other threads' work do not count.
double ThreadCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

double CBareDecoder::CpuPerPicture(const std::string& path, bool hevc, int pictures, int streams)
{
    CStreamClip clip;
    if (streams < 1 || !clip.Load(path, hevc))
        return -1.0;
    std::vector<std::vector<unsigned char>> padded;
    std::vector<size_t> keys;
    for (const CStreamClip::AccessUnit& unit : clip.Units()) {
        if (unit.key)
            keys.push_back(padded.size());
        padded.push_back(unit.bytes);
        // libavcodec may read past the end of a packet, so zeroed padding follows each unit;
        // packet->size below leaves it out.
        padded.back().resize(unit.bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    }
    const AVCodec* codec = avcodec_find_decoder(hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
    if (!codec || keys.empty())
        return -1.0;
    std::vector<AVCodecContext*> contexts;
    // Each decoder starts at a key frame of its own, the key frames taken in turn.
    std::vector<size_t> next;
    for (int i = 0; i < streams; ++i) {
        AVCodecContext* context = avcodec_alloc_context3(codec);
        if (!context)
            break;
        context->flags |= AV_CODEC_FLAG_LOW_DELAY;
        context->thread_count = 1;
        // Stored before the open, so a context that fails to open is still freed at the end.
        contexts.push_back(context);
        if (avcodec_open2(context, codec, nullptr) != 0)
            break;
        // With key units at 0, 50 and 100, four streams start at 0, 50, 100 and 0.
        next.push_back(keys[static_cast<size_t>(i) % keys.size()]);
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    long decoded = 0;
    double used = -1.0;
    if (next.size() == static_cast<size_t>(streams) && packet && frame) {
        const double start = ThreadCpuSeconds();
        // A pass over the clip by every decoder that brings out no picture ends it: the clip does
        // not decode.
        const size_t cycle = padded.size() * contexts.size();
        long cycleStart = 0;
        for (size_t turn = 0; decoded < pictures; ++turn) {
            // With 250 units and 4 decoders this checks every 1000 turns, when each decoder has
            // been given the whole clip once more.
            if (turn > 0 && turn % cycle == 0) {
                if (decoded == cycleStart)
                    break;
                cycleStart = decoded;
            }
            const size_t i = turn % contexts.size();
            const size_t unit = next[i];
            next[i] = (unit + 1) % padded.size();
            packet->data = padded[unit].data();
            packet->size = static_cast<int>(clip.Units()[unit].bytes.size());
            avcodec_send_packet(contexts[i], packet);
            while (avcodec_receive_frame(contexts[i], frame) == 0) {
                ++decoded;
                av_frame_unref(frame);
            }
        }
        if (decoded > 0)
            used = (ThreadCpuSeconds() - start) / static_cast<double>(decoded);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    for (AVCodecContext*& context : contexts)
        avcodec_free_context(&context);
    return used;
}
