/*
 * Keeps a tree of areas and channels in step with the node manager and opens what the user picks
 * from it in the grid. Node callbacks copy what they need into entries on one pending queue; a
 * queued signal then makes the user-interface thread take the whole queue and apply it in order.
 * Connection reports skip the queue and travel as signal arguments. Items are found through a hash
 * from node id to item, which must change together with the tree. Double-clicks and drops meet in
 * one routine that opens a node at a cell.
 */
#include "Vyre_LiveChannelUI.h"

#include "skin/SkinPictures.h"
#include "CLiveProgramServices.h"
#include "CLivePreviewOPCtrl.h"
#include "CLiveVideoOPCtrl.h"
#include "CVideoDisplayWndManager.h"
#include "LiveChannelTreeWidget.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"
#include "widgets/QluMenu.h"

#include "CCfgItem_DWellSolution.h"
#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalConfigManager.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"
#include "Courier.h"
#include "Garnet.h"
#include "LocalCfgStruct.h"
#include "Lexa.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

const unsigned int kDWellRelateItem = 0x20007;

QString FullName(const CLocalNode* node)
{
    char name[256] = {0};
    node->GetNodeFullName(name, sizeof(name));
    return QString::fromUtf8(name);
}

} // namespace

// The panel's own update signals are emitted on foreign threads while their slots touch widgets,
// hence the queued connections. The observers are registered last, so a callback that comes at
// once finds the tree, the lock and the connections in place.
Vyre_LiveChannelUI::Vyre_LiveChannelUI(unsigned int viewId, QWidget* parent)
    : QFrame(parent), m_pTree(new LiveChannelTreeWidget(this)), m_dwViewID(viewId)
{
    connect(this, &Vyre_LiveChannelUI::sig_UpdateResource, this,
            &Vyre_LiveChannelUI::slot_UpdateResource, Qt::QueuedConnection);
    connect(this, &Vyre_LiveChannelUI::sig_UpdateConnectState, this,
            &Vyre_LiveChannelUI::slot_UpdateConnectState, Qt::QueuedConnection);
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, &Vyre_LiveChannelUI::slot_itemDoubleClicked,
            Qt::DirectConnection);
    GARNET_AddNodeUpdateObserver(this);
    COURIER_AddConnectStateObserver(this);
}

Vyre_LiveChannelUI::~Vyre_LiveChannelUI()
{
    COURIER_DelConnectStateObserver(this);
    GARNET_DelNodeUpdateObserver(this);
}

CLivePreviewOPCtrl* Vyre_LiveChannelUI::GetViewOPCtrl() const
{
    return CLiveProgramServices::LiveController(m_dwViewID);
}

// Copies out of the node what the user-interface thread will need, so an entry never refers back
// to the node. A delete carries no name because ApplyDelete works by id alone.
Vyre_LiveChannelUI::_UI_node_info Vyre_LiveChannelUI::Entry(const CLocalNode* node,
                                                            unsigned int operation,
                                                            unsigned int parent)
{
    _UI_node_info entry;
    entry.strName = operation == OP_DELETE ? QString() : FullName(node);
    entry.dwNodeID = node->GetNodeID();
    entry.dwParentID = parent;
    entry.dwOperation = operation;
    entry.dwNodeType = node->GetNodeType();
    return entry;
}

// Appends without signalling: the entries wait for the next sig_UpdateResource, normally from
// UpdateCompleted, so an update with many changes is applied as one batch.
void Vyre_LiveChannelUI::Queue(const std::list<_UI_node_info>& entries)
{
    if (entries.empty())
        return;
    m_Lock.Lock();
    m_PendingQueue.insert(m_PendingQueue.end(), entries.begin(), entries.end());
    m_Lock.Unlock();
}

// ---- node manager's thread ----

void Vyre_LiveChannelUI::OnAddObserver()
{
    // The first fill is collected without the lock and appended in one go. Its order matters:
    // ApplyAdd looks up the parent's item when it runs, so a child applied before its area would
    // land at the top level.
    std::list<_UI_node_info> entries;
    CAreaTreeNLRIterator nodes;
    while (nodes.HasNext()) {
        CLocalNode* node = nodes.GetNext();
        if (node)
            entries.push_back(Entry(node, OP_ADD, node->GetAreaParentNodeID()));
    }
    m_Lock.Lock();
    m_PendingQueue.insert(m_PendingQueue.end(), entries.begin(), entries.end());
    emit sig_UpdateResource(0, 0);
    m_Lock.Unlock();
}

void Vyre_LiveChannelUI::AddItem(const CLocalNode*, CConfigPack&) {}
// A channel or area deleted without its area link first (a node delete alone) leaves the panel
// too; a second delete of the same node finds nothing to remove.
void Vyre_LiveChannelUI::DeleteItem(const CLocalNode* node, CConfigPack&)
{
    if (node && (CTypeCheck::IsChannel_s(node->GetNodeType())
                 || CTypeCheck::IsArea_s(node->GetNodeType())))
        Queue({Entry(node, OP_DELETE, 0)});
}

