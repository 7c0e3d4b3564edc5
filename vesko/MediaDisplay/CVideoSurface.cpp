/*
 * Converts YV12 frames to RGB on a textured quad and lays state pictures and a text line over it.
 * Start and the setters leave the OpenGL work for later: they record the format, source rectangle
 * or overlay and leave a stale flag or queued texture names behind. PrepareGL settles these with
 * the context current, so it has to run before BltVideo, which draws nothing while no program is
 * set. TakeGLNames returns the surface to its state before the first PrepareGL, so that the same
 * format can be set up again in another context.
 */
#include "CVideoSurface.h"

#include "CDebugLog.h"
#include "CDecodeFrame.h"
#include "CPictureSurface.h"
#include "GLCharacterSurface.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

namespace {

// Pictures above this size on a side are not shown (the decoders refuse them too).
const int kMaxPictureSide = 8192;

// YV12 to RGB; the picture height turns the top-down rows of the textures upright in the
// bottom-up view.
const char kProgramSource[] =
    "#extension GL_ARB_texture_rectangle : enable\n"
    "uniform sampler2DRect Ytex;\n"
    "uniform sampler2DRect Utex;\n"
    "uniform sampler2DRect Vtex;\n"
    "void main(void)\n"
    "{\n"
    "    float nx = gl_TexCoord[0].x;\n"
    "    float ny = %d.0 - gl_TexCoord[0].y;\n"
    "    float y = texture2DRect(Ytex, vec2(nx, ny)).r;\n"
    "    float u = texture2DRect(Utex, vec2(nx / 2.0, ny / 2.0)).r;\n"
    "    float v = texture2DRect(Vtex, vec2(nx / 2.0, ny / 2.0)).r;\n"
    "    y = 1.1643 * (y - 0.0625);\n"
    "    u = u - 0.5;\n"
    "    v = v - 0.5;\n"
    "    float r = y + 1.5958 * v;\n"
    "    float g = y - 0.39173 * u - 0.81290 * v;\n"
    "    float b = y + 2.017 * u;\n"
    "    gl_FragColor = vec4(r, g, b, 1.0);\n"
    "}\n";

// The order is shared by index: sampler i reads texture unit 1 + i, which holds m_textures[i],
// filled from planes[i] in BltVideo. Changing one order alone swaps colours.
const char* const kSamplers[3] = {"Ytex", "Utex", "Vtex"};

} // namespace

CVideoSurface::CVideoSurface()
    : m_srcRect(), m_header(), m_iChromaWidth(0), m_iChromaHeight(0), m_lUOffset(0),
      m_lVOffset(0), m_dwProgram(0), m_bProgramStale(false), m_textures(), m_iTextureWidth(0),
      m_iTextureHeight(0), m_iFilter(0), m_pText(nullptr)
{
}

CVideoSurface::~CVideoSurface()
{
    // Plain deletes instead of DropOverlay, because a name queued now would vanish with the
    // object.
    for (auto& entry : m_pictures)
        delete entry.second;
    delete m_pText;
}

// Four fields decide whether the format is new, and for an unchanged one the zoom set by
// SetSourceRect survives. The stored biSizeImage also stays that of the first frame, and BltVideo
// measures later frames against it. False means either an unchanged or a refused format.
bool CVideoSurface::Start(const tagBITMAPINFOHEADER& format)
{
    if (format.biWidth == m_header.biWidth && format.biHeight == m_header.biHeight &&
        format.biBitCount == m_header.biBitCount &&
        format.biCompression == m_header.biCompression)
        return false;
    const int width = format.biWidth;
    const int height = format.biHeight;
    // The side limit also keeps the offset arithmetic in range: 8192 * 8192 * 5 is 335544320,
    // which fits a 32-bit long.
    if (width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
        format.biCompression == FOURCC_YV12) {
        m_header = format;
        m_iChromaWidth = width / 2;
        m_iChromaHeight = height / 2;
        // V lies directly after Y, and U after V. For 1920x1080, V starts at 2073600 and U at
        // 2592000, each chroma plane being 960 * 540 = 518400 bytes.
        m_lUOffset = static_cast<long>(width) * height * 5 / 4;
        m_lVOffset = static_cast<long>(width) * height;
        m_srcRect = {0, 0, width, height};
        m_bProgramStale = true;
        return true;
    }
    // With the header zeroed, a return to the former valid format counts as new, so its program
    // and textures are set up again.
    std::memset(&m_header, 0, sizeof(m_header));
    m_iChromaWidth = m_iChromaHeight = 0;
    m_lUOffset = m_lVOffset = 0;
    m_srcRect = {0, 0, 0, 0};
    return false;
}

bool CVideoSurface::SetSourceRect(const tagRECT* rect)
{
    if (!rect) {
        m_srcRect = {0, 0, m_header.biWidth, m_header.biHeight};
        return true;
    }
    if (rect->left < 0 || rect->top < 0 || rect->right > m_header.biWidth ||
        rect->bottom > m_header.biHeight)
        return false;
    m_srcRect = *rect;
    return true;
}

