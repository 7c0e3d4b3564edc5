/*
 * Edits one user's channel and area rights directly in the CRights object handed to updateShow.
 * The resource list holds one row per node, with the node id in the first column's user data, and
 * selecting a row rebuilds the tick tree from that node's mask. A tick then travels back the other
 * way: the tree's mask is stored in CRights and the row's text is refreshed. Adding and removing
 * keep the list and CRights in step in the same manner.
 */
#include "MonitorspotRightDlg.h"

#include "skin/SkinPictures.h"
#include "AddResourceBox.h"
#include "CRights.h"
#include "RightCheckBoxTreeWidget.h"
#include "UserRightTexts.h"

#include "widgets/StretchImage.h"
#include "widgets/CustomButton.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Lexa.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QResizeEvent>

using UiText::Text;

namespace {

// The six monitor-spot rights, 0x1 to 0x20, add up to 0x3F.
const unsigned long long kSpotBits = 0x3F;

CustomButton* ToolButton(const char* icon, const char* textId, const char* name, QWidget* parent)
{
    auto* button = new CustomButton(Text(textId), parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QLatin1String(icon)));
    return button;
}

} // namespace

MonitorspotRightDlg::MonitorspotRightDlg(QWidget* parent)
    : QFrame(parent), m_pRights(nullptr), m_bAdministrator(false), m_bLoading(false)
{
    m_pToolStrip = new StretchImage(SkinPicture::MenuMiddle, this);
    m_pAddBtn = ToolButton(SkinPicture::btn_add_resource, "IDCS_ADD_RESOURCE",
                           "addResourceButton", m_pToolStrip);
    m_pRemoveBtn = ToolButton(SkinPicture::btn_remove_resource, "IDCS_REMOVE_RESOURCE",
                              "removeResourceButton", m_pToolStrip);
    m_pRemoveBtn->setEnabled(false);
    auto* strip = new QHBoxLayout(m_pToolStrip);
    strip->setContentsMargins(6, 2, 6, 2);
    strip->addWidget(m_pAddBtn);
    strip->addWidget(m_pRemoveBtn);
    strip->addStretch();

    m_pResourceList = new VistaTreeWidget(this);
    m_pResourceList->setObjectName(QStringLiteral("resourceRightList"));
    UserRightTexts::SetupResourceList(m_pResourceList, 150, 150);

    m_pRightTree = new RightCheckBoxTreeWidget(this);
    m_pRightTree->setObjectName(QStringLiteral("spotRightTree"));

    connect(m_pAddBtn, &CustomButton::clicked, this, &MonitorspotRightDlg::slot_addResource);
    connect(m_pRemoveBtn, &CustomButton::clicked, this,
            &MonitorspotRightDlg::slot_removeResource);
    connect(m_pResourceList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { slot_ChangeItem(current); });
    connect(m_pRightTree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { slot_itemChecked(item); });
}

void MonitorspotRightDlg::updateShow(CRights* rights, bool isAdministrator)
{
    // The pointer is kept and edits write through it, so the object must stay valid until the next
    // updateShow. With null, the list stays empty and the slots do nothing.
    m_pRights = rights;
    m_bAdministrator = isAdministrator;
    m_pResourceList->clear();
    m_pRemoveBtn->setEnabled(false);
    CRights::RightMap map;
    if (rights)
        rights->GetRightsList(map);
    for (const auto& entry : map) {
        COneNodeIterator nodes(entry.first);
        CLocalNode* node = nodes.GetNode();
        // The map can also hold the user's own id and devices, whose bits belong to other
        // families. They get no row here, and their entries stay untouched in the map's owner.
        if (node && (node->IsChannel() || node->IsArea()))
            insertItemToList(entry.first, entry.second);
    }
    RebuildRightTree(0);
}

void MonitorspotRightDlg::RebuildRightTree(unsigned long long mask)
{
    // Changes to tree items emit itemChanged, which would make slot_itemChecked store a half-built
    // tree as the selected node's mask. The flag holds that off until the tree is complete.
    m_bLoading = true;
    m_pRightTree->clear();
    QTreeWidgetItem* root = UserRightTexts::BuildRightItems(
        "IDCS_MONITOR_POINT_RIGHT", UserRightTexts::MonitorSpotRows(), m_bAdministrator, mask);
    m_pRightTree->addTopLevelItem(root);
    m_pRightTree->setRootItem(root);
    m_pRightTree->expandAll();
    m_bLoading = false;
}

