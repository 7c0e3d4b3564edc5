/*
 * Draws the picture through a style sheet and sets it only when it differs, which spares needless
 * restyling.
 */
#include "AdaptImage.h"

AdaptImage::AdaptImage(const QString& path, QWidget* parent)
    : QFrame(parent)
{
    load(path);
}

void AdaptImage::load(const QString& path)
{
    const QString sheet = QStringLiteral("AdaptImage { background: transparent; image:url(%1); }").arg(path);
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}
