// The user management page: every local user with name, type, telephone, e-mail, lock state
// and description; the rights of the selected user beside the list; and the commands create,
// change, delete, set rights, restore default rights and clear rights, which open their pages
// by command id. The buttons follow the selection: nothing acts on the super administrator
// but change, and delete is never offered for the logged-in user. The list is rebuilt on every
// show and when the user store changes while it is shown; the selection is kept by user id.
// The page itself never writes to the user store.
#pragma once

#include "funcpage/ModifyBodyViewBase.h"

#include "CUpdateCfgPack_No_Operator.h"

#include <vector>

class CustomButton;
class QFrame;
class QTreeWidgetItem;
class QluCheckBox;
class StretchImage;
class UserManagerPaneDlg;
class VistaTreeWidget;

class UserManagerBodyDlg : public ModifyBodyViewBase, public CUpdateCfgPack_No_Operator
{
    Q_OBJECT
public:
    explicit UserManagerBodyDlg(QWidget* parent = nullptr);
    ~UserManagerBodyDlg() override;

    // User-store notifications (any thread): queue a rebuild of the list.
    void OnAddObserver(CCfgObservable_No_Operator* store) override;
    void UpdateCompleted(CCfgObservable_No_Operator* store) override;

    const std::vector<unsigned int>& selectedUserIDs() const { return m_SelectedIDs; }

public slots:
    void OnBnClickedBtnAdd();
    void OnBnClickedBtnChange();
    void OnBnClickedBtnDelete();
    void OnBnClickedBtnSetRight();
    void OnBnClickedBtnDefaultRight();
    void OnBnClickedBtnClearRight();
    void slot_itemSelectionChanged();
    void slot_itemDoubleClicked(QTreeWidgetItem* item, int column);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void slot_storeChanged();

private:
    void InitialUserList();
    QTreeWidgetItem* GetTreeItemByItemData(unsigned int userId) const;
    // The id of the one selected row, else of the current row; 0 when there is none.
    unsigned int CurrentUserID() const;
    void JumpWithList(unsigned int cmdId);

    std::vector<unsigned int> m_SelectedIDs;
    QluCheckBox* m_pDefaultRightCheck;
    QFrame* m_pFrame;
    StretchImage* m_pMenuBar;
    CustomButton* m_pAddBtn;
    CustomButton* m_pChangeBtn;
    CustomButton* m_pDeleteBtn;
    CustomButton* m_pSetRightBtn;
    CustomButton* m_pDefaultRightBtn;
    CustomButton* m_pClearRightBtn;
    VistaTreeWidget* m_pUserList;
    UserManagerPaneDlg* m_pPane;
};
