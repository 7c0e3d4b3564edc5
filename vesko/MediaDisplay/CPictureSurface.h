// A state picture: an image file read with FreeImage, shown at its own pixel size.
#pragma once

#include "COverlaySurface.h"

class CPictureSurface : public COverlaySurface
{
public:
    // The file type comes from the content, else from the name. False when the file cannot be
    // read or holds no pixels. Palette, grey, RGB and RGBA images are all shown in colour.
    bool Load(const char* path);

    // The image library, around the display's life.
    static void InitialiseLibrary();
    static void DeinitialiseLibrary();
};
