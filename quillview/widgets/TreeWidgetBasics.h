// The settings the program's two tree widgets share: a 13-pixel font, single selection of
// whole rows, 32-pixel icons, uniform row heights, no focus ring, no frame, header text centred
// and elided at the right, and the tree's own colours.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QVector>

class QTreeWidget;

class TreeWidgetBasics
{
public:
    struct Color
    {
        QPalette::ColorRole role;
        QColor color;
    };

    // `font` gets the pixel size 13; each colour is set for all colour groups.
    static void apply(QTreeWidget* tree, QFont font, const QVector<Color>& colors);
};
