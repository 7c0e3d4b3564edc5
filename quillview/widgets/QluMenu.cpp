/*
 * Both constructors run init(), which adds the frameless hint to the flags QMenu already set.
 */
#include "QluMenu.h"

QluMenu::QluMenu(QWidget* parent)
    : QMenu(parent)
{
    init();
}

QluMenu::QluMenu(const QString& title, QWidget* parent)
    : QMenu(title, parent)
{
    init();
}

void QluMenu::init()
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}
