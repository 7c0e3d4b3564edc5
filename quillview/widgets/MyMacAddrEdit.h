// The one-line editor of a MAC address: six parts of two hexadecimal digits over the skin's
// edit background with five colons painted between them. It moves between parts as
// MyIpAddrEdit does (the period key still ends a part; an input method may commit ":").
//
//   setText("00:1a:2B:3c:4D:5e") shows the pairs as written and returns true; anything else
//   (five pairs, dashes, three digits) clears the editor and returns false.
//   GetAddress() gives "" for an empty editor and the six pairs joined by colons when every
//   part holds one or two digits (a single digit given its leading zero); a partly filled
//   editor is refused, never read as another address.
//   text() gives "" for an empty editor, else the six pairs joined by colons with empty parts
//   read as "00" and a single digit given its leading zero; letters keep their case.
//   textchanged / textedited carry the parts as they stand, once per part that changes.
#pragma once

#include "MyMacPartLineEdit.h"
#include "SegmentedAddressEdit.h"

class MyMacAddrEdit : public SegmentedAddressEdit
{
    Q_OBJECT
public:
    explicit MyMacAddrEdit(QWidget* parent = nullptr);

    bool setText(const QString& mac);
    // The typed address, "" for none; false when only some parts are filled.
    bool GetAddress(QString& mac) const;
    QString text() const;
    // True when a part is empty; then every part is set to "00" first.
    bool isEmpty();
    // Null for a position outside 0 to 5.
    MyMacPartLineEdit* getMacPartLineEdit(MyMacPartLineEdit::MacPartType position) const;

    void setBackspaceFocus(MyMacPartLineEdit::MacPartType position) { moveBackspace(position); }
    void setCursorLeft(MyMacPartLineEdit::MacPartType position) { moveLeft(position); }
    void setCursorRight(MyMacPartLineEdit::MacPartType position) { moveRight(position); }

protected:
    void paintSeparators(QPainter& painter) override;
};
