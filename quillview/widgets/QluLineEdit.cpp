#include "QluLineEdit.h"

#include "SkinEditBackground.h"

QluLineEdit::QluLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    init();
}

QluLineEdit::QluLineEdit(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
    init();
}

void QluLineEdit::init()
{
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void QluLineEdit::paintEvent(QPaintEvent* event)
{
    SkinEditBackground::paint(this);
    QLineEdit::paintEvent(event);
}
