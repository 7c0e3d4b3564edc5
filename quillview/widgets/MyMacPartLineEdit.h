// One byte of MyMacAddrEdit: two hexadecimal digits of either case; the focus moves on once
// both are typed.
#pragma once

#include "AddressPartLineEdit.h"

class MyMacPartLineEdit : public AddressPartLineEdit
{
    Q_OBJECT
public:
    enum MacPartType
    {
        PART1 = 0,
        PART2,
        PART3,
        PART4,
        PART5,
        PART6,
    };

    // `parent` is the MyMacAddrEdit that links the parts.
    MyMacPartLineEdit(QWidget* parent, MacPartType position);

protected:
    bool completesPart(const QString& text) const override;
};
