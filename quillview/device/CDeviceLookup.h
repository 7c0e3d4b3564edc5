// Reads of the configured devices that the device pages share: a device's stored texts and the
// duplicate tests run before a device is added or changed. Every call takes a fresh snapshot
// of the node tree (CPUIterator / COneNodeIterator). GUI thread.
#pragma once

#include <QString>

class CLocalNode;
class QLineEdit;

class CDeviceLookup
{
public:
    // The node's texts as UTF-8 (empty for a null node).
    static QString Name(const CLocalNode* node);
    static QString Address(const CLocalNode* node);
    static QString UserName(const CLocalNode* node);
    // 0 for a node without a port and for a device that reports itself.
    static unsigned short Port(const CLocalNode* node);

    // Whether another device than exceptId has the name (ignoring letter case).
    static bool NameExists(const QString& name, unsigned int exceptId = 0);
    // Whether another device than exceptId has the address (ignoring letter case) together
    // with the port.
    static bool AddressPortExists(const QString& address, unsigned short port,
                                  unsigned int exceptId = 0);
    // Whether another device than exceptId that reports itself (port 0) has the number.
    static bool NumberExists(const QString& number, unsigned int exceptId = 0);
    // Whether a device of one of the types is configured.
    static bool HasDeviceOfType(const unsigned int* types, int count);
    // The channel total of the configured devices of the type.
    static unsigned int ChannelTotal(unsigned int type);

    // The value of a device number text (decimal digits); false when it is not one or does
    // not fit 32 bits.
    static bool DeviceNumber(const QString& text, unsigned int& number);
    // Keeps a device number field within 32 bits while it is edited: a text past the limit
    // loses the character before the cursor.
    static void GuardDeviceNumber(QLineEdit* edit, const QString& text);
};
