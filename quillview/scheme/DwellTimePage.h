// Changes the dwell time of a dwell scheme or channel group. The page opens with the item's
// time chosen (an unusual stored time as an extra entry, kept by OK); OK always writes the
// entry's record. An item deleted meanwhile writes nothing and the page stays.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class DwellTimeBox;
class QLabel;

class DwellTimePage : public TitleLineViewBase
{
    Q_OBJECT
public:
    DwellTimePage(int type, const char* title, const char* subtitle, const char* label,
                  QWidget* parent);

    bool SetExeParam(unsigned int id, _tagFunc_Page_Jump_Param param) override;

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const int m_nType;
    const char* const m_pTitle;
    QLabel* m_pLabel;
    DwellTimeBox* m_pDwellBox;
    unsigned int m_dwItemID;
};
