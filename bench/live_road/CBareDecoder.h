// The reference cost of the live road: the same clip decoded by libavcodec alone, with the settings
// of the library's own decoders (low delay, one thread per stream), on this thread.
#pragma once

#include <string>

class CBareDecoder
{
public:
    // CPU seconds of this thread per decoded picture, over at least `pictures` pictures (the clip
    // looped); below 0 when the clip cannot be read or decoded. With several streams, that many
    // decoders take one picture each in turn, each from a key frame of its own, as the client's
    // decode threads go from stream to stream: a stream's next picture then no longer finds its
    // reference in the caches.
    static double CpuPerPicture(const std::string& path, bool hevc, int pictures, int streams = 1);
};
