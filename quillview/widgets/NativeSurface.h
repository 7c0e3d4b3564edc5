// A widget of a page given its own native window, for a player that draws into it.
#pragma once

#include <QWidget>

#include <functional>

class NativeSurface
{
public:
    // The surface's native window, made on first use. Only the surface is asked to be native;
    // the toolkit still makes its ancestors and their siblings native, each new window stacked
    // over the ones made before it, so every level is put back in the widgets' own order: else
    // a frame drawn behind the surface's pane would cover the pane, its picture and its clicks.
    static WId window(QWidget* surface);

    // Calls `exposed` whenever the surface's native window (made before or after this call, or
    // made anew) is exposed, once the toolkit has handled the expose. The toolkit puts back only
    // its own copy of the widget there, the background, and paints nothing: what a player drew
    // is gone until it draws again, which a player whose stream stopped does only when asked.
    // Ends with the surface.
    static void onExposed(QWidget* surface, std::function<void()> exposed);
};
