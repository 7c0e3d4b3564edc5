/*
 * Gives a tree widget a fixed set of look and selection settings in one call.
 */
#include "TreeWidgetBasics.h"

#include <QHeaderView>
#include <QTreeWidget>

void TreeWidgetBasics::apply(QTreeWidget* tree, QFont font, const QVector<Color>& colors)
{
    font.setPixelSize(13);
    tree->setFont(font);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setIconSize(QSize(32, 32));
    tree->setUniformRowHeights(true);
    tree->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The palette is a copy: roles not listed in colors keep theirs, and a role listed twice ends
    // with the later colour.
    QPalette p = tree->palette();
    for (const Color& c : colors)
        p.setColor(c.role, c.color);
    tree->setPalette(p);
    tree->setFrameShape(QFrame::NoFrame);
    tree->header()->setDefaultAlignment(Qt::AlignCenter);
    tree->header()->setTextElideMode(Qt::ElideRight);
}
