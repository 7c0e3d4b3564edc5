#include "CustomDialog.h"

#include "widgets/QluButton.h"

#include <QMouseEvent>
#include <QResizeEvent>

CustomDialog::CustomDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::FramelessWindowHint)
    , m_frame(this)
{
    setMinimumSize(420, 150);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_frame.closeButton(), &QluButton::clicked, this, &CustomDialog::close);
}

void CustomDialog::setTitle(const QString& title)
{
    m_frame.setTitle(title);
}

void CustomDialog::initStyleSheet()
{
    m_frame.initStyleSheet();
}

void CustomDialog::mousePressEvent(QMouseEvent* event)
{
    m_frame.mousePress(event);
}

void CustomDialog::mouseReleaseEvent(QMouseEvent*)
{
    m_frame.mouseRelease();
}

void CustomDialog::mouseMoveEvent(QMouseEvent* event)
{
    m_frame.mouseMove(event);
}

void CustomDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_frame.layout(event->size().width(), event->size().height());
}
