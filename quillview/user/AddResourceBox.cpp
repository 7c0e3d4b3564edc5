/*
 * Offers areas and channels in one tree and monitor-point rights in another, and hands back one
 * choice from each. The constructor fills both trees; OK copies the current resource's node ID and
 * the mask of ticked rights into the result members, where the caller reads them after the dialog
 * has closed. Cancel leaves those members as they were.
 */
#include "AddResourceBox.h"

#include "skin/SkinPictures.h"
#include "UserRightTexts.h"

#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluPushButton.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Lexa.h"

#include <QIcon>

#include <map>

namespace USER {

AddResourceBox::AddResourceBox(bool isAdministrator, QWidget* parent)
    : CustomDialog(parent), m_dwNodeID(0), m_ullRight(0)
{
    setObjectName(QStringLiteral("addResourceBox"));
    resize(445, 630);
    setTitle(LANGUAGE_SRC_GetResourceString("IDCS_ADD_RESOURCE"));

    m_pResourceTree = new CheckBoxTreeWidget(this);
    m_pResourceTree->setObjectName(QStringLiteral("resourceTree"));
    m_pResourceTree->setGeometry(10, 50, 230, 510);
    m_pRightTree = new CheckBoxTreeWidget(this);
    m_pRightTree->setObjectName(QStringLiteral("resourceRightTree"));
    m_pRightTree->setFrameShape(QFrame::NoFrame);
    m_pRightTree->setGeometry(245, 50, 190, 510);

    m_pCancelBtn =
        new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
    m_pCancelBtn->setObjectName(QStringLiteral("cancelButton"));
    m_pCancelBtn->setGeometry(215, 580, 90, 30);
    m_pOKBtn = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this);
    m_pOKBtn->setObjectName(QStringLiteral("okButton"));
    m_pOKBtn->setGeometry(325, 580, 90, 30);
    m_pOKBtn->setDefault(true);
    connect(m_pOKBtn, &QluPushButton::clicked, this, &AddResourceBox::slot_enter);
    connect(m_pCancelBtn, &QluPushButton::clicked, this, &AddResourceBox::slot_cancel);

    FillResources();
    // ~0ULL has all 64 bits set, so a right starts ticked whichever bit it uses.
    QTreeWidgetItem* rights = UserRightTexts::BuildRightItems(
        "IDCS_MONITOR_POINT_RIGHT", UserRightTexts::MonitorSpotRows(), isAdministrator, ~0ULL);
    m_pRightTree->addTopLevelItem(rights);
    rights->setExpanded(true);
}

void AddResourceBox::FillResources()
{
    // Parent first: an item's area is placed before the item.
    std::map<unsigned int, QTreeWidgetItem*> byId;
    CAreaTreeNLRIterator nodes;
    while (CLocalNode* node = nodes.GetNext()) {
        const bool area = node->IsArea();
        if (!area && !node->IsChannel())
            continue;
        char name[128] = {};
        node->GetNodeFullName(name, sizeof(name));
        auto* item = new QTreeWidgetItem(QStringList(QString::fromUtf8(name)));
        item->setIcon(0, QIcon(area ? SkinPicture::home
                                    : SkinPicture::camera));
        // The map in this method is gone once the tree is filled, so the item itself carries the
        // node ID that slot_enter reads back.
        item->setData(0, Qt::UserRole, node->GetNodeID());
        // One pass is enough because a parent is already in the map when its child comes. An item
        // whose parent is not in the map goes to the top level instead of being lost.
        auto parent = byId.find(node->GetAreaParentNodeID());
        if (parent != byId.end())
            parent->second->addChild(item);
        else
            m_pResourceTree->addTopLevelItem(item);
        byId[node->GetNodeID()] = item;
    }
    m_pResourceTree->expandAll();
}

void AddResourceBox::slot_enter()
{
    // The resource is the tree's current row; with no current row the ID becomes 0.
    QTreeWidgetItem* current = m_pResourceTree->currentItem();
    m_dwNodeID = current ? current->data(0, Qt::UserRole).toUInt() : 0;
    // Item 0 is the single rights group the constructor added. Both results are set before
    // accept() ends the dialog.
    m_ullRight = UserRightTexts::CheckedMask(m_pRightTree->topLevelItem(0));
    accept();
}

void AddResourceBox::slot_cancel() { reject(); }

} // namespace USER
