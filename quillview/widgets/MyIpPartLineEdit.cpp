#include "MyIpPartLineEdit.h"

MyIpPartLineEdit::MyIpPartLineEdit(QWidget* parent, IpPartType position)
    : AddressPartLineEdit(parent, position, PART4, 3, QStringLiteral("^\\d{0,3}$"),
                          {QStringLiteral("."), QStringLiteral("\u3002")})
{
}

bool MyIpPartLineEdit::completesPart(const QString& text) const
{
    return text.length() == 3;
}
