/*
 * Paints the skin background before QTimeEdit draws its text over it.
 */
#include "QluTimeEdit.h"

#include "SectionClickSelect.h"
#include "SkinEditBackground.h"

QluTimeEdit::QluTimeEdit(QWidget* parent)
    : QTimeEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    // Not stored: the helper is a child of this edit and is deleted with it.
    new SectionClickSelect(this, lineEdit());
}

void QluTimeEdit::paintEvent(QPaintEvent* event)
{
    SkinEditBackground::paint(this);
    QTimeEdit::paintEvent(event);
}
