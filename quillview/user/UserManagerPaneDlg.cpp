/*
 * Fills two read-only lists with the rights of one user. showUserRight empties the trees, looks
 * the user up by id and asks CRights for a map from node id to rights mask. Entries that lead to a
 * device, area or channel become rows through showSrcRight, while the entry under the user's own
 * id supplies the mask for showSystemRight. Texts and tick states come from UserRightTexts, so
 * this code only chooses what is shown and lays it out.
 */
#include "UserManagerPaneDlg.h"

#include "CRights.h"
#include "HeaderLabel.h"
#include "UserRightTexts.h"

#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Lexa.h"
#include "Warden.h"

#include <QResizeEvent>

using UiText::Text;

namespace {

const int kHeaderHeight = 24;

// Every item read-only.
void MakeReadOnly(QTreeWidgetItem* item)
{
    // A tick box is drawn from the item's check state and not from this flag, so the ticks stay
    // visible and only the user's clicks stop working.
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    for (int i = 0; i < item->childCount(); ++i)
        MakeReadOnly(item->child(i));
}

} // namespace

UserManagerPaneDlg::UserManagerPaneDlg(QWidget* parent) : QWidget(parent)
{
    m_pResourceHeader = new HeaderLabel(Text("IDCS_RESOURCE_PERMISSION"), this);
    m_pResourceTree = new VistaTreeWidget(this);
    m_pResourceTree->setObjectName(QStringLiteral("paneResourceTree"));
    UserRightTexts::SetupResourceList(m_pResourceTree, 100, 60);
    m_pSystemHeader = new HeaderLabel(Text("IDCS_SYSTEM_PERMISSION"), this);
    m_pSystemTree = new CheckBoxTreeWidget(this);
    m_pSystemTree->setObjectName(QStringLiteral("paneSystemTree"));
    m_pMapHeader = new HeaderLabel(Text("IDCS_EMAP_PERMISSION"), this);
    m_pMapTree = new CheckBoxTreeWidget(this);
    m_pMapTree->setObjectName(QStringLiteral("paneMapTree"));
    m_pMapHeader->hide();
    m_pMapTree->hide();
}

void UserManagerPaneDlg::showUserRight(unsigned int userId)
{
    // Cleared before the early returns, so that id 0 or a user no longer found leaves an empty
    // pane instead of the rights of the user shown before.
    m_pResourceTree->clear();
    m_pSystemTree->clear();
    m_pMapTree->clear();
    if (userId == 0)
        return;
    CUserIterator users(userId);
    CUserNode* user = users.GetNext();
    if (!user)
        return;
    CRights::RightMap map;
    CRights(user).GetRightsList(map);
    for (const auto& entry : map) {
        // An id without a node gives no row here, and a node of another kind is turned away inside
        // showSrcRight.
        COneNodeIterator nodes(entry.first);
        if (CLocalNode* node = nodes.GetNode())
            showSrcRight(node, entry.second);
    }
    // System rights share the map with the resources, under the user's own id. Without such an
    // entry the mask is 0.
    auto own = map.find(userId);
    showSystemRight(user->IsOnlyAdmin(), own == map.end() ? 0 : own->second);
}

void UserManagerPaneDlg::showSrcRight(CLocalNode* node, const unsigned long long& mask)
{
    QString type;
    if (node->IsPU())
        type = GetDeviceType(node->GetNodeType());
    else if (node->IsArea())
        type = Text("IDCS_AREA");
    else if (node->IsChannel())
        type = Text("IDCS_MP");
    else
        return;
    char name[128] = {};
    node->GetNodeFullName(name, sizeof(name));
    QTreeWidgetItem* row = UserRightTexts::NewResourceRow(QString::fromUtf8(name), type,
                                                          GetRightText(mask), node->GetNodeID());
    m_pResourceTree->addTopLevelItem(row);
}

void UserManagerPaneDlg::showSystemRight(bool administrator, const unsigned long long& mask)
{
    // Repeated although showUserRight has cleared the tree: the method is public, and a direct
    // call must not add a second root.
    m_pSystemTree->clear();
    // The root as its rights make it: ticked only when every right below it is.
    QTreeWidgetItem* root = UserRightTexts::BuildRightItems(
        "IDCS_SYSTEM_PERMISSION", UserRightTexts::SystemRows(), administrator, mask);
    // Runs after the whole branch is built, because it walks the children that exist at this
    // moment.
    MakeReadOnly(root);
    m_pSystemTree->addTopLevelItem(root);
    // Expanding has an effect only once the item belongs to a tree, so this follows
    // addTopLevelItem.
    root->setExpanded(true);
}

QString UserManagerPaneDlg::GetDeviceType(unsigned int nodeType)
{
    return UserRightTexts::DeviceTypeText(nodeType, true);
}

QString UserManagerPaneDlg::GetRightText(const unsigned long long& mask)
{
    return UserRightTexts::RightText(mask);
}

void UserManagerPaneDlg::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    // The height left under the first header is halved; 72 is three header heights. With h = 424
    // the resource tree covers 24 to 224, the system header 224 to 248 and the system tree 248 to
    // 424, so the parts meet without a gap. A new header height needs both 72s changed too.
    m_pResourceHeader->setGeometry(0, 0, w, kHeaderHeight);
    m_pResourceTree->setGeometry(0, kHeaderHeight, w, (h - kHeaderHeight) / 2);
    m_pSystemHeader->setGeometry(0, (h + kHeaderHeight) / 2, w, kHeaderHeight);
    m_pSystemTree->setGeometry(0, (h + 72) / 2, w, (h - 72) / 2);
}
