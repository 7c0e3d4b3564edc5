// The user filter of the local log page: every local user with a check box, kept current with
// the user store. Store notices may come on any thread; they only queue a rebuild.
#pragma once

#include <QWidget>

#include <set>

#include "CUpdateCfgPack_No_Operator.h"

class CheckBoxTreeWidget;
class QluPushButton;
class StretchImage;

class LocalLogUserDlg : public QWidget, public CUpdateCfgPack_No_Operator
{
    Q_OBJECT
public:
    explicit LocalLogUserDlg(QWidget* parent);
    ~LocalLogUserDlg() override;

    // Adds the id of every checked user; the set is not emptied first.
    void GetSelectedUser(std::set<unsigned int>& users) const;
    CheckBoxTreeWidget* userList() const { return m_pUserList; }

    void OnAddObserver(CCfgObservable_No_Operator* store) override;
    void UpdateCompleted(CCfgObservable_No_Operator* store) override;

signals:
    void sig_UpdateResource(unsigned long fromUpdate);

public slots:
    void slot_selectAllButton();
    void slot_reverseAllButton();
    void slot_clearAllButton();
    // 0: first fill, every user checked; 1: after a change, checked users stay checked and
    // new ones come unchecked.
    void slot_UpdateResource(unsigned long fromUpdate);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    StretchImage* m_pHeader;
    QluPushButton* m_pSelectAll;
    QluPushButton* m_pReverse;
    QluPushButton* m_pClear;
    CheckBoxTreeWidget* m_pUserList;
};
