#include "NativeSurface.h"

#include <QEvent>
#include <QPointer>
#include <QWindow>

#include <utility>

namespace {

// Follows a surface's native window through its re-creations and calls back after each expose.
class ExposeFollower : public QObject
{
public:
    ExposeFollower(QWidget* surface, std::function<void()> exposed)
        : QObject(surface), m_surface(surface), m_exposed(std::move(exposed))
    {
        surface->installEventFilter(this);
        follow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_surface && event->type() == QEvent::WinIdChange) {
            follow();
        } else if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
            // Queued: the toolkit puts its copy back when this filter has let the event pass.
            QMetaObject::invokeMethod(this, [this] { m_exposed(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void follow()
    {
        QWindow* window = m_surface->windowHandle();
        if (window == m_window)
            return;
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        if (window)
            window->installEventFilter(this);
    }

    QWidget* m_surface;
    QPointer<QWindow> m_window;
    std::function<void()> m_exposed;
};

} // namespace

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

void NativeSurface::onExposed(QWidget* surface, std::function<void()> exposed)
{
    new ExposeFollower(surface, std::move(exposed));
}
