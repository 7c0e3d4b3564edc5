/*
 * Moves the keyboard focus between the parts of an address while the user types. Forward moves go
 * straight to the linked next part through focusNextPart; backward moves and the arrow keys go
 * through the parent editor. m_bSeparatorDue remembers, for one input only, that the focus came
 * from a completed part.
 */
#include "AddressPartLineEdit.h"

#include "SegmentedAddressEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRegExpValidator>

AddressPartLineEdit::AddressPartLineEdit(QWidget* parent, int position, int lastPosition,
                                         int maxLength, const QString& pattern,
                                         const QStringList& separators)
    : QLineEdit(parent)
    , m_pNextPart(nullptr)
    , m_nPosition(position)
    , m_nLastPosition(lastPosition)
    , m_separators(separators)
{
    setMaxLength(maxLength);
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setValidator(new QRegExpValidator(QRegExp(pattern), this));
    connect(this, &QLineEdit::textEdited, this, &AddressPartLineEdit::text_edited);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void AddressPartLineEdit::focusNextPart(bool completed)
{
    if (!m_pNextPart)
        return;
    // OtherFocusReason makes focusInEvent leave the selection alone, so the text is selected
    // explicitly here.
    m_pNextPart->setFocus(Qt::OtherFocusReason);
    m_pNextPart->selectAll();
    // Set after setFocus, because the next part's focusInEvent clears the flag.
    m_pNextPart->m_bSeparatorDue = completed;
}

void AddressPartLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Null under any other parent; the moves through the editor are then skipped.
    auto* editor = qobject_cast<SegmentedAddressEdit*>(parentWidget());
    const bool separatorDue = m_bSeparatorDue;
    // Whatever the key, the flag is used up. If "192" completes a part, the period typed next
    // stays in the following part, and a second period moves on if that part has text.
    m_bSeparatorDue = false;
    switch (event->key()) {
    case Qt::Key_Period:
        if (!text().isEmpty() && !separatorDue)
            focusNextPart();
        break;
    case Qt::Key_Backspace:
        // The key still reaches this part afterwards, but an empty part has nothing left to
        // delete.
        if (editor && m_nPosition > 0 && text().isEmpty())
            editor->moveBackspace(m_nPosition);
        break;
    case Qt::Key_Left:
        if (editor && m_nPosition > 0 && cursorPosition() == 0)
            editor->moveLeft(m_nPosition);
        break;
    case Qt::Key_Right:
        if (editor && m_nPosition < m_nLastPosition && cursorPosition() == text().length())
            editor->moveRight(m_nPosition);
        break;
    default:
        break;
    }
    // The key then goes to this part as usual (the validator refuses a separator).
    QLineEdit::keyPressEvent(event);
}

void AddressPartLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const bool separatorDue = m_bSeparatorDue;
    m_bSeparatorDue = false;
    // The base class commits the text first, so the emptiness test below sees the result.
    QLineEdit::inputMethodEvent(event);
    if (m_separators.contains(event->commitString()) && !text().isEmpty() && !separatorDue)
        focusNextPart();
}

// Connected to textEdited, which reports only the user's edits, so a text set by the program does
// not move the focus.
void AddressPartLineEdit::text_edited(QString text)
{
    if (completesPart(text))
        focusNextPart(true);
}

void AddressPartLineEdit::focusInEvent(QFocusEvent* event)
{
    // A separator is due only directly after an automatic move, so any newly gained focus starts
    // without one.
    m_bSeparatorDue = false;
    // The keyboard given back (the window active again, a pop-up closed, a page shown again
    // with its field) finds the cursor where it was left: typing goes on after what was typed.
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::OtherFocusReason:
        break;
    default:
        selectAll();
        break;
    }
    QLineEdit::focusInEvent(event);
}
