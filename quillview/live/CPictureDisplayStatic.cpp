/*
 * Picture label that reports its cell index through sig_Refresh after each paint or native
 * exposure, queued to a parent DisplayFrame if it has one.
 */
#include "CPictureDisplayStatic.h"

#include "widgets/DisplayFrame.h"
#include "widgets/NativeSurface.h"

#include <QMetaObject>
#include <QTimer>

CPictureDisplayStatic::CPictureDisplayStatic(QWidget* parent) : QLabel(parent), m_nIndex(-1)
{
    setMouseTracking(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (auto* frame = qobject_cast<DisplayFrame*>(parent))
        connect(this, &CPictureDisplayStatic::sig_Refresh, frame, &DisplayFrame::sig_Refresh,
                Qt::QueuedConnection);
    NativeSurface::onExposed(this, [this] { slot_Refresh(); });
}

void CPictureDisplayStatic::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // The zero timer delays the signal until control returns to the event loop, after this paint
    // has finished.
    QTimer::singleShot(0, this, &CPictureDisplayStatic::slot_Refresh);
}

void CPictureDisplayStatic::slot_Refresh() { emit sig_Refresh(m_nIndex); }
