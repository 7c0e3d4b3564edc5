// One byte of MyIpAddrEdit: up to three digits of a number from 0 to 255 (leading zeros
// allowed). The focus moves on after three digits, or after two when no third digit could
// follow (26 and above).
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