// A changed device has no item of its own; instead each of its channels placed in an area is
// queued with its full name read again. For a device with channels 11, 12 and 13, where 12 has
// area parent 0, two renames are queued.
void Vyre_LiveChannelUI::ModifyItem(const CLocalNode*, const CLocalNode* node, CConfigPack&)
{
    if (!node)
        return;
    const unsigned int type = node->GetNodeType();
    if (CTypeCheck::IsChannel_s(type) || CTypeCheck::IsArea_s(type)) {
        Queue({Entry(node, OP_RENAME, 0)});
    } else if (CTypeCheck::IsPU_s(type)) {
        // The entries below go straight into the queue, since Queue would take this lock a second
        // time.
        m_Lock.Lock();
        CDevCHIterator channels(node->GetNodeID());
        while (channels.HasNext()) {
            CLocalNode* channel = channels.GetNext();
            if (channel && channel->GetAreaParentNodeID() != 0)
                m_PendingQueue.push_back(Entry(channel, OP_RENAME, 0));
        }
        m_Lock.Unlock();
    }
}

void Vyre_LiveChannelUI::AddAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack&)
{
    if (!node)
        return;
    const unsigned int type = node->GetNodeType();
    if (CTypeCheck::IsArea_s(type) || CTypeCheck::IsChannel_s(type))
        Queue({Entry(node, OP_ADD, parent ? parent->GetNodeID() : 0)});
}

void Vyre_LiveChannelUI::DeleteAreaTree(const CLocalNode*, const CLocalNode* node, CConfigPack&)
{
    if (node)
        Queue({Entry(node, OP_DELETE, 0)});
}

void Vyre_LiveChannelUI::ModifyAreaTree(const CLocalNode*, const CLocalNode* newParent,
                                        const CLocalNode* node, CConfigPack&)
{
    if (node && CTypeCheck::IsChannel_s(node->GetNodeType()))
        Queue({Entry(node, OP_MOVE, newParent ? newParent->GetNodeID() : 0)});
}

// Marks the end of an update and so releases what the callbacks above have queued. The slot
// ignores both arguments.
void Vyre_LiveChannelUI::UpdateCompleted() { emit sig_UpdateResource(1, 0); }

// The state is widened through unsigned char, so a negative one keeps just its low byte: -1
// arrives as 255 and not as the largest ulong. The slot tests only for non-zero.
void Vyre_LiveChannelUI::UpdateState(signed char, unsigned int nodeType, unsigned int nodeId,
                                     signed char state)
{
    if (nodeType == 0x81 || nodeType == 0x103 || nodeType == 0x108)
        emit sig_UpdateConnectState(nodeId, static_cast<ulong>(static_cast<unsigned char>(state)));
}

// ---- user-interface thread ----

void Vyre_LiveChannelUI::SetLook(QTreeWidgetItem* item, unsigned int nodeType, bool connected)
{
    // Made once and shared: an icon made from a file per item decodes the picture again for
    // each item, which dominated a fill of thousands of channels.
    static const QIcon area(SkinPicture::home);
    static const QIcon camera(SkinPicture::camera);
    static const QIcon cameraOff(SkinPicture::camera_disconnect);
    static const QBrush light(QColor(192, 193, 194));
    static const QBrush grey(Qt::gray);
    if (CTypeCheck::IsArea_s(nodeType)) {
        item->setIcon(0, area);
        item->setForeground(0, light);
    } else {
        item->setIcon(0, connected ? camera : cameraOff);
        item->setForeground(0, connected ? light : grey);
    }
}

// Answers from the hash; the tree is walked only when the id has more than one item, because
// values() does not follow tree order. With ids 5, 9, 9 in pre-order, asking for 9 gives the
// second item. Null means the id has no item.
QTreeWidgetItem* Vyre_LiveChannelUI::GetTreeItemByItemData(unsigned int const& id) const
{
    const QList<QTreeWidgetItem*> items = m_ItemsByID.values(id);
    if (items.isEmpty())
        return nullptr;
    if (items.size() == 1)
        return items.front();
    // Several items: the first in pre-order.
    QTreeWidgetItemIterator it(m_pTree);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toUInt() == id)
            return *it;
    return nullptr;
}

