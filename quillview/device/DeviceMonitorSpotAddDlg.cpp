/*
 * Moves members, here channels, into and out of an area with two check box trees: on the left the
 * members in no area, grouped by device, on the right those of the area. SetExeParam builds both
 * trees and records the initial members. The two move slots shift checked items and keep
 * m_LeftItems and m_RightItems in step with the trees. slot_Enter compares m_RightItems with the
 * initial members and saves just the differences, so nothing is stored until OK.
 */
#include "DeviceMonitorSpotAddDlg.h"

#include "skin/SkinPictures.h"
#include "CAreaHelper.h"

#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QTreeWidgetItem>

using UiText::Text;

namespace {

// A partially checked item does not count as checked.
bool IsChecked(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::CheckStateRole).toInt() == Qt::Checked;
}

} // namespace

DeviceMonitorSpotAddDlg::DeviceMonitorSpotAddDlg(QWidget* parent)
    : DeviceMonitorSpotAddDlg(parent, "IDCS_ADD_MP_TO_AREA_S", "IDCS_ADD_REMOVE_MP_IN_AREA",
                              "IDCS_ADD_MP_TO_AREA_ILLUSTRATE", SkinPicture::camera)
{
}

// Takes the texts and the member icon as parameters, so the page can be set up for another kind of
// member; the public form above passes those for channels.
DeviceMonitorSpotAddDlg::DeviceMonitorSpotAddDlg(QWidget* parent, const char* titleId,
                                                 const char* plainTitleId, const char* childTitleId,
                                                 const char* memberIcon)
    : TreeItemExchangeBaseDlg(parent)
    , m_pTitleID(titleId)
    , m_pPlainTitleID(plainTitleId)
    , m_pMemberIcon(memberIcon)
    , m_dwAreaID(0)
{
    setMainTitle(Text(plainTitleId));
    setChildTitle(Text(childTitleId));
}

// Hands over just the channels met while walking the area's tree; other nodes are passed over.
void DeviceMonitorSpotAddDlg::ForEachAreaMember(unsigned int areaId, const Take& take) const
{
    CAreaTreeNLRIterator nodes(areaId);
    while (nodes.HasNext()) {
        const CLocalNode* node = nodes.GetNext();
        if (node->IsChannel())
            take(node);
    }
}

void DeviceMonitorSpotAddDlg::ForEachDeviceMember(unsigned int deviceId, const Take& take) const
{
    CDevCHIterator channels(deviceId);
    while (channels.HasNext())
        take(channels.GetNext());
}

// An areaId of 0 takes the member out of its area, as MembershipChanges uses it.
void DeviceMonitorSpotAddDlg::AppendChange(CConfigPack& pack, unsigned int memberId,
                                           unsigned int areaId) const
{
    TESSEL_ChangeAreaOfChannel(pack, memberId, areaId);
}

// Role 1 holds the parent node id in the area tree, role 2 the node's own id and role 3 its type;
// callers add the device id as role 4. The item belongs to no tree yet, so the caller must insert
// it. Setting a check state is what makes the check box appear.
QTreeWidgetItem* DeviceMonitorSpotAddDlg::NewItem(const QString& text, const char* icon, unsigned int parentId,
                                                  unsigned int nodeId, unsigned int type) const
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setIcon(0, QIcon(QLatin1String(icon)));
    item->setData(0, m_nRole1, parentId);
    item->setData(0, m_nRole2, nodeId);
    item->setData(0, m_nRole3, type);
    item->setData(0, Qt::CheckStateRole, Qt::Unchecked);
    return item;
}

