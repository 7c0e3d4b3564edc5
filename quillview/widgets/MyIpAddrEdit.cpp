/*
 * Puts four byte fields joined by periods into a SegmentedAddressEdit and converts between them
 * and a dotted address. GetAddress is the strict way out and text() the lenient one, so a caller
 * that must tell an unfinished address from a real one needs GetAddress.
 */
#include "MyIpAddrEdit.h"

#include <QPainter>

MyIpAddrEdit::MyIpAddrEdit(QWidget* parent)
    : SegmentedAddressEdit(parent, QLatin1Char('.'))
{
    QVector<AddressPartLineEdit*> parts;
    for (int p = MyIpPartLineEdit::PART1; p <= MyIpPartLineEdit::PART4; ++p)
        parts << new MyIpPartLineEdit(this, MyIpPartLineEdit::IpPartType(p));
    setParts(parts);
    setFocusProxy(parts.first());
}

MyIpPartLineEdit* MyIpAddrEdit::getIpPartLineEdit(MyIpPartLineEdit::IpPartType position) const
{
    // The cast holds because the constructor gives setParts nothing but MyIpPartLineEdit objects.
    return static_cast<MyIpPartLineEdit*>(part(position));
}

bool MyIpAddrEdit::setText(const QString& ip)
{
    return setWholeText(
        ip, QStringLiteral("((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)"));
}

bool MyIpAddrEdit::GetAddress(QString& ip) const
{
    // toInt() fails on an empty part, which leaves number false. The length test also refuses a
    // value such as 0001.
    const bool whole = everyPart([](const QString& part) {
        bool number = false;
        const int value = part.toInt(&number);
        return number && part.size() <= 3 && value >= 0 && value <= 255;
    });
    if (whole)
        ip = text();
    return whole;
}

QString MyIpAddrEdit::text() const
{
    QStringList bytes;
    // toUInt() reads base 10, so "010" gives 10 and not an octal 8.
    for (const QString& t : partTexts())
        bytes << QString::number(t.isEmpty() ? 0u : t.toUInt());
    return QStringLiteral("%1.%2.%3.%4").arg(bytes[0], bytes[1], bytes[2], bytes[3]);
}

bool MyIpAddrEdit::isEmpty()
{
    return fillWhenAPartIsEmpty(QStringLiteral("0"));
}

bool MyIpAddrEdit::isBlank() const
{
    return everyPart([](const QString& part) { return part.isEmpty(); });
}

void MyIpAddrEdit::paintSeparators(QPainter& painter)
{
    painter.setPen(QPen(isEnabled() ? Qt::white : Qt::gray, 2, Qt::SolidLine, Qt::SquareCap,
                        Qt::BevelJoin));
    const int w = width();
    const int baseline = 2 * height() / 3;
    // The dots start at the quarters of the width: 50, 100 and 150 for 200 pixels.
    for (int i = 1; i <= 3; ++i)
        painter.drawText(w * i / 4, baseline, QStringLiteral("."));
}
