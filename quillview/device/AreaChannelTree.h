// The tree of the operator's areas and the channels in them, with each channel's connection
// state. It keeps itself current: node-manager notices (database worker, node manager locked)
// and connection notices (transport threads) only append records to a pending list under its
// own lock and queue a signal; the GUI thread applies the list later. The first fill arrives
// the same way, so a new tree is empty until the event loop has run once.
//
// Item data in column 0: PID_ROLE (parent area id), NID_ROLE (node id), TYPE_ROLE (node type),
// each an unsigned integer. Node ids find their items through a map; where an id has more than
// one item the first in pre-order counts.
//
// In drag mode a channel dragged from the tree carries the MIME type
// "Quillon/PlaybackChannelData": 12 big-endian bytes, parent id, channel id, node type.
#pragma once

#include "CConnectStateObserver.h"
#include "CLock.h"
#include "CUpdateOperator.h"
#include "widgets/CheckBoxTreeWidget.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

#include <list>

class QMimeData;

class AreaChannelTree : public CheckBoxTreeWidget,
                        public CUpdateOperator,
                        public CConnectStateObserver
{
    Q_OBJECT
public:
    // One change waiting for the GUI thread.
    struct _UI_node_info
    {
        enum { OP_ADD = 0, OP_DELETE = 1, OP_RENAME = 2, OP_MOVE = 3 };

        QString strName;
        unsigned int dwNodeID = 0;
        unsigned int dwParentID = 0;
        int nOperator = OP_DELETE;
        unsigned int dwNodeType = 0xFFFFFFFF;
    };

    static const int PID_ROLE = 33;
    static const int NID_ROLE = 34;
    static const int TYPE_ROLE = 35;
    static const char* const PLAYBACK_CHANNEL_MIME;

    // Registers with the node manager (which queues the first fill) and the transport.
    AreaChannelTree(QWidget* parent, bool checkBox, bool drag);
    ~AreaChannelTree() override;

    // The first item of the node in pre-order; null when there is none.
    QTreeWidgetItem* GetTreeItemByNodeID(const unsigned int& nodeID) const;
    // Roles of the current item; 0 without one.
    unsigned int curItemParentID() const;
    unsigned int curItemNodeID() const;
    unsigned int curItemNodeType() const;
    // Roles of an item; 0 for null.
    static unsigned int itemParentID(QTreeWidgetItem* item);
    static unsigned int itemNodeID(QTreeWidgetItem* item);
    static unsigned int itemNodeType(QTreeWidgetItem* item);
    // The check state of items added from now on (with check boxes; unchecked by default).
    void setNewItemCheckState(Qt::CheckState state) { m_NewItemState = state; }
    // Node ids of the checked items (areas included), in pre-order.
    QList<unsigned int> itemCheckList() const;
    // Takes the node out of every channel-group dwell and saves the local configuration; a
    // removal that could not be written to the settings file is said.
    void freeAreeTreeNodeConnect(unsigned int nodeID);
    // The drag data of a channel item (caller owns it); null for anything that is not a
    // channel of the node tree.
    QMimeData* dragMimeData(QTreeWidgetItem* item) const;

    // Node-manager notices.
    using CUpdateOperator::AddItem;
    using CUpdateOperator::DeleteItem;
    using CUpdateOperator::ModifyItem;
    void UpdateCompleted() override;
    void OnAddObserver() override;
    void AddItem(const CLocalNode* node, CConfigPack& pack) override;
    void ModifyItem(const CLocalNode* oldNode, const CLocalNode* newNode, CConfigPack& pack) override;
    void DeleteItem(const CLocalNode* node, CConfigPack& pack) override;
    void ModifyAreaTree(const CLocalNode* oldParent, const CLocalNode* newParent,
                        const CLocalNode* node, CConfigPack& pack) override;
    void AddAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack& pack) override;
    void DeleteAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack& pack) override;

    // Transport notice: only channels, the maker's IP cameras and ONVIF devices pass on.
    void UpdateState(signed char flag, unsigned int nodeType, unsigned int nodeID,
                     signed char state) override;

signals:
    void sig_UpdateResource(int);
    void sig_UpdateConnectState(ulong nodeID, bool connectState);

public slots:
    void slot_UpdateResource(int);
    void slot_UpdateConnectState(ulong nodeID, bool connectState);

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void Append(const _UI_node_info& record);
    void ApplyAdd(const _UI_node_info& record);
    void ApplyDelete(const _UI_node_info& record);
    void ApplyMove(const _UI_node_info& record);
    // Removes the item and its subtree from the tree and the map; the current item moves to
    // its parent first when it lies inside.
    void DeleteSubtree(QTreeWidgetItem* item);
    void Forget(QTreeWidgetItem* item);
    // Takes the nodes out of every channel group's dwell and saves the settings; a removal the
    // settings file cannot take is said, so the caller touches the tree no more afterwards.
    void FreeDwellMembers(const QList<unsigned int>& nodeIDs);
    static void SetLook(QTreeWidgetItem* item, unsigned int nodeType, bool connected);
    static _UI_node_info Record(const CLocalNode* node, int operation, unsigned int parentID,
                                bool fullName);

    const bool m_bCheckBox;
    Qt::CheckState m_NewItemState = Qt::Unchecked;
    CLock m_PendingLock;
    std::list<_UI_node_info> m_Pending;
    QHash<unsigned int, QVector<QTreeWidgetItem*>> m_ItemsByID;
};
