// One row of a form placed at fixed pixels: a right-aligned label, a field and a third part
// (a left-aligned hint, a link, a second choice), any of which may be missing. A page describes
// the columns of its rows once and places each row at its top in resizeEvent:
//
//     const FormRow::Columns kRows = {0, 210, 220, 200, 430, 200, 26};   // a file constant
//     m_NameRow = FormRow(FormRow::Label("IDCS_AREA_NAME", body), m_pNameEdit,
//                         FormRow::Hint("IDCS_NAME_INFO", body));          // constructor
//     m_NameRow.Place(kRows, 66);                                          // resizeEvent
//
// Geometry is the one place where a row's rectangles are worked out.
#pragma once

#include "QluLabel.h"

#include <QRect>
#include <QString>

class FormRow
{
public:
    struct Columns
    {
        int labelX;
        int labelWidth;
        int fieldX;
        int fieldWidth;
        int hintX;
        int hintWidth;
        int height;         // of the field
        int textHeight = 0; // of the label and the hint; 0: the field's height
        int textShift = 0;  // top of the label and the hint below the field's top
    };

    struct Rects
    {
        QRect label;
        QRect field;
        QRect hint;
    };

    // The three rectangles of a row whose field's top is `top`.
    static Rects Geometry(const Columns& columns, int top);

    FormRow() = default;
    FormRow(QWidget* label, QWidget* field, QWidget* hint = nullptr);

    // Gives each part of the row its rectangle; missing parts are left out.
    void Place(const Columns& columns, int top) const;

    QWidget* label() const { return m_pLabel; }
    QWidget* field() const { return m_pField; }
    QWidget* hint() const { return m_pHint; }

    // A label of the text, right-aligned and vertically centred, for the label column.
    static QluLabel* Label(const QString& text, QWidget* parent);
    static QluLabel* Label(const char* stringId, QWidget* parent);
    // A label of the text, left-aligned and vertically centred, for the hint column.
    static QluLabel* Hint(const QString& text, QWidget* parent);
    static QluLabel* Hint(const char* stringId, QWidget* parent);

private:
    QWidget* m_pLabel = nullptr;
    QWidget* m_pField = nullptr;
    QWidget* m_pHint = nullptr;
};
