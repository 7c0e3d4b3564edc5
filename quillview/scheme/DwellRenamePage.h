// Renames a dwell scheme or channel group. The new name is trimmed, refused when empty, cut to
// 60 UTF-8 bytes and refused when another item of the kind bears it exactly; the unchanged name,
// or an item deleted meanwhile, returns without writing.
#pragma once

#include "funcpage/TitleLineViewBase.h"

class QLabel;
class QluLineEdit;

class DwellRenamePage : public TitleLineViewBase
{
    Q_OBJECT
public:
    DwellRenamePage(int type, const char* title, const char* subtitle, QWidget* parent);

    bool SetExeParam(unsigned int id, _tagFunc_Page_Jump_Param param) override;

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const int m_nType;
    const char* const m_pTitle;
    QLabel* m_pLabel;
    QLabel* m_pHint;
    QluLineEdit* m_pNameEdit;
    unsigned int m_dwItemID;
};
