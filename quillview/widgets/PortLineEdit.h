// A number field for ports and other ranged integers: 10 to 65535 unless the owner sets
// another range; the plus key never reaches the field. Typing never takes the number above the
// top. A text under the bottom can stay (it may be the start of a number within the range), as
// can an empty one: the owner refuses those at OK with checkRange. A field the user cannot edit
// (hidden or disabled) may still hold such a text, left there before it was locked: it then
// gives the value the device gave it (setDeviceValue), never the text.
#pragma once

#include "QluLineEdit.h"

class QIntValidator;

class PortLineEdit : public QluLineEdit
{
    Q_OBJECT
public:
    // The device ports the pages accept, the range their hint ("IDCS_PORT_INFO") states.
    static constexpr int MIN_PORT = 10;
    static constexpr int MAX_PORT = 65535;

    explicit PortLineEdit(QWidget* parent = nullptr);
    explicit PortLineEdit(const QString& text, QWidget* parent = nullptr);

    void setBottom(int bottom);
    void setTop(int top);
    void setRange(int bottom, int top);
    int bottom() const;
    int top() const;

    // Shows the value a device gave and keeps it for value().
    void setDeviceValue(int value);
    // The number to send: the text as a decimal number (0 when it is none); in a field the user
    // cannot edit whose text is out of range, the device's value where it gave one.
    int value() const;
    // Whether the text is a decimal number within the range.
    bool isInRange() const;
    // The check before value() is sent: a text out of range is refused with an error box (over
    // boxParent) that names the field by its caption and states the range, and the field takes
    // the focus; unless the user cannot edit the field and the device gave it a value, which
    // value() then gives. False when refused.
    bool checkRange(const QString& caption, QWidget* boxParent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void init();
    bool isLocked() const;
    bool givesDeviceValue() const;

    QIntValidator* m_pValidator = nullptr; // owned by the edit
    bool m_bHasDeviceValue = false;
    int m_nDeviceValue = 0;
};
