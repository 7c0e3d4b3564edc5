#include "CustomDialog.h"

#include "widgets/QluButton.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTextEdit>

namespace {

// Whether keys typed into the widget become its text.
bool TakesTyping(const QWidget* widget)
{
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    return false;
}

} // namespace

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

void CustomDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Left alone, QDialog would give the keyboard to the default button: the title bar's close
    // button, a push button, comes first in the tab order. A dialog brought back from the task
    // bar keeps its focus.
    if (event->spontaneous() || focusWidget())
        return;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w) || !w->isVisible() || !w->isEnabled()
            || !(w->focusPolicy() & Qt::TabFocus) || !TakesTyping(w))
            continue;
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->selectAll();
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}
