/*
 * Puts six byte fields joined by colons into a SegmentedAddressEdit and converts between them and
 * a written MAC address. A blank editor counts as no address; a partly filled one is refused by
 * GetAddress, while text() fills its gaps with zeros.
 */
#include "MyMacAddrEdit.h"

#include <QPainter>

MyMacAddrEdit::MyMacAddrEdit(QWidget* parent)
    : SegmentedAddressEdit(parent, QLatin1Char(':'))
{
    QVector<AddressPartLineEdit*> parts;
    for (int p = MyMacPartLineEdit::PART1; p <= MyMacPartLineEdit::PART6; ++p)
        parts << new MyMacPartLineEdit(this, MyMacPartLineEdit::MacPartType(p));
    setParts(parts);
}

MyMacPartLineEdit* MyMacAddrEdit::getMacPartLineEdit(MyMacPartLineEdit::MacPartType position) const
{
    // Holds because the constructor creates every part as a MyMacPartLineEdit.
    return static_cast<MyMacPartLineEdit*>(part(position));
}

bool MyMacAddrEdit::setText(const QString& mac)
{
    return setWholeText(mac, QStringLiteral("(([0-9a-fA-F]){2}:){5}([0-9a-fA-F]){2}"));
}

bool MyMacAddrEdit::GetAddress(QString& mac) const
{
    // With only some parts filled both tests are false, and mac keeps its old value.
    const bool none = everyPart([](const QString& part) { return part.isEmpty(); });
    const bool whole = everyPart([](const QString& part) { return !part.isEmpty(); });
    if (none || whole)
        mac = text();
    return none || whole;
}

QString MyMacAddrEdit::text() const
{
    const QStringList texts = partTexts();
    // Without this return a blank editor would read as 00:00:00:00:00:00.
    if (texts.join(QString()).isEmpty())
        return QString();
    QStringList pairs;
    for (const QString& t : texts)
        pairs << t.rightJustified(2, QLatin1Char('0')); // "" gives "00", "a" gives "0a"
    return pairs.join(QLatin1Char(':'));
}

bool MyMacAddrEdit::isEmpty()
{
    return fillWhenAPartIsEmpty(QStringLiteral("00"));
}

void MyMacAddrEdit::paintSeparators(QPainter& painter)
{
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Real numbers keep the fractions of the sixths: at 200 pixels the first colon starts at 33.3.
    const qreal w = width();
    const qreal baseline = 2.0 * height() / 3.0;
    for (int i = 1; i <= 5; ++i)
        painter.drawText(QPointF(w * i / 6.0, baseline), QStringLiteral(":"));
}
