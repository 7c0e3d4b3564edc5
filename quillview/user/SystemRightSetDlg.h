// The system rights of one user inside the rights editor: a check tree with broadcast and the
// local log for every user and, for an administrator, the six management rights. The checked
// rights go into the editor's working copy, on the user's own id, when the editor saves.
#pragma once

#include <QWidget>

class CRights;
class CheckBoxTreeWidget;

class SystemRightSetDlg : public QWidget
{
    Q_OBJECT
public:
    explicit SystemRightSetDlg(QWidget* parent = nullptr);

    // Rebuilds the tree from the user's own entry (system rights are never inherited).
    void updateShow(CRights* rights, unsigned int userId, bool isAdministrator);
    // Stores the checked bits on the user's own id, also when none is checked; bits the tree
    // does not show are dropped.
    void saveCurrRight();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CheckBoxTreeWidget* m_pTree;
    CRights* m_pRights;
    unsigned int m_dwUserID;
};
