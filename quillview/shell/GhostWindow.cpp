/*
 * Paints a widget's picture, stretched to 400 x 300, as the background of a half-opaque frameless
 * window placed at the cursor.
 */
#include "GhostWindow.h"

#include <QCursor>
#include <QPixmap>

GhostWindow::GhostWindow() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setFixedSize(400, 300);
    setWindowOpacity(0.5);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GhostWindow::setDragWidget(QWidget* widget)
{
    if (!widget)
        return;
    const QPixmap snapshot =
        widget->grab().scaled(400, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPalette look = widget->palette();
    // A pixmap brush tiles, so the picture matches the fixed window size.
    look.setBrush(QPalette::All, backgroundRole(), QBrush(snapshot));
    setPalette(look);
    setAutoFillBackground(true);
    move(QCursor::pos());
}
