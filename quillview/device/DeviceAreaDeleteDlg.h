// The page that confirms and deletes an empty area. The area is checked for sub-areas and
// channels again when OK is pressed, since they may have arrived after the page opened.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class DeviceAreaDeleteDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit DeviceAreaDeleteDlg(QWidget* parent);

    bool SetExeParam(unsigned int areaId, _tagFunc_Page_Jump_Param param) override;

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    unsigned int m_dwAreaID;
};