// ApplyAdd and ApplyMove both make their items here, so the hash entry and the id in the user role
// are set together; Forget relies on both. A null parent puts the item at the top level.
QTreeWidgetItem* Vyre_LiveChannelUI::NewItem(QTreeWidgetItem* parent, const _UI_node_info& entry,
                                             bool connected)
{
    QTreeWidgetItem* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_pTree);
    SetLook(item, entry.dwNodeType, connected);
    item->setText(0, entry.strName);
    item->setData(0, Qt::UserRole, entry.dwNodeID);
    item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
    m_ItemsByID.insert(entry.dwNodeID, item);
    return item;
}

// Has to run before the item is deleted: deleting a tree item deletes its children too, and their
// pointers would stay behind in the hash. Removing by id and item together spares other items with
// the same id.
void Vyre_LiveChannelUI::Forget(QTreeWidgetItem* item)
{
    m_ItemsByID.remove(item->data(0, Qt::UserRole).toUInt(), item);
    for (int i = 0; i < item->childCount(); ++i)
        Forget(item->child(i));
}

void Vyre_LiveChannelUI::ApplyAdd(const _UI_node_info& entry)
{
    // Devices the walk meets under an area are not shown: their channels are.
    if (!CTypeCheck::IsArea_s(entry.dwNodeType) && !CTypeCheck::IsChannel_s(entry.dwNodeType))
        return;
    NewItem(GetTreeItemByItemData(entry.dwParentID), entry, true);
}

// Undoes what hangs on a node: the cells showing it, its place in dwell groups, and its item with
// everything below. The first two steps do not need the item, so they run even when the tree has
// none.
void Vyre_LiveChannelUI::ApplyDelete(const _UI_node_info& entry)
{
    QTreeWidgetItem* item = GetTreeItemByItemData(entry.dwNodeID);
    // Without a controller the cells stay; the rest of the delete still applies.
    if (CLivePreviewOPCtrl* ctrl = GetViewOPCtrl()) {
        // The matching cells are collected first and closed after the walk, so closing cannot
        // disturb an iteration in progress.
        std::list<int> cells;
        CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl);
        while (it.HasNext()) {
            const unsigned int pos = it.GetNext();
            unsigned int channel = 0;
            it.GetChannelID(pos, channel);
            if (channel == entry.dwNodeID)
                cells.push_back(it.GetIndex(pos));
        }
        for (int cell : cells)
            ctrl->CloseStream(cell);
    }
    // One pair of group id and node id per membership: channel 7 in groups 3 and 5 gives {3, 7}
    // and {5, 7}.
    std::list<_tagDWell_Item_Relate> members;
    CCfgItem_DWellSolution::CDWellCHGroupIter groups;
    while (groups.HasNext()) {
        const CCfgItem_DWellSolution::CItemInfo group = groups.GetNext();
        for (tuint32 member : group.m_ItemList)
            if (member == entry.dwNodeID)
                members.push_back({group.m_dwItemID, entry.dwNodeID});
    }
    CConfigPack pack;
    pack.AddListItemInfo(members, kDWellRelateItem, CONFIGPACK_STRUCT::OPERATOR_DELETE, 0);
    CLocalConfigManager::GetInstance()->Update(&pack);
    if (item) {
        Forget(item);
        delete item;
    }
}

void Vyre_LiveChannelUI::ApplyRename(const _UI_node_info& entry)
{
    QTreeWidgetItem* item = GetTreeItemByItemData(entry.dwNodeID);
    if (item && item->text(0) != entry.strName)
        item->setText(0, entry.strName);
}

// A move deletes the old item and makes a new one, so the look is lost and the connection state is
// asked for again. With no old item it acts as an add. The parent is looked up after the deletion,
// so the lookup cannot return an item about to go.
void Vyre_LiveChannelUI::ApplyMove(const _UI_node_info& entry)
{
    if (QTreeWidgetItem* old = GetTreeItemByItemData(entry.dwNodeID)) {
        Forget(old);
        delete old;
    }
    NewItem(GetTreeItemByItemData(entry.dwParentID), entry,
            COURIER_GetConnectState(entry.dwNodeID) != 0);
}

// The swap empties the shared queue in one short step, and the entries are applied with the lock
// released, because ApplyDelete calls into the controller and the configuration manager. If
// several signals are waiting, the first takes everything and the others find an empty queue.
void Vyre_LiveChannelUI::slot_UpdateResource(ulong, ulong)
{
    std::list<_UI_node_info> batch;
    m_Lock.Lock();
    batch.swap(m_PendingQueue);
    m_Lock.Unlock();
    if (batch.empty())
        return;
    for (const _UI_node_info& entry : batch) {
        switch (entry.dwOperation) {
        case OP_ADD: ApplyAdd(entry); break;
        case OP_DELETE: ApplyDelete(entry); break;
        case OP_RENAME: ApplyRename(entry); break;
        case OP_MOVE: ApplyMove(entry); break;
        default: break;
        }
    }
    m_pTree->resizeToContents();
}

