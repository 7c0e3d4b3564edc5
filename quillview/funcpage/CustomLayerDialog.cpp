/*
 * Gives a function page a dialog's frame by delegation: the base class stays the page, while
 * title, style, mouse events and layout are handed to one frame member. Press, move and release
 * must all reach it for dragging.
 */
#include "CustomLayerDialog.h"

#include "widgets/QluButton.h"

#include <QMouseEvent>
#include <QResizeEvent>

CustomLayerDialog::CustomLayerDialog(QWidget* parent, Qt::WindowFlags flags)
    : CFuncPageViewLayerWidget(parent), m_frame(this)
{
    // Qt::Tool makes this a window of its own even when it has a parent.
    setWindowFlags(flags | Qt::FramelessWindowHint | Qt::Tool);
    setMinimumSize(420, 150);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_frame.closeButton(), &QluButton::clicked, this, &CustomLayerDialog::close);
}

void CustomLayerDialog::setTitle(const QString& title) { m_frame.setTitle(title); }

void CustomLayerDialog::initStyleSheet() { m_frame.initStyleSheet(); }

void CustomLayerDialog::mousePressEvent(QMouseEvent* event) { m_frame.mousePress(event); }

void CustomLayerDialog::mouseReleaseEvent(QMouseEvent*) { m_frame.mouseRelease(); }

void CustomLayerDialog::mouseMoveEvent(QMouseEvent* event) { m_frame.mouseMove(event); }

void CustomLayerDialog::resizeEvent(QResizeEvent* event)
{
    CFuncPageViewLayerWidget::resizeEvent(event);
    m_frame.layout(event->size().width(), event->size().height());
}
