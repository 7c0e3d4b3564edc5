/*
 * Tracks whether a left-button move is running and lets moves through to QSplitterHandle only
 * then. A right press finishes the move with a made-up left release, after which further moves are
 * dropped even if the left button is still down.
 */
#include "QluSplitterHandle.h"

#include <QMouseEvent>

QluSplitterHandle::QluSplitterHandle(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent)
{
}

void QluSplitterHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // End a running move as a left release at this place would.
        QMouseEvent left(event->type(), event->localPos(), event->windowPos(), event->screenPos(),
                         Qt::LeftButton, event->buttons(), event->modifiers());
        QSplitterHandle::mouseReleaseEvent(&left);
        // Cleared before the signal, so a receiver that asks isLeftButtonHeld() gets false.
        m_bLeftHeld = false;
        emit sig_moveFinished();
    } else if (event->button() == Qt::LeftButton) {
        m_bLeftHeld = true;
    }
    QSplitterHandle::mousePressEvent(event);
}

void QluSplitterHandle::mouseReleaseEvent(QMouseEvent* event)
{
    QSplitterHandle::mouseReleaseEvent(event);
    m_bLeftHeld = false;
    // Sent after the base class has applied the move, so receivers see the final sizes. It follows
    // the release of any button, also when nothing was moved.
    emit sig_moveFinished();
}

void QluSplitterHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bLeftHeld)
        QSplitterHandle::mouseMoveEvent(event);
}
