// The channel filter of the local log page: the area tree with its channels, each checked at
// first and showing its connection state. The tree keeps itself current from the node manager
// and the transport (queued to the GUI thread, parents found through its id map).
#pragma once

#include <QWidget>

class AreaChannelTree;
class QTreeWidgetItem;

class LogChannelDlg : public QWidget
{
    Q_OBJECT
public:
    explicit LogChannelDlg(QWidget* parent);

    // True when the node's entry is checked; a partly checked area does not count.
    bool IsNodeSelected(unsigned int nodeID) const;
    // True when a checked entry is a channel the node tree knows.
    bool HasMonitorSpotSelected() const;
    QTreeWidgetItem* GetTreeItemByItemData(const unsigned int& nodeID) const;
    AreaChannelTree* tree() const { return m_pTree; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AreaChannelTree* m_pTree;
};
