/*
 * Mirrors the node manager's area structure in a tree widget. Notices copy what they need from a
 * node into records on m_Pending, and a queued signal brings slot_UpdateResource to take the whole
 * list and apply it in order of arrival. Applying a record changes the widget and m_ItemsByID
 * together, since every lookup by node id goes through that map. Connection changes skip the list
 * and travel in their own queued signal. Deleted nodes are also taken out of the dwell groups,
 * once per batch.
 */
#include "AreaChannelTree.h"

#include "skin/SkinPictures.h"
#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CMySingleLock.h"
#include "CTypeCheck.h"
#include "Courier.h"
#include "Garnet.h"
#include "Lexa.h"
#include "config/CCfgItem_DWellSolution.h"
#include "config/LocalCfgStruct.h"
#include "funcpage/CSavePath.h"
#include "widgets/Vyre_MessageBox.h"

#include <QDataStream>
#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

const char* const AreaChannelTree::PLAYBACK_CHANNEL_MIME = "Quillon/PlaybackChannelData";

namespace {

const QColor kTextColour(192, 193, 194);
// Channel-group dwell members.
const unsigned long kDwellRelateItemID = 0x20007;

typedef AreaChannelTree::_UI_node_info Info;

// Row numbers from the top level down: pre-order is the lexicographic order of these paths.
QVector<int> PathOf(const QTreeWidgetItem* item)
{
    // Climbs from the item to the top, prepending each row number. The third child of the second
    // top-level item gives [1, 2]. The item must be in a tree, because the top level row is asked
    // of its tree widget.
    QVector<int> path;
    for (const QTreeWidgetItem* at = item; at; at = at->parent()) {
        const QTreeWidgetItem* parent = at->parent();
        path.prepend(parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(at))
                            : at->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(at)));
    }
    return path;
}

// Visits the item and its subtree in pre-order.
void Walk(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& visit)
{
    // The item is visited before its children are read, so a visitor must not delete it.
    visit(item);
    for (int i = 0; i < item->childCount(); ++i)
        Walk(item->child(i), visit);
}

} // namespace

AreaChannelTree::AreaChannelTree(QWidget* parent, bool checkBox, bool drag)
    : CheckBoxTreeWidget(parent)
    , m_bCheckBox(checkBox)
{
    if (drag) {
        setDragEnabled(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::DragOnly);
    }
    setHeaderHidden(true);
    // Both signals are emitted on foreign threads; the queued connection moves the work to the
    // tree's own thread, the only one that may touch the widget.
    connect(this, &AreaChannelTree::sig_UpdateResource, this, &AreaChannelTree::slot_UpdateResource,
            Qt::QueuedConnection);
    connect(this, &AreaChannelTree::sig_UpdateConnectState, this,
            &AreaChannelTree::slot_UpdateConnectState, Qt::QueuedConnection);
    // Registered after the connections above: registering queues the first fill, and its signal
    // would be lost if the slot were not connected yet.
    GARNET_AddNodeUpdateObserver(this);
    COURIER_AddConnectStateObserver(this);
}

AreaChannelTree::~AreaChannelTree()
{
    // Unregistering comes first, while the list and its lock still exist, so that no notice
    // arrives at a tree that is half destroyed.
    COURIER_DelConnectStateObserver(this);
    GARNET_DelNodeUpdateObserver(this);
    CMySingleLock guard(&m_PendingLock);
    m_Pending.clear();
}

// ---------------------------------------------------------------------------------------------
// Notices (other threads): records only

Info AreaChannelTree::Record(const CLocalNode* node, int operation, unsigned int parentID,
                             bool fullName)
{
    // Zeroed, so the text is an empty string if nothing is written to it. The bytes are read as
    // UTF-8.
    char name[128] = {};
    if (fullName)
        node->GetNodeFullName(name, sizeof(name));
    else
        node->GetNodeName(name, sizeof(name));
    // The record holds copies only. The GUI thread applies it later, when the node itself may have
    // changed or gone.
    Info record;
    record.strName = QString::fromUtf8(name);
    record.dwNodeID = node->GetNodeID();
    record.dwParentID = parentID;
    record.nOperator = operation;
    record.dwNodeType = node->GetNodeType();
    return record;
}

