// What the skin tests add to the widget tests' support: the source tree and mean colours.
#pragma once

#include "WidgetTestSupport.h"

#include <QColor>
#include <QImage>
#include <QStringList>

// Files under the source tree whose names end in one of `suffixes`, build folders left out.
QStringList sourceFiles(const QStringList& folders, const QStringList& suffixes);

// The mean colour of a rectangle of an image.
QColor meanColor(const QImage& image, const QRect& rect);
