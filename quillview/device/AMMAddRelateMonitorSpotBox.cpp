/*
 * Builds a checkable tree of areas and channels and turns the ticked channels into the dialog's
 * result. BuildTree leaves out ids already in m_Linked; slot_Enter gathers the checked channels,
 * tests them together with the linked ones against the mode's limit and, on success, replaces
 * m_Linked with the new picks. The set therefore changes its meaning: existing links until
 * acceptance, picks after it. Callers read it through GetAddMonitorSpot once the dialog was
 * accepted.
 */
#include "AMMAddRelateMonitorSpotBox.h"

#include "skin/SkinPictures.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include <Lexa.h>

#include <QHash>
#include <QLabel>
#include <QTreeWidgetItemIterator>

namespace DEVICE {

// The linked set is copied, so the caller's set stays as it was whatever is picked.
AMMAddRelateMonitorSpotBox::AMMAddRelateMonitorSpotBox(int mode, std::set<unsigned int>& linked,
                                                       QWidget* parent)
    : CustomDialog(parent)
    , m_nMode(mode)
    , m_Linked(linked)
{
    const bool record = mode == RECORD_MODE;
    m_pPrompt = new QLabel(LANGUAGE_SRC_GetResourceString(
                               record ? "IDCS_SELECT_ALARM_ASSOCIATE_RECORD_MP" : "IDCS_SELECT_ALARM_ASSOCIATE_LIVE_MP"),
                           this);
    m_pPrompt->setProperty("skinText", "caption");
    m_pTree = new CheckBoxTreeWidget(this);
    m_pTree->setObjectName(QStringLiteral("channelTree"));
    m_pOk = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this);
    m_pOk->setObjectName(QStringLiteral("okButton"));
    m_pOk->setDefault(true);
    m_pCancel = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    setTitle(LANGUAGE_SRC_GetResourceString(record ? "IDCS_ADD_ASSOCIATE_RECORD_MP" : "IDCS_ADD_ASSOCIATE_LIVE_MP"));
    resize(420, 560);
    BuildTree();
    connect(m_pOk, &QluPushButton::clicked, this, &AMMAddRelateMonitorSpotBox::slot_Enter);
    connect(m_pCancel, &QluPushButton::clicked, this, &AMMAddRelateMonitorSpotBox::slot_cancel);
}

void AMMAddRelateMonitorSpotBox::BuildTree()
{
    // Holds the areas placed so far. A node whose parent has not been placed, or was left out,
    // goes to the top level, so the nesting relies on the iterator giving parents before their
    // children.
    QHash<unsigned int, QTreeWidgetItem*> areas;
    CAreaTreeNLRIterator nodes;
    while (nodes.HasNext()) {
        const CLocalNode* node = nodes.GetNext();
        const unsigned int id = node->GetNodeID();
        if (m_Linked.count(id) != 0 || !(node->IsArea() || node->IsChannel()))
            continue;
        // Zeroed first, so a name call that writes nothing leaves an empty text.
        char name[128] = {};
        if (node->IsArea())
            node->GetNodeName(name, sizeof(name));
        else
            node->GetNodeFullName(name, sizeof(name));
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::fromUtf8(name));
        item->setIcon(0, QIcon(node->IsArea() ? SkinPicture::home
                                              : SkinPicture::camera));
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, Qt::UserRole, id);
        QTreeWidgetItem* parent = areas.value(node->GetAreaParentNodeID());
        if (node->GetAreaParentNodeID() != 0 && parent)
            parent->addChild(item);
        else
            m_pTree->addTopLevelItem(item);
        if (node->IsArea())
            areas.insert(id, item);
    }
    m_pTree->resizeToContents();
}

QTreeWidgetItem* AMMAddRelateMonitorSpotBox::GetTreeItemByItemData(unsigned int nodeID) const
{
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toUInt() == nodeID)
            return *it;
    }
    return nullptr;
}

void AMMAddRelateMonitorSpotBox::GetAddMonitorSpot(std::set<unsigned int>& picked) const
{
    // After a cancelled run this is still the set of existing links, not a pick.
    picked = m_Linked;
}

void AMMAddRelateMonitorSpotBox::slot_Enter()
{
    std::set<unsigned int> picked;
    for (QTreeWidgetItemIterator it(m_pTree, QTreeWidgetItemIterator::Checked); *it; ++it) {
        const unsigned int id = (*it)->data(0, Qt::UserRole).toUInt();
        // Areas carry check boxes too, and a node may have gone since the tree was built, so just
        // ids that still belong to a channel are taken.
        COneNodeIterator node(id);
        if (node.GetNode() && node.GetNode()->IsChannel())
            picked.insert(id);
    }
    const bool record = m_nMode == RECORD_MODE;
    const size_t limit = record ? MAX_RECORD_CHANNELS : MAX_LIVE_CHANNELS;
    // Existing links use up the limit: in live mode 3 linked and 2 picked make 5, above 4, and the
    // dialog stays open with its ticks for another try.
    if (m_Linked.size() + picked.size() > limit) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString(
                                   record ? "IDCS_SENSOR_MAX_TRIGGER_MP_RECORD_D" : "IDCS_SENSOR_MAX_TRIGGER_MP_D")
                                   .arg(limit),
                               this);
        return;
    }
    m_Linked = picked;
    accept();
}

void AMMAddRelateMonitorSpotBox::slot_cancel()
{
    reject();
}

void AMMAddRelateMonitorSpotBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    // The prompt follows the width while the rest is fixed for the 420 by 560 size: the tree ends
    // at 65 + 445 = 510 and the buttons fill 515 to 545.
    m_pPrompt->setGeometry(10, 35, width() - 20, 30);
    m_pTree->setGeometry(10, 65, 400, 445);
    m_pCancel->setGeometry(195, 515, 90, 30);
    m_pOk->setGeometry(320, 515, 90, 30);
}

} // namespace DEVICE
