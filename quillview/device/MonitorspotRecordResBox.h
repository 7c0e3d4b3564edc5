// The client-side linkage of a channel's motion or video-loss alarm: in record mode (1) the
// channels to record, at most 16, ticked in the area tree; in big-screen mode (2) the one
// channel to bring up. Only the clicked item changes the list.
#pragma once

#include "widgets/CustomDialog.h"

#include <QList>

class CheckBoxTreeWidget;
class QTreeWidgetItem;
class QluPushButton;

namespace DEVICE {

class MonitorspotRecordResBox : public CustomDialog
{
    Q_OBJECT
public:
    enum { RECORD_MODE = 1, BIG_SCREEN_MODE = 2 };
    enum { MAX_RECORD_CHANNELS = 16 };

    MonitorspotRecordResBox(int mode, QWidget* parent);

    // Replaces the list and rebuilds the tree with its ids preselected.
    void SetRecordChIDList(QList<unsigned int>& ids);
    void GetRecordChIDList(QList<unsigned int>& ids) const;
    // The item whose node id (user role + 1) is the id, or null.
    QTreeWidgetItem* GetTreeItemByItemData(unsigned int nodeID) const;

public slots:
    void slot_itemClicked(QTreeWidgetItem* item, int column);
    void slot_Enter();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildTree();

    int m_nMode;
    QList<unsigned int> m_IDs;
    CheckBoxTreeWidget* m_pTree;
    QluPushButton* m_pOk;
    QluPushButton* m_pCancel;
};

} // namespace DEVICE