bool DeviceMonitorSpotAddDlg::SetExeParam(unsigned int areaId, _tagFunc_Page_Jump_Param param)
{
    TreeItemExchangeBaseDlg::SetExeParam(areaId, param);
    m_dwAreaID = areaId;
    m_InitialMembers.clear();
    // clear() deletes the items, so the four pointer lists below must be emptied with the trees or
    // they would point at freed items.
    m_pLeftTree->clear();
    m_pRightTree->clear();
    m_LeftItems.clear();
    m_RightItems.clear();
    m_LeftParents.clear();
    m_RightParents.clear();
    m_pMoveLeftBtn->setEnabled(false);
    m_pMoveRightBtn->setEnabled(false);

    {
        COneNodeIterator it(areaId);
        const CLocalNode* area = it.GetNode();
        if (area == nullptr || !area->IsArea()) {
            // Opened without an area (from the function pane): the title names none.
            setMainTitle(Text(m_pPlainTitleID));
        } else {
            char name[128] = {};
            area->GetNodeFullName(name, sizeof(name));
            setMainTitle(Text(m_pTitleID).arg(QString::fromUtf8(name)));
            QTreeWidgetItem* root = NewItem(QString::fromUtf8(name), SkinPicture::home,
                                            area->GetAreaParentNodeID(), areaId, area->GetNodeType());
            m_pRightTree->addTopLevelItem(root);
            // The area's own item is kept among the parents and not in m_RightItems, which
            // slot_Enter reads as the list of members.
            m_RightParents.append(root);
            ForEachAreaMember(areaId, [&](const CLocalNode* node) {
                char full[128] = {};
                node->GetNodeFullName(full, sizeof(full));
                QTreeWidgetItem* item = NewItem(QString::fromUtf8(full), m_pMemberIcon,
                                                node->GetAreaParentNodeID(), node->GetNodeID(), node->GetNodeType());
                // Role 4 stays unset when the member's device no longer exists.
                if (COneNodeIterator(node->GetDevID()).GetNode() != nullptr)
                    item->setData(0, m_nRole4, node->GetDevID());
                root->addChild(item);
                m_RightItems.append(item);
                // The state before any move, against which slot_Enter works out the changes.
                m_InitialMembers.append(node->GetNodeID());
            });
        }
    }

    CPUIterator devices;
    while (devices.HasNext()) {
        const CLocalNode* device = devices.GetNext();
        QTreeWidgetItem* deviceItem = nullptr;
        // Lists the members that are in no area. One that already belongs to another area appears
        // in neither tree and cannot be taken from it here.
        ForEachDeviceMember(device->GetNodeID(), [&](const CLocalNode* member) {
            bool inArea = false;
            {
                COneNodeIterator parent(member->GetAreaParentNodeID());
                // A parent id that finds no node, or a node that is not an area, counts as being
                // in no area.
                inArea = parent.GetNode() != nullptr && parent.GetNode()->IsArea();
            }
            if (inArea)
                return;
            // The device item is made with its first free member. A device with 4 channels of
            // which 3 are in areas shows one child, and a device with none free is not listed.
            if (deviceItem == nullptr) {
                char name[128] = {};
                device->GetNodeName(name, sizeof(name));
                deviceItem = NewItem(QString::fromUtf8(name), SkinPicture::device, device->GetAreaParentNodeID(),
                                     device->GetNodeID(), device->GetNodeType());
                m_pLeftTree->addTopLevelItem(deviceItem);
                m_LeftParents.append(deviceItem);
            }
            char name[128] = {};
            member->GetNodeName(name, sizeof(name));
            QTreeWidgetItem* item = NewItem(QString::fromUtf8(name), m_pMemberIcon,
                                            member->GetAreaParentNodeID(), member->GetNodeID(),
                                            member->GetNodeType());
            item->setData(0, m_nRole4, member->GetDevID());
            deviceItem->addChild(item);
            m_LeftItems.append(item);
        });
    }
    m_pLeftTree->expandAll();
    m_pRightTree->expandAll();
    m_pLeftTree->resizeToContents();
    m_pRightTree->resizeToContents();
    return true;
}

void DeviceMonitorSpotAddDlg::slot_MoveToRight()
{
    // The loop runs over a copy because the body removes entries from m_LeftItems.
    const QList<QTreeWidgetItem*> items = m_LeftItems;
    for (QTreeWidgetItem* item : items) {
        if (!IsChecked(item))
            continue;
        // The right tree shows full names and the left one short names, as the device item already
        // stands above them. If the node is gone the old text stays.
        const QString full = CAreaHelper::NodeFullName(item->data(0, m_nRole2).toUInt());
        if (!full.isEmpty())
            item->setText(0, full);
        if (QTreeWidgetItem* device = item->parent()) {
            m_LeftItems.removeOne(item);
            // removeChild hands the item back without deleting it, so it can be inserted on the
            // right with its data intact.
            device->removeChild(item);
            // A device without free members left is dropped from the list before it is deleted;
            // slot_MoveToLeft makes a new item when one is needed again.
            if (device->childCount() == 0) {
                m_LeftParents.removeOne(device);
                delete device;
            }
        }
        m_RightItems.append(item);
        // Without an area there is no root, and the item becomes a top-level one.
        if (QTreeWidgetItem* root = m_pRightTree->topLevelItem(0))
            root->addChild(item);
        else
            m_pRightTree->addTopLevelItem(item);
        item->setData(0, Qt::CheckStateRole, Qt::Unchecked);
    }
    m_pMoveRightBtn->setEnabled(false);
    m_pRightTree->expandAll();
    m_pRightTree->resizeToContents();
}

