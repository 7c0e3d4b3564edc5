#include "CVideoDisplay.h"

#include "CVideoSurface.h"

#include <epoxy/gl.h>

CVideoDisplay::CVideoDisplay(DISPLAY_RECT_HOOK hook) : m_pfnDisplayRect(hook) {}

void CVideoDisplay::Quit()
{
    m_statePictures.clear();
    CGLVideoDisplay::Quit();
}

void CVideoDisplay::UpdateDisplayRect(_tag_port_display& record)
{
    record.displayRect = {0, 0, record.iWidth, record.iHeight};
    if (m_pfnDisplayRect)
        m_pfnDisplayRect(record);
}

bool CVideoDisplay::PortVideoProc(int port, _tag_port_display& record)
{
    if (!record.pSurface || !EnterOpenGL(record))
        return false;
    CVideoSurface& surface = *record.pSurface;
    surface.PrepareGL(record.pContext->programs);
    glShadeModel(GL_FLAT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Nothing is drawn with a depth test: the depth buffer the window's configuration may carry
    // is left alone (a software renderer clears it with a masked write per sample, which cost
    // more than the colour clear).
    glClear(GL_COLOR_BUFFER_BIT);
    surface.BltVideo(record.pFrame, record.displayRect);
    if (record.pfnDraw)
        record.pfnDraw(port, nullptr, record.pDrawUser);
    surface.DrawStatePictures(record.iWidth, record.iHeight);
    surface.DrawText(record.iWidth, record.iHeight);
    LeaveOpenGL(record);
    return true;
}

void CVideoDisplay::SetStatePicture(STATE_PICTURE id, const char* path)
{
    if (path)
        m_statePictures.emplace(id, path);
}

std::string CVideoDisplay::GetStatePicture(STATE_PICTURE id) const
{
    auto it = m_statePictures.find(id);
    return it == m_statePictures.end() ? std::string() : it->second;
}
