/*
 * Draws the row picture first, then has the base delegate paint the cell over it from a copy of
 * the option without the selected and focus flags. Selection wins over hover.
 */
#include "CheckBoxTreeWidgetDelegate.h"

#include "skin/SkinPictures.h"

#include <QPainter>
#include <QPixmap>

CheckBoxTreeWidgetDelegate::CheckBoxTreeWidgetDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void CheckBoxTreeWidgetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);

    QString picture;
    if (option.state & QStyle::State_Selected)
        picture = SkinPicture::item_selected;
    else if (option.state & QStyle::State_MouseOver)
        picture = SkinPicture::item_hover;
    if (!picture.isEmpty()) {
        // 94 x 25: caps of 11 pixels round a 72-pixel middle.
        const QPixmap p(picture);
        // QRect::right() is the last pixel inside. With right = 199 the left cap fills 0 to 10,
        // the middle 11 to 188 and the right cap 189 to 199; up to right = 21 there is no middle.
        const int top = option.rect.top(), right = option.rect.right(), h = option.rect.height();
        painter->drawPixmap(QRect(0, top, 11, h), p, QRect(0, 0, 11, 25));
        if (right - 21 > 0)
            painter->drawPixmap(QRect(11, top, right - 21, h), p, QRect(11, 0, 72, 25));
        painter->drawPixmap(QRect(right - 10, top, 11, h), p, QRect(83, 0, 11, 25));
    }
    QStyledItemDelegate::paint(painter, plain, index);
}