// Emits no signal. Records gather until UpdateCompleted wakes the GUI thread, so the changes of
// one update are applied together.
void AreaChannelTree::Append(const Info& record)
{
    CMySingleLock guard(&m_PendingLock);
    m_Pending.push_back(record);
}

void AreaChannelTree::OnAddObserver()
{
    // Filled without the pending lock and then spliced in one step, so the lock is held briefly
    // and the fill stays in one piece. Its order matters: ApplyAdd puts an item at the top level
    // when its parent has no item yet.
    std::list<Info> fill;
    CAreaTreeNLRIterator nodes;
    while (nodes.HasNext()) {
        const CLocalNode* node = nodes.GetNext();
        fill.push_back(Record(node, Info::OP_ADD, node->GetAreaParentNodeID(), node->IsChannel()));
    }
    CMySingleLock guard(&m_PendingLock);
    m_Pending.splice(m_Pending.end(), fill);
    // The fill signals for itself and does not wait for UpdateCompleted. The number only tells the
    // two emitters apart; the slot ignores it.
    emit sig_UpdateResource(0);
}

void AreaChannelTree::UpdateCompleted()
{
    emit sig_UpdateResource(1);
}

// Nodes being created or destroyed leave the tree alone. It follows their place in an area, which
// AddAreaTree and DeleteAreaTree report.
void AreaChannelTree::AddItem(const CLocalNode*, CConfigPack&) {}

void AreaChannelTree::DeleteItem(const CLocalNode*, CConfigPack&) {}

void AreaChannelTree::ModifyItem(const CLocalNode*, const CLocalNode* newNode, CConfigPack&)
{
    if (newNode == nullptr)
        return;
    if (newNode->IsChannel() || newNode->IsArea()) {
        // The parent id is 0 because a rename record uses only the node id and the name.
        Append(Record(newNode, Info::OP_RENAME, 0, true));
        return;
    }
    if (!newNode->IsPU())
        return;
    // A channel's full name carries its device's name.
    std::list<Info> renames;
    CDevCHIterator channels(newNode->GetNodeID());
    while (channels.HasNext()) {
        const CLocalNode* channel = channels.GetNext();
        // Channels outside an area have no place in this tree, so no record is made for them.
        if (channel->GetAreaParentNodeID() != 0)
            renames.push_back(Record(channel, Info::OP_RENAME, 0, true));
    }
    CMySingleLock guard(&m_PendingLock);
    m_Pending.splice(m_Pending.end(), renames);
}

void AreaChannelTree::AddAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack&)
{
    if (node && (node->IsArea() || node->IsChannel()))
        Append(Record(node, Info::OP_ADD, parent ? parent->GetNodeID() : 0, true));
}

void AreaChannelTree::ModifyAreaTree(const CLocalNode*, const CLocalNode* newParent,
                                     const CLocalNode* node, CConfigPack&)
{
    // Only channels move between areas here. Without a new parent the id is 0, and ApplyMove takes
    // the channel out when it finds no item for the target.
    if (node && node->IsChannel())
        Append(Record(node, Info::OP_MOVE, newParent ? newParent->GetNodeID() : 0, true));
}

void AreaChannelTree::DeleteAreaTree(const CLocalNode*, const CLocalNode* node, CConfigPack&)
{
    if (node == nullptr)
        return;
    // A new record is a deletion by default, and the node id is all that ApplyDelete needs.
    Info record;
    record.dwNodeID = node->GetNodeID();
    Append(record);
}

void AreaChannelTree::UpdateState(signed char, unsigned int nodeType, unsigned int nodeID,
                                  signed char state)
{
    // Bypasses the pending list, so a state can arrive before its channel has an item. It is then
    // dropped, and ApplyAdd asks for the current state itself. A state other than 1 counts as
    // disconnected.
    if (CTypeCheck::IsChannel_s(nodeType) ||
        nodeType == CTypeCheck::CPUTypeCheck::GetObelIPCTypeValue() ||
        nodeType == CTypeCheck::CProtocolTypeCheck::GetONVIF_Protocol_TypeValue())
        emit sig_UpdateConnectState(nodeID, state == 1);
}

// ---------------------------------------------------------------------------------------------
// GUI thread

