// One byte of MyIpAddrEdit: one to three digits of a number from 0 to 255 (leading zeros
// allowed); a digit that would make more than 255 is refused. The byte is complete, and the
// focus moves on, after three digits, or after two that make 26 or more (no third digit could
// follow them); a period typed right after that belongs to the byte just left.
#pragma once

#include "AddressPartLineEdit.h"

class MyIpPartLineEdit : public AddressPartLineEdit
{
    Q_OBJECT
public:
    enum IpPartType
    {
        PART1 = 0,
        PART2,
        PART3,
        PART4,
    };

    // `parent` is the MyIpAddrEdit that links the parts.
    MyIpPartLineEdit(QWidget* parent, IpPartType position);

protected:
    bool completesPart(const QString& text) const override;
};