// The type is read from the node manager, since the item stores only the id. A node that has gone
// since the report, or that is not a channel, is ignored.
void Vyre_LiveChannelUI::slot_UpdateConnectState(ulong nodeId, ulong state)
{
    const unsigned int id = static_cast<unsigned int>(nodeId);
    unsigned int type = 0;
    {
        COneNodeIterator nodes(id);
        CLocalNode* node = nodes.GetNode();
        if (!node || !CTypeCheck::IsChannel_s(node->GetNodeType()))
            return;
        type = node->GetNodeType();
    }
    if (QTreeWidgetItem* item = GetTreeItemByItemData(id))
        SetLook(item, type, state != 0);
}

// Applies the tree widget's own drag test, so double-click and drag follow one rule. A negative
// selected cell opens nothing.
void Vyre_LiveChannelUI::slot_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    const unsigned int id = item->data(0, Qt::UserRole).toUInt();
    if (!LiveChannelTreeWidget::isNodeCanDrag(id))
        return;
    CLivePreviewOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    if (cell >= 0)
        OpenInCell(ctrl, id, cell);
}

void Vyre_LiveChannelUI::OpenInCell(CLivePreviewOPCtrl* ctrl, unsigned int node, int cell)
{
    // A running scheme dwell gives way only to a node with a channel the user may watch: one
    // refused to him leaves the view, and the saved view written from it, as it was (the
    // refusal is still said).
    if (CLiveVideoOPCtrl::LoginUserHasLiveRightUnder(node))
        ctrl->CloseSolutionDWell();
    ctrl->OpenStream(node, cell);
}

void Vyre_LiveChannelUI::contextMenuEvent(QContextMenuEvent* event)
{
    QTreeWidgetItem* item = m_pTree->itemAt(m_pTree->viewport()->mapFrom(this, event->pos()));
    if (!item || item->childCount() > 0)
        return;
    QluMenu menu(this);
    QAction* talk = menu.addAction(LANGUAGE_SRC_GetResourceString("IDCS_PTZ_TALKBACK"));
    // The id is copied into the action because exec runs a nested event loop, in which a queued
    // update may delete the item while the menu is open.
    talk->setData(item->data(0, Qt::UserRole));
    connect(&menu, &QMenu::triggered, this, &Vyre_LiveChannelUI::slot_triggered);
    menu.exec(event->globalPos());
}

void Vyre_LiveChannelUI::slot_triggered(QAction* action)
{
    if (action)
        emit sig_PTZTalkBack(action->data().toUInt());
}

void Vyre_LiveChannelUI::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_pTree->setGeometry(rect());
}

// True ends the event; false lets other filters and the watched object see it. The type test has
// to precede the cast, which holds for these three drag events. A foreign format is refused but
// passed on, so several panels can filter the same area, each taking its own format.
bool Vyre_LiveChannelUI::FilterDrop(QObject* watched, QEvent* event, const QString& mime,
                                    CLivePreviewOPCtrl* ctrl,
                                    const std::function<void(int, int)>& open)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    if (!qobject_cast<QFrame*>(watched))
        return false;
    QDropEvent* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData()->hasFormat(mime)) {
        drop->setAccepted(false);
        return false;
    }
    if (type == QEvent::DragEnter) {
        drop->accept();
        return true;
    }
    drop->setDropAction(Qt::MoveAction);
    drop->accept();
    if (!ctrl)
        return true;
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    const int cell = grid->GetIndexByPoint(drop->pos());
    // Dragging moves the grid's selection along with the pointer; a negative index leaves it as it
    // is.
    if (type == QEvent::DragMove) {
        if (cell >= 0)
            grid->SetCurSel(cell);
        return true;
    }
    // A value of 12 dropped on cell 3 calls open(12, 3). The event counts as handled even when
    // nothing is opened.
    int value = 0;
    if (cell >= 0 && Vyre_LiveVideoDisplayAndFuncUI::DecodeDragValue(drop->mimeData()->data(mime), value))
        open(value, cell);
    return true;
}

bool Vyre_LiveChannelUI::eventFilter(QObject* watched, QEvent* event)
{
    CLivePreviewOPCtrl* ctrl = GetViewOPCtrl();
    return FilterDrop(watched, event, QString::fromLatin1(LiveChannelTreeWidget::MIME_CHANNEL), ctrl,
                      [ctrl](int value, int cell) {
                          // The id travelled as a signed int, and the cast restores the same 32
                          // bits: 0x80000001 is negative on the way and whole again here.
                          const unsigned int id = static_cast<unsigned int>(value);
                          // Only a node of the tree is opened.
                          {
                              COneNodeIterator nodes(id);
                              if (!nodes.GetNode())
                                  return;
                          }
                          OpenInCell(ctrl, id, cell);
                      }) ||
           QFrame::eventFilter(watched, event);
}