// The overlay may be dropped with no context current, so its texture name is queued for PrepareGL
// or TakeGLNames and the object is freed at once.
void CVideoSurface::DropOverlay(COverlaySurface* overlay)
{
    if (!overlay)
        return;
    if (const unsigned int texture = overlay->TakeTexture())
        m_droppedTextures.push_back(texture);
    delete overlay;
}

// Ownership passes to the surface. The old picture of the class is freed first, so the argument
// must be a different object from the one held.
void CVideoSurface::SetPicture(int pictureClass, CPictureSurface* picture)
{
    RemovePicture(pictureClass);
    if (picture)
        m_pictures[pictureClass] = picture;
}

void CVideoSurface::RemovePicture(int pictureClass)
{
    auto it = m_pictures.find(pictureClass);
    if (it == m_pictures.end())
        return;
    DropOverlay(it->second);
    m_pictures.erase(it);
}

void CVideoSurface::SetText(GLCharacterSurface* text)
{
    DropOverlay(m_pText);
    m_pText = text;
}

void CVideoSurface::FormatProgram(char* buffer, size_t size, int height)
{
    std::snprintf(buffer, size, kProgramSource, height);
}

unsigned int CVideoSurface::BuildProgram(int height)
{
    // The spare 16 bytes hold the longest int, 11 characters, which takes the place of the two in
    // the format.
    char source[sizeof(kProgramSource) + 16];
    FormatProgram(source, sizeof(source), height);
    const char* text = source;
    const GLuint program = glCreateProgram();
    const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // The attached shader is only marked here; OpenGL frees it together with the program.
    glDeleteShader(shader);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
        DEBUG_ABNORMAL("display: the YV12 program does not link");
    // glUniform1i acts on the program in use, so it must be bound while its samplers are set.
    glUseProgram(program);
    for (int i = 0; i < 3; ++i)
        glUniform1i(glGetUniformLocation(program, kSamplers[i]), 1 + i);
    glUseProgram(0);
    return program;
}

void CVideoSurface::UpdateProgram(int, int height, ProgramCache& programs)
{
    // Compiling is slow on a software renderer: every port of a height shares one program.
    unsigned int& program = programs[height];
    // The map lookup inserts 0 for a height not seen before, and 0 is never a valid program name.
    if (!program)
        program = BuildProgram(height);
    m_dwProgram = program;
    for (int i = 0; i < 3; ++i) {
        glActiveTexture(GL_TEXTURE1 + i);
        if (!m_textures[i])
            glGenTextures(1, &m_textures[i]);
        glBindTexture(GL_TEXTURE_RECTANGLE, m_textures[i]);
        glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glActiveTexture(GL_TEXTURE0);
    // The plane textures are made anew for the new size, their filter set at the next draw.
    m_iTextureWidth = m_iTextureHeight = 0;
    m_iFilter = 0;
}

void CVideoSurface::PrepareGL(ProgramCache& programs)
{
    if (!m_droppedTextures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(m_droppedTextures.size()), m_droppedTextures.data());
        m_droppedTextures.clear();
    }
    // A change of width alone comes through here too: the cached program is reused, but the
    // textures need new storage.
    if (m_bProgramStale && m_header.biCompression == FOURCC_YV12) {
        UpdateProgram(m_header.biWidth, m_header.biHeight, programs);
        m_bProgramStale = false;
    }
    for (auto& entry : m_pictures)
        entry.second->Upload();
    if (m_pText)
        m_pText->Upload();
}

