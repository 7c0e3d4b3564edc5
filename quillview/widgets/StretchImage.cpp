/*
 * Shows one picture by writing it into the frame's own style sheet, skipping an unchanged sheet.
 */
#include "StretchImage.h"

StretchImage::StretchImage(const QString& path, QWidget* parent)
    : QFrame(parent)
{
    load(path);
}

void StretchImage::load(const QString& path)
{
    const QString sheet = QStringLiteral("StretchImage {  border-image:url(%1); }").arg(path);
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}
