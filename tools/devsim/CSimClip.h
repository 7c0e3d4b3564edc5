// A video clip in Annex B form, cut into access units (one picture each, with the parameter
// sets and SEI that lead it), loaded once before serving.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace devsim {

class CSimClip
{
public:
    struct AccessUnit {
        std::vector<unsigned char> bytes; // start codes included, as in the file
        bool key = false;
    };

    // Reads and cuts the file; null when it cannot be read or holds no picture.
    static std::shared_ptr<const CSimClip> Load(const std::string& path, bool hevc, int width,
                                                int height);
    // Cuts a buffer; empty when it holds no picture.
    static std::vector<AccessUnit> Split(const std::vector<unsigned char>& data, bool hevc);

    const std::vector<AccessUnit>& Units() const { return m_Units; }
    bool IsHevc() const { return m_bHevc; }
    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }

private:
    std::vector<AccessUnit> m_Units;
    bool m_bHevc = false;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

} // namespace devsim
