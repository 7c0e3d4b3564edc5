#include "QluTimeEdit.h"

#include "SkinEditBackground.h"

QluTimeEdit::QluTimeEdit(QWidget* parent)
    : QTimeEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

void QluTimeEdit::paintEvent(QPaintEvent* event)
{
    SkinEditBackground::paint(this);
    QTimeEdit::paintEvent(event);
}
