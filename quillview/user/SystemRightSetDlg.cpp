/*
 * Builds a check tree from a user's stored right mask and turns the checked items back into a
 * mask. updateShow must run first, since it keeps the rights object and the user id that
 * saveCurrRight writes to.
 */
#include "SystemRightSetDlg.h"

#include "CRights.h"
#include "UserRightTexts.h"

#include "widgets/CheckBoxTreeWidget.h"

#include "Lexa.h"

#include <QHeaderView>
#include <QResizeEvent>

SystemRightSetDlg::SystemRightSetDlg(QWidget* parent)
    : QWidget(parent), m_pRights(nullptr), m_dwUserID(0)
{
    m_pTree = new CheckBoxTreeWidget(this);
    m_pTree->setObjectName(QStringLiteral("systemRightTree"));
    m_pTree->setHeaderHidden(false);
    m_pTree->setHeaderLabel(LANGUAGE_SRC_GetResourceString("IDCS_SYSTEM_PERMISSION"));
    m_pTree->header()->setSectionsMovable(false);
}

void SystemRightSetDlg::updateShow(CRights* rights, unsigned int userId, bool isAdministrator)
{
    m_pRights = rights;
    m_dwUserID = userId;
    m_pTree->clear();
    unsigned long long mask = 0;
    // Without a rights object the mask stays 0, and saveCurrRight later does nothing.
    if (rights)
        rights->GetNodeDirectRight(userId, mask);
    QTreeWidgetItem* root = UserRightTexts::BuildRightItems(
        "IDCS_SYSTEM_PERMISSION", UserRightTexts::SystemRows(), isAdministrator, mask);
    m_pTree->addTopLevelItem(root);
    // Expanding works only once the item belongs to a tree, so it follows addTopLevelItem.
    root->setExpanded(true);
    m_pTree->setCurrentItem(root);
}

void SystemRightSetDlg::saveCurrRight()
{
    if (!m_pRights)
        return;
    m_pRights->SetNodeRight(m_dwUserID, UserRightTexts::CheckedMask(m_pTree->topLevelItem(0)));
}

void SystemRightSetDlg::resizeEvent(QResizeEvent* event)
{
    m_pTree->setGeometry(0, 0, event->size().width(), event->size().height());
}
