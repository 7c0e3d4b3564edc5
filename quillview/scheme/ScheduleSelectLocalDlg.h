// Picks one stored schedule for a caller (a channel's client recording setup): the schedules
// with check boxes that act as one choice, a read-only preview of the chosen one's week, and a
// button that asks for a new schedule instead. Changes nothing itself. After exec(): Rejected =
// no choice; Accepted with m_iCreateSchedule 1 = the caller should open the create page;
// otherwise m_dwScheduleID is the choice, 0 for none. Follows libAlmanac while open.
//
// Threads: OnAddObserver and UpdateCompleted come on any thread and only emit
// sig_UpdateResource (automatic connection: queued from another thread); the destructor
// leaves the store first.
#pragma once

#include "widgets/CustomDialog.h"

#include "CUpdateCfgPack_No_Operator.h"

class CheckBoxTreeWidget;
class CustomButton;
class QluPushButton;
class QTreeWidgetItem;
class ScheduleWnd;
class StretchImage;

class ScheduleSelectLocalDlg : public CustomDialog, public CUpdateCfgPack_No_Operator
{
    Q_OBJECT
public:
    ScheduleSelectLocalDlg(unsigned int scheduleId, QWidget* parent = nullptr);
    ~ScheduleSelectLocalDlg() override;

    void OnAddObserver(CCfgObservable_No_Operator* store) override;
    void UpdateCompleted(CCfgObservable_No_Operator* store) override;

    unsigned int m_dwScheduleID;
    int m_iCreateSchedule;

signals:
    void sig_UpdateResource();

public slots:
    void slot_enter();
    void slot_cancel();
    void slot_createSchedule();
    void slot_itemClicked(QTreeWidgetItem* item, int column);
    void slot_UpdateResource();

public:
    void updateScheduleTimeSection(unsigned int id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Choose(QTreeWidgetItem* item);

    bool m_bChosen;
    QTreeWidgetItem* m_pLastChosen;
    StretchImage* m_pToolbar;
    CustomButton* m_pCreateBtn;
    CheckBoxTreeWidget* m_pTree;
    ScheduleWnd* m_pWeek;
    QWidget* m_pSeparator;
    QluPushButton* m_pOk;
    QluPushButton* m_pCancel;
};
