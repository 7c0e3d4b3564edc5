// The dialog that gives the edited user rights on one more area or channel: the area tree with
// its channels to choose the resource from, and the monitor-spot rights, all ticked at first.
#pragma once

#include "widgets/CustomDialog.h"

class CheckBoxTreeWidget;
class QluPushButton;
class QTreeWidgetItem;

namespace USER {

class AddResourceBox : public CustomDialog
{
    Q_OBJECT
public:
    AddResourceBox(bool isAdministrator, QWidget* parent = nullptr);

    // 0 until OK, and after OK without a chosen resource.
    unsigned int GetCurNodeID() const { return m_dwNodeID; }
    unsigned long long GetCurRight() const { return m_ullRight; }

public slots:
    void slot_enter();
    void slot_cancel();

private:
    void FillResources();

    CheckBoxTreeWidget* m_pResourceTree;
    CheckBoxTreeWidget* m_pRightTree;
    QluPushButton* m_pOKBtn;
    QluPushButton* m_pCancelBtn;
    unsigned int m_dwNodeID;
    unsigned long long m_ullRight;
};

} // namespace USER
