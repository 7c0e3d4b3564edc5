/*
 * Fixes the button's size and lets style sheet states choose the picture frame, so it needs no
 * painting code.
 */
#include "MyToolbarButton.h"

MyToolbarButton::MyToolbarButton(const QString& image, QWidget* parent)
    : QluButton(parent)
{
    setFixedSize(24, 24);
    // The four numbers cut the strip from the top, right, bottom and left. The normal state cuts
    // 24 at the right and 48 at the left of 96 pixels, which leaves the frame from 48 to 72.
    setStyleSheet(QStringLiteral("MyToolbarButton { background: transparent; border-image: url(%1) 0 24 0 48; }"
                                 "MyToolbarButton:hover { border-image: url(%1) 0 72 0 0; }"
                                 "MyToolbarButton:pressed { border-image: url(%1) 0 48 0 24; }"
                                 "MyToolbarButton:disabled { border-image: url(%1) 0 0 0 72; }")
                      .arg(image));
}
