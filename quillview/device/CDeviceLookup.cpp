/*
 * Reads single values from a device node and builds the duplicate tests on those same readers, so
 * stored and entered values are compared in one form. The tests walk the configured devices and
 * stop at the first match, passing over the device that is being edited. Port 0 marks a device
 * that reports itself, and its address field then carries the device number. The number functions
 * work on typed text alone and touch no node.
 */
#include "CDeviceLookup.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"

#include <QLineEdit>

namespace {

// Device texts are 64-byte fields.
const int kTextBuffer = 64;

} // namespace

QString CDeviceLookup::Name(const CLocalNode* node)
{
    char text[kTextBuffer] = {};
    if (node)
        node->GetNodeName(text, sizeof(text));
    return QString::fromUtf8(text);
}

QString CDeviceLookup::Address(const CLocalNode* node)
{
    char text[kTextBuffer] = {};
    if (node)
        node->GetConnectIP(text, sizeof(text), nullptr, 0);
    return QString::fromUtf8(text);
}

QString CDeviceLookup::UserName(const CLocalNode* node)
{
    char text[kTextBuffer] = {};
    if (node)
        node->GetUserName(text, sizeof(text));
    return QString::fromUtf8(text);
}

unsigned short CDeviceLookup::Port(const CLocalNode* node)
{
    // The starting 0 is what a null node returns, and NumberExists relies on that value to
    // recognise devices that report themselves.
    tuint16 port = 0;
    if (node)
        node->GetPort(port);
    return port;
}

bool CDeviceLookup::NameExists(const QString& name, unsigned int exceptId)
{
    CPUIterator devices;
    while (CLocalNode* node = devices.GetNext())
        if (node->GetNodeID() != exceptId && Name(node).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool CDeviceLookup::AddressPortExists(const QString& address, unsigned short port,
                                      unsigned int exceptId)
{
    CPUIterator devices;
    while (CLocalNode* node = devices.GetNext())
        if (node->GetNodeID() != exceptId && Port(node) == port &&
            Address(node).compare(address, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool CDeviceLookup::NumberExists(const QString& number, unsigned int exceptId)
{
    CPUIterator devices;
    // The number is compared as text, so "007" and "7" count as different.
    while (CLocalNode* node = devices.GetNext())
        if (node->GetNodeID() != exceptId && Port(node) == 0 && Address(node) == number)
            return true;
    return false;
}

bool CDeviceLookup::HasDeviceOfType(const unsigned int* types, int count)
{
    CPUIterator devices;
    while (CLocalNode* node = devices.GetNext())
        for (int i = 0; i < count; ++i)
            if (node->GetNodeType() == types[i])
                return true;
    return false;
}

unsigned int CDeviceLookup::ChannelTotal(unsigned int type)
{
    unsigned int total = 0;
    CPUIterator devices;
    while (CLocalNode* node = devices.GetNext())
        if (node->GetNodeType() == type)
            total += node->GetChannelNum();
    return total;
}

bool CDeviceLookup::DeviceNumber(const QString& text, unsigned int& number)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    // 4294967295 is the largest value accepted; 4294967296 is refused before the cast could wrap
    // it to 0.
    if (!ok || value > 0xFFFFFFFFULL)
        return false;
    number = static_cast<unsigned int>(value);
    return true;
}

// Blank text passes, so the field can be cleared. With "42949672956" and the cursor at 11, the
// last digit goes and the cursor lands at 10. The cursor is set again because setText moves it to
// the end.
void CDeviceLookup::GuardDeviceNumber(QLineEdit* edit, const QString& text)
{
    unsigned int number = 0;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || DeviceNumber(trimmed, number))
        return;
    const int cursor = edit->cursorPosition();
    if (cursor <= 0)
        return;
    QString shorter = text;
    shorter.remove(cursor - 1, 1);
    edit->setText(shorter);
    edit->setCursorPosition(cursor - 1);
}