void MonitorspotRightDlg::insertItemToList(unsigned int nodeId, unsigned long long const& mask)
{
    COneNodeIterator nodes(nodeId);
    CLocalNode* node = nodes.GetNode();
    if (!node)
        return;
    char name[128] = {};
    node->GetNodeFullName(name, sizeof(name));
    QTreeWidgetItem* row = UserRightTexts::NewResourceRow(
        QString::fromUtf8(name), Text(node->IsArea() ? "IDCS_AREA" : "IDCS_MP"),
        GetRightText(mask), nodeId);
    m_pResourceList->addTopLevelItem(row);
}

QString MonitorspotRightDlg::GetRightText(unsigned long long const& mask)
{
    // Bits of other families are cut off before the text is made: 0x46 & 0x3F gives 0x06, live and
    // playback.
    return UserRightTexts::RightText(mask & kSpotBits);
}

void MonitorspotRightDlg::slot_ChangeItem(QTreeWidgetItem* row)
{
    // A null row means that nothing is selected any more; the code that cleared the selection
    // resets the tree and the Remove button itself.
    if (!row || !m_pRights)
        return;
    unsigned long long mask = 0;
    m_pRights->GetNodeRight(row->data(0, Qt::UserRole).toUInt(), mask);
    RebuildRightTree(mask & kSpotBits);
    m_pRemoveBtn->setEnabled(true);
}

void MonitorspotRightDlg::slot_itemChecked(QTreeWidgetItem*)
{
    QTreeWidgetItem* row = m_pResourceList->currentItem();
    if (m_bLoading || !row || !m_pRights)
        return;
    // The mask is read afresh from the whole tree rather than adjusted for the changed item, so
    // one tick that alters several items still ends in the right value.
    const unsigned long long mask = UserRightTexts::CheckedMask(m_pRightTree->rootItem());
    m_pRights->SetNodeRight(row->data(0, Qt::UserRole).toUInt(), mask);
    row->setText(2, GetRightText(mask));
}

void MonitorspotRightDlg::slot_addResource()
{
    if (!m_pRights)
        return;
    USER::AddResourceBox box(m_bAdministrator, this);
    if (box.exec() != QDialog::Accepted)
        return;
    const unsigned int node = box.GetCurNodeID();
    if (node == 0)
        return;
    unsigned long long existing = 0;
    // The return value tells whether an entry exists, not the mask: a node whose rights are all
    // unticked has an entry of 0 and still counts as present.
    if (m_pRights->GetNodeRight(node, existing)) {
        Vyre_MessageBox::Error(Text("IDCS_RESOURCE_PERMISSION_EXIST"), this);
        return;
    }
    const unsigned long long mask = box.GetCurRight();
    m_pRights->SetNodeRight(node, mask);
    insertItemToList(node, mask);
}

void MonitorspotRightDlg::slot_removeResource()
{
    QTreeWidgetItem* row = m_pResourceList->currentItem();
    if (!row || !m_pRights)
        return;
    if (Vyre_MessageBox::Choice(Text("IDCS_SURE_TO_REMOVE_PERMISSION"), this) !=
        Vyre_MessageBox::Yes)
        return;
    m_pRights->RemoveNodeRight(row->data(0, Qt::UserRole).toUInt());
    {
        // Deleting the current row makes the list pick a neighbour and signal it, which would load
        // that node's rights. With signals blocked and the selection cleared, the tree and button
        // are reset by hand below.
        const QSignalBlocker blocker(m_pResourceList);
        delete row;
        m_pResourceList->setCurrentItem(nullptr);
    }
    RebuildRightTree(0);
    m_pRemoveBtn->setEnabled(false);
}

void MonitorspotRightDlg::resizeEvent(QResizeEvent* event)
{
    // The right 253 pixels hold a 2-pixel gap and the tree. At a width of 600 the list takes 0 to
    // 347 and the tree starts at 349, 251 wide.
    const int w = event->size().width();
    const int h = event->size().height();
    m_pToolStrip->setGeometry(0, 0, w, 33);
    m_pResourceList->setGeometry(0, 33, qMax(0, w - 253), h - 33);
    m_pRightTree->setGeometry(w - 253 + 2, 33, 253 - 2, h - 33);
}
