/*
 * Cuts a raw Annex B stream into one-picture access units by finding start codes and reading a few
 * header bits of the NAL unit behind each. Loading reads the whole file, lists its NAL units,
 * classifies them in file order and copies bytes out each time a new picture begins. The leading
 * parameter sets come from running the same scan over a single stored unit.
 */
#include "CStreamClip.h"

#include <fstream>
#include <iterator>

namespace {

struct Nal {
    size_t start;  // first byte of its start code
    size_t header; // first byte after the start code
};

std::vector<Nal> FindNals(const std::vector<unsigned char>& s)
{
    std::vector<Nal> nals;
    for (size_t i = 0; i + 3 <= s.size(); ++i) {
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
            // A zero before 00 00 01 belongs to a four-byte start code: 00 00 00 01 at offset 10
            // gives start 10 and header 14.
            const size_t start = (i > 0 && s[i - 1] == 0) ? i - 1 : i;
            nals.push_back({start, i + 3});
            i += 2;
        }
    }
    return nals;
}

struct NalKind {
    bool picture;      // a coded slice
    bool firstSlice;   // the first slice of its picture
    bool key;
    bool startsUnit;   // a non-slice unit that opens a new access unit
};

NalKind Classify(const std::vector<unsigned char>& s, size_t header, bool hevc)
{
    NalKind k = {false, false, false, false};
    // Too short a tail counts as no picture, since the code below reads up to header + 2.
    if (header + 2 >= s.size())
        return k;
    if (hevc) {
        const int type = (s[header] >> 1) & 0x3F;
        k.picture = type < 32;
        k.firstSlice = k.picture && (s[header + 2] & 0x80);
        k.key = type >= 16 && type <= 21;
        k.startsUnit = (type >= 32 && type <= 35) || type == 39 || (type >= 41 && type <= 44) ||
                       (type >= 48 && type <= 55);
    } else {
        const int type = s[header] & 0x1F;
        k.picture = type >= 1 && type <= 5;
        // H.264 codes the first macroblock number as Exp-Golomb, where 0 is a single 1 bit, so a
        // set top bit means the slice starts the picture.
        k.firstSlice = k.picture && (s[header + 1] & 0x80);
        k.key = type == 5;
        k.startsUnit = (type >= 6 && type <= 9) || (type >= 14 && type <= 18);
    }
    return k;
}

} // namespace

bool CStreamClip::Load(const std::string& path, bool hevc)
{
    m_units.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::vector<unsigned char> s((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    const std::vector<Nal> nals = FindNals(s);

    size_t unitStart = nals.empty() ? 0 : nals[0].start;
    bool unitHasPicture = false;
    bool unitKey = false;
    auto close = [&](size_t end) {
        if (unitHasPicture)
            m_units.push_back({std::vector<unsigned char>(s.begin() + unitStart, s.begin() + end),
                               unitKey});
        unitStart = end;
        unitHasPicture = false;
        unitKey = false;
    };
    for (const Nal& nal : nals) {
        const NalKind k = Classify(s, nal.header, hevc);
        // A unit closes here only once it holds a picture, so parameter sets stay with the picture
        // that follows them.
        if (unitHasPicture && (k.startsUnit || k.firstSlice))
            close(nal.start);
        unitHasPicture = unitHasPicture || k.picture;
        unitKey = unitKey || k.key;
    }
    // No later NAL unit closes the last picture; leftover units without a picture are dropped.
    close(s.size());
    return !m_units.empty();
}

std::vector<unsigned char> CStreamClip::LeadingParameterSets(const AccessUnit& unit, bool hevc)
{
    const std::vector<Nal> nals = FindNals(unit.bytes);
    for (const Nal& nal : nals) {
        if (Classify(unit.bytes, nal.header, hevc).picture)
            return std::vector<unsigned char>(unit.bytes.begin(), unit.bytes.begin() + nal.start);
    }
    return unit.bytes;
}
