/*
 * Both constructors run init(); the focus ring attribute matters on macOS only, the context menu
 * policy on every platform.
 */
#include "QluPlainTextEdit.h"

QluPlainTextEdit::QluPlainTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    init();
}

QluPlainTextEdit::QluPlainTextEdit(const QString& text, QWidget* parent)
    : QPlainTextEdit(text, parent)
{
    init();
}

void QluPlainTextEdit::init()
{
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setContextMenuPolicy(Qt::NoContextMenu);
}
