// One byte of MyIpAddrEdit: up to three digits, kept as typed even when they make more than
// 255, so that the editor refuses them instead of keeping a shorter byte the user did not
// mean; the focus moves on after three digits (or with a period), never after two, so a third
// digit never lands in the next byte.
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
