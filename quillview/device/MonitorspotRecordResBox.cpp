/*
 * Fills a tree from the client's area nodes and keeps the chosen node ids in m_IDs, which the
 * caller sets before the dialog runs and reads back after OK. The tree is only a view: BuildTree()
 * marks items from m_IDs, and from then on a click edits m_IDs at once, so OK has nothing to
 * collect. The mode given to the constructor decides whether items carry check boxes and how a
 * click is taken.
 */
#include "MonitorspotRecordResBox.h"

#include "skin/SkinPictures.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include <Lexa.h>

#include <QHash>
#include <QTreeWidgetItemIterator>

namespace DEVICE {

namespace {

const int kParentRole = Qt::UserRole;
const int kNodeRole = Qt::UserRole + 1;

} // namespace

MonitorspotRecordResBox::MonitorspotRecordResBox(int mode, QWidget* parent)
    : CustomDialog(parent)
    , m_nMode(mode)
{
    m_pTree = new CheckBoxTreeWidget(this);
    m_pTree->setObjectName(QStringLiteral("channelTree"));
    m_pOk = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this);
    m_pOk->setObjectName(QStringLiteral("okButton"));
    m_pOk->setDefault(true);
    m_pCancel = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    resize(560, 720);
    BuildTree();
    connect(m_pTree, &CheckBoxTreeWidget::itemClicked, this, &MonitorspotRecordResBox::slot_itemClicked);
    connect(m_pOk, &QluPushButton::clicked, this, &MonitorspotRecordResBox::slot_Enter);
    connect(m_pCancel, &QluPushButton::clicked, this, &MonitorspotRecordResBox::slot_cancel);
}

void MonitorspotRecordResBox::BuildTree()
{
    m_pTree->clear();
    const bool record = m_nMode == RECORD_MODE;
    QHash<unsigned int, QTreeWidgetItem*> items;
    QTreeWidgetItem* current = nullptr;
    CAreaTreeNLRIterator nodes;
    while (nodes.HasNext()) {
        const CLocalNode* node = nodes.GetNext();
        const unsigned int id = node->GetNodeID();
        const unsigned int parentID = node->GetAreaParentNodeID();
        auto* item = new QTreeWidgetItem;
        item->setData(0, kParentRole, parentID);
        item->setData(0, kNodeRole, id);
        // An item shows a check box only once it has a check state, so big-screen mode sets none
        // and works with the current item instead.
        if (record)
            item->setCheckState(0, Qt::Unchecked);
        if (node->IsArea())
            item->setIcon(0, QIcon(SkinPicture::home));
        else if (node->IsChannel())
            item->setIcon(0, QIcon(SkinPicture::camera));
        char name[255] = {};
        // A parent is found only if the iterator gave it earlier; otherwise the node becomes a
        // top-level item.
        QTreeWidgetItem* parent = items.value(parentID);
        if (parent == nullptr) {
            node->GetNodeName(name, sizeof(name));
            item->setText(0, QString::fromUtf8(name));
            m_pTree->addTopLevelItem(item);
        } else {
            node->GetNodeFullName(name, sizeof(name));
            item->setText(0, QString::fromUtf8(name));
            if (m_IDs.contains(id)) {
                if (record)
                    item->setCheckState(0, Qt::Checked);
                else
                    current = item;
            }
            parent->addChild(item);
        }
        if (!items.contains(id))
            items.insert(id, item);
    }
    if (current)
        m_pTree->setCurrentItem(current);
    m_pTree->resizeToContents();
}

void MonitorspotRecordResBox::SetRecordChIDList(QList<unsigned int>& ids)
{
    // m_IDs must be set first, as BuildTree() reads it. An id that no item has stays in the list
    // and still counts toward the limit in slot_Enter().
    m_IDs = ids;
    BuildTree();
}

void MonitorspotRecordResBox::GetRecordChIDList(QList<unsigned int>& ids) const
{
    ids = m_IDs;
}

QTreeWidgetItem* MonitorspotRecordResBox::GetTreeItemByItemData(unsigned int nodeID) const
{
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it) {
        if ((*it)->data(0, kNodeRole).toUInt() == nodeID)
            return *it;
    }
    return nullptr;
}

void MonitorspotRecordResBox::slot_itemClicked(QTreeWidgetItem* item, int)
{
    if (item == nullptr)
        return;
    const unsigned int id = item->data(0, kNodeRole).toUInt();
    COneNodeIterator it(id);
    const CLocalNode* node = it.GetNode();
    if (m_nMode == BIG_SCREEN_MODE) {
        m_IDs.clear();
        // The list then holds exactly one entry: clicking channel 7 gives {7}, clicking an area
        // gives {0}.
        m_IDs.append(node && node->IsChannel() ? id : 0u);
        return;
    }
    // Unticking needs no kind check, since removeOne() does nothing for an id that is not listed,
    // such as an area's.
    if (item->checkState(0) == Qt::Unchecked) {
        m_IDs.removeOne(id);
    } else if (item->checkState(0) == Qt::Checked && node && (node->IsChannel() || node->IsAlarmIn()) &&
               !m_IDs.contains(id)) {
        m_IDs.append(id);
    }
}

void MonitorspotRecordResBox::slot_Enter()
{
    // 16 entries pass; with 17 the dialog warns and stays open, ticks kept.
    if (m_IDs.size() > MAX_RECORD_CHANNELS) {
        Vyre_MessageBox::Warning(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_MAX_TRIGGER_RECORD_MP"), this);
        return;
    }
    accept();
}

void MonitorspotRecordResBox::slot_cancel()
{
    // Clicks already made stay in m_IDs, so the caller must use the list only when the dialog was
    // accepted.
    reject();
}

void MonitorspotRecordResBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    // Fixed positions for the 560 by 720 window: the tree ends at y 660, ten above the buttons.
    m_pTree->setGeometry(45, 50, 460, 610);
    m_pCancel->setGeometry(315, 670, 90, 32);
    m_pOk->setGeometry(425, 670, 90, 32);
}

} // namespace DEVICE
