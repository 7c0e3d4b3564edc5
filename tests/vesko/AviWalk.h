// A reader of AVI files written by the recorder, walking the RIFF structure chunk by chunk (every
// chunk starts on an even offset) to check what players rely on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AviLayout {
    struct Stream {
        std::string type;    // "vids", "auds"
        std::string handler; // FOURCC of the codec
        std::uint32_t scale = 0;
        std::uint32_t rate = 0;
        std::uint32_t length = 0;
        std::uint32_t sampleSize = 0;
        std::vector<unsigned char> format; // the "strf" payload
    };
    struct Chunk {
        std::string id;
        size_t offset = 0; // of the chunk header in the file
        std::uint32_t size = 0;
    };
    struct IndexEntry {
        std::string id;
        std::uint32_t flags = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    std::string error; // empty: the structure is sound
    std::uint32_t riffSize = 0;
    std::uint32_t microSecPerFrame = 0;
    std::uint32_t totalFrames = 0;
    std::uint32_t streamCount = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<Stream> streams;
    size_t moviFourcc = 0; // file offset of "movi"
    std::uint32_t moviSize = 0;
    std::vector<Chunk> chunks; // inside movi
    bool hasIndex = false;
    std::vector<IndexEntry> index;

    size_t Count(const std::string& id) const;
    std::uint64_t Bytes(const std::string& id) const;
};

AviLayout WalkAvi(const std::vector<unsigned char>& file);
