// OpenGL back-end of the display: GLX over the library's connection to the X server named by
// DISPLAY, a GLX window on each shown port's native X11 window, and contexts kept in a pool: one
// per frame-buffer configuration, which every port drawing in that configuration uses in turn (a
// software renderer compiles each program once per context, so ports share the context and its
// programs). A software renderer presents a GLX frame through shared memory with the X server,
// not through the X socket.
//
// The connection is opened by the first port shown and shared by every display of the process;
// the last display that used it closes it in Quit, after its GLX windows and contexts are gone,
// so the renderer's threads end there and not while the process exits.
//
// The display follows each port's window through events on its connection (shown, hidden,
// destroyed) and asks the server now and then whether it is still viewable (no event tells when
// a window it lies in is hidden): a window that is not viewable is not drawn, and is drawn with
// its last picture once it is viewable again.
//
// Without an X server or GLX, or for a window GLX cannot draw into, the port is shown without a
// context and draws nothing. Callers serialise every call (the display lock); a context is
// current only inside EnterOpenGL ... LeaveOpenGL on the drawing thread.
#pragma once

#include "CVideoSurface.h"
#include "Vesko.h"

#include <vector>

class CDecodeFrame;

class CGLVideoDisplay
{
public:
    // A context, the ports using it, its programs by picture height, and the textures of
    // ports that stopped showing, deleted when it is next made current.
    struct CGLContextSlot {
        void* context; // GLXContext
        void* config;  // GLXFBConfig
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
        unsigned long drawable; // the GLX window, 0 without a context
        bool bDirty;            // to be drawn on the next clock tick
        bool bNewPicture;       // pFrame was not drawn yet
        bool bSwapIntervalSet;
        bool bMapped;           // the window is viewable
        bool bGone;             // the window was destroyed
        long long llNextCheck;  // when to ask the server whether it is still viewable (ms)
    };

    CGLVideoDisplay();
    virtual ~CGLVideoDisplay();
    CGLVideoDisplay(const CGLVideoDisplay&) = delete;
    CGLVideoDisplay& operator=(const CGLVideoDisplay&) = delete;

    virtual bool Initial();
    // Every port must have been released: frees the pooled contexts and, when no other display
    // uses it, closes the connection.
    virtual void Quit();

    // Binds a context and a GLX window to the record's view, reads the view's size and starts
    // following the window. False when the port must do without a context.
    virtual bool RegisterPort(_tag_port_display& record);
    // The picture reference, the surface and the GLX window go; the context stays in the pool
    // with the surface's texture names to delete.
    virtual void ReleasePortDisplay(_tag_port_display& record);
    // Makes the port's context current with the projection of the view set (units = view
    // points, origin bottom-left); false (nothing current) when the port cannot be drawn.
    virtual bool EnterOpenGL(_tag_port_display& record);
    // Shows what was drawn and makes no context current.
    virtual void LeaveOpenGL(_tag_port_display& record);

    // Drawing thread, before drawing: takes in what happened to the ports' windows. A window
    // that is viewable again is marked to be drawn.
    void FollowWindows(const std::vector<_tag_port_display*>& records);

    // The port has a context and a view with a size: pictures and overlays can be drawn.
    static bool CanDraw(const _tag_port_display& record)
    {
        return record.pContext && record.iWidth > 0 && record.iHeight > 0;
    }
    // It can be drawn and its window is viewable: drawing it now is worth the work.
    static bool IsVisible(const _tag_port_display& record)
    {
        return CanDraw(record) && record.bMapped && !record.bGone;
    }
    // True when a context of this back-end is current on the calling thread.
    static bool HasCurrentContext();

private:
    bool OpenDisplay();
    void CloseDisplay();
    CGLContextSlot* TakeContext(void* config);
    bool ChooseConfig(unsigned long window, void*& config);
    static void DeleteStaleNames(CGLContextSlot& slot);

    void* m_pXDisplay; // Display*
    bool m_bOpenTried;
    std::vector<CGLContextSlot*> m_pool;
    size_t m_nextCheck; // the port to ask the server about next (FollowWindows)
};