void AreaChannelTree::slot_UpdateResource(int)
{
    // Swapping takes the whole list at once and frees the lock before any widget work, so threads
    // that deliver notices do not wait for the tree to be rebuilt.
    std::list<Info> records;
    {
        CMySingleLock guard(&m_PendingLock);
        records.swap(m_Pending);
    }
    // Several signals may be queued while records gather. The first one takes them all and the
    // rest find nothing.
    if (records.empty())
        return;
    QList<unsigned int> deleted;
    for (const Info& record : records) {
        switch (record.nOperator) {
        case Info::OP_ADD:
            ApplyAdd(record);
            break;
        case Info::OP_DELETE:
            // Noted even when the tree has no item for the node, since a dwell group may still
            // list it.
            deleted.append(record.dwNodeID);
            ApplyDelete(record);
            break;
        case Info::OP_RENAME:
            if (QTreeWidgetItem* item = GetTreeItemByNodeID(record.dwNodeID))
                item->setText(0, record.strName);
            break;
        case Info::OP_MOVE:
            ApplyMove(record);
            break;
        default:
            break;
        }
    }
    // Once per batch, after all texts have changed, and not once per record.
    resizeToContents();
    // Removal from the dwells is idempotent: one pass and one save for the whole batch. Last:
    // its message runs an event loop, and the tree may go meanwhile.
    if (!deleted.isEmpty())
        FreeDwellMembers(deleted);
}

// The icons are built on the first call, when the application object already exists. Node types
// other than area and channel keep the default look.
void AreaChannelTree::SetLook(QTreeWidgetItem* item, unsigned int nodeType, bool connected)
{
    // Made once: an icon made from a file decodes the picture, which would dominate a fill.
    static const QIcon area(SkinPicture::home);
    static const QIcon camera(SkinPicture::camera);
    static const QIcon cameraOff(SkinPicture::camera_disconnect);
    if (CTypeCheck::IsArea_s(nodeType)) {
        item->setIcon(0, area);
        item->setForeground(0, QBrush(kTextColour));
    } else if (CTypeCheck::IsChannel_s(nodeType)) {
        item->setIcon(0, connected ? camera : cameraOff);
        item->setForeground(0, QBrush(connected ? kTextColour : QColor(Qt::gray)));
    }
}

void AreaChannelTree::ApplyAdd(const Info& record)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, record.strName);
    // The transport is asked only for channels; areas have no connection state.
    const bool connected =
        CTypeCheck::IsChannel_s(record.dwNodeType) && COURIER_GetConnectState(record.dwNodeID) != 0;
    SetLook(item, record.dwNodeType, connected);
    item->setData(0, PID_ROLE, record.dwParentID);
    item->setData(0, NID_ROLE, record.dwNodeID);
    item->setData(0, TYPE_ROLE, record.dwNodeType);
    // Set, like the roles above, before the item joins the tree, so a listener to itemChanged is
    // not called for each value.
    if (m_bCheckBox)
        item->setCheckState(0, m_NewItemState);
    if (dragEnabled())
        item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
    // A parent id of 0, or one not shown, finds no item, and the new one goes to the top level.
    if (QTreeWidgetItem* parent = GetTreeItemByNodeID(record.dwParentID))
        parent->addChild(item);
    else
        addTopLevelItem(item);
    // Appended and not replaced, because one node id may have several items.
    m_ItemsByID[record.dwNodeID].append(item);
}

void AreaChannelTree::ApplyDelete(const Info& record)
{
    if (QTreeWidgetItem* item = GetTreeItemByNodeID(record.dwNodeID))
        DeleteSubtree(item);
}

void AreaChannelTree::ApplyMove(const Info& record)
{
    QTreeWidgetItem* item = GetTreeItemByNodeID(record.dwNodeID);
    if (item == nullptr)
        return;
    QTreeWidgetItem* newParent = GetTreeItemByNodeID(record.dwParentID);
    if (newParent == nullptr) {
        // Its new area is not shown: it leaves the tree.
        DeleteSubtree(item);
        return;
    }
    // Refuses a move that would form a loop. Moving 5 under 9 when 9 already lies below 5 climbs
    // from 9 to 5, meets the item and stops before anything is detached.
    for (QTreeWidgetItem* at = newParent; at; at = at->parent()) {
        if (at == item)
            return; // under itself
    }
    // Read before the item is detached, because detaching makes the view choose another current
    // item. The map needs no change, as the same item is inserted again.
    const bool wasCurrent = item == currentItem();
    if (QTreeWidgetItem* parent = item->parent())
        parent->removeChild(item);
    else
        takeTopLevelItem(indexOfTopLevelItem(item));
    newParent->addChild(item);
    if (wasCurrent)
        setCurrentItem(item);
}

