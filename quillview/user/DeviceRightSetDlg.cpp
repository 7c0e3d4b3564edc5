/*
 * Lists the devices with the rights entered on each, and edits the selected device's rights
 * directly in a CRights object that it points to but does not delete. updateShow has to come
 * first: it takes the pointer, builds the boxes and fills the list. Selecting a row loads the
 * boxes from GetNodeRight, and a tick is written back by slot_itemChecked; m_bLoading keeps the
 * loading from being taken for ticks.
 */
#include "DeviceRightSetDlg.h"

#include "CRights.h"
#include "RIGHT_TYPE_DEF.h"
#include "UserRightTexts.h"

#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/VistaTreeWidget.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"

#include <QHeaderView>
#include <QResizeEvent>

namespace {

// The bits that the boxes here stand for. An effective mask may come from an area's entry and
// carry others, which are masked off before the boxes are set.
const unsigned long long kDeviceBits = RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK |
                                       RIGHT_TYPE_DEF::DEVICE_RIGHT_LOG |
                                       RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG;

} // namespace

DeviceRightSetDlg::DeviceRightSetDlg(QWidget* parent)
    : QWidget(parent), m_pRights(nullptr), m_bLoading(false)
{
    m_pDeviceList = new VistaTreeWidget(this);
    m_pDeviceList->setObjectName(QStringLiteral("deviceRightList"));
    UserRightTexts::SetupResourceList(m_pDeviceList, 150, 150);

    m_pRightTree = new CheckBoxTreeWidget(this);
    m_pRightTree->setObjectName(QStringLiteral("deviceRightTree"));
    m_pRightTree->setHeaderHidden(false);
    m_pRightTree->setHeaderLabel(QString());
    m_pRightTree->header()->setSectionsMovable(false);

    connect(m_pDeviceList, &QTreeWidget::currentItemChanged, this,
            &DeviceRightSetDlg::slot_currentItemChanged);
    connect(m_pRightTree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { slot_itemChecked(item); });
}

void DeviceRightSetDlg::updateShow(CRights* rights, bool isAdministrator)
{
    // The object must stay alive as long as this page can be used with it. With a null pointer the
    // devices are still listed, without rights, and selecting or ticking does nothing.
    m_pRights = rights;
    m_bLoading = true;
    m_pRightTree->clear();
    QTreeWidgetItem* root = UserRightTexts::BuildRightItems(
        "IDCS_DEVICE_PERMISSION", UserRightTexts::DeviceRows(), isAdministrator, 0);
    m_pRightTree->addTopLevelItem(root);
    root->setExpanded(true);
    m_bLoading = false;

    m_pDeviceList->clear();
    // The list shows own entries only, so a device that gets its rights from an area above it
    // shows none here, while its boxes show the effective ones once it is selected.
    CRights::RightMap map;
    if (rights)
        rights->GetRightsList(map);
    COneTypeIterator devices(0x101);
    while (CLocalNode* device = devices.GetNext()) {
        auto own = map.find(device->GetNodeID());
        insertItemToList(device, own == map.end() ? 0 : own->second);
    }
}

void DeviceRightSetDlg::insertItemToList(CLocalNode* device, unsigned long long const& mask)
{
    char name[128] = {};
    device->GetNodeFullName(name, sizeof(name));
    QTreeWidgetItem* row = UserRightTexts::NewResourceRow(
        QString::fromUtf8(name), GetDeviceType(device->GetNodeType()), GetRightText(mask),
        device->GetNodeID());
    m_pDeviceList->addTopLevelItem(row);
}

QString DeviceRightSetDlg::GetDeviceType(unsigned int type)
{
    return UserRightTexts::DeviceTypeText(type, false);
}

QString DeviceRightSetDlg::GetRightText(unsigned long long const& mask)
{
    return UserRightTexts::DeviceRightText(mask);
}

void DeviceRightSetDlg::slot_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    if (!current || !m_pRights)
        return;
    unsigned long long mask = 0;
    // The result can be ignored because the mask is 0 when no entry applies, which clears the
    // boxes.
    m_pRights->GetNodeRight(current->data(0, Qt::UserRole).toUInt(), mask);
    mask &= kDeviceBits;
    QTreeWidgetItem* root = m_pRightTree->topLevelItem(0);
    if (!root)
        return;
    // Each setCheckState that changes a box emits itemChanged. Without the flag, the first one
    // would store a mask read from boxes still half set for the previously selected device.
    m_bLoading = true;
    int checked = 0;
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* item = root->child(i);
        const bool on = (item->data(0, Qt::UserRole).toULongLong() & mask) != 0;
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        checked += on ? 1 : 0;
    }
    // With three boxes, none ticked leaves the root clear, three tick it, and one or two show it
    // as partly checked.
    root->setCheckState(0, checked == 0 ? Qt::Unchecked
                           : checked == root->childCount() ? Qt::Checked
                                                           : Qt::PartiallyChecked);
    m_bLoading = false;
}

void DeviceRightSetDlg::slot_itemChecked(QTreeWidgetItem*)
{
    QTreeWidgetItem* row = m_pDeviceList->currentItem();
    if (m_bLoading || !row || !m_pRights)
        return;
    const unsigned int device = row->data(0, Qt::UserRole).toUInt();
    // The mask is read from the whole tree, not from the item that changed, so further signals for
    // the same tick end in the same entry.
    const unsigned long long mask = UserRightTexts::CheckedMask(m_pRightTree->topLevelItem(0));
    if (mask != 0)
        m_pRights->SetNodeRight(device, mask);
    else
        m_pRights->RemoveNodeRight(device);
    row->setText(2, GetRightText(mask));
}

void DeviceRightSetDlg::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    // The right-hand 253 pixels go to a 2 pixel gap and the box tree; qMax keeps the list's width
    // from going negative in a narrower page.
    m_pDeviceList->setGeometry(0, 0, qMax(0, w - 253), h);
    m_pRightTree->setGeometry(w - 253 + 2, 0, 253 - 2, h);
}
