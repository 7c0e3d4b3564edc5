// One port's drawing state: the picture format with its YV12 plane layout, the part of the
// picture shown (digital zoom), the colour-conversion program (one per picture height, kept by
// the context the port draws with) and plane textures, the state pictures by class and the
// text line.
//
// The format, zoom and overlays change on any thread under the display lock; everything that
// touches OpenGL (PrepareGL, the Draw functions, DropGLNames) runs with the port's context
// current on the drawing thread.
#pragma once

#include "Vesko.h"

#include <cstddef>
#include <map>
#include <vector>

class CDecodeFrame;
class COverlaySurface;
class CPictureSurface;
class GLCharacterSurface;

class CVideoSurface
{
public:
    static constexpr unsigned int FOURCC_YV12 = 0x32315659;

    CVideoSurface();
    // Frees the overlays; the OpenGL names must have been taken (TakeGLNames) before.
    ~CVideoSurface();
    CVideoSurface(const CVideoSurface&) = delete;
    CVideoSurface& operator=(const CVideoSurface&) = delete;

    // Takes the picture format. True when it is a new valid YV12 format: the program must be
    // rebuilt and the whole picture is shown again. Another format clears the stored one
    // (nothing is drawn until a valid picture arrives); the same one changes nothing.
    bool Start(const tagBITMAPINFOHEADER& format);
    const tagBITMAPINFOHEADER& GetFormat() const { return m_header; }
    const tagRECT& GetSourceRect() const { return m_srcRect; }
    // Null: the whole picture. False (nothing changes) for a rectangle outside the picture.
    bool SetSourceRect(const tagRECT* rect);

    // Replaces the picture of its class (null removes it).
    void SetPicture(int pictureClass, CPictureSurface* picture);
    void RemovePicture(int pictureClass);
    // Replaces the text (null removes it).
    void SetText(GLCharacterSurface* text);

    // Programs by picture height, of the context current.
    typedef std::map<int, unsigned int> ProgramCache;

    // Context current: takes the program for a new format (made once per height in the
    // context), makes the plane and overlay textures and deletes the names of dropped
    // overlays.
    void PrepareGL(ProgramCache& programs);
    // Context current: the picture into the display rectangle (view points, origin
    // bottom-left); nothing unless the frame holds a whole picture of the stored format.
    void BltVideo(const CDecodeFrame* frame, const tagRECT& display);
    // Context current: state pictures from the top-right corner leftwards, then the text in the
    // top-left corner.
    void DrawStatePictures(int viewWidth, int viewHeight) const;
    // A text wider than the view is first laid out again in lines that fit it.
    void DrawText(int viewWidth, int viewHeight);

    // Hands every texture name this surface owns to the caller (who deletes them with the
    // context current, or drops the context). The program stays with the context.
    void TakeGLNames(std::vector<unsigned int>& textures);

    // The fragment program, formatted with the picture height.
    static void FormatProgram(char* buffer, std::size_t size, int height);
    // Context current: compiles and links the program for the height, its samplers set to the
    // texture units 1, 2 and 3.
    static unsigned int BuildProgram(int height);

private:
    void UpdateProgram(int width, int height, ProgramCache& programs);
    void DropOverlay(COverlaySurface* overlay);

    tagRECT m_srcRect;
    tagBITMAPINFOHEADER m_header;
    int m_iChromaWidth;
    int m_iChromaHeight;
    long m_lUOffset;
    long m_lVOffset;
    unsigned int m_dwProgram;
    bool m_bProgramStale;
    unsigned int m_textures[3]; // Y, U, V
    int m_iTextureWidth;        // size the plane textures were made with
    int m_iTextureHeight;
    int m_iFilter;              // filter of the plane textures, 0 before the first draw
    std::map<int, CPictureSurface*> m_pictures;
    GLCharacterSurface* m_pText;
    std::vector<unsigned int> m_droppedTextures;
};
