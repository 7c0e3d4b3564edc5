// OpenGL back-end of the display: an EGL display over the library's connection to the X server
// named by DISPLAY (one per process, opened by the first port shown and kept), a window surface
// on each shown port's native X11 window, and contexts kept in a pool until Quit: one per pixel
// format, which every port drawing in that format uses in turn (a software renderer compiles
// each program once per context, so ports share the context and its programs).
//
// Without an X server, or for a window EGL cannot draw into, the port is shown without a
// context and draws nothing. Callers
// serialise every call (the display lock); a context is current only inside EnterOpenGL ...
// LeaveOpenGL on the drawing thread.
#pragma once

#include "CVideoSurface.h"
#include "Vesko.h"

#include <epoxy/egl.h>

#include <vector>

class CDecodeFrame;

class CGLVideoDisplay
{
public:
    // A context, the ports using it, its programs by picture height, and the textures of
    // ports that stopped showing, deleted when it is next made current.
    struct CGLContextSlot {
        EGLContext context;
        EGLConfig config;
        int iUsers;
        CVideoSurface::ProgramCache programs;
        std::vector<unsigned int> staleTextures;
    };

    struct _tag_port_display {
        void* view;             // the native X11 window
        int aspect[2];          // (1, 1) keep the picture's ratio, (0, 0) fill the view
        tagRECT displayRect;    // view points, origin bottom-left
        VESKO_RESOLUTION_CALLBACK pfnResolution;
        void* pResolutionUser;
        VESKO_DRAW_CALLBACK pfnDraw;
        void* pDrawUser;
        CDecodeFrame* pFrame;   // the picture shown last, one reference
        int iWidth;             // view size
        int iHeight;
        CVideoSurface* pSurface;
        CGLContextSlot* pContext; // null: the port draws nothing
        EGLSurface eglSurface;
        bool bDirty;            // to be drawn on the next clock tick
        bool bNewPicture;       // pFrame was not drawn yet
        bool bSwapIntervalSet;
    };

    CGLVideoDisplay();
    virtual ~CGLVideoDisplay();
    CGLVideoDisplay(const CGLVideoDisplay&) = delete;
    CGLVideoDisplay& operator=(const CGLVideoDisplay&) = delete;

    virtual bool Initial();
    // Every port must have been released; frees the pooled contexts.
    virtual void Quit();

    // Binds a context and a window surface to the record's view and reads the view's size.
    // False when the port must do without a context.
    virtual bool RegisterPort(_tag_port_display& record);
    // The picture reference, the surface and the window surface go; the context stays in the
    // pool with the surface's texture names to delete.
    virtual void ReleasePortDisplay(_tag_port_display& record);
    // Makes the port's context current with the projection of the view set (units = view
    // points, origin bottom-left); false (nothing current) when the port has no context or the
    // view has no size.
    virtual bool EnterOpenGL(_tag_port_display& record);
    // Shows what was drawn and makes no context current.
    virtual void LeaveOpenGL(_tag_port_display& record);

    static bool CanDraw(const _tag_port_display& record)
    {
        return record.pContext && record.iWidth > 0 && record.iHeight > 0;
    }

private:
    bool OpenDisplay();
    void CloseDisplay();
    CGLContextSlot* TakeContext(EGLConfig config);
    bool ChooseConfig(unsigned long window, EGLConfig& config);
    static void DeleteStaleNames(CGLContextSlot& slot);

    void* m_pXDisplay; // Display*
    EGLDisplay m_eglDisplay;
    bool m_bOpenTried;
    std::vector<CGLContextSlot*> m_pool;
};
