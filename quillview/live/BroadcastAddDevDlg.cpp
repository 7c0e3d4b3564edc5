/*
 * Offers the devices of the node tree that are not in a given set, as checkable rows under one
 * parent row, and gives back those checked. One set serves both ways: the constructor fills it
 * with the devices to leave out, and slot_Enter replaces its content with the checked ones before
 * accepting. After a cancel it still holds the devices left out, so the caller must look at the
 * dialog's result before reading it.
 */
#include "BroadcastAddDevDlg.h"

#include "skin/SkinPictures.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"

#include <Lexa.h>

#include <QHeaderView>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

const unsigned int kEveryDevice = 0x101;
const int kNameBytes = 256;

} // namespace

BroadcastAddDevDlg::BroadcastAddDevDlg(const std::set<unsigned int>& listed, QWidget* parent)
    : CustomDialog(parent), m_Devices(listed)
{
    setModal(true);
    setTitle(LANGUAGE_SRC_GetResourceString("IDCS_ADD_DEVICE_BROADCAST"));
    m_pIllustrate =
        new QluLabel(LANGUAGE_SRC_GetResourceString("IDCS_ADD_DEVICE_BROADCAST_ILLUSTRATE"), this);

    m_pTree = new QTreeWidget(this);
    m_pTree->setObjectName(QStringLiteral("broadcastDeviceChoice"));
    m_pTree->header()->hide();
    m_pTree->setUniformRowHeights(true);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTree->setIconSize(QSize(32, 32));
    m_pTree->setFrameShape(QFrame::NoFrame);
    QFont font = m_pTree->font();
    font.setPixelSize(13);
    m_pTree->setFont(font);

    // A checked "all devices" row checks every device and follows them.
    auto* all = new QTreeWidgetItem(QStringList(LANGUAGE_SRC_GetResourceString("IDCS_ALL_DEVICE")));
    all->setFlags(all->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    all->setCheckState(0, Qt::Unchecked);
    // Id 0 marks this row as no device; slot_Enter skips it by that value.
    all->setData(0, Qt::UserRole, 0u);
    m_pTree->addTopLevelItem(all);
    COneTypeIterator devices(kEveryDevice);
    while (devices.HasNext()) {
        CLocalNode* node = devices.GetNext();
        if (!node || m_Devices.count(node->GetNodeID()))
            continue;
        // Zeroed, so that the name reads as empty text if nothing is written to it.
        char name[kNameBytes] = {0};
        node->GetNodeName(name, sizeof(name));
        auto* item = new QTreeWidgetItem(all, QStringList(QString::fromUtf8(name)));
        item->setIcon(0, QIcon(node->GetNodeType() == IPC_NODE_TYPE
                                   ? SkinPicture::broadcast_ipc
                                   : SkinPicture::broadcast_dvr));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Setting a state is what makes the check box appear; the flag alone shows none.
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, Qt::UserRole, node->GetNodeID());
    }
    all->setExpanded(true);

    m_pOK = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this);
    m_pOK->setObjectName(QStringLiteral("okButton"));
    m_pOK->setDefault(true);
    m_pCancel = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_pOK, &QluPushButton::clicked, this, &BroadcastAddDevDlg::slot_Enter);
    connect(m_pCancel, &QluPushButton::clicked, this, &BroadcastAddDevDlg::slot_Cancel);
    resize(WIDTH, HEIGHT);
}

void BroadcastAddDevDlg::slot_Enter()
{
    // The devices left out go first, or they would come back as chosen.
    m_Devices.clear();
    // The iterator walks parent and children alike. With devices 12 and 15 checked and 20 not, the
    // parent is partially checked and the set ends as {12, 15}.
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it) {
        const unsigned int node = (*it)->data(0, Qt::UserRole).toUInt();
        if (node != 0 && (*it)->checkState(0) == Qt::Checked)
            m_Devices.insert(node);
    }
    accept();
}

void BroadcastAddDevDlg::slot_Cancel()
{
    reject();
}

void BroadcastAddDevDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = event->size().width();
    m_pIllustrate->setGeometry(16, 35, w, 30);
    // At the starting width of 375 the tree is 343 wide, and it ends at 65 + 440 = 505, 5 above
    // the buttons.
    m_pTree->setGeometry(16, 65, w - 32, 440);
    m_pOK->setGeometry(275, 510, 90, 32);
    m_pCancel->setGeometry(175, 510, 90, 32);
}
