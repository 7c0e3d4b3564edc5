// A fresh native window for a video widget.
#include "Mantle.h"

#include <QWidget>

namespace {

// QWidget's own way to drop and make its native window, which Qt keeps protected.
class CNativeWindowAccess : public QWidget
{
public:
    using QWidget::create;
    using QWidget::destroy;
};

} // namespace

void cleanVideoDisplayWnd(QWidget* widget)
{
    if (widget == nullptr || !widget->testAttribute(Qt::WA_WState_Created) ||
        widget->internalWinId() == 0)
        return;
    const bool visible = widget->isVisible();
    void (QWidget::*destroyWindow)(bool, bool) = &CNativeWindowAccess::destroy;
    void (QWidget::*createWindow)(WId, bool, bool) = &CNativeWindowAccess::create;
    (widget->*destroyWindow)(true, true);
    (widget->*createWindow)(0, true, true);
    // The new window starts unmapped; show it where the old one was.
    if (visible) {
        widget->setVisible(false);
        widget->setVisible(true);
    }
}
