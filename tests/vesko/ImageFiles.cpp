/*
 * Reads an image file into plain RGB bytes with the top row first, and writes PNG pictures of one
 * colour, both by way of FreeImage. Loading finds the format from the file, copies the pixels out
 * one by one and keeps nothing of FreeImage's own. Each function owns its bitmap and unloads it
 * before returning, after a failed save too.
 */
#include "ImageFiles.h"

#include <FreeImage.h>

bool LoadImage(const std::string& path, LoadedImage& image)
{
    const FREE_IMAGE_FORMAT type = FreeImage_GetFileType(path.c_str(), 0);
    if (type == FIF_UNKNOWN)
        return false;
    FIBITMAP* bitmap = FreeImage_Load(type, path.c_str(), 0);
    if (!bitmap)
        return false;
    image.width = static_cast<int>(FreeImage_GetWidth(bitmap));
    image.height = static_cast<int>(FreeImage_GetHeight(bitmap));
    image.bitsPerPixel = static_cast<int>(FreeImage_GetBPP(bitmap));
    // A failed load returns before this point, so the caller's image is then unchanged. The size_t
    // cast keeps the product from overflowing int on a large picture.
    image.rgb.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            RGBQUAD px = {};
            // FreeImage counts rows from the bottom.
            FreeImage_GetPixelColor(bitmap, x, image.height - 1 - y, &px);
            unsigned char* out = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
            out[0] = px.rgbRed;
            out[1] = px.rgbGreen;
            out[2] = px.rgbBlue;
        }
    FreeImage_Unload(bitmap);
    return true;
}

bool SaveSolidImage(const std::string& path, int width, int height, unsigned char r,
                    unsigned char g, unsigned char b, bool paletted)
{
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, paletted ? 8 : 24);
    if (!bitmap)
        return false;
    if (paletted) {
        // Index 7 holds the colour; a reader that took indexes for grey would see 7.
        RGBQUAD* palette = FreeImage_GetPalette(bitmap);
        palette[7].rgbRed = r;
        palette[7].rgbGreen = g;
        palette[7].rgbBlue = b;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                BYTE index = 7;
                FreeImage_SetPixelIndex(bitmap, x, y, &index);
            }
    } else {
        // RGBQUAD is laid out blue, green, red, reserved here, hence the reversed order of the
        // initialiser.
        RGBQUAD colour = {b, g, r, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                FreeImage_SetPixelColor(bitmap, x, y, &colour);
    }
    const bool ok = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0) != 0;
    FreeImage_Unload(bitmap);
    return ok;
}
