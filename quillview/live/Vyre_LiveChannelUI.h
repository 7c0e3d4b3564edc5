// The channel panel of a live page: the area tree of the node manager (areas, sub-areas and
// the channels placed in them, each channel with its connection state), kept up to date from
// node updates and connection reports. A double-click or a drop on the grid opens an area or a
// channel in the view, ending a running scheme dwell first unless the user may watch none of
// its channels; the context menu offers talkback on a channel.
//
// Threads: node updates arrive on the node manager's updating thread and connection reports on
// the transport library's threads; both only queue entries under the panel's lock and signal
// the user-interface thread (queued), where the tree changes. Lock order: node manager, then
// the panel's lock, then a node's own lock.
//
// The tree keeps its items by node id, so a batch is applied in time linear in its entries;
// when an id has several items the first in pre-order answers.
#pragma once

#include "CConnectStateObserver.h"
#include "CLock.h"
#include "CUpdateOperator.h"

#include <QFrame>
#include <QHash>
#include <QString>

#include <functional>
#include <list>

class CLivePreviewOPCtrl;
class LiveChannelTreeWidget;
class QAction;
class QTreeWidgetItem;

class Vyre_LiveChannelUI : public QFrame, public CUpdateOperator, public CConnectStateObserver
{
    Q_OBJECT
public:
    enum {
        OP_ADD = 1,
        OP_DELETE = 2,
        OP_RENAME = 3,
        OP_MOVE = 4,
    };
    struct _UI_node_info {
        QString strName;
        unsigned int dwNodeID = 0;
        unsigned int dwParentID = 0;
        unsigned int dwOperation = 0;
        unsigned int dwNodeType = 0xFFFFFFFF;
    };

    Vyre_LiveChannelUI(unsigned int viewId, QWidget* parent);
    ~Vyre_LiveChannelUI() override;

    using CUpdateOperator::AddItem;
    using CUpdateOperator::ModifyItem;
    using CUpdateOperator::DeleteItem;
    void UpdateCompleted() override;
    void OnAddObserver() override;
    void AddItem(const CLocalNode* node, CConfigPack& pack) override;
    void ModifyItem(const CLocalNode* oldNode, const CLocalNode* newNode, CConfigPack& pack) override;
    void DeleteItem(const CLocalNode* node, CConfigPack& pack) override;
    void AddAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack& pack) override;
    void DeleteAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack& pack) override;
    void ModifyAreaTree(const CLocalNode* oldParent, const CLocalNode* newParent,
                        const CLocalNode* node, CConfigPack& pack) override;
    void UpdateState(signed char flag, unsigned int nodeType, unsigned int nodeId,
                     signed char state) override;

    CLivePreviewOPCtrl* GetViewOPCtrl() const;
    QTreeWidgetItem* GetTreeItemByItemData(unsigned int const& id) const;
    LiveChannelTreeWidget* Tree() const { return m_pTree; }

    // The drop protocol of the live page's panels on the grid's video area: a drag of `mime`
    // is taken (move action) and, on a drop over a cell, `open(value, cell)` runs; a payload
    // that is not exactly 4 bytes opens nothing. Events of other formats pass on (false).
    static bool FilterDrop(QObject* watched, QEvent* event, const QString& mime,
                           CLivePreviewOPCtrl* ctrl, const std::function<void(int, int)>& open);

signals:
    void sig_UpdateResource(ulong, ulong);
    void sig_UpdateConnectState(ulong nodeId, ulong state);
    void sig_PTZTalkBack(quint32 nodeId);

public slots:
    void slot_UpdateResource(ulong, ulong);
    void slot_UpdateConnectState(ulong nodeId, ulong state);
    void slot_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void slot_triggered(QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static _UI_node_info Entry(const CLocalNode* node, unsigned int operation, unsigned int parent);
    // Opens the node's channels from the cell on (a double-click or a drop).
    static void OpenInCell(CLivePreviewOPCtrl* ctrl, unsigned int node, int cell);
    void Queue(const std::list<_UI_node_info>& entries);
    void ApplyAdd(const _UI_node_info& entry);
    void ApplyDelete(const _UI_node_info& entry);
    void ApplyRename(const _UI_node_info& entry);
    void ApplyMove(const _UI_node_info& entry);
    QTreeWidgetItem* NewItem(QTreeWidgetItem* parent, const _UI_node_info& entry, bool connected);
    void Forget(QTreeWidgetItem* item);
    static void SetLook(QTreeWidgetItem* item, unsigned int nodeType, bool connected);

    LiveChannelTreeWidget* m_pTree;
    CLock m_Lock;
    std::list<_UI_node_info> m_PendingQueue;
    unsigned int m_dwViewID;
    QMultiHash<unsigned int, QTreeWidgetItem*> m_ItemsByID;
};
