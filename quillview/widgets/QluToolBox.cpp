/*
 * Tightens the layout that QToolBox has set up by the time this constructor body runs.
 */
#include "QluToolBox.h"

#include <QLayout>

QluToolBox::QluToolBox(QWidget* parent, Qt::WindowFlags flags)
    : QToolBox(parent, flags)
{
    if (layout())
        layout()->setSpacing(1);
}
