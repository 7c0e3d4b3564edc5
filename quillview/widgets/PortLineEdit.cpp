#include "PortLineEdit.h"

#include <QIntValidator>
#include <QKeyEvent>

PortLineEdit::PortLineEdit(QWidget* parent)
    : QluLineEdit(parent)
{
    init();
}

PortLineEdit::PortLineEdit(const QString& text, QWidget* parent)
    : QluLineEdit(text, parent)
{
    init();
}

void PortLineEdit::init()
{
    m_pValidator = new QIntValidator(MIN_PORT, MAX_PORT, this);
    setValidator(m_pValidator);
}

void PortLineEdit::setBottom(int bottom)
{
    m_pValidator->setBottom(bottom);
}

void PortLineEdit::setTop(int top)
{
    m_pValidator->setTop(top);
}

void PortLineEdit::setRange(int bottom, int top)
{
    m_pValidator->setRange(bottom, top);
}

void PortLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Plus)
        return;
    QluLineEdit::keyPressEvent(event);
}
