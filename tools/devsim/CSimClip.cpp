/*
 * Cuts an H.264 or H.265 byte stream into one unit per picture. Load reads the whole file and
 * passes it to Split, which walks the NAL units located by FindNals and collects their bytes until
 * the next picture begins. The finished clip is handed out as a shared pointer to const, so its
 * holders can't change it.
 */
#include "CSimClip.h"

#include <fstream>
#include <iterator>

namespace devsim {

namespace {

struct Nal
{
    size_t begin; // start code
    size_t header; // first byte after the start code
    size_t end;
};

// Each unit ends where the next start code begins, and the last one at the end of the buffer.
// Bytes before the first start code belong to no unit and are dropped.
std::vector<Nal> FindNals(const std::vector<unsigned char>& d)
{
    std::vector<Nal> nals;
    const size_t n = d.size();
    size_t i = 0;
    while (i + 3 <= n) {
        if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1) {
            // A zero in front of 00 00 01 makes a four-byte start code and must not stay at the
            // tail of the previous unit. For 00 00 00 01 65 the match is at 1, begin is 0 and
            // header is 4.
            size_t begin = (i > 0 && d[i - 1] == 0) ? i - 1 : i;
            if (!nals.empty())
                nals.back().end = begin;
            nals.push_back(Nal{begin, i + 3, n});
            i += 3;
        } else {
            ++i;
        }
    }
    return nals;
}

} // namespace

std::vector<CSimClip::AccessUnit> CSimClip::Split(const std::vector<unsigned char>& d, bool hevc)
{
    std::vector<AccessUnit> units;
    AccessUnit current;
    bool seenPicture = false;
    // Bytes gathered without a picture, such as parameter sets at the very end, are discarded.
    auto close = [&] {
        if (seenPicture)
            units.push_back(std::move(current));
        current = AccessUnit();
        seenPicture = false;
    };
    for (const Nal& nal : FindNals(d)) {
        const size_t headerLength = hevc ? 2 : 1;
        if (nal.header + headerLength > nal.end)
            continue;
        // For example, 0x67 is type 7 (SPS) in H.264, and 0x40 is type 32 (VPS) in H.265.
        const unsigned type = hevc ? (d[nal.header] >> 1) & 0x3F : d[nal.header] & 0x1F;
        const bool picture = hevc ? type <= 31 : (type >= 1 && type <= 5);
        // A new picture starts at its first slice, or at the parameter sets and SEI that
        // lead it.
        const bool leads = hevc ? (type >= 32 && type <= 39) : (type >= 6 && type <= 9);
        bool firstSlice = false;
        // The top bit after the header marks the first slice in both codecs: H.265 has a flag
        // there, and H.264 codes macroblock address 0 as a single 1 bit. Further slices of the
        // same picture lack it and stay in the unit.
        if (picture && nal.header + headerLength < nal.end)
            firstSlice = (d[nal.header + headerLength] & 0x80) != 0;
        if (seenPicture && (leads || (picture && firstSlice)))
            close();
        current.bytes.insert(current.bytes.end(), d.begin() + static_cast<long>(nal.begin),
                             d.begin() + static_cast<long>(nal.end));
        if (picture) {
            seenPicture = true;
            // Decoding can start at these: the H.265 random access range, or an H.264 IDR slice.
            if (hevc ? (type >= 16 && type <= 23) : type == 5)
                current.key = true;
        }
    }
    close();
    return units;
}

std::shared_ptr<const CSimClip> CSimClip::Load(const std::string& path, bool hevc, int width,
                                               int height)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return nullptr;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    auto clip = std::make_shared<CSimClip>();
    clip->m_Units = Split(data, hevc);
    clip->m_bHevc = hevc;
    clip->m_iWidth = width;
    clip->m_iHeight = height;
    if (clip->m_Units.empty())
        return nullptr;
    return clip;
}

} // namespace devsim
