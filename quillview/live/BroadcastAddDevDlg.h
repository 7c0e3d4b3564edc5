// The device chooser of the broadcast dialog: every device of the node tree that is not in the
// broadcast list yet, under one "all devices" row, each with a check box. After OK the chosen
// set holds the checked devices.
#pragma once

#include "widgets/CustomDialog.h"

#include <set>

class QTreeWidget;
class QluLabel;
class QluPushButton;

class BroadcastAddDevDlg : public CustomDialog
{
    Q_OBJECT
public:
    static constexpr int WIDTH = 375;
    static constexpr int HEIGHT = 560;
    // Node type of the maker's IP cameras, shown with the camera icon.
    static constexpr unsigned int IPC_NODE_TYPE = 259;

    // listed: the devices already in the broadcast list, which are not offered.
    explicit BroadcastAddDevDlg(const std::set<unsigned int>& listed, QWidget* parent = nullptr);

    // The chosen devices after OK; the listed ones before.
    const std::set<unsigned int>& chosen() const { return m_Devices; }
    QTreeWidget* deviceTree() const { return m_pTree; }

public slots:
    void slot_Enter();
    void slot_Cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::set<unsigned int> m_Devices;
    QluLabel* m_pIllustrate;
    QTreeWidget* m_pTree;
    QluPushButton* m_pOK;
    QluPushButton* m_pCancel;
};
