/*
 * Turns column numbers and a top into the rectangles of a row and applies them to its widgets. A
 * row holds plain pointers and deletes nothing, so it can be copied and assigned, but must not be
 * placed after its widgets are gone.
 */
#include "FormRow.h"

#include "QluLabel.h"
#include "UiText.h"

FormRow::Rects FormRow::Geometry(const Columns& columns, int top)
{
    // With height 26, textHeight 20, textShift 3 and top 66, the field spans 66 to 92 and the
    // label 69 to 89.
    const int textHeight = columns.textHeight > 0 ? columns.textHeight : columns.height;
    const int textTop = top + columns.textShift;
    Rects rects;
    rects.label = QRect(columns.labelX, textTop, columns.labelWidth, textHeight);
    rects.field = QRect(columns.fieldX, top, columns.fieldWidth, columns.height);
    rects.hint = QRect(columns.hintX, textTop, columns.hintWidth, textHeight);
    return rects;
}

FormRow::FormRow(QWidget* label, QWidget* field, QWidget* hint)
    : m_pLabel(label), m_pField(field), m_pHint(hint)
{
}

void FormRow::Place(const Columns& columns, int top) const
{
    const Rects rects = Geometry(columns, top);
    if (m_pLabel)
        m_pLabel->setGeometry(rects.label);
    if (m_pField)
        m_pField->setGeometry(rects.field);
    if (m_pHint)
        m_pHint->setGeometry(rects.hint);
}

namespace {

QluLabel* AlignedLabel(const QString& text, Qt::Alignment side, QWidget* parent)
{
    auto* label = new QluLabel(text, parent);
    label->setAlignment(side | Qt::AlignVCenter);
    return label;
}

} // namespace

QluLabel* FormRow::Label(const QString& text, QWidget* parent)
{
    return AlignedLabel(text, Qt::AlignRight, parent);
}

// A string literal picks this overload and is looked up as an id; text to show as it stands must
// come as a QString.
QluLabel* FormRow::Label(const char* stringId, QWidget* parent)
{
    return Label(UiText::Text(stringId), parent);
}

QluLabel* FormRow::Hint(const QString& text, QWidget* parent)
{
    return AlignedLabel(text, Qt::AlignLeft, parent);
}

QluLabel* FormRow::Hint(const char* stringId, QWidget* parent)
{
    return Hint(UiText::Text(stringId), parent);
}