void AreaChannelTree::DeleteSubtree(QTreeWidgetItem* item)
{
    // The current item may lie any number of levels below, so the climb starts there. For a
    // top-level item the parent is null and the tree is left without a current item.
    for (QTreeWidgetItem* at = currentItem(); at; at = at->parent()) {
        if (at == item) {
            setCurrentItem(item->parent());
            break;
        }
    }
    // The map must be cleared first, while the ids can still be read from the items. Deleting the
    // item then deletes its children and detaches it from the tree.
    Walk(item, [this](QTreeWidgetItem* each) { Forget(each); });
    delete item;
}

void AreaChannelTree::Forget(QTreeWidgetItem* item)
{
    const unsigned int nodeID = itemNodeID(item);
    auto entry = m_ItemsByID.find(nodeID);
    if (entry == m_ItemsByID.end())
        return;
    // Removes this item only; others with the same node id stay findable. An empty entry is erased
    // so that the map does not keep ids without items.
    entry->removeOne(item);
    if (entry->isEmpty())
        m_ItemsByID.erase(entry);
}

void AreaChannelTree::slot_UpdateConnectState(ulong nodeID, bool connectState)
{
    const unsigned int id = static_cast<unsigned int>(nodeID);
    // The signal was queued, so the node may be gone by now. Ids that do not belong to a channel
    // end here too.
    COneNodeIterator it(id);
    const CLocalNode* node = it.GetNode();
    if (node == nullptr || !node->IsChannel())
        return;
    if (QTreeWidgetItem* item = GetTreeItemByNodeID(id))
        SetLook(item, node->GetNodeType(), connectState);
}

void AreaChannelTree::freeAreeTreeNodeConnect(unsigned int nodeID)
{
    FreeDwellMembers({nodeID});
}

void AreaChannelTree::FreeDwellMembers(const QList<unsigned int>& nodeIDs)
{
    CConfigPack pack;
    CCfgItem_DWellSolution::CDWellCHGroupIter groups;
    while (groups.HasNext()) {
        const CCfgItem_DWellSolution::CItemInfo group = groups.GetNext();
        // Collects one delete record for each pair of group and member. With groups 3 {7, 8} and 4
        // {8} and node 8 deleted, the pack gets (3, 8) and (4, 8), and member 7 stays.
        for (tuint32 member : group.m_ItemList) {
            if (!nodeIDs.contains(member))
                continue;
            const std::list<_tagDWell_Item_Relate> relate = {{group.m_dwItemID, member}};
            pack.AddListItemInfo(relate, kDwellRelateItemID, CONFIGPACK_STRUCT::OPERATOR_DELETE, 0u);
        }
    }
    // Through the save path's local settings, written also when this tree had nothing to take
    // out. A removal of this tree's that is not on disk is said (once: the other trees find the
    // members gone already); it stays in force and is written again at exit.
    bool written = true;
    // The answer writes to a local variable by reference, so it has to come before Save returns.
    // Until then the save counts as written.
    CSavePath::Current().Settings().Save(
        pack, true, CSaveAnswer([&written](const CSaveOutcome& outcome) { written = outcome.Stored(); }));
    // A failed save is reported only when this call had members to remove. An empty pack stays
    // silent.
    if (!written && pack.GetBlockBufLen() != 0)
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SAVE_DATA_FAIL"), window());
}

// ---------------------------------------------------------------------------------------------
// Lookups

