/*
 * Both constructors share init(); QSplitter calls createHandle() when it needs a handle, and each
 * handle's signal is connected there.
 */
#include "QluSplitter.h"

#include "QluSplitterHandle.h"

QluSplitter::QluSplitter(QWidget* parent)
    : QSplitter(parent)
{
    init();
}

QluSplitter::QluSplitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
    init();
}

void QluSplitter::init()
{
    // Without opaque resize the children keep their sizes until the handle is released.
    setOpaqueResize(false);
    setChildrenCollapsible(false);
}

QSplitterHandle* QluSplitter::createHandle()
{
    auto* handle = new QluSplitterHandle(orientation(), this);
    connect(handle, &QluSplitterHandle::sig_moveFinished, this, &QluSplitter::sig_moveFinished);
    return handle;
}
