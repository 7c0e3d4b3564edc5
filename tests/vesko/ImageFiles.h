// Image files read and written with FreeImage, an outside reader of what the library writes and
// a maker of the pictures it reads.
#pragma once

#include <string>
#include <vector>

struct LoadedImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<unsigned char> rgb; // top row first, R, G, B per pixel
    const unsigned char* At(int x, int y) const { return &rgb[(y * width + x) * 3]; }
};

// False when FreeImage cannot read the file.
bool LoadImage(const std::string& path, LoadedImage& image);
// A width x height picture of one colour; paletted: an 8-bit palette image, else 24-bit.
bool SaveSolidImage(const std::string& path, int width, int height, unsigned char r,
                    unsigned char g, unsigned char b, bool paletted);
