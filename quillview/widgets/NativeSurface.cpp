#include "NativeSurface.h"

#include <QWindow>

WId NativeSurface::window(QWidget* surface)
{
    surface->setAttribute(Qt::WA_DontCreateNativeAncestors);
    surface->setAttribute(Qt::WA_NativeWindow);
    const WId id = surface->winId();
    for (QWidget* level = surface; !level->isWindow() && level->parentWidget() != nullptr;
         level = level->parentWidget()) {
        // Raised in the children's order, the last child ends on top, as the toolkit paints them.
        for (QObject* child : level->parentWidget()->children()) {
            auto* sibling = qobject_cast<QWidget*>(child);
            if (sibling != nullptr && !sibling->isWindow() && sibling->windowHandle() != nullptr)
                sibling->windowHandle()->raise();
        }
    }
    return id;
}
