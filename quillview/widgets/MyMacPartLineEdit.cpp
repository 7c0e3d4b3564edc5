/*
 * Sets up one two-digit hexadecimal field, with one pattern serving both the base class and the
 * test for a complete pair.
 */
#include "MyMacPartLineEdit.h"

#include <QRegExpValidator>

namespace {

const char kPattern[] = "^([0-9a-fA-F]){2}$";

} // namespace

// U+FF1A is the full-width colon, passed as a separator beside the plain one.
MyMacPartLineEdit::MyMacPartLineEdit(QWidget* parent, MacPartType position)
    : AddressPartLineEdit(parent, position, PART6, 2, QLatin1String(kPattern),
                          {QStringLiteral(":"), QStringLiteral("\uFF1A")})
{
}

bool MyMacPartLineEdit::completesPart(const QString& text) const
{
    QRegExpValidator pair{QRegExp(QLatin1String(kPattern))};
    QString copy = text;
    int pos = 0;
    // A single digit is only Intermediate to the validator, so the pair is not complete before the
    // second.
    return pair.validate(copy, pos) == QValidator::Acceptable && text.length() == 2;
}
