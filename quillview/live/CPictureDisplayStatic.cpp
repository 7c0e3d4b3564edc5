#include "CPictureDisplayStatic.h"

#include <QMetaObject>
#include <QTimer>

CPictureDisplayStatic::CPictureDisplayStatic(QWidget* parent) : QLabel(parent), m_nIndex(-1)
{
    setMouseTracking(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (parent && parent->metaObject()->indexOfSignal("sig_Refresh(int)") >= 0)
        connect(this, SIGNAL(sig_Refresh(int)), parent, SIGNAL(sig_Refresh(int)),
                Qt::QueuedConnection);
}

void CPictureDisplayStatic::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QTimer::singleShot(0, this, &CPictureDisplayStatic::slot_Refresh);
}

void CPictureDisplayStatic::slot_Refresh() { emit sig_Refresh(m_nIndex); }
