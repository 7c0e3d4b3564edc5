// One part of a segmented address editor (a byte of an IPv4 or MAC address): a borderless,
// centred line edit that moves the keyboard focus the way an address is read. A separator
// typed (the period key, or one committed by an input method) or a completed part moves on to
// the next part; Backspace in an empty part and the arrow keys at a part's edge move through
// the editor (SegmentedAddressEdit), its parent.
#pragma once

#include <QLineEdit>
#include <QStringList>

class AddressPartLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    // `pattern` validates the part's text; `separators` are the texts an input method may
    // commit to end the part.
    AddressPartLineEdit(QWidget* parent, int position, int lastPosition, int maxLength,
                        const QString& pattern, const QStringList& separators);

    int position() const { return m_nPosition; }
    AddressPartLineEdit* nextPart() const { return m_pNextPart; }
    void setNextPart(AddressPartLineEdit* next) { m_pNextPart = next; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Selects the part when the user enters it (Tab, Backtab, a click, a shortcut); the
    // keyboard given back leaves the cursor and any selection as they were.
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

    // Whether text the user typed is a whole part, after which the focus moves on.
    virtual bool completesPart(const QString& text) const = 0;

private slots:
    void text_edited(QString text);

private:
    // The next part takes the focus with its text selected, so typing replaces it. After a
    // completed part (completed true) the separator the user types next belongs to the part
    // just left: the next part takes it without moving on, so it skips no part.
    void focusNextPart(bool completed = false);

    AddressPartLineEdit* m_pNextPart;
    int m_nPosition;
    int m_nLastPosition;
    QStringList m_separators;
    bool m_bSeparatorDue = false;
};
