/*
 * Picks three pictures by the widget's enabled state and stretches them to its height. It opens
 * its own painter on the widget, so it has to be called from the widget's paintEvent, with no
 * other painter active there and before the content is drawn.
 */
#include "SkinEditBackground.h"

#include "skin/SkinPictures.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

void SkinEditBackground::paint(QWidget* widget)
{
    const bool enabled = widget->isEnabled();
    // Loaded at every paint; QPixmap keeps decoded resources in its cache.
    const QPixmap left(enabled ? SkinPicture::edit_uniline_left
                               : SkinPicture::edit_uniline_dis_left);
    const QPixmap mid(enabled ? SkinPicture::edit_uniline_mid
                              : SkinPicture::edit_uniline_dis_mid);
    const QPixmap right(enabled ? SkinPicture::edit_uniline_right
                                : SkinPicture::edit_uniline_dis_right);
    const int w = widget->width();
    const int h = widget->height();
    QPainter p(widget);
    p.drawPixmap(QRect(0, 0, 49, h), left, QRect(0, 0, 49, 26));
    // At width 200 the middle is 107 wide and ends at 156, where the right cap begins.
    if (w - 93 > 0)
        p.drawPixmap(QRect(49, 0, w - 93, h), mid, QRect(0, 0, 2, 26));
    p.drawPixmap(QRect(w - 44, 0, 44, h), right, QRect(0, 0, 44, 26));
}
