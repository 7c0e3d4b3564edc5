// The one-line editor of an IPv4 address in dotted decimal form: four parts over the skin's
// edit background with three dots painted between them. Each byte takes 0 to 255 as typed.
// Typing moves from byte to byte (three digits, two of 26 or more, or a period move on;
// Backspace in an empty part and the arrow keys at a part's edge move back and forth).
//
//   setText("192.168.001.010") shows the bytes as written and returns true; anything that is
//   not four bytes of 0 to 255 clears the editor and returns false.
//   GetAddress() gives "192.168.1.10" (leading zeros dropped) only when every part holds a
//   number from 0 to 255; an empty part (or one above 255 that the program set) is refused,
//   never read as another address. Pages send and connect only to what GetAddress gives.
//   text() gives "192.168.1.10": empty parts read as 0, leading zeros dropped; never empty.
//   textchanged / textedited carry the parts as they stand ("10...1" while two are empty),
//   once per part that changes, typed or set.
#pragma once

#include "MyIpPartLineEdit.h"
#include "SegmentedAddressEdit.h"

class MyIpAddrEdit : public SegmentedAddressEdit
{
    Q_OBJECT
public:
    explicit MyIpAddrEdit(QWidget* parent = nullptr);

    bool setText(const QString& ip);
    // The typed address; false when a part is empty or above 255 (ip is then left alone).
    bool GetAddress(QString& ip) const;
    QString text() const;
    // True when a part is empty; then every part is set to "0" first.
    bool isEmpty();
    // True when no part holds anything (nothing is changed).
    bool isBlank() const;
    // Null for a position outside 0 to 3.
    MyIpPartLineEdit* getIpPartLineEdit(MyIpPartLineEdit::IpPartType position) const;

    void setBackspaceFocus(MyIpPartLineEdit::IpPartType position) { moveBackspace(position); }
    void setCursorLeft(MyIpPartLineEdit::IpPartType position) { moveLeft(position); }
    void setCursorRight(MyIpPartLineEdit::IpPartType position) { moveRight(position); }

protected:
    void paintSeparators(QPainter& painter) override;
};
