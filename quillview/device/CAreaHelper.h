// What the area pages share: node texts read from the node manager, the area emptiness test,
// the area name rules and the choice of an item in a tree combo box.
#pragma once

#include <QHash>
#include <QString>

class CLocalNode;
class QluComboBoxTree;
class QModelIndex;
class QStandardItem;
class QWidget;

class CAreaHelper
{
public:
    // Byte limit of an area name in its UTF-8 form.
    static const int AREA_NAME_BYTES = 60;

    // The node's full name (a channel: device name, "_", channel name) or its own name, read
    // as UTF-8 from a 128-byte buffer; empty for a node that does not exist.
    static QString NodeFullName(unsigned int nodeID);
    static QString NodeName(unsigned int nodeID);
    // The same read from a node the caller holds.
    static QString NodeText(const CLocalNode* node, bool full);
    // True when the area holds no sub-area and no channel (or no longer exists).
    static bool IsEmptyArea(unsigned int areaID);
    // Trims the name and cuts it to AREA_NAME_BYTES whole characters; returns the string id of
    // the first rule it breaks (empty, or equal to an area's name ignoring case), or an empty
    // string when it may be stored.
    static QString CheckAreaName(QString& name);
    // CheckAreaName, and a refusal shown in an error box over the page (the edit takes the
    // focus back when the name is in use); true when the name may be stored.
    static bool AcceptAreaName(QString& name, QWidget* page, QWidget* edit);
    // Finds the node in the area tree: its full name and the area it hangs under. False for a
    // node outside the area tree (both left as they were).
    static bool FindInAreaTree(unsigned int nodeID, QString& fullName, unsigned int* parentID = nullptr);
    // Makes the index the current item of the tree combo box.
    static void ChooseComboItem(QluComboBoxTree* combo, const QModelIndex& index);
    // Appends every area of the tree to the combo box's model in tree order, each under its
    // parent area's item (else at the top), with the home icon, the area's name and its id in
    // idRole; answers the items by area id.
    static QHash<unsigned int, QStandardItem*> AppendAreaItems(QluComboBoxTree* combo, int idRole);
};