QTreeWidgetItem* AreaChannelTree::GetTreeItemByNodeID(const unsigned int& nodeID) const
{
    auto entry = m_ItemsByID.constFind(nodeID);
    if (entry == m_ItemsByID.constEnd() || entry->isEmpty())
        return nullptr;
    // The usual case; paths are worked out only when an id has several items.
    if (entry->size() == 1)
        return entry->front();
    QTreeWidgetItem* first = entry->front();
    QVector<int> firstPath = PathOf(first);
    // Compares row paths to find the uppermost item: [0, 3] comes before [1], and [1] before its
    // own child [1, 0]. The order in the map is that of insertion, which says nothing about the
    // position.
    for (QTreeWidgetItem* other : *entry) {
        const QVector<int> path = PathOf(other);
        if (std::lexicographical_compare(path.begin(), path.end(), firstPath.begin(), firstPath.end())) {
            first = other;
            firstPath = path;
        }
    }
    return first;
}

unsigned int AreaChannelTree::itemParentID(QTreeWidgetItem* item)
{
    return item ? item->data(0, PID_ROLE).toUInt() : 0;
}

unsigned int AreaChannelTree::itemNodeID(QTreeWidgetItem* item)
{
    return item ? item->data(0, NID_ROLE).toUInt() : 0;
}

unsigned int AreaChannelTree::itemNodeType(QTreeWidgetItem* item)
{
    return item ? item->data(0, TYPE_ROLE).toUInt() : 0;
}

unsigned int AreaChannelTree::curItemParentID() const
{
    return itemParentID(currentItem());
}

unsigned int AreaChannelTree::curItemNodeID() const
{
    return itemNodeID(currentItem());
}

unsigned int AreaChannelTree::curItemNodeType() const
{
    return itemNodeType(currentItem());
}

QList<unsigned int> AreaChannelTree::itemCheckList() const
{
    QList<unsigned int> checked;
    // Partly checked items are left out. A tree without check boxes gives an empty list, because
    // an item with no check state reads as unchecked.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        Walk(topLevelItem(i), [&checked](QTreeWidgetItem* item) {
            if (item->checkState(0) == Qt::Checked)
                checked.append(itemNodeID(item));
        });
    }
    return checked;
}

// ---------------------------------------------------------------------------------------------
// Drag

QMimeData* AreaChannelTree::dragMimeData(QTreeWidgetItem* item) const
{
    if (item == nullptr)
        return nullptr;
    // Looked up again because the item may outlast its node until the pending records are applied.
    // Areas cannot be dragged.
    COneNodeIterator it(itemNodeID(item));
    const CLocalNode* node = it.GetNode();
    if (node == nullptr || node->IsArea())
        return nullptr;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Three 32-bit values in QDataStream's default byte order, to be read back in the same order.
    // Parent 5 and channel 12 begin 00 00 00 05 00 00 00 0C.
    stream << static_cast<qint32>(itemParentID(item)) << static_cast<qint32>(itemNodeID(item))
           << static_cast<qint32>(itemNodeType(item));
    auto* data = new QMimeData;
    data->setData(QLatin1String(PLAYBACK_CHANNEL_MIME), bytes);
    return data;
}

void AreaChannelTree::startDrag(Qt::DropActions)
{
    QTreeWidgetItem* item = currentItem();
    // Owned here until the drag takes it over, so an early return frees it. It is null for an area
    // or when nothing is current, and then no drag starts.
    std::unique_ptr<QMimeData> data(dragMimeData(item));
    const QModelIndex index = indexFromItem(item);
    if (!data || !index.isValid())
        return;
    QStyleOptionViewItem option = viewOptions();
    option.rect = visualItemRect(item);
    const QSize size = itemDelegate()->sizeHint(option, index);
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        // The delegate paints at the option's rectangle, which so far is the item's place in the
        // view. Moved to the origin, the row lands inside the picture.
        option.rect = QRect(QPoint(0, 0), size);
        itemDelegate()->paint(&painter, option, index);
    }
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the data, so the pointer must be released and not just read.
    drag->setMimeData(data.release());
    drag->setPixmap(picture);
    // Holds the picture by its middle: a row of 100 by 20 is held at (50, 10).
    drag->setHotSpot(QPoint(size.width() / 2, size.height() / 2));
    drag->exec(Qt::MoveAction);
    // The view may miss the button's release during the drag; hold the mouse a moment.
    grabMouse();
    // The tree is the timer's context, so the call is dropped if the tree is destroyed first. The
    // grab is released only if the tree still has it, so one taken by another widget in the
    // meantime is left alone.
    QTimer::singleShot(200, this, [this]() {
        if (QWidget::mouseGrabber() == this)
            releaseMouse();
    });
}
