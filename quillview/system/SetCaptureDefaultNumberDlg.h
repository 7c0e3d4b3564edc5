// How many snapshots one snapshot command takes (item 264), 1 to 10. The stored number is read
// once, when the page is built; a stored number outside the list shows no entry and is kept.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class QluComboBox;
class QluLabel;

class SetCaptureDefaultNumberDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit SetCaptureDefaultNumberDlg(QWidget* parent);

    QluComboBox* countList() const { return m_pCount; }

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QluLabel* m_pCountLabel;
    QluComboBox* m_pCount;
    unsigned int m_dwStoredCount;
};
