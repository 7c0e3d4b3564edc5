/*
 * Decodes an image file into tightly packed 32-bit pixels and passes them to the base class,
 * without any OpenGL call, so the texture is made later by Upload. Every failure in Load returns
 * before SetPixels and leaves the surface as it was.
 */
#include "CPictureSurface.h"

#include <FreeImage.h>
#include <epoxy/gl.h>

#include <cstring>

void CPictureSurface::InitialiseLibrary()
{
    FreeImage_Initialise(FALSE);
}

void CPictureSurface::DeinitialiseLibrary()
{
    FreeImage_DeInitialise();
}

bool CPictureSurface::Load(const char* path)
{
    if (!path || !*path)
        return false;
    FREE_IMAGE_FORMAT type = FreeImage_GetFileType(path, 0);
    // Some formats have no signature to recognise, so the file name's extension decides for them.
    if (type == FIF_UNKNOWN)
        type = FreeImage_GetFIFFromFilename(path);
    if (type == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(type))
        return false;
    FIBITMAP* image = FreeImage_Load(type, path, 0);
    if (!image)
        return false;
    FIBITMAP* bgra = nullptr;
    if (FreeImage_HasPixels(image) && FreeImage_GetWidth(image) > 0 &&
        FreeImage_GetHeight(image) > 0)
        bgra = FreeImage_ConvertTo32Bits(image);
    // The conversion returns a bitmap of its own, so the source can go now, whether or not it
    // succeeded; bgra needs its own unload.
    FreeImage_Unload(image);
    if (!bgra)
        return false;

    // FreeImage keeps rows bottom-up, as the texture wants them; 32-bit pixels are B, G, R, A
    // in memory on this platform.
    const int width = static_cast<int>(FreeImage_GetWidth(bgra));
    const int height = static_cast<int>(FreeImage_GetHeight(bgra));
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + row * static_cast<size_t>(y), FreeImage_GetScanLine(bgra, y),
                    row);
    FreeImage_Unload(bgra);
    SetPixels(std::move(pixels), width, height, GL_BGRA, width, height);
    return true;
}