void DeviceMonitorSpotAddDlg::slot_MoveToLeft()
{
    const QList<QTreeWidgetItem*> items = m_RightItems;
    for (QTreeWidgetItem* item : items) {
        if (!IsChecked(item))
            continue;
        const unsigned int channelID = item->data(0, m_nRole2).toUInt();
        const QString name = CAreaHelper::NodeName(channelID);
        if (!name.isEmpty())
            item->setText(0, name);
        QTreeWidgetItem* parent = item->parent();
        // Skips checked top-level items, which have no parent to be detached from.
        if (parent == nullptr)
            continue;
        m_RightItems.removeOne(item);
        parent->removeChild(item);
        m_LeftItems.append(item);
        QTreeWidgetItem* device = searchItemLeftParent(item);
        // The device has no item on the left if all its free members had been moved away or none
        // was free at loading, so one is built from the channel's owner.
        if (device == nullptr) {
            unsigned int deviceID = 0;
            {
                COneNodeIterator channel(channelID);
                if (channel.GetNode() != nullptr) {
                    COneNodeIterator owner(channel.GetNode()->GetDevID());
                    if (owner.GetNode() != nullptr)
                        deviceID = owner.GetNode()->GetNodeID();
                }
            }
            // The id stays 0 when the channel or its device can no longer be found, and then no
            // device item is made.
            if (deviceID != 0) {
                device = new QTreeWidgetItem;
                device->setText(0, CAreaHelper::NodeName(deviceID));
                device->setIcon(0, QIcon(SkinPicture::device));
                device->setData(0, m_nRole2, deviceID);
                device->setData(0, Qt::CheckStateRole, Qt::Unchecked);
                m_pLeftTree->addTopLevelItem(device);
                m_LeftParents.append(device);
                item->setData(0, m_nRole4, deviceID);
            }
        }
        if (device != nullptr) {
            device->addChild(item);
            device->setExpanded(true);
        } else {
            // Its device is gone: shown in neither tree; OK takes it out of the area.
            m_LeftItems.removeOne(item);
            delete item;
            continue;
        }
        item->setData(0, Qt::CheckStateRole, Qt::Unchecked);
    }
    m_pLeftTree->resizeToContents();
    // The root's check mark is taken off as well, since the items it stood for have moved.
    if (QTreeWidgetItem* root = m_pRightTree->topLevelItem(0))
        root->setData(0, Qt::CheckStateRole, Qt::Unchecked);
    m_pMoveLeftBtn->setEnabled(false);
}

// Returns pairs of member id and new area id, joins first and then departures with area 0. It
// consumes initial: ids found on both sides are removed, and what remains has left. With right 5,
// 7, initial 5, 9 and area 3, the 5 cancels out and the result is (7, 3), (9, 0).
std::vector<DeviceMonitorSpotAddDlg::Change> DeviceMonitorSpotAddDlg::MembershipChanges(
    const QList<unsigned int>& right, QList<unsigned int>& initial, unsigned int areaId)
{
    std::vector<Change> changes;
    for (unsigned int id : right) {
        if (!initial.removeOne(id))
            changes.emplace_back(id, areaId);
    }
    for (unsigned int id : initial)
        changes.emplace_back(id, 0u);
    return changes;
}

void DeviceMonitorSpotAddDlg::slot_Enter()
{
    // Read from m_RightItems and not from the tree, so each move has to keep that list exact.
    QList<unsigned int> right;
    for (QTreeWidgetItem* item : m_RightItems)
        right.append(item->data(0, m_nRole2).toUInt());
    // A copy: a refused or failed save leaves the initial members for the next OK.
    QList<unsigned int> initial = m_InitialMembers;
    const std::vector<Change> changes = MembershipChanges(right, initial, m_dwAreaID);
    // Looked up again at OK, as the area may have been deleted since the page opened or the page
    // may have been opened without one.
    bool areaExists = false;
    {
        COneNodeIterator area(m_dwAreaID);
        areaExists = area.GetNode() != nullptr && area.GetNode()->IsArea();
    }
    // Refuses the whole set, departures included, when the area is missing. With no changes a
    // missing area does not matter.
    if (!changes.empty() && !areaExists) {
        // Members whose joining was dropped would silently leave it; nothing is stored.
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_AREA_NOT_EXIST"), this);
        return;
    }
    // No membership changed: nothing to store, and the page goes back.
    Commit("IDCS_UPDATA_DATA", [&](CConfigPack& pack) {
        // All changes go into one pack and so into one save.
        for (const Change& change : changes)
            AppendChange(pack, change.first, change.second);
        return true;
    });
}
