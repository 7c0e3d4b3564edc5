// How many days the local logs are kept (item 269). OK changes the item in memory only: the
// value reaches "AppBasicCfg.ini" with the next save of all items. A file that save could not
// write now is said at OK (the value is in force all the same).
#pragma once

#include "funcpage/TitleViewBase.h"

class QluComboBox;
class QluLabel;

class LogMaintainDlg : public TitleViewBase
{
    Q_OBJECT
public:
    explicit LogMaintainDlg(QWidget* parent);

    QluComboBox* daysList() const { return m_pDays; }

protected slots:
    void slot_Enter() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QluLabel* m_pSection;
    QluLabel* m_pDaysLabel;
    QluComboBox* m_pDays;
    // The stored value, kept when it is none of the list's.
    int m_nStoredDays;
};
