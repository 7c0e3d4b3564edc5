// What the device pages share around a request: whether a node is a Corvale recorder (which
// takes the url form), the two request forms, the page title with the device's name, and the
// choice lists of a reply shown in a combo box (id as item data under Qt::UserRole).
#pragma once

#include "devicexml/XML_DEVICE_INFO.h"

#include <QString>
#include <QStringList>

class QComboBox;

class CDeviceRequest
{
public:
    // Node type of the Corvale recorders.
    static constexpr unsigned int CORVALE_NODE_TYPE = 0x109;

    // False also for a node that is no longer in the tree.
    static bool IsCorvale(unsigned int node);
    // The url form: a "request" root with version, systemType, clientType and url; each of
    // fields becomes an empty child of "requireField" when given.
    static QString CorvaleQuery(const char* url, const QStringList& fields = QStringList());
    // The skeleton form: a device_config_info root (with the common header when asked) holding
    // the empty elements of sections; "a/b" adds b below a.
    static QString Skeleton(const QStringList& sections, bool commonHeader);
    // The request for the node: corvale for a Corvale recorder, whose device type is then 2
    // from the start; skeleton for any other device (deviceType left as it is).
    static QString ForNode(unsigned int node, const QString& corvale, const QString& skeleton, int& deviceType);
    // The text of the title's string id with %1 replaced by the node's name; the plain text
    // when the node is gone.
    static QString TitleWithName(const char* stringId, unsigned int node);

    // Adds one row per entry (text, id as item data) and makes the entry with id sel current;
    // the first row stays current when none has that id.
    static void FillChoices(QComboBox* combo, const XML_DEVICE_INFO::ID_VALUE_LIST& list, int sel);
    // Makes current the first row whose item data is value; false, and nothing changed, when no
    // row has it.
    static bool SelectByData(QComboBox* combo, int value);
    // The current row's item data; false when no row is current (the loaded value then stays).
    static bool CurrentData(const QComboBox* combo, int& value);
};
