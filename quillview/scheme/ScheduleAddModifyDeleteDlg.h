// The schedule list: every schedule of libAlmanac in its order, a read-only preview of the
// selected one's week, and buttons to create, change and delete. The list is filled from
// libAlmanac's notifications (the first comes on registration) and keeps the selected schedule
// across refreshes; when it is gone the first schedule is selected.
//
// Threads: OnAddObserver and UpdateCompleted come on any thread and only emit
// sig_UpdateResource, queued to the GUI thread; the destructor leaves the store first.
#pragma once

#include "funcpage/ModifyBodyViewBase.h"

#include "CUpdateCfgPack_No_Operator.h"

class CheckBoxTreeWidget;
class CustomButton;
class QFrame;
class QTreeWidgetItem;
class ScheduleWnd;
class StretchImage;

class ScheduleAddModifyDeleteDlg : public ModifyBodyViewBase, public CUpdateCfgPack_No_Operator
{
    Q_OBJECT
public:
    explicit ScheduleAddModifyDeleteDlg(QWidget* parent = nullptr);
    ~ScheduleAddModifyDeleteDlg() override;

    void OnAddObserver(CCfgObservable_No_Operator* store) override;
    void UpdateCompleted(CCfgObservable_No_Operator* store) override;

    unsigned int selectedId() const { return m_dwSelectedID; }

signals:
    void sig_UpdateResource();

public slots:
    void slot_UpdateResource();
    void slot_createSchedule();
    void slot_changeSchedule();
    void slot_deleteSchedule();
    void slot_itemChange(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slot_itemDoubleClicked(QTreeWidgetItem* item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowSelected(bool shown);

    unsigned int m_dwSelectedID;
    QFrame* m_pFrame;
    StretchImage* m_pToolbar;
    CustomButton* m_pCreateBtn;
    CustomButton* m_pChangeBtn;
    CustomButton* m_pDeleteBtn;
    CheckBoxTreeWidget* m_pTree;
    ScheduleWnd* m_pWeek;
};
