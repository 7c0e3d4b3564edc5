// An H.264 or H.265 Annex B elementary stream cut into access units (one picture each).
#pragma once

#include <string>
#include <vector>

class CStreamClip
{
public:
    struct AccessUnit {
        std::vector<unsigned char> bytes; // start codes included
        bool key;                         // holds an IDR (H.264) or IRAP (H.265) picture
    };

    // False when the file cannot be read or holds no picture.
    bool Load(const std::string& path, bool hevc);
    const std::vector<AccessUnit>& Units() const { return m_units; }

    // The non-picture units (parameter sets, SEI) in front of the first picture of a unit.
    static std::vector<unsigned char> LeadingParameterSets(const AccessUnit& unit, bool hevc);

private:
    std::vector<AccessUnit> m_units;
};
