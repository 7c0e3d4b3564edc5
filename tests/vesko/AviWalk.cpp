/*
 * Parses an AVI file held in memory into an AviLayout and checks that its index agrees with its
 * chunks. WalkAvi steps over the top-level chunks with Next: the hdrl list goes to WalkHeaderList,
 * which fills the frame and stream fields, the movi list becomes chunks, and idx1 becomes index.
 * The index is compared with the file's bytes only after the walk, since its offsets count from
 * moviFourcc. A problem is left as text in error, beside whatever was read.
 */
#include "AviWalk.h"

#include <algorithm>

namespace {

std::uint32_t U32(const std::vector<unsigned char>& b, size_t at)
{
    std::uint32_t v = 0;
    // RIFF numbers are little-endian, so the highest byte goes in first: 10 27 00 00 gives 0x2710,
    // which is 10000.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | b[at + i];
    return v;
}

std::string Id(const std::vector<unsigned char>& b, size_t at)
{
    return std::string(reinterpret_cast<const char*>(&b[at]), 4);
}

// The size field covers neither the 8-byte header nor the pad byte after an odd payload: a chunk
// at 12 with size 5 is followed by one at 12 + 8 + 5 + 1 = 26.
size_t Next(size_t at, std::uint32_t size)
{
    return at + 8 + size + (size & 1);
}

void WalkHeaderList(const std::vector<unsigned char>& b, size_t from, size_t to, AviLayout& avi)
{
    for (size_t at = from; at + 8 <= to; at = Next(at, U32(b, at + 4))) {
        const std::string id = Id(b, at);
        const std::uint32_t size = U32(b, at + 4);
        if (at + 8 + size > to) {
            avi.error = "header chunk " + id + " runs past its list";
            return;
        }
        const size_t data = at + 8;
        if (id == "avih" && size >= 40) {
            avi.microSecPerFrame = U32(b, data);
            avi.totalFrames = U32(b, data + 16);
            avi.streamCount = U32(b, data + 24);
            avi.width = U32(b, data + 32);
            avi.height = U32(b, data + 36);
        } else if (id == "LIST" && Id(b, data) == "strl") {
            // The stream is added before the recursion, so that the strh and strf inside this strl
            // list find it as streams.back().
            avi.streams.emplace_back();
            WalkHeaderList(b, data + 4, data + size, avi);
        } else if (id == "strh" && size >= 48 && !avi.streams.empty()) {
            AviLayout::Stream& s = avi.streams.back();
            s.type = Id(b, data);
            s.handler = Id(b, data + 4);
            s.scale = U32(b, data + 20);
            s.rate = U32(b, data + 24);
            s.length = U32(b, data + 32);
            s.sampleSize = U32(b, data + 44);
        } else if (id == "strf" && !avi.streams.empty()) {
            avi.streams.back().format.assign(b.begin() + data, b.begin() + data + size);
        }
    }
}

} // namespace

size_t AviLayout::Count(const std::string& id) const
{
    size_t n = 0;
    for (const Chunk& c : chunks)
        n += c.id == id;
    return n;
}

std::uint64_t AviLayout::Bytes(const std::string& id) const
{
    std::uint64_t n = 0;
    // Sums payload sizes only, without headers and pad bytes, in 64 bits because the chunk sizes
    // are 32-bit values.
    for (const Chunk& c : chunks)
        if (c.id == id)
            n += c.size;
    return n;
}

AviLayout WalkAvi(const std::vector<unsigned char>& b)
{
    AviLayout avi;
    if (b.size() < 12 || Id(b, 0) != "RIFF" || Id(b, 8) != "AVI ") {
        avi.error = "not a RIFF AVI file";
        return avi;
    }
    avi.riffSize = U32(b, 4);
    const size_t end = b.size();
    for (size_t at = 12; at + 8 <= end; at = Next(at, U32(b, at + 4))) {
        const std::string id = Id(b, at);
        const std::uint32_t size = U32(b, at + 4);
        const size_t data = at + 8;
        if (id == "LIST" && data + 4 <= end && Id(b, data) == "hdrl") {
            WalkHeaderList(b, data + 4, std::min(end, data + size), avi);
        } else if (id == "LIST" && data + 4 <= end && Id(b, data) == "movi") {
            avi.moviFourcc = data;
            avi.moviSize = size;
            // A file cut off while it was written has no true movi size: walk to its end.
            const size_t moviEnd = size > 4 && data + size <= end ? data + size : end;
            for (size_t c = data + 4; c + 8 <= moviEnd; c = Next(c, U32(b, c + 4))) {
                AviLayout::Chunk chunk;
                chunk.id = Id(b, c);
                chunk.offset = c;
                chunk.size = U32(b, c + 4);
                if (chunk.id == std::string(4, '\0'))
                    break; // the zero gap before the index
                if (c + 8 + chunk.size > moviEnd)
                    break; // cut off
                avi.chunks.push_back(chunk);
            }
            // With the end of movi unknown, no later chunk can be located, so the index and the
            // RIFF size go unchecked and error stays as it was.
            if (size <= 4 || data + size > end)
                return avi;
        } else if (id == "idx1") {
            avi.hasIndex = true;
            for (size_t e = data; e + 16 <= std::min(end, data + size); e += 16)
                avi.index.push_back({Id(b, e), U32(b, e + 4), U32(b, e + 8), U32(b, e + 12)});
        }
        if (Next(at, size) > end && id != "idx1")
            break;
    }
    if (avi.error.empty() && avi.hasIndex) {
        for (const AviLayout::IndexEntry& e : avi.index) {
            // Offsets count from the "movi" code, not from the start of the file: the first chunk
            // in the list has offset 4.
            const size_t at = avi.moviFourcc + e.offset;
            if (at + 8 > end || Id(b, at) != e.id || U32(b, at + 4) != e.length) {
                avi.error = "index entry " + e.id + " does not point at its chunk";
                break;
            }
        }
        if (avi.error.empty() && avi.riffSize + 8 != end)
            avi.error = "RIFF size is not the file size";
    }
    return avi;
}
