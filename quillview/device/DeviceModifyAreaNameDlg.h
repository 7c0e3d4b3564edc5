// The page that renames an area, under the same name rules as a new area's.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class QluLabel;
class QluLineEdit;

class DeviceModifyAreaNameDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit DeviceModifyAreaNameDlg(QWidget* parent);

    bool SetExeParam(unsigned int areaId, _tagFunc_Page_Jump_Param param) override;
    QluLineEdit* nameEdit() const { return m_pNameEdit; }

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QluLabel* m_pNameLabel;
    QluLineEdit* m_pNameEdit;
    QluLabel* m_pNameHint;
    unsigned int m_dwAreaID;
};
