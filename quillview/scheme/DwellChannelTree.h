// The area tree offered by the channel-group pages: areas (SkinPicture::home) nested as in the
// node tree, each holding the channels it holds itself or through its devices
// (SkinPicture::camera), so every channel is offered once, under its nearest area. Channels in no area are not offered.
// Built detached in one walk of the node tree, with a map from area id to entry; the caller
// adds the roots to its tree (check states are set before, see CheckBoxTreeWidget).
//
// Item data in column 0: the area above, the node id, the node type, and the area a channel
// returns to when moved back (the same as the first).
#pragma once

#include "skin/SkinPictures.h"
#include <QList>
#include <Qt>
#include <QSet>
#include <QString>

class CLocalNode;
class QIcon;
class QTreeWidgetItem;

class DwellChannelTree
{
public:
    // The roles of the two-tree exchange page (TreeItemExchangeBaseDlg).
    static const int AreaRole = Qt::UserRole + 1;
    static const int IdRole = Qt::UserRole + 2;
    static const int TypeRole = Qt::UserRole + 3;
    static const int ReturnRole = Qt::UserRole + 4;

    struct Fill
    {
        QList<QTreeWidgetItem*> roots;      // top-level areas
        QList<QTreeWidgetItem*> areas;      // every area entry, in walk order
        QList<QTreeWidgetItem*> channels;   // channels left in their areas, in walk order
        QList<QTreeWidgetItem*> chosen;     // channels placed under `chosenRoot`, in walk order
        QSet<unsigned int> offered;         // every channel id offered
    };

    // Channels whose id is in `chosen` go under `chosenRoot` instead of their area (when it is
    // not null). Every entry is unchecked.
    static Fill Build(const QSet<unsigned int>& chosen = QSet<unsigned int>(),
                      QTreeWidgetItem* chosenRoot = nullptr);

    // The node's full name (a channel: device name, "_", channel name) as UTF-8.
    static QString FullName(const CLocalNode* node);
    // An unchecked entry with the text, icon and id.
    static QTreeWidgetItem* NewEntry(const QString& text, const QIcon& icon, unsigned int id);
};
