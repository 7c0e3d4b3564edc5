/*
 * Sets up one byte field of an IPv4 address and decides when its byte is complete.
 */
#include "MyIpPartLineEdit.h"

#include <QIntValidator>

// Besides the period, the ideographic full stop U+3002 is passed as a separator, as Chinese input
// methods type it.
MyIpPartLineEdit::MyIpPartLineEdit(QWidget* parent, IpPartType position)
    : AddressPartLineEdit(parent, position, PART4, 3,
                          QStringLiteral("^(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)$"),
                          {QStringLiteral("."), QStringLiteral("\u3002")})
{
}

bool MyIpPartLineEdit::completesPart(const QString& text) const
{
    QString copy = text;
    int pos = 0;
    if (QIntValidator(0, 255).validate(copy, pos) != QValidator::Acceptable)
        return false;
    // 25 may still grow to 250 and up, so it waits; 26 could only pass 255. 005 is complete by its
    // length.
    return text.length() == 3 || (text.length() == 2 && text.toInt() >= 26);
}
