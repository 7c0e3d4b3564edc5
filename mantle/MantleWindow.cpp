// Full screen of the top-level window behind a native handle, through the window's Qt state.
#include "Mantle.h"

#include <QVariant>
#include <QWidget>

namespace {

const char FULL_SCREEN_PROPERTY[] = "fullScreenPrimary";

// QWidget::find gives null for an id it does not know, and that null is passed on, so each caller
// tests the result before use.
QWidget* TopLevel(long view)
{
    QWidget* widget = QWidget::find(static_cast<WId>(view));
    return widget ? widget->window() : nullptr;
}

} // namespace

void enableMacWindowFullScreen(long view)
{
    if (QWidget* window = TopLevel(view))
        window->setProperty(FULL_SCREEN_PROPERTY, true);
}

void disableMacWindowFullScreen(long view)
{
    if (QWidget* window = TopLevel(view))
        window->setProperty(FULL_SCREEN_PROPERTY, false);
}

void toggleMacWindowFullScreen(long view)
{
    // XOR flips the full-screen bit alone: a maximized window becomes maximized plus full screen,
    // and a second call leaves it maximized again.
    if (QWidget* window = TopLevel(view))
        window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
}

bool isMacWindowFullScreen(long view)
{
    QWidget* window = TopLevel(view);
    return window != nullptr && (window->windowState() & Qt::WindowFullScreen) != 0;
}
