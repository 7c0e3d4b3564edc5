// Item painting of VistaTreeWidget: a selected or hovered row shows one three-slice picture
// across the row (left cap on the first column, right cap on the last) instead of the style's
// selection and focus frame; rows are 3 pixels taller than the standard size. A cell whose
// text is cut for want of width, and that has no tooltip of its own, shows its whole text as
// its tooltip.
#pragma once

#include <QRect>
#include <QStyledItemDelegate>
#include <QVector>

class QTreeWidget;

class VistaDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Serves `parent` when it is a tree widget (the tree creates its delegate with itself as
    // parent); with any other parent the indentation is 0.
    explicit VistaDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // Whether the cell's text is cut at the cell's present width.
    bool isTextCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // The indentation of the index's item in the tree served; 0 without a tree.
    int indentation(const QModelIndex& index) const;

    // Where a cell lies in a row selected whole.
    enum Span
    {
        WholeRow,    // the only visible column
        FirstColumn, // column 0 of several
        LastColumn,  // the last column of several
        InnerCell,   // any other column, or a view that does not select rows
    };
    enum Piece
    {
        LeftPiece,   // 25 x 28
        MiddlePiece, // 21 x 28, stretched
        RightPiece,  // 32 x 28
    };
    struct PiecePlace
    {
        Piece piece;
        QRect rect;
    };
    // The pieces of the selection or hover picture for a cell, in drawing order. The first
    // column's picture reaches `indentation` pixels left of the cell, under the branches.
    static QVector<PiecePlace> pieces(Span span, const QRect& cell, int indentation);

private:
    QTreeWidget* m_pTree;
};
