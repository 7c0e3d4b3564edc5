// The rights as the account pages show them: the rows of the system, monitor-spot and device
// right trees (text and bit, in display order), the text of a mask, and the device type
// texts.
#pragma once

#include <QString>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

class UserRightTexts
{
public:
    struct Row
    {
        const char* textId;
        unsigned long long bit;
        bool adminOnly;
    };

    static const std::vector<Row>& SystemRows();
    static const std::vector<Row>& MonitorSpotRows();
    static const std::vector<Row>& DeviceRows();

    // The names of the set bits in the order live, record, PTZ, playback, backup, camera
    // configuration, talkback, device configuration, device log, joined by "; "; empty when
    // none is set.
    static QString RightText(unsigned long long mask);
    // The device-right part of RightText, or IDCS_NO_ANY_PERMISSION when none is set.
    static QString DeviceRightText(unsigned long long mask);
    // Empty for a type without a text; withBrenna also names 0x107.
    static QString DeviceTypeText(unsigned int type, bool withBrenna);

    // A root item (data 0) with one checkable child per row shown for the level, the bit as
    // user-role data, each checked when its bit is in mask. Not yet in a tree.
    static QTreeWidgetItem* BuildRightItems(const char* rootTextId, const std::vector<Row>& rows,
                                            bool isAdministrator, unsigned long long mask);
    // The three columns name, type and permissions of the resource lists, a flat bordered list.
    static void SetupResourceList(QTreeWidget* list, int nameWidth, int typeWidth);
    // A row of a resource list, every cell centred, the node id as user-role data.
    static QTreeWidgetItem* NewResourceRow(const QString& name, const QString& type,
                                           const QString& rights, unsigned int nodeId);

    // The OR of the data of the checked items below the root.
    static unsigned long long CheckedMask(const QTreeWidgetItem* root);
};
