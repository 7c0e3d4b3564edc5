/*
 * Paints the background of selected or hovered cells from stretched left, middle and right
 * pictures, then lets the standard delegate draw the content over it. paint works out from the
 * column and the header which part of the row a cell is, pieces turns that into rectangles, and
 * the indentation carries the left end out over the branch area. Apart from painting, rows get
 * taller and a tooltip shows text that does not fit its cell.
 */
#include "VistaDelegate.h"

#include "skin/SkinPictures.h"
#include "TreeItemIndentation.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
#include <QTreeWidget>

VistaDelegate::VistaDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_pTree(qobject_cast<QTreeWidget*>(parent))
{
}

// Gives 0 when the delegate's parent is not a tree widget, because m_pTree is then null.
int VistaDelegate::indentation(const QModelIndex& index) const
{
    return TreeItemIndentation::of(m_pTree, index);
}

QSize VistaDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rheight() += 3;
    return size;
}

bool VistaDelegate::isTextCut(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    if (cell.text.isEmpty())
        return false;
    // The style draws the text inside its text rectangle less a margin at each side.
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // A text rectangle 100 wide with a margin of 3 leaves 94 pixels, so text 95 wide counts as
    // cut.
    return cell.fontMetrics.horizontalAdvance(cell.text) > text.width() - 2 * margin;
}

bool VistaDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                              const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // An item with a tooltip of its own is left to the base class, as is text that fits.
    if (event && view && event->type() == QEvent::ToolTip && index.isValid()
        && !index.data(Qt::ToolTipRole).isValid() && isTextCut(option, index)) {
        QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view,
                           view->visualRect(index));
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QVector<VistaDelegate::PiecePlace> VistaDelegate::pieces(Span span, const QRect& cell,
                                                         int indentation)
{
    const int l = cell.left(), r = cell.right(), w = cell.width();
    const int y = cell.top(), h = cell.height(), d = indentation;
    switch (span) {
    case WholeRow:
        // For a cell from 20 to 219 and indentation 20: left 0 to 24, middle 25 to 187, right 188
        // to 219.
        return {{LeftPiece, QRect(l - d, y, 25, h)},
                {MiddlePiece, QRect(l - d + 25, y, r + 1 - (l - d) - 57, h)},
                {RightPiece, QRect(r - 31, y, 32, h)}};
    case FirstColumn:
        // At 26 pixels, indentation included, the middle is 1 wide; below that the left picture is
        // squeezed into the cell itself.
        if (w + d < 26)
            return {{LeftPiece, QRect(l, y, w, h)}};
        return {{LeftPiece, QRect(l - d, y, 25, h)},
                {MiddlePiece, QRect(l - d + 25, y, r + d - l - 24, h)}};
    case LastColumn:
        // The right end takes 32 pixels and the middle needs at least 1; a narrower cell gets the
        // right picture alone.
        if (w < 33)
            return {{RightPiece, QRect(l, y, w, h)}};
        return {{MiddlePiece, QRect(l, y, w - 32, h)}, {RightPiece, QRect(r - 31, y, 32, h)}};
    case InnerCell:
        break;
    }
    return {{MiddlePiece, cell}};
}

void VistaDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    // The standard painting below draws neither a selection nor a focus frame.
    QStyleOptionViewItem plain(option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);

    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    if (selected || hovered) {
        Span span = InnerCell;
        QSize size = option.rect.size();
        const auto* view = qobject_cast<const QTreeView*>(option.widget);
        if (view && view->selectionBehavior() == QAbstractItemView::SelectRows && index.model()) {
            const QHeaderView* header = view->header();
            if (header->count() - header->hiddenSectionCount() == 1)
                span = WholeRow;
            else if (index.column() == 0)
                span = FirstColumn;
            else if (index.column() == header->count() - 1)
                span = LastColumn;
            size.setWidth(qMax(size.width(), 8));
        }
        const QVariant align = index.data(Qt::TextAlignmentRole);
        const Qt::Alignment alignment =
            align.isValid() ? Qt::Alignment(align.toInt()) : Qt::Alignment(Qt::AlignLeft);
        // The result differs from option.rect only when the width was raised to 8; the alignment
        // then decides which side overhangs.
        const QRect cell = QStyle::alignedRect(option.direction, alignment, size, option.rect);

        const QString set = selected ? QStringLiteral("Selected") : QStringLiteral("Hover");
        // p.piece indexes this array, so its order must match the piece values.
        const QString names[] = {QStringLiteral("Left"), QStringLiteral("Mid"), QStringLiteral("Right")};
        for (const PiecePlace& p : pieces(span, cell, indentation(index))) {
            // A whole row narrower than 58 pixels, indentation included, leaves no room for the
            // middle.
            if (p.rect.width() <= 0)
                continue;
            const QPixmap picture(QString(SkinPicture::NameFormat).arg(set, names[p.piece]));
            painter->drawPixmap(p.rect, picture, picture.rect());
        }
    }
    // Comes last so that text and icon lie over the pictures.
    QStyledItemDelegate::paint(painter, plain, index);
}