void CVideoSurface::BltVideo(const CDecodeFrame* frame, const tagRECT& display)
{
    if (!frame || !frame->m_pData || m_header.biCompression != FOURCC_YV12 || !m_dwProgram)
        return;
    const int width = m_header.biWidth;
    const int height = m_header.biHeight;
    // The U plane has a bound of its own because rounding can put it later than V plus one chroma
    // plane. For 5x5, V is at 25, U at 125 / 4 = 31 and chroma is 4 bytes: the first bound gives
    // 33, the second 35.
    const long chroma = static_cast<long>(m_iChromaWidth) * m_iChromaHeight;
    // A whole picture of the stored format, and nothing read past the frame.
    if (frame->m_iDataLen != static_cast<long>(m_header.biSizeImage) ||
        frame->m_iDataLen < m_lVOffset + 2 * chroma || m_lUOffset + chroma > frame->m_iDataLen)
        return;

    struct Plane {
        long offset;
        int width;
        int height;
    };
    // YV12: Y, then V, then U; the program takes Y, U, V.
    const Plane planes[3] = {{0, width, height},
                             {m_lUOffset, m_iChromaWidth, m_iChromaHeight},
                             {m_lVOffset, m_iChromaWidth, m_iChromaHeight}};
    // New storage is allocated on the first draw after UpdateProgram or TakeGLNames, which zero
    // the stored size; later frames overwrite it in place.
    const bool remake = width != m_iTextureWidth || height != m_iTextureHeight;
    const tagRECT& src = m_srcRect;
    // Linear filtering where the picture is enlarged on either axis; shown at its size or
    // smaller on both, the nearest sample. Reducing without mipmaps, a linear filter reads only
    // 4 of the samples a screen point covers anyway, and a software renderer draws the nearest
    // one in about half the time.
    const bool reduced = display.right - display.left <= src.right - src.left &&
                         display.bottom - display.top <= src.bottom - src.top;
    // A 1920x1080 source in a 960x540 rectangle takes the nearest sample; zoomed to a 400x300
    // source, the same rectangle is filtered linearly.
    const int filter = reduced ? GL_NEAREST : GL_LINEAR;
    glUseProgram(m_dwProgram);
    // Plane rows are packed. With the default alignment of 4, a row of 1366 bytes would be read as
    // 1368, skewing the picture and running past the plane.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 3; ++i) {
        glActiveTexture(GL_TEXTURE1 + i);
        glBindTexture(GL_TEXTURE_RECTANGLE, m_textures[i]);
        if (filter != m_iFilter) {
            glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, filter);
        }
        const unsigned char* data = frame->m_pData + planes[i].offset;
        if (remake)
            glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_LUMINANCE, planes[i].width, planes[i].height,
                         0, GL_LUMINANCE, GL_UNSIGNED_BYTE, data);
        else
            glTexSubImage2D(GL_TEXTURE_RECTANGLE, 0, 0, 0, planes[i].width, planes[i].height,
                            GL_LUMINANCE, GL_UNSIGNED_BYTE, data);
    }
    m_iTextureWidth = width;
    m_iTextureHeight = height;
    m_iFilter = filter;

    // Rectangle textures take coordinates in texels, and the program halves them for chroma. As it
    // also subtracts y from the picture height, source rows count upwards from the bottom: top 0
    // and bottom 540 of a 1080-row picture show its lower half.
    glBegin(GL_QUADS);
    glTexCoord2i(src.left, src.top);
    glVertex2i(display.left, display.top);
    glTexCoord2i(src.right, src.top);
    glVertex2i(display.right, display.top);
    glTexCoord2i(src.right, src.bottom);
    glVertex2i(display.right, display.bottom);
    glTexCoord2i(src.left, src.bottom);
    glVertex2i(display.left, display.bottom);
    glEnd();
    // Fixed-function drawing that follows would otherwise still run through the YV12 program.
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
}

void CVideoSurface::DrawStatePictures(int viewWidth, int viewHeight) const
{
    const int gap = 5;
    int right = viewWidth - gap;
    const int top = viewHeight - gap;
    // Pictures go in ascending class order, and empty ones take no space. In an 800x600 view, a
    // 100x40 picture is drawn at (695, 555) and a 60x60 one after it at (630, 535). There is no
    // wrapping, so a long row runs off the left edge.
    for (const auto& entry : m_pictures) {
        const CPictureSurface* picture = entry.second;
        if (picture->IsEmpty())
            continue;
        const int left = right - picture->GetWidth();
        picture->Draw(left, top - picture->GetHeight());
        right = left - gap;
    }
}

void CVideoSurface::DrawText(int viewWidth, int viewHeight)
{
    if (!m_pText)
        return;
    if (m_pText->NeedsLayout(viewWidth)) {
        // The old texture belongs to the previous layout. The context is current here, so its name
        // can be deleted directly instead of queued.
        if (const unsigned int texture = m_pText->TakeTexture())
            glDeleteTextures(1, &texture);
        if (m_pText->Layout(viewWidth))
            m_pText->Upload();
    }
    m_pText->Draw(0, viewHeight - m_pText->GetHeight());
}

void CVideoSurface::TakeGLNames(std::vector<unsigned int>& textures)
{
    m_dwProgram = 0;
    // A valid format is marked stale again, so the next PrepareGL fetches a program from the cache
    // it is given and generates new plane textures.
    m_bProgramStale = m_header.biCompression == FOURCC_YV12;
    for (unsigned int& texture : m_textures) {
        if (texture)
            textures.push_back(texture);
        texture = 0;
    }
    m_iTextureWidth = m_iTextureHeight = 0;
    m_iFilter = 0;
    for (auto& entry : m_pictures)
        if (const unsigned int texture = entry.second->TakeTexture())
            textures.push_back(texture);
    if (m_pText)
        if (const unsigned int texture = m_pText->TakeTexture())
            textures.push_back(texture);
    // Names still waiting for PrepareGL go along too, since they belong to the context being left
    // and could name other textures in the next one.
    textures.insert(textures.end(), m_droppedTextures.begin(), m_droppedTextures.end());
    m_droppedTextures.clear();
}
