// Picks channels from the area tree for the live (mode 0, at most 4) or record (mode 1, at
// most 16) linkage of a sensor alarm. Channels already linked are not offered; after an
// accepted run GetAddMonitorSpot gives the newly picked channels only.
#pragma once

#include "widgets/CustomDialog.h"

#include <set>

class CheckBoxTreeWidget;
class QLabel;
class QTreeWidgetItem;
class QluPushButton;

namespace DEVICE {

class AMMAddRelateMonitorSpotBox : public CustomDialog
{
    Q_OBJECT
public:
    enum { LIVE_MODE = 0, RECORD_MODE = 1 };
    enum { MAX_LIVE_CHANNELS = 4, MAX_RECORD_CHANNELS = 16 };

    AMMAddRelateMonitorSpotBox(int mode, std::set<unsigned int>& linked, QWidget* parent);

    void GetAddMonitorSpot(std::set<unsigned int>& picked) const;
    // The item carrying the node id (user role), or null.
    QTreeWidgetItem* GetTreeItemByItemData(unsigned int nodeID) const;

public slots:
    void slot_Enter();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildTree();

    int m_nMode;
    std::set<unsigned int> m_Linked;
    QLabel* m_pPrompt;
    CheckBoxTreeWidget* m_pTree;
    QluPushButton* m_pOk;
    QluPushButton* m_pCancel;
};

} // namespace DEVICE
